// The result list's filter; see result_filter_model.h.
#include "search/result_filter_model.h"

#include "search/result_model.h"

namespace turnavi {

ResultFilterModel::ResultFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  // The model sorts itself; the proxy keeps its order.
  setDynamicSortFilter(true);
}

void ResultFilterModel::setFilterWords(const QString& typed) {
  QStringList words = resultFilterWords(typed);
  typed_ = typed;
  if (words == words_) return;
  words_ = std::move(words);
  invalidateRowsFilter();
}

void ResultFilterModel::setOnlyNew(bool onlyNew) {
  if (onlyNew == onlyNew_) return;
  onlyNew_ = onlyNew;
  invalidateRowsFilter();
  emit onlyNewChanged(onlyNew_);
}

bool ResultFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QAbstractItemModel* src = sourceModel();
  if (!src) return true;
  if (onlyNew_ && !src->data(src->index(sourceRow, 0, sourceParent), ResultModel::NewRole).toBool()) return false;
  if (words_.isEmpty()) return true;
  const QString folded = src->data(src->index(sourceRow, 0, sourceParent), ResultModel::FilterTextRole).toString();
  return resultFilterMatches(folded, words_);
}

QVector<ResultRow> ResultFilterModel::rows() const {
  QVector<ResultRow> out;
  const auto* model = qobject_cast<const ResultModel*>(sourceModel());
  if (!model) return out;
  out.reserve(rowCount());
  for (int r = 0; r < rowCount(); ++r) out.push_back(model->row(mapToSource(index(r, 0)).row()));
  return out;
}

}  // namespace turnavi
