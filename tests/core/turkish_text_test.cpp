// Turkish text: small and capital letters, the folds, the alphabetical order, the
// Turkish code page, undeclared bytes (UTF-8 else Windows-1254) and the escaping of
// Turkish letters into character references.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QStringList>

#include <algorithm>

#include "core/html_entities.h"
#include "core/turkish_text.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// ---- small and capital letters ----

TEST(TurkishCase, LowerAndUpperFollowTheDottedAndDotlessI) {
  struct Case {
    const char* text;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"I", "ı", "I"},
      {"ı", "ı", "I"},
      {"İ", "i", "İ"},
      {"i", "i", "İ"},
      {"IŞIK", "ışık", "IŞIK"},
      {"İstanbul", "istanbul", "İSTANBUL"},
      {"WINDOWS", "wındows", "WINDOWS"},
      {"windows", "windows", "WİNDOWS"},
      {"Çağrı Öğüt Şükrü Ümit", "çağrı öğüt şükrü ümit", "ÇAĞRI ÖĞÜT ŞÜKRÜ ÜMİT"},
      {"Hâkim Îmân Ûlvi", "hâkim îmân ûlvi", "HÂKİM ÎMÂN ÛLVİ"},
      {"I\xCC\x87pek", "ipek", "I\xCC\x87PEK"},  // a decomposed İ
      {"Москва İzmir Ελλάδα", "москва izmir ελλάδα", "МОСКВА İZMİR ΕΛΛΆΔΑ"},
      {"Straße", "straße", "STRASSE"},
      {"No. 12 - a/b", "no. 12 - a/b", "NO. 12 - A/B"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(turkishLower(u8(c.text)), u8(c.lower)) << c.text;
    EXPECT_EQ(turkishUpper(u8(c.text)), u8(c.upper)) << c.text;
  }
}

// ---- folds ----

TEST(TurkishAsciiFold, CaptionsWrittenAnyWayMeet) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"İLKER IŞIK", "ilker isik"},
      {"ilker ışık", "ilker isik"},
      {"Çağrı Öğüt Şükrü", "cagri ogut sukru"},
      {"ÇAĞRI ÖĞÜT ŞÜKRÜ", "cagri ogut sukru"},
      {"Hâkimiyet Kâğıt Îmân Ûlvi", "hakimiyet kagit iman ulvi"},
      {"s\xCC\xA7" "eker I\xCC\x87pek", "seker ipek"},  // decomposed ş and İ
      {"Café Straße", "café straße"},                    // not Turkish letters: kept
      {"Москва 2024", "москва 2024"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(turkishAsciiFold(u8(c.text)), u8(c.folded)) << c.text;
}

// ---- alphabetical order ----

class TurkishOrder : public ::testing::TestWithParam<bool> {
 protected:
  TurkishCollator collator() const { return GetParam() ? TurkishCollator() : TurkishCollator::builtIn(); }
};

// Each text strictly before the next.
const char* const kAscending[] = {
    " a",    "-a",     "1",     "10",     "2",     "a",    "â",     "ağaç", "Ahmet", "b",     "Cem",
    "Çağdaş", "d",     "g",     "ğ",      "h",     "Ilgın", "ılık", "ırmak", "İnce", "inek",  "iyi",
    "kar",   "kâr",    "kara",  "Ozan",   "Öztürk", "q",   "Sevim", "Şener", "Uğur",  "Ümit", "w",
    "x",     "Zeki",
};

TEST_P(TurkishOrder, SortsAsTheTurkishAlphabetWithoutCase) {
  const TurkishCollator order = collator();
  // Debian's Qt collates with ICU, which knows the Turkish order.
  EXPECT_EQ(order.usesPlatform(), GetParam());
  QStringList expected;
  for (const char* t : kAscending) expected << u8(t);
  for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
    EXPECT_LT(order.compare(expected[i], expected[i + 1]), 0) << qPrintable(expected[i] + QStringLiteral(" < ") + expected[i + 1]);
    EXPECT_GT(order.compare(expected[i + 1], expected[i]), 0) << qPrintable(expected[i + 1] + QStringLiteral(" > ") + expected[i]);
  }
  // Sorting by keys gives the same order.
  QStringList shuffled = expected;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
  std::vector<std::pair<TurkishCollator::SortKey, QString>> keyed;
  for (const QString& t : shuffled) keyed.emplace_back(order.sortKey(t), t);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  QStringList sorted;
  for (const auto& k : keyed) sorted << k.second;
  EXPECT_EQ(sorted, expected);
}

TEST_P(TurkishOrder, CaseAloneMakesNoDifferenceButTheDotDoes) {
  const TurkishCollator order = collator();
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"AHMET", "ahmet", 0}, {"IŞIK", "ışık", 0},  {"İNCE", "ince", 0}, {"ÇAĞ", "çağ", 0},
      {"ILIK", "ilik", -1},  {"İLİK", "ılık", 1},  {"", "", 0},         {"", "a", -1},
  };
  for (const Case& c : cases) {
    const int r = order.compare(u8(c.a), u8(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    const int k = order.sortKey(u8(c.a)).compare(order.sortKey(u8(c.b)));
    EXPECT_EQ((k > 0) - (k < 0), c.sign) << c.a << " vs " << c.b << " (keys)";
  }
}

INSTANTIATE_TEST_SUITE_P(PlatformAndBuiltIn, TurkishOrder, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Platform" : "BuiltIn");
                         });

// ---- bytes ----

TEST(Windows1254, MapsTheTurkishLettersAndTheHighHalf) {
  const QByteArray bytes("\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\xD6\xF6\xDC\xFC\x80\x92\x9F\xA0\xFF\x81\x41", 19);
  EXPECT_EQ(decodeWindows1254(bytes), u8("ĞğİıŞşÇçÖöÜü€’Ÿ\u00A0ÿ\u0081A"));
  EXPECT_EQ(decodeWindows1254(QByteArray()), QString());
}

TEST(Windows1254, EveryByteHasOneCharacterAndBack) {
  struct Case {
    unsigned char byte;
    char16_t ch;
  };
  const Case cases[] = {{'A', u'A'},  {0x80, u'€'}, {0xD0, u'Ğ'}, {0xDD, u'İ'}, {0xDE, u'Ş'},
                        {0xF0, u'ğ'}, {0xFD, u'ı'}, {0xFE, u'ş'}, {0xE7, u'ç'}, {0xFC, u'ü'},
                        {0x8D, 0x8D}, {0x00, 0x00}};
  for (const Case& c : cases) {
    EXPECT_EQ(windows1254Char(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(windows1254Byte(c.ch), c.byte) << int(c.byte);
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(windows1254Byte(windows1254Char(static_cast<unsigned char>(b))), b);
  // Not in the code page.
  for (const char16_t c : {u'Ж', u'Ð', u'ý', u'þ', u'\uFEFF'}) EXPECT_EQ(windows1254Byte(c), -1) << int(c);
}

TEST(IsValidUtf8, AcceptsWellFormedUtf8Only) {
  const QByteArray ascii(100, 'a');
  const struct {
    const char* name;
    QByteArray bytes;
    bool valid;
  } cases[] = {
      {"empty", QByteArray(), true},
      {"ascii", ascii, true},
      {"turkish letters", QStringLiteral("Ağaç şişe İğdır").toUtf8(), true},
      {"four-byte character", "a\xF0\x9F\x98\x80" "b", true},
      {"largest character", "\xF4\x8F\xBF\xBF", true},
      {"windows-1254 letter", "a\xFD" "b", false},
      {"lone continuation byte", "\x80", false},
      {"overlong two bytes", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut off at the end", ascii + "\xC4", false},
      {"cut off three-byte form", ascii + "\xE2\x82", false},
      {"bad byte after a long ascii run", ascii + "\xFF" + ascii, false},
      {"second byte not a continuation", "\xC4\x41", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(DecodeTurkishBytes, Utf8WhenValidElseWindows1254) {
  const QString word = u8("İşçğıü");
  const QByteArray utf8 = word.toUtf8();
  const QByteArray cp1254 = "\xDD\xFE\xE7\xF0\xFD\xFC";
  const QByteArray bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    QByteArray bytes;
    QString strict;  // NotUtf8::Windows1254
    QString mostly;  // NotUtf8::Windows1254UnlessMostlyUtf8
  };
  const Case cases[] = {
      {"empty", QByteArray(), QString(), QString()},
      {"ascii", "Ankara 06", u8("Ankara 06"), u8("Ankara 06")},
      {"UTF-8", utf8, word, word},
      {"Windows-1254", cp1254, word, word},
      {"mixed scripts in UTF-8", u8("Москва İzmir 😀").toUtf8(), u8("Москва İzmir 😀"), u8("Москва İzmir 😀")},
      {"byte-order mark dropped", bom + utf8, word, word},
      {"only the first byte-order mark", bom + bom + "a", QChar(0xFEFF) + QStringLiteral("a"),
       QChar(0xFEFF) + QStringLiteral("a")},
      {"a byte-order mark before Windows-1254 is read as Windows-1254", bom + cp1254, u8("ï»¿") + word,
       u8("ï»¿") + word},
      {"a letter cut at the end is not lost", "GEN\xC7", u8("GENÇ"), u8("GENÇ")},
      {"one bad byte in UTF-8 text", "caf\xC3\xA9 \xFF " + utf8, u8("cafÃ© ÿ Ä°ÅŸÃ§ÄŸÄ±Ã¼"), u8("café \uFFFD ") + word},
      {"UTF-8 cut at the end", "caf\xC3\xA9 \xC3\xA7" "ay \xC3", u8("cafÃ© Ã§ay Ã"), u8("café çay \uFFFD")},
      {"Windows-1254 with one UTF-8 letter stays Windows-1254", cp1254 + " caf\xC3\xA9", word + u8(" cafÃ©"),
       word + u8(" cafÃ©")},
      {"NUL kept", QByteArray("a\0b", 3), QStringLiteral("a") + QChar(0) + u'b', QStringLiteral("a") + QChar(0) + u'b'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeTurkishBytes(c.bytes), c.strict) << c.name;
    EXPECT_EQ(decodeTurkishBytes(c.bytes, NotUtf8::Windows1254UnlessMostlyUtf8), c.mostly) << c.name;
  }
}

// ---- character references ----

TEST(EscapeTurkishChars, ReplacesTheWholeTableInOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Kayıt Sayısı", "Kay&#305;t Say&#305;s&#305;"},
      {"Sözlük", "Sozl&#252;k"},
      {"Tüm Türkiye", "T&#252;m T&#252;rkiye"},
      {"Ä", "A"},
      {"ğĞşŞİıçÇüÜ", "&#287;&#286;&#351;&#350;&#304;&#305;&#231;&#199;&#252;&#220;"},
      {"öÖÓóô", "oOOoo"},
      {"ûÛÚ", "&#251;&#219;&#219;"},
      {"áâåà", "&#226;&#226;&#226;&#226;"},
      {"ïÁÄÂîÎí", "&#238;&#194;A&#194;&#238;&#206;&#238;"},
      {"éÊ’ÿ", "eE&#39;i"},
      // Not in the table: kept, markup characters included.
      {"<a href='x'>&amp; ñ ß É</a>", "<a href='x'>&amp; ñ ß É</a>"},
      {"&#287;", "&#287;"},
      {"<![CDATA[ Ara(\"ş\") ]]>", "<![CDATA[ Ara(\"&#351;\") ]]>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeTurkishChars(u8(c.in)), u8(c.out)) << c.in;
}

TEST(EscapeTurkishChars, IsIdempotent) {
  const QString text = u8("Şişli'de güzel bir gün: ÖĞRENCİ ’ ÿ â");
  const QString once = EscapeTurkishChars(text);
  EXPECT_EQ(EscapeTurkishChars(once), once);
  for (const QChar c : once) EXPECT_LT(c.unicode(), 128) << qPrintable(once);
}

TEST(EscapeTurkishChars, TheReferencesDecodeToTheTurkishLetters) {
  // The escaping and the one entity decoder agree on every Turkish letter.
  for (const QChar c : u8("ğĞşŞİıçÇüÜûÛâÂîÎ")) {
    EXPECT_EQ(decodeHtmlEntities(EscapeTurkishChars(QString(c))), QString(c)) << qPrintable(QString(c));
  }
}

TEST(EscapeTurkishCharsOutsideCData, KeepsEveryCdataSectionAsWritten) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"<e caption=\"Tüm Türkiye\"/>", "<e caption=\"T&#252;m T&#252;rkiye\"/>"},
      {"<s><![CDATA[x = \"Açıklama:\"]]></s>", "<s><![CDATA[x = \"Açıklama:\"]]></s>"},
      {"<a ş=\"ş\"><![CDATA[ş]]>ş<![CDATA[ğ]]>ğ</a>",
       "<a &#351;=\"&#351;\"><![CDATA[ş]]>&#351;<![CDATA[ğ]]>&#287;</a>"},
      {"<![CDATA[ö ]]]]>ö", "<![CDATA[ö ]]]]>o"},  // the section ends at the first "]]>"
      {"ö<![CDATA[ö unterminated", "o<![CDATA[ö unterminated"},
      {"<!-- ş -->ı", "<!-- &#351; -->&#305;"},  // comments are escaped like the rest
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeTurkishCharsOutsideCData(u8(c.text)), u8(c.escaped)) << c.text;
  }
}

}  // namespace
}  // namespace turnavi
