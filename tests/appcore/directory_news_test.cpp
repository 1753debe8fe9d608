// The directory's new articles marked after each build, the visit remembered when the
// user looks, and the background refresh on its schedule (a clock the test moves)
// announcing favourites' new articles.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "appcore/directory_fixture.h"
#include "appcore/directory_news.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "directory/directory_model.h"
#include "directory/directory_source.h"
#include "directory/gazeteler_directory.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

using directory::DirectoryDocument;
using directory::DirectoryTreeModel;
using testing_directory::directoryOf;

QString u8(const char* s) { return QString::fromUtf8(s); }

// A clock the test moves by hand; a wake-up falls due as the time passes it.
class FakeClock : public WatchClock {
 public:
  QDateTime now() const override { return now_; }
  void wakeAt(const QDateTime& when, std::function<void()> wake) override {
    when_ = when;
    wake_ = when.isValid() ? std::move(wake) : nullptr;
  }
  void advanceMinutes(int minutes) {
    for (int i = 0; i < minutes; ++i) {
      now_ = now_.addSecs(60);
      if (wake_ && when_ <= now_) {
        auto wake = std::move(wake_);
        wake_ = nullptr;
        wake();
      }
    }
  }
  int minutesSinceStart() const { return static_cast<int>(start_.secsTo(now_) / 60); }

 private:
  QDateTime start_{QDate(2026, 12, 14), QTime(8, 0), Qt::UTC};
  QDateTime now_ = start_;
  QDateTime when_;
  std::function<void()> wake_;
};

// A source that finishes with the directory it is given (or fails), on the event loop.
class FakeSource : public directory::DirectorySource {
 public:
  FakeSource(std::shared_ptr<const DirectoryDocument> doc, bool* cancelled)
      : doc_(std::move(doc)), cancelled_(cancelled) {}
  void start() override {
    QTimer::singleShot(0, this, [this] {
      if (doc_)
        emit finished(doc_, {}, {});
      else
        emit failed(QStringLiteral("Sunucuya bağlanılamadı"), {});
    });
  }
  void cancel() override {
    *cancelled_ = true;
    doc_.reset();
  }

 private:
  std::shared_ptr<const DirectoryDocument> doc_;
  bool* cancelled_;
};

class News : public ::testing::Test {
 protected:
  News()
      : settings_(SettingsStore::atFile(dir_.filePath(QStringLiteral("Turnavi.conf")))),
        directory_(settings_),
        news_(directory_, settings_, clock_,
              [this] {
                ++sourcesMade_;
                refreshedAt_.append(clock_.minutesSinceStart());
                return std::make_unique<FakeSource>(next_, &cancelled_);
              },
              dir_.filePath(QStringLiteral("seen-articles.json"))) {}

  // A build as the user's own download makes it; waits for it.
  void buildShown(std::shared_ptr<const DirectoryDocument> doc) {
    QSignalSpy built(&directory_, &directory::GazetelerDirectory::built);
    ASSERT_TRUE(directory_.BuildGazetelerTreeFrom(std::move(doc)));
    ASSERT_TRUE(built.wait(5000));
  }
  // Waits until the background refresh has ended.
  void waitForRefresh() {
    for (int i = 0; i < 200 && news_.refreshing(); ++i) QTest::qWait(10);
    ASSERT_FALSE(news_.refreshing());
  }
  // The texts of the marked nodes, depth first.
  QStringList marked(const QModelIndex& parent = {}) {
    QStringList out;
    const DirectoryTreeModel* m = directory_.model();
    for (int r = 0; r < m->rowCount(parent); ++r) {
      const QModelIndex i = m->index(r, 0, parent);
      if (i.data(DirectoryTreeModel::NewRole).toBool()) out << i.data().toString();
      out << marked(i);
    }
    return out;
  }
  void setHours(const char* hours) {
    settings_.write(settings::kDirectoryRefreshHours, QString::fromUtf8(hours));
    news_.readSchedule();
  }

  QTemporaryDir dir_;
  SettingsStore settings_;
  directory::GazetelerDirectory directory_;
  FakeClock clock_;
  std::shared_ptr<const DirectoryDocument> next_;  // what the next background download gives
  int sourcesMade_ = 0;
  QList<int> refreshedAt_;  // minutes since the start
  bool cancelled_ = false;
  DirectoryNews news_;
};

const auto kMorning = [] {
  return directoryOf({{"g1", "1", "Sabah haberi", "http://a.com/1"}, {"g2", "2", "Gündem haberi", "http://a.com/2"}});
};
const auto kNoon = [] {
  return directoryOf({{"g1", "1", "Sabah haberi", "http://a.com/1"},
                      {"g2", "2", "Gündem haberi", "http://a.com/2"},
                      {"g3", "2", "Öğle haberi", "https://www.a.com/3/"}});
};

TEST_F(News, TheFirstDirectoryEverMarksNothingAndIsTheFirstVisit) {
  buildShown(kMorning());
  EXPECT_TRUE(marked().isEmpty());
  EXPECT_TRUE(news_.store().read().visitedBefore);
  EXPECT_FALSE(news_.visitPending());
}

TEST_F(News, ArticlesSinceTheLastVisitAreMarkedWithTheBranchesAboveThem) {
  buildShown(kMorning());
  buildShown(kNoon());
  EXPECT_EQ(marked(), QStringList({u8("Ulusal Gazeteler"), u8("Yeni Gündem"), u8("Gündem"), u8("Öğle haberi")}));
  // Not looked at yet: the next build still compares with the morning's visit.
  buildShown(directoryOf({{"g3", "2", "Öğle haberi", "http://a.com/3"}, {"g4", "1", "Akşam haberi", "http://a.com/4"}}));
  EXPECT_EQ(marked(), QStringList({u8("Ulusal Gazeteler"), u8("Sabah Postası"), u8("Gündem"), u8("Akşam haberi"),
                                   u8("Yeni Gündem"), u8("Gündem"), u8("Öğle haberi")}));
  // Looked at: the next build marks only what came after.
  news_.visited();
  buildShown(directoryOf({{"g3", "2", "Öğle haberi", "http://a.com/3"}, {"g4", "1", "Akşam haberi", "http://a.com/4"},
                          {"g5", "1", "Gece haberi", "http://a.com/5"}}));
  EXPECT_EQ(marked(), QStringList({u8("Ulusal Gazeteler"), u8("Sabah Postası"), u8("Gündem"), u8("Gece haberi")}));
}

TEST_F(News, AFavouriteBranchAddedLaterShowsTheMarksAndARemovedOneTakesThemAway) {
  buildShown(kMorning());
  buildShown(kNoon());
  directory_.GazeteAddToFavorite(directory_.model()->tree().find(QStringLiteral("G2")));
  EXPECT_EQ(marked(), QStringList({u8("Favori Kaynaklar"), u8("Yeni Gündem"), u8("Gündem"), u8("Öğle haberi"),
                                   u8("Ulusal Gazeteler"), u8("Yeni Gündem"), u8("Gündem"), u8("Öğle haberi")}));
  directory_.RemoveFavoriteGazete(directory_.model()->tree().find(QStringLiteral("FG2")));
  EXPECT_EQ(marked(), QStringList({u8("Ulusal Gazeteler"), u8("Yeni Gündem"), u8("Gündem"), u8("Öğle haberi")}));
}

TEST_F(News, TheRefreshIsOffUnlessTheSettingsAskForOneToTwentyFourHours) {
  for (const char* hours : {"", "0", "25", "-3", "iki"}) {
    setHours(hours);
    EXPECT_EQ(news_.everyHours(), 0) << hours;
    EXPECT_FALSE(news_.nextRefresh().isValid()) << hours;
  }
  clock_.advanceMinutes(3 * 24 * 60);
  EXPECT_EQ(sourcesMade_, 0);
}

TEST_F(News, TheRefreshComesEveryItsHoursAfterTheLastDownloadWhoeverMadeIt) {
  next_ = kMorning();
  setHours("3");
  clock_.advanceMinutes(3 * 60);
  waitForRefresh();
  EXPECT_EQ(refreshedAt_, QList<int>{180});
  // The user's own download at 4 h: the next background one at 7 h, not 6 h.
  clock_.advanceMinutes(60);
  news_.noteForegroundDownload(true);
  news_.noteForegroundDownload(false);
  clock_.advanceMinutes(2 * 60 + 59);
  EXPECT_EQ(refreshedAt_, QList<int>{180});
  clock_.advanceMinutes(1);
  waitForRefresh();
  EXPECT_EQ(refreshedAt_, (QList<int>{180, 420}));
  // Off again: none more.
  setHours("0");
  clock_.advanceMinutes(24 * 60);
  EXPECT_EQ(refreshedAt_, (QList<int>{180, 420}));
}

TEST_F(News, NoRefreshStartsWhileTheUsersDownloadRunsAndTheirDownloadCancelsARunningOne) {
  next_ = kMorning();
  setHours("1");
  news_.noteForegroundDownload(true);
  clock_.advanceMinutes(90);
  EXPECT_EQ(sourcesMade_, 0);
  news_.noteForegroundDownload(false);
  ASSERT_TRUE(news_.refreshNow());
  EXPECT_FALSE(news_.refreshNow());  // one at a time
  news_.noteForegroundDownload(true);
  EXPECT_TRUE(cancelled_);
  EXPECT_FALSE(news_.refreshing());
  QTest::qWait(50);
  EXPECT_EQ(directory_.GazetelerDocument(), nullptr);  // the cancelled one built nothing
}

TEST_F(News, ARefreshAnnouncesNewArticlesOfFavouritesOnceAndMarksTheRest) {
  buildShown(kMorning());
  settings_.write(settings::kFavoriteSources, QStringLiteral("2"));
  QSignalSpy told(&news_, &DirectoryNews::favoriteArticlesArrived);
  next_ = directoryOf({{"g1", "1", "Sabah haberi", "http://a.com/1"},
                       {"g3", "2", "Favori gazetenin yenisi", "http://a.com/3"},
                       {"g4", "1", "Başka gazetenin yenisi", "http://a.com/4"}});
  ASSERT_TRUE(news_.refreshNow());
  waitForRefresh();
  ASSERT_EQ(told.size(), 1);
  const auto articles = told.at(0).at(0).value<QVector<FavoriteArticle>>();
  ASSERT_EQ(articles.size(), 1);
  EXPECT_EQ(articles.first().title, u8("Favori gazetenin yenisi"));
  EXPECT_TRUE(marked().contains(u8("Başka gazetenin yenisi")));
  EXPECT_TRUE(news_.visitPending());
  // The same again before the user looked: marked still, not announced twice.
  ASSERT_TRUE(news_.refreshNow());
  waitForRefresh();
  EXPECT_EQ(told.size(), 1);
  EXPECT_TRUE(marked().contains(u8("Favori gazetenin yenisi")));
}

TEST_F(News, AFailedRefreshLeavesTheTreeAndSaysWhy) {
  buildShown(kMorning());
  QSignalSpy failed(&news_, &DirectoryNews::refreshFailed);
  next_.reset();
  ASSERT_TRUE(news_.refreshNow());
  waitForRefresh();
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).at(0).toString(), u8("Sunucuya bağlanılamadı"));
  EXPECT_EQ(directory_.GazetelerDocument()->itemCount(), 2u);
}

}  // namespace
}  // namespace turnavi
