// Transfer layer benchmarks: one 50 KB fetch, 100 channels fetching 50 KB each at
// once (wall time, to set against the single fetch), and the cost of dispatching
// the state events of one transfer to its client.
//
// The local server runs in a thread of its own so that it does not share the
// client's event loop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <vector>

#include "dev_server.h"
#include "transfer/http_interface.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"

namespace {

using turnavi::devserver::DevRequest;
using turnavi::devserver::DevResponse;
using turnavi::devserver::DevServer;
using namespace turnavi::transfer;

constexpr int kBodyBytes = 50 * 1024;

class CountingClient : public HTTPInterface {
 public:
  explicit CountingClient(QString name) : name_(std::move(name)) {}
  void DataReady(const QString& data) override {
    bytes += data.size();
    ++done;
  }
  void StateChanged(int) override { ++states; }
  void Error(int, const QString&) override { ++failed; }
  void SetNetObject(TransferChannel* obj) override { RegisterNetObject(this, name_, obj); }

  qint64 bytes = 0;
  int done = 0;
  int failed = 0;
  int states = 0;

 private:
  QString name_;
};

// A test server answering every request with 50 KB, in its own thread.
class ServerThread {
 public:
  ServerThread() {
    thread_.start();
    context_.moveToThread(&thread_);
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          server_ = std::make_unique<DevServer>(QString());
          const QByteArray body(kBodyBytes, 'x');
          server_->setRequestHook([body](const DevRequest&) -> std::optional<DevResponse> {
            return DevResponse::html(200, body);
          });
          server_->start(0);
          port_ = server_->port();
        },
        Qt::BlockingQueuedConnection);
  }
  ~ServerThread() {
    QMetaObject::invokeMethod(&context_, [this] { server_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(port_); }

 private:
  QThread thread_;
  QObject context_;
  std::unique_ptr<DevServer> server_;
  quint16 port_ = 0;
};

ServerThread* g_server = nullptr;  // lives in main, inside the application's lifetime

ServerThread& Server() { return *g_server; }

void RunUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_FetchesAtOnce(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TransferChannels channels;
  std::vector<std::unique_ptr<CountingClient>> clients;
  for (int i = 1; i <= n; ++i) {
    clients.push_back(std::make_unique<CountingClient>(QStringLiteral("engine%1").arg(i)));
    clients.back()->SetNetObject(channels.LoadInetSearch(i));
  }
  const QString url = Server().Url();
  qint64 bytes = 0;
  for (auto _ : state) {
    int finished = 0;
    for (auto& c : clients) c->done = c->failed = 0;
    for (int i = 1; i <= n; ++i) channels.InetSearch(i)->Execute(url);
    RunUntil([&] {
      finished = 0;
      for (auto& c : clients) finished += c->done + c->failed;
      return finished == n;
    });
    for (auto& c : clients) {
      if (c->failed != 0) state.SkipWithError("a fetch failed");
    }
    bytes += static_cast<qint64>(n) * kBodyBytes;
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FetchesAtOnce)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// The eleven state events of one successful transfer, through the channel's signal,
// the search dispatcher and the registry lookup, to a client.
void BM_DispatchPerTransfer(benchmark::State& state) {
  TransferChannels channels;
  CountingClient client(QStringLiteral("engine"));
  client.SetNetObject(channels.LoadInetSearch(1));
  for (int i = 2; i <= 100; ++i) {  // a registry of realistic size
    RegisterNetObject(&client, QStringLiteral("other%1").arg(i), channels.LoadInetSearch(i));
  }
  TransferChannel* channel = channels.InetSearch(1);
  static const int kStates[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
  for (auto _ : state) {
    for (int s : kStates) emit channel->StateChanged(1, s);
  }
  benchmark::DoNotOptimize(client.states);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchPerTransfer);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy"}) {
    qunsetenv(v);
  }
  benchmark::Initialize(&argc, argv);
  {
    ServerThread server;
    g_server = &server;
    benchmark::RunSpecifiedBenchmarks();
    g_server = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
