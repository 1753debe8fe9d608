// The search command, the progress poll and the end of a search.
#include "search/search_session.h"

#include "search/query_text.h"
#include "search/search_engines.h"

namespace turnavi {

SearchSession::SearchSession(SearchEngineModel& engines, QObject* parent) : QObject(parent), engines_(engines) {
  timer_.setInterval(kPollIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &SearchSession::onTick);
}

SearchSession::~SearchSession() = default;

void SearchSession::start(const QString& typed, int hitsPerEngine, const QString& mode) {
  queryText_ = buildQueryText(typed);
  running_ = true;

  CSearchEngines& all = engines_.engines();
  for (const auto& engine : all) {
    engine->inSearch = false;
    // Engines may have been loaded after this session was made.
    connect(engine.get(), &CSearchEngine::resultAdded, this, &SearchSession::onResultAdded, Qt::UniqueConnection);
  }
  for (const QString& name : engines_.checkedNames()) {
    CSearchEngine* engine = all.Item(name);
    if (!engine || !engine->IsUsable()) continue;  // a script that did not compile takes no part
    engine->MaxResult = hitsPerEngine;
    engine->inSearch = true;
    engine->Query(queryText_, mode);
  }

  if (!progressOpen_) openProgress();
  emit resultListCleared();
}

void SearchSession::onResultAdded(const ResultRow& row) {
  if (running_) emit resultRowAdded(row);
}

void SearchSession::openProgress() {
  progressOpen_ = true;
  progress_.clear();
  for (const auto& engine : engines_.engines()) {
    if (engine->Working) progress_.push_back({engine->Name, engine->Caption, QString(), QString()});
  }
  emit progressOpened(progress_);
  timer_.start();
}

bool SearchSession::poll() {
  bool anyWorking = false;
  for (const auto& engine : engines_.engines()) {
    if (!engine->inSearch) continue;
    for (ProgressRow& row : progress_) {
      if (row.key == engine->Name) {
        row.status = engine->StateText;
        row.count = QString::number(engine->ResultCount);
        break;
      }
    }
    anyWorking = anyWorking || engine->Working;
  }
  emit progressUpdated(progress_);
  return anyWorking;
}

void SearchSession::onTick() {
  if (!running_) return;
  if (!poll()) exitSearch();
}

void SearchSession::exitSearch() {
  if (!running_) return;
  running_ = false;
  timer_.stop();
  progressOpen_ = false;
  for (const auto& engine : engines_.engines()) engine->Cancel();
  emit finished(RebuildResultList());
}

QVector<ResultRow> SearchSession::RebuildResultList() {
  QVector<ResultRow> rows;
  for (const auto& engine : engines_.engines()) {
    if (!engine->HasResult) continue;
    for (const CSearchResult& record : engine->SearchResults) rows.push_back(makeResultRow(record));
    engine->HasResult = false;
  }
  return rows;
}

}  // namespace turnavi
