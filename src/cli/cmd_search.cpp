// turnavi-cli search: sends one query to the search engines over HTTP, through the same
// engines, channels and search session as the window, and prints the result list as
// the window shows it once the search has ended.
//
//   turnavi-cli search [--engines a,b] [--max N] [--mode AND|OR] [--format tsv|csv|json]
//                      [--merge] [--engines-file FILE]... [--fixture-server PORT]
//                      [--timeout S] QUERY...
//
// stdout: the rows, sorted ascending on the row text (with --merge, one row per address,
// its engine field naming every engine that found it). With --format json: an object
// with "rows" and "engines" (each engine's figures). stderr: one line per engine taking
// part, in collection order: name, TAB, status text, TAB, hit count, TAB, total time in
// milliseconds.
// Exit codes: 0 the search ended and every engine asked ended well, 1 some engine failed
// (an error, a block page, a script that does not compile; the others' hits are
// printed), 4 no engine could run (every engine asked failed), 2 bad usage or an
// unknown engine, 3 the time-out ended the search, 130 interrupted (Ctrl-C); in the
// last two cases every channel is cancelled and the rows that arrived are still printed.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/cli_engines.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/output_fields.h"
#include "cli/search_runner.h"
#include "search/engine_loader.h"
#include "search/result_model.h"
#include "search/search_engines.h"
#include "search/search_session.h"
#include "transfer/transfer_channels.h"

namespace turnavi::cli {
namespace {

const char* const kSearchUsage =
    "Usage: turnavi-cli search [options] QUERY...\n"
    "\n"
    "Sends QUERY (its words joined by single blanks, as if typed into the search box)\n"
    "to the search engines and prints the hits, one line per hit.\n"
    "\n"
    "Options:\n"
    "  --engines a,b        engines to ask, by name (default: the engines a first run\n"
    "                       ticks: the pack and your own, not the original ten)\n"
    "  --max N              hits per engine (default 10)\n"
    "  --mode AND|OR        every word or any word (default AND)\n"
    "  --format tsv|csv|json\n"
    "                       output form (default tsv: text, URL, engine, description);\n"
    "                       json also carries each engine's figures\n"
    "  --merge              one row per address: hits several engines found are merged,\n"
    "                       the engine field names them all, joined by \", \"\n"
    "  --engines-file FILE  engine definitions to use instead of the built-in ones and\n"
    "                       the user's engine folder; may be given more than once\n"
    "  --fixture-server PORT\n"
    "                       send every request to the local test server on\n"
    "                       127.0.0.1:PORT (https as plain http), which answers with\n"
    "                       sample pages (tests and development only)\n"
    "  --timeout S          give up after S seconds (default 60)\n"
    "  -h, --help           show this text\n"
    "\n"
    "Exit status: 0 done, every engine ended well; 1 some engine failed (its status\n"
    "line says why; the other engines' hits are printed); 4 no engine could run (every\n"
    "engine failed); 2 bad usage; 3 timed out; 130 interrupted.\n"
    "stderr: one line per engine asked: name, status, hits, total milliseconds\n"
    "(TAB-separated); an engine that failed has its reason as its status.\n"
    "The engines are reached through the proxy named by http_proxy, when set, unless\n"
    "--fixture-server sends everything to the test server.\n";

struct Options {
  QStringList engines;
  int max = 10;
  QString mode = QStringLiteral("AND");
  QString format = QStringLiteral("tsv");
  QStringList enginesFiles;
  QString fixtureServer;
  double timeoutSeconds = 60;
  QStringList query;
  bool merge = false;
};

// Parses the arguments into o; the exit status when the command ends here (help
// shown, or bad usage told).
std::optional<int> parseOptions(const QStringList& args, Options& o) {
  CommandLine line(QStringLiteral("search"), kSearchUsage);
  line.setDashWordsArePositional();
  for (const char* name : {"engines", "max", "mode", "format", "engines-file", "timeout", "fixture-server"})
    line.addValueOption({QString::fromLatin1(name)}, QStringLiteral("VALUE"), QStringLiteral("a value"));
  line.addFlag({QStringLiteral("merge")});
  if (const auto code = line.parse(args)) return code;
  const QCommandLineParser& p = line.parser();
  o.merge = p.isSet(QStringLiteral("merge"));
  o.enginesFiles = p.values(QStringLiteral("engines-file"));
  o.fixtureServer = p.value(QStringLiteral("fixture-server"));
  o.query = p.positionalArguments();
  if (p.isSet(QStringLiteral("engines"))) {
    for (const QString& e : p.value(QStringLiteral("engines")).split(QLatin1Char(',')))
      if (!e.trimmed().isEmpty()) o.engines << e.trimmed();
    if (o.engines.isEmpty())
      return line.usageError(QStringLiteral("no engine chosen: --engines needs at least one engine name"));
  }
  if (p.isSet(QStringLiteral("max"))) {
    const QString value = p.value(QStringLiteral("max"));
    bool ok = false;
    o.max = value.toInt(&ok);
    if (!ok || o.max < 1)
      return line.usageError(QStringLiteral("--max needs a whole number of 1 or more, not '%1'").arg(value));
  }
  if (p.isSet(QStringLiteral("mode"))) {
    const QString value = p.value(QStringLiteral("mode"));
    o.mode = value.toUpper();
    if (o.mode != QLatin1String("AND") && o.mode != QLatin1String("OR"))
      return line.usageError(QStringLiteral("--mode is AND or OR, not '%1'").arg(value));
  }
  if (p.isSet(QStringLiteral("format"))) {
    const QString value = p.value(QStringLiteral("format"));
    o.format = value.toLower();
    if (o.format != QLatin1String("tsv") && o.format != QLatin1String("csv") && o.format != QLatin1String("json"))
      return line.usageError(QStringLiteral("--format is tsv, csv or json, not '%1'").arg(value));
  }
  if (p.isSet(QStringLiteral("timeout"))) {
    const QString value = p.value(QStringLiteral("timeout"));
    bool ok = false;
    o.timeoutSeconds = value.toDouble(&ok);
    if (!ok || o.timeoutSeconds <= 0)
      return line.usageError(QStringLiteral("--timeout needs a number of seconds above 0, not '%1'").arg(value));
  }
  if (o.query.isEmpty()) return line.usageError(QStringLiteral("no query given"));
  return std::nullopt;
}

QJsonValue msValue(qint64 ms) { return ms < 0 ? QJsonValue() : QJsonValue(static_cast<double>(ms)); }

QString formatRows(const QVector<ResultRow>& rows, const QString& format, const QVector<EngineFigures>& figures) {
  QString out;
  if (format == QLatin1String("json")) {
    QJsonArray array;
    for (const ResultRow& r : rows) {
      QJsonObject row{{QStringLiteral("text"), r.text},
                      {QStringLiteral("url"), r.url},
                      {QStringLiteral("engine"), r.engine},
                      {QStringLiteral("description"), r.description}};
      // How many engines found the hit (above 1 only with --merge).
      row.insert(QStringLiteral("engineCount"), r.engineCount);
      array.append(row);
    }
    QJsonArray engines;
    for (const EngineFigures& f : figures) {
      engines.append(QJsonObject{{QStringLiteral("name"), f.name},
                                 {QStringLiteral("caption"), f.caption},
                                 {QStringLiteral("firstAnswerMs"), msValue(f.firstAnswerMs)},
                                 {QStringLiteral("totalMs"), msValue(f.totalMs)},
                                 {QStringLiteral("hits"), f.hits},
                                 {QStringLiteral("pages"), f.pages},
                                 {QStringLiteral("error"), f.error.isEmpty() ? QJsonValue() : QJsonValue(f.error)},
                                 {QStringLiteral("cancelled"), f.cancelled}});
    }
    const QJsonObject doc{{QStringLiteral("rows"), array}, {QStringLiteral("engines"), engines}};
    return QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
  }
  for (const ResultRow& r : rows) out += rowLine(format, {r.text, r.url, r.engine, r.description});
  return out;
}

}  // namespace

int runSearch(const QStringList& args) {
  Options o;
  if (const auto code = parseOptions(args, o)) return *code;

  transfer::TransferChannels channels;
  if (!o.fixtureServer.isEmpty() && !RouteToFixtureServer(QStringLiteral("turnavi-cli search"), o.fixtureServer, channels)) {
    return 2;
  }
  SearchEngineModel engines;
  if (!LoadCliEngines(QStringLiteral("turnavi-cli search"), o.enginesFiles, channels, engines)) return 2;
  if (!o.engines.isEmpty()) {
    // Named engines replace the ticks a first run would make.
    engines.setAllChecked(false);
    for (const QString& name : o.engines) {
      if (!engines.setChecked(name, true)) {
        PrintErr(QStringLiteral("turnavi-cli search: unknown engine '%1'").arg(name));
        return 2;
      }
    }
  }

  SearchSession session(engines);
  if (engines.checkedNames().isEmpty()) {
    // Nothing to ask: no search is started.
    PrintErr(QStringLiteral("turnavi-cli search: no engine chosen; name the engines to ask with --engines"));
    return 2;
  }
  // The result model's sort, as the window's list starts: row text, ascending.
  ResultModel& results = session.results();
  results.setSort(ResultTextColumn, false);
  results.setMerged(o.merge);
  SearchRequest request;
  request.text = o.query.join(QLatin1Char(' '));
  request.hitsPerEngine = o.max;
  request.mode = o.mode;
  request.engines = engines.checkedNames();
  const SearchEnd end = runSearchSession(session, engines, request,
                                         std::chrono::milliseconds(static_cast<qint64>(o.timeoutSeconds * 1000)), true);
  const int exitCode = end == SearchEnd::TimedOut ? 3 : end == SearchEnd::Interrupted ? 130 : 0;

  // One status line per engine asked, those that could not start (a script that does
  // not compile) included: their status is the reason.
  const QVector<EngineFigures> figures = session.currentFigures();
  PrintOut(formatRows(results.rows(), o.format, figures));
  int failed = 0;
  for (const EngineFigures& f : figures) {
    const CSearchEngine* engine = engines.engines().Item(f.name);
    if (!engine) continue;
    PrintErr(engine->Name + QLatin1Char('\t') + tsvField(engine->StateText) + QLatin1Char('\t') +
             QString::number(engine->ResultCount) + QLatin1Char('\t') +
             QString::number(std::max<qint64>(f.totalMs, 0)));
    if (!f.error.isEmpty()) ++failed;
  }
  if (exitCode != 0) return exitCode;
  if (failed > 0 && failed == figures.size()) return 4;
  return failed > 0 ? 1 : 0;
}

}  // namespace turnavi::cli
