// The history of queries, the saved-search store shared by the window and the CLI, what
// counts as a new hit of a watch, and the watches' schedule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "search/saved_searches.h"
#include "search/search_history.h"
#include "search/watch_schedule.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QStringList u8List(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out.append(u8(s));
  return out;
}

// --- History ---

struct HistoryCase {
  const char* name;
  std::vector<const char*> searched;  // in the order searched
  std::vector<const char*> expected;  // newest first
};

class HistoryOrder : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryOrder, NewestFirstWithTurkishCaseFolded) {
  QStringList history;
  for (const char* q : GetParam().searched) history = withQueryAdded(history, u8(q));
  QStringList expected;
  for (const char* q : GetParam().expected) expected.append(u8(q));
  EXPECT_EQ(history, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryOrder,
    ::testing::Values(
        HistoryCase{"Newest", {"kitap", "haber"}, {"haber", "kitap"}},
        HistoryCase{"AgainMovesUp", {"kitap", "haber", "kitap"}, {"kitap", "haber"}},
        // Dotted capital İ is small i; plain I is dotless ı: one entry, as last typed.
        HistoryCase{"DottedI", {"istanbul", "İSTANBUL"}, {"İSTANBUL"}},
        HistoryCase{"DotlessI", {"ılık", "ILIK"}, {"ILIK"}},
        // "ISTANBUL" folds to "ıstanbul", another word than "istanbul".
        HistoryCase{"PlainCapitalIIsDotless", {"istanbul", "ISTANBUL"}, {"ISTANBUL", "istanbul"}},
        HistoryCase{"BlanksAroundTrimmed", {"  kitap ", "kitap"}, {"kitap"}},
        HistoryCase{"EmptyIgnored", {"kitap", "   ", ""}, {"kitap"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(History, KeepsTheFiftyNewest) {
  QStringList history;
  for (int i = 1; i <= 60; ++i) history = withQueryAdded(history, QStringLiteral("sorgu %1").arg(i));
  ASSERT_EQ(history.size(), 50);
  EXPECT_EQ(history.first(), QStringLiteral("sorgu 60"));
  EXPECT_EQ(history.last(), QStringLiteral("sorgu 11"));
}

TEST(History, MatchesWhatIsTypedFromTheStart) {
  const QStringList history = u8List({"İzmir otelleri", "ılıca", "izmir haberleri", "Ankara"});
  EXPECT_EQ(historyMatches(history, u8("izm")), u8List({"İzmir otelleri", "izmir haberleri"}));
  EXPECT_EQ(historyMatches(history, u8("IL")), u8List({"ılıca"}));
  EXPECT_EQ(historyMatches(history, u8("otel")), QStringList());
  EXPECT_EQ(historyMatches(history, QString()), history);
}

class HistorySettings : public ::testing::Test {
 protected:
  HistorySettings() : store_(SettingsStore::atFile(dir_.filePath(QStringLiteral("Turnavi.conf")))) {}
  QTemporaryDir dir_;
  SettingsStore store_;
};

TEST_F(HistorySettings, KeptAcrossStoresUntilCleared) {
  {
    SearchHistory history(store_);
    history.add(u8("güneş enerjisi"));
    history.add(u8("kitap|dergi"));  // the list separator of other settings is an ordinary character here
    store_.sync();
  }
  SettingsStore again = SettingsStore::atFile(dir_.filePath(QStringLiteral("Turnavi.conf")));
  SearchHistory history(again);
  EXPECT_EQ(history.entries(), u8List({"kitap|dergi", "güneş enerjisi"}));
  history.clear();
  EXPECT_EQ(history.entries(), QStringList());
}

TEST_F(HistorySettings, TurnedOffKeepsNothingAndForgets) {
  SearchHistory history(store_);
  history.add(u8("kitap"));
  history.setEnabled(false);
  EXPECT_EQ(history.entries(), QStringList());
  history.add(u8("haber"));
  EXPECT_EQ(history.entries(), QStringList());
  history.setEnabled(true);
  history.add(u8("haber"));
  EXPECT_EQ(history.entries(), u8List({"haber"}));
}

TEST_F(HistorySettings, DamagedValueReadsAsNoHistory) {
  for (const char* raw : {"[\"kitap\"", "kitap", "{\"a\":1}", "[1, null, \"\"]"}) {
    store_.write(settings::kSearchHistory, QString::fromUtf8(raw));
    EXPECT_EQ(SearchHistory(store_).entries(), QStringList()) << raw;
  }
  store_.write(settings::kSearchHistory, QStringLiteral("[1, \"kitap\"]"));
  EXPECT_EQ(SearchHistory(store_).entries(), u8List({"kitap"}));
}

// --- What counts as new ---

struct NewnessCase {
  const char* url;
  bool isNew;
};

class WatchNewness : public ::testing::TestWithParam<NewnessCase> {};

TEST_P(WatchNewness, AgainstAnAddressShownBefore) {
  // Shown before as "http://www.ornek.com.tr/haber/"
  const QSet<QString> seen{watchAddressKey(QStringLiteral("http://www.ornek.com.tr/haber/"))};
  ResultRow row;
  row.url = QString::fromUtf8(GetParam().url);
  EXPECT_EQ(newResultRows({row}, seen).size(), GetParam().isNew ? 1 : 0) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchNewness,
                         ::testing::Values(NewnessCase{"http://www.ornek.com.tr/haber/", false},
                                           NewnessCase{"https://www.ornek.com.tr/haber/", false},
                                           NewnessCase{"http://ornek.com.tr/haber", false},
                                           NewnessCase{"https://ornek.com.tr/haber", false},
                                           NewnessCase{"HTTP://WWW.Ornek.COM.tr/haber", false},
                                           NewnessCase{"http://www.ornek.com.tr:80/haber/", false},
                                           NewnessCase{"http://www.ornek.com.tr/haber/#yorumlar", false},
                                           NewnessCase{"  http://ornek.com.tr/haber  ", false},
                                           NewnessCase{"http://ornek.com.tr/Haber", true},
                                           NewnessCase{"http://ornek.com.tr/haber?sayfa=2", true},
                                           NewnessCase{"http://ornek.com.tr/haber/2", true},
                                           NewnessCase{"http://spor.ornek.com.tr/haber", true},
                                           NewnessCase{"http://ornek.com.tr:8080/haber", true}));

TEST(WatchNewnessRun, EachNewAddressOnceInItsFirstRowsOrder) {
  ResultRow a, b, c, d;
  a.url = QStringLiteral("http://a.example/x");
  a.engine = QStringLiteral("Google");
  b.url = QStringLiteral("https://www.a.example/x/");
  b.engine = QStringLiteral("Dmoz");
  c.url = QStringLiteral("http://b.example/");
  d.url = QStringLiteral("http://c.example/");
  const QVector<ResultRow> fresh = newResultRows({a, b, c, d}, {QStringLiteral("b.example")});
  ASSERT_EQ(fresh.size(), 2);
  EXPECT_EQ(fresh[0].engine, QStringLiteral("Google"));
  EXPECT_EQ(fresh[1].url, QStringLiteral("http://c.example/"));
}

// --- The store ---

class Store : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("data/saved-searches.json")); }
  void writeRaw(const QByteArray& bytes) {
    QDir().mkpath(dir_.filePath(QStringLiteral("data")));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray readRaw(const QString& p) const {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static SavedSearch watch(const QString& name) {
    SavedSearch s;
    s.name = name;
    s.query = u8("güneş enerjisi");
    s.watched = true;
    return s;
  }
  QTemporaryDir dir_;
};

TEST_F(Store, RoundTripKeepsEveryField) {
  SavedSearch s;
  s.name = u8("Şehir haberleri");
  s.query = u8("\"İzmir körfezi\" kirlilik");
  s.mode = QStringLiteral("ORDER");
  s.engines = {QStringLiteral("google"), QStringLiteral("dmoz")};
  s.hitsPerEngine = 25;
  s.watched = true;
  s.everyHours = 6;
  s.lastRun = QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC);
  s.seen = {QStringLiteral("ornek.com.tr/a"), QStringLiteral("ornek.com.tr/b?x=1")};
  SavedSearch plain;
  plain.name = QStringLiteral("kitaplar");
  plain.query = QStringLiteral("kitap");
  SavedSearchStore store(path());
  QString message;
  ASSERT_TRUE(store.save(s, &message)) << message.toStdString();
  ASSERT_TRUE(store.save(plain, &message)) << message.toStdString();
  const SavedSearchStore::Contents back = SavedSearchStore(path()).read();
  EXPECT_EQ(back.problem, QString());
  ASSERT_EQ(back.searches.size(), 2);
  EXPECT_EQ(back.searches[0], s);
  EXPECT_EQ(back.searches[1], plain);
}

TEST_F(Store, MissingFileIsAnEmptyStoreWithoutAProblem) {
  const SavedSearchStore::Contents c = SavedSearchStore(path()).read();
  EXPECT_TRUE(c.searches.isEmpty());
  EXPECT_EQ(c.problem, QString());
}

TEST_F(Store, OutOfRangeValuesAreBroughtIntoRange) {
  writeRaw(R"({"searches":[{"name":"a","query":"q","mode":"PHRASE","max":-3,"everyHours":90},
                           {"name":"b","everyHours":0},{"query":"no name"},{"name":"A","query":"same name"}]})");
  const SavedSearchStore::Contents c = SavedSearchStore(path()).read();
  ASSERT_EQ(c.searches.size(), 2);
  EXPECT_EQ(c.searches[0].mode, QStringLiteral("AND"));
  EXPECT_EQ(c.searches[0].hitsPerEngine, 1);
  EXPECT_EQ(c.searches[0].everyHours, 24);
  EXPECT_EQ(c.searches[1].everyHours, 1);
}

TEST_F(Store, DamagedFileReadsEmptyWithAMessageAndIsKeptAside) {
  const QByteArray damaged = R"({"searches":[{"name":"a","query":"q"},)";
  writeRaw(damaged);
  SavedSearchStore store(path());
  const SavedSearchStore::Contents c = store.read();
  EXPECT_TRUE(c.searches.isEmpty());
  EXPECT_TRUE(c.problem.startsWith(u8("Kayıtlı aramalar dosyası okunamadı"))) << c.problem.toStdString();
  EXPECT_TRUE(c.problem.contains(path())) << c.problem.toStdString();
  // Reading alone changes nothing on disk.
  EXPECT_EQ(readRaw(path()), damaged);

  QString message;
  ASSERT_TRUE(store.save(watch(QStringLiteral("yeni")), &message));
  EXPECT_TRUE(message.contains(path() + QStringLiteral(".damaged"))) << message.toStdString();
  EXPECT_EQ(readRaw(path() + QStringLiteral(".damaged")), damaged);
  ASSERT_EQ(store.read().searches.size(), 1);

  // A second damaged file does not overwrite the first one kept aside.
  writeRaw("not json");
  ASSERT_TRUE(store.save(watch(QStringLiteral("öbür")), &message));
  EXPECT_EQ(readRaw(path() + QStringLiteral(".damaged")), damaged);
  EXPECT_EQ(readRaw(path() + QStringLiteral(".damaged-2")), QByteArray("not json"));
}

TEST_F(Store, NotAStoreIsDamagedToo) {
  for (const char* raw : {"", "[]", "{\"searches\":{}}", "\xff\xfe{"}) {
    writeRaw(raw);
    const SavedSearchStore::Contents c = SavedSearchStore(path()).read();
    EXPECT_TRUE(c.searches.isEmpty()) << raw;
    EXPECT_FALSE(c.problem.isEmpty()) << raw;
  }
}

TEST_F(Store, SaveReplacesByNameAndKeepsWhatTheWatchHasSeen) {
  SavedSearchStore store(path());
  ASSERT_TRUE(store.save(watch(u8("İzmir"))));
  ASSERT_TRUE(store.save(watch(QStringLiteral("Ankara"))));
  ResultRow row;
  row.url = QStringLiteral("http://www.ornek.com.tr/");
  const QDateTime at(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
  ASSERT_TRUE(store.recordRun(QStringLiteral("izmir"), {row}, at));
  SavedSearch changed = watch(u8("izmir"));
  changed.query = QStringLiteral("deniz");
  ASSERT_TRUE(store.save(changed));
  const QVector<SavedSearch> all = store.read().searches;
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].name, u8("izmir"));
  EXPECT_EQ(all[0].query, QStringLiteral("deniz"));
  EXPECT_EQ(all[0].seen, QStringList{QStringLiteral("ornek.com.tr")});
  EXPECT_EQ(all[0].lastRun, at);
}

TEST_F(Store, RenameAndRemove) {
  SavedSearchStore store(path());
  ASSERT_TRUE(store.save(watch(QStringLiteral("a"))));
  ASSERT_TRUE(store.save(watch(QStringLiteral("b"))));
  EXPECT_FALSE(store.rename(QStringLiteral("a"), QStringLiteral("B")));  // taken
  EXPECT_FALSE(store.rename(QStringLiteral("yok"), QStringLiteral("c")));
  EXPECT_FALSE(store.rename(QStringLiteral("a"), QStringLiteral("  ")));
  EXPECT_TRUE(store.rename(QStringLiteral("a"), QStringLiteral("c")));
  EXPECT_FALSE(store.remove(QStringLiteral("a")));
  EXPECT_TRUE(store.remove(QStringLiteral("B")));
  const QVector<SavedSearch> all = store.read().searches;
  ASSERT_EQ(all.size(), 1);
  EXPECT_EQ(all[0].name, QStringLiteral("c"));
}

TEST_F(Store, RecordRunRemembersOnlyNewAddressesUpToTheCap) {
  SavedSearchStore store(path());
  ASSERT_TRUE(store.save(watch(QStringLiteral("w"))));
  QVector<ResultRow> rows(kWatchSeenCap + 10);
  for (int i = 0; i < rows.size(); ++i) rows[i].url = QStringLiteral("http://ornek.com.tr/%1").arg(i);
  rows.append(rows.first());  // shown twice in one run: remembered once
  ASSERT_TRUE(store.recordRun(QStringLiteral("w"), rows, QDateTime::currentDateTimeUtc()));
  const QStringList seen = store.find(QStringLiteral("w"))->seen;
  ASSERT_EQ(seen.size(), kWatchSeenCap);
  // The oldest are forgotten first.
  EXPECT_EQ(seen.first(), QStringLiteral("ornek.com.tr/10"));
  EXPECT_EQ(seen.last(), QStringLiteral("ornek.com.tr/%1").arg(kWatchSeenCap + 9));
}

TEST_F(Store, InterleavedWritersLoseNothing) {
  // Two store objects on one file, as the window and the CLI have: every change of both
  // survives, whoever writes last.
  constexpr int kEach = 25;
  auto writer = [this](const QString& prefix) {
    SavedSearchStore store(path());
    for (int i = 0; i < kEach; ++i) {
      SavedSearch s = watch(QStringLiteral("%1-%2").arg(prefix).arg(i));
      QString message;
      EXPECT_TRUE(store.save(s, &message)) << message.toStdString();
      ResultRow row;
      row.url = QStringLiteral("http://%1.example/%2").arg(prefix).arg(i);
      EXPECT_TRUE(store.recordRun(s.name, {row}, QDateTime::currentDateTimeUtc(), &message)) << message.toStdString();
    }
  };
  std::thread window(writer, QStringLiteral("pencere"));
  std::thread cli(writer, QStringLiteral("komut"));
  window.join();
  cli.join();
  const QVector<SavedSearch> all = SavedSearchStore(path()).read().searches;
  EXPECT_EQ(all.size(), 2 * kEach);
  for (const SavedSearch& s : all) EXPECT_EQ(s.seen.size(), 1) << s.name.toStdString();
}

// --- The schedule ---

// A clock the test moves by hand; a wake-up falls due as the time passes it.
class FakeClock : public WatchClock {
 public:
  QDateTime now() const override { return now_; }
  void wakeAt(const QDateTime& when, std::function<void()> wake) override {
    when_ = when;
    wake_ = when.isValid() ? std::move(wake) : nullptr;
  }
  void advanceMinutes(int minutes) {
    now_ = now_.addSecs(qint64(minutes) * 60);
    if (wake_ && when_ <= now_) {
      auto wake = std::move(wake_);
      wake_ = nullptr;
      wake();
    }
  }
  QDateTime start() const { return start_; }

 private:
  QDateTime start_{QDate(2026, 6, 1), QTime(12, 0), Qt::UTC};
  QDateTime now_ = start_;
  QDateTime when_;
  std::function<void()> wake_;
};

class Schedule : public ::testing::Test {
 protected:
  Schedule() {
    QObject::connect(&scheduler_, &WatchScheduler::due, [this](const QString& name) {
      ran_.append(QStringLiteral("%1@%2").arg(name).arg(clock_.start().secsTo(clock_.now()) / 60));
    });
  }
  FakeClock clock_;
  WatchScheduler scheduler_{clock_};
  QStringList ran_;  // name@minutes since the start
};

TEST_F(Schedule, EachWatchRunsEveryItsHoursAfterItsLastRun) {
  scheduler_.setWatches({{QStringLiteral("saatlik"), 1, clock_.start().addSecs(-30 * 60)},
                         {QStringLiteral("üç"), 3, clock_.start()}});
  for (int minute = 0; minute < 7 * 60; minute += 10) clock_.advanceMinutes(10);
  EXPECT_EQ(ran_, QStringList({QStringLiteral("saatlik@30"), QStringLiteral("saatlik@90"),
                               QStringLiteral("saatlik@150"), QStringLiteral("üç@180"),
                               QStringLiteral("saatlik@210"), QStringLiteral("saatlik@270"),
                               QStringLiteral("saatlik@330"), QStringLiteral("üç@360"),
                               QStringLiteral("saatlik@390")}));
}

TEST_F(Schedule, NeverRunIsDueAtOnceAndOverdueRunsOnceNotPerMissedHour) {
  scheduler_.setWatches({{QStringLiteral("yeni"), 24, QDateTime()},
                         {QStringLiteral("gecikmiş"), 1, clock_.start().addDays(-3)}});
  EXPECT_EQ(ran_, QStringList({QStringLiteral("yeni@0"), QStringLiteral("gecikmiş@0")}));
  clock_.advanceMinutes(59);
  EXPECT_EQ(ran_.size(), 2);
  clock_.advanceMinutes(1);
  EXPECT_EQ(ran_.last(), QStringLiteral("gecikmiş@60"));
  EXPECT_EQ(scheduler_.nextDue(), clock_.start().addSecs(2 * 3600));
}

TEST_F(Schedule, ALastRunInTheFutureCountsAsNowAndNoWatchesMeansNoWakeUp) {
  scheduler_.setWatches({{QStringLiteral("ileri"), 2, clock_.start().addDays(10)}});
  EXPECT_EQ(scheduler_.nextDue(), clock_.start().addSecs(2 * 3600));
  scheduler_.setWatches({});
  EXPECT_FALSE(scheduler_.nextDue().isValid());
  clock_.advanceMinutes(24 * 60);
  EXPECT_TRUE(ran_.isEmpty());
}

TEST_F(Schedule, HoursOutsideOneToTwentyFourAreBroughtIntoRange) {
  scheduler_.setWatches({{QStringLiteral("sıfır"), 0, clock_.start()}, {QStringLiteral("çok"), 100, clock_.start()}});
  for (int hour = 0; hour < 24; ++hour) clock_.advanceMinutes(60);
  // Zero hours is taken as one, a hundred as twenty-four.
  EXPECT_EQ(ran_.filter(QStringLiteral("sıfır@")).size(), 24);
  EXPECT_EQ(ran_.filter(u8("çok@")), QStringList{u8("çok@1440")});
}

}  // namespace
}  // namespace turnavi
