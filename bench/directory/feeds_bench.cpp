// Building the newspapers directory from feeds: 40 feeds of 100 items each (RSS 2.0
// with a paragraph of text per item, about 60 KB a feed) served by the local test
// server on a thread of its own, fetched six at a time, read, written as the
// directory document and built into the tree, as a download from the feed list does.
// Target: the whole run within 1 s wall.
//
//   BM_FeedsToTree     list + 40 fetches + reading + document + tree (wall time)
//   BM_ReadAndWrite    the reading and writing alone, on bodies already in memory
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "dev_server.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/feed_directory.h"
#include "directory/feed_list.h"
#include "directory/feed_loader.h"
#include "directory/feed_reader.h"
#include "transfer/transfer_channels.h"

namespace {

using namespace turnavi;
using namespace turnavi::directory;

constexpr int kFeeds = 40;
constexpr int kItems = 100;

QByteArray feedBody(int feed) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Kaynak</title>\n";
  const bool columnists = feed % 8 == 7;
  for (int i = 0; i < kItems; ++i) {
    out += "<item><title><![CDATA[Haber " + QByteArray::number(feed) + "-" + QByteArray::number(i) +
           ": Türkçe başlık ğüşıöç]]></title><link>/haber/" + QByteArray::number(feed) + "/" +
           QByteArray::number(i) + ".html</link><pubDate>Sun, 13 Dec 2026 " +
           QByteArray::number(10 + i / 60).rightJustified(2, '0') + ":" + QByteArray::number(i % 60).rightJustified(2, '0') +
           ":00 +0300</pubDate>";
    if (columnists) out += "<dc:creator>Yazar " + QByteArray::number(i % 17) + "</dc:creator>";
    out += "<description><![CDATA[<p>" + QByteArray("Haberin metninden bir paragraf. ").repeated(16) +
           "</p>]]></description></item>\n";
  }
  out += "</channel></rss>\n";
  return out;
}

QByteArray listBody() {
  QByteArray out = "<?xml version=\"1.0\"?><opml version=\"2.0\"><body>";
  for (int g = 0; g < 4; ++g) {
    out += "<outline text=\"Grup " + QByteArray::number(g) + "\">";
    for (int p = 0; p < 5; ++p) {
      out += "<outline text=\"Gazete " + QByteArray::number(g) + "-" + QByteArray::number(p) + "\">";
      for (int s = 0; s < 2; ++s) {
        const int feed = (g * 5 + p) * 2 + s;
        out += "<outline text=\"Bölüm " + QByteArray::number(s) + "\" xmlUrl=\"f" + QByteArray::number(feed) + ".xml\"" +
               (feed % 8 == 7 ? " category=\"yazarlar\"" : "") + "/>";
      }
      out += "</outline>";
    }
    out += "</outline>";
  }
  out += "</body></opml>";
  return out;
}

struct Bodies {
  QByteArray list = listBody();
  std::vector<QByteArray> feeds;
  Bodies() {
    for (int i = 0; i < kFeeds; ++i) feeds.push_back(feedBody(i));
  }
};

const Bodies& bodies() {
  static const Bodies b;
  return b;
}

// The test server on a thread of its own, as a separate server process would be.
class ServerThread {
 public:
  ServerThread() {
    thread_.start();
    server_ = new devserver::DevServer(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
    server_->moveToThread(&thread_);
    const Bodies* b = &bodies();
    server_->setRequestHook([b](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
      devserver::DevResponse resp;
      resp.addHeader("Content-Type", "text/xml; charset=utf-8");
      if (r.path == QLatin1String("/feeds.opml")) {
        resp.body = b->list;
      } else {
        const int n = r.path.mid(2).section(u'.', 0, 0).toInt();
        resp.body = b->feeds.at(static_cast<size_t>(n));
      }
      return resp;
    });
    QMetaObject::invokeMethod(server_, [this] { server_->start(); }, Qt::BlockingQueuedConnection);
    port_ = server_->port();
  }
  ~ServerThread() {
    QMetaObject::invokeMethod(server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  QString listUrl() const { return QStringLiteral("http://127.0.0.1:%1/feeds.opml").arg(port_); }

 private:
  QThread thread_;
  devserver::DevServer* server_ = nullptr;
  quint16 port_ = 0;
};

void BM_FeedsToTree(benchmark::State& state) {
  ServerThread server;
  transfer::TransferChannels channels;
  size_t items = 0;
  for (auto _ : state) {
    FeedDirectoryLoader loader(channels.Manager());
    loader.setMaxItems(kItems);  // every item into the tree: 4 000 of them
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&loader, &FeedDirectoryLoader::finished, &loop, [&](bool done) {
      ok = done;
      loop.quit();
    });
    loader.start(server.listUrl());
    loop.exec();
    if (!ok || loader.readCount() != kFeeds) {
      state.SkipWithError("feeds failed");
      break;
    }
    const auto doc = loader.directory();
    auto tree = BuildGazetelerTree(*doc, FavoriteLists{});
    items = doc->itemCount();
    benchmark::DoNotOptimize(tree->nodeCount());
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_FeedsToTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ReadAndWrite(benchmark::State& state) {
  const FeedList list = readFeedList(bodies().list, QUrl(QStringLiteral("http://127.0.0.1:1/feeds.opml")));
  const auto feeds = feedsOf(list);
  for (auto _ : state) {
    std::vector<FeedContent> contents;
    for (size_t i = 0; i < feeds.size(); ++i)
      contents.push_back(readFeed(bodies().feeds[i], QStringLiteral("text/xml; charset=utf-8"), feeds[i]->url,
                                  kItems));
    benchmark::DoNotOptimize(buildFeedDirectory(list, contents).size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFeeds * bodies().feeds[0].size());
}
BENCHMARK(BM_ReadAndWrite)->Unit(benchmark::kMillisecond);

// The read feeds to the tree: the directory filled in memory (arg 0), or written as a
// document and parsed again (arg 1), the way the feed path went before.
void BM_FeedsToTreeInMemory(benchmark::State& state) {
  const FeedList list = readFeedList(bodies().list, QUrl(QStringLiteral("http://127.0.0.1:1/feeds.opml")));
  const auto feeds = feedsOf(list);
  std::vector<FeedContent> contents;
  for (size_t i = 0; i < feeds.size(); ++i)
    contents.push_back(
        readFeed(bodies().feeds[i], QStringLiteral("text/xml; charset=utf-8"), feeds[i]->url, kItems));
  const bool throughDocument = state.range(0) != 0;
  for (auto _ : state) {
    const auto doc = throughDocument ? DirectoryDocument::fromUtf8(buildFeedDirectory(list, contents))
                                     : feedDirectory(list, contents);
    auto tree = BuildGazetelerTree(*doc, FavoriteLists{});
    benchmark::DoNotOptimize(tree->nodeCount());
  }
}
BENCHMARK(BM_FeedsToTreeInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
