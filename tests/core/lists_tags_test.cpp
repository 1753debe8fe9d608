// Delimited lists and item tags.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QStringList>

#include "core/lists_tags.h"

namespace turnavi {
namespace {

struct ListCase {
  const char* list;
  const char* item;
  const char* expected;
};

TEST(AddToList, AppendsNewItemsAndCleansDuplicates) {
  const ListCase cases[] = {
      {"", "a", "a"},          {"a|b", "c", "a|b|c"},
      {"a|b", "a", "a|b"},     {"a|b|a", "c", "a|b|c"},  // a stored duplicate goes, first occurrence kept
      {"a|b|a", "b", "a|b"},   {"a|b", "A", "a|b|A"},    // case-sensitive
      {"a||b", "c", "a||b|c"},                           // the empty member stays a member
      {"a", "", "a|"},         {"a b", "a", "a b|a"},    // no trimming
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(AddToList(QString::fromUtf8(c.list), QString::fromUtf8(c.item)), QString::fromUtf8(c.expected))
        << c.list << " + " << c.item;
  }
}

TEST(RemoveFromList, RemovesMembersAndNeverFails) {
  const ListCase cases[] = {
      {"a|b|c", "b", "a|c"}, {"a", "a", ""},        {"a|b", "x", "a|b"}, {"a|a|b", "a", "b"}, {"", "x", ""},
      {"|a", "a", ""},       {"a|b|b", "x", "a|b"}, {"a|B", "b", "a|B"}, {"a||b", "", "a|b"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(RemoveFromList(QString::fromUtf8(c.list), QString::fromUtf8(c.item)), QString::fromUtf8(c.expected))
        << c.list << " - " << c.item;
  }
}

TEST(GetTagValue, ReadsNamedValuesIncludingMalformedTags) {
  struct Case {
    const char* tag;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"id|g12|type|YM", "type", "YM"},
      {"id|g12|type|YM", "id", "g12"},
      {"type|FYZ|id|g7", "id", "g7"},
      {"id|g12", "type", ""},
      {"", "id", ""},
      {"type|LI", "Type", ""},   // case-sensitive
      {"id|1|id|2", "id", "2"},  // the later value wins
      // Malformed tags never crash: an unpaired last field is no name.
      {"id", "id", ""},
      {"id|1|type", "type", ""},
      {"|", "", ""},
      {"||x|y", "", ""},
      {"a|b|c|d|e", "c", "d"},
      {"a|b|c|d|e", "e", ""},
      {"type|", "type", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetTagValue(QString::fromUtf8(c.tag), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
        << c.tag << " [" << c.name << "]";
  }
}

}  // namespace
}  // namespace turnavi

namespace turnavi {
namespace {

// Whatever the stored list holds, the result of a change is the list's members in
// order of first occurrence, without duplicates, with the item added or gone.
TEST(ListOperations, KeepMembersUniqueAndOrderedOnRandomLists) {
  const QStringList items = {QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
                             QStringLiteral("ab")};
  quint32 seed = 777;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 400; ++round) {
    QStringList stored;
    const int length = static_cast<int>(next() % 6);
    for (int i = 0; i < length; ++i) stored << items[static_cast<qsizetype>(next() % items.size())];
    const QString list = stored.join(u'|');
    const QString item = items[static_cast<qsizetype>(next() % items.size())];

    QStringList expected;
    if (!list.isEmpty()) {
      for (const QString& s : list.split(u'|')) {
        if (!expected.contains(s)) expected << s;
      }
    }
    QStringList added = expected;
    if (!added.contains(item)) added << item;
    QStringList removed = expected;
    removed.removeAll(item);

    EXPECT_EQ(AddToList(list, item), added.join(u'|')) << qPrintable(list) << " + " << qPrintable(item);
    EXPECT_EQ(RemoveFromList(list, item), removed.join(u'|')) << qPrintable(list) << " - " << qPrintable(item);
  }
}

}  // namespace
}  // namespace turnavi
