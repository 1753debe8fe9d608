// The platform's message boxes and save dialog; see prompts.h.
#include "mainwindow/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

namespace turnavi::mainwindow {

namespace {

class SystemPrompts final : public UserPrompts {
 public:
  // Message texts carry what came from outside (engine files, transfer errors, feed
  // names): shown as plain text, never as markup with links to follow.
  static void show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }

  void message(QWidget* parent, const QString& text) override { show(parent, QMessageBox::Information, text); }

  void error(QWidget* parent, const QString& text) override { show(parent, QMessageBox::Critical, text); }

  void details(QWidget* parent, const QString& summary, const QString& details) override {
    std::unique_ptr<QMessageBox> box(makeDetailsBox(parent, summary, details));
    box->exec();
  }

  std::optional<SaveChoice> askSaveFile(QWidget* parent, const QStringList& filters, int preselected,
                                        const QString& suggestedPath) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (preselected >= 1 && preselected <= filters.size()) dialog.selectNameFilter(filters[preselected - 1]);
    if (!suggestedPath.isEmpty()) {
      const QFileInfo suggested(suggestedPath);
      dialog.setDirectory(suggested.absolutePath());
      dialog.selectFile(suggested.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty()) return std::nullopt;
    return SaveChoice{name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
  }

  bool confirm(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Evet"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("&Hayır"));
    return box.exec() == QMessageBox::Yes;
  }
};

}  // namespace

QMessageBox* makeDetailsBox(QWidget* parent, const QString& summary, const QString& details) {
  auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(), summary, QMessageBox::Ok,
                              parent);
  // The details area is a scrolling text field of a few lines, whatever the length of
  // the list; it is opened at once, since the list is what the box is for.
  box->setDetailedText(details);
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == QMessageBox::ActionRole) {
      button->click();
      break;
    }
  }
  return box;
}

UserPrompts& systemPrompts() {
  static SystemPrompts p;
  return p;
}

}  // namespace turnavi::mainwindow
