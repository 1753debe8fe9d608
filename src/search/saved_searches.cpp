// The saved searches and watches store; see saved_searches.h.
#include "search/saved_searches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

#include "core/file_problem.h"
#include "core/text_files.h"
#include "core/turkish_text.h"
#include "search/engine_loader.h"

namespace turnavi {
namespace {

// Largest store file read; a larger one is taken as damaged.
constexpr qint64 kMaxStoreBytes = qint64(32) * 1024 * 1024;
// How long a writer waits for another to finish.
constexpr int kLockWaitMs = 10'000;

QString validMode(const QString& mode) {
  const QString upper = mode.trimmed().toUpper();
  for (const char* known : {"AND", "OR", "ORDER"})
    if (upper == QLatin1String(known)) return upper;
  return QStringLiteral("AND");
}

QStringList stringArray(const QJsonValue& value) {
  QStringList out;
  for (const QJsonValue& v : value.toArray())
    if (v.isString()) out.append(v.toString());
  return out;
}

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

// Reads the file: the searches, whether it exists, and why it is damaged (empty when not).
struct FileRead {
  QVector<SavedSearch> searches;
  bool exists = false;
  QString damage;
};

FileRead readFile(const QString& path) {
  FileRead r;
  if (!QFileInfo::exists(path)) return r;
  r.exists = true;
  FileReadProblem problem = FileReadProblem::None;
  const QByteArray bytes = ReadRegularFile(path, kMaxStoreBytes, &problem);
  if (problem == FileReadProblem::Missing) {
    r.exists = false;
    return r;
  }
  if (problem != FileReadProblem::None) {
    r.damage = problem == FileReadProblem::TooLarge ? QStringLiteral("dosya çok büyük") : fileReadProblemText(path);
    return r;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  const QJsonValue list = doc.object().value(QLatin1String("searches"));
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !list.isArray()) {
    r.damage = error.error != QJsonParseError::NoError
                   ? QStringLiteral("%1. baytta okunamayan içerik").arg(error.offset + 1)
                   : QStringLiteral("kayıtlı arama listesi yok");
    return r;
  }
  for (const QJsonValue& v : list.toArray()) {
    SavedSearch s = fromJson(v.toObject());
    if (s.name.isEmpty()) continue;
    const bool taken = std::any_of(r.searches.cbegin(), r.searches.cend(),
                                   [&](const SavedSearch& o) { return sameSavedSearchName(o.name, s.name); });
    if (!taken) r.searches.append(std::move(s));
  }
  return r;
}

QString damagedText(const QString& path, const QString& why) {
  return QStringLiteral("Kayıtlı aramalar dosyası okunamadı (%1): %2. Kayıtlı arama yokmuş gibi devam ediliyor.")
      .arg(why, QDir::toNativeSeparators(path));
}

void setMessage(QString* message, const QString& text) {
  if (message) *message = text;
}

}  // namespace

// A free name for the damaged file kept aside: <path>.damaged, else .damaged-2, ...
QString damagedCopyPath(const QString& path) {
  QString candidate = path + QStringLiteral(".damaged");
  for (int n = 2; QFileInfo::exists(candidate); ++n) candidate = path + QStringLiteral(".damaged-%1").arg(n);
  return candidate;
}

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

bool sameSavedSearchName(const QString& a, const QString& b) {
  return turkishLower(a.trimmed()) == turkishLower(b.trimmed());
}

QString defaultSavedSearchesPath() {
  return QFileInfo(UserEnginesFolder()).absolutePath() + QStringLiteral("/saved-searches.json");
}

SavedSearchStore::SavedSearchStore(QString path) : path_(std::move(path)) {}

SavedSearchStore::Contents SavedSearchStore::read() const {
  FileRead r = readFile(path_);
  Contents c;
  c.searches = std::move(r.searches);
  if (!r.damage.isEmpty()) c.problem = damagedText(path_, r.damage);
  return c;
}

std::optional<SavedSearch> SavedSearchStore::find(const QString& name) const {
  for (const SavedSearch& s : read().searches)
    if (sameSavedSearchName(s.name, name)) return s;
  return std::nullopt;
}

bool SavedSearchStore::update(const std::function<bool(QVector<SavedSearch>&)>& change, QString* message) {
  setMessage(message, QString());
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    setMessage(message, QStringLiteral("Kayıtlı aramaların klasörü oluşturulamadı: %1")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    return false;
  }
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    setMessage(message, QStringLiteral("Kayıtlı aramalar dosyası şu anda başka bir Turnavi tarafından yazılıyor: %1")
                            .arg(QDir::toNativeSeparators(path_)));
    return false;
  }
  FileRead current = readFile(path_);
  QString notice;
  if (!current.damage.isEmpty()) {
    // Kept aside, never overwritten: the user may want what is left of it.
    const QString aside = damagedCopyPath(path_);
    if (!QFile::rename(path_, aside)) {
      setMessage(message, damagedText(path_, current.damage) +
                              QStringLiteral(" Dosya kenara alınamadığı için değiştirilmedi."));
      return false;
    }
    notice = damagedText(path_, current.damage) +
             QStringLiteral(" Bozuk dosya %1 olarak saklandı.").arg(QDir::toNativeSeparators(aside));
  }
  if (!change(current.searches)) {
    setMessage(message, notice);
    return true;
  }
  QJsonArray list;
  for (const SavedSearch& s : current.searches) list.append(toJson(s));
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(QJsonObject{{QStringLiteral("searches"), list}}).toJson(QJsonDocument::Indented)) < 0 ||
      !file.commit()) {
    setMessage(message, QStringLiteral("Kayıtlı aramalar dosyası yazılamadı (%1): %2")
                            .arg(fileProblemText(path_, file.error()), QDir::toNativeSeparators(path_)));
    return false;
  }
  setMessage(message, notice);
  return true;
}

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
