// New articles of the newspapers directory and the store of seen ones; see new_articles.h.
#include "appcore/new_articles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include "core/file_problem.h"
#include "core/text_files.h"
#include "search/saved_searches.h"

namespace turnavi {
namespace {

using directory::DirectoryDocument;
using directory::filled;
using directory::Item;
using directory::text;

// Largest store file read; a larger one is taken as damaged.
constexpr qint64 kMaxStoreBytes = qint64(32) * 1024 * 1024;
// How long a writer waits for another to finish.
constexpr int kLockWaitMs = 10'000;
// How many articles an announcement names.
constexpr int kNoticeNames = 3;

struct FileRead {
  QStringList seen;
  QDateTime visited;
  bool visitedBefore = false;
  QString damage;  // empty when the file read well or is missing
};

FileRead readFile(const QString& path) {
  FileRead r;
  if (!QFileInfo::exists(path)) return r;
  FileReadProblem problem = FileReadProblem::None;
  const QByteArray bytes = ReadRegularFile(path, kMaxStoreBytes, &problem);
  if (problem == FileReadProblem::Missing) return r;
  if (problem != FileReadProblem::None) {
    r.damage = problem == FileReadProblem::TooLarge ? QStringLiteral("dosya çok büyük") : fileReadProblemText(path);
    return r;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  const QJsonValue list = doc.object().value(QLatin1String("articles"));
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !list.isArray()) {
    r.damage = error.error != QJsonParseError::NoError
                   ? QStringLiteral("%1. baytta okunamayan içerik").arg(error.offset + 1)
                   : QStringLiteral("yazı listesi yok");
    return r;
  }
  for (const QJsonValue& v : list.toArray())
    if (v.isString() && !v.toString().isEmpty()) r.seen.append(v.toString());
  r.visited = QDateTime::fromString(doc.object().value(QLatin1String("visited")).toString(), Qt::ISODate);
  if (r.visited.isValid()) r.visited = r.visited.toUTC();
  r.visitedBefore = true;
  return r;
}

QString damagedText(const QString& path, const QString& why) {
  return QStringLiteral("Görülen yazılar dosyası okunamadı (%1): %2. Yeni yazılar bir sonraki ziyaretten "
                        "itibaren işaretlenecek.")
      .arg(why, QDir::toNativeSeparators(path));
}

void setMessage(QString* message, const QString& value) {
  if (message) *message = value;
}

bool isFavorite(const Item& item, const QSet<QString>& newspapers, const QSet<QString>& columnists) {
  if (newspapers.contains(text(item.k))) return true;
  return filled(item.y) && filled(item.yi) && columnists.contains(text(item.yi));
}

QSet<QString> idSet(const QString& list) {
  const QStringList ids = directory::splitList(list);
  return QSet<QString>(ids.cbegin(), ids.cend());
}

}  // namespace

QString articleAddressKey(const QString& url) { return watchAddressKey(url); }

QStringList articleAddressKeys(const DirectoryDocument& doc) {
  QStringList out;
  QSet<QString> taken;
  for (const Item& item : doc.allItems()) {
    if (!filled(item.u)) continue;
    const QString key = articleAddressKey(text(item.u));
    if (key.isEmpty() || taken.contains(key)) continue;
    taken.insert(key);
    out.append(key);
  }
  return out;
}

QSet<QString> newArticleIds(const DirectoryDocument& doc, const QSet<QString>& seen, bool visitedBefore) {
  QSet<QString> out;
  if (!visitedBefore) return out;
  for (const Item& item : doc.allItems()) {
    if (!filled(item.id) || !filled(item.u)) continue;
    const QString key = articleAddressKey(text(item.u));
    if (!key.isEmpty() && !seen.contains(key)) out.insert(text(item.id));
  }
  return out;
}

QVector<FavoriteArticle> favoriteArticles(const DirectoryDocument& doc, const QSet<QString>& ids,
                                          const directory::FavoriteLists& favorites) {
  QVector<FavoriteArticle> out;
  if (ids.isEmpty()) return out;
  const QSet<QString> newspapers = idSet(favorites.sources);
  const QSet<QString> columnists = idSet(favorites.authers);
  QSet<QString> taken;
  for (const Item& item : doc.allItems()) {
    if (!filled(item.id) || !filled(item.c)) continue;
    const QString id = text(item.id);
    if (!ids.contains(id) || taken.contains(id) || !isFavorite(item, newspapers, columnists)) continue;
    taken.insert(id);
    const directory::Newspaper* paper = filled(item.k) ? doc.newspaper(item.k) : nullptr;
    const QString caption = paper && filled(paper->caption) ? text(paper->caption) : text(item.k);
    out.append({id, text(item.c), caption, filled(item.y) ? text(item.y) : QString()});
  }
  return out;
}

ArticleNotice favoriteArticlesNotice(const QVector<FavoriteArticle>& articles) {
  ArticleNotice n;
  n.title = QStringLiteral("Turnavi: yeni yazılar");
  n.text = QStringLiteral("Favori gazete ve yazarlarınızda %1 yeni yazı var.").arg(articles.size());
  for (int i = 0; i < articles.size() && i < kNoticeNames; ++i) {
    const FavoriteArticle& a = articles[i];
    const QString who = a.columnist.isEmpty() ? a.newspaper : a.columnist;
    n.text += QStringLiteral("\n%1: %2").arg(who, a.title);
  }
  if (articles.size() > kNoticeNames) n.text += QStringLiteral("\n…");
  return n;
}

QString defaultSeenArticlesPath() {
  return QFileInfo(defaultSavedSearchesPath()).absolutePath() + QStringLiteral("/seen-articles.json");
}

SeenArticleStore::SeenArticleStore(QString path) : path_(std::move(path)) {}

SeenArticleStore::Contents SeenArticleStore::read() const {
  FileRead r = readFile(path_);
  Contents c;
  c.seen = std::move(r.seen);
  c.visited = r.visited;
  c.visitedBefore = r.visitedBefore;
  if (!r.damage.isEmpty()) c.problem = damagedText(path_, r.damage);
  return c;
}

bool SeenArticleStore::recordVisit(const QStringList& keys, const QDateTime& at, QString* message) {
  setMessage(message, QString());
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    setMessage(message, QStringLiteral("Görülen yazıların klasörü oluşturulamadı: %1")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    return false;
  }
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    setMessage(message, QStringLiteral("Görülen yazılar dosyası şu anda başka bir Turnavi tarafından yazılıyor: %1")
                            .arg(QDir::toNativeSeparators(path_)));
    return false;
  }
  const FileRead current = readFile(path_);
  QString notice;
  if (!current.damage.isEmpty()) {
    // Kept aside rather than overwritten, as the saved searches' file is.
    const QString aside = damagedCopyPath(path_);
    if (!QFile::rename(path_, aside)) {
      setMessage(message, damagedText(path_, current.damage) +
                              QStringLiteral(" Dosya kenara alınamadığı için değiştirilmedi."));
      return false;
    }
    notice = damagedText(path_, current.damage) +
             QStringLiteral(" Bozuk dosya %1 olarak saklandı.").arg(QDir::toNativeSeparators(aside));
  }
  // This visit's addresses whole, then the older ones, newest first, up to the cap.
  QStringList seen;
  QSet<QString> taken;
  for (const QString& key : keys) {
    if (key.isEmpty() || taken.contains(key)) continue;
    taken.insert(key);
    seen.append(key);
  }
  int older = 0;
  for (const QString& key : current.seen) {
    if (older >= kSeenArticlesCap) break;
    if (taken.contains(key)) continue;
    taken.insert(key);
    seen.append(key);
    ++older;
  }
  QJsonObject root{{QStringLiteral("visited"), at.toUTC().toString(Qt::ISODate)},
                   {QStringLiteral("articles"), QJsonArray::fromStringList(seen)}};
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 ||
      !file.commit()) {
    setMessage(message, QStringLiteral("Görülen yazılar dosyası yazılamadı (%1): %2")
                            .arg(fileProblemText(path_, file.error()), QDir::toNativeSeparators(path_)));
    return false;
  }
  setMessage(message, notice);
  return true;
}

}  // namespace turnavi
