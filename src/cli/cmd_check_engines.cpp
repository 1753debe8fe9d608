// turnavi-cli check-engines: one query per engine against the services themselves, so a
// user with internet finds a broken engine in one command. Never run by the tests
// against the internet: they point it at the fixture server.
//
//   turnavi-cli check-engines [--engines a,b] [--query TEXT] [--timeout S]
//                             [--engines-file FILE]... [--fixture-server PORT]
//
// stdout: a header line, then one line per check, TAB-separated:
//   kind, name, status, count, milliseconds, detail
// where kind is "engine" (a line of another kind can join later, e.g. one per feed of a
// feed list, with its own statuses), status is ok / blocked / no hits / error, count the
// hits found, and detail the engine's own status text.
// Exit status: 0 every check ok, 1 some check not ok, 2 bad usage.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/cli_engines.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/search_runner.h"
#include "search/search_engines.h"
#include "search/search_session.h"
#include "transfer/transfer_channels.h"

namespace turnavi::cli {
namespace {

const char* const kCheckUsage =
    "Usage: turnavi-cli check-engines [options]\n"
    "\n"
    "Sends one query to every engine of the engine pack and of your engine folder (or\n"
    "of --engines-file) and prints, per engine, whether it works: ok, blocked (the\n"
    "service answered with a block page), no hits, or error; with the hits found and\n"
    "the time taken. Needs internet; run it when the engines seem to find nothing.\n"
    "\n"
    "Options:\n"
    "  --engines a,b        engines to check, by name (default: every engine of the\n"
    "                       pack and of the engine folder)\n"
    "  --query TEXT         the query (default \"türkiye\")\n"
    "  --timeout S          give up after S seconds (default 60)\n"
    "  --engines-file FILE  check the engines of FILE instead; may be given more than once\n"
    "  --fixture-server PORT\n"
    "                       send every request to the local test server on\n"
    "                       127.0.0.1:PORT (https as plain http), which answers with\n"
    "                       sample pages (tests and development only)\n"
    "  -h, --help           show this text\n"
    "\n"
    "Output: a header line, then one line per engine: kind (\"engine\"), name, status,\n"
    "hits, milliseconds, detail (TAB-separated).\n"
    "Exit status: 0 every engine ok, 1 some engine not ok, 2 bad usage (an unknown\n"
    "engine is told before any query is sent).\n";

// One line of the report. Checks of other kinds add lines of their own kind.
struct CheckLine {
  QString kind;
  QString name;
  QString status;
  int count = 0;
  qint64 ms = -1;
  QString detail;
  bool ok() const { return status == QLatin1String("ok"); }
};

QString formatLine(const CheckLine& l) {
  return QStringList{l.kind, l.name, l.status, QString::number(l.count), QString::number(std::max<qint64>(l.ms, 0)),
                     l.detail}
             .join(QLatin1Char('\t'));
}

struct CheckOptions {
  QStringList engines;
  QString query = QStringLiteral("türkiye");
  double timeoutSeconds = 60;
  QStringList enginesFiles;
  QString fixtureServer;
};

// Parses the arguments into o; the exit status when the command ends here (help
// shown, or bad usage told).
std::optional<int> parseCheckOptions(const QStringList& args, CheckOptions& o) {
  CommandLine line(QStringLiteral("check-engines"), kCheckUsage);
  for (const char* name : {"engines", "query", "timeout", "engines-file", "fixture-server"})
    line.addValueOption({QString::fromLatin1(name)}, QStringLiteral("VALUE"), QStringLiteral("a value"));
  if (const auto code = line.parse(args)) return code;
  const QCommandLineParser& p = line.parser();
  if (!p.positionalArguments().isEmpty())
    return line.usageError(QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first()));
  o.enginesFiles = p.values(QStringLiteral("engines-file"));
  o.fixtureServer = p.value(QStringLiteral("fixture-server"));
  // Each --engines adds its names.
  for (const QString& value : p.values(QStringLiteral("engines"))) {
    for (const QString& e : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) o.engines << e.trimmed();
    if (o.engines.isEmpty()) return line.usageError(QStringLiteral("--engines needs at least one engine name"));
  }
  if (p.isSet(QStringLiteral("query"))) {
    o.query = p.value(QStringLiteral("query"));
    if (o.query.trimmed().isEmpty()) return line.usageError(QStringLiteral("--query needs a text"));
  }
  if (p.isSet(QStringLiteral("timeout"))) {
    const QString value = p.value(QStringLiteral("timeout"));
    bool ok = false;
    o.timeoutSeconds = value.toDouble(&ok);
    if (!ok || o.timeoutSeconds <= 0)
      return line.usageError(QStringLiteral("--timeout needs a number of seconds above 0, not '%1'").arg(value));
  }
  return std::nullopt;
}

// The engines' lines: one search over every engine to check, then each engine's ending.
std::vector<CheckLine> checkEngines(SearchEngineModel& engines, const QStringList& names, const CheckOptions& o) {
  SearchSession session(engines);
  SearchRequest request;
  request.text = o.query;
  request.hitsPerEngine = 10;
  request.engines = names;
  runSearchSession(session, engines, request, std::chrono::milliseconds(static_cast<qint64>(o.timeoutSeconds * 1000)));

  std::vector<CheckLine> lines;
  const QVector<EngineFigures> figures = session.currentFigures();
  for (const QString& name : names) {
    const CSearchEngine* e = engines.engines().Item(name);
    CheckLine line{QStringLiteral("engine"), name, QString(), e->ResultCount, -1, e->StateText};
    bool cancelled = false;
    for (const EngineFigures& f : figures) {
      if (f.name != name) continue;
      line.ms = f.totalMs;
      cancelled = f.cancelled;
    }
    if (e->IsBlocked()) {
      line.status = QStringLiteral("blocked");
    } else if (e->StateText == QLatin1String("Bitti")) {
      line.status = e->ResultCount > 0 ? QStringLiteral("ok") : QStringLiteral("no hits");
    } else {
      line.status = QStringLiteral("error");
      if (cancelled) line.detail = QStringLiteral("time-out (%1)").arg(e->StateText);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int runCheckEngines(const QStringList& args) {
  const QString command = QStringLiteral("turnavi-cli check-engines");
  CheckOptions o;
  if (const auto code = parseCheckOptions(args, o)) return *code;
  transfer::TransferChannels channels;
  if (!o.fixtureServer.isEmpty() && !RouteToFixtureServer(command, o.fixtureServer, channels)) return 2;
  // Without files: the pack and the user's own engines. The services of the ten classic
  // engines no longer answer, so checking them says nothing.
  SearchEngineModel engines;
  if (!LoadCliEngines(command, o.enginesFiles, channels, engines, true)) return 2;
  QStringList names = o.engines;
  if (names.isEmpty()) {
    for (const auto& e : engines.engines()) names << e->Name;
  }
  for (const QString& name : names) {
    if (!engines.engines().Item(name)) {
      PrintErr(command + QStringLiteral(": unknown engine '%1'").arg(name));
      return 2;
    }
  }

  std::vector<CheckLine> lines = checkEngines(engines, names, o);
  PrintOut(QStringLiteral("kind\tname\tstatus\tcount\tms\tdetail\n"));
  bool allOk = true;
  for (const CheckLine& line : lines) {
    PrintOut(formatLine(line) + QLatin1Char('\n'));
    allOk = allOk && line.ok();
  }
  return allOk ? 0 : 1;
}

}  // namespace turnavi::cli
