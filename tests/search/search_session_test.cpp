// The search command and its progress monitor, driven as the window drives them.
#include <gtest/gtest.h>

#include "search/search_session.h"
#include "search_test_support.h"
#include "transfer/transfer_texts.h"

namespace turnavi {
namespace {

using test::engineDocument;
using test::EngineRig;
using test::waitUntil;

// Records what the search handed it and finishes at once.
const char* const kInstant = "Sub Query\n  Done\nEnd Sub\nSub DataReady\nEnd Sub";
// Never finishes by itself.
const char* const kEndless = "Sub Query\nEnd Sub\nSub DataReady\nEnd Sub";
// Reports the hits of one page: "<h>title</h>", numbered by SIRA.
const char* const kOnePage = R"(
Sub Query
  GetPage "http://hits.example/" & Properties("QUERYSTRING")
End Sub
Sub DataReady
  Dim page, t
  page = Properties("PAGE")
  Do
    t = GetTokenData(page, "<h>", "</h>", False)
    If t = "" Then Exit Do
    Properties("SIRA") = Properties("SIRA") + 1
    AddResult Properties("SIRA"), t, "", "http://" & t
  Loop
  Done
End Sub
)";

std::optional<devserver::DevResponse> titledHits(const devserver::DevRequest& r) {
  // "/<prefix>" gives the hits <prefix>1 .. <prefix>3.
  const QByteArray prefix = r.path.mid(1).toUtf8();
  QByteArray body;
  for (int i = 1; i <= 3; ++i) body += "<h>" + prefix + QByteArray::number(i) + "</h>";
  return devserver::DevResponse::html(200, body);
}

// What a session told the window.
struct Recorder {
  explicit Recorder(SearchSession& s) {
    QObject::connect(&s, &SearchSession::resultListCleared, [this] { ++cleared; });
    QObject::connect(&s, &SearchSession::resultRowAdded, [this](const ResultRow&) { ++added; });
    QObject::connect(&s, &SearchSession::progressOpened,
                     [this](const QVector<ProgressRow>& rows) { opened.push_back(rows); });
    QObject::connect(&s, &SearchSession::progressUpdated, [this](const QVector<ProgressRow>&) { ++polls; });
    QObject::connect(&s, &SearchSession::finished,
                     [this](const QVector<ResultRow>& rows) { finished.push_back(rows); });
  }
  int cleared = 0;
  int added = 0;
  int polls = 0;
  QVector<QVector<ProgressRow>> opened;
  QVector<QVector<ResultRow>> finished;
};

class SearchSessionTest : public ::testing::Test {
 protected:
  QVector<ResultRow> runToEnd(EngineRig& rig, SearchSession& session, const QString& typed) {
    QVector<ResultRow> rows;
    bool ended = false;
    QObject::connect(&session, &SearchSession::finished, [&](const QVector<ResultRow>& r) {
      rows = r;
      ended = true;
    });
    session.setPollInterval(20);
    session.start(typed, 10, QStringLiteral("AND"));
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    (void)rig;
    return rows;
  }
};

TEST_F(SearchSessionTest, StartsTheTickedEnginesInTreeOrderWithTheQueryText) {
  struct Case {
    const char* typed;
    const char* query;
  };
  const Case cases[] = {
      {"kitap", "kitap"}, {"\"uzay yolu\" film", "%22uzay+yolu%22|film"}, {"x+y", "x|%2B|y"}, {"", ""}, {"a \"\" b", "a"},
  };
  EngineRig rig(engineDocument({{QStringLiteral("google"), QStringLiteral("Google"), QString::fromUtf8(kInstant)},
                                {QStringLiteral("excite"), QStringLiteral("Excite"), QString::fromUtf8(kInstant)},
                                {QStringLiteral("dmoz"), QStringLiteral("Dmoz"), QString::fromUtf8(kInstant)}}),
                false, QStringLiteral("dmoz|google"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SearchSession session(rig.engines);
    session.start(QString::fromUtf8(c.typed), 20, QStringLiteral("AND"));
    EXPECT_EQ(session.queryText(), QString::fromUtf8(c.query));
    for (const char* name : {"google", "dmoz"}) {
      CSearchEngine* e = rig.engine(QString::fromUtf8(name));
      EXPECT_TRUE(e->inSearch);
      EXPECT_EQ(e->MaxResult, 20);
      // Every ticked engine is started, an empty query text included.
      EXPECT_EQ(script::toStr(e->Property(QStringLiteral("QUERYSTRING"))), QString::fromUtf8(c.query));
      EXPECT_EQ(script::toStr(e->Property(QStringLiteral("SEARCHMODE"))), QStringLiteral("AND"));
      EXPECT_EQ(e->StateText, QStringLiteral("Bitti"));
    }
    EXPECT_FALSE(rig.engine(QStringLiteral("excite"))->inSearch);
    EXPECT_TRUE(rig.engine(QStringLiteral("excite"))->Property(QStringLiteral("QUERYSTRING")).isEmpty());
    session.exitSearch();
  }
}

TEST_F(SearchSessionTest, EndsOnceNoEngineWorksAndRebuildsTheListInterleaved) {
  EngineRig rig(engineDocument({{QStringLiteral("a"), QStringLiteral("Motor A"), QString::fromUtf8(kOnePage)},
                                {QStringLiteral("b"), QStringLiteral("Motor B"), QString::fromUtf8(kOnePage)}}));
  rig.pages = titledHits;
  SearchSession session(rig.engines);
  Recorder seen(session);

  const QVector<ResultRow> rows = runToEnd(rig, session, QStringLiteral("k"));
  EXPECT_EQ(seen.cleared, 1);
  ASSERT_EQ(seen.opened.size(), 1);
  const QVector<ProgressRow>& progress = seen.opened.first();
  ASSERT_EQ(progress.size(), 2);
  EXPECT_EQ(progress[0].key, QStringLiteral("a"));
  EXPECT_EQ(progress[1].caption, QStringLiteral("Motor B"));
  EXPECT_EQ(seen.added, 6);
  EXPECT_EQ(seen.finished.size(), 1);
  EXPECT_FALSE(session.isRunning());
  EXPECT_EQ(session.progressRows()[0].status, QStringLiteral("Bitti"));
  EXPECT_EQ(session.progressRows()[0].count, QStringLiteral("3"));

  // Collection order, each engine's records in order; the window's sorting on the row
  // text then interleaves them: every engine's first hit, then every second hit.
  QStringList texts;
  for (const ResultRow& r : rows) texts << r.text + QLatin1Char('/') + r.engine;
  EXPECT_EQ(texts, (QStringList{"01  k1/Motor A", "02  k2/Motor A", "03  k3/Motor A", "01  k1/Motor B",
                                "02  k2/Motor B", "03  k3/Motor B"}));
  QVector<ResultRow> sorted = rows;
  sortResultRows(sorted, 0, false);
  EXPECT_EQ(sorted[0].engine, QStringLiteral("Motor A"));
  EXPECT_EQ(sorted[1].engine, QStringLiteral("Motor B"));
  EXPECT_EQ(sorted[2].text, QStringLiteral("02  k2"));

  // HasResult was cleared by the rebuild: a second rebuild gives nothing; a second
  // exit does nothing.
  EXPECT_TRUE(session.RebuildResultList().isEmpty());
  session.exitSearch();
  EXPECT_EQ(seen.finished.size(), 1);
}

TEST_F(SearchSessionTest, CancelEndsTheSearchAndKeepsWhatArrived) {
  EngineRig rig(engineDocument({{QStringLiteral("fast"), QStringLiteral("Fast"), QString::fromUtf8(kOnePage)},
                                {QStringLiteral("stuck"), QStringLiteral("Stuck"), QString::fromUtf8(kEndless)}}));
  rig.pages = titledHits;
  SearchSession session(rig.engines);
  Recorder seen(session);
  session.setPollInterval(20);
  session.start(QStringLiteral("f"), 10, QStringLiteral("OR"));
  ASSERT_TRUE(waitUntil([&] { return !rig.engine(QStringLiteral("fast"))->Working; }));
  // The stuck engine keeps the search open through several polls.
  const int pollsBefore = seen.polls;
  ASSERT_TRUE(waitUntil([&] { return seen.polls >= pollsBefore + 3; }));
  EXPECT_TRUE(session.isRunning());

  session.exitSearch();  // "İptal"
  ASSERT_EQ(seen.finished.size(), 1);
  EXPECT_EQ(seen.finished.first().size(), 3);
  // Cancel leaves Working and the status as they were.
  EXPECT_TRUE(rig.engine(QStringLiteral("stuck"))->Working);
}

TEST_F(SearchSessionTest, RestartWhileRunningKeepsTheRowsAndToleratesAMissingOne) {
  EngineRig rig(engineDocument({{QStringLiteral("a"), QStringLiteral("A"), QString::fromUtf8(kEndless)},
                                {QStringLiteral("b"), QStringLiteral("B"), QString::fromUtf8(kEndless)}}),
                false, QStringLiteral("a"));
  SearchSession session(rig.engines);
  Recorder seen(session);
  session.setPollInterval(20);
  session.start(QStringLiteral("x"), 10, QStringLiteral("AND"));
  ASSERT_EQ(session.progressRows().size(), 1);

  // Enter pressed again with one more engine ticked: no new progress rows.
  rig.engines.setChecked(QStringLiteral("b"), true);
  session.start(QStringLiteral("y"), 10, QStringLiteral("AND"));
  EXPECT_EQ(seen.opened.size(), 1);
  EXPECT_TRUE(rig.engine(QStringLiteral("b"))->inSearch);
  EXPECT_TRUE(session.poll());
  ASSERT_EQ(session.progressRows().size(), 1);
  EXPECT_EQ(session.progressRows()[0].key, QStringLiteral("a"));
  EXPECT_EQ(session.progressRows()[0].count, QStringLiteral("0"));
  session.exitSearch();
}

TEST_F(SearchSessionTest, EngineWhosePagesFailKeepsItsErrorTextAndNoTickedEngineEndsAtOnce) {
  EngineRig rig(engineDocument({{QStringLiteral("a"), QStringLiteral("A"), QString::fromUtf8(kOnePage)}}));
  rig.channels.Manager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
  SearchSession session(rig.engines);
  Recorder seen(session);
  const QVector<ResultRow> rows = runToEnd(rig, session, QStringLiteral("k"));
  EXPECT_TRUE(rows.isEmpty());
  ASSERT_GE(seen.polls, 1);
  EXPECT_EQ(session.progressRows()[0].status, transfer::TransferErrorText(transfer::ErrorCannotConnect));

  rig.engines.setAllChecked(false);
  SearchSession idle(rig.engines);
  Recorder idleSeen(idle);
  EXPECT_TRUE(runToEnd(rig, idle, QStringLiteral("k")).isEmpty());
  // The failed engine is not working, so the new progress window has no row at all.
  ASSERT_EQ(idleSeen.opened.size(), 1);
  EXPECT_TRUE(idleSeen.opened.first().isEmpty());
}

}  // namespace
}  // namespace turnavi
