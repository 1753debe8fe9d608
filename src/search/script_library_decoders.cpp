// The script library's decoders: what the pages of today's services need to be read
// (wrapped links, entities in titles, escaped JSON text, base64url addresses).
#include <QByteArray>
#include <QHash>

#include "core/html_entities.h"
#include "core/turkish_text.h"
#include "search/script_library.h"

namespace turnavi {

namespace {

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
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
      out += decodeTurkishBytes(bytes);
      continue;
    }
    out += text[i];
    ++i;
  }
  return out;
}

QString CScriptLib::HTMLDecode(const QString& text) { return decodeHtmlEntities(text); }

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
  return decodeTurkishBytes(*decoded);
}

}  // namespace turnavi
