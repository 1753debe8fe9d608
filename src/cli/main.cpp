// turnavi-cli: runs the program's pipelines without a window. The script command runs
// here; the others run in the commands module (command_module.h), loaded only for them.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "cli/command_module.h"
#include "cli/commands.h"
#include "turnavi/version.h"

namespace {

const char* const kUsage =
    "Usage: turnavi-cli <command> [options] [arguments]\n"
    "\n"
    "Commands:\n"
    "  script FILE          run a script file as top-level code (5 seconds at most)\n"
    "  search [options] QUERY...\n"
    "                       send a query to the search engines and print the hits\n"
    "  directory [options] FILE|URL\n"
    "  directory [options] --feeds FILE|URL\n"
    "                       build the newspapers tree and print it\n"
    "  check-engines [options]\n"
    "                       check that the engines answer: one query per engine\n"
    "  feeds2directory [-o OUTPUT] [--report] FILE|URL\n"
    "                       build the directory document from a feed list, or with\n"
    "                       --report check its feeds: one line per feed\n"
    "  try-engine [options] FILE QUERY...\n"
    "                       run one engine of FILE against saved pages, without the\n"
    "                       network: prints its requests and its hits\n"
    "  watch [options]      run every watch (a saved search) once and print only the\n"
    "                       hits it has not printed before; --add, --list, --remove\n"
    "                       keep the watches\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text\n"
    "  --version            show the program version\n"
    "\n"
    "Run 'turnavi-cli <command> --help' for a command's own options.\n";

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments as QCoreApplication would give them, without making one: the script
  // command needs no event loop, so its start-up does without the application's set-up.
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  if (args.isEmpty() || args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help")) {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version")) {
    std::printf("turnavi-cli %s\n", TURNAVI_VERSION_STRING);
    return 0;
  }
  const QString command = args.takeFirst();
  if (command == QLatin1String("script")) {
    const int status = turnavi::cli::runScript(args);
#if !defined(__SANITIZE_ADDRESS__)
    // The script's output is all written once its engine is gone (Class_Terminate may
    // still echo); what is left at exit is the libraries' own clean-up, which touched a
    // dozen pages nothing else had. The sanitizers' builds exit normally, so that the
    // leak check at exit still runs.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#else
    return status;
#endif
  }
  if (turnavi::cli::IsModuleCommand(command)) {
    QCoreApplication app(argc, argv);
    return turnavi::cli::RunModuleCommand(command, args);
  }
  std::fprintf(stderr, "turnavi-cli: unknown command '%s'\n\n%s", qUtf8Printable(command), kUsage);
  return 2;
}
