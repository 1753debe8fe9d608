// Meta-search benchmarks.
//
// BM_TenEnginesAtOnce: the ten shipped engines search at once for 20 hits each, every
// request answered by the local test server after 300 ms. Each engine needs three pages
// one after the other (8 + 8 + 4 hits), so no schedule can finish before 3 × 300 ms:
// the floor. The counter wall_over_floor is the measured time over that floor (target:
// 1.05 or less). The session polls at the window's 500 ms: the search must end with its
// last engine, not at the next poll. Each engine's host gets a server of its own, as
// real engines have, so the client's per-host connection limit does not serialise them
// behind one proxy.
//
// BM_DataReadyScript / BM_DataReadyNative: one engine's extraction of a 100 KB result
// page (400 hits in the google markup) by its script, and the same extraction written
// directly in C++ over the same library functions and result records (target: the
// script at least half as fast as the native code). Nobody shows the rows here, so
// neither side builds them. Figures that mean anything come from an optimised build:
// bench/search/run_optimised.sh.
//
// BM_FilterKeystroke: one keystroke in the result list's filter box over 10 000 rows
// (the proxy re-filters every row; target under 16 ms, one frame). BM_MergeRows: the
// merged view of 10 000 hits from ten engines (target under 50 ms). BM_SortRows: the
// list's sort of 10 000 rows on the row text, for scale.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "dev_server.h"
#include "search/engine_loader.h"
#include "search/result_filter_model.h"
#include "search/result_model.h"
#include "search/search_engines.h"
#include "search/search_session.h"
#include "transfer/transfer_channels.h"

namespace {

using namespace turnavi;

constexpr int kDelayMs = 300;
constexpr int kPagesPerEngine = 3;

// Sends each host's requests to the proxy of its own server.
class PerHostProxies : public QNetworkProxyFactory {
 public:
  explicit PerHostProxies(std::map<QString, quint16> ports) : ports_(std::move(ports)) {}
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    const auto it = ports_.find(query.url().host());
    if (it == ports_.end()) return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), it->second)};
  }

 private:
  std::map<QString, quint16> ports_;
};

const char* const kHosts[] = {"www.altavista.com", "www.arabul.com",    "www.arama.com",  "www.bigglook.com",
                              "search.dmoz.org",   "www.excite.com",    "www.google.com", "arama.mynet.com",
                              "www.netbul.com",    "www.tumturkiye.com"};

void BM_TenEnginesAtOnce(benchmark::State& state) {
  std::vector<std::unique_ptr<devserver::DevServer>> servers;
  std::map<QString, quint16> ports;
  for (const char* host : kHosts) {
    auto server = std::make_unique<devserver::DevServer>(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
    if (!server->start(0)) {
      state.SkipWithError("the local server did not start");
      return;
    }
    server->setResponseDelayMs(kDelayMs);
    ports[QString::fromLatin1(host)] = server->port();
    servers.push_back(std::move(server));
  }
  transfer::TransferChannels channels;
  channels.Manager()->setProxyFactory(new PerHostProxies(ports));
  SearchEngineModel engines;
  LoadSearchEngines(engines, channels, BuiltInSearchEnginesText(), true, QString());
  SearchSession session(engines);  // polling every 500 ms, as the window does

  double totalMs = 0;
  double lagMs = 0;
  int hits = 0;
  for (auto _ : state) {
    bool ended = false;
    QVector<ResultRow> rows;
    const QMetaObject::Connection c =
        QObject::connect(&session, &SearchSession::finished, [&](const QVector<ResultRow>& r) {
          rows = r;
          ended = true;
        });
    QElapsedTimer clock;
    clock.start();
    session.start(QStringLiteral("kitap"), 20, QStringLiteral("AND"));
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    state.SetIterationTime(ms / 1000);
    totalMs += ms;
    // How long the search ran on after its slowest engine had ended.
    qint64 slowest = 0;
    for (const EngineFigures& f : session.currentFigures()) slowest = std::max(slowest, f.totalMs);
    lagMs += ms - static_cast<double>(slowest);
    hits = static_cast<int>(rows.size());
  }
  const double floorMs = kPagesPerEngine * kDelayMs;
  state.counters["hits"] = hits;
  state.counters["floor_ms"] = floorMs;
  state.counters["wall_ms"] = totalMs / static_cast<double>(state.iterations());
  state.counters["wall_over_floor"] = totalMs / static_cast<double>(state.iterations()) / floorMs;
  state.counters["end_lag_ms"] = lagMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TenEnginesAtOnce)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

QString bigGooglePage() {
  QString page = QStringLiteral("<html><head><title>Google Search: kitap</title></head><body>\n");
  int i = 0;
  while (page.size() < 100 * 1024) {
    ++i;
    page += QStringLiteral(
                "<p><a href=http://www.site%1.com.tr/kitap/>Kitap sitesi %1 - Türkçe yayınlar</A><br>\n"
                "<font size=-1>Roman, öykü ve şiir kitapları; yeni çıkanlar, çok satanlar.<br>\n"
                "<font color=green>www.site%1.com.tr/kitap/ - 12k</font></font>\n")
                .arg(i);
  }
  return page + QStringLiteral("</body></html>\n");
}

void BM_DataReadyScript(benchmark::State& state) {
  transfer::TransferChannels channels;
  SearchEngineModel engines;
  LoadSearchEngines(engines, channels, BuiltInSearchEnginesText(), true, QString());
  CSearchEngine* google = engines.engines().Item(QStringLiteral("google"));
  google->MaxResult = 100000;
  const QString page = bigGooglePage();
  int hits = 0;
  for (auto _ : state) {
    google->Reset();
    // MAXRESULT 0: the script reads the whole page and then calls Done, no next page.
    google->SetProperty(QStringLiteral("MAXRESULT"), script::Value::fromLong(0));
    google->DataReady(page);
    hits = google->ResultCount;
  }
  state.counters["hits"] = hits;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size() * 2);
}
BENCHMARK(BM_DataReadyScript)->Unit(benchmark::kMillisecond);

void BM_DataReadyNative(benchmark::State& state) {
  const QString page = bigGooglePage();
  CScriptLib lib;
  int hits = 0;
  for (auto _ : state) {
    CSearchResults results;
    int sira = 0;
    lib.GetTokenData(page, QStringLiteral("<head>"), QStringLiteral("</head>"));
    for (;;) {
      const QString title =
          CScriptLib::RemoveTags(lib.GetTokenData(page, QStringLiteral("<p>"), QStringLiteral("</A>"), false));
      QString url = CScriptLib::RemoveTags(
          lib.GetTokenData(page, QStringLiteral("<font color=green>"), QStringLiteral(" - "), false));
      if (url.isEmpty()) break;
      ++sira;
      url = QStringLiteral("http://") + url;
      results.Add(0, sira, title, QString(), url, QStringLiteral("Google"));
    }
    benchmark::DoNotOptimize(results);
    hits = results.Count();
  }
  state.counters["hits"] = hits;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size() * 2);
}
BENCHMARK(BM_DataReadyNative)->Unit(benchmark::kMillisecond);

QVector<ResultRow> tenThousandHits() {
  static const char* const words[] = {"kitap", "İstanbul", "haber", "ılık", "Çay", "şiir", "roman",
                                      "Ankara", "gazete", "öykü", "müzik", "sinema", "tarih", "bilim"};
  static const char* const engines[] = {"Google", "Excite", "Dmoz", "Altavista", "Netbul",
                                        "Arama", "Arabul", "Mynet", "Bigglook", "Tümtürkiye"};
  QVector<ResultRow> hits;
  hits.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    const int site = (i * 7919) % 4000;  // about 2.5 hits per address
    const QString title = QStringLiteral("%1 %2 %3 sayfası %4")
                              .arg(QString::fromUtf8(words[i % 14]), QString::fromUtf8(words[(i / 14) % 14]),
                                   QString::fromUtf8(words[(i / 196) % 14]))
                              .arg(site);
    const QString url = (i % 3 == 0 ? QStringLiteral("http://www.site%1.example.com/yol/%2/")
                                    : QStringLiteral("https://Site%1.example.com/yol/%2"))
                            .arg(site)
                            .arg(site % 17);
    const QString description =
        QStringLiteral("Açıklama %1: %2 üzerine yazılar").arg(i).arg(QString::fromUtf8(words[(i / 3) % 14]));
    hits.push_back(
        makeResultRow(QString::number(i % 20 + 1), title, description, url, QString::fromUtf8(engines[i % 10])));
  }
  return hits;
}

void BM_FilterKeystroke(benchmark::State& state) {
  ResultModel model;
  model.setRows(tenThousandHits());
  ResultFilterModel filter;
  filter.setSourceModel(&model);
  // Typing "kitap ist" one letter at a time, then deleting it again.
  const QString typed = QStringLiteral("kitap ist");
  QStringList steps;
  for (qsizetype n = 1; n <= typed.size(); ++n) steps << typed.left(n);
  for (qsizetype n = typed.size() - 1; n >= 0; --n) steps << typed.left(n);
  qsizetype i = 0;
  int shown = 0;
  for (auto _ : state) {
    filter.setFilterWords(steps[i]);
    shown = filter.rowCount();
    i = (i + 1) % steps.size();
  }
  state.counters["rows"] = model.rowCount();
  state.counters["last_shown"] = shown;
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_MergeRows(benchmark::State& state) {
  const QVector<ResultRow> hits = tenThousandHits();
  int merged = 0;
  for (auto _ : state) {
    const QVector<ResultRow> rows = mergeResultRows(hits);
    merged = static_cast<int>(rows.size());
    benchmark::DoNotOptimize(rows.constData());
  }
  state.counters["merged_rows"] = merged;
}
BENCHMARK(BM_MergeRows)->Unit(benchmark::kMillisecond);

void BM_MergedViewOfTheModel(benchmark::State& state) {
  // What switching the merged view on and off costs the window: merge, sort, filter texts.
  ResultModel model;
  model.setRows(tenThousandHits());
  for (auto _ : state) {
    model.setMerged(true);
    model.setMerged(false);
  }
}
BENCHMARK(BM_MergedViewOfTheModel)->Unit(benchmark::kMillisecond);

void BM_SortRows(benchmark::State& state) {
  const QVector<ResultRow> hits = tenThousandHits();
  for (auto _ : state) {
    QVector<ResultRow> rows = hits;
    sortResultRows(rows, 0, false);
    benchmark::DoNotOptimize(rows.constData());
  }
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
