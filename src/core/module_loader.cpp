#include "core/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#include "turnavi/install_dirs.h"

namespace turnavi {

QFunctionPointer ResolveModuleSymbol(const char* name, const char* symbol, QString* error) {
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QStringList folders{programFolder,
                            QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TURNAVI_MODULE_DIR_FROM_BIN)))};
  QStringList errors;
  for (const QString& folder : folders) {
    QLibrary library(QDir(folder).filePath(QLatin1String(name)));
    if (!library.load()) {
      errors.append(library.errorString());
      continue;
    }
    if (const QFunctionPointer f = library.resolve(symbol)) return f;
    errors.append(library.errorString());
  }
  if (error != nullptr) *error = errors.join(QLatin1Char('\n'));
  return nullptr;
}

}  // namespace turnavi
