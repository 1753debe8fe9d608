// The newspapers directory's articles that arrived since the user's last visit: which
// they are, which of them belong to a favourite newspaper or columnist, and the store
// that remembers what the user has seen.
//
// A visit is a directory the user saw (a download of theirs, or a background refresh
// once the newspapers tab was looked at). The store keeps the addresses of the visited
// directories' articles, compared as the watches compare hits (watchAddressKey: scheme,
// "www.", default port, trailing slash and fragment do not count), in one JSON file
// beside the saved searches (~/.local/share/Turnavi/seen-articles.json). An article is
// new when its address is not in the store; before the first visit nothing is new
// (else every article would be).
//
//   SeenArticleStore store;
//   const SeenArticleStore::Contents seen = store.read();
//   model.setNewArticles(newArticleIds(*doc, seen.seenSet(), seen.visitedBefore));
//   ...the user looks at the tree...
//   store.recordVisit(articleAddressKeys(*doc), now);
//
// Written like the saved searches: read-modify-write under <file>.lock, through
// QSaveFile, so the window and a second window never lose a visit, and a crash leaves
// the old file whole. The store forgets the oldest addresses beyond kSeenArticlesCap,
// never those of the visit being recorded.
#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "directory/directory_build.h"
#include "directory/directory_document.h"

namespace turnavi {

// Addresses kept besides those of the last visit.
inline constexpr int kSeenArticlesCap = 20000;

// The form an article's address is remembered in (the watches' form).
QString articleAddressKey(const QString& url);

// The address keys of the directory's articles, each once, in directory order; articles
// without an address are left out.
QStringList articleAddressKeys(const directory::DirectoryDocument& doc);

// The ids of the directory's articles whose address is not among `seen`. Before the
// first visit (`visitedBefore` false) none; an article without an address is never new.
QSet<QString> newArticleIds(const directory::DirectoryDocument& doc, const QSet<QString>& seen, bool visitedBefore);

// A new article of a favourite newspaper or columnist, as an announcement names it.
struct FavoriteArticle {
  QString id;
  QString title;
  QString newspaper;  // the newspaper's caption (its id when it has none)
  QString columnist;  // empty for a plain article

  friend bool operator==(const FavoriteArticle&, const FavoriteArticle&) = default;
};

// Of the articles `ids`, those of a favourite newspaper or by a favourite columnist,
// in directory order, each article once.
QVector<FavoriteArticle> favoriteArticles(const directory::DirectoryDocument& doc, const QSet<QString>& ids,
                                          const directory::FavoriteLists& favorites);

// The announcement of new favourite articles: a title and a text naming the first few.
struct ArticleNotice {
  QString title;
  QString text;
};
ArticleNotice favoriteArticlesNotice(const QVector<FavoriteArticle>& articles);

// "seen-articles.json" beside the saved searches.
QString defaultSeenArticlesPath();

class SeenArticleStore {
 public:
  explicit SeenArticleStore(QString path = defaultSeenArticlesPath());

  struct Contents {
    QStringList seen;            // address keys, the last visit's first
    QDateTime visited;           // the last visit (UTC); invalid before the first
    bool visitedBefore = false;  // a visit was recorded
    QString problem;             // why the file read as empty (Turkish); empty when it read well
    QSet<QString> seenSet() const { return QSet<QString>(seen.cbegin(), seen.cend()); }
  };
  // A missing file is no visit yet; a damaged one too, with a problem (the next visit
  // writes a fresh file, the damaged one kept aside as <file>.damaged).
  Contents read() const;

  // The user saw a directory of these address keys at `at`: they go first, the older
  // ones after them up to the cap. False with `message` (Turkish) when the lock cannot
  // be had or the file cannot be written.
  bool recordVisit(const QStringList& keys, const QDateTime& at, QString* message = nullptr);

  QString path() const { return path_; }

 private:
  QString path_;
};

}  // namespace turnavi
