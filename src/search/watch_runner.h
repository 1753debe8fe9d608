// Runs watched searches one at a time on engines of its own, so that a watch falling due
// never touches the search the user is looking at, and tells which hits are new. The
// addresses a run shows are remembered in the store at once, so the window and a later
// `turnavi-cli watch` agree on what has been seen.
//
//   WatchRunner runner(watchEngines, store);     // an engine model loaded for watches alone
//   connect(&scheduler, &WatchScheduler::due, &runner, &WatchRunner::run);
//   connect(&runner, &WatchRunner::ran, ..., [](const WatchRun& run) { ... run.fresh ... });
#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

#include "search/result_model.h"
#include "search/saved_searches.h"

namespace turnavi {

class SearchEngineModel;
class SearchSession;

struct WatchRun {
  QString name;
  QVector<ResultRow> rows;    // every hit, merged by address, in the list's order
  QVector<ResultRow> fresh;   // the hits this watch had not shown before
  bool first = false;         // the watch had never run: every hit is new, none is news
  QSet<QString> freshAddresses() const;
};

class WatchRunner : public QObject {
  Q_OBJECT

 public:
  // `engines` is the runner's own; the ticks a first run makes are used for watches
  // that name no engine.
  WatchRunner(SearchEngineModel& engines, SavedSearchStore& store, QObject* parent = nullptr);
  ~WatchRunner() override;

  // Runs the watch of that name now, or after the runs before it; a name already waiting
  // is not queued twice. A name the store no longer has is skipped.
  void run(const QString& name);
  bool busy() const { return !current_.isEmpty(); }

 signals:
  void ran(const WatchRun& run);
  // The store could not be read or written (Turkish).
  void storeProblem(const QString& message);

 private:
  void startNext();
  void finish();

  SearchEngineModel& engines_;
  SavedSearchStore& store_;
  QStringList firstRunTicks_;
  ResultModel results_;
  std::unique_ptr<SearchSession> session_;
  QStringList queue_;
  QString current_;
  bool currentFirst_ = false;
  QSet<QString> seen_;
};

}  // namespace turnavi
