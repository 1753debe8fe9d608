// The search command and its progress monitor, free of widgets. The window's search
// button (and Enter in the query box) and `turnavi-cli search` drive this same code;
// the window only shows what the signals carry.
//
//   SearchSession session(engines);                 // engines: the SearchEngineModel
//   connect(&session, &SearchSession::resultListCleared, ...);  // empty the list, sorting off
//   connect(&session, &SearchSession::resultRowAdded, ...);     // append a row as it arrives
//   connect(&session, &SearchSession::progressOpened, ...);     // show the progress window rows
//   connect(&session, &SearchSession::progressUpdated, ...);    // refresh them every 500 ms
//   connect(&session, &SearchSession::finished, ...);           // rebuilt list: sort and show;
//                                                               // close the window, enable the button
//   session.start(txtAra.text(), hitsPerEngine, "AND");
//   ...
//   session.exitSearch();   // the progress window's "İptal" or close box
//
// A search: the typed text goes through the tokenizer into one query text (words joined
// by "|"); every engine's inSearch is cleared; every ticked engine, in row order, gets
// MaxResult and inSearch and is started with Query; the progress rows are made for
// every engine that is working (once per progress window: a start while the window is
// still open keeps its rows); the result list is emptied. Every 500 ms the rows of the
// engines taking part are refreshed; when none of them is working any more the search
// ends. Ending, however it happens, runs exitSearch exactly once: every engine's
// channel is cancelled, the result list is rebuilt from the engines' records, and
// finished() carries the rows.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include "search/result_row.h"

namespace turnavi {

class CSearchEngine;
class SearchEngineModel;

// One row of the progress window: column "Arama Motoru" (caption), "Durum" (status)
// and "Link Sayısı" (hit count as text), keyed by the engine's name.
struct ProgressRow {
  QString key;      // engine Name
  QString caption;  // engine Caption
  QString status;   // "durum"
  QString count;    // "link"

  friend bool operator==(const ProgressRow&, const ProgressRow&) = default;
};

class SearchSession : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPollIntervalMs = 500;

  explicit SearchSession(SearchEngineModel& engines, QObject* parent = nullptr);
  ~SearchSession() override;

  // The search command. `mode` is "AND", "OR" or "ORDER". Runs again while a search is
  // still running: every ticked engine is reset and started again, the progress rows
  // stay as they are.
  void start(const QString& typed, int hitsPerEngine, const QString& mode);

  // Ends the running search (the progress window closing, whichever way): cancels every
  // engine, rebuilds the result list and emits finished. Does nothing when no search
  // is running, so it runs exactly once per search.
  void exitSearch();

  bool isRunning() const { return running_; }
  // The query text of the last start.
  QString queryText() const { return queryText_; }
  // The progress rows as the last poll left them.
  const QVector<ProgressRow>& progressRows() const { return progress_; }
  // Runs one poll now (the timer's tick); true while an engine taking part works.
  bool poll();

  // The result list rebuilt from the engines' records: every engine with HasResult, in
  // collection order, its records in order; HasResult is cleared on the way. Not sorted.
  QVector<ResultRow> RebuildResultList();

  // Shortens the poll interval (tests).
  void setPollInterval(int ms) { timer_.setInterval(ms); }

 signals:
  // The result list is to be emptied and its sorting switched off.
  void resultListCleared();
  // A hit arrived during the search (preview rows, arrival order).
  void resultRowAdded(const turnavi::ResultRow& row);
  // The progress window opens with these rows.
  void progressOpened(const QVector<turnavi::ProgressRow>& rows);
  // A poll refreshed the rows.
  void progressUpdated(const QVector<turnavi::ProgressRow>& rows);
  // The search has ended: the rebuilt result list (to be shown sorted on the list's
  // current column and direction); the progress window closes, the button is enabled.
  void finished(const QVector<turnavi::ResultRow>& rows);

 private:
  void openProgress();
  void onTick();
  void onResultAdded(const turnavi::ResultRow& row);

  SearchEngineModel& engines_;
  QTimer timer_;
  bool running_ = false;
  bool progressOpen_ = false;
  QString queryText_;
  QVector<ProgressRow> progress_;
};

}  // namespace turnavi
