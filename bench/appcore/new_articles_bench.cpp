// The newspapers' new articles on a generated directory of 20 000 items (the directory
// benchmarks' shape): the address keys a visit records, the new articles against a
// visit that knew all but a tenth of them, and marking them in the tree model (the
// first paint's look-up walks the whole tree once). Each runs on the UI thread after a
// build, so together they are what a build costs the window beyond the tree itself.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "appcore/new_articles.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/directory_model.h"
#include "directory_generator.h"

namespace {

using namespace turnavi;
using namespace turnavi::directory;

const std::shared_ptr<const DirectoryDocument>& sample() {
  static const auto doc = DirectoryDocument::fromUtf8(directory::testing::generateDirectory({}));
  return doc;
}

// Every address but every tenth: the visit before this download.
QSet<QString> lastVisit() {
  const QStringList keys = articleAddressKeys(*sample());
  QSet<QString> seen;
  for (int i = 0; i < keys.size(); ++i)
    if (i % 10 != 0) seen.insert(keys[i]);
  return seen;
}

void BM_AddressKeys(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(articleAddressKeys(*sample()).size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * sample()->itemCount());
}
BENCHMARK(BM_AddressKeys)->Unit(benchmark::kMillisecond);

void BM_NewArticles(benchmark::State& state) {
  const QSet<QString> seen = lastVisit();
  for (auto _ : state) benchmark::DoNotOptimize(newArticleIds(*sample(), seen, true).size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * sample()->itemCount());
}
BENCHMARK(BM_NewArticles)->Unit(benchmark::kMillisecond);

void BM_MarkTheTree(benchmark::State& state) {
  const QSet<QString> fresh = newArticleIds(*sample(), lastVisit(), true);
  DirectoryTreeModel model;
  model.setTree(BuildGazetelerTree(*sample(), {}));
  const QModelIndex first = model.index(0, 0);
  for (auto _ : state) {
    model.setNewArticles(fresh);
    benchmark::DoNotOptimize(model.data(first, DirectoryTreeModel::NewRole));
  }
}
BENCHMARK(BM_MarkTheTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
