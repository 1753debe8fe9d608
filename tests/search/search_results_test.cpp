// The per-engine collection of hits.
#include <gtest/gtest.h>

#include <QStringList>

#include "script/conversions.h"
#include "search/result_row.h"
#include "search/search_results.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QStringList captions(const CSearchResults& results) {
  QStringList out;
  for (const CSearchResult& r : results) out << r.Caption;
  return out;
}

TEST(CSearchResults, AddCopiesEveryFieldAndKeepsInsertionOrder) {
  CSearchResults results;
  const CSearchResult* first = results.Add(0, 1, u8("Başlık"), u8("Açıklama"), u8("http://a/"), u8("Motor A"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(script::toLong(first->Rank), 0);
  EXPECT_EQ(script::toLong(first->Order), 1);
  EXPECT_EQ(first->Caption, u8("Başlık"));
  EXPECT_EQ(first->Description, u8("Açıklama"));
  EXPECT_EQ(first->URL, u8("http://a/"));
  EXPECT_EQ(first->Engine, u8("Motor A"));
  results.Add(0, 2, u8("b"), QString(), u8("http://b/"), u8("Motor A"));
  results.Add(0, 3, u8("c"), QString(), u8("http://c/"), u8("Motor A"));
  EXPECT_EQ(results.Count(), 3);
  EXPECT_EQ(captions(results), (QStringList{u8("Başlık"), u8("b"), u8("c")}));
  EXPECT_EQ(results.Item(1), first);  // records keep their address as others arrive
  EXPECT_EQ(results.Item(3)->Caption, u8("c"));
}

TEST(CSearchResults, IdenticalHitsWithoutKeyAreTwoRecords) {
  CSearchResults results;
  results.Add(0, 1, u8("t"), u8("d"), u8("u"), u8("e"));
  results.Add(0, 1, u8("t"), u8("d"), u8("u"), u8("e"));
  EXPECT_EQ(results.Count(), 2);
  EXPECT_NE(results.Item(1), results.Item(2));
}

TEST(CSearchResults, KeysPositionsAndTheirFailures) {
  CSearchResults results;
  ASSERT_NE(results.Add(0, 1, u8("a"), {}, {}, {}, u8("k1")), nullptr);
  ASSERT_NE(results.Add(0, 2, u8("b"), {}, {}, {}), nullptr);
  ASSERT_NE(results.Add(0, 3, u8("c"), {}, {}, {}, u8("K1")), nullptr);  // keys are case-sensitive
  EXPECT_EQ(results.Add(0, 4, u8("d"), {}, {}, {}, u8("k1")), nullptr);  // key taken: nothing added
  EXPECT_EQ(results.Count(), 3);

  EXPECT_EQ(results.Item(u8("k1"))->Caption, u8("a"));
  EXPECT_EQ(results.Item(u8("K1"))->Caption, u8("c"));
  EXPECT_EQ(results.Item(u8("none")), nullptr);
  EXPECT_EQ(results.Item(QString()), nullptr);
  for (int outside : {0, -1, 4, 1000}) EXPECT_EQ(results.Item(outside), nullptr) << outside;

  EXPECT_TRUE(results.Remove(u8("k1")));
  EXPECT_FALSE(results.Remove(u8("k1")));
  EXPECT_EQ(captions(results), (QStringList{u8("b"), u8("c")}));
  EXPECT_FALSE(results.Remove(3));
  EXPECT_TRUE(results.Remove(1));
  EXPECT_EQ(captions(results), (QStringList{u8("c")}));
  // A removed key is free again.
  EXPECT_NE(results.Add(0, 5, u8("e"), {}, {}, {}, u8("k1")), nullptr);
  EXPECT_EQ(captions(results), (QStringList{u8("c"), u8("e")}));
}

TEST(CSearchResults, OrderAndRankKeepTheScriptsValues) {
  CSearchResults results;
  const CSearchResult* text = results.Add(script::Value::fromLong(0), script::Value::fromString(u8("x7")), u8("t"),
                                          {}, {}, {});
  const CSearchResult* half = results.Add(script::Value::fromDouble(1.5), script::Value::fromDouble(2.5), u8("t"),
                                          {}, {}, {});
  ASSERT_TRUE(text && half);
  EXPECT_EQ(script::toStr(text->Order), u8("x7"));
  EXPECT_DOUBLE_EQ(script::toDouble(half->Order), 2.5);
  EXPECT_DOUBLE_EQ(script::toDouble(half->Rank), 1.5);
  // The rows built from them show the order as it arrived.
  EXPECT_EQ(makeResultRow(*text).text, u8("x7  t"));
  EXPECT_EQ(makeResultRow(*half).text, script::toStr(script::Value::fromDouble(2.5)).right(2) + u8("  t"));
}

TEST(CSearchResults, StartsEmptyAndIsReplacedWhole) {
  CSearchResults results;
  EXPECT_EQ(results.Count(), 0);
  EXPECT_TRUE(results.begin() == results.end());
  results.Add(0, 1, u8("a"), {}, {}, {});
  results = CSearchResults();  // what an engine's reset does
  EXPECT_EQ(results.Count(), 0);
}

}  // namespace
}  // namespace turnavi
