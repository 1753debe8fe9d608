// The filter of the result list: a proxy over ResultModel that keeps only the rows
// whose title, address or description hold every typed word (Turkish case folding: I/ı
// and İ/i). Rows keep the model's order; rows that arrive while a filter is set are
// filtered as they come. The "Yeni" filter keeps only the hits a watch marked new.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

#include "search/result_row.h"

namespace turnavi {

class ResultModel;

class ResultFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit ResultFilterModel(QObject* parent = nullptr);

  // The typed filter; the empty text (or only blanks) shows every row.
  void setFilterWords(const QString& typed);
  QString filterWords() const { return typed_; }

  // "Yeni": only the rows marked new (ResultModel::NewRole), together with the words.
  void setOnlyNew(bool onlyNew);
  bool onlyNew() const { return onlyNew_; }

  // The rows shown, in their order, with their check marks.
  QVector<ResultRow> rows() const;

 signals:
  void onlyNewChanged(bool onlyNew);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString typed_;
  QStringList words_;
  bool onlyNew_ = false;
};

}  // namespace turnavi
