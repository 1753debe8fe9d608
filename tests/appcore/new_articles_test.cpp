// Which of the directory's articles are new since the last visit, which of them a
// favourite wrote or published, and the store that remembers the visits.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

#include "appcore/directory_fixture.h"
#include "appcore/new_articles.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

using testing_directory::directoryOf;

QString u8(const char* s) { return QString::fromUtf8(s); }

QSet<QString> keysOf(std::initializer_list<const char*> urls) {
  QSet<QString> out;
  for (const char* u : urls) out.insert(articleAddressKey(u8(u)));
  return out;
}

// --- What counts as new ---

struct NewCase {
  const char* name;
  const char* seenUrl;   // what the last visit had
  const char* shownUrl;  // the article's address now
  bool isNew;
};

class WhatIsNew : public ::testing::TestWithParam<NewCase> {};

TEST_P(WhatIsNew, AnAddressCountsAsSeenWhateverItsSchemeWwwOrTrailingSlash) {
  const auto doc = directoryOf({{"g1", "1", "Haber", GetParam().shownUrl}});
  const QSet<QString> fresh = newArticleIds(*doc, keysOf({GetParam().seenUrl}), true);
  EXPECT_EQ(fresh.contains(QStringLiteral("g1")), GetParam().isNew);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WhatIsNew,
    ::testing::Values(NewCase{"Same", "http://gazete.com.tr/a/1", "http://gazete.com.tr/a/1", false},
                      NewCase{"Https", "http://gazete.com.tr/a/1", "https://gazete.com.tr/a/1", false},
                      NewCase{"Www", "http://gazete.com.tr/a/1", "http://www.gazete.com.tr/a/1", false},
                      NewCase{"TrailingSlash", "http://gazete.com.tr/a/1", "http://gazete.com.tr/a/1/", false},
                      NewCase{"HostCase", "http://gazete.com.tr/a/1", "http://GAZETE.com.tr/a/1", false},
                      NewCase{"Fragment", "http://gazete.com.tr/a/1", "http://gazete.com.tr/a/1#yorumlar", false},
                      NewCase{"OtherPath", "http://gazete.com.tr/a/1", "http://gazete.com.tr/a/2", true},
                      NewCase{"OtherQuery", "http://gazete.com.tr/a?id=1", "http://gazete.com.tr/a?id=2", true},
                      NewCase{"OtherHost", "http://gazete.com.tr/a/1", "http://haber.com.tr/a/1", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewArticles, TheFirstVisitMarksNothingAndAnArticleWithoutAddressIsNeverNew) {
  const auto doc = directoryOf({{"g1", "1", "Bir", "http://a.com/1"}, {"g2", "1", "İki", ""}});
  EXPECT_TRUE(newArticleIds(*doc, {}, false).isEmpty());
  EXPECT_EQ(newArticleIds(*doc, {}, true), QSet<QString>{QStringLiteral("g1")});
}

TEST(NewArticles, TwoItemsOfOneAddressAreBothNewAndItsKeyIsListedOnce) {
  const auto doc = directoryOf({{"g1", "1", "Bir", "http://a.com/1"},
                                {"g2", "2", "Bir, öbür gazetede", "https://www.a.com/1/"},
                                {"g3", "2", "Eski", "http://a.com/eski"}});
  EXPECT_EQ(newArticleIds(*doc, keysOf({"http://a.com/eski"}), true),
            QSet<QString>({QStringLiteral("g1"), QStringLiteral("g2")}));
  EXPECT_EQ(articleAddressKeys(*doc),
            QStringList({articleAddressKey(QStringLiteral("http://a.com/1")), articleAddressKey(QStringLiteral("http://a.com/eski"))}));
}

// --- Favourites among them ---

TEST(FavoriteArticles, ThoseOfAFavouriteNewspaperOrColumnistInDirectoryOrder) {
  const auto doc = directoryOf({
      {"g1", "1", "Gazetenin haberi", "http://a.com/1"},
      {"g2", "2", "Başka gazetenin haberi", "http://a.com/2"},
      {"g3", "2", "Sevilen yazarın yazısı", "http://a.com/3", "Ayşe Yılmaz", "y7"},
      {"g4", "2", "Başka yazarın yazısı", "http://a.com/4", "Can Demir", "y8"},
      {"g5", "1", "Eski haber", "http://a.com/5"},
  });
  const QSet<QString> fresh{QStringLiteral("g1"), QStringLiteral("g2"), QStringLiteral("g3"), QStringLiteral("g4")};
  const QVector<FavoriteArticle> got = favoriteArticles(*doc, fresh, {QStringLiteral("y7"), QStringLiteral("1")});
  EXPECT_EQ(got, (QVector<FavoriteArticle>{{QStringLiteral("g1"), u8("Gazetenin haberi"), u8("Sabah Postası"), {}},
                                           {QStringLiteral("g3"), u8("Sevilen yazarın yazısı"), u8("Yeni Gündem"),
                                            u8("Ayşe Yılmaz")}}));
  EXPECT_TRUE(favoriteArticles(*doc, fresh, {}).isEmpty());
}

TEST(FavoriteArticles, TheNoticeCountsThemAndNamesTheFirstThree) {
  QVector<FavoriteArticle> articles;
  for (int i = 1; i <= 4; ++i)
    articles.append({QStringLiteral("g%1").arg(i), QStringLiteral("Başlık %1").arg(i), u8("Sabah Postası"),
                     i == 2 ? u8("Ayşe Yılmaz") : QString()});
  const ArticleNotice n = favoriteArticlesNotice(articles);
  EXPECT_EQ(n.title, u8("Turnavi: yeni yazılar"));
  EXPECT_EQ(n.text, u8("Favori gazete ve yazarlarınızda 4 yeni yazı var.\nSabah Postası: Başlık 1\n"
                       "Ayşe Yılmaz: Başlık 2\nSabah Postası: Başlık 3\n…"));
}

// --- The store ---

class SeenStore : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("seen-articles.json")); }
  QTemporaryDir dir_;
  QDateTime at_{QDate(2026, 12, 14), QTime(7, 30), Qt::UTC};
};

TEST_F(SeenStore, AMissingFileIsNoVisitAndAVisitComesBackWithItsTime) {
  SeenArticleStore store(path());
  EXPECT_FALSE(store.read().visitedBefore);
  ASSERT_TRUE(store.recordVisit({QStringLiteral("a.com/1"), QStringLiteral("a.com/2")}, at_));
  const SeenArticleStore::Contents c = SeenArticleStore(path()).read();
  EXPECT_TRUE(c.visitedBefore);
  EXPECT_EQ(c.visited, at_);
  EXPECT_EQ(c.seen, QStringList({QStringLiteral("a.com/1"), QStringLiteral("a.com/2")}));
  EXPECT_TRUE(c.problem.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".lock")));
}

TEST_F(SeenStore, ALaterVisitGoesFirstAndKeepsTheEarlierAddressesOnce) {
  SeenArticleStore store(path());
  ASSERT_TRUE(store.recordVisit({QStringLiteral("a.com/1"), QStringLiteral("a.com/2")}, at_));
  ASSERT_TRUE(store.recordVisit({QStringLiteral("a.com/3"), QStringLiteral("a.com/2")}, at_.addSecs(3600)));
  EXPECT_EQ(store.read().seen,
            QStringList({QStringLiteral("a.com/3"), QStringLiteral("a.com/2"), QStringLiteral("a.com/1")}));
}

TEST_F(SeenStore, TheOldestBeyondTheCapAreForgottenButNeverTheVisitBeingRecorded) {
  SeenArticleStore store(path());
  QStringList old;
  for (int i = 0; i < kSeenArticlesCap + 10; ++i) old.append(QStringLiteral("eski.com/%1").arg(i));
  ASSERT_TRUE(store.recordVisit(old, at_));  // one visit larger than the cap is kept whole
  EXPECT_EQ(store.read().seen.size(), kSeenArticlesCap + 10);
  ASSERT_TRUE(store.recordVisit({QStringLiteral("yeni.com/1")}, at_.addSecs(60)));
  const QStringList seen = store.read().seen;
  ASSERT_EQ(seen.size(), kSeenArticlesCap + 1);
  EXPECT_EQ(seen.first(), QStringLiteral("yeni.com/1"));
  EXPECT_EQ(seen.last(), QStringLiteral("eski.com/%1").arg(kSeenArticlesCap - 1));
}

TEST_F(SeenStore, ADamagedFileReadsAsNoVisitWithAMessageAndIsKeptAsideByTheNextVisit) {
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"articles\": [\"a.com/1\", ");  // cut short
  }
  SeenArticleStore store(path());
  const SeenArticleStore::Contents c = store.read();
  EXPECT_FALSE(c.visitedBefore);
  EXPECT_TRUE(c.problem.contains(u8("okunamadı"))) << c.problem.toStdString();
  QString message;
  ASSERT_TRUE(store.recordVisit({QStringLiteral("a.com/2")}, at_, &message));
  EXPECT_TRUE(message.contains(QStringLiteral(".damaged"))) << message.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".damaged")));
  EXPECT_EQ(store.read().seen, QStringList{QStringLiteral("a.com/2")});
}

TEST_F(SeenStore, TwoWritersAtOnceLoseNoVisit) {
  // Two windows (two settings files) recording at the same moment: every address of
  // either is in the file afterwards.
  constexpr int kEach = 15;
  auto writer = [this](const QString& who) {
    SeenArticleStore store(path());
    for (int i = 0; i < kEach; ++i) store.recordVisit({QStringLiteral("%1/%2").arg(who).arg(i)}, at_);
  };
  std::thread a(writer, QStringLiteral("a.com"));
  std::thread b(writer, QStringLiteral("b.com"));
  a.join();
  b.join();
  const QStringList seen = SeenArticleStore(path()).read().seen;
  EXPECT_EQ(seen.size(), 2 * kEach);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_TRUE(seen.contains(QStringLiteral("a.com/%1").arg(i)));
    EXPECT_TRUE(seen.contains(QStringLiteral("b.com/%1").arg(i)));
  }
}

TEST_F(SeenStore, AnUnwritableFolderFailsWithAMessage) {
  QFile blocker(dir_.filePath(QStringLiteral("dosya")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SeenArticleStore store(dir_.filePath(QStringLiteral("dosya/seen-articles.json")));
  QString message;
  EXPECT_FALSE(store.recordVisit({QStringLiteral("a.com/1")}, at_, &message));
  EXPECT_FALSE(message.isEmpty());
}

}  // namespace
}  // namespace turnavi
