// The entry point of the commands module (libturnavi_cli_commands.so); see command_module.h.
#include <cstdio>

#include "cli/command_module.h"
#include "cli/commands.h"

extern "C" __attribute__((visibility("default"))) int turnavi_cli_run_command(const QString& command,
                                                                               const QStringList& args) {
  using namespace turnavi::cli;
  if (command == QLatin1String("search")) return runSearch(args);
  if (command == QLatin1String("directory")) return runDirectory(args);
  if (command == QLatin1String("check-engines")) return runCheckEngines(args);
  if (command == QLatin1String("feeds2directory")) return runFeeds2Directory(args);
  if (command == QLatin1String("try-engine")) return runTryEngine(args);
  if (command == QLatin1String("watch")) return runWatch(args);
  std::fprintf(stderr, "turnavi-cli: the commands module has no command '%s'\n", qUtf8Printable(command));
  return 2;
}
