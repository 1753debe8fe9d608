// The platform's message boxes and save dialog; see prompts.h.
#include "mainwindow/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace turnavi::mainwindow {

namespace {

class SystemPrompts final : public UserPrompts {
 public:
  void message(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QApplication::applicationName(), text, QMessageBox::Ok);
  }

  void error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
  }

  std::optional<SaveChoice> askSaveFile(QWidget* parent, const QStringList& filters, int preselected) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (preselected >= 1 && preselected <= filters.size()) dialog.selectNameFilter(filters[preselected - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty()) return std::nullopt;
    return SaveChoice{name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
  }
};

}  // namespace

UserPrompts& systemPrompts() {
  static SystemPrompts p;
  return p;
}

}  // namespace turnavi::mainwindow
