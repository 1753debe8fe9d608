// turnavi-cli try-engine: runs one engine of an engine document against saved pages, so
// that an engine can be written and mended without the service and without the network.
//
//   turnavi-cli try-engine [--engine NAME] [--pages FILE|DIR]... [--max N] [--mode AND|OR]
//                          [--timeout S] FILE QUERY...
//
// The engine runs as in a search (its own script engine, its own channel, the search
// session), but every request of the channels goes to two test servers inside this
// process, on the loopback address: one is the proxy of plain http, the other receives
// https requests as plain http (the fixture route). Both answer from the saved pages:
// the --pages files one request each, in order, then the --pages folder, laid out like
// the test server's sites (<host>/routes.tsv), then "no saved page" (404).
//
// stdout, one line each, in the order they happen:
//   > METHOD URL                  a request the script sent (with "  form: BODY" for a POST)
//   < STATUS SOURCE (N bytes)     the answer it got: the file, or "no saved page"
//   + TEXT<TAB>URL<TAB>DESCRIPTION  a hit the script reported with AddResult
//   = STATUS (N hits, P pages)    the engine's status at the end
// Exit status: 0 the engine ended by itself (Done or Blocked), 1 it failed (a script
// that does not compile, a run-time error, a failed request), 2 bad usage or a file
// that cannot be read, 3 timed out (the engine was still waiting).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "cli/cli_engines.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/output_fields.h"
#include "cli/search_runner.h"
#include "dev_server.h"
#include "search/search_engine.h"
#include "search/search_engines.h"
#include "search/search_session.h"
#include "transfer/transfer_channels.h"

namespace turnavi::cli {
namespace {

const char* const kTryUsage =
    "Usage: turnavi-cli try-engine [options] FILE QUERY...\n"
    "\n"
    "Runs one engine of the engine document FILE against pages saved from its service\n"
    "(with the browser's \"Save page as\", or any other way) instead of the service\n"
    "itself: the script runs as in a search, every request it sends is answered from\n"
    "the saved pages, and nothing goes to the network. Prints each request the script\n"
    "sends, the answer it gets and each hit it reports, as they happen.\n"
    "\n"
    "Options:\n"
    "  --engine NAME        the engine of FILE to run (needed when FILE has several)\n"
    "  --pages FILE|DIR     the saved answers; may be given more than once. Each FILE\n"
    "                       answers one request, in the order given (the first FILE\n"
    "                       the first request); a DIR is laid out like the test\n"
    "                       server's sites: a folder per host (www.example.org/) with\n"
    "                       a routes.tsv (regular expression TAB file, one route a line)\n"
    "                       and the pages; a DIR with a routes.tsv of its own answers\n"
    "                       for every host. Requests past the files go to the DIR;\n"
    "                       without one they get status 404 and an empty page.\n"
    "  --max N              hits the engine may report (default 10)\n"
    "  --mode AND|OR        every word or any word (default AND)\n"
    "  --timeout S          give up after S seconds (default 10)\n"
    "  -h, --help           show this text\n"
    "\n"
    "Output, one line each, in the order they happen:\n"
    "  > METHOD URL                   a request the script sent (a POST adds a line\n"
    "                                 \"  form: BODY\")\n"
    "  < STATUS SOURCE (N bytes)      the answer: the saved file, or \"no saved page\"\n"
    "  + TEXT<TAB>URL<TAB>DESCRIPTION a hit the script reported with AddResult\n"
    "  = STATUS (N hits, P pages)     the engine's status at the end\n"
    "Exit status: 0 the engine ended by itself (Done or Blocked), 1 it failed (a script\n"
    "that does not compile, a run-time error, a failed request), 2 bad usage or a file\n"
    "that cannot be read, 3 timed out.\n";

struct TryOptions {
  QString engine;
  QStringList pageFiles;
  QString pageFolder;
  int max = 10;
  QString mode = QStringLiteral("AND");
  double timeoutSeconds = 10;
  QString file;
  QStringList query;
};

// Checks one option's value into o; a problem, or the empty text.
QString takeTryOption(const QString& name, const QString& value, TryOptions& o) {
  if (name == QLatin1String("--engine")) {
    o.engine = value;
  } else if (name == QLatin1String("--pages")) {
    const QFileInfo info(value);
    if (!info.exists()) return QStringLiteral("--pages %1: file not found").arg(value);
    if (info.isDir()) {
      if (!o.pageFolder.isEmpty()) return QStringLiteral("--pages names more than one folder");
      o.pageFolder = value;
    } else {
      if (!info.isReadable()) return QStringLiteral("--pages %1: cannot read the file").arg(value);
      o.pageFiles << value;
    }
  } else if (name == QLatin1String("--max")) {
    bool ok = false;
    o.max = value.toInt(&ok);
    if (!ok || o.max < 1) return QStringLiteral("--max needs a number of at least 1, not '%1'").arg(value);
  } else if (name == QLatin1String("--mode")) {
    o.mode = value.toUpper();
    if (o.mode != QLatin1String("AND") && o.mode != QLatin1String("OR"))
      return QStringLiteral("--mode is AND or OR, not '%1'").arg(value);
  } else {
    bool ok = false;
    o.timeoutSeconds = value.toDouble(&ok);
    if (!ok || o.timeoutSeconds <= 0)
      return QStringLiteral("--timeout needs a number of seconds above 0, not '%1'").arg(value);
  }
  return QString();
}

// Parses the arguments into o; the exit status when the command ends here (help
// shown, or bad usage told).
std::optional<int> parseTryOptions(const QStringList& args, TryOptions& o) {
  CommandLine line(QStringLiteral("try-engine"), kTryUsage);
  for (const char* name : {"engine", "pages", "max", "mode", "timeout"})
    line.addValueOption({QString::fromLatin1(name)}, QStringLiteral("VALUE"), QStringLiteral("a value"));
  if (const auto code = line.parse(args)) return code;
  const QCommandLineParser& p = line.parser();
  // Each option's values in the order given: each --pages file answers the next request.
  for (const char* name : {"engine", "pages", "max", "mode", "timeout"}) {
    const QString option = QString::fromLatin1(name);
    for (const QString& value : p.values(option))
      if (const QString problem = takeTryOption(QStringLiteral("--") + option, value, o); !problem.isEmpty())
        return line.usageError(problem);
  }
  QStringList positional = p.positionalArguments();
  if (positional.isEmpty()) return line.usageError(QStringLiteral("no engine document given"));
  o.file = positional.takeFirst();
  o.query = positional;
  if (o.query.isEmpty()) return line.usageError(QStringLiteral("no query given"));
  return std::nullopt;
}

// Answers every request of the engine from the saved pages, and prints what was asked
// and what was answered.
class SavedPages {
 public:
  SavedPages(const QStringList& files, const QString& folder) : files_(files), folder_(folder) {}

  std::optional<devserver::DevResponse> answer(const devserver::DevServer& server, const devserver::DevRequest& req,
                                               const QString& scheme) {
    // The target is in proxy form, "http://host/path?query"; the scheme the script
    // asked for is the server's (the https server gets the fixture route's requests).
    QString url = QString::fromLatin1(req.target);
    if (url.startsWith(QLatin1String("http://"))) url = scheme + url.mid(4);
    PrintOut(QStringLiteral("> %1 %2\n").arg(QString::fromLatin1(req.method), url));
    if (req.method == "POST") PrintOut(QStringLiteral("  form: %1\n").arg(QString::fromUtf8(req.body)));

    devserver::DevResponse response;
    QString source;
    if (next_ < files_.size()) {
      const QString path = files_.at(next_++);
      QFile page(path);
      if (page.open(QIODevice::ReadOnly)) {
        response.addHeader("Content-Type", devserver::DevServer::contentTypeFor(path));
        response.body = page.readAll();
        source = path;
      } else {
        response = devserver::DevResponse::html(404, QByteArray());
        source = QStringLiteral("%1 cannot be read").arg(path);
      }
    } else if (!folder_.isEmpty()) {
      response = server.route(req);
      source = response.file.isEmpty()
                   ? QStringLiteral("no saved page")
                   : QDir(QFileInfo(folder_).absoluteFilePath()).relativeFilePath(QFileInfo(response.file).absoluteFilePath());
    } else {
      response = devserver::DevResponse::html(404, QByteArray());
      source = QStringLiteral("no saved page");
    }
    PrintOut(QStringLiteral("< %1 %2 (%3 bytes)\n").arg(response.status).arg(source).arg(response.body.size()));
    return response;
  }

 private:
  QStringList files_;
  QString folder_;
  qsizetype next_ = 0;
};

// A hit as the script added it: "+ ", then its title, address and description as a
// tab-separated row.
QString hitLine(const ResultRow& row) {
  return QStringLiteral("+ ") + rowLine(QStringLiteral("tsv"), {row.text, row.url, row.description});
}

}  // namespace

int runTryEngine(const QStringList& args) {
  const QString command = QStringLiteral("turnavi-cli try-engine");
  TryOptions o;
  if (const auto code = parseTryOptions(args, o)) return *code;

  // The two answering servers: loopback only, ports chosen by the system.
  SavedPages pages(o.pageFiles, o.pageFolder);
  devserver::DevServer plain(o.pageFolder);
  devserver::DevServer secure(o.pageFolder);
  const std::pair<devserver::DevServer*, QString> servers[] = {{&plain, QStringLiteral("http")},
                                                               {&secure, QStringLiteral("https")}};
  for (const auto& entry : servers) {
    devserver::DevServer* server = entry.first;
    const QString scheme = entry.second;
    server->setSitesFolder(o.pageFolder);
    server->setRequestHook([&pages, server, scheme](const devserver::DevRequest& req) {
      return pages.answer(*server, req, scheme);
    });
    if (!server->start(0, QHostAddress::LocalHost)) {
      PrintErr(command + QStringLiteral(": cannot listen on 127.0.0.1: ") + server->errorString());
      return 1;
    }
  }
  transfer::TransferChannels channels;
  channels.RouteSecureToFixtures(QHostAddress::LocalHost, secure.port());
  channels.Manager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), plain.port()));

  SearchEngineModel engines;
  if (!LoadCliEngines(command, {o.file}, channels, engines)) return 2;
  CSearchEngine* engine = nullptr;
  if (o.engine.isEmpty()) {
    if (engines.engines().Count() > 1) {
      QStringList names;
      for (const auto& e : engines.engines()) names << e->Name;
      PrintErr(command + QStringLiteral(": %1 holds %2 engines (%3): choose one with --engine")
                             .arg(o.file)
                             .arg(names.size())
                             .arg(names.join(QStringLiteral(", "))));
      return 2;
    }
    engine = engines.engines().begin()->get();
  } else {
    engine = engines.engines().Item(o.engine);
    if (!engine) {
      PrintErr(command + QStringLiteral(": %1 has no engine '%2'").arg(o.file, o.engine));
      return 2;
    }
  }
  if (!engine->IsUsable()) {
    PrintOut(QStringLiteral("= %1\n").arg(engine->LoadError()));
    return 1;
  }

  SearchSession session(engines);
  QObject::connect(engine, &CSearchEngine::resultAdded, [](const ResultRow& row) { PrintOut(hitLine(row)); });
  SearchRequest request;
  request.text = o.query.join(QLatin1Char(' '));
  request.hitsPerEngine = o.max;
  request.mode = o.mode;
  request.engines = {engine->Name};
  const bool timedOut =
      runSearchSession(session, engines, request,
                       std::chrono::milliseconds(static_cast<qint64>(o.timeoutSeconds * 1000))) == SearchEnd::TimedOut;
  const int exitCode = timedOut ? 3 : 0;

  int pagesRead = 0;
  QString error;
  for (const EngineFigures& f : session.currentFigures()) {
    if (f.name != engine->Name) continue;
    pagesRead = f.pages;
    error = f.error;
  }
  const QString status = exitCode == 3 ? QStringLiteral("timed out (%1)").arg(engine->StateText) : engine->StateText;
  PrintOut(QStringLiteral("= %1 (%2 hits, %3 pages)\n").arg(status).arg(engine->ResultCount).arg(pagesRead));
  if (exitCode != 0) return exitCode;
  return error.isEmpty() || engine->IsBlocked() ? 0 : 1;
}

}  // namespace turnavi::cli
