// The engine pack for today's services: every engine's real script, run through the
// runtime and the transfer layer against sample answers in the markup the services
// were recorded with (data/devserver/sites/<host>/), reached over https through the
// fixture route. For each engine: the hits of a query over its pages compared row for
// row with tests/search/pack/<engine>.tsv (order, title, address, description), an
// empty answer, a block page, and the requests it sent.
#include <gtest/gtest.h>

#include "search_test_support.h"

namespace turnavi {
namespace {

using test::EngineRig;

struct PackCase {
  const char* name;
  const char* caption;
  // The requests of a search for "kitap" that reads every page, as the server saw them
  // (https sent as http to the fixture server), with the form bodies after " | ".
  std::vector<const char*> requests;
  const char* blockedStatus;
};

const PackCase kPack[] = {
    {"wikipedia",
     "Vikipedi",
     {"http://tr.wikipedia.org/w/api.php?action=query&list=search&srsearch=kitap&srlimit=10&sroffset=0"
      "&srprop=snippet%7Ctimestamp&format=json&formatversion=2",
      "http://tr.wikipedia.org/w/api.php?action=query&list=search&srsearch=kitap&srlimit=10&sroffset=10"
      "&srprop=snippet%7Ctimestamp&format=json&formatversion=2"},
     "Engellendi: erişim reddedildi"},
    {"googlenews",
     "Google Haberler",
     {"http://news.google.com/rss/search?q=kitap&hl=tr&gl=TR&ceid=TR:tr"},
     "Engellendi: doğrulama sayfası"},
    {"eksisozluk",
     "Ekşi Sözlük",
     {"http://eksisozluk.com/basliklar/ara?SearchForm.Keywords=kitap&SearchForm.SortOrder=Date&p=1",
      "http://eksisozluk.com/basliklar/ara?SearchForm.Keywords=kitap&SearchForm.SortOrder=Date&p=2"},
     "Engellendi: Cloudflare doğrulama sayfası"},
    {"bing",
     "Bing",
     {"http://www.bing.com/search?format=rss&q=kitap&mkt=tr-TR",
      "http://www.bing.com/search?format=rss&q=kitap&mkt=tr-TR&first=11",
      "http://www.bing.com/search?format=rss&q=kitap&mkt=tr-TR&first=21"},
     "Engellendi: doğrulama sayfası"},
    {"mojeek",
     "Mojeek",
     {"http://www.mojeek.com/search?q=kitap", "http://www.mojeek.com/search?q=kitap&s=11"},
     "Engellendi: doğrulama sayfası"},
    {"duckduckgo",
     "DuckDuckGo",
     {"http://html.duckduckgo.com/html/ | q=kitap&b=&kl=tr-tr",
      "http://html.duckduckgo.com/html/ | q=kitap&s=10&nextParams=&v=l&o=json&dc=11&api=d.js&kl=tr-tr"
      "&vqd=4-118855283216781264734598723642391234"},
     "Engellendi: doğrulama sayfası"},
};

class EnginePack : public ::testing::TestWithParam<PackCase> {
 protected:
  EnginePack() : rig(std::vector<EngineDocument>{{BuiltInEnginePackText(), QString(), false}}) {}

  // Runs a search and gives its hits as "order TAB title TAB address TAB description".
  QStringList search(const QString& query, int maxResult) {
    rig.requests.clear();
    rig.bodies.clear();
    EXPECT_TRUE(rig.search(QString::fromUtf8(GetParam().name), query, QStringLiteral("AND"), maxResult));
    QStringList rows;
    for (const CSearchResult& r : engine()->SearchResults) {
      rows << QStringLiteral("%1\t%2\t%3\t%4").arg(scriptArgumentTextOf(r.Order), r.Caption, r.URL, r.Description);
    }
    return rows;
  }
  QStringList sentRequests() const {
    QStringList out;
    for (qsizetype i = 0; i < rig.requests.size(); ++i) {
      out << (rig.bodies.at(i).isEmpty() ? rig.requests.at(i) : rig.requests.at(i) + QStringLiteral(" | ") + rig.bodies.at(i));
    }
    return out;
  }
  static QString scriptArgumentTextOf(const script::Value& v) { return script::toStr(v); }
  CSearchEngine* engine() const { return rig.engine(QString::fromUtf8(GetParam().name)); }

  EngineRig rig;
};

TEST_P(EnginePack, ReadsEveryPageOfItsServiceRowForRow) {
  const PackCase& c = GetParam();
  ASSERT_TRUE(rig.report.problems.isEmpty()) << rig.report.problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_NE(engine(), nullptr);
  EXPECT_EQ(engine()->Caption, QString::fromUtf8(c.caption));

  const QStringList rows = search(QStringLiteral("kitap"), 30);
  const QStringList expected = test::readUtf8(test::sourcePath(QStringLiteral("tests/search/pack/%1.tsv").arg(c.name)))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(engine()->StateText, QStringLiteral("Bitti"));
  QStringList wanted;
  for (const char* r : c.requests) wanted << QString::fromUtf8(r);
  EXPECT_EQ(sentRequests(), wanted);

  // A search that wants fewer hits than the first page holds stops there.
  const QStringList few = search(QStringLiteral("kitap"), 3);
  EXPECT_EQ(few, expected.mid(0, 3));
  EXPECT_EQ(sentRequests(), wanted.mid(0, 1));
}

TEST_P(EnginePack, AnEmptyAnswerEndsWithoutHits) {
  EXPECT_TRUE(search(QStringLiteral("xyzzy"), 10).isEmpty());
  EXPECT_EQ(engine()->StateText, QStringLiteral("Bitti"));
  EXPECT_FALSE(engine()->IsBlocked());
  EXPECT_EQ(rig.requests.size(), 1);
}

TEST_P(EnginePack, ABlockPageEndsAsBlockedNotAsNoHits) {
  EXPECT_TRUE(search(QStringLiteral("engel"), 10).isEmpty());
  EXPECT_EQ(engine()->StateText, QString::fromUtf8(GetParam().blockedStatus));
  EXPECT_TRUE(engine()->IsBlocked());
  EXPECT_FALSE(engine()->Working);
}

TEST_P(EnginePack, TurkishQueriesAreSentAsUtf8) {
  search(QStringLiteral("çocuk kitabı"), 10);
  ASSERT_FALSE(rig.requests.isEmpty());
  const QString sent = rig.requests.first() + rig.bodies.first();
  EXPECT_TRUE(sent.contains(QStringLiteral("%C3%A7ocuk%20kitab%C4%B1"))) << sent.toStdString();
  EXPECT_TRUE(sent.startsWith(QStringLiteral("http://"))) << sent.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Services, EnginePack, ::testing::ValuesIn(kPack),
                         [](const ::testing::TestParamInfo<PackCase>& p) { return std::string(p.param.name); });

// The pack ships beside the ten, unticked on the first run, and the ten are unchanged.
TEST(EnginePackDocument, LoadsAfterTheTenUntickedOnTheFirstRun) {
  EngineRig rig(SearchEngineDocuments(false), /*firstRun=*/true);
  EXPECT_TRUE(rig.report.problems.isEmpty()) << rig.report.problems.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(rig.engines.engines().Count(), 16);
  EXPECT_EQ(rig.engines.checkedNames().size(), 10);
  EXPECT_EQ(rig.engines.engines().Item(10)->Name, QStringLiteral("tumturkiye"));
  QStringList pack;
  for (int i = 11; i <= 16; ++i) pack << rig.engines.engines().Item(i)->Name;
  EXPECT_EQ(pack, (QStringList{"wikipedia", "googlenews", "eksisozluk", "bing", "mojeek", "duckduckgo"}));
  EXPECT_EQ(BuiltInEnginePackText(), test::readUtf8(test::sourcePath(QStringLiteral("data/EnginePack.xml"))));
  // Every request of the pack is https.
  EXPECT_FALSE(BuiltInEnginePackText().contains(QStringLiteral("\"http://")));
}

}  // namespace
}  // namespace turnavi
