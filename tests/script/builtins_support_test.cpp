// The pure routines behind FormatNumber, Round, Hex/Oct, Chr/Asc and Rnd.
#include <gtest/gtest.h>

#include <set>

#include "script/builtins_support.h"

using namespace turnavi::script;

namespace {

TEST(BuiltinSupport, FormatNumberRoundsHalfAwayOnTheDecimalValue) {
  struct Case {
    double x;
    int digits;
    bool leading, parens, group;
    const char* expected;
  } cases[] = {
      {1234567.891, -1, true, false, true, "1,234,567.89"},
      {1234567.891, 0, true, false, true, "1,234,568"},
      {1234567.891, 2, true, false, false, "1234567.89"},
      {2.5, 0, true, false, true, "3"},
      {-2.5, 0, true, false, true, "-3"},
      {1.005, 2, true, false, true, "1.01"},  // 1.00499999... in binary
      {0.125, 2, true, false, true, "0.13"},
      {0.5, 2, false, false, true, ".50"},
      {-0.5, 2, false, true, true, "(.50)"},
      {-1234.5, 1, true, true, true, "(1,234.5)"},
      {999.995, 2, true, false, true, "1,000.00"},
      {0, 3, true, false, true, "0.000"},
      {-0.001, 2, true, false, true, "0.00"},  // no sign on a value that shows as zero
      {1e20, 0, true, false, true, "100,000,000,000,000,000,000"},
      {123.456, 5, true, false, true, "123.45600"},
  };
  for (const Case& c : cases) {
    support::NumberFormat f;
    f.digits = c.digits;
    f.leadingDigit = c.leading;
    f.parens = c.parens;
    f.group = c.group;
    EXPECT_EQ(support::formatNumber(c.x, f), QString::fromLatin1(c.expected)) << c.x;
  }
  // A default NumberFormat with only the separators swapped gives two decimals and grouping, so
  // 1234.5 becomes 1.234,50.
  support::NumberFormat tr;
  tr.decimal = u',';
  tr.groupSeparator = u'.';
  EXPECT_EQ(support::formatNumber(1234.5, tr), QStringLiteral("1.234,50"));
}

// Halves go to the even digit: 2.5 gives 2, and 1.5 gives 2. In 2.675 at 2 digits the digit before
// the half is 7, which is odd, so it rounds up to 2.68. In 2.665 that digit is 6, which is even,
// so it stays 2.66. Both results hold even though the binary values sit just below the half.
// Values like 1e300 must come back unchanged.
TEST(BuiltinSupport, RoundIsBankersOnTheDecimalValue) {
  struct Case {
    double x;
    int digits;
    double expected;
  } cases[] = {
      {0.5, 0, 0},      {1.5, 0, 2},          {2.5, 0, 2},      {-2.5, 0, -2},
      {2.675, 2, 2.68}, {2.665, 2, 2.66},     {1.2345, 3, 1.234}, {-1.2355, 3, -1.236},
      {3.14159, 4, 3.1416}, {123.0, 2, 123.0}, {1e300, 2, 1e300},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(support::roundToDigits(c.x, c.digits), c.expected) << c.x;
}

// The second argument is the bit width used for negatives, shown as two's complement. So -1 at
// width 16 is FFFF in hex and 177777 in octal, which is a leading 1 plus five 3-bit groups.
TEST(BuiltinSupport, RadixTextUsesTheSubtypesWidthForNegatives) {
  EXPECT_EQ(support::radixText(255, 16, 16), QStringLiteral("FF"));
  EXPECT_EQ(support::radixText(-1, 16, 16), QStringLiteral("FFFF"));
  EXPECT_EQ(support::radixText(-1, 32, 16), QStringLiteral("FFFFFFFF"));
  EXPECT_EQ(support::radixText(-1, 16, 8), QStringLiteral("177777"));
  EXPECT_EQ(support::radixText(8, 32, 8), QStringLiteral("10"));
  EXPECT_EQ(support::radixText(0, 32, 16), QStringLiteral("0"));
}

TEST(BuiltinSupport, CodePageIsTurkishAndRoundTrips) {
  struct Case {
    int byte;
    char16_t ch;
  } cases[] = {{65, u'A'}, {0x80, u'€'}, {0xD0, u'Ğ'}, {0xDD, u'İ'}, {0xDE, u'Ş'},
               {0xF0, u'ğ'}, {0xFD, u'ı'}, {0xFE, u'ş'}, {0xE7, u'ç'}, {0xFC, u'ü'}};
  for (const Case& c : cases) {
    EXPECT_EQ(support::codePageChar(c.byte), c.ch) << c.byte;
    EXPECT_EQ(support::codePageByte(c.ch), c.byte) << c.byte;
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(support::codePageByte(support::codePageChar(b)), b);
  EXPECT_EQ(support::codePageByte(u'Ж'), -1);
}

// Two default-built states must give the same sequence. More than 990 distinct values out of 1000
// guards against a short cycle or a stuck generator.
TEST(BuiltinSupport, RndIsRepeatableBySeed) {
  RndState a;
  RndState b;
  // Same start state, same sequence; values in [0, 1).
  std::set<float> seen;
  for (int i = 0; i < 1000; ++i) {
    const float x = support::rndNext(a);
    EXPECT_EQ(x, support::rndNext(b));
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
    seen.insert(x);
  }
  EXPECT_GT(seen.size(), 990u);
  // A negative argument gives the same number whatever came before.
  const float r1 = support::rndRepeat(a, -3.0f);
  // This extra draw moves b away from a, so the equal result below shows that rndRepeat ignores
  // the prior state.
  support::rndNext(b);
  EXPECT_EQ(support::rndRepeat(b, -3.0f), r1);
  EXPECT_NE(support::rndRepeat(b, -4.0f), r1);
  // Randomize with the same seed from the same state repeats the sequence.
  RndState c, d;
  support::randomize(c, 42);
  support::randomize(d, 42);
  EXPECT_EQ(support::rndNext(c), support::rndNext(d));
  // e and f start from fresh states, so only the seed differs between their first draws.
  RndState e;
  support::randomize(e, 43);
  RndState f;
  support::randomize(f, 42);
  EXPECT_NE(support::rndNext(e), support::rndNext(f));
}

}  // namespace
