// New articles of the newspapers directory and the store of seen ones; see new_articles.h.
#include "appcore/new_articles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "core/json_store.h"
#include "search/saved_searches.h"

namespace turnavi {
namespace {

using directory::DirectoryDocument;
using directory::filled;
using directory::Item;
using directory::text;

// How many articles an announcement names.
constexpr int kNoticeNames = 3;

JsonStoreFile storeFile(const QString& path) {
  return {path, QLatin1String("articles"), QStringLiteral("yazı listesi yok")};
}

QString damagedText(const QString& path, const QString& why) {
  return QStringLiteral("Görülen yazılar dosyası okunamadı (%1): %2. Yeni yazılar bir sonraki ziyaretten "
                        "itibaren işaretlenecek.")
      .arg(why, QDir::toNativeSeparators(path));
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
  const JsonStoreRead r = storeFile(path_).read();
  Contents c;
  if (!r.damage.isEmpty()) {
    c.problem = damagedText(path_, r.damage);
    return c;
  }
  if (!r.exists) return c;
  for (const QJsonValue& v : r.root.value(QLatin1String("articles")).toArray())
    if (v.isString() && !v.toString().isEmpty()) c.seen.append(v.toString());
  c.visited = QDateTime::fromString(r.root.value(QLatin1String("visited")).toString(), Qt::ISODate);
  if (c.visited.isValid()) c.visited = c.visited.toUTC();
  c.visitedBefore = true;
  return c;
}

bool SeenArticleStore::recordVisit(const QStringList& keys, const QDateTime& at, QString* message) {
  JsonStoreTexts texts;
  texts.folderNotMade = QStringLiteral("Görülen yazıların klasörü oluşturulamadı: %1");
  texts.busy = QStringLiteral("Görülen yazılar dosyası şu anda başka bir Turnavi tarafından yazılıyor: %1");
  texts.notWritten = QStringLiteral("Görülen yazılar dosyası yazılamadı (%1): %2");
  texts.damaged = [this](const QString& why) { return damagedText(path_, why); };
  return storeFile(path_).update(
      texts,
      [&](const JsonStoreRead& current, QJsonObject& next) {
        // This visit's addresses whole, then the older ones, newest first, up to the cap.
        QStringList seen;
        QSet<QString> taken;
        for (const QString& key : keys) {
          if (key.isEmpty() || taken.contains(key)) continue;
          taken.insert(key);
          seen.append(key);
        }
        int older = 0;
        for (const QJsonValue& v : current.root.value(QLatin1String("articles")).toArray()) {
          if (older >= kSeenArticlesCap) break;
          const QString key = v.toString();
          if (key.isEmpty() || taken.contains(key)) continue;
          taken.insert(key);
          seen.append(key);
          ++older;
        }
        next = QJsonObject{{QStringLiteral("visited"), at.toUTC().toString(Qt::ISODate)},
                           {QStringLiteral("articles"), QJsonArray::fromStringList(seen)}};
        return true;
      },
      message);
}

}  // namespace turnavi
