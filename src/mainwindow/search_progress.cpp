// The progress window and the search controller; see search_progress.h.
#include "mainwindow/search_progress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QTreeWidget>

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "appcore/app_core.h"
#include "core/plain_text.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/main_window.h"
#include "mainwindow/result_list.h"
#include "mainwindow/twips.h"
#include "search/result_model.h"
#include "search/search_engines.h"

namespace turnavi::mainwindow {

// Maps the panel's chosen radio index to the request's mode: 0 gives "AND", 1 "OR", 2 "ORDER", and
// any other index an empty mode. SearchPanel::searchRequest passes the last checked option, or 0
// when none is checked.
QString searchModeForOption(int selected) {
  switch (selected) {
    case 0: return QStringLiteral("AND");
    case 1: return QStringLiteral("OR");
    case 2: return QStringLiteral("ORDER");
    default: return QString();
  }
}

// A separate top-level window with a fixed size, laid out in twips scaled for its screen. It
// deletes itself when closed, so holders must not keep a raw pointer past its close.
frmSearch::frmSearch(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("Turnavi Arama"));
  setAttribute(Qt::WA_DeleteOnClose);
  const TwipsScale s = TwipsScale::fromScreen(screen());
  Placement place(s);
  // Wider than the three status columns need: the engines' figures follow them.
  constexpr double kWidth = 9570;
  setFixedSize(s.toPixelsX(kWidth), s.toPixelsY(3495));
  // The least height fitRows will ever give the window, taken before any rows are loaded.
  designHeight_ = height();
  // The window shows what goes on; the user goes on typing in the main window. Shown
  // without activation, it leaves the focus where it was ("İptal" still takes a click).
  setAttribute(Qt::WA_ShowWithoutActivating);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("listEngineProgress"));
  list_->setColumnCount(7);
  list_->setHeaderLabels({QStringLiteral("Arama Motoru"), QStringLiteral("Durum"), QStringLiteral("Link Sayısı"),
                          QStringLiteral("İlk yanıt (ms)"), QStringLiteral("Süre (ms)"), QStringLiteral("Sayfa"),
                          QStringLiteral("Hata")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  // The list spans the window's width less 75 twips, from the top down to 2655 twips; the button
  // sits below it.
  place.place(list_, {0, 0, kWidth - 75, 2655});

  list_->setColumnWidth(0, s.toPixelsX(1500));
  list_->setColumnWidth(1, s.toPixelsX(1900));
  // Columns 2 to 5 take their header text's width plus 16 pixels. The last column, the error,
  // stretches over what is left.
  for (int c = 2; c < 6; ++c)
    list_->setColumnWidth(c, list_->fontMetrics().horizontalAdvance(list_->headerItem()->text(c)) + 16);
  list_->header()->setStretchLastSection(true);

  cmdCancel_ = new QPushButton(QStringLiteral("İptal"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  place.place(cmdCancel_, {(kWidth - 1215) / 2, 3000, 1215, 375});
  // The pixel gap between the list's bottom and the button's top; fitRows keeps it when it moves
  // the button after a height change.
  cancelBelowList_ = cmdCancel_->geometry().top() - list_->geometry().bottom() - 1;
  // The button closes the window through closeEvent, which emits closing; the controller treats
  // that as a cancel.
  connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
}

// Rebuilds the list with one empty row per engine. Each row's key is stored on column 0 so
// updateRows and rowTexts can find it; the figures come only with later updates.
void frmSearch::loadRows(const QVector<ProgressRow>& rows) {
  list_->clear();
  for (const ProgressRow& r : rows) {
    auto* item = new QTreeWidgetItem({r.caption, QString(), QString(), QString(), QString(), QString(), QString()});
    item->setData(0, Qt::UserRole, r.key);
    list_->addTopLevelItem(item);
  }
  fitRows();
}

void frmSearch::fitRows() {
  // Every engine's row shows without a scroll bar, as long as the screen's available
  // height allows; the window never grows past it, and never shrinks below its design
  // height.
  const int rows = list_->topLevelItemCount();
  // With no rows there is no row hint to ask, so the font's line height stands in for the row
  // height.
  const int rowHeight = rows > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height();
  const int frame = 2 * list_->frameWidth();
  int wanted = list_->header()->sizeHint().height() + rows * rowHeight + frame;
  // The header can be wider than the viewport before the scroll bar has been shown, so both cases
  // reserve the bar's height.
  if (list_->horizontalScrollBar()->isVisible() || list_->header()->length() > list_->viewport()->width())
    wanted += list_->horizontalScrollBar()->sizeHint().height();
  // The height the list does not take (the button area); kept the same as the list grows.
  const int chrome = height() - list_->height();
  // Example: design height 233, wanted 400 and chrome 60 give 460. On a screen with 420 available
  // and a 30-pixel frame, the result is capped to 390.
  int total = std::max(designHeight_, wanted + chrome);
  if (const QScreen* scr = screen()) {
    const int frameExtra = frameGeometry().height() - height();
    total = std::min(total, scr->availableGeometry().height() - std::max(0, frameExtra));
  }
  // Nothing to resize, so the button's position is left as it is.
  if (total == height()) return;
  setFixedHeight(total);
  list_->setFixedHeight(total - chrome);
  QRect b = cmdCancel_->geometry();
  b.moveTop(list_->geometry().bottom() + 1 + cancelBelowList_);
  cmdCancel_->setGeometry(b);
}

// Rows whose key matches no listed engine are ignored; only the first matching row is updated. The
// tooltips repeat status and error as plain text for cells too narrow to show them.
void frmSearch::updateRows(const QVector<ProgressRow>& rows) {
  for (const ProgressRow& r : rows) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list_->topLevelItem(i);
      if (item->data(0, Qt::UserRole).toString() != r.key) continue;
      item->setText(1, r.status);
      item->setText(2, r.count);
      item->setToolTip(1, plainToolTip(r.status));
      item->setText(3, r.firstAnswerMs);
      item->setText(4, r.totalMs);
      item->setText(5, r.pages);
      item->setText(6, r.error);
      item->setToolTip(6, plainToolTip(r.error));
      break;
    }
  }
}

// Returns every column's text of the row with this key, or an empty list when no row has it.
QStringList frmSearch::rowTexts(const QString& key) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString() == key) {
      QStringList texts;
      for (int c = 0; c < item->columnCount(); ++c) texts << item->text(c);
      return texts;
    }
  }
  return {};
}

// Puts the window in the bottom-right corner of the available area. The std::max calls keep its
// top-left corner on screen when the window is larger than that area.
void frmSearch::moveToCorner() {
  const QScreen* scr = screen();
  if (!scr) return;
  // The corner of the available area: a panel along the screen's edge would hide the
  // window's bottom, "İptal" with it.
  const QRect g = scr->availableGeometry();
  const QRect f = frameGeometry();
  // Before the window manager has framed the window its frame is not known: placed
  // again once it is (moveEvent).
  cornerPending_ = f.size() == size();
  move(std::max(g.left(), g.right() + 1 - f.width()), std::max(g.top(), g.bottom() + 1 - f.height()));
}

void frmSearch::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Once the frame is known, the window is placed again; moveToCorner then clears cornerPending_,
  // so this happens only once.
  if (cornerPending_ && frameGeometry().size() != size()) moveToCorner();
}

void frmSearch::closeEvent(QCloseEvent* event) {
  // Emits closing once, however many times the window gets a close request.
  if (!closing_) {
    closing_ = true;
    emit closing();
  }
  event->accept();
}

// Turns each engine's figures into 8 texts in the dialog's column order. A negative time shows as
// "-"; for example, a totalMs of -1 shows "-".
QVector<QStringList> engineStatusRows(const QVector<EngineFigures>& figures) {
  const auto ms = [](qint64 v) { return v < 0 ? QStringLiteral("-") : QString::number(v); };
  QVector<QStringList> out;
  for (const EngineFigures& f : figures) {
    out.push_back({f.caption, QString::number(f.searches), ms(f.meanFirstAnswerMs()), ms(f.totalMs),
                   QString::number(f.hits), QString::number(f.pages), QString::number(f.failures), f.error});
  }
  return out;
}

frmEngineStatus::frmEngineStatus(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEngineStatus"));
  setWindowTitle(QStringLiteral("Motor durumu"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(QStringLiteral("Bu oturumdaki aramalarda her motorun yaptıkları:"), this);
  layout->addWidget(note);
  table_ = new QTreeWidget(this);
  table_->setObjectName(QStringLiteral("listEngineStatus"));
  table_->setHeaderLabels({QStringLiteral("Arama Motoru"), QStringLiteral("Arama"), QStringLiteral("İlk yanıt (ort. ms)"),
                           QStringLiteral("Toplam süre (ms)"), QStringLiteral("Link"), QStringLiteral("Sayfa"),
                           QStringLiteral("Hata sayısı"), QStringLiteral("Son hata")});
  table_->setRootIsDecorated(false);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->header()->setStretchLastSection(true);
  layout->addWidget(table_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  if (QPushButton* close = buttons->button(QDialogButtonBox::Close)) close->setText(QStringLiteral("Kapat"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(760, 320);
}

// Rebuilds the table from scratch. Numeric columns 1 to 6 are right-aligned, and the last error
// gets a plain-text tooltip. Columns 0 to 6 are fitted to their contents, and the last one
// stretches.
void frmEngineStatus::setFigures(const QVector<EngineFigures>& figures) {
  table_->clear();
  for (const QStringList& texts : engineStatusRows(figures)) {
    auto* item = new QTreeWidgetItem(texts);
    for (int c = 1; c < 7; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(7, plainToolTip(texts.value(7)));
    table_->addTopLevelItem(item);
  }
  for (int c = 0; c < 7; ++c) table_->resizeColumnToContents(c);
}

// Parented to the main window, so it lives as long as the window. The merged-view toggle is stored
// as "1" or "0", which loadSettings reads back.
SearchController::SearchController(AppCore& core, frmMain& window) : QObject(&window), core_(core), main_(window) {
  ResultList* list = main_.ListSearchResult();
  connect(list, &ResultList::mergedToggled, this, [this](bool on) {
    main_.settings().write(turnavi::settings::kMergedView, on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  connect(&core_.session(), &SearchSession::progressOpened, this, &SearchController::onProgressOpened);
  // Updates that come while no progress window exists are dropped.
  connect(&core_.session(), &SearchSession::progressUpdated, this, [this](const QVector<ProgressRow>& rows) {
    if (window_) window_->updateRows(rows);
  });
  // After the core's own ending (the failure line, the search command again).
  connect(&core_.session(), &SearchSession::finished, this, &SearchController::onFinished);
}

SearchSession& SearchController::session() { return core_.session(); }

void SearchController::loadSettings() {
  main_.ListSearchResult()->setMerged(main_.settings().read(turnavi::settings::kMergedView) == QLatin1String("1"));
}

// Returns false when the session finds the request asks no engine. Blank text returns true without
// searching and gives the query box the focus. Otherwise it clears the old notice, resets the
// cancel flag and returns what core_.search returns.
bool SearchController::run(const SearchRequest& request) {
  if (!core_.session().asksAnEngine(request)) return false;
  // Nothing typed: nothing to ask the engines. The query box keeps the focus.
  if (request.text.trimmed().isEmpty()) {
    main_.txtAra()->setFocus(Qt::OtherFocusReason);
    return true;
  }
  cancelled_ = false;
  main_.ListSearchResult()->setNoticeText(QString());
  return core_.search(request);
}

void SearchController::onProgressOpened(const QVector<ProgressRow>& rows) {
  if (!window_) {
    // Made without a parent, so it is its own window beside the main window rather than inside it.
    window_ = new frmSearch();
    window_->setWindowIcon(main_.windowIcon());
    connect(window_, &frmSearch::closing, this, [this] {
      // Closed while engines still work: the user cancelled (the window closes itself
      // only after the search has ended).
      if (core_.isSearching()) cancelled_ = true;
      core_.cancelSearch();
    });
  }
  // Rows are reloaded even into an existing window. moveToCorner comes after show, because only a
  // shown window can have its frame measured.
  window_->loadRows(rows);
  window_->show();
  window_->moveToCorner();
}

// Example: cancelled with 3 hits names the 3 results in the list. Hits without a cancel give an
// empty notice, and no hits without a cancel give kNoHitsText.
QString searchOutcomeText(bool cancelled, int hits) {
  if (cancelled) {
    return hits > 0 ? QStringLiteral("Arama iptal edildi. O ana kadar gelen %1 sonuç listede.").arg(hits)
                    : QStringLiteral("Arama iptal edildi. O ana kadar hiç sonuç gelmemişti.");
  }
  return hits > 0 ? QString() : kNoHitsText;
}

void SearchController::onFinished(const QVector<ResultRow>& rows) {
  // The session has rebuilt and sorted the model the list shows (the core has put the
  // failure line under it): say how the search ended when it gave nothing or was cancelled.
  main_.ListSearchResult()->setNoticeText(searchOutcomeText(cancelled_, static_cast<int>(rows.size())));
  // Reset before the window closes, so the next search starts without a cancel.
  cancelled_ = false;
  if (window_) window_->close();
  // An open status dialog is refreshed with this session's new figures.
  if (status_) status_->setFigures(core_.session().sessionFigures());
}

// Keeps a single dialog that is parented to the main window and deleted when closed. Each call
// refreshes it, shows it and raises it above other windows.
void SearchController::showEngineStatus() {
  if (!status_) {
    status_ = new frmEngineStatus(&main_);
    status_->setAttribute(Qt::WA_DeleteOnClose);
    status_->setWindowIcon(main_.windowIcon());
  }
  status_->setFigures(core_.session().sessionFigures());
  status_->show();
  status_->raise();
}

}  // namespace turnavi::mainwindow
