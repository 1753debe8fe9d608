// ListSearchResult: the hits of a search, shown from the search layer's ResultModel
// through a filter. Above the list a filter box (every typed word must occur in the
// title, address or description; Escape clears it) and the merged-view check box;
// below it a line that names the engines that failed in the last search.
//
// The list has the columns "Başlık", "Adres", "Motor" (and "Motor sayısı" in the
// merged view), a check mark per row, the description as tooltip and the tag
// "type|LI". The title column takes the width the others leave. Sorting follows the
// header clicks: a click on the sort column reverses the direction, a click on another
// column sorts by it in the same direction. A search switches sorting off (rows in
// arrival order); the rebuild switches it on again.
#pragma once

#include <QVector>
#include <QWidget>

#include <optional>

#include "search/result_model.h"

class QCheckBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QTreeView;

namespace turnavi {
class ResultFilterModel;
}

namespace turnavi::mainwindow {

using SortState = turnavi::ResultSortState;

class ResultList : public QWidget {
  Q_OBJECT
 public:
  // `model`: the model to show (the application core's); without one the list keeps
  // its own.
  explicit ResultList(QWidget* parent = nullptr, ResultModel* model = nullptr);
  ~ResultList() override;

  // The model the list shows (a search session fills it) and the filter over it.
  ResultModel* model() const { return model_; }
  ResultFilterModel* filterModel() const { return proxy_; }
  QTreeView* view() const { return view_; }
  QHeaderView* header() const;
  QWidget* viewport() const;
  QLineEdit* filterBox() const { return filter_; }
  QCheckBox* mergeBox() const { return merge_; }
  QLabel* failureLabel() const { return failures_; }

  void addRow(const ResultRow& row);
  // Replaces the rows (sorted when sorting is on).
  void addRows(const QVector<ResultRow>& rows);
  void clearRows();
  // The rows shown, in the order the list shows them, with their check marks (the
  // filter applies: hidden rows are not among them).
  QVector<ResultRow> rows() const;
  int rowCount() const;
  // The selected row, if any.
  std::optional<ResultRow> selectedRow() const;
  // Puts the selected row's address on the clipboard (and the selection, where the
  // system has one); nothing without a selected row.
  void copySelectedAddress();
  // The rectangle of shown row `row` in the viewport.
  QRect visualRect(int row) const;
  // Sets the check mark of shown row `row`.
  void setChecked(int row, bool checked);

  const SortState& sortState() const { return model_->sortState(); }
  void setSortingOn(bool on) { model_->setSortingOn(on); }
  // Sorting on, by `column` in the given direction (the list's state at load).
  void setSort(int column, bool descending) { model_->setSort(column, descending); }
  // The header click, as a user makes it.
  void headerClicked(int column) { model_->headerClicked(column); }

  // The merged view on or off (the check box follows).
  void setMerged(bool merged);
  bool merged() const { return model_->merged(); }

  // The line under the list; empty hides it.
  void setFailureText(const QString& text);
  // The line that says how the last search ended (no hits, cancelled), above the
  // failures; empty hides it.
  void setNoticeText(const QString& text);
  QLabel* noticeLabel() const { return notice_; }

  // Column widths in pixels; the title column's is what the others leave. A list too
  // narrow for the widths given keeps the title readable (a third of the list at
  // least) by narrowing the other columns for as long as it is narrow; columnWidth
  // gives the width given (or the user's drag), which comes back when there is room.
  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);

 signals:
  // Double click or Enter: the selected row's URL (empty with no row selected).
  void openRequested(const QString& url);
  // The right button was released over the list on a row whose tag says "LI", or the
  // menu key or Shift+F10 was pressed with such a row selected.
  void contextMenuRequested(const QPoint& globalPos);
  // The user switched the merged view.
  void mergedToggled(bool merged);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showSortIndicator();
  void fitColumns();
  void keepTitleReadable();

  ResultModel* model_ = nullptr;
  ResultFilterModel* proxy_ = nullptr;
  QTreeView* view_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QCheckBox* merge_ = nullptr;
  QLabel* failures_ = nullptr;
  QLabel* notice_ = nullptr;
  int countWidth_ = 0;
  QVector<int> givenWidths_;  // by column; 0: none given yet
  bool narrowing_ = false;    // keepTitleReadable is resizing sections
};

}  // namespace turnavi::mainwindow
