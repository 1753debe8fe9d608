// Charset detection and decoding of response bodies.
#include "transfer/body_decoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "core/turkish_text.h"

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

// Stateless: a sequence cut at the end of the body shows as U+FFFD instead of being
// kept back for more bytes that never come.
QString DecodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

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
  static const QRegularExpression xmlDecl(
      QStringLiteral(R"(^\s*<\?xml\b[^>]*\bencoding\s*=\s*["']([A-Za-z0-9_.:\-]+)["'])"));
  const auto declared = xmlDecl.match(head);
  if (declared.hasMatch()) return declared.captured(1).toLower();
  auto tags = metaTag.globalMatch(head);
  while (tags.hasNext()) {
    const auto m = charset.match(tags.next().captured(0));
    if (m.hasMatch()) return m.captured(1).toLower();
  }
  return QString();
}

QByteArray DecodeBodyToUtf8(const QByteArray& body, const QString& contentType) {
  Charset cs = CharsetByName(CharsetFromContentType(contentType));
  if (cs == Charset::Unknown) cs = CharsetByName(CharsetFromMeta(body));
  if ((cs == Charset::Utf8 || cs == Charset::Unknown) && isValidUtf8(body)) {
    if (body.startsWith("\xEF\xBB\xBF")) return body.mid(3);
    return body;
  }
  return DecodeBody(body, contentType).toUtf8();
}

QString DecodeBody(const QByteArray& body, const QString& contentType) {
  Charset cs = CharsetByName(CharsetFromContentType(contentType));
  if (cs == Charset::Unknown) cs = CharsetByName(CharsetFromMeta(body));
  switch (cs) {
    case Charset::Utf8: return DecodeWith(QStringConverter::Utf8, body);
    case Charset::Windows1254: return decodeWindows1254(body);
    case Charset::Latin1: return QString::fromLatin1(body);
    case Charset::Utf16: return DecodeWith(QStringConverter::Utf16, body);
    case Charset::Utf16Le: return DecodeWith(QStringConverter::Utf16LE, body);
    case Charset::Utf16Be: return DecodeWith(QStringConverter::Utf16BE, body);
    case Charset::Unknown: break;
  }
  return decodeTurkishBytes(body, NotUtf8::Windows1254UnlessMostlyUtf8);
}

}  // namespace turnavi::transfer
