// The script library's decoders: what the pages of today's services need to be read
// (wrapped links, entities in titles, escaped JSON text, base64url addresses).
#include <QByteArray>
#include <QHash>

#include "core/text_files.h"
#include "search/script_library.h"
#include "transfer/body_decoding.h"

namespace turnavi {

namespace {

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

QString bytesAsText(const QByteArray& bytes) {
  return transfer::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : decodeWindows1254(bytes);
}

// The named references scripts meet in result pages: HTML's Latin-1 set, the Latin
// Extended-A letters of Turkish, and the common punctuation and symbols.
const QHash<QString, char32_t>& namedReferences() {
  static const QHash<QString, char32_t> table = [] {
    QHash<QString, char32_t> t;
    const struct {
      const char* name;
      char32_t code;
    } entries[] = {
        {"quot", 0x22},    {"amp", 0x26},     {"apos", 0x27},    {"lt", 0x3C},      {"gt", 0x3E},
        {"nbsp", 0xA0},    {"iexcl", 0xA1},   {"cent", 0xA2},    {"pound", 0xA3},   {"curren", 0xA4},
        {"yen", 0xA5},     {"brvbar", 0xA6},  {"sect", 0xA7},    {"uml", 0xA8},     {"copy", 0xA9},
        {"ordf", 0xAA},    {"laquo", 0xAB},   {"not", 0xAC},     {"shy", 0xAD},     {"reg", 0xAE},
        {"macr", 0xAF},    {"deg", 0xB0},     {"plusmn", 0xB1},  {"sup2", 0xB2},    {"sup3", 0xB3},
        {"acute", 0xB4},   {"micro", 0xB5},   {"para", 0xB6},    {"middot", 0xB7},  {"cedil", 0xB8},
        {"sup1", 0xB9},    {"ordm", 0xBA},    {"raquo", 0xBB},   {"frac14", 0xBC},  {"frac12", 0xBD},
        {"frac34", 0xBE},  {"iquest", 0xBF},  {"Agrave", 0xC0},  {"Aacute", 0xC1},  {"Acirc", 0xC2},
        {"Atilde", 0xC3},  {"Auml", 0xC4},    {"Aring", 0xC5},   {"AElig", 0xC6},   {"Ccedil", 0xC7},
        {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},   {"Euml", 0xCB},    {"Igrave", 0xCC},
        {"Iacute", 0xCD},  {"Icirc", 0xCE},   {"Iuml", 0xCF},    {"ETH", 0xD0},     {"Ntilde", 0xD1},
        {"Ograve", 0xD2},  {"Oacute", 0xD3},  {"Ocirc", 0xD4},   {"Otilde", 0xD5},  {"Ouml", 0xD6},
        {"times", 0xD7},   {"Oslash", 0xD8},  {"Ugrave", 0xD9},  {"Uacute", 0xDA},  {"Ucirc", 0xDB},
        {"Uuml", 0xDC},    {"Yacute", 0xDD},  {"THORN", 0xDE},   {"szlig", 0xDF},   {"agrave", 0xE0},
        {"aacute", 0xE1},  {"acirc", 0xE2},   {"atilde", 0xE3},  {"auml", 0xE4},    {"aring", 0xE5},
        {"aelig", 0xE6},   {"ccedil", 0xE7},  {"egrave", 0xE8},  {"eacute", 0xE9},  {"ecirc", 0xEA},
        {"euml", 0xEB},    {"igrave", 0xEC},  {"iacute", 0xED},  {"icirc", 0xEE},   {"iuml", 0xEF},
        {"eth", 0xF0},     {"ntilde", 0xF1},  {"ograve", 0xF2},  {"oacute", 0xF3},  {"ocirc", 0xF4},
        {"otilde", 0xF5},  {"ouml", 0xF6},    {"divide", 0xF7},  {"oslash", 0xF8},  {"ugrave", 0xF9},
        {"uacute", 0xFA},  {"ucirc", 0xFB},   {"uuml", 0xFC},    {"yacute", 0xFD},  {"thorn", 0xFE},
        {"yuml", 0xFF},    {"Gbreve", 0x11E}, {"gbreve", 0x11F}, {"Idot", 0x130},   {"imath", 0x131},
        {"inodot", 0x131}, {"Scedil", 0x15E}, {"scedil", 0x15F}, {"OElig", 0x152},  {"oelig", 0x153},
        {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},   {"fnof", 0x192},   {"circ", 0x2C6},
        {"tilde", 0x2DC},  {"ensp", 0x2002},  {"emsp", 0x2003},  {"thinsp", 0x2009}, {"zwnj", 0x200C},
        {"zwj", 0x200D},   {"lrm", 0x200E},   {"rlm", 0x200F},   {"ndash", 0x2013}, {"mdash", 0x2014},
        {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
        {"bdquo", 0x201E}, {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022}, {"hellip", 0x2026},
        {"permil", 0x2030}, {"prime", 0x2032}, {"Prime", 0x2033}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
        {"euro", 0x20AC},  {"trade", 0x2122}, {"larr", 0x2190},  {"uarr", 0x2191},  {"rarr", 0x2192},
        {"darr", 0x2193},  {"minus", 0x2212}, {"le", 0x2264},    {"ge", 0x2265},    {"ne", 0x2260},
    };
    for (const auto& e : entries) t.insert(QString::fromLatin1(e.name), e.code);
    return t;
  }();
  return table;
}

void appendCodePoint(QString& out, char32_t code) {
  const char32_t units[1] = {code};
  out += QString::fromUcs4(units, 1);
}

}  // namespace

QString CScriptLib::URLEncode(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  static const char hex[] = "0123456789ABCDEF";
  QString out;
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                            b == '-' || b == '_' || b == '.' || b == '~';
    if (unreserved) {
      out += QChar(b);
    } else {
      out += QLatin1Char('%');
      out += QLatin1Char(hex[b >> 4]);
      out += QLatin1Char(hex[b & 15]);
    }
  }
  return out;
}

QString CScriptLib::URLDecode(const QString& text) {
  // Runs of escapes become bytes together, so a letter of several UTF-8 bytes comes
  // back whole; the text between runs is kept as it is.
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    QByteArray bytes;
    while (i + 2 < text.size() && text[i] == u'%' && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 3;
    }
    if (!bytes.isEmpty()) {
      out += bytesAsText(bytes);
      continue;
    }
    out += text[i];
    ++i;
  }
  return out;
}

QString CScriptLib::HTMLDecode(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] != u'&') {
      out += text[i++];
      continue;
    }
    const qsizetype semi = text.indexOf(u';', i + 1);
    // References are short; a far ";" belongs to something else.
    if (semi < 0 || semi - i > 32) {
      out += text[i++];
      continue;
    }
    const QStringView name = QStringView(text).mid(i + 1, semi - i - 1);
    bool known = false;
    char32_t code = 0;
    if (name.size() >= 2 && name[0] == u'#') {
      const bool isHex = name[1] == u'x' || name[1] == u'X';
      const QStringView digits = name.mid(isHex ? 2 : 1);
      bool ok = !digits.isEmpty();
      for (const QChar c : digits) ok = ok && (isHex ? hexValue(c) >= 0 : c.isDigit());
      if (ok && digits.size() <= 8) {
        const uint value = digits.toUInt(&ok, isHex ? 16 : 10);
        known = ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        code = value;
      }
    } else {
      const auto it = namedReferences().constFind(name.toString());
      known = it != namedReferences().constEnd();
      if (known) code = *it;
    }
    if (!known) {
      out += text[i++];
      continue;
    }
    appendCodePoint(out, code);
    i = semi + 1;
  }
  return out;
}

QString CScriptLib::JSONUnescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  auto hex4 = [&](qsizetype at, uint& value) {
    if (at + 4 > text.size()) return false;
    value = 0;
    for (qsizetype k = 0; k < 4; ++k) {
      const int h = hexValue(text[at + k]);
      if (h < 0) return false;
      value = value * 16 + static_cast<uint>(h);
    }
    return true;
  };
  while (i < text.size()) {
    if (text[i] != u'\\' || i + 1 >= text.size()) {
      out += text[i++];
      continue;
    }
    const QChar e = text[i + 1];
    const char16_t simple = e == u'"'    ? u'"'
                            : e == u'\\' ? u'\\'
                            : e == u'/'  ? u'/'
                            : e == u'b'  ? u'\b'
                            : e == u'f'  ? u'\f'
                            : e == u'n'  ? u'\n'
                            : e == u'r'  ? u'\r'
                            : e == u't'  ? u'\t'
                                         : 0;
    if (simple != 0) {
      out += QChar(simple);
      i += 2;
      continue;
    }
    uint unit = 0;
    if (e == u'u' && hex4(i + 2, unit)) {
      // A high surrogate takes the low one that follows it; a lone one stays escaped.
      uint low = 0;
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 7 < text.size() && text[i + 6] == u'\\' && text[i + 7] == u'u' &&
          hex4(i + 8, low) && low >= 0xDC00 && low <= 0xDFFF) {
        appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 12;
        continue;
      }
      if (unit < 0xD800 || unit > 0xDFFF) {
        out += QChar(static_cast<char16_t>(unit));
        i += 6;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

QString CScriptLib::Base64UrlDecode(const QString& text) {
  QByteArray ascii = text.trimmed().toLatin1();
  while (ascii.endsWith('=')) ascii.chop(1);
  if (ascii.isEmpty() || ascii.size() % 4 == 1) return QString();
  for (const char c : ascii) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '+' || c == '/';
    if (!ok) return QString();
  }
  ascii.replace('+', '-').replace('/', '_');
  const auto decoded =
      QByteArray::fromBase64Encoding(ascii, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return QString();
  return bytesAsText(*decoded);
}

}  // namespace turnavi
