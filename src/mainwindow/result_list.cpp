// The result list; see result_list.h.
#include "mainwindow/result_list.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/plain_text.h"
#include "core/lists_tags.h"
#include "mainwindow/new_hit_marks.h"
#include "search/result_filter_model.h"

namespace turnavi::mainwindow {

// Without a model the list makes its own, parented to the list so it goes with it. The view shows
// the filter proxy, not the model, so any row number the view gives is a shown row and must be
// mapped to a source row before the model is asked.
ResultList::ResultList(QWidget* parent, ResultModel* model) : QWidget(parent) {
  setObjectName(QStringLiteral("ListSearchResult"));
  model_ = model ? model : new ResultModel(this);
  proxy_ = new ResultFilterModel(this);
  proxy_->setSourceModel(model_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("txtSuz"));
  filter_->setPlaceholderText(QStringLiteral("Sonuçları süz: başlıkta, adreste ya da açıklamada geçen kelimeler"));
  filter_->setClearButtonEnabled(true);
  // Watched so that Escape can clear the filter text in eventFilter.
  filter_->installEventFilter(this);
  merge_ = new QCheckBox(QStringLiteral("Aynı adresleri birleştir"), this);
  merge_->setObjectName(QStringLiteral("chkBirlestir"));
  merge_->setToolTip(QStringLiteral("Birden çok motorun bulduğu adresi tek satırda göster"));
  top->addWidget(filter_, 1);
  top->addWidget(merge_);
  layout->addLayout(top);

  view_ = new QTreeView(this);
  view_->setObjectName(QStringLiteral("ListSearchResultView"));
  view_->setModel(proxy_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSortingEnabled(false);  // the model sorts itself on header clicks
  view_->header()->setSectionsClickable(true);
  view_->header()->setStretchLastSection(false);
  // Keys are caught on the view itself; resize and mouse events arrive on its viewport, which is
  // watched separately.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_, 1);
  setFocusProxy(view_);
  // Made only once the view and proxy exist, because the marks work on both; the widget lands in
  // the top row, after the merge check box.
  top->addWidget(installNewHitMarks(view_, proxy_, this));

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("lblSonuc"));
  notice_->setWordWrap(true);
  notice_->setTextFormat(Qt::PlainText);
  notice_->hide();
  layout->addWidget(notice_);

  failures_ = new QLabel(this);
  failures_->setObjectName(QStringLiteral("lblHatalar"));
  failures_->setWordWrap(true);
  failures_->setTextFormat(Qt::PlainText);
  QPalette red = failures_->palette();
  red.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
  failures_->setPalette(red);
  failures_->hide();
  layout->addWidget(failures_);

  // The smallest width of the engine-count column: its caption plus 24 pixels. fitColumns widens
  // the column to it when it is narrower.
  countWidth_ = fontMetrics().horizontalAdvance(QStringLiteral("Motor sayısı")) + 24;
  // Header clicks go to the model's own sort logic, since the view's sorting is off.
  connect(view_->header(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
  connect(model_, &ResultModel::sortStateChanged, this, &ResultList::showSortIndicator);
  // A reset can change the columns (the count column appears only in the merged view), so the
  // widths and the sort indicator are set again.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    fitColumns();
    showSortIndicator();
  });
  connect(filter_, &QLineEdit::textChanged, proxy_, &ResultFilterModel::setFilterWords);
  // setMerged changes the model before it ticks the box, so this handler returns early then.
  // mergedToggled is therefore emitted only when the box changes the merged state itself.
  connect(merge_, &QCheckBox::toggled, this, [this](bool on) {
    if (on == model_->merged()) return;
    model_->setMerged(on);
    emit mergedToggled(on);
  });
  // Connected after the first modelReset handler, so it runs after fitColumns. Only the first 500
  // rows are measured, which keeps the cost fixed. Example: widest name 250 and viewport 600 give
  // min(262, 200) = 200; the section is resized only if 200 is more than its current size.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // Merged rows name several engines: the column grows to show them, up to a third
    // of the list.
    if (!model_->merged()) return;
    int widest = 0;
    const QFontMetrics metrics = view_->fontMetrics();
    for (int r = 0; r < std::min(model_->rowCount(), 500); ++r)
      widest = std::max(widest, metrics.horizontalAdvance(model_->row(r).engine));
    const int wanted = std::min(widest + 12, view_->viewport()->width() / 3);
    if (wanted > view_->header()->sectionSize(ResultEngineColumn))
      view_->header()->resizeSection(ResultEngineColumn, wanted);
    keepTitleReadable();
  });
  // A width the user drags a column to is the width given for it.
  connect(view_->header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // Resizes made by keepTitleReadable are not recorded, so a narrowed width never replaces the
    // given one and the given width returns when there is room. Column 0 stretches and is never
    // recorded.
    if (narrowing_ || column <= 0) return;
    if (givenWidths_.size() <= column) givenWidths_.resize(column + 1);
    givenWidths_[column] = size;
  });
  fitColumns();
  showSortIndicator();
}

ResultList::~ResultList() = default;

QHeaderView* ResultList::header() const { return view_->header(); }
QWidget* ResultList::viewport() const { return view_->viewport(); }

void ResultList::fitColumns() {
  QHeaderView* h = view_->header();
  // The title column takes what the other columns leave of the list's width.
  h->setSectionResizeMode(0, QHeaderView::Stretch);
  // The other columns stay user-draggable; their drags land in givenWidths_ through the
  // sectionResized handler.
  for (int c = 1; c < model_->columnCount(); ++c) h->setSectionResizeMode(c, QHeaderView::Interactive);
  // The count column exists only when the model has more columns than its index, that is in the
  // merged view.
  if (model_->columnCount() > ResultEngineCountColumn && h->sectionSize(ResultEngineCountColumn) < countWidth_)
    h->resizeSection(ResultEngineCountColumn, countWidth_);
  keepTitleReadable();
}

// Worked example: viewport 900 and an average character width of 7 give min(450, max(300, 168)) =
// 300 for the title, so the other columns get a room of 600.
void ResultList::keepTitleReadable() {
  QHeaderView* h = view_->header();
  const int total = view_->viewport()->width();
  // Does nothing before the viewport has a size, or when only the title column exists.
  if (total <= 0 || h->count() < 2) return;
  // The title's share: a third of the list, or some twenty-four characters, but never
  // more than half of it.
  const int titleWidth = std::min(total / 2, std::max(total / 3, fontMetrics().averageCharWidth() * 24));
  if (givenWidths_.size() < h->count()) givenWidths_.resize(h->count());
  int given = 0;
  for (int c = 1; c < h->count(); ++c) {
    if (h->isSectionHidden(c)) continue;
    // A column with no given width yet adopts its current size as its given width.
    if (givenWidths_[c] <= 0) givenWidths_[c] = h->sectionSize(c);
    given += givenWidths_[c];
  }
  const int room = std::max(0, total - titleWidth);
  QVector<int> widths(h->count(), 0);
  for (int c = 1; c < h->count(); ++c)
    if (!h->isSectionHidden(c)) widths[c] = givenWidths_[c];
  // When the given widths fit the room they are applied unchanged; otherwise the narrowing below
  // runs.
  if (given > room && given > 0) {
    // Narrowed in proportion to the widths given, but none narrower than its caption
    // (or than the width given, when that is less). A column held at its caption takes
    // its width out of the room and the others share what is left, so the columns
    // together never take more than the room while they can.
    QVector<int> floor(h->count(), 0);
    QVector<bool> held(h->count(), false);
    for (int c = 1; c < h->count(); ++c) {
      if (h->isSectionHidden(c)) continue;
      const int caption =
          h->fontMetrics().horizontalAdvance(proxy_->headerData(c, Qt::Horizontal).toString()) + 16;
      floor[c] = std::min(givenWidths_[c], caption);
    }
    // Each pass holds at least one more column or ends, so there are at most as many passes as
    // columns. Example: room 300, given widths 200 and 200, floors 60 and 180. Pass one: shares of
    // 150 each; the second column is below 180, so it is held at 180. Pass two: room 120, free
    // given 200, the first column gets 120. Total 300.
    for (bool changed = true; changed;) {
      changed = false;
      qint64 freeGiven = 0;
      int freeRoom = room;
      for (int c = 1; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        if (held[c])
          freeRoom -= floor[c];
        else
          freeGiven += givenWidths_[c];
      }
      // If the held floors already exceed the room, the free columns get a share of zero and are
      // held at their floors too, and the total then passes the room.
      freeRoom = std::max(0, freeRoom);
      for (int c = 1; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || held[c]) continue;
        // The product is taken in 64 bits so that a large width times a large room cannot overflow
        // an int.
        const int share =
            freeGiven > 0 ? static_cast<int>(static_cast<qint64>(givenWidths_[c]) * freeRoom / freeGiven) : 0;
        if (share < floor[c]) {
          held[c] = true;
          widths[c] = floor[c];
          changed = true;
        } else {
          widths[c] = share;
        }
      }
    }
  }
  // Raised around the resizes so that the sectionResized handler does not record them as given
  // widths.
  narrowing_ = true;
  for (int c = 1; c < h->count(); ++c) {
    if (h->isSectionHidden(c)) continue;
    if (h->sectionSize(c) != widths[c]) h->resizeSection(c, widths[c]);
  }
  narrowing_ = false;
}

// Gives the recorded width even while the column is drawn narrower; the title column, or a column
// with no recorded width, gives its current section size.
int ResultList::columnWidth(int column) const {
  if (column > 0 && column < givenWidths_.size() && givenWidths_[column] > 0) return givenWidths_[column];
  return view_->header()->sectionSize(column);
}

// Records the width as given, then narrows again if the list is too tight. The resize also reaches
// the sectionResized handler, which records the same value.
void ResultList::setColumnWidth(int column, int width) {
  if (column <= 0) return;  // the title column stretches
  if (givenWidths_.size() <= column) givenWidths_.resize(column + 1);
  givenWidths_[column] = width;
  view_->header()->resizeSection(column, width);
  keepTitleReadable();
}

void ResultList::addRow(const ResultRow& row) { model_->appendRow(row); }

// The new rows are passed to setRows together with the model's current hits.
void ResultList::addRows(const QVector<ResultRow>& rows) { model_->setRows(model_->hits() + rows); }

void ResultList::clearRows() { model_->clear(); }

// Both go through the proxy, so rows hidden by the filter are not counted or returned.
QVector<ResultRow> ResultList::rows() const { return proxy_->rows(); }

int ResultList::rowCount() const { return proxy_->rowCount(); }

std::optional<ResultRow> ResultList::selectedRow() const {
  const QModelIndexList sel = view_->selectionModel()->selectedRows();
  if (sel.isEmpty()) return std::nullopt;
  // Single selection, so the first selected row is the only one; it is a proxy index and is mapped
  // before the model is asked.
  return model_->row(proxy_->mapToSource(sel.constFirst()).row());
}

void ResultList::copySelectedAddress() {
  const auto row = selectedRow();
  if (!row) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(row->url, QClipboard::Clipboard);
  // The selection clipboard is set only where the platform has one.
  if (clipboard->supportsSelection()) clipboard->setText(row->url, QClipboard::Selection);
}

QRect ResultList::visualRect(int row) const { return view_->visualRect(proxy_->index(row, 0)); }

void ResultList::setChecked(int row, bool checked) {
  // `row` is a shown row, mapped to its source row.
  model_->setChecked(proxy_->mapToSource(proxy_->index(row, 0)).row(), checked);
}

void ResultList::setMerged(bool merged) {
  // The model is set first, so the toggled handler sees equal states and emits no mergedToggled.
  model_->setMerged(merged);
  merge_->setChecked(merged);
}

void ResultList::setFailureText(const QString& text) {
  failures_->setText(text);
  failures_->setToolTip(plainToolTip(text));
  failures_->setVisible(!text.isEmpty());
}

void ResultList::setNoticeText(const QString& text) {
  notice_->setText(text);
  notice_->setVisible(!text.isEmpty());
}

void ResultList::showSortIndicator() {
  const SortState& s = model_->sortState();
  // The indicator is hidden while sorting is off, but its column and direction are still set from
  // the model.
  view_->header()->setSortIndicatorShown(s.on);
  view_->header()->setSortIndicator(s.column, s.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ResultList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_ && event->type() == QEvent::KeyPress) {
    // Escape is consumed only when there is text to clear; on an empty box it passes on to other
    // handlers.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !filter_->text().isEmpty()) {
      filter_->clear();
      return true;
    }
    return false;
  }
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Emitted even with nothing selected, with an empty URL.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const auto row = selectedRow();
      emit openRequested(row ? row->url : QString());
      return true;
    }
    // The menu key and Shift+F10 open the menu of the selected hit, under its row.
    const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
    // The modifiers must be exactly Shift. The key is consumed even when no menu opens, that is
    // with no row or a row not tagged "LI".
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
      const auto row = selectedRow();
      const QModelIndex current = view_->currentIndex();
      if (row && current.isValid() && GetTagValue(row->tag, QStringLiteral("type")) == QLatin1String("LI")) {
        const QRect r = view_->visualRect(current);
        // The menu opens 10 pixels in from the row's left edge, at its bottom, mapped to screen
        // coordinates.
        emit contextMenuRequested(view_->viewport()->mapToGlobal(QPoint(r.left() + 10, r.bottom())));
      }
      return true;
    }
    return false;
  }
  if (watched == view_->viewport()) {
    // Returns false so that the view still handles its own resize.
    if (event->type() == QEvent::Resize) {
      keepTitleReadable();
      return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      // The row double-clicked is the one opened (its first press has normally
      // selected it already).
      const QModelIndex under = view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (under.isValid()) view_->setCurrentIndex(under);
      const auto row = selectedRow();
      emit openRequested(row ? row->url : QString());
      // Returns false so that the view's own double-click handling still runs.
      return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      // Uses the selected row, not the row under the pointer; the right press normally selects the
      // row first.
      const auto row = selectedRow();
      if (row && GetTagValue(row->tag, QStringLiteral("type")) == QLatin1String("LI"))
        emit contextMenuRequested(global);
      return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace turnavi::mainwindow
