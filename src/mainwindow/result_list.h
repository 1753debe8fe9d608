// ListSearchResult: the hits of a search in report view, three columns ("Başlık",
// "Adres", "Motor"), a check mark per row, the description as tooltip and the tag
// "type|LI". Sorting follows the header clicks: a click on the sort column reverses
// the direction, a click on another column sorts by it in the same direction. A search
// switches sorting off (rows in arrival order); the rebuild switches it on again.
#pragma once

#include <QTreeWidget>
#include <QVector>

#include "search/result_row.h"

namespace turnavi::mainwindow {

// The list's sorting: on or off, the column (0-based) and the direction.
struct SortState {
  bool on = true;
  int column = 0;
  bool descending = false;

  // A click on the header of column `column` (0-based).
  void headerClicked(int clicked);
};

class ResultList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ResultList(QWidget* parent = nullptr);

  void addRow(const ResultRow& row);
  // Appends many rows and sorts once (when sorting is on).
  void addRows(const QVector<ResultRow>& rows);
  void clearRows();
  // The rows in the order the list shows them, with their check marks.
  QVector<ResultRow> rows() const;
  // The selected row, if any.
  std::optional<ResultRow> selectedRow() const;

  const SortState& sortState() const { return sort_; }
  void setSortingOn(bool on);
  // Sorting on, by `column` in the given direction (the list's state at load).
  void setSort(int column, bool descending);
  // Sorts on the current column and direction when sorting is on.
  void applySort();
  // The header click, as a user makes it.
  void headerClicked(int column);

 signals:
  // Double click or Enter: the selected row's URL (empty with no row selected).
  void openRequested(const QString& url);
  // The right button was released over the list on a row whose tag says "LI".
  void contextMenuRequested(const QPoint& globalPos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  static QTreeWidgetItem* makeItem(const ResultRow& row);
  static ResultRow rowOf(const QTreeWidgetItem* item);
  void showSortIndicator();

  SortState sort_;
};

}  // namespace turnavi::mainwindow
