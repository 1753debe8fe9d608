// Loading the commands module; see command_module.h.
#include <cstdio>

#include "cli/command_module.h"
#include "core/module_loader.h"

namespace turnavi::cli {

bool IsModuleCommand(const QString& command) {
  for (const char* name : {"search", "directory", "check-engines", "feeds2directory", "try-engine", "watch"}) {
    if (command == QLatin1String(name)) return true;
  }
  return false;
}

int RunModuleCommand(const QString& command, const QStringList& args) {
  QString error;
  const auto run = reinterpret_cast<RunModuleCommandFunction>(
      ResolveModuleSymbol(kCommandModuleName, kRunModuleCommandSymbol, &error));
  if (run != nullptr) return run(command, args);
  std::fprintf(stderr, "turnavi-cli %s: cannot load the commands module lib%s.so:\n%s\n", qUtf8Printable(command),
               kCommandModuleName, qUtf8Printable(error));
  return 1;
}

}  // namespace turnavi::cli
