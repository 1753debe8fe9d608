// turnavi-cli directory: builds the newspapers tree from a directory document (a
// file, or a URL fetched on the directory channel) exactly as the window does, and
// prints it depth-first, one node per line.
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/bulk_heap.h"
#include "core/settings_store.h"
#include "directory/cgazeteler.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/favorites.h"
#include "directory/feed_list_source.h"
#include "directory/tree_listing.h"
#include "transfer/body_decoding.h"
#include "transfer/transfer_channels.h"

namespace turnavi::cli {

namespace {

const char* const kUsage =
    "Usage: turnavi-cli directory [--favorite-sources LIST] [--favorite-authors LIST]\n"
    "                             [--timeout S] FILE|URL\n"
    "       turnavi-cli directory [--favorite-...] [--timeout S] --feeds FILE|URL\n"
    "\n"
    "Builds the newspapers tree from the directory document FILE or URL, or with\n"
    "--feeds from the feeds of the feed list (OPML) FILE or URL, and prints\n"
    "every node depth-first in display order, one line each: two blanks per depth\n"
    "level, then text, key, image, selected image and tag, separated by TABs.\n"
    "A failed download, an HTTP status of 400 or more, or a document that is not a\n"
    "newspapers directory prints a message and exits with status 1. With --feeds,\n"
    "feeds that fail are named on standard error and the tree is built from the\n"
    "rest; a list that cannot be read or feeds that all fail exit with status 1.\n"
    "\n"
    "  --favorite-sources LIST   favourite newspaper ids, joined with '|'\n"
    "  --favorite-authors LIST   favourite columnist ids, joined with '|'\n"
    "  --timeout S               give up after S seconds (default 180); with --feeds\n"
    "                            the feeds still out then are named as failed and the\n"
    "                            tree is built from the rest\n"
    "Without an option the stored favourites are used.\n";

// About how much memory building the tree takes per byte of the document: its text,
// the index and the nodes with their texts.
constexpr size_t kBuildBytesPerDocumentByte = 8;

constexpr double kDefaultTimeoutSeconds = 180;

bool isUrl(const QString& arg) {
  return arg.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         arg.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Runs the source to its end: the directory, or null and the reason.
std::shared_ptr<const directory::DirectoryDocument> fetch(directory::DirectorySource& source, QString& reason,
                                                          const std::function<void()>& onPreparing = {}) {
  // The source runs inside a local event loop until it emits finished or failed; both handlers
  // quit the loop. On failure the result stays null and the reason is set; on success the reason
  // is left untouched.
  std::shared_ptr<const directory::DirectoryDocument> result;
  QEventLoop loop;
  // The handlers use the loop as context, so their connections end with it when the function
  // returns.
  QObject::connect(&source, &directory::DirectorySource::preparing, &loop, [&] {
    if (onPreparing) onPreparing();
  });
  QObject::connect(&source, &directory::DirectorySource::finished, &loop,
                   [&](std::shared_ptr<const directory::DirectoryDocument> directory) {
                     result = std::move(directory);
                     loop.quit();
                   });
  QObject::connect(&source, &directory::DirectorySource::failed, &loop, [&](const QString& why) {
    reason = why;
    loop.quit();
  });
  source.start();
  loop.exec();
  return result;
}

}  // namespace

// Reads one source, a feed list, a URL or a file, into a directory document, then builds the tree
// with the favourites and writes the listing. Every error path returns 1 or a usage status, and
// the success path ends the process through std::_Exit, so the function never returns after the
// listing.
int runDirectory(const QStringList& args) {
  CommandLine line(QStringLiteral("directory"), kUsage);
  line.addValueOption({QStringLiteral("favorite-sources")}, QStringLiteral("LIST"), QStringLiteral("a list"));
  line.addValueOption({QStringLiteral("favorite-authors")}, QStringLiteral("LIST"), QStringLiteral("a list"));
  line.addValueOption({QStringLiteral("timeout")}, QStringLiteral("S"), QStringLiteral("a number of seconds above 0"));
  line.addFlag({QStringLiteral("feeds")});
  if (const auto code = line.parse(args)) return *code;
  const QCommandLineParser& p = line.parser();
  const QStringList positional = p.positionalArguments();
  // With no source at all, only the usage is shown rather than an error about a missing argument.
  if (positional.isEmpty()) return line.usageOnly();
  if (positional.size() > 1) return line.usageError(QStringLiteral("unexpected argument '%1'").arg(positional[1]));
  const QString source = positional.first();
  const bool feeds = p.isSet(QStringLiteral("feeds"));
  double timeoutSeconds = kDefaultTimeoutSeconds;
  if (p.isSet(QStringLiteral("timeout"))) {
    bool ok = false;
    timeoutSeconds = p.value(QStringLiteral("timeout")).toDouble(&ok);
    // The upper bound of 86400 seconds keeps the millisecond value below it inside an int: 86400 s
    // becomes 86,400,000 ms, far under INT_MAX.
    if (!ok || timeoutSeconds <= 0 || timeoutSeconds > 86400)
      return line.usageError(QStringLiteral("--timeout needs a number of seconds above 0"));
  }

  // Fractions are kept down to the millisecond: --timeout 2.5 gives 2500 ms.
  const int timeoutMs = static_cast<int>(timeoutSeconds * 1000);
  std::shared_ptr<const directory::DirectoryDocument> doc;
  if (feeds) {
    transfer::TransferChannels channels;
    directory::FeedListSource feedList(channels.Manager(), source);
    // Each feed's deadline is the shorter of the whole timeout and the loader's default, so a
    // short --timeout caps every single feed too. The whole timeout is passed as the second
    // deadline.
    feedList.loader().setDeadlines(std::min(timeoutMs, directory::FeedDirectoryLoader::kDefaultFeedDeadlineMs),
                                   timeoutMs);
    QString reason;
    doc = fetch(feedList, reason);
    // The feeds that gave nothing are named whatever the ending; the tree is built
    // from the rest.
    for (const QString& failure : feedList.loader().failures())
      std::fprintf(stderr, "turnavi-cli directory: %s\n", qUtf8Printable(failure));
    // A null document means the list as a whole gave nothing. The failed feeds were already named
    // above, and the reason from the failed signal follows them.
    if (!doc) {
      std::fprintf(stderr, "turnavi-cli directory: %s\n", qUtf8Printable(reason));
      return 1;
    }
  } else if (isUrl(source)) {
    transfer::TransferChannels channels;
    directory::CGazeteler server(source);
    transfer::TransferChannel* channel = channels.InetPool(0);
    server.SetNetObject(channel);
    server.setReadOnCallingThread(true);
    channel->SetTotalTimeoutMs(timeoutMs);
    QString reason;
    // The preparing callback sizes the heap from the downloaded raw body at 8 bytes per body byte,
    // so a 10 MB document prepares about 80 MB before the tree is built.
    doc = fetch(server, reason, [&] {
      PrepareHeapForBulkBuild(kBuildBytesPerDocumentByte * static_cast<size_t>(channel->RawBody().size()));
    });
    if (!doc) {
      std::fprintf(stderr, "turnavi-cli directory: %s: %s\n", qUtf8Printable(source), qUtf8Printable(reason));
      return 1;
    }
  } else {
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "turnavi-cli directory: cannot read %s: %s\n", qUtf8Printable(source),
                   qUtf8Printable(f.errorString()));
      return 1;
    }
    // The file path sizes the heap from the file size before reading, the same way the download
    // path does.
    PrepareHeapForBulkBuild(kBuildBytesPerDocumentByte * static_cast<size_t>(f.size()));
    // The same decoding a downloaded document gets.
    doc = directory::DirectoryDocument::fromUtf8(transfer::DecodeBodyToUtf8(f.readAll(), QString()));
    // The file path has no source to report a document that is not a directory, so it checks for
    // one itself and gives the same text and status 1.
    if (!doc->isDirectory()) {
      std::fprintf(stderr, "turnavi-cli directory: %s: %s\n", qUtf8Printable(source),
                   qUtf8Printable(directory::DirectorySource::kNotADirectoryText));
      return 1;
    }
  }

  directory::FavoriteLists favorites;
  const bool sources = p.isSet(QStringLiteral("favorite-sources"));
  const bool authors = p.isSet(QStringLiteral("favorite-authors"));
  // The stored lists are read only when at least one option is missing, and a given option then
  // replaces its own list. With --favorite-sources alone, the stored authors are still used.
  if (!sources || !authors) favorites = directory::readFavoriteLists(SettingsStore());
  if (sources) favorites.sources = p.value(QStringLiteral("favorite-sources"));
  if (authors) favorites.authers = p.value(QStringLiteral("favorite-authors"));

  const auto tree = directory::BuildGazetelerTree(*doc, favorites);
  // The listing goes to stdout piece by piece through the callback, without being gathered into
  // one buffer first.
  directory::writeTreeListing(*tree, [](const char* data, size_t size) { std::fwrite(data, 1, size, stdout); });
  // The command ends here: the process exits without taking the tree and the
  // document down piece by piece, as the system reclaims them at once.
  std::fflush(stdout);
  // std::_Exit runs no destructors and no atexit handlers and does not flush stdio, so both
  // streams are flushed by hand. The status is 1 when a write to stdout failed.
  std::fflush(stderr);
  std::_Exit(std::ferror(stdout) ? 1 : 0);
}

}  // namespace turnavi::cli
