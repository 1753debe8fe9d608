// Watches run in the window: one at a time on the runner's engines, the new hits told
// and remembered in the store.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "search/watch_runner.h"
#include "search_test_support.h"

namespace turnavi {
namespace {

using test::EngineRig;
using test::engineDocument;
using test::waitUntil;

// Reports the hits of one page, "<h>address</h>" each.
const char* const kAddresses = R"(
Sub Query
  GetPage "http://hits.example/" & Properties("QUERYSTRING")
End Sub
Sub DataReady
  Dim page, t
  page = Properties("PAGE")
  t = GetTokenData(page, "<h>", "</h>", True)
  Do While t <> ""
    Properties("SIRA") = Properties("SIRA") + 1
    AddResult Properties("SIRA"), "Sayfa " & Properties("SIRA"), "", t
    t = GetTokenData(page, "<h>", "</h>", False)
  Loop
  Done
End Sub
)";

class WatchRunnerTest : public ::testing::Test {
 protected:
  WatchRunnerTest()
      : rig_(engineDocument({{QStringLiteral("a"), QStringLiteral("Motor A"), QString::fromUtf8(kAddresses)},
                             {QStringLiteral("b"), QStringLiteral("Motor B"), QString::fromUtf8(kAddresses)}})),
        store_(dir_.filePath(QStringLiteral("saved-searches.json"))) {
    // Each engine answers with the addresses the test has put under its query.
    rig_.pages = [this](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
      QByteArray body;
      for (const QString& a : answers_.value(r.path.mid(1))) body += "<h>" + a.toUtf8() + "</h>";
      return devserver::DevResponse::html(200, body);
    };
  }

  void addWatch(const QString& name, const QString& query, const QStringList& engines = {}) {
    SavedSearch s;
    s.name = name;
    s.query = query;
    s.engines = engines;
    s.watched = true;
    ASSERT_TRUE(store_.save(s));
  }

  QVector<WatchRun> runAll(WatchRunner& runner, const QStringList& names) {
    QVector<WatchRun> runs;
    const QMetaObject::Connection c =
        QObject::connect(&runner, &WatchRunner::ran, [&](const WatchRun& r) { runs.append(r); });
    for (const QString& n : names) runner.run(n);
    EXPECT_TRUE(waitUntil([&] { return !runner.busy() && runs.size() >= names.size(); }));
    QObject::disconnect(c);
    return runs;
  }

  static QStringList urls(const QVector<ResultRow>& rows) {
    QStringList out;
    for (const ResultRow& r : rows) out << r.url;
    return out;
  }

  EngineRig rig_;
  QTemporaryDir dir_;
  SavedSearchStore store_;
  QHash<QString, QStringList> answers_;
};

TEST_F(WatchRunnerTest, SecondRunTellsOnlyTheAddressesNotShownBefore) {
  addWatch(QStringLiteral("haber"), QStringLiteral("haber"));
  answers_[QStringLiteral("haber")] = {QStringLiteral("http://www.a.example/1"), QStringLiteral("http://b.example/")};
  // One runner, and so one search session, on a set of engines at a time: the window
  // has one, the CLI a session per watch.
  auto runner = std::make_unique<WatchRunner>(rig_.engines, store_);
  const QVector<WatchRun> first = runAll(*runner, {QStringLiteral("haber")});
  ASSERT_EQ(first.size(), 1);
  // Both engines found both addresses: merged, both new.
  EXPECT_EQ(first[0].rows.size(), 2);
  EXPECT_EQ(urls(first[0].fresh), urls(first[0].rows));
  EXPECT_EQ(first[0].rows[0].engineCount, 2);
  EXPECT_TRUE(first[0].first);

  // A later run (the program started again): one address as before written another
  // way, one new.
  runner = std::make_unique<WatchRunner>(rig_.engines, store_);
  answers_[QStringLiteral("haber")] = {QStringLiteral("https://a.example/1/"), QStringLiteral("http://c.example/")};
  const QVector<WatchRun> second = runAll(*runner, {QStringLiteral("haber")});
  ASSERT_EQ(second.size(), 1);
  EXPECT_FALSE(second[0].first);
  EXPECT_EQ(urls(second[0].fresh), QStringList{QStringLiteral("http://c.example/")});
  EXPECT_EQ(second[0].freshAddresses(), QSet<QString>{QStringLiteral("c.example")});
  const std::optional<SavedSearch> kept = store_.find(QStringLiteral("haber"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->seen, (QStringList{QStringLiteral("a.example/1"), QStringLiteral("b.example"),
                                     QStringLiteral("c.example")}));
  EXPECT_TRUE(kept->lastRun.isValid());
}

TEST_F(WatchRunnerTest, RunsOneAtATimeOnTheWatchsEnginesAndSkipsWhatIsGone) {
  addWatch(QStringLiteral("bir"), QStringLiteral("bir"), {QStringLiteral("b")});
  addWatch(QStringLiteral("iki"), QStringLiteral("iki"));
  answers_[QStringLiteral("bir")] = {QStringLiteral("http://bir.example/")};
  answers_[QStringLiteral("iki")] = {QStringLiteral("http://iki.example/")};
  WatchRunner runner(rig_.engines, store_);
  QVector<WatchRun> runs;
  QObject::connect(&runner, &WatchRunner::ran, [&](const WatchRun& r) { runs.append(r); });
  runner.run(QStringLiteral("bir"));
  runner.run(QStringLiteral("yok"));   // not in the store
  runner.run(QStringLiteral("iki"));
  runner.run(QStringLiteral("İKİ"));   // already waiting
  ASSERT_TRUE(waitUntil([&] { return runs.size() == 2 && !runner.busy(); }));
  EXPECT_EQ(runs[0].name, QStringLiteral("bir"));
  ASSERT_EQ(runs[0].rows.size(), 1);
  EXPECT_EQ(runs[0].rows[0].engine, QStringLiteral("Motor B"));
  EXPECT_EQ(runs[1].name, QStringLiteral("iki"));
  ASSERT_EQ(runs[1].rows.size(), 1);
  EXPECT_EQ(runs[1].rows[0].engineCount, 2);  // no engines named: the first run's ticks, both
  // Requests went to /bir from b alone.
  EXPECT_EQ(rig_.requests.filter(QStringLiteral("/bir")).size(), 1);
}

TEST_F(WatchRunnerTest, AWatchWhoseEnginesAreGoneEndsWithoutHits) {
  addWatch(QStringLiteral("eski"), QStringLiteral("eski"), {QStringLiteral("kaldirildi")});
  WatchRunner runner(rig_.engines, store_);
  const QVector<WatchRun> runs = runAll(runner, {QStringLiteral("eski")});
  ASSERT_EQ(runs.size(), 1);
  EXPECT_TRUE(runs[0].rows.isEmpty());
  EXPECT_TRUE(rig_.requests.isEmpty());
}

}  // namespace
}  // namespace turnavi
