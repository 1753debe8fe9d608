// The result list; see result_list.h.
#include "mainwindow/result_list.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/lists_tags.h"

#include <algorithm>

namespace turnavi::mainwindow {

namespace {
constexpr int kTagRole = Qt::UserRole + 1;
}

void SortState::headerClicked(int clicked) {
  on = true;
  if (clicked == column)
    descending = !descending;
  else
    column = clicked;
}

ResultList::ResultList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("ListSearchResult"));
  setColumnCount(3);
  setHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Adres"), QStringLiteral("Motor")});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);  // the list sorts itself on header clicks
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  connect(header(), &QHeaderView::sectionClicked, this, &ResultList::headerClicked);
  showSortIndicator();
}

QTreeWidgetItem* ResultList::makeItem(const ResultRow& row) {
  auto* item = new QTreeWidgetItem({row.text, row.url, row.engine});
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
  for (int c = 0; c < 3; ++c) item->setToolTip(c, row.description);
  item->setData(0, kTagRole, row.tag);
  return item;
}

ResultRow ResultList::rowOf(const QTreeWidgetItem* item) {
  ResultRow r;
  r.text = item->text(0);
  r.url = item->text(1);
  r.engine = item->text(2);
  r.description = item->toolTip(0);
  r.tag = item->data(0, kTagRole).toString();
  r.checked = item->checkState(0) == Qt::Checked;
  return r;
}

void ResultList::addRow(const ResultRow& row) {
  addTopLevelItem(makeItem(row));
  if (sort_.on) applySort();
}

void ResultList::addRows(const QVector<ResultRow>& rows) {
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  for (const ResultRow& r : rows) items.append(makeItem(r));
  addTopLevelItems(items);
  if (sort_.on) applySort();
}

void ResultList::clearRows() { clear(); }

QVector<ResultRow> ResultList::rows() const {
  QVector<ResultRow> out;
  out.reserve(topLevelItemCount());
  for (int i = 0; i < topLevelItemCount(); ++i) out.append(rowOf(topLevelItem(i)));
  return out;
}

std::optional<ResultRow> ResultList::selectedRow() const {
  const QList<QTreeWidgetItem*> sel = selectedItems();
  if (sel.isEmpty()) return std::nullopt;
  return rowOf(sel.constFirst());
}

void ResultList::setSortingOn(bool on) {
  sort_.on = on;
  showSortIndicator();
}

void ResultList::setSort(int column, bool descending) {
  sort_ = SortState{true, column, descending};
  applySort();
}

void ResultList::applySort() {
  showSortIndicator();
  if (!sort_.on || topLevelItemCount() < 2) return;
  // The same order as sortResultRows: Turkish collation, case-insensitive, stable.
  QList<QTreeWidgetItem*> items;
  items.reserve(topLevelItemCount());
  while (topLevelItemCount() > 0) items.append(takeTopLevelItem(0));
  QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const int column = sort_.column;
  const bool descending = sort_.descending;
  std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    const int c = collator.compare(a->text(column), b->text(column));
    return descending ? c > 0 : c < 0;
  });
  addTopLevelItems(items);
}

void ResultList::headerClicked(int column) {
  sort_.headerClicked(column);
  applySort();
}

void ResultList::showSortIndicator() {
  header()->setSortIndicatorShown(sort_.on);
  header()->setSortIndicator(sort_.column, sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ResultList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const auto row = selectedRow();
    emit openRequested(row ? row->url : QString());
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  const auto row = selectedRow();
  emit openRequested(row ? row->url : QString());
}

void ResultList::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::RightButton) return;
  const auto row = selectedRow();
  if (row && GetTagValue(row->tag, QStringLiteral("type")) == QLatin1String("LI"))
    emit contextMenuRequested(event->globalPosition().toPoint());
}

}  // namespace turnavi::mainwindow
