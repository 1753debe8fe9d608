// The search result list as an item model, free of widgets: the hits of the search in
// arrival order, the rows shown (the hits themselves, or merged by address), their
// check marks and the list's sort state. SearchSession fills it; the window shows it
// through a view (with ResultFilterModel in between); the export and the CLI read the
// rows from it, so all three sort alike.
//
//   Columns: 0 "Başlık" (row text), 1 "Adres", 2 "Motor", and in the merged view
//   3 "Motor sayısı" (how many engines found the hit).
//   Qt::DisplayRole the cell text; Qt::ToolTipRole the description (column 0: the row
//   text, then the description);
//   Qt::CheckStateRole the check mark (column 0, editable); TagRole the item tag;
//   UrlRole the address; FilterTextRole the folded text the filter searches; NewRole
//   true for a hit a watch had not shown before (setNewAddresses), which the list marks.
//
// Sorting: on or off, a column and a direction. While it is off, rows keep arrival
// order; while it is on, every change keeps the rows sorted (a new row goes after its
// equals). At first column 0 sorts by its text, order number first, so the engines'
// hits interleave by rank; a header click on "Başlık" sorts by the title. A header
// click on the sort column reverses the direction; on another column it sorts by that
// column in the same direction ("Motor sayısı": the most engines first).
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QVector>

#include "search/result_row.h"

namespace turnavi {

struct ResultSortState {
  bool on = true;
  int column = 0;
  bool descending = false;
  // Column 0 is sorted by the title alone (the user clicked "Başlık"), not by the
  // row text whose order number in front interleaves the engines' hits.
  bool byTitle = false;

  // A click on the header of column `clicked` (0-based): the sort column reverses its
  // direction; another column is sorted in the same direction, except that the first
  // click on "Başlık" sorts by the title from A, and the first on "Motor sayısı" puts
  // the hits most engines found first.
  void headerClicked(int clicked);
  // The key rows are sorted by (a column, or ResultTitleSortKey).
  int sortKey() const { return column == ResultTextColumn && byTitle ? ResultTitleSortKey : column; }

  friend bool operator==(const ResultSortState&, const ResultSortState&) = default;
};

class ResultModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int TagRole = Qt::UserRole + 1;
  static constexpr int UrlRole = Qt::UserRole + 2;
  static constexpr int FilterTextRole = Qt::UserRole + 3;
  static constexpr int NewRole = Qt::UserRole + 4;

  explicit ResultModel(QObject* parent = nullptr);

  // --- the hits ---
  // Removes every row.
  void clear();
  // A hit arrives: a row of its own, or, in the merged view, added to the row of its
  // address.
  void appendRow(const ResultRow& hit);
  // Replaces every hit.
  void setRows(const QVector<ResultRow>& hits);
  // The hits in arrival order, with their check marks.
  const QVector<ResultRow>& hits() const { return hits_; }

  // --- the rows shown, in their order ---
  QVector<ResultRow> rows() const { return shown_; }
  const ResultRow& row(int r) const { return shown_[r]; }
  // Sets the check mark of shown row `r` (every hit of a merged row).
  void setChecked(int r, bool checked);

  // --- new hits (a watch's run) ---
  // The addresses, as the merged view compares them (normalizedResultUrl), whose rows are
  // new; rows that arrive later are marked too. The empty set marks none.
  void setNewAddresses(const QSet<QString>& addresses);
  bool isNew(int r) const;

  // --- merged view ---
  bool merged() const { return merged_; }
  void setMerged(bool merged);

  // --- sorting ---
  const ResultSortState& sortState() const { return sort_; }
  // Switches sorting on (the rows are sorted at once) or off (they stay as they are).
  void setSortingOn(bool on);
  void setSort(int column, bool descending);
  void headerClicked(int column);

  // QAbstractItemModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Sorts as the list's header does: column and direction, sorting on.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  // The sort state changed (the view's indicator follows it).
  void sortStateChanged();

 private:
  // Rebuilds the shown rows from the hits (merging them in the merged view) and sorts.
  void rebuildShown();
  // Sorts the shown rows when sorting is on, keeping persistent indexes.
  void applySort();
  void insertShown(qsizetype at, ResultRow row, QVector<int> members);

  QVector<ResultRow> hits_;
  QVector<ResultRow> shown_;
  QVector<QVector<int>> members_;  // per shown row: positions of its hits in hits_
  QVector<QString> filterText_;      // per shown row
  QVector<QString> addresses_;       // merged view, per shown row: the normalised address
  QHash<QString, int> byAddress_;    // merged view: normalised address → shown row
  QSet<QString> newAddresses_;
  bool merged_ = false;
  ResultSortState sort_;
};

}  // namespace turnavi
