// The history of searched queries; see search_history.h.
#include "search/search_history.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/turkish_text.h"

namespace turnavi {

QStringList withQueryAdded(const QStringList& history, const QString& query, int cap) {
  const QString added = query.trimmed();
  if (added.isEmpty()) return history;
  const QString folded = turkishLower(added);
  QStringList out{added};
  for (const QString& entry : history) {
    if (out.size() >= cap) break;
    if (turkishLower(entry) != folded) out.append(entry);
  }
  return out;
}

QStringList historyMatches(const QStringList& history, const QString& typed) {
  const QString folded = turkishLower(typed.trimmed());
  QStringList out;
  for (const QString& entry : history)
    if (turkishLower(entry).startsWith(folded)) out.append(entry);
  return out;
}

SearchHistory::SearchHistory(SettingsStore& store) : store_(store) {}

QStringList SearchHistory::entries() const {
  const QJsonDocument doc = QJsonDocument::fromJson(store_.read(settings::kSearchHistory).toUtf8());
  QStringList out;
  for (const QJsonValue& v : doc.array())
    if (v.isString() && !v.toString().trimmed().isEmpty()) out.append(v.toString());
  return out.mid(0, kSearchHistoryCap);
}

void SearchHistory::add(const QString& query) {
  if (!enabled()) return;
  store(withQueryAdded(entries(), query));
}

void SearchHistory::clear() { store({}); }

bool SearchHistory::enabled() const { return store_.read(settings::kKeepSearchHistory) != QLatin1String("0"); }

void SearchHistory::setEnabled(bool on) {
  store_.write(settings::kKeepSearchHistory, on ? QStringLiteral("1") : QStringLiteral("0"));
  if (!on) clear();
}

void SearchHistory::store(const QStringList& entries) {
  store_.write(settings::kSearchHistory,
               entries.isEmpty() ? QString()
                                 : QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(entries))
                                                         .toJson(QJsonDocument::Compact)));
}

}  // namespace turnavi
