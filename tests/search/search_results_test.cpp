// The per-engine collection of hits.
#include <gtest/gtest.h>

#include <QStringList>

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
  EXPECT_EQ(first->Rank, 0);
  EXPECT_EQ(first->Order, 1);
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
