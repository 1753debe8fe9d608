// The marks of new hits in the result list; see new_hit_marks.h.
#include "mainwindow/new_hit_marks.h"

#include <QCheckBox>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "search/result_filter_model.h"
#include "search/result_model.h"

namespace turnavi::mainwindow {
namespace {

// Keeps the standard painting and only switches the font to bold.
class NewHitDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // A row whose NewRole data is true is drawn bold; any other row keeps the view's normal font.
    if (index.data(ResultModel::NewRole).toBool()) option->font.setBold(true);
  }
};

}  // namespace

QCheckBox* installNewHitMarks(QTreeView* view, ResultFilterModel* filter, QWidget* parent) {
  // The delegate is parented to the view and replaces whatever delegate the view had.
  view->setItemDelegate(new NewHitDelegate(view));
  auto* box = new QCheckBox(QStringLiteral("Yeni"), parent);
  box->setObjectName(QStringLiteral("chkYeni"));
  box->setToolTip(QStringLiteral("Yalnızca izlenen aramanın yeni bulduğu sonuçları göster"));
  box->hide();
  // The link runs both ways: ticking the box sets the filter, and filter changes tick the box. The
  // lambda only ever shows the box, so it stays visible after the filter is switched off.
  QObject::connect(box, &QCheckBox::toggled, filter, &ResultFilterModel::setOnlyNew);
  QObject::connect(filter, &ResultFilterModel::onlyNewChanged, box, [box](bool on) {
    box->setChecked(on);
    if (on) box->show();
  });
  return box;
}

}  // namespace turnavi::mainwindow
