#include "mainwindow/gazeteler_tab.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

#include "appcore/app_core.h"
#include "appcore/directory_news.h"
#include "core/program_data.h"
#include "directory/directory_model.h"
#include "directory/directory_source.h"
#include "directory/gazeteler_directory.h"
#include "mainwindow/browser.h"
#include "mainwindow/desktop_notice.h"
#include "mainwindow/gazeteler_download.h"
#include "mainwindow/gazeteler_tree.h"
#include "mainwindow/main_window.h"
#include "mainwindow/pane.h"
#include "mainwindow/prompts.h"
#include "mainwindow/tray_announces.h"
#include "transfer/transfer_channels.h"

namespace turnavi::mainwindow {

GazetelerTab::GazetelerTab(frmMain& window, const QString& programFolder)
    : QObject(&window),
      window_(window),
      clipPath_((programFolder.isEmpty() ? ProgramDataFolder() : programFolder) +
                QStringLiteral("/filecopy.gif")),
      directory_(window.core().directory()) {
  // Made first, so that the new articles are marked before this tab hears of a build.
  DirectoryNews& news = window_.core().directoryNews();
  tree_ = new GazetelerTreeView(directory_, window_.tvGazetelerContainer());
  if (QLayout* layout = window_.tvGazetelerContainer()->layout()) layout->addWidget(tree_);
  if (QMenu* popups = window_.mnuPopup()) {
    for (QMenu* m : {tree_->pmnuYazarMakale(), tree_->pmnuFavoriYazarMakale(), tree_->pmnuGazete(),
                     tree_->pmnuFavoriGazete()})
      popups->addMenu(m);
  }
  connect(tree_, &GazetelerTreeView::openArticle, &window_, &frmMain::openArticle);

  connect(&directory_, &directory::GazetelerDirectory::built, this, &GazetelerTab::onBuilt);
  connect(&directory_, &directory::GazetelerDirectory::refused, this, [this] {
    if (!awaitingBuild_) return;
    awaitingBuild_ = false;
    onFailed(directory::DirectorySource::kNotADirectoryText);
  });

  connect(window_.getBaslikAction(), &QAction::triggered, this, &GazetelerTab::cmdGetBaslik_Click);
  // The command waits while a download runs.
  connect(this, &GazetelerTab::busyChanged, window_.getBaslikAction(), [action = window_.getBaslikAction()](bool busy) {
    action->setEnabled(!busy);
  });
  // A download is one of the program's busy periods (the busy animation plays).
  connect(this, &GazetelerTab::busyChanged, &window_.core(), &AppCore::noteBusy);

  // New articles: a background refresh gives way to the user's download; the tree in
  // view is a visit; the refresh runs as the options say.
  connect(this, &GazetelerTab::busyChanged, &news, &DirectoryNews::noteForegroundDownload);
  connect(&directory_, &directory::GazetelerDirectory::built, this, &GazetelerTab::noteVisit);
  tree_->installEventFilter(this);
  connect(&news, &DirectoryNews::storeProblem, this, [this](const QString& text) {
    QTimer::singleShot(0, &window_, [this, text] { window_.prompts().message(&window_, text); });
  });
  // Where no tray balloon tells them (outside development mode, or a desktop without a
  // notification area), favourites' new articles are told on the desktop, and a click
  // shows them.
  auto* notice = new DesktopNotice(this);
  connect(&news, &DirectoryNews::favoriteArticlesArrived, notice, [this, notice](const QVector<FavoriteArticle>& a) {
    if (trayAnnounces(window_.developmentMode())) return;
    const ArticleNotice told = favoriteArticlesNotice(a);
    notice->show(told.title, told.text, [this] { showNewArticles(); });
  });
  news.readSchedule();
}

bool GazetelerTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::Show) noteVisit();
  return QObject::eventFilter(watched, event);
}

void GazetelerTab::noteVisit() {
  // A background refresh is looked at when the tree is in view in the active window.
  if (tree_->isVisible() && window_.isActiveWindow()) window_.core().directoryNews().visited();
}

void GazetelerTab::showNewArticles() {
  if (window_.isMinimized() || !window_.isVisible()) window_.showNormal();
  window_.raise();
  window_.activateWindow();
  window_.selectTab(kTabNewspapers);
  // The branches that hold new articles, opened down to them.
  directory::DirectoryTreeModel* model = directory_.model();
  std::vector<QModelIndex> pending{QModelIndex()};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex child = model->index(row, 0, parent);
      if (!model->hasChildren(child) || !child.data(directory::DirectoryTreeModel::NewRole).toBool()) continue;
      tree_->expand(child);
      pending.push_back(child);
    }
  }
  window_.core().directoryNews().visited();
}

GazetelerTab::~GazetelerTab() {
  // The source leaves the registry and its channels before the directory goes.
  source_.reset();
}

void GazetelerTab::cmdGetBaslik_Click() {
  if (dialog_ || downloading_) return;  // one download at a time
  downloading_ = true;
  emit busyChanged(true);
  Start();
}

void GazetelerTab::endDownload() {
  // One ending per download: a failure or build that reports after "İptal" ended it
  // must not end the next busy period.
  if (!downloading_) return;
  downloading_ = false;
  emit busyChanged(false);
}

void GazetelerTab::Start() {
  awaitingBuild_ = false;
  source_ = window_.core().makeDirectorySource(ProgramDataFolder());
  connect(source_.get(), &directory::DirectorySource::progress, this, &GazetelerTab::onStateText);
  connect(source_.get(), &directory::DirectorySource::preparing, this, &GazetelerTab::onBuildStarted);
  connect(source_.get(), &directory::DirectorySource::finished, this, &GazetelerTab::onArrived);
  connect(source_.get(), &directory::DirectorySource::failed, this,
          [this](const QString& reason, const QString& details) { onFailed(reason, details); });
  source_->start();
  frmGazetelerDownload dialog(clipPath_, &window_);
  dialog_ = &dialog;
  connect(&dialog, &frmGazetelerDownload::cancelRequested, this, &GazetelerTab::onCancel);
  emit downloadDialogShown(&dialog);
  dialog.exec();
  dialog_ = nullptr;
}

void GazetelerTab::onStateText(const QString& text) {
  if (dialog_) dialog_->setState(text);
}

void GazetelerTab::onBuildStarted() {
  if (dialog_) dialog_->Command1()->setEnabled(false);
}

void GazetelerTab::onArrived(std::shared_ptr<const directory::DirectoryDocument> directory, const QString& notice,
                             const QString& details) {
  notice_ = notice;
  noticeDetails_ = details;
  if (directory_.BuildGazetelerTreeFrom(std::move(directory))) {
    awaitingBuild_ = true;
  } else {
    // A rebuild is still running (it cannot be, while the button is disabled);
    // the download still ends, the tree stays as that rebuild leaves it.
    onSucceeded();
  }
}

void GazetelerTab::onBuilt() {
  if (!awaitingBuild_) return;
  awaitingBuild_ = false;
  // The user's own download is looked at: it is the visit.
  window_.core().directoryNews().visited();
  // What the source still has to say (the feeds that gave nothing), once, over the
  // dialog: a count, and the list in a scrolling area (offline, a list of eighty
  // lines); the tree is built from the rest.
  if (!notice_.isEmpty())
    window_.prompts().details(dialog_ ? static_cast<QWidget*>(dialog_) : &window_, notice_, noticeDetails_);
  onSucceeded();
}

void GazetelerTab::onSucceeded() {
  closeDialog();
  endDownload();
}

void GazetelerTab::onFailed(const QString& message, const QString& details) {
  // The dialog stays open behind the message until the user confirms it.
  QWidget* parent = dialog_ ? static_cast<QWidget*>(dialog_) : &window_;
  if (details.isEmpty())
    window_.prompts().message(parent, message);
  else
    window_.prompts().details(parent, message, details);
  closeDialog();
  endDownload();
}

void GazetelerTab::onCancel() {
  awaitingBuild_ = false;
  if (source_) source_->cancel();
  endDownload();
  closeDialog();
}

void GazetelerTab::closeDialog() {
  if (dialog_) dialog_->done(QDialog::Accepted);
}

}  // namespace turnavi::mainwindow
