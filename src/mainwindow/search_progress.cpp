// The progress window and the search controller; see search_progress.h.
#include "mainwindow/search_progress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include "mainwindow/main_window.h"
#include "mainwindow/result_list.h"
#include "mainwindow/twips.h"
#include "search/search_engines.h"

namespace turnavi::mainwindow {

QString searchModeForOption(int selected) {
  switch (selected) {
    case 0: return QStringLiteral("AND");
    case 1: return QStringLiteral("OR");
    case 2: return QStringLiteral("ORDER");
    default: return QString();
  }
}

frmSearch::frmSearch(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("Turnavi Arama"));
  setAttribute(Qt::WA_DeleteOnClose);
  const TwipsScale s = TwipsScale::fromScreen(screen());
  Placement place(s);
  setFixedSize(s.toPixelsX(5370), s.toPixelsY(3495));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("listEngineProgress"));
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("Arama Motoru"), QStringLiteral("Durum"), QStringLiteral("Link Sayısı")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  place.place(list_, {0, 0, 5295, 2655});
  // The three columns fit the list's width without a scroll bar.
  list_->setColumnWidth(0, s.toPixelsX(1500));
  list_->setColumnWidth(1, s.toPixelsX(2200));
  list_->header()->setStretchLastSection(true);

  cmdCancel_ = new QPushButton(QStringLiteral("İptal"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  place.place(cmdCancel_, {2168, 3000, 1215, 375});
  connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
}

void frmSearch::loadRows(const QVector<ProgressRow>& rows) {
  list_->clear();
  for (const ProgressRow& r : rows) {
    auto* item = new QTreeWidgetItem({r.caption, QString(), QString()});
    item->setData(0, Qt::UserRole, r.key);
    list_->addTopLevelItem(item);
  }
}

void frmSearch::updateRows(const QVector<ProgressRow>& rows) {
  for (const ProgressRow& r : rows) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list_->topLevelItem(i);
      if (item->data(0, Qt::UserRole).toString() != r.key) continue;
      item->setText(1, r.status);
      item->setText(2, r.count);
      item->setToolTip(1, r.status);
      break;
    }
  }
}

QStringList frmSearch::rowTexts(const QString& key) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString() == key) return {item->text(0), item->text(1), item->text(2)};
  }
  return {};
}

void frmSearch::moveToCorner() {
  const QScreen* scr = screen();
  if (!scr) return;
  // The whole screen, as the window's corner is computed without the task bar.
  const QRect g = scr->geometry();
  const QRect f = frameGeometry();
  move(g.right() + 1 - f.width(), g.bottom() + 1 - f.height());
}

void frmSearch::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    emit closing();
  }
  event->accept();
}

SearchController::SearchController(frmMain& window) : QObject(&window), main_(window), session_(window.engines()) {
  connect(&session_, &SearchSession::resultListCleared, this, [this] {
    main_.ListSearchResult()->clearRows();
    main_.ListSearchResult()->setSortingOn(false);
  });
  connect(&session_, &SearchSession::resultRowAdded, this,
          [this](const ResultRow& row) { main_.ListSearchResult()->addRow(row); });
  connect(&session_, &SearchSession::progressOpened, this, &SearchController::onProgressOpened);
  connect(&session_, &SearchSession::progressUpdated, this, [this](const QVector<ProgressRow>& rows) {
    if (window_) window_->updateRows(rows);
  });
  connect(&session_, &SearchSession::finished, this, &SearchController::onFinished);
}

void SearchController::run() {
  main_.cmdAra()->setEnabled(false);
  // A search started again while one runs ends once: one busy period for both.
  if (!session_.isRunning()) main_.AnimStart();
  int selected = 0;
  for (int i = 0; i < 3; ++i)
    if (main_.optAND(i)->isChecked()) selected = i;
  const int hits = main_.ComboResultNum()->currentText().toInt();
  session_.start(main_.txtAra()->text(), hits, searchModeForOption(selected));
}

void SearchController::onProgressOpened(const QVector<ProgressRow>& rows) {
  if (!window_) {
    window_ = new frmSearch();
    window_->setWindowIcon(main_.windowIcon());
    connect(window_, &frmSearch::closing, this, [this] { session_.exitSearch(); });
  }
  window_->loadRows(rows);
  window_->show();
  window_->moveToCorner();
}

void SearchController::onFinished(const QVector<ResultRow>& rows) {
  ResultList* list = main_.ListSearchResult();
  list->clearRows();
  list->setSortingOn(true);
  list->addRows(rows);
  main_.cmdAra()->setEnabled(true);
  main_.AnimStop();
  if (window_) window_->close();
}

}  // namespace turnavi::mainwindow
