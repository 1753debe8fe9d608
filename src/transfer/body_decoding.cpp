// Charset detection and decoding of response bodies.
#include "transfer/body_decoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace turnavi::transfer {
namespace {

enum class Charset { Unknown, Utf8, Windows1254, Latin1, Utf16, Utf16Le, Utf16Be };

Charset CharsetByName(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n.isEmpty()) return Charset::Unknown;
  if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return Charset::Utf8;
  // ISO-8859-9 differs from Windows-1254 only in the C1 control range, which real
  // pages use for Windows-1254 punctuation; read both as Windows-1254.
  static const char* const turkish[] = {"windows-1254", "cp1254",   "x-cp1254", "iso-8859-9",
                                        "iso8859-9",    "latin5",   "l5",       "iso_8859-9",
                                        "csisolatin5",  "iso-ir-148"};
  for (const char* t : turkish) {
    if (n == QLatin1String(t)) return Charset::Windows1254;
  }
  static const char* const latin1[] = {"iso-8859-1", "iso8859-1", "latin1", "l1",
                                       "us-ascii",   "ascii",     "windows-1252", "cp1252"};
  for (const char* l : latin1) {
    if (n == QLatin1String(l)) return Charset::Latin1;
  }
  if (n == QLatin1String("utf-16")) return Charset::Utf16;
  if (n == QLatin1String("utf-16le")) return Charset::Utf16Le;
  if (n == QLatin1String("utf-16be")) return Charset::Utf16Be;
  return Charset::Unknown;
}

QString DecodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding);
  return decoder.decode(bytes);
}

bool DecodeUtf8Strict(const QByteArray& bytes, QString* out) {
  QStringDecoder decoder(QStringConverter::Utf8);
  *out = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

QString DecodeWindows1254(const QByteArray& bytes) {
  // 0x80..0x9F, then the six letters where the code page leaves Latin-1.
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char16_t u = b;
    if (b >= 0x80 && b <= 0x9F) {
      u = kHigh[b - 0x80];
    } else {
      switch (b) {
        case 0xD0: u = 0x011E; break;  // Ğ
        case 0xDD: u = 0x0130; break;  // İ
        case 0xDE: u = 0x015E; break;  // Ş
        case 0xF0: u = 0x011F; break;  // ğ
        case 0xFD: u = 0x0131; break;  // ı
        case 0xFE: u = 0x015F; break;  // ş
        default: break;
      }
    }
    *out++ = QChar(u);
  }
  return text;
}

QString CharsetFromContentType(const QString& contentType) {
  static const QRegularExpression re(
      QStringLiteral(R"(;\s*charset\s*=\s*["']?([^"';\s]+))"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(contentType);
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString CharsetFromMeta(const QByteArray& body) {
  // The tag must come early in the page; only ASCII matters for finding it.
  const QString head = QString::fromLatin1(body.left(4096));
  static const QRegularExpression metaTag(QStringLiteral(R"(<meta\b[^>]*>)"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression charset(
      QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
      QRegularExpression::CaseInsensitiveOption);
  auto tags = metaTag.globalMatch(head);
  while (tags.hasNext()) {
    const auto m = charset.match(tags.next().captured(0));
    if (m.hasMatch()) return m.captured(1).toLower();
  }
  return QString();
}

QString DecodeBody(const QByteArray& body, const QString& contentType) {
  Charset cs = CharsetByName(CharsetFromContentType(contentType));
  if (cs == Charset::Unknown) cs = CharsetByName(CharsetFromMeta(body));
  switch (cs) {
    case Charset::Utf8: return DecodeWith(QStringConverter::Utf8, body);
    case Charset::Windows1254: return DecodeWindows1254(body);
    case Charset::Latin1: return QString::fromLatin1(body);
    case Charset::Utf16: return DecodeWith(QStringConverter::Utf16, body);
    case Charset::Utf16Le: return DecodeWith(QStringConverter::Utf16LE, body);
    case Charset::Utf16Be: return DecodeWith(QStringConverter::Utf16BE, body);
    case Charset::Unknown: break;
  }
  QString text;
  if (DecodeUtf8Strict(body, &text)) return text;
  return DecodeWindows1254(body);
}

}  // namespace turnavi::transfer
