// The search command's query text.
#include <gtest/gtest.h>

#include "search/query_text.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

TEST(QueryText, JoinsWordsAndQuotesPhrases) {
  struct Case {
    const char* typed;
    const char* query;
  };
  const Case cases[] = {
      {"kitap", "kitap"},
      {"\"uzay yolu\" film", "%22uzay+yolu%22|film"},
      {"x+y", "x|+|y"},
      {"", ""},
      {"   ", ""},
      {"a\"\"b", "a"},  // the empty word ends the reading
      {"hello  world", "hello|world"},
      {"\"bir  iki\"", "%22bir++iki%22"},
      {"\"tek\"", "tek"},  // a phrase without a blank goes as it is
      {"Türkçe İçerik", "Türkçe|İçerik"},
      {"\"açık uç", "%22açık+uç%22"},
      {"3.5&a=b", "3|.|5|&|a|=|b"},  // nothing else is encoded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildQueryText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.query)) << c.typed;
  }
}

}  // namespace
}  // namespace turnavi
