// Turkish letters, folds, order, code page and escaping; see turkish_text.h.
#include "core/turkish_text.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace turnavi {

// ---- small and capital letters ----

QString turkishLower(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'I') {
      // "I" with a combining dot above is a decomposed "İ".
      if (i + 1 < text.size() && text[i + 1] == QChar(0x0307)) {
        out += u'i';
        ++i;
      } else {
        out += QChar(0x0131);
      }
    } else if (c == QChar(0x0130)) {
      out += u'i';
    } else {
      out += c;
    }
  }
  // No "I" or "İ" is left, so Unicode's small letters are the Turkish ones.
  return out.toLower();
}

QString turkishUpper(QStringView text) {
  QString out = text.toString();
  for (QChar& c : out) {
    if (c == u'i') c = QChar(0x0130);
    else if (c == QChar(0x0131)) c = u'I';
  }
  return out.toUpper();
}

// ---- folds ----

namespace {

char16_t asciiBaseOfTurkishLetter(char16_t c) {
  switch (c) {
    case u'ç': return u'c';
    case u'ğ': return u'g';
    case u'ı': return u'i';
    case u'ö': return u'o';
    case u'ş': return u's';
    case u'ü': return u'u';
    case u'â': return u'a';
    case u'î': return u'i';
    case u'û': return u'u';
    default: return c;
  }
}

}  // namespace

QString turkishAsciiFold(QStringView text) {
  const QString lower = turkishLower(text);
  QString out;
  out.reserve(lower.size());
  for (const QChar c : lower) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    out += QChar(asciiBaseOfTurkishLetter(c.unicode()));
  }
  return out;
}

// ---- alphabetical order ----

namespace {

// Weights of the built-in order. A key is the primary weights of a text's characters,
// a 0, then one secondary weight per primary one (accents); case is gone before.
constexpr char16_t kBlankWeight = 0x0010;
constexpr char16_t kPunctuationWeight = 0x0100;  // + the character's own number
constexpr char16_t kSymbolWeight = 0x1000;       // + the character's own number
constexpr char16_t kDigitWeight = 0x2000;        // + the digit
constexpr char16_t kLetterWeight = 0x3000;       // + the letter's place in the alphabet
constexpr char16_t kOtherLetterWeight = 0x4000;  // + the letter's number, at most 0xFFFF
constexpr char16_t kNoAccent = 1;

constexpr std::u16string_view kAlphabet = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";

// The Turkish letters a base letter and a combining mark make.
char16_t turkishLetterOf(char16_t base, char16_t mark) {
  if (mark == 0x0327) return base == u'c' ? u'ç' : base == u's' ? u'ş' : 0;  // cedilla
  if (mark == 0x0306) return base == u'g' ? u'ğ' : 0;                       // breve
  if (mark == 0x0308) return base == u'o' ? u'ö' : base == u'u' ? u'ü' : 0;  // diaeresis
  return 0;
}

char16_t primaryWeight(char32_t c) {
  if (c < 0x10000) {
    const auto u = static_cast<char16_t>(c);
    if (const size_t at = kAlphabet.find(u); at != std::u16string_view::npos)
      return static_cast<char16_t>(kLetterWeight + at);
  }
  if (QChar::isSpace(c)) return kBlankWeight;
  const int digit = QChar::digitValue(c);
  if (digit >= 0) return static_cast<char16_t>(kDigitWeight + digit);
  if (QChar::isPunct(c)) return static_cast<char16_t>(kPunctuationWeight + std::min<char32_t>(c, 0x0EFF));
  if (QChar::isSymbol(c)) return static_cast<char16_t>(kSymbolWeight + std::min<char32_t>(c, 0x0FFF));
  return static_cast<char16_t>(std::min<char32_t>(kOtherLetterWeight + c, 0xFFFF));
}

std::u16string builtInKey(QStringView text) {
  // Decomposed, so that "â" is "a" with an accent and a decomposed "ş" meets "ş".
  const QString letters = turkishLower(text).normalized(QString::NormalizationForm_D);
  std::u16string primary;
  std::u16string secondary;
  primary.reserve(static_cast<size_t>(letters.size()) + 1);
  const qsizetype n = letters.size();
  for (qsizetype i = 0; i < n;) {
    char32_t c = letters[i].unicode();
    qsizetype width = 1;
    if (letters[i].isHighSurrogate() && i + 1 < n && letters[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(letters[i], letters[i + 1]);
      width = 2;
    }
    i += width;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Format) continue;
    if (category == QChar::Mark_NonSpacing) {
      // An accent on the letter before: its secondary weight (marks stack by sum).
      if (!secondary.empty()) secondary.back() = static_cast<char16_t>(secondary.back() + (c & 0x3FF) + 1);
      continue;
    }
    if (i < n && c < 0x10000) {
      if (const char16_t turkish = turkishLetterOf(static_cast<char16_t>(c), letters[i].unicode())) {
        c = turkish;
        ++i;
      }
    }
    primary += primaryWeight(c);
    secondary += kNoAccent;
  }
  primary += u'\0';
  return primary + secondary;
}

QCollator turkishPlatformCollator() {
  QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

// True when the platform's collation gives the Turkish order of the letters; asked once.
bool platformGivesTurkishOrder() {
  static const bool gives = [] {
    const QCollator collator = turkishPlatformCollator();
    static const char16_t* const ascending[] = {u"10", u"2", u"a", u"â", u"b", u"c", u"ç", u"d",
                                                u"g",  u"ğ", u"h", u"ı", u"i", u"j", u"o", u"ö",
                                                u"p",  u"s", u"ş", u"t", u"u", u"ü", u"v"};
    for (size_t k = 0; k + 1 < std::size(ascending); ++k)
      if (collator.compare(QStringView(ascending[k]), QStringView(ascending[k + 1])) >= 0) return false;
    return collator.compare(QStringView(u"I"), QStringView(u"ı")) == 0 &&
           collator.compare(QStringView(u"İ"), QStringView(u"i")) == 0;
  }();
  return gives;
}

}  // namespace

TurkishCollator::TurkishCollator() : TurkishCollator(true) {}

TurkishCollator::TurkishCollator(bool tryPlatform) {
  if (tryPlatform && platformGivesTurkishOrder()) platform_ = turkishPlatformCollator();
}

TurkishCollator TurkishCollator::builtIn() { return TurkishCollator(false); }

int TurkishCollator::compare(QStringView a, QStringView b) const {
  if (platform_) return platform_->compare(a, b);
  return builtInKey(a).compare(builtInKey(b));
}

TurkishCollator::SortKey TurkishCollator::sortKey(const QString& text) const {
  SortKey key;
  if (platform_) key.platform_.emplace(platform_->sortKey(text));
  else key.builtIn_ = builtInKey(text);
  return key;
}

int TurkishCollator::SortKey::compare(const SortKey& other) const {
  if (platform_ && other.platform_) return platform_->compare(*other.platform_);
  return builtIn_.compare(other.builtIn_);
}

const TurkishCollator& turkishCollator() {
  // One per thread: making one is costly, and the platform's is not thread-safe.
  thread_local const TurkishCollator collator;
  return collator;
}

// ---- bytes ----

namespace {

// Windows-1254, bytes 0x80 to 0xFF. Bytes below 0x80 are ASCII. The unassigned bytes
// 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D and 0x9E pass through as C1 controls.
// clang-format off
constexpr std::array<char16_t, 128> kCp1254High = {
    // 0x80
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    // 0x90
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    // 0xA0
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    // 0xC0
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    // 0xD0: Ğ at 0xD0, İ at 0xDD, Ş at 0xDE
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    // 0xE0
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    // 0xF0: ğ at 0xF0, ı at 0xFD, ş at 0xFE
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
// clang-format on

// Length of the well-formed UTF-8 sequence of two or more bytes at p, 0 when there is
// none there (an ASCII byte, a stray or overlong byte, a cut sequence).
int utf8SequenceAt(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = *p;
  int length;
  unsigned char low = 0x80;  // bounds of the second byte
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;        // no overlong forms
    else if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    else if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;  // a continuation byte, an overlong lead or no UTF-8 byte at all
  }
  if (end - p < length || p[1] < low || p[1] > high) return 0;
  for (int i = 2; i < length; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return length;
}

bool mostlyUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  qsizetype letters = 0;
  qsizetype bad = 0;
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const int length = utf8SequenceAt(p, end);
    if (length == 0) {
      ++bad;
      ++p;
    } else {
      ++letters;
      p += length;
    }
  }
  return letters > bad;
}

// UTF-8 with one leading byte-order mark dropped and U+FFFD for each bad sequence (a
// sequence cut at the end included).
QString decodeUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                   QStringDecoder::Flag::ConvertInitialBom);
  const bool bom = bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0;
  return decoder.decode(bom ? bytes.sliced(3) : bytes);
}

}  // namespace

bool isValidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time: most of a page is markup. The first byte
    // with its high bit set is found from the mask at once.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t high = word & 0x8080808080808080ULL;
      if (high != 0) {
        // The first byte in memory is the lowest one on a little-endian machine.
        p += (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
        break;
      }
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      ++p;
      continue;
    }
    if (*p >= 0xC2 && *p <= 0xDF) {  // two bytes: the Turkish letters
      if (end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
      p += 2;
      continue;
    }
    const int length = utf8SequenceAt(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

char16_t windows1254Char(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : kCp1254High[byte - 0x80]; }

int windows1254Byte(char16_t c) {
  if (c < 0x80) return c;
  const auto at = std::find(kCp1254High.begin(), kCp1254High.end(), c);
  return at == kCp1254High.end() ? -1 : int(0x80 + (at - kCp1254High.begin()));
}

QString decodeWindows1254(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = QChar(windows1254Char(static_cast<unsigned char>(b)));
  return text;
}

QString decodeTurkishBytes(QByteArrayView bytes, NotUtf8 notUtf8) {
  if (isValidUtf8(bytes)) return decodeUtf8(bytes);
  if (notUtf8 == NotUtf8::Windows1254UnlessMostlyUtf8 && mostlyUtf8(bytes)) return decodeUtf8(bytes);
  return decodeWindows1254(bytes);
}

// ---- character references ----

namespace {

struct Escape {
  char16_t from;
  const char16_t* to;
};

// Applied in this order; every output is ASCII, so no replacement feeds a later one.
constexpr std::array<Escape, 33> kTurkishEscapes = {{
    {u'ğ', u"&#287;"}, {u'Ğ', u"&#286;"},     {u'ş', u"&#351;"}, {u'Ş', u"&#350;"}, {u'İ', u"&#304;"},
    {u'ı', u"&#305;"}, {u'ç', u"&#231;"},     {u'Ç', u"&#199;"}, {u'ü', u"&#252;"}, {u'Ü', u"&#220;"},
    {u'ö', u"o"},      {u'Ö', u"O"},          {u'Ó', u"O"},      {u'ó', u"o"},      {u'ô', u"o"},
    {u'û', u"&#251;"}, {u'Û', u"&#219;"},     {u'Ú', u"&#219;"}, {u'á', u"&#226;"}, {u'â', u"&#226;"},
    {u'å', u"&#226;"}, {u'à', u"&#226;"},     {u'ï', u"&#238;"}, {u'Á', u"&#194;"}, {u'Ä', u"A"},
    {u'Â', u"&#194;"}, {u'î', u"&#238;"},     {u'Î', u"&#206;"}, {u'í', u"&#238;"}, {u'é', u"e"},
    {u'Ê', u"E"},      {u'\u2019', u"&#39;"}, {u'ÿ', u"i"},
}};

}  // namespace

QString EscapeTurkishChars(const QString& text) {
  QString out = text;
  for (const Escape& e : kTurkishEscapes) out.replace(QChar(e.from), QString::fromUtf16(e.to));
  return out;
}

QString EscapeTurkishCharsOutsideCData(const QString& text) {
  static const QString open = QStringLiteral("<![CDATA[");
  static const QString close = QStringLiteral("]]>");
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype start = text.indexOf(open, pos);
    if (start < 0) {
      out += EscapeTurkishChars(text.mid(pos));
      break;
    }
    out += EscapeTurkishChars(text.mid(pos, start - pos));
    const qsizetype found = text.indexOf(close, start + open.size());
    const qsizetype end = found < 0 ? text.size() : found + close.size();
    out += QStringView(text).mid(start, end - start);
    pos = end;
  }
  return out;
}

}  // namespace turnavi
