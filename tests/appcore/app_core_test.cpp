// The application core without a window: loading the engines and their ticks, the
// search command's signals, and the busy state that searches and downloads share.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "appcore/app_core.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "search/result_model.h"
#include "search/search_engines.h"

namespace turnavi {
namespace {

// Two engines: "instant" ends at once, "endless" works until the search is cancelled.
QString twoEngines() {
  return QStringLiteral(
      "<?xml version=\"1.0\"?><Turnavi><SearchEngines>"
      "<SearchEngine name=\"instant\" caption=\"Instant\"><ScriptCode><![CDATA[\n"
      "Sub Query()\n  Done\nEnd Sub\nSub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "<SearchEngine name=\"endless\" caption=\"Endless\"><ScriptCode><![CDATA[\n"
      "Sub Query()\nEnd Sub\nSub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "</SearchEngines></Turnavi>");
}

struct CoreRig {
  explicit CoreRig(const QString& document = twoEngines())
      : store(SettingsStore::atFile(dir.filePath(QStringLiteral("Turnavi.conf")))),
        core(store, AppCoreOptions{false, document}) {}
  SearchRequest request(const QStringList& engines) const {
    SearchRequest r;
    r.text = QStringLiteral("kitap");
    r.engines = engines;
    return r;
  }
  QTemporaryDir dir;
  SettingsStore store;
  AppCore core;
};

// --- Busy periods -------------------------------------------------------------------

struct BusyCase {
  const char* name;
  const char* steps;        // '+' begins a period, '-' ends one
  QList<bool> announced;    // the busyChanged values, in order
  bool busyAtEnd;
};

class AppCoreBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(AppCoreBusy, AnnouncesOnlyTheFirstBeginAndTheLastEnd) {
  CoreRig rig;
  QList<bool> seen;
  QObject::connect(&rig.core, &AppCore::busyChanged, [&](bool b) { seen << b; });
  for (const char* c = GetParam().steps; *c; ++c) rig.core.noteBusy(*c == '+');
  EXPECT_EQ(seen, GetParam().announced);
  EXPECT_EQ(rig.core.isBusy(), GetParam().busyAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, AppCoreBusy,
    ::testing::Values(BusyCase{"one", "+-", {true, false}, false},
                      BusyCase{"overlapping", "++--", {true, false}, false},
                      BusyCase{"overlapping_still_open", "++-", {true}, true},
                      BusyCase{"two_in_turn", "+-+-", {true, false, true, false}, false},
                      // An end without a begin (a download's second ending) is no period.
                      BusyCase{"stray_end", "-+-", {true, false}, false},
                      BusyCase{"extra_end", "+--+", {true, false, true}, true}),
    [](const ::testing::TestParamInfo<BusyCase>& i) { return std::string(i.param.name); });

// --- Engines -------------------------------------------------------------------------

TEST(AppCore, FirstRunTicksEveryEngineAndStoresTheTicksAtOnce) {
  CoreRig rig;
  EXPECT_TRUE(rig.core.loadEngines(true).isEmpty());
  EXPECT_EQ(rig.core.engines().checkedNames(), (QStringList{QStringLiteral("instant"), QStringLiteral("endless")}));
  // Read through a second store on the same file: the ticks are on disk, not only cached.
  const SettingsStore again = SettingsStore::atFile(rig.dir.filePath(QStringLiteral("Turnavi.conf")));
  EXPECT_EQ(again.read(settings::kEngines), QStringLiteral("instant|endless"));
}

TEST(AppCore, LaterRunsTickTheStoredEnginesAndStoreEveryChange) {
  CoreRig rig;
  rig.store.write(settings::kEngines, QStringLiteral("endless|gone"));
  rig.core.loadEngines(false);
  EXPECT_EQ(rig.core.engines().checkedNames(), QStringList{QStringLiteral("endless")});
  rig.core.engines().setAllChecked(true);
  EXPECT_EQ(rig.store.read(settings::kEngines), QStringLiteral("instant|endless"));
}

// --- Searching -----------------------------------------------------------------------

TEST(AppCore, ARequestWithoutAnEngineStartsNothing) {
  CoreRig rig;
  rig.core.loadEngines(true);
  QSignalSpy busy(&rig.core, &AppCore::busyChanged);
  QSignalSpy started(&rig.core, &AppCore::searchStarted);
  EXPECT_FALSE(rig.core.search(rig.request({})));
  EXPECT_FALSE(rig.core.search(rig.request({QStringLiteral("nosuch")})));
  EXPECT_EQ(busy.count(), 0);
  EXPECT_EQ(started.count(), 0);
  EXPECT_FALSE(rig.core.isSearching());
}

TEST(AppCore, ASearchIsOneBusyPeriodFromStartToFinish) {
  CoreRig rig;
  rig.core.loadEngines(true);
  rig.core.session().setPollInterval(20);
  QStringList order;
  QObject::connect(&rig.core, &AppCore::busyChanged,
                   [&](bool b) { order << (b ? QStringLiteral("busy") : QStringLiteral("idle")); });
  QObject::connect(&rig.core, &AppCore::searchStarted, [&](const SearchRequest& r) { order << QStringLiteral("started ") + r.text; });
  QObject::connect(&rig.core, &AppCore::searchFinished, [&](const QString&) { order << QStringLiteral("finished"); });
  ASSERT_TRUE(rig.core.search(rig.request({QStringLiteral("instant")})));
  QTRY_VERIFY_WITH_TIMEOUT(!rig.core.isSearching(), 5000);
  EXPECT_EQ(order, (QStringList{QStringLiteral("busy"), QStringLiteral("started kitap"), QStringLiteral("finished"),
                                QStringLiteral("idle")}));
  EXPECT_FALSE(rig.core.isBusy());
}

TEST(AppCore, SearchingAgainWhileOneRunsKeepsOneBusyPeriodAndCancelEndsIt) {
  CoreRig rig;
  rig.core.loadEngines(true);
  QSignalSpy busy(&rig.core, &AppCore::busyChanged);
  QSignalSpy started(&rig.core, &AppCore::searchStarted);
  QSignalSpy finished(&rig.core, &AppCore::searchFinished);
  ASSERT_TRUE(rig.core.search(rig.request({QStringLiteral("endless")})));
  ASSERT_TRUE(rig.core.search(rig.request({QStringLiteral("endless")})));
  EXPECT_EQ(started.count(), 2);
  EXPECT_EQ(busy.count(), 1);
  EXPECT_TRUE(rig.core.isSearching());
  rig.core.cancelSearch();
  EXPECT_FALSE(rig.core.isSearching());
  EXPECT_EQ(finished.count(), 1);
  ASSERT_EQ(busy.count(), 2);
  EXPECT_FALSE(busy.at(1).at(0).toBool());
  // A second cancel finds nothing running.
  rig.core.cancelSearch();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(busy.count(), 2);
}

TEST(AppCore, ASearchDuringADownloadLeavesTheProgramBusyUntilBothEnd) {
  CoreRig rig;
  rig.core.loadEngines(true);
  QSignalSpy busy(&rig.core, &AppCore::busyChanged);
  rig.core.beginBusy();  // the directory download
  ASSERT_TRUE(rig.core.search(rig.request({QStringLiteral("endless")})));
  rig.core.cancelSearch();
  EXPECT_TRUE(rig.core.isBusy());
  EXPECT_EQ(busy.count(), 1);
  rig.core.endBusy();
  EXPECT_FALSE(rig.core.isBusy());
  EXPECT_EQ(busy.count(), 2);
}

}  // namespace
}  // namespace turnavi
