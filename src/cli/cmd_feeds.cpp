// turnavi-cli feeds2directory: builds the newspapers directory document from a feed
// list and writes it, so that the test server or a server of one's own can serve it.
#include <QFile>

#include <cstdio>

#include "cli/command_line.h"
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

// Takes exactly one feed list and hands it to buildFromFeeds. With --report it writes the per-feed
// lines; otherwise it writes the built document, to -o or to stdout.
int runFeeds2Directory(const QStringList& args) {
  CommandLine line(QStringLiteral("feeds2directory"), kUsage);
  line.addValueOption({QStringLiteral("o")}, QStringLiteral("OUTPUT"), QStringLiteral("a file"));
  line.addFlag({QStringLiteral("report")});
  if (const auto code = line.parse(args)) return *code;
  const QStringList positional = line.parser().positionalArguments();
  if (positional.isEmpty()) return line.usageOnly();
  if (positional.size() > 1) return line.usageError(QStringLiteral("unexpected argument '%1'").arg(positional[1]));
  const QString list = positional.first();
  const QString output = line.parser().value(QStringLiteral("o"));
  const bool report = line.parser().isSet(QStringLiteral("report"));
  const FeedsBuild built = buildFromFeeds(list, "feeds2directory", report);
  // An empty report does not take this branch. The run falls through to the checks below, where a
  // build that is not ok prints its error.
  if (report && !built.report.isEmpty()) {
    // The lines are joined with newlines and end with one more, so the lines a and b give
    // "a\nb\n".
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
    // The report is written in full, yet the status is still 1 when any feed failed.
    return built.failures.isEmpty() ? 0 : 1;
  }
  if (!built.ok) {
    std::fprintf(stderr, "turnavi-cli feeds2directory: %s\n", qUtf8Printable(built.error));
    return 1;
  }
  if (output.isEmpty()) {
    std::fwrite(built.document.constData(), 1, static_cast<size_t>(built.document.size()), stdout);
    // The result of the flush decides the status, so a write error on stdout ends with 1 instead
    // of passing unnoticed.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QFile out(output);
  // The flush is checked as well, so buffered bytes that cannot reach the file also count as a
  // failed write.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(built.document) != built.document.size() ||
      !out.flush()) {
    std::fprintf(stderr, "turnavi-cli feeds2directory: cannot write %s: %s\n", qUtf8Printable(output),
                 qUtf8Printable(out.errorString()));
    return 1;
  }
  return 0;
}

}  // namespace turnavi::cli
