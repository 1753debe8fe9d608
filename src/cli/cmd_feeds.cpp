// turnavi-cli feeds2directory: builds the newspapers directory document from a feed
// list and writes it, so that the test server or a server of one's own can serve it.
#include <QFile>

#include <cstdio>

#include "cli/commands.h"
#include "cli/feeds_build.h"

namespace turnavi::cli {

namespace {

const char* const kUsage =
    "Usage: turnavi-cli feeds2directory [-o OUTPUT] [--report] FILE|URL\n"
    "\n"
    "Reads the feed list FILE or URL (OPML), fetches every feed and writes the\n"
    "newspapers directory document built from them to OUTPUT (standard output\n"
    "without -o). Feeds that fail are named on standard error; when every feed\n"
    "fails, or the list cannot be read, nothing is written and the exit status is 1.\n"
    "\n"
    "  --report   write, instead of the document, one line per feed: newspaper /\n"
    "             section, then 'ok' and the number of items read, or 'failed' and\n"
    "             the reason (TAB-separated); the exit status is 1 when any failed\n";

}  // namespace

int runFeeds2Directory(const QStringList& args) {
  QString list;
  QString output;
  bool report = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == QLatin1String("--report")) {
      report = true;
      continue;
    }
    if (a == QLatin1String("-o")) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "turnavi-cli feeds2directory: -o needs a file\n\n%s", kUsage);
        return 2;
      }
      output = args[++i];
      continue;
    }
    if (a.startsWith(QLatin1Char('-')) || !list.isEmpty()) {
      std::fprintf(stderr, "turnavi-cli feeds2directory: unexpected argument '%s'\n\n%s", qUtf8Printable(a), kUsage);
      return 2;
    }
    list = a;
  }
  if (list.isEmpty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const FeedsBuild built = buildFromFeeds(list, "feeds2directory", report);
  if (report && !built.report.isEmpty()) {
    const QByteArray text = built.report.join(u'\n').toUtf8() + '\n';
    if (output.isEmpty()) {
      std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    } else {
      QFile out(output);
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        std::fprintf(stderr, "turnavi-cli feeds2directory: cannot write %s\n", qUtf8Printable(output));
        return 1;
      }
    }
    return built.failures.isEmpty() ? 0 : 1;
  }
  if (!built.ok) {
    std::fprintf(stderr, "turnavi-cli feeds2directory: %s\n", qUtf8Printable(built.error));
    return 1;
  }
  if (output.isEmpty()) {
    std::fwrite(built.document.constData(), 1, static_cast<size_t>(built.document.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QFile out(output);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(built.document) != built.document.size() ||
      !out.flush()) {
    std::fprintf(stderr, "turnavi-cli feeds2directory: cannot write %s: %s\n", qUtf8Printable(output),
                 qUtf8Printable(out.errorString()));
    return 1;
  }
  return 0;
}

}  // namespace turnavi::cli
