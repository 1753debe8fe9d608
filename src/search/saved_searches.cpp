// The saved searches and watches store; see saved_searches.h.
#include "search/saved_searches.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

#include "core/json_store.h"
#include "core/turkish_text.h"
#include "search/engine_loader.h"

namespace turnavi {
namespace {

// For example, " or " becomes "OR". An unknown or empty mode becomes "AND".
QString validMode(const QString& mode) {
  const QString upper = mode.trimmed().toUpper();
  for (const char* known : {"AND", "OR", "ORDER"})
    if (upper == QLatin1String(known)) return upper;
  return QStringLiteral("AND");
}

// A value that is not an array gives an empty list, and entries that are not strings are skipped.
QStringList stringArray(const QJsonValue& value) {
  QStringList out;
  for (const QJsonValue& v : value.toArray())
    if (v.isString()) out.append(v.toString());
  return out;
}

// A missing "max" defaults to 10 and is raised to at least 1. "everyHours" defaults to
// kWatchMaxHours and is clamped into [kWatchMinHours, kWatchMaxHours]. An unparsable lastRun stays
// invalid, and a valid one is converted to UTC. An empty name is returned as is; searchesOf then
// drops that entry.
SavedSearch fromJson(const QJsonObject& o) {
  SavedSearch s;
  s.name = o.value(QLatin1String("name")).toString().trimmed();
  s.query = o.value(QLatin1String("query")).toString();
  s.mode = validMode(o.value(QLatin1String("mode")).toString());
  s.engines = stringArray(o.value(QLatin1String("engines")));
  s.hitsPerEngine = std::max(1, o.value(QLatin1String("max")).toInt(10));
  s.watched = o.value(QLatin1String("watch")).toBool(false);
  s.everyHours = std::clamp(o.value(QLatin1String("everyHours")).toInt(kWatchMaxHours), kWatchMinHours, kWatchMaxHours);
  s.lastRun = QDateTime::fromString(o.value(QLatin1String("lastRun")).toString(), Qt::ISODate);
  if (s.lastRun.isValid()) s.lastRun = s.lastRun.toUTC();
  s.seen = stringArray(o.value(QLatin1String("seen")));
  return s;
}

// The keys match those read by fromJson. lastRun is written only when it is valid, so a search
// that has never run reads back with an invalid lastRun.
QJsonObject toJson(const SavedSearch& s) {
  QJsonObject o{{QStringLiteral("name"), s.name},
                {QStringLiteral("query"), s.query},
                {QStringLiteral("mode"), s.mode},
                {QStringLiteral("engines"), QJsonArray::fromStringList(s.engines)},
                {QStringLiteral("max"), s.hitsPerEngine},
                {QStringLiteral("watch"), s.watched},
                {QStringLiteral("everyHours"), s.everyHours},
                {QStringLiteral("seen"), QJsonArray::fromStringList(s.seen)}};
  if (s.lastRun.isValid()) o.insert(QStringLiteral("lastRun"), s.lastRun.toUTC().toString(Qt::ISODate));
  return o;
}

JsonStoreFile storeFile(const QString& path) {
  return {path, QLatin1String("searches"), QStringLiteral("kayıtlı arama listesi yok")};
}

// The searches of a file read well, each name once (its first entry).
QVector<SavedSearch> searchesOf(const JsonStoreRead& r) {
  // Names are compared with sameSavedSearchName, so "İzmir" and "izmir " count as one name and
  // only the entry that comes first in the file is kept.
  QVector<SavedSearch> out;
  for (const QJsonValue& v : r.root.value(QLatin1String("searches")).toArray()) {
    SavedSearch s = fromJson(v.toObject());
    if (s.name.isEmpty()) continue;
    const bool taken = std::any_of(out.cbegin(), out.cend(),
                                   [&](const SavedSearch& o) { return sameSavedSearchName(o.name, s.name); });
    if (!taken) out.append(std::move(s));
  }
  return out;
}

QString damagedText(const QString& path, const QString& why) {
  return QStringLiteral("Kayıtlı aramalar dosyası okunamadı (%1): %2. Kayıtlı arama yokmuş gibi devam ediliyor.")
      .arg(why, QDir::toNativeSeparators(path));
}

}  // namespace

SearchRequest SavedSearch::request() const {
  SearchRequest r;
  r.text = query;
  r.hitsPerEngine = hitsPerEngine;
  r.mode = mode;
  r.engines = engines;
  return r;
}

QSet<QString> SavedSearch::seenSet() const { return QSet<QString>(seen.cbegin(), seen.cend()); }

QString watchAddressKey(const QString& url) { return normalizedResultUrl(url); }

QVector<ResultRow> newResultRows(const QVector<ResultRow>& rows, const QSet<QString>& seen) {
  QVector<ResultRow> out;
  QSet<QString> taken = seen;
  for (const ResultRow& row : rows) {
    const QString key = watchAddressKey(row.url);
    if (key.isEmpty() || taken.contains(key)) continue;
    taken.insert(key);
    out.append(row);
  }
  return out;
}

// The comparison uses Turkish case folding after trimming. "ISTANBUL" and "ıstanbul" match,
// because "I" becomes "ı", but "istanbul" does not match them.
bool sameSavedSearchName(const QString& a, const QString& b) {
  return turkishLower(a.trimmed()) == turkishLower(b.trimmed());
}

QString defaultSavedSearchesPath() {
  return QFileInfo(UserEnginesFolder()).absolutePath() + QStringLiteral("/saved-searches.json");
}

SavedSearchStore::SavedSearchStore(QString path) : path_(std::move(path)) {}

// When the file is damaged, the searches are still taken from whatever root the read produced, and
// problem carries the message.
SavedSearchStore::Contents SavedSearchStore::read() const {
  const JsonStoreRead r = storeFile(path_).read();
  Contents c;
  c.searches = searchesOf(r);
  if (!r.damage.isEmpty()) c.problem = damagedText(path_, r.damage);
  return c;
}

// Each call reads the file again and returns the first search whose name matches.
std::optional<SavedSearch> SavedSearchStore::find(const QString& name) const {
  for (const SavedSearch& s : read().searches)
    if (sameSavedSearchName(s.name, name)) return s;
  return std::nullopt;
}

// The change sees the searches as read inside the store's update, with duplicate names already
// removed. When the change returns false, this callback returns false without building `next`.
// Otherwise `next` holds only the "searches" key.
bool SavedSearchStore::update(const std::function<bool(QVector<SavedSearch>&)>& change, QString* message) {
  JsonStoreTexts texts;
  texts.folderNotMade = QStringLiteral("Kayıtlı aramaların klasörü oluşturulamadı: %1");
  texts.busy = QStringLiteral("Kayıtlı aramalar dosyası şu anda başka bir Turnavi tarafından yazılıyor: %1");
  texts.notWritten = QStringLiteral("Kayıtlı aramalar dosyası yazılamadı (%1): %2");
  texts.damaged = [this](const QString& why) { return damagedText(path_, why); };
  return storeFile(path_).update(
      texts,
      [&](const JsonStoreRead& current, QJsonObject& next) {
        QVector<SavedSearch> all = searchesOf(current);
        if (!change(all)) return false;
        QJsonArray list;
        for (const SavedSearch& s : all) list.append(toJson(s));
        next = QJsonObject{{QStringLiteral("searches"), list}};
        return true;
      },
      message);
}

// The search is normalised before it is compared. A name that is empty after trimming is rejected.
// An existing search with the same name is replaced in its position with the new spelling, and it
// keeps its old seen list and lastRun when the new values are empty or invalid.
bool SavedSearchStore::save(const SavedSearch& search, QString* message) {
  return update(
      [&](QVector<SavedSearch>& all) {
        SavedSearch s = search;
        s.name = s.name.trimmed();
        s.mode = validMode(s.mode);
        s.everyHours = std::clamp(s.everyHours, kWatchMinHours, kWatchMaxHours);
        s.hitsPerEngine = std::max(1, s.hitsPerEngine);
        if (s.name.isEmpty()) return false;
        for (SavedSearch& old : all) {
          if (!sameSavedSearchName(old.name, s.name)) continue;
          if (s.seen.isEmpty()) s.seen = old.seen;
          if (!s.lastRun.isValid()) s.lastRun = old.lastRun;
          old = std::move(s);
          return true;
        }
        all.append(std::move(s));
        return true;
      },
      message);
}

// Returns true only when a search with that name existed and the file was written; if none is
// found, the change returns false.
bool SavedSearchStore::remove(const QString& name, QString* message) {
  bool found = false;
  const bool written = update(
      [&](QVector<SavedSearch>& all) {
        found = all.removeIf([&](const SavedSearch& s) { return sameSavedSearchName(s.name, name); }) > 0;
        return found;
      },
      message);
  return written && found;
}

// The target is rejected when it is empty or when it names another search. Because the source is
// matched first, renaming "haber" to "Haber" is allowed.
bool SavedSearchStore::rename(const QString& from, const QString& to, QString* message) {
  bool done = false;
  const bool written = update(
      [&](QVector<SavedSearch>& all) {
        const QString target = to.trimmed();
        if (target.isEmpty()) return false;
        SavedSearch* source = nullptr;
        for (SavedSearch& s : all) {
          if (sameSavedSearchName(s.name, from)) source = &s;
          else if (sameSavedSearchName(s.name, target)) return false;
        }
        if (!source) return false;
        source->name = target;
        done = true;
        return true;
      },
      message);
  return written && done;
}

// New addresses are appended in row order, and then the oldest keys are dropped from the front
// down to kWatchSeenCap; for example, with a cap of 3, five keys lose the first two. An unknown
// name makes the change return false and the call return false.
bool SavedSearchStore::recordRun(const QString& name, const QVector<ResultRow>& rows, const QDateTime& at,
                                 QString* message) {
  bool found = false;
  const bool written = update(
      [&](QVector<SavedSearch>& all) {
        for (SavedSearch& s : all) {
          if (!sameSavedSearchName(s.name, name)) continue;
          for (const ResultRow& fresh : newResultRows(rows, s.seenSet())) s.seen.append(watchAddressKey(fresh.url));
          if (s.seen.size() > kWatchSeenCap) s.seen.remove(0, s.seen.size() - kWatchSeenCap);
          s.lastRun = at.toUTC();
          found = true;
          return true;
        }
        return false;
      },
      message);
  return written && found;
}

}  // namespace turnavi
