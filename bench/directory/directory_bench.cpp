// Building the newspapers tree from a generated directory of 20 000 items (150
// newspapers, 40 sections, a quarter of the items columns): parsing and indexing the
// document, building the tree from it, and both together as a download does.
//
//   directory_bench --write-sample FILE   writes the generated document and exits
//                                         (bench/directory_vs_python.sh uses it)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <cstring>

#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/gazeteler_directory.h"
#include "core/settings_store.h"
#include "directory_generator.h"

namespace {

using namespace turnavi;
using namespace turnavi::directory;

const QByteArray& sample() {
  static const QByteArray doc = directory::testing::generateDirectory({});
  return doc;
}

const FavoriteLists kFavorites{QStringLiteral("y1|y2|y3"), QStringLiteral("1|2|3")};

void BM_ParseAndIndex(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = DirectoryDocument::fromUtf8(sample());
    benchmark::DoNotOptimize(doc->itemCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sample().size());
}
BENCHMARK(BM_ParseAndIndex)->Unit(benchmark::kMillisecond);

// Trees are dropped outside the timed part: taking down the old tree is not part of
// building the new one.
void BM_BuildTreeFromIndex(benchmark::State& state) {
  const auto doc = DirectoryDocument::fromUtf8(sample());
  for (auto _ : state) {
    auto tree = BuildGazetelerTree(*doc, kFavorites);
    benchmark::DoNotOptimize(tree->nodeCount());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildTreeFromIndex)->Unit(benchmark::kMillisecond);

// What a finished download costs: the text, parsed and indexed, then the tree.
void BM_ModelBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = DirectoryDocument::fromUtf8(sample());
    auto tree = BuildGazetelerTree(*doc, kFavorites);
    benchmark::DoNotOptimize(tree->nodeCount());
    state.PauseTiming();
    tree.reset();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(BuildGazetelerTree(*DirectoryDocument::fromUtf8(sample()), kFavorites)->nodeCount());
}
BENCHMARK(BM_ModelBuild)->Unit(benchmark::kMillisecond);

// The window's rebuild after a download: the body handed over as it came, decoded,
// parsed, indexed and built on the worker thread, the new tree put into the model on
// this thread. The old tree is taken down on the worker after each rebuild, outside
// the timed part as in the benchmarks above. Compare with BM_ModelBuild, the CLI's
// work.
void BM_WindowBuild(benchmark::State& state) {
  SettingsStore store = SettingsStore::atFile(QStringLiteral("/dev/null"));
  GazetelerDirectory directory(store);
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&directory, &GazetelerDirectory::built, &loop, &QEventLoop::quit);
    directory.BuildGazetelerTreeFromBody(sample(), QStringLiteral("text/xml; charset=utf-8"));
    loop.exec();
    state.PauseTiming();
    directory.waitForWorker();
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(directory.model()->tree().nodeCount());
}
BENCHMARK(BM_WindowBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(sample()) != sample().size()) return 1;
    return 0;
  }
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
