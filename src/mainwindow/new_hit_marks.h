// How the result list shows the hits a watch found new: their rows in bold, and a
// "Yeni" box beside the filter that keeps only them. The box appears once the "Yeni"
// filter is first switched on (a watch's run shown), and follows the filter.
#pragma once

class QCheckBox;
class QTreeView;
class QWidget;

namespace turnavi {
class ResultFilterModel;
}

namespace turnavi::mainwindow {

// Marks the new rows of `view` (a view over `filter`) in bold and returns the "Yeni" box.
QCheckBox* installNewHitMarks(QTreeView* view, ResultFilterModel* filter, QWidget* parent);

}  // namespace turnavi::mainwindow
