// The queries the user searched lately, newest first, for the query box's completer.
// A query searched again moves to the top; queries that differ only in Turkish letter
// case ("İstanbul", "istanbul", "ISTANBUL" → one entry) are one entry, kept as last
// typed. At most kSearchHistoryCap entries. Kept in the settings (kSearchHistory) unless
// the user turned the history off (kKeepSearchHistory), in which case nothing is added
// and what was kept is dropped.
//
//   SearchHistory history(store);
//   history.add(typed);               // after a search is started
//   completer->setModel(new QStringListModel(history.entries()));
//   history.clear();                  // "Geçmişi temizle"
#pragma once

#include <QString>
#include <QStringList>

namespace turnavi {

class SettingsStore;

inline constexpr int kSearchHistoryCap = 50;

// `history` with `query` added on top: blanks around it trimmed, an earlier entry that
// folds to the same text removed, cut to `cap` entries. An empty query changes nothing.
QStringList withQueryAdded(const QStringList& history, const QString& query, int cap = kSearchHistoryCap);

// The entries of `history` that begin with `typed` (Turkish case folding), newest first.
QStringList historyMatches(const QStringList& history, const QString& typed);

class SearchHistory {
 public:
  explicit SearchHistory(SettingsStore& store);

  // The kept queries, newest first. A damaged value reads as no history.
  QStringList entries() const;
  // Remembers a query searched (nothing when the history is off).
  void add(const QString& query);
  // Forgets every query.
  void clear();

  bool enabled() const;
  // Turning the history off also forgets what was kept.
  void setEnabled(bool on);

 private:
  void store(const QStringList& entries);
  SettingsStore& store_;
};

}  // namespace turnavi
