#include "mainwindow/gazeteler_tab.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

#include "appcore/app_core.h"
#include "core/program_data.h"
#include "directory/cgazeteler.h"
#include "directory/feed_source.h"
#include "directory/gazeteler_directory.h"
#include "mainwindow/browser.h"
#include "mainwindow/gazeteler_download.h"
#include "mainwindow/gazeteler_tree.h"
#include "mainwindow/main_window.h"
#include "mainwindow/pane.h"
#include "mainwindow/prompts.h"
#include "transfer/transfer_channels.h"

namespace turnavi::mainwindow {

GazetelerTab::GazetelerTab(frmMain& window, const QString& programFolder)
    : QObject(&window),
      window_(window),
      clipPath_((programFolder.isEmpty() ? ProgramDataFolder() : programFolder) +
                QStringLiteral("/filecopy.gif")),
      directory_(std::make_unique<directory::GazetelerDirectory>(window.settings())),
      client_(std::make_unique<directory::CGazeteler>(*directory_)),
      feedClient_(std::make_unique<directory::FeedGazeteler>(*directory_, window.channels().Manager())) {
  tree_ = new GazetelerTreeView(*directory_, window_.tvGazetelerContainer());
  if (QLayout* layout = window_.tvGazetelerContainer()->layout()) layout->addWidget(tree_);
  if (QMenu* popups = window_.mnuPopup()) {
    for (QMenu* m : {tree_->pmnuYazarMakale(), tree_->pmnuFavoriYazarMakale(), tree_->pmnuGazete(),
                     tree_->pmnuFavoriGazete()})
      popups->addMenu(m);
  }
  connect(tree_, &GazetelerTreeView::openArticle, &window_, &frmMain::openArticle);

  client_->Name = QStringLiteral("objGazeteler");
  client_->SetNetObject(window_.channels().InetPool(0));
  connect(client_.get(), &directory::CGazeteler::stateText, this, &GazetelerTab::onStateText);
  connect(client_.get(), &directory::CGazeteler::buildStarted, this, &GazetelerTab::onBuildStarted);
  connect(client_.get(), &directory::CGazeteler::succeeded, this, &GazetelerTab::onSucceeded);
  connect(client_.get(), &directory::CGazeteler::failed, this, [this](const QString& message) { onFailed(message); });
  connect(feedClient_.get(), &directory::FeedGazeteler::stateText, this, &GazetelerTab::onStateText);
  connect(feedClient_.get(), &directory::FeedGazeteler::buildStarted, this, &GazetelerTab::onBuildStarted);
  connect(feedClient_.get(), &directory::FeedGazeteler::succeeded, this, [this] {
    // The feeds that gave nothing, once, over the dialog: a count, and the list in a
    // scrolling area (offline, a list of eighty lines); the tree is built from the rest.
    const QString report = feedClient_->failureReport();
    if (!report.isEmpty()) {
      window_.prompts().details(dialog_ ? static_cast<QWidget*>(dialog_) : &window_,
                                QStringLiteral("%1 kaynaktan %2 tanesi alınamadı; ağaç alınanlardan kuruldu.")
                                    .arg(feedClient_->loader().feedCount())
                                    .arg(feedClient_->loader().failures().size()),
                                report);
    }
    onSucceeded();
  });
  connect(feedClient_.get(), &directory::FeedGazeteler::failed, this, [this](const QString& message) {
    // The failure's own text above, the feeds that failed in the scrolling area.
    const QString report = feedClient_->failureReport();
    if (report.isEmpty() || !message.endsWith(report)) {
      onFailed(message);
      return;
    }
    onFailed(message.left(message.size() - report.size()).trimmed(), report);
  });

  connect(window_.getBaslikAction(), &QAction::triggered, this, &GazetelerTab::cmdGetBaslik_Click);
  // The command waits while a download runs.
  connect(this, &GazetelerTab::busyChanged, window_.getBaslikAction(), [action = window_.getBaslikAction()](bool busy) {
    action->setEnabled(!busy);
  });
  // A download is one of the program's busy periods (the busy animation plays).
  connect(this, &GazetelerTab::busyChanged, &window_.core(), &AppCore::noteBusy);
}

GazetelerTab::~GazetelerTab() {
  // The clients leave the registry and their channels before the directory goes.
  feedClient_.reset();
  client_.reset();
}

void GazetelerTab::cmdGetBaslik_Click() {
  if (dialog_) return;  // one download at a time
  emit busyChanged(true);
  Start();
}

void GazetelerTab::Start() {
  if (directory::directorySource(window_.settings(), window_.developmentMode()) == directory::DirectorySource::Feeds)
    feedClient_->Start(
        directory::feedListLocation(window_.settings(), ProgramDataFolder(), window_.developmentMode()));
  else
    client_->GetPage(window_.DirectoryUrl());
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

void GazetelerTab::onSucceeded() {
  closeDialog();
  emit busyChanged(false);
}

void GazetelerTab::onFailed(const QString& message, const QString& details) {
  // The dialog stays open behind the message until the user confirms it.
  QWidget* parent = dialog_ ? static_cast<QWidget*>(dialog_) : &window_;
  if (details.isEmpty())
    window_.prompts().message(parent, message);
  else
    window_.prompts().details(parent, message, details);
  closeDialog();
  emit busyChanged(false);
}

void GazetelerTab::onCancel() {
  client_->Cancel();
  feedClient_->Cancel();
  emit busyChanged(false);
  closeDialog();
}

void GazetelerTab::closeDialog() {
  if (dialog_) dialog_->done(QDialog::Accepted);
}

}  // namespace turnavi::mainwindow
