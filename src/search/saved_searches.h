// Searches saved by name, and watches: saved searches that run again on a schedule and
// tell which hits are new. The window and `turnavi-cli watch` share one store, a JSON
// file beside the user's engine folder (~/.local/share/Turnavi/saved-searches.json).
//
// Every change is a read-modify-write under a lock file (<file>.lock), written through
// QSaveFile: a writer never loses another's change (the window and a cron job of the
// CLI may write at the same moment), and a crash in the middle leaves the old file
// whole. A file that cannot be read as a store (not JSON, cut short, a hand edit gone
// wrong) reads as no saved search, with a message; the next change keeps it aside as
// <file>.damaged (or .damaged-2, ...) rather than overwriting it.
//
//   SavedSearchStore store;                          // the user's file
//   store.save(SavedSearch{...});                    // "Aramayı kaydet"
//   for (const SavedSearch& s : store.read().searches) ...
//   const auto fresh = newResultRows(rows, store.find(name)->seenSet());
//   store.recordRun(name, rows, now);                // the addresses shown are remembered
#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

#include "search/result_row.h"
#include "search/search_session.h"

namespace turnavi {

// The schedule of a watch: every 1 to 24 hours.
inline constexpr int kWatchMinHours = 1;
inline constexpr int kWatchMaxHours = 24;
// A watch remembers at most this many addresses; the oldest are forgotten first.
inline constexpr int kWatchSeenCap = 5000;

struct SavedSearch {
  QString name;
  QString query;                          // as typed
  QString mode = QStringLiteral("AND");   // "AND", "OR" or "ORDER" (the exact phrase)
  QStringList engines;                    // the ticked engines, by name
  int hitsPerEngine = 10;
  bool watched = false;
  int everyHours = kWatchMaxHours;        // kWatchMinHours..kWatchMaxHours
  QDateTime lastRun;                      // UTC; invalid: never run as a watch
  QStringList seen;                       // addresses already shown (watchAddressKey), oldest first

  SearchRequest request() const;
  QSet<QString> seenSet() const;

  friend bool operator==(const SavedSearch&, const SavedSearch&) = default;
};

// The form an address is remembered in: the result list's merged-view address (scheme,
// "www.", default port, trailing slash and fragment dropped, host in small letters).
QString watchAddressKey(const QString& url);

// The rows whose address is not among `seen` (watchAddressKey forms), each address once
// (its first row), in their order.
QVector<ResultRow> newResultRows(const QVector<ResultRow>& rows, const QSet<QString>& seen);

// True when two names are one (Turkish case folding, blanks around them ignored).
bool sameSavedSearchName(const QString& a, const QString& b);

// The user's store file: "saved-searches.json" beside UserEnginesFolder().
QString defaultSavedSearchesPath();

class SavedSearchStore {
 public:
  explicit SavedSearchStore(QString path = defaultSavedSearchesPath());

  struct Contents {
    QVector<SavedSearch> searches;  // in the order they were saved
    QString problem;                // why the file read as empty (Turkish); empty when it read well
  };
  // The saved searches. A missing file is an empty store; a damaged one too, with a problem.
  Contents read() const;
  // The saved search of that name.
  std::optional<SavedSearch> find(const QString& name) const;

  // Reads the store under the lock, lets `change` edit the searches, writes them back.
  // `change` returns false to write nothing. False with `message` (Turkish) when the
  // lock cannot be had or the file cannot be written; a damaged file kept aside is
  // told in `message` too, while the change still succeeds.
  bool update(const std::function<bool(QVector<SavedSearch>&)>& change, QString* message = nullptr);

  // Adds a search, or replaces the one of the same name (keeping its place, its seen
  // addresses and its last run).
  bool save(const SavedSearch& search, QString* message = nullptr);
  // False when no search has that name.
  bool remove(const QString& name, QString* message = nullptr);
  // False when no search has `from`, or another search already has `to`.
  bool rename(const QString& from, const QString& to, QString* message = nullptr);
  // A watch ran at `at` and showed `rows`: their addresses are remembered, the run time kept.
  bool recordRun(const QString& name, const QVector<ResultRow>& rows, const QDateTime& at,
                 QString* message = nullptr);

  QString path() const { return path_; }

 private:
  QString path_;
};

}  // namespace turnavi
