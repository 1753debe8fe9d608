// Loading the commands module; see command_module.h.
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

#include "cli/command_module.h"
#include "turnavi/install_dirs.h"

namespace turnavi::cli {

bool IsModuleCommand(const QString& command) {
  for (const char* name : {"search", "directory", "check-engines", "feeds2directory"}) {
    if (command == QLatin1String(name)) return true;
  }
  return false;
}

int RunModuleCommand(const QString& command, const QStringList& args) {
  // Beside the program (a build folder, the tests) first, then where it is installed.
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QStringList folders{programFolder,
                            QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TURNAVI_MODULE_DIR_FROM_BIN)))};
  QStringList errors;
  for (const QString& folder : folders) {
    QLibrary library(QDir(folder).filePath(QLatin1String(kCommandModuleName)));
    if (!library.load()) {
      errors.append(library.errorString());
      continue;
    }
    // Stays loaded until the process ends: objects of the module may live until then.
    const auto run = reinterpret_cast<RunModuleCommandFunction>(library.resolve(kRunModuleCommandSymbol));
    if (run != nullptr) return run(command, args);
    errors.append(library.errorString());
  }
  std::fprintf(stderr, "turnavi-cli %s: cannot load the commands module lib%s.so:\n%s\n", qUtf8Printable(command),
               kCommandModuleName, qUtf8Printable(errors.join(QLatin1Char('\n'))));
  return 1;
}

}  // namespace turnavi::cli
