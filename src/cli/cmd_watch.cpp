// turnavi-cli watch: the saved searches that are watched, from the command line. Adds,
// lists and removes watches in the store the window uses (search/saved_searches.h), and
// runs every watch once, printing only the hits not printed for that watch before, so
// that a cron job mails just what is new.
//
//   turnavi-cli watch --add NAME [--engines a,b] [--mode AND|OR] [--max N] [--every H] QUERY...
//   turnavi-cli watch --list
//   turnavi-cli watch --remove NAME
//   turnavi-cli watch [--format tsv|csv|json] [--engines-file FILE]... [--fixture-server PORT] [--timeout S]
//
// A run prints the rows as `turnavi-cli search --merge` does (one row per address),
// each with the watch's name first; the addresses printed are then remembered for the
// watch. stderr: one line per engine asked: watch, engine, status, hits, milliseconds.
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>

#include "cli/cli_engines.h"
#include "cli/commands.h"
#include "cli/output_fields.h"
#include "cli/search_runner.h"
#include "search/result_model.h"
#include "search/saved_searches.h"
#include "search/search_engines.h"
#include "search/search_session.h"
#include "transfer/transfer_channels.h"

namespace turnavi::cli {
namespace {

// Used both as the prefix of every stderr message and as the program name that runWatch puts first
// in the parser's argument list.
const QString kCommand = QStringLiteral("turnavi-cli watch");

// Printed to stdout for -h and --help. The defaults and ranges it names are the ones runWatch and
// RunOptions check, so a change to one needs the same change in the other.
const char* const kWatchUsage =
    "Usage: turnavi-cli watch --add NAME [options] QUERY...\n"
    "       turnavi-cli watch --list\n"
    "       turnavi-cli watch --remove NAME\n"
    "       turnavi-cli watch [options]\n"
    "\n"
    "Watches are saved searches that tell what is new. Without --add, --list or\n"
    "--remove, every watch runs once and only the hits it has not printed before are\n"
    "printed: the watch's name, then the columns of 'turnavi-cli search --merge'.\n"
    "The window's saved searches and these are one store\n"
    "(~/.local/share/Turnavi/saved-searches.json).\n"
    "\n"
    "Options of --add:\n"
    "  --engines a,b        engines to ask, by name (default: the engines a first run\n"
    "                       ticks)\n"
    "  --mode AND|OR        every word or any word (default AND)\n"
    "  --max N              hits per engine (default 10)\n"
    "  --every H            how often the window runs it: every H hours, 1 to 24\n"
    "                       (default 24)\n"
    "Options of a run:\n"
    "  --format tsv|csv|json\n"
    "                       output form (default tsv)\n"
    "  --engines-file FILE  engine definitions to use instead of the built-in ones and\n"
    "                       the user's engine folder; may be given more than once\n"
    "  --fixture-server PORT\n"
    "                       send every request to the local test server on\n"
    "                       127.0.0.1:PORT (tests and development only)\n"
    "  --timeout S          give up on one watch's search after S seconds (default 60)\n"
    "  -h, --help           show this text\n"
    "\n"
    "--list prints one line per saved search: name, query, mode, engines, hits per\n"
    "engine, every how many hours it runs (\"-\" when not watched), last run (UTC).\n"
    "Exit status: 0 done (an engine that failed is told on stderr); 1 the store could\n"
    "not be written, or --remove named no saved search; 2 bad usage.\n";

// Every saved search is listed, watched or not, as one tab-separated line. A store problem goes to
// stderr, but whatever was read is still listed and the exit status stays 0. Only the name and
// query pass through tsvField; the other columns are joined as they are.
int printList() {
  const SavedSearchStore::Contents c = SavedSearchStore().read();
  if (!c.problem.isEmpty()) PrintErr(kCommand + QStringLiteral(": ") + c.problem);
  QString out;
  for (const SavedSearch& s : c.searches) {
    out += QStringList{tsvField(s.name),
                       tsvField(s.query),
                       s.mode,
                       s.engines.join(u','),
                       QString::number(s.hitsPerEngine),
                       s.watched ? QString::number(s.everyHours) : QStringLiteral("-"),
                       s.lastRun.isValid() ? s.lastRun.toString(Qt::ISODate) : QStringLiteral("-")}
               .join(u'\t') +
           u'\n';
  }
  // The whole listing is written in one call, so an empty store prints nothing at all.
  PrintOut(out);
  return 0;
}

// A store change, its messages on stderr; 1 when it could not be written.
int reportStoreChange(bool written, const QString& message) {
  if (!message.isEmpty()) PrintErr(kCommand + QStringLiteral(": ") + message);
  // Only `written` decides the status. A message that comes with a successful write is still
  // shown, and the status stays 0.
  return written ? 0 : 1;
}

// The defaults here are the ones the usage text promises. runWatch has already lowercased and
// checked `format` before these options reach runWatches.
struct RunOptions {
  QString format = QStringLiteral("tsv");
  QStringList enginesFiles;
  QString fixtureServer;
  double timeoutSeconds = 60;
};

// Runs one watch's search to its end (or the time-out) and gives its rows, merged by address.
QVector<ResultRow> runOne(const SavedSearch& watch, SearchEngineModel& engines, const QStringList& firstRunTicks,
                          double timeoutSeconds) {
  // One engine model serves every watch in turn, so all checks are cleared first. Otherwise the
  // engines of the previous watch would also be asked.
  engines.setAllChecked(false);
  // A watch saved without engines uses firstRunTicks, the engines that were checked right after
  // loading. An unknown name is reported, and the watch still runs with the names that are known.
  for (const QString& name : watch.engines.isEmpty() ? firstRunTicks : watch.engines) {
    if (!engines.setChecked(name, true))
      PrintErr(QStringLiteral("%1: %2: unknown engine '%3'").arg(kCommand, watch.name, name));
  }
  SearchRequest request = watch.request();
  // The request takes only the names the model accepted, which drops the unknown ones that were
  // just reported.
  request.engines = engines.checkedNames();
  if (request.engines.isEmpty()) {
    PrintErr(QStringLiteral("%1: %2: no engine to ask").arg(kCommand, watch.name));
    // No rows come back. The caller still goes on to record a run for this watch with an empty
    // list.
    return {};
  }
  ResultModel results;
  results.setSort(ResultTextColumn, false);
  // The session fills this model. Merging gives one row per address, and those addresses are what
  // newResultRows compares against the watch's seen set.
  results.setMerged(true);
  SearchSession session(engines, &results);
  // The end reason is ignored here, so a timed-out watch does not change the exit status. The rows
  // gathered before the time-out are still returned and printed.
  runSearchSession(session, engines, request,
                   std::chrono::milliseconds(static_cast<qint64>(timeoutSeconds * 1000)));
  // Figures whose name is not in the model are skipped. A negative total time is printed as 0.
  for (const EngineFigures& f : session.currentFigures()) {
    const CSearchEngine* engine = engines.engines().Item(f.name);
    if (!engine) continue;
    PrintErr(QStringList{tsvField(watch.name), engine->Name, tsvField(engine->StateText),
                         QString::number(engine->ResultCount), QString::number(std::max<qint64>(f.totalMs, 0))}
                 .join(u'\t'));
  }
  return results.rows();
}

// Watches run one after another, in store order, sharing one set of channels and one engine model.
// When no search is watched, it returns 0 before any engine is loaded or any channel is routed.
int runWatches(const RunOptions& o) {
  SavedSearchStore store;
  const SavedSearchStore::Contents c = store.read();
  if (!c.problem.isEmpty()) PrintErr(kCommand + QStringLiteral(": ") + c.problem);
  QVector<SavedSearch> watches;
  for (const SavedSearch& s : c.searches)
    if (s.watched) watches.append(s);
  if (watches.isEmpty()) return 0;

  transfer::TransferChannels channels;
  // A bad fixture port ends the run with 2 before any watch runs, so nothing is printed or
  // recorded.
  if (!o.fixtureServer.isEmpty() && !RouteToFixtureServer(kCommand, o.fixtureServer, channels)) return 2;
  SearchEngineModel engines;
  if (!LoadCliEngines(kCommand, o.enginesFiles, channels, engines)) return 2;
  // This must be taken before the first runOne, because runOne rewrites the checks for each watch.
  const QStringList firstRunTicks = engines.checkedNames();

  int status = 0;
  QJsonArray jsonRows;
  for (const SavedSearch& watch : watches) {
    const QVector<ResultRow> rows = runOne(watch, engines, firstRunTicks, o.timeoutSeconds);
    // `watch` is the copy read at the start, so its seen set is the one the store held before this
    // run began.
    const QVector<ResultRow> fresh = newResultRows(rows, watch.seenSet());
    // JSON rows from all watches are gathered and printed as one document at the end. TSV and CSV
    // rows are printed per watch as soon as its search ends.
    if (o.format == QLatin1String("json")) {
      for (const ResultRow& r : fresh) {
        jsonRows.append(QJsonObject{{QStringLiteral("watch"), watch.name},
                                    {QStringLiteral("text"), r.text},
                                    {QStringLiteral("url"), r.url},
                                    {QStringLiteral("engine"), r.engine},
                                    {QStringLiteral("description"), r.description},
                                    {QStringLiteral("engineCount"), r.engineCount}});
      }
    } else {
      QString out;
      // The watch name comes first, then text, url, engine and description. The JSON form also
      // carries engineCount.
      for (const ResultRow& r : fresh) out += rowLine(o.format, {watch.name, r.text, r.url, r.engine, r.description});
      PrintOut(out);
    }
    QString message;
    // The run is recorded with its fresh rows after they are printed. A failed write sets the exit
    // status to 1, but the remaining watches still run.
    if (reportStoreChange(store.recordRun(watch.name, fresh, QDateTime::currentDateTimeUtc(), &message), message))
      status = 1;
  }
  // When at least one watch ran, this prints a document even with no new hits: {"rows": []}.
  if (o.format == QLatin1String("json"))
    PrintOut(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("rows"), jsonRows}}).toJson(QJsonDocument::Indented)));
  return status;
}

}  // namespace

// Uses QCommandLineParser directly. Because of the mode set below, options written after the query
// words are still taken as options. At most one of --add, --list and --remove is allowed; with
// none of them, every watched search runs.
int runWatch(const QStringList& args) {
  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption add(QStringLiteral("add"), QString(), QStringLiteral("NAME"));
  const QCommandLineOption list(QStringLiteral("list"), QString());
  const QCommandLineOption remove(QStringLiteral("remove"), QString(), QStringLiteral("NAME"));
  const QCommandLineOption enginesOption(QStringLiteral("engines"), QString(), QStringLiteral("LIST"));
  const QCommandLineOption mode(QStringLiteral("mode"), QString(), QStringLiteral("MODE"));
  const QCommandLineOption max(QStringLiteral("max"), QString(), QStringLiteral("N"));
  const QCommandLineOption every(QStringLiteral("every"), QString(), QStringLiteral("H"));
  const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
  const QCommandLineOption enginesFile(QStringLiteral("engines-file"), QString(), QStringLiteral("FILE"));
  const QCommandLineOption fixture(QStringLiteral("fixture-server"), QString(), QStringLiteral("PORT"));
  const QCommandLineOption timeout(QStringLiteral("timeout"), QString(), QStringLiteral("S"));
  parser.addOptions({help, add, list, remove, enginesOption, mode, max, every, format, enginesFile, fixture, timeout});
  if (!parser.parse(QStringList{kCommand} + args)) return UsageError(kCommand, parser.errorText());
  if (parser.isSet(help)) {
    std::fputs(kWatchUsage, stdout);
    return 0;
  }
  // Each isSet counts as 0 or 1. A total of 0 means a run, and 1 means one of the three store
  // actions.
  const int actions = int(parser.isSet(add)) + int(parser.isSet(list)) + int(parser.isSet(remove));
  if (actions > 1) return UsageError(kCommand, QStringLiteral("--add, --list and --remove go one at a time"));
  const QStringList words = parser.positionalArguments();
  auto onlyWith = [&](const QCommandLineOption& option, const QCommandLineOption& action) {
    return !parser.isSet(option) || parser.isSet(action);
  };
  // The search settings are accepted only together with --add. For example, "watch --max 3" alone
  // is a usage error.
  for (const QCommandLineOption* o : {&enginesOption, &mode, &max, &every}) {
    if (!onlyWith(*o, add))
      return UsageError(kCommand, QStringLiteral("--%1 goes with --add").arg(o->names().constFirst()));
  }
  // The run options are refused with any of the three store actions.
  if (actions == 1) {
    for (const QCommandLineOption* o : {&format, &enginesFile, &fixture, &timeout}) {
      if (parser.isSet(*o))
        return UsageError(kCommand, QStringLiteral("--%1 goes with a run, not with --add, --list or --remove")
                                        .arg(o->names().constFirst()));
    }
  }

  if (parser.isSet(list)) {
    if (!words.isEmpty()) return UsageError(kCommand, QStringLiteral("--list takes no query"));
    return printList();
  }
  if (parser.isSet(remove)) {
    if (!words.isEmpty()) return UsageError(kCommand, QStringLiteral("--remove takes only the name"));
    QString message;
    SavedSearchStore store;
    const bool removed = store.remove(parser.value(remove), &message);
    // A failed remove that brings no message of its own is taken to mean that no saved search has
    // that name.
    if (!removed && message.isEmpty()) message = QStringLiteral("no saved search named '%1'").arg(parser.value(remove));
    return reportStoreChange(removed, message);
  }
  if (parser.isSet(add)) {
    SavedSearch watch;
    // The name is trimmed, so a name made only of spaces is refused.
    watch.name = parser.value(add).trimmed();
    if (watch.name.isEmpty()) return UsageError(kCommand, QStringLiteral("--add needs a name"));
    // The words are joined with single spaces. For example, the words "rust" and "lang" become the
    // query "rust lang".
    watch.query = words.join(u' ');
    if (watch.query.trimmed().isEmpty()) return UsageError(kCommand, QStringLiteral("no query given"));
    watch.watched = true;
    // Empty and blank pieces are dropped. "a, ,b" keeps a and b, while "," keeps nothing and is
    // refused just below.
    for (const QString& e : parser.value(enginesOption).split(u',', Qt::SkipEmptyParts))
      if (!e.trimmed().isEmpty()) watch.engines.append(e.trimmed());
    if (parser.isSet(enginesOption) && watch.engines.isEmpty())
      return UsageError(kCommand, QStringLiteral("no engine chosen: --engines needs at least one engine name"));
    if (parser.isSet(mode)) {
      // The mode is stored in upper case, so "or" is saved as "OR". Options that are not given
      // leave SavedSearch's own defaults in place.
      watch.mode = parser.value(mode).toUpper();
      if (watch.mode != QLatin1String("AND") && watch.mode != QLatin1String("OR"))
        return UsageError(kCommand, QStringLiteral("--mode is AND or OR, not '%1'").arg(parser.value(mode)));
    }
    if (parser.isSet(max)) {
      bool ok = false;
      watch.hitsPerEngine = parser.value(max).toInt(&ok);
      if (!ok || watch.hitsPerEngine < 1)
        return UsageError(kCommand,
                          QStringLiteral("--max needs a whole number of 1 or more, not '%1'").arg(parser.value(max)));
    }
    if (parser.isSet(every)) {
      bool ok = false;
      watch.everyHours = parser.value(every).toInt(&ok);
      // The bounds are kWatchMinHours and kWatchMaxHours, and the message quotes them as 1 and 24.
      if (!ok || watch.everyHours < kWatchMinHours || watch.everyHours > kWatchMaxHours)
        return UsageError(kCommand,
                          QStringLiteral("--every needs a whole number of hours from 1 to 24, not '%1'")
                              .arg(parser.value(every)));
    }
    QString message;
    SavedSearchStore store;
    return reportStoreChange(store.save(watch, &message), message);
  }

  // Query words are used only by --add. Words given to a run are refused rather than ignored.
  if (!words.isEmpty()) return UsageError(kCommand, QStringLiteral("a query goes with --add NAME"));
  RunOptions o;
  if (parser.isSet(format)) {
    o.format = parser.value(format).toLower();
    if (o.format != QLatin1String("tsv") && o.format != QLatin1String("csv") && o.format != QLatin1String("json"))
      return UsageError(kCommand, QStringLiteral("--format is tsv, csv or json, not '%1'").arg(parser.value(format)));
  }
  // Every --engines-file is kept, in the order given. With none, LoadCliEngines gets an empty
  // list.
  o.enginesFiles = parser.values(enginesFile);
  // This stays empty when the option is not given, and runWatches then leaves the channels
  // unrouted.
  o.fixtureServer = parser.value(fixture);
  if (parser.isSet(timeout)) {
    bool ok = false;
    o.timeoutSeconds = parser.value(timeout).toDouble(&ok);
    if (!ok || o.timeoutSeconds <= 0)
      return UsageError(kCommand, QStringLiteral("--timeout needs a number of seconds above 0, not '%1'")
                                      .arg(parser.value(timeout)));
  }
  return runWatches(o);
}

}  // namespace turnavi::cli
