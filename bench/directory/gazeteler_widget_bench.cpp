// Filling the newspapers tree widget with a built tree of the generated 20 000-item
// directory: the model reset with the view laid out, and the same with every node
// expanded (the view then lays out every row).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/settings_store.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/gazeteler_directory.h"
#include "directory_generator.h"
#include "mainwindow/gazeteler_tree.h"

namespace {

using namespace turnavi;
using namespace turnavi::directory;

void fill(benchmark::State& state, bool expandAll) {
  const auto doc = DirectoryDocument::fromUtf8(testing::generateDirectory({}));
  SettingsStore store = SettingsStore::atFile(QStringLiteral("/dev/null"));
  GazetelerDirectory directory(store);
  mainwindow::GazetelerTreeView view(directory);
  view.resize(300, 600);
  view.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = BuildGazetelerTree(*doc, {});
    state.ResumeTiming();
    directory.model()->setTree(std::move(tree));
    if (expandAll) view.expandAll();
    view.doItemsLayout();
    view.viewport()->repaint();
  }
}

void BM_WidgetTreeFill(benchmark::State& state) { fill(state, false); }
BENCHMARK(BM_WidgetTreeFill)->Unit(benchmark::kMillisecond);

void BM_WidgetTreeFillExpanded(benchmark::State& state) { fill(state, true); }
BENCHMARK(BM_WidgetTreeFillExpanded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
