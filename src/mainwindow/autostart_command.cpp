// The Test menu's autostart command; see autostart_command.h.
#include "mainwindow/autostart_command.h"

#include <QDir>

#include "mainwindow/main_window.h"
#include "mainwindow/prompts.h"

namespace turnavi::mainwindow {

namespace {
// The path the question and the answer name: the folder with doubled or trailing separators
// cleaned away, then kAutoStartFileName.
QString entryFileOf(const AutoStartEntry& entry) {
  return QDir::cleanPath(entry.folder) + QLatin1Char('/') + QLatin1String(kAutoStartFileName);
}
}  // namespace

QString autoStartQuestion(const QString& entryFile) {
  return QStringLiteral(
             "Turnavi, bu bilgisayardaki bütün kullanıcılar için oturum açıldığında kendiliğinden başlayacak "
             "şekilde kaydedilsin mi?\n\nKayıt şu dosyaya yazılacak:\n%1")
      .arg(entryFile);
}

QString autoStartDoneText(const QString& entryFile) {
  return kAutoStartDone + QStringLiteral("\nYazılan dosya: %1").arg(entryFile);
}

void registerAutoStartAsked(QWidget* parent, UserPrompts& prompts, const AutoStartEntry& entry) {
  const QString file = entryFileOf(entry);
  // Declining returns before anything is written.
  if (!prompts.confirm(parent, autoStartQuestion(file))) return;
  // SetAutoStart gives back a value only when it failed; its reason is shown in place of the
  // success text.
  if (const auto error = SetAutoStart(true, entry)) {
    prompts.error(parent, error->reason);
    return;
  }
  prompts.message(parent, autoStartDoneText(file));
}

}  // namespace turnavi::mainwindow
