// The directory built from feeds end to end against the local test server: the
// sample list in the three formats, the tree compared line for line with the
// expected one, the failure list, progress, the parallel limit, cancelling, every
// feed failing, and ids that stay the same from one build to the next.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>

#include "dev_server.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/feed_loader.h"
#include "directory/tree_listing.h"
#include "support/qstring_printer.h"
#include "transfer/transfer_channels.h"
#include "transfer/transfer_texts.h"

using namespace turnavi;
using namespace turnavi::directory;

namespace {

// The fixture starts the local development server over the source tree's data directory before
// each test and gives each test its own TransferChannels for the loaders.
class FeedLoader : public ::testing::Test {
 protected:
  // ASSERT in SetUp stops the test when the server cannot start.
  void SetUp() override { ASSERT_TRUE(server_.start()); }

  // This builds an address on the server's chosen port, so path must begin with '/'.
  QString url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(path);
  }

  // Runs a build to its end; the value of finished().
  bool build(FeedDirectoryLoader& loader, const QString& list) {
    // The spy exists before start is called, so a finished signal sent during start is still
    // counted.
    QSignalSpy done(&loader, &FeedDirectoryLoader::finished);
    loader.start(list);
    // The event loop runs for up to 60 s while waiting. EXPECT is used rather than ASSERT so the
    // helper still returns a value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 60000));
    EXPECT_EQ(done.count(), 1);
    // The build fails on a second finished as well as on none. The first argument of the signal is
    // the success flag.
    return done.count() == 1 && done.at(0).at(0).toBool();
  }

  // The sample list is served from data/test/feeds under the server's root.
  QString sampleList() const { return url(QStringLiteral("/test/feeds/feeds.opml")); }

  transfer::TransferChannels channels_;
  devserver::DevServer server_{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
};

// Splitting on '\n' keeps an empty last element when the text ends with a newline, so that final
// newline is compared too.
QStringList lines(const QString& text) { return text.split(u'\n'); }

TEST_F(FeedLoader, BuildsTheExpectedTreeFromTheSampleFeeds) {
  FeedDirectoryLoader loader(channels_.Manager());
  QSignalSpy progress(&loader, &FeedDirectoryLoader::progress);
  ASSERT_TRUE(build(loader, sampleList()));

  // Progress: from 0 to every feed, one step per feed.
  ASSERT_EQ(progress.count(), loader.feedCount() + 1);
  // The first argument counts the feeds done so far, and the second is the total, which stays the
  // same throughout.
  for (int i = 0; i < progress.count(); ++i) {
    EXPECT_EQ(progress.at(i).at(0).toInt(), i);
    EXPECT_EQ(progress.at(i).at(1).toInt(), loader.feedCount());
  }
  // progressText is static and is checked here with fixed numbers that do not depend on the build.
  EXPECT_EQ(FeedDirectoryLoader::progressText(12, 40), QStringLiteral("12/40 kaynak alındı"));

  // The missing feed and the page that is no feed, each named once.
  EXPECT_EQ(loader.failures(),
            (QStringList{QStringLiteral("Ajans / Spor: Sunucu HTTP 404 durum koduyla yanıt verdi (sayfa bulunamadı)."),
                         QStringLiteral("Ajans / Kültür-Sanat: Belge bir RSS ya da Atom kaynağı değil.")}));
  // Each of the two failures above stands for one feed that was not read.
  EXPECT_EQ(loader.readCount(), loader.feedCount() - 2);

  const auto doc = DirectoryDocument::fromUtf8(loader.document());
  ASSERT_TRUE(doc->isDirectory());
  FavoriteLists favorites;
  // Favourites are ids separated by '|'. "k-yok" and "y-yok" name nothing in the sample, so the
  // tree must pass over ids it cannot find.
  favorites.sources = QStringLiteral("k-atom-haber|k-yok");
  favorites.authers = QStringLiteral("y-ilker-isik|y-zeynep-ince|y-yok");
  const QString listing = treeListing(*BuildGazetelerTree(*doc, favorites));

  QFile expected(QStringLiteral(TURNAVI_SOURCE_DIR "/tests/directory/data/feeds_tree.txt"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  const QStringList want = lines(QString::fromUtf8(expected.readAll()));
  const QStringList got = lines(listing);
  // The loop runs to the longer of the two lists, and value(i) gives empty text past the end. An
  // extra or missing line therefore fails at its own 1-based line number.
  for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
    ASSERT_EQ(got.value(i), want.value(i)) << "line " << i + 1;
}

TEST_F(FeedLoader, ColumnistsDifferingOnlyInTurkishCaseShareOneId) {
  FeedDirectoryLoader loader(channels_.Manager());
  ASSERT_TRUE(build(loader, sampleList()));
  const auto doc = DirectoryDocument::fromUtf8(loader.document());
  QSet<QString> names;
  // This collects every author spelling whose id is "y-ilker-isik" from both columnist sections of
  // both newspapers.
  for (const auto& section : {"b-yazarlar", "b-kose-yazilari"}) {
    for (const auto& paper : {"k-ornek-gazete", "k-atom-haber"}) {
      for (const Item* item : doc->items(paper, section)) {
        if (text(item->yi) == QStringLiteral("y-ilker-isik")) names.insert(text(item->y));
      }
    }
  }
  EXPECT_EQ(names, (QSet<QString>{QStringLiteral("İLKER IŞIK"), QStringLiteral("İlker Işık"), QStringLiteral("ilker ışık")}));
}

TEST_F(FeedLoader, IdsStayTheSameAcrossBuilds) {
  FeedDirectoryLoader loader(channels_.Manager());
  ASSERT_TRUE(build(loader, sampleList()));
  // The same loader builds twice. Equal bytes show that ids and order come out the same on each
  // run.
  const QByteArray first = loader.document();
  ASSERT_TRUE(build(loader, sampleList()));
  EXPECT_EQ(loader.document(), first);
}

TEST_F(FeedLoader, KeepsToTheParallelLimitAndTheItemCap) {
  // open counts feed responses in flight, and most keeps the highest value it reached.
  std::atomic<int> open{0};
  int most = 0;
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    // Returning nullopt leaves requests for anything other than a feed, such as the list, to the
    // server's normal routing.
    if (!r.path.endsWith(QLatin1String(".xml"))) return std::nullopt;
    // Every feed answers late, so that fetches overlap as much as they may.
    devserver::DevResponse response = server_.route(r);
    // Each feed response is held back 60 ms, and a timer of the same length lowers the counter, so
    // overlapping fetches pile up in open.
    response.delayMs = 60;
    most = std::max(most, ++open);
    QTimer::singleShot(60, [&] { --open; });
    return response;
  });
  FeedDirectoryLoader loader(channels_.Manager());
  loader.setParallel(2);
  loader.setMaxItems(5);
  ASSERT_TRUE(build(loader, sampleList()));
  // Together these two checks mean the limit of two is never passed and is actually reached.
  EXPECT_LE(most, 2);
  EXPECT_EQ(most, 2);
  const auto doc = DirectoryDocument::fromUtf8(loader.document());
  // setMaxItems(5) keeps five items, and the first one kept is the highest-numbered item, 399.
  const auto items = doc->items("k-ajans", "b-son-dakika");
  ASSERT_EQ(items.size(), 5u);  // 400 in the feed
  EXPECT_EQ(text(items[0]->c), QStringLiteral("Son dakika haberi 399"));
}

TEST_F(FeedLoader, CancelStopsEveryFetchAndReportsNothing) {
  int requests = 0;
  // Each feed waits two seconds, so all three parallel fetches are still open when the cancel
  // comes.
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (!r.path.endsWith(QLatin1String(".xml"))) return std::nullopt;
    ++requests;
    devserver::DevResponse response = server_.route(r);
    response.delayMs = 2000;
    return response;
  });
  FeedDirectoryLoader loader(channels_.Manager());
  loader.setParallel(3);
  QSignalSpy done(&loader, &FeedDirectoryLoader::finished);
  QSignalSpy progress(&loader, &FeedDirectoryLoader::progress);
  loader.start(sampleList());
  // With a parallel limit of 3, requests reaches 3 once the first three fetches have gone out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests == 3; }, 10000));
  loader.cancel();
  EXPECT_FALSE(loader.running());
  // Every connection is gone at the server: no answer can come. Whatever the cancel
  // left queued is delivered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.openConnections() == 0; }, 5000));
  // This delivers any signals left queued, so the counts below include them.
  QCoreApplication::processEvents();
  EXPECT_EQ(done.count(), 0);
  EXPECT_EQ(progress.count(), 1);  // only the 0/N of the start
  EXPECT_EQ(requests, 3);          // no fetch started after the cancel
}

// The failure line of a feed, or "" when it was read.
QString failureOf(const FeedDirectoryLoader& loader, const QString& label) {
  for (const QString& line : loader.failures())
    if (line.startsWith(label + QStringLiteral(": "))) return line.mid(label.size() + 2);
  return QString();
}

// A minimal RSS 2.0 feed with one item, written to two files below.
const char* const kSmallFeed =
    "<rss version=\"2.0\"><channel><title>t</title><item><title>Yerel haber</title>"
    "<link>http://example.invalid/1</link></item></channel></rss>";

TEST_F(FeedLoader, ReadsTheFeedsOfALocalListFromDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  // "a.xml" resolves against the list's folder, and "alt/b.xml" is named by an absolute file
  // address. "alt" is a folder, and "yok.xml" does not exist.
  write(QStringLiteral("a.xml"), kSmallFeed);
  QDir(dir.path()).mkdir(QStringLiteral("alt"));
  write(QStringLiteral("alt/b.xml"), kSmallFeed);
  write(QStringLiteral("liste.opml"),
        "<opml version=\"2.0\"><body><outline text=\"Grup\"><outline text=\"Gazete\">"
        "<outline text=\"Göreli\" xmlUrl=\"a.xml\"/>"
        "<outline text=\"Adresli\" xmlUrl=\"" + QUrl::fromLocalFile(dir.filePath(QStringLiteral("alt/b.xml"))).toEncoded() + "\"/>"
        "<outline text=\"Klasör\" xmlUrl=\"alt\"/>"
        "<outline text=\"Yok\" xmlUrl=\"yok.xml\"/>"
        "</outline></outline></body></opml>");
  FeedDirectoryLoader loader(channels_.Manager());
  ASSERT_TRUE(build(loader, dir.filePath(QStringLiteral("liste.opml"))));
  // Only the two real files are read.
  EXPECT_EQ(loader.readCount(), 2);
  EXPECT_EQ(failureOf(loader, QStringLiteral("Gazete / Göreli")), QString());
  EXPECT_EQ(failureOf(loader, QStringLiteral("Gazete / Adresli")), QString());
  EXPECT_FALSE(failureOf(loader, QStringLiteral("Gazete / Klasör")).isEmpty());  // a folder is no feed
  EXPECT_FALSE(failureOf(loader, QStringLiteral("Gazete / Yok")).isEmpty());
  const auto doc = DirectoryDocument::fromUtf8(loader.document());
  // Reading the relative path gives that section its one item.
  EXPECT_EQ(doc->items("k-gazete", "b-goreli").size(), 1u);
}

TEST_F(FeedLoader, AListFromTheWebMayNotNameLocalFiles) {
  // The hook serves a list that names a file: address next to an address relative to the server.
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (r.path != QLatin1String("/test/feeds/web.opml")) return std::nullopt;
    return devserver::DevResponse::html(
        200,
        "<opml version=\"2.0\"><body><outline text=\"Grup\"><outline text=\"Gazete\">"
        "<outline text=\"Dosya\" xmlUrl=\"file:///etc/hostname\"/>"
        "<outline text=\"Web\" xmlUrl=\"rss2.xml\"/></outline></outline></body></opml>");
  });
  FeedDirectoryLoader loader(channels_.Manager());
  ASSERT_TRUE(build(loader, url(QStringLiteral("/test/feeds/web.opml"))));
  // The file: address from a list on the web is refused as an unknown scheme, while the relative
  // address resolves on the server and is read.
  EXPECT_EQ(failureOf(loader, QStringLiteral("Gazete / Dosya")),
            QStringLiteral("Adresin şeması tanınmıyor ya da desteklenmiyor."));
  EXPECT_EQ(failureOf(loader, QStringLiteral("Gazete / Web")), QString());
}

TEST_F(FeedLoader, FetchesARepeatedAddressOnce) {
  int fetches = 0;
  // rss2.xml is counted before the list check, since that request otherwise falls through to
  // normal routing.
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (r.path == QLatin1String("/test/feeds/rss2.xml")) ++fetches;
    if (r.path != QLatin1String("/test/feeds/tekrar.opml")) return std::nullopt;
    QByteArray list = "<opml version=\"2.0\"><body><outline text=\"Grup\"><outline text=\"Gazete\">";
    for (int i = 0; i < 100; ++i) list += "<outline text=\"Aynı\" xmlUrl=\"rss2.xml\"/>";
    return devserver::DevResponse::html(200, list + "</outline></outline></body></opml>");
  });
  FeedDirectoryLoader loader(channels_.Manager());
  ASSERT_TRUE(build(loader, url(QStringLiteral("/test/feeds/tekrar.opml"))));
  // 100 outlines with one address count as a single feed with a single fetch.
  EXPECT_EQ(loader.feedCount(), 1);
  EXPECT_EQ(fetches, 1);
}

TEST_F(FeedLoader, AFeedThatNeverEndsMeetsItsDeadline) {
  // One byte every 100 ms: the idle time-out never fires.
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (!r.path.endsWith(QLatin1String("/atom.xml"))) return std::nullopt;
    // 100 000 spaces sent one byte every 100 ms would take far longer than the test. A 5000 ms
    // first deadline in setDeadlines must cut it off; here and in the next test the first value
    // bounds one feed and the second bounds the whole build.
    devserver::DevResponse response = devserver::DevResponse::html(200, QByteArray(100'000, ' '));
    response.trickleBytes = 1;
    response.trickleMs = 100;
    return response;
  });
  FeedDirectoryLoader loader(channels_.Manager());
  loader.setDeadlines(5000, 0);
  ASSERT_TRUE(build(loader, sampleList()));
  EXPECT_EQ(failureOf(loader, QStringLiteral("Atom Haber / Dünya")), QStringLiteral("İstek zaman aşımına uğradı: sunucu zamanında yanıt vermedi."));
  // Other feeds are still read in full.
  EXPECT_EQ(failureOf(loader, QStringLiteral("Örnek Gazete / Ekonomi")), QString());
}

TEST_F(FeedLoader, TheBuildEndsAtItsDeadlineWithWhatArrived) {
  server_.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (!r.path.endsWith(QLatin1String("/atom.xml"))) return std::nullopt;
    devserver::DevResponse response = server_.route(r);
    // atom.xml is held for 60 s, longer than the 8000 ms build deadline. The build must still
    // finish successfully, report that feed as timed out and keep the feeds already read.
    response.delayMs = 60'000;
    return response;
  });
  FeedDirectoryLoader loader(channels_.Manager());
  loader.setDeadlines(0, 8000);
  ASSERT_TRUE(build(loader, sampleList()));
  EXPECT_EQ(failureOf(loader, QStringLiteral("Atom Haber / Dünya")), QStringLiteral("İstek zaman aşımına uğradı: sunucu zamanında yanıt vermedi."));
  EXPECT_EQ(failureOf(loader, QStringLiteral("Örnek Gazete / Ekonomi")), QString());
}

TEST_F(FeedLoader, KeepsToTheBuildsByteBudget) {
  FeedDirectoryLoader loader(channels_.Manager());
  // With one fetch at a time the feeds are read in list order, so the byte budget is used up in a
  // fixed order.
  loader.setParallel(1);
  // The first four feeds of the list (4 718 bytes) fit; the fifth (926) and the large one do not.
  loader.setMaxBuildBytes(5000);
  ASSERT_TRUE(build(loader, sampleList()));
  EXPECT_EQ(failureOf(loader, QStringLiteral("Örnek Gazete / Yazarlar")), QString());
  // Each feed over the budget carries budgetSpentText as its failure.
  EXPECT_EQ(failureOf(loader, QStringLiteral("Atom Haber / Dünya")), FeedDirectoryLoader::budgetSpentText());
  EXPECT_EQ(failureOf(loader, QStringLiteral("Ajans / Son Dakika")), FeedDirectoryLoader::budgetSpentText());
}

// name also becomes the suffix of each test instance's name.
struct FailCase {
  const char* name;
  const char* list;  // path under the server, or a file path when it starts with '/'
  const char* error;
};

// The fixture is combined with a parameter, so each FailCase gets a fresh server.
class FeedLoaderFails : public FeedLoader, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FeedLoaderFails, EndsWithTheFailureAndNoDocument) {
  const FailCase& c = GetParam();
  // Only this case installs a hook. Every request other than a .opml file gets a 500 page, so the
  // list loads but no feed does.
  if (QByteArray(c.name) == "every_feed_fails") {
    server_.setRequestHook([](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
      if (r.path.endsWith(QLatin1String(".opml"))) return std::nullopt;
      return devserver::DevResponse::html(500, "<html>down</html>");
    });
  }
  FeedDirectoryLoader loader(channels_.Manager());
  const QString list = QString::fromUtf8(c.list);
  // A path that starts with '/' but not with "/test" is used as a local file, and every other path
  // goes through url(). build must report failure.
  EXPECT_FALSE(build(loader, list.startsWith(u'/') && !list.startsWith(QLatin1String("/test")) ? list : url(list)));
  // The check uses startsWith because the error may carry more detail after this prefix.
  EXPECT_TRUE(loader.error().startsWith(QString::fromUtf8(c.error))) << loader.error().toStdString();
  // A failed build leaves no document.
  EXPECT_TRUE(loader.document().isEmpty());
}

// The last argument names each instance after FailCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedLoaderFails,
    ::testing::Values(FailCase{"every_feed_fails", "/test/feeds/feeds.opml", "Hiçbir kaynak alınamadı."},
                      FailCase{"list_missing", "/test/feeds/yok.opml", "Kaynak listesi alınamadı"},
                      FailCase{"list_not_opml", "/test/feeds/rss2.xml", "Kaynak listesi okunamadı"},
                      FailCase{"list_file_missing", "/nonexistent/feeds.opml", "Kaynak listesi okunamadı"}),
    [](const ::testing::TestParamInfo<FailCase>& p) { return std::string(p.param.name); });

}  // namespace
