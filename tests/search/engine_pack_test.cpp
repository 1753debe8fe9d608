// The engine pack for today's services: every engine's real script, run through the
// runtime and the transfer layer against sample answers in the markup the services
// were recorded with (data/devserver/sites/<host>/), reached over https through the
// fixture route. What each engine must give is data beside the samples
// (tests/search/pack/<engine>.*, see its README): the hits of a query over every page
// compared row for row, the requests sent, the ending on a block page; and every engine
// ends an empty answer without hits.
#include <gtest/gtest.h>

#include "search_test_support.h"

namespace turnavi {
namespace {

using test::EngineRig;

// The pack's engine names, in document order.
std::vector<std::string> packEngineNames() {
  std::vector<std::string> names;
  for (const EngineDefinition& d : ParseEngineDefinitions(BuiltInEnginePackText()).engines) names.push_back(d.name.toStdString());
  return names;
}

QStringList expectedLines(const std::string& engine, const char* suffix) {
  return test::readUtf8(test::sourcePath(QStringLiteral("tests/search/pack/%1.%2")
                                              .arg(QString::fromStdString(engine), QString::fromLatin1(suffix))))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class EnginePack : public ::testing::TestWithParam<std::string> {
 protected:
  EnginePack() : rig(std::vector<EngineDocument>{{BuiltInEnginePackText(), QString(), false}}) {}

  // Runs a search and gives its hits as "order TAB title TAB address TAB description".
  QStringList search(const QString& query, int maxResult) {
    rig.requests.clear();
    rig.bodies.clear();
    EXPECT_TRUE(rig.search(name(), query, QStringLiteral("AND"), maxResult));
    QStringList rows;
    for (const CSearchResult& r : engine()->SearchResults) {
      rows << QStringList{script::toStr(r.Order), r.Caption, r.URL, r.Description}.join(QLatin1Char('\t'));
    }
    return rows;
  }
  // The requests of the last search, a POST's body after " | ".
  QStringList sentRequests() const {
    QStringList out;
    for (qsizetype i = 0; i < rig.requests.size(); ++i) {
      out << (rig.bodies.at(i).isEmpty() ? rig.requests.at(i)
                                         : rig.requests.at(i) + QStringLiteral(" | ") + rig.bodies.at(i));
    }
    return out;
  }
  QString name() const { return QString::fromStdString(GetParam()); }
  CSearchEngine* engine() const { return rig.engine(name()); }

  EngineRig rig;
};

TEST_P(EnginePack, ReadsEveryPageOfItsServiceRowForRow) {
  ASSERT_TRUE(rig.report.problems.isEmpty()) << rig.report.problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_NE(engine(), nullptr);
  const QStringList expected = expectedLines(GetParam(), "tsv");
  const QStringList requests = expectedLines(GetParam(), "requests");
  ASSERT_FALSE(expected.isEmpty());
  ASSERT_FALSE(requests.isEmpty());

  EXPECT_EQ(search(QStringLiteral("kitap"), 30), expected);
  EXPECT_EQ(engine()->StateText, QStringLiteral("Bitti"));
  EXPECT_EQ(sentRequests(), requests);
  // Every request went out as https (the fixture route turned it into http).
  for (const QString& r : rig.requests) EXPECT_TRUE(r.startsWith(QStringLiteral("http://"))) << r.toStdString();

  // A search that wants fewer hits than the first page holds stops there.
  EXPECT_EQ(search(QStringLiteral("kitap"), 3), expected.mid(0, 3));
  EXPECT_EQ(sentRequests(), requests.mid(0, 1));
}

TEST_P(EnginePack, AnEmptyAnswerEndsWithoutHits) {
  EXPECT_TRUE(search(QStringLiteral("xyzzy"), 10).isEmpty());
  EXPECT_EQ(engine()->StateText, QStringLiteral("Bitti"));
  EXPECT_FALSE(engine()->IsBlocked());
  EXPECT_EQ(rig.requests.size(), 1);
}

TEST_P(EnginePack, ABlockPageEndsAsBlockedNotAsNoHits) {
  EXPECT_TRUE(search(QStringLiteral("engel"), 10).isEmpty());
  const QStringList status = expectedLines(GetParam(), "blocked");
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(engine()->StateText, status.first());
  EXPECT_TRUE(engine()->StateText.startsWith(QStringLiteral("Engellendi")));
  EXPECT_TRUE(engine()->IsBlocked());
  EXPECT_FALSE(engine()->Working);
}

// A refusal by HTTP status (403, 429) with a page that names no reason is a block too.
TEST_P(EnginePack, ARefusalByStatusEndsAsBlocked) {
  for (const int status : {403, 429}) {
    SCOPED_TRACE(status);
    rig.pages = [status](const devserver::DevRequest&) -> std::optional<devserver::DevResponse> {
      return devserver::DevResponse::html(status, "<html><body>Forbidden</body></html>");
    };
    EXPECT_TRUE(search(QStringLiteral("kitap"), 10).isEmpty());
    EXPECT_TRUE(engine()->StateText.startsWith(QStringLiteral("Engellendi: "))) << engine()->StateText.toStdString();
    EXPECT_TRUE(engine()->IsBlocked());
  }
}

TEST_P(EnginePack, TurkishQueriesAreSentAsUtf8) {
  search(QStringLiteral("çocuk kitabı"), 10);
  ASSERT_FALSE(rig.requests.isEmpty());
  const QString sent = rig.requests.first() + rig.bodies.first();
  EXPECT_TRUE(sent.contains(QStringLiteral("%C3%A7ocuk%20kitab%C4%B1"))) << sent.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Services, EnginePack, ::testing::ValuesIn(packEngineNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// The pack ships beside the ten, unticked on the first run, and the ten are unchanged.
TEST(EnginePackDocument, LoadsAfterTheTenUntickedOnTheFirstRun) {
  const std::vector<std::string> pack = packEngineNames();
  ASSERT_GE(pack.size(), 6u);
  EngineRig rig(SearchEngineDocuments(false), /*firstRun=*/true);
  EXPECT_TRUE(rig.report.problems.isEmpty()) << rig.report.problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(rig.engines.engines().Count(), 10 + static_cast<int>(pack.size()));
  EXPECT_EQ(rig.engines.checkedNames().size(), 10);
  EXPECT_EQ(rig.engines.engines().Item(10)->Name, QStringLiteral("tumturkiye"));
  for (size_t i = 0; i < pack.size(); ++i) {
    const CSearchEngine* e = rig.engines.engines().Item(11 + static_cast<int>(i));
    EXPECT_EQ(e->Name.toStdString(), pack[i]);
    EXPECT_TRUE(e->IsUsable()) << e->LoadError().toStdString();
    EXPECT_FALSE(rig.engines.checkedNames().contains(e->Name));
  }
  EXPECT_EQ(BuiltInEnginePackText(), test::readUtf8(test::sourcePath(QStringLiteral("data/EnginePack.xml"))));
  // Every address the pack's scripts build is https.
  EXPECT_FALSE(BuiltInEnginePackText().contains(QStringLiteral("\"http://")));
}

}  // namespace
}  // namespace turnavi
