// The result list model; see result_model.h.
#include "search/result_model.h"


#include <algorithm>

#include "core/plain_text.h"

namespace turnavi {

void ResultSortState::headerClicked(int clicked) {
  on = true;
  if (clicked == ResultTextColumn && !(column == ResultTextColumn && byTitle)) {
    // From the rank order (or another column) to the titles: A first, unless another
    // column's direction carries over.
    if (column == ResultTextColumn) descending = false;
    column = clicked;
    byTitle = true;
    return;
  }
  if (clicked == column) {
    descending = !descending;
    return;
  }
  column = clicked;
  if (clicked == ResultEngineCountColumn) descending = true;
}

ResultModel::ResultModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return merged_ ? 4 : 3;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const ResultRow& r = shown_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return resultRowCell(r, index.column());
    case Qt::ToolTipRole:
      // The title column's tip shows the whole row text (a long title is cut in the
      // list), then the description; the other columns', the description.
      if (index.column() == ResultTextColumn)
        return plainToolTip(r.description.isEmpty() ? r.text : r.text + QLatin1Char('\n') + r.description);
      return plainToolTip(r.description);
    case Qt::CheckStateRole:
      if (index.column() == 0) return r.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == ResultEngineCountColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case TagRole:
      return r.tag;
    case UrlRole:
      return r.url;
    case FilterTextRole:
      return filterText_[index.row()];
    case NewRole:
      return isNew(index.row());
    default:
      return {};
  }
}

bool ResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return false;
  if (role != Qt::CheckStateRole || index.column() != 0) return false;
  setChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case ResultTextColumn: return QStringLiteral("Başlık");
    case ResultUrlColumn: return QStringLiteral("Adres");
    case ResultEngineColumn: return QStringLiteral("Motor");
    case ResultEngineCountColumn: return merged_ ? QVariant(QStringLiteral("Motor sayısı")) : QVariant();
    default: return {};
  }
}

void ResultModel::setChecked(int r, bool checked) {
  if (r < 0 || r >= shown_.size()) return;
  shown_[r].checked = checked;
  for (int h : members_[r]) hits_[h].checked = checked;
  const QModelIndex i = index(r, 0);
  emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ResultModel::setNewAddresses(const QSet<QString>& addresses) {
  newAddresses_ = addresses;
  if (!shown_.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool ResultModel::isNew(int r) const {
  if (newAddresses_.isEmpty() || r < 0 || r >= shown_.size()) return false;
  return newAddresses_.contains(normalizedResultUrl(shown_[r].url));
}

void ResultModel::clear() {
  beginResetModel();
  hits_.clear();
  shown_.clear();
  members_.clear();
  filterText_.clear();
  addresses_.clear();
  byAddress_.clear();
  endResetModel();
}

void ResultModel::setRows(const QVector<ResultRow>& hits) {
  beginResetModel();
  hits_ = hits;
  rebuildShown();
  endResetModel();
}

void ResultModel::setMerged(bool merged) {
  if (merged == merged_) return;
  beginResetModel();
  merged_ = merged;
  // The sort column may not exist in the plain view.
  if (!merged_ && sort_.column == ResultEngineCountColumn) sort_.column = 0;
  rebuildShown();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  emit sortStateChanged();
}

void ResultModel::rebuildShown() {
  shown_.clear();
  members_.clear();
  addresses_.clear();
  byAddress_.clear();
  if (merged_) {
    shown_ = mergeResultRows(hits_, &members_);
    addresses_.reserve(shown_.size());
    for (const QVector<int>& m : members_) addresses_.push_back(normalizedResultUrl(hits_[m.first()].url));
  } else {
    shown_ = hits_;
    members_.reserve(hits_.size());
    for (int i = 0; i < hits_.size(); ++i) members_.push_back({i});
  }
  if (sort_.on && shown_.size() > 1) {
    const QVector<int> order = resultRowSortOrder(shown_, sort_.sortKey(), sort_.descending);
    QVector<ResultRow> rows;
    QVector<QVector<int>> members;
    QVector<QString> addresses;
    rows.reserve(order.size());
    members.reserve(order.size());
    for (int i : order) {
      rows.push_back(std::move(shown_[i]));
      members.push_back(std::move(members_[i]));
      if (merged_) addresses.push_back(std::move(addresses_[i]));
    }
    shown_ = std::move(rows);
    members_ = std::move(members);
    addresses_ = std::move(addresses);
  }
  filterText_.clear();
  filterText_.reserve(shown_.size());
  for (const ResultRow& r : shown_) filterText_.push_back(resultFilterText(r));
  for (int i = 0; i < addresses_.size(); ++i) byAddress_.insert(addresses_[i], i);
}

void ResultModel::insertShown(qsizetype at, ResultRow row, QVector<int> members) {
  const int r = static_cast<int>(at);
  beginInsertRows(QModelIndex(), r, r);
  filterText_.insert(at, resultFilterText(row));
  shown_.insert(at, std::move(row));
  members_.insert(at, std::move(members));
  endInsertRows();
}

void ResultModel::appendRow(const ResultRow& hit) {
  const int h = static_cast<int>(hits_.size());
  hits_.push_back(hit);
  if (!merged_) {
    const qsizetype at = sort_.on ? resultRowInsertPosition(shown_, hit, sort_.sortKey(), sort_.descending)
                                  : shown_.size();
    insertShown(at, hit, {h});
    return;
  }
  const QString address = normalizedResultUrl(hit.url);
  if (const auto found = byAddress_.constFind(address); found != byAddress_.cend()) {
    // A hit of an address already shown: the row takes it in.
    const int r = found.value();
    QVector<int>& members = members_[r];
    members.push_back(h);
    QVector<ResultRow> group;
    group.reserve(members.size());
    for (int m : members) group.push_back(hits_[m]);
    shown_[r] = mergeResultRows(group).constFirst();
    filterText_[r] = resultFilterText(shown_[r]);
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    applySort();
    return;
  }
  ResultRow row = hit;
  row.engineCount = 1;
  const qsizetype at = sort_.on ? resultRowInsertPosition(shown_, row, sort_.sortKey(), sort_.descending)
                                : shown_.size();
  addresses_.insert(at, address);
  insertShown(at, std::move(row), {h});
  if (at == shown_.size() - 1) {
    byAddress_.insert(address, static_cast<int>(at));
  } else {
    byAddress_.clear();
    for (int i = 0; i < addresses_.size(); ++i) byAddress_.insert(addresses_[i], i);
  }
}

void ResultModel::applySort() {
  emit sortStateChanged();
  if (!sort_.on || shown_.size() < 2) return;
  const QVector<int> order = resultRowSortOrder(shown_, sort_.sortKey(), sort_.descending);
  bool moved = false;
  for (int i = 0; i < order.size() && !moved; ++i) moved = order[i] != i;
  if (!moved) return;

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  QVector<int> newRow(order.size());
  for (int i = 0; i < order.size(); ++i) newRow[order[i]] = i;
  QVector<ResultRow> rows;
  QVector<QVector<int>> members;
  QVector<QString> filter;
  QVector<QString> addresses;
  rows.reserve(order.size());
  members.reserve(order.size());
  filter.reserve(order.size());
  for (int i : order) {
    rows.push_back(std::move(shown_[i]));
    members.push_back(std::move(members_[i]));
    filter.push_back(std::move(filterText_[i]));
    if (merged_) addresses.push_back(std::move(addresses_[i]));
  }
  shown_ = std::move(rows);
  members_ = std::move(members);
  filterText_ = std::move(filter);
  addresses_ = std::move(addresses);
  byAddress_.clear();
  for (int i = 0; i < addresses_.size(); ++i) byAddress_.insert(addresses_[i], i);

  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before) after.append(index(newRow[i.row()], i.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultModel::setSortingOn(bool on) {
  sort_.on = on;
  applySort();
}

void ResultModel::setSort(int column, bool descending) {
  sort_ = ResultSortState{true, column, descending};
  applySort();
}

void ResultModel::headerClicked(int column) {
  if (column < 0 || column >= columnCount()) return;
  sort_.headerClicked(column);
  applySort();
}

void ResultModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount()) return;
  setSort(column, order == Qt::DescendingOrder);
}

}  // namespace turnavi
