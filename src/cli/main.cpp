// turnavi-cli: runs the program's pipelines without a window.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "cli/commands.h"
#include "turnavi/version.h"

namespace {

const char* const kUsage =
    "Usage: turnavi-cli <command> [options] [arguments]\n"
    "\n"
    "Commands:\n"
    "  script FILE          run a script file as top-level code\n"
    "  search [options] QUERY...\n"
    "                       send a query to the search engines and print the hits\n"
    "  directory [options] FILE|URL\n"
    "  directory [options] --feeds FILE|URL\n"
    "                       build the newspapers tree and print it\n"
    "  feeds2directory [-o OUTPUT] FILE|URL\n"
    "                       build the directory document from a feed list\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text\n"
    "  --version            show the program version\n"
    "\n"
    "Run 'turnavi-cli <command> --help' for a command's own options.\n";

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  if (args.isEmpty() || args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help")) {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version")) {
    std::printf("turnavi-cli %s\n", TURNAVI_VERSION_STRING);
    return 0;
  }
  const QString command = args.takeFirst();
  if (command == QLatin1String("script")) return turnavi::cli::runScript(args);
  if (command == QLatin1String("search")) return turnavi::cli::runSearch(args);
  if (command == QLatin1String("directory")) return turnavi::cli::runDirectory(args);
  if (command == QLatin1String("feeds2directory")) return turnavi::cli::runFeeds2Directory(args);
  std::fprintf(stderr, "turnavi-cli: unknown command '%s'\n\n%s", qUtf8Printable(command), kUsage);
  return 2;
}
