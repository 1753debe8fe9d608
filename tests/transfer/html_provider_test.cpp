// HTMLProvider and KavrelHTTP: fetching through their own channel, the cache folder
// and its file names.
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include "transfer/html_provider.h"
#include "transfer_test_support.h"

namespace turnavi::transfer::testing {
namespace {

using devserver::DevRequest;
using devserver::DevResponse;

TEST(Url2FileName, FollowsTheNamingRule) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("http://Host.Example/a?b=c"), QStringLiteral("host.example-a-b-c.htm")},
      {QStringLiteral("http://h/"), QStringLiteral("h-.htm")},
      {QStringLiteral("http://h/x/http://y"), QStringLiteral("h-x-y.htm")},
      {QStringLiteral("https://h/a"), QStringLiteral("https:--h-a.htm")},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(HTMLProvider::Url2FileName(url), name) << url.toStdString();
  // Different URLs that share one cache file.
  EXPECT_EQ(HTMLProvider::Url2FileName(QStringLiteral("http://h/A?b=C")),
            HTMLProvider::Url2FileName(QStringLiteral("http://h/a?b=c")));
  EXPECT_EQ(HTMLProvider::Url2FileName(QStringLiteral("http://h/a/b/c")),
            HTMLProvider::Url2FileName(QStringLiteral("http://h/a?b=c")));
}

class FetcherTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    server.setRequestHook([this](const DevRequest& req) -> std::optional<DevResponse> {
      ++requests;
      if (req.path == QLatin1String("/page")) return DevResponse::html(200, "<p>sayfa</p>");
      if (req.path == QLatin1String("/empty")) return DevResponse::html(200, "");
      if (req.path == QLatin1String("/turkce")) {
        // A page in the Turkish code page that says so only in its meta tag.
        DevResponse r;
        r.addHeader("Content-Type", "text/html");
        r.body = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">"
                 "</head><body>A\xF0" "a\xE7 \xFE\xFDk \xDDstanbul</body></html>";
        return r;
      }
      if (req.path.startsWith(QLatin1String("/slow/"))) {
        DevResponse r = DevResponse::html(200, "<p>" + req.path.mid(6).toUtf8() + "</p>");
        r.delayMs = 300;
        return r;
      }
      return std::nullopt;
    });
    channel = std::make_unique<TransferChannel>(0, &manager);
    provider.SetInternet(channel.get());
    // Each test has a cache folder of its own: the test processes run side by side.
    cacheDir = scratch.filePath(QStringLiteral("cache"));
    provider.SetCacheFolder(cacheDir);
  }
  void TearDown() override {
    QDir(cacheDir).removeRecursively();
    ServerFixture::TearDown();
  }

  QString FetchThroughCache(const QString& url) {
    QStringList answers;
    auto c = QObject::connect(&provider, &HTMLProvider::CacheReady,
                              [&](const QString& text) { answers.append(text); });
    provider.GetUrlFromCache(url);
    EXPECT_TRUE(provider.Executing);
    EXPECT_TRUE(answers.isEmpty()) << "the answer comes from the event loop";
    EXPECT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    QObject::disconnect(c);
    EXPECT_FALSE(provider.Executing);
    return answers.isEmpty() ? QStringLiteral("<no answer>") : answers.first();
  }

  QNetworkAccessManager manager;
  std::unique_ptr<TransferChannel> channel;
  HTMLProvider provider;
  QTemporaryDir scratch;
  QString cacheDir;
  int requests = 0;
};

TEST_F(FetcherTest, GethtmlReportsThePageOrEmptyText) {
  QStringList ready;
  QObject::connect(&provider, &HTMLProvider::HTMLReady,
                   [&](const QString& html) { ready.append(html); });
  provider.GETHTML(Url(QStringLiteral("/page")));
  EXPECT_FALSE(provider.HTMLDone);
  ASSERT_TRUE(WaitFor([&] { return ready.count() == 1; }));
  EXPECT_EQ(ready.first(), QStringLiteral("<p>sayfa</p>"));
  EXPECT_EQ(provider.HTMLState, QStringLiteral("OK"));
  EXPECT_TRUE(provider.HTMLDone);

  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  provider.GETHTML(QStringLiteral("http://127.0.0.1:%1/").arg(port));
  ASSERT_TRUE(WaitFor([&] { return ready.count() == 2; }));
  EXPECT_EQ(ready.at(1), QString());
  EXPECT_EQ(provider.HTMLState, QStringLiteral("ERROR"));
  EXPECT_TRUE(provider.HTML.isEmpty());
}

TEST_F(FetcherTest, CacheStoresAFetchedPageAndServesItWithOneMoreLineBreak) {
  ASSERT_TRUE(QDir().mkpath(cacheDir));
  const QString url = Url(QStringLiteral("/page"));
  EXPECT_EQ(FetchThroughCache(url), QStringLiteral("<p>sayfa</p>"));
  EXPECT_EQ(requests, 1);
  QFile file(cacheDir + QLatin1Char('/') + HTMLProvider::Url2FileName(url));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("<p>sayfa</p>\r\n"));

  // Served from the file now, in another letter case too, without a request.
  EXPECT_EQ(FetchThroughCache(url.toUpper().replace(QStringLiteral("HTTP://"), QStringLiteral("http://"))),
            QStringLiteral("<p>sayfa</p>\r\n"));
  EXPECT_EQ(requests, 1);
}

TEST_F(FetcherTest, CachedPageReadsBackAsStoredWhateverItsCharset) {
  ASSERT_TRUE(QDir().mkpath(cacheDir));
  const QString url = Url(QStringLiteral("/turkce"));
  const QString fetched = FetchThroughCache(url);
  ASSERT_TRUE(fetched.contains(QStringLiteral("Ağaç şık İstanbul"))) << fetched.toStdString();
  EXPECT_EQ(FetchThroughCache(url), fetched + QStringLiteral("\r\n"));
  EXPECT_EQ(requests, 1);
}

TEST_F(FetcherTest, OverlappingCacheRequestsEachGetTheirOwnPageAndFile) {
  ASSERT_TRUE(QDir().mkpath(cacheDir));
  QStringList answers;
  QObject::connect(&provider, &HTMLProvider::CacheReady, [&](const QString& text) { answers.append(text); });
  const QStringList names = {QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("uc")};
  for (const QString& n : names) provider.GetUrlFromCache(Url(QStringLiteral("/slow/") + n));
  ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
  EXPECT_FALSE(provider.Executing);
  EXPECT_EQ(answers, (QStringList{QStringLiteral("<p>bir</p>"), QStringLiteral("<p>iki</p>"), QStringLiteral("<p>uc</p>")}));
  for (const QString& n : names) {
    QFile file(cacheDir + QLatin1Char('/') + HTMLProvider::Url2FileName(Url(QStringLiteral("/slow/") + n)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << n.toStdString();
    EXPECT_EQ(file.readAll(), "<p>" + n.toUtf8() + "</p>\r\n");
  }
  EXPECT_EQ(requests, 3);
}

TEST_F(FetcherTest, OwnFetchDuringACacheFetchLeavesThatRequestEmptyAndUnstored) {
  ASSERT_TRUE(QDir().mkpath(cacheDir));
  QStringList answers;
  QStringList ready;
  QObject::connect(&provider, &HTMLProvider::CacheReady, [&](const QString& text) { answers.append(text); });
  QObject::connect(&provider, &HTMLProvider::HTMLReady, [&](const QString& html) { ready.append(html); });
  const QString cached = Url(QStringLiteral("/slow/cached"));
  const QString later = Url(QStringLiteral("/slow/later"));
  provider.GetUrlFromCache(cached);
  provider.GetUrlFromCache(later);
  ASSERT_TRUE(WaitFor([&] { return requests == 1; }));  // the first cache fetch runs
  provider.GETHTML(Url(QStringLiteral("/page")));
  ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers, (QStringList{QString(), QStringLiteral("<p>later</p>")}));
  EXPECT_EQ(ready.first(), QStringLiteral("<p>sayfa</p>"));
  EXPECT_FALSE(QFile::exists(cacheDir + QLatin1Char('/') + HTMLProvider::Url2FileName(cached)));
  QFile file(cacheDir + QLatin1Char('/') + HTMLProvider::Url2FileName(later));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("<p>later</p>\r\n"));
  EXPECT_EQ(QDir(cacheDir).entryList(QDir::Files).size(), 1);
}

TEST_F(FetcherTest, NothingIsCachedWithoutAFolderOrAPage) {
  // No cache folder: empty text and no request at all.
  EXPECT_EQ(FetchThroughCache(Url(QStringLiteral("/page"))), QString());
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(QDir(cacheDir).exists());

  // An empty page is answered but not stored.
  ASSERT_TRUE(QDir().mkpath(cacheDir));
  EXPECT_EQ(FetchThroughCache(Url(QStringLiteral("/empty"))), QString());
  EXPECT_TRUE(QDir(cacheDir).isEmpty());
}

TEST_F(FetcherTest, KavrelHttpOnlyStartsTheFetch) {
  KavrelHTTP kavrel;
  kavrel.SetInternet(channel.get());
  provider.SetInternet(nullptr);
  kavrel.HTMLDone = true;  // GETHTML leaves it for the caller to reset
  kavrel.GETHTML(Url(QStringLiteral("/page")));
  EXPECT_TRUE(kavrel.HTMLDone);
  kavrel.HTMLDone = false;
  ASSERT_TRUE(WaitFor([&] { return kavrel.HTMLDone; }));
  EXPECT_EQ(kavrel.HTMLState, QStringLiteral("OK"));
  EXPECT_EQ(kavrel.HTML, QStringLiteral("<p>sayfa</p>"));
}

}  // namespace
}  // namespace turnavi::transfer::testing
