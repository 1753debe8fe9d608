// Running watched searches; see watch_runner.h.
#include "search/watch_runner.h"

#include <QTimer>

#include "search/search_engines.h"
#include "search/search_session.h"

namespace turnavi {

QSet<QString> WatchRun::freshAddresses() const {
  QSet<QString> out;
  for (const ResultRow& r : fresh) out.insert(watchAddressKey(r.url));
  return out;
}

WatchRunner::WatchRunner(SearchEngineModel& engines, SavedSearchStore& store, QObject* parent)
    : QObject(parent), engines_(engines), store_(store), firstRunTicks_(engines.checkedNames()) {
  results_.setSort(ResultTextColumn, false);
  results_.setMerged(true);
  session_ = std::make_unique<SearchSession>(engines_, &results_);
  connect(session_.get(), &SearchSession::finished, this, [this] {
    // Told after the session has wound down, so a receiver may start the next at once.
    QTimer::singleShot(0, this, &WatchRunner::finish);
  });
}

WatchRunner::~WatchRunner() = default;

void WatchRunner::run(const QString& name) {
  if (sameSavedSearchName(name, current_)) return;
  for (const QString& waiting : queue_)
    if (sameSavedSearchName(waiting, name)) return;
  queue_.append(name);
  if (current_.isEmpty()) startNext();
}

void WatchRunner::startNext() {
  while (!queue_.isEmpty()) {
    const QString name = queue_.takeFirst();
    const SavedSearchStore::Contents contents = store_.read();
    if (!contents.problem.isEmpty()) emit storeProblem(contents.problem);
    const SavedSearch* watch = nullptr;
    for (const SavedSearch& s : contents.searches)
      if (sameSavedSearchName(s.name, name)) watch = &s;
    if (!watch) continue;
    engines_.setAllChecked(false);
    for (const QString& engine : watch->engines.isEmpty() ? firstRunTicks_ : watch->engines)
      engines_.setChecked(engine, true);
    SearchRequest request = watch->request();
    request.engines = engines_.checkedNames();
    current_ = watch->name;
    currentFirst_ = !watch->lastRun.isValid() && watch->seen.isEmpty();
    seen_ = watch->seenSet();
    // No engine of the watch loaded any more: a run without hits, told as any other.
    if (!session_->start(request)) {
      results_.clear();
      QTimer::singleShot(0, this, &WatchRunner::finish);
    }
    return;
  }
}

void WatchRunner::finish() {
  if (current_.isEmpty()) return;
  WatchRun run;
  run.name = current_;
  run.rows = results_.rows();
  run.fresh = newResultRows(run.rows, seen_);
  run.first = currentFirst_;
  QString message;
  store_.recordRun(run.name, run.rows, QDateTime::currentDateTimeUtc(), &message);
  if (!message.isEmpty()) emit storeProblem(message);
  current_.clear();
  seen_.clear();
  emit ran(run);
  startNext();
}

}  // namespace turnavi
