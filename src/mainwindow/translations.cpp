// Qt's Turkish translations; see translations.h.
#include "mainwindow/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace turnavi::mainwindow {

bool installTurkishTranslations(const QString& folder) {
  const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
  QLocale::setDefault(turkish);
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  // One translator for the program's lifetime, owned by the application object.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"), from)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace turnavi::mainwindow
