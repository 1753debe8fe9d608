// Which charset a body is read in: header, then the page itself, then UTF-8, then
// the Turkish code page.
#include <gtest/gtest.h>

#include "transfer/body_decoding.h"

namespace turnavi::transfer {
namespace {

struct DecodeCase {
  const char* name;
  QByteArray body;
  const char* contentType;
  QString expected;
};

TEST(DecodeBody, ChoosesTheCharsetInOrder) {
  const QByteArray cp1254 = "\xDD\xFE\xE7\xF0\xFD\xFC";  // İşçğıü
  const QByteArray utf8 = QStringLiteral("İşçğıü").toUtf8();
  const QString word = QStringLiteral("İşçğıü");
  const std::vector<DecodeCase> cases = {
      {"header charset", cp1254, "text/html; charset=windows-1254", word},
      {"header charset quoted, other case", cp1254, "text/html; Charset=\"ISO-8859-9\"", word},
      {"header beats meta", "<meta charset=\"windows-1254\">" + utf8, "text/html; charset=utf-8",
       QStringLiteral("<meta charset=\"windows-1254\">") + word},
      {"meta charset", "<html><head><meta charset='windows-1254'></head>" + cp1254, "text/html",
       QStringLiteral("<html><head><meta charset='windows-1254'></head>") + word},
      {"meta http-equiv",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-9\">" + cp1254, "",
       QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-9\">") +
           word},
      {"xml declaration", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><a>" + cp1254 + "</a>",
       "text/xml",
       QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1254\"?><a>") + word +
           QStringLiteral("</a>")},
      {"valid UTF-8 without a charset", utf8, "text/html", word},
      {"invalid UTF-8 falls back to the Turkish code page", cp1254, "", word},
      {"one bad byte in UTF-8 text spoils that byte only", "caf\xC3\xA9 \xFF " + utf8, "",
       QStringLiteral("café \uFFFD ") + word},
      {"a Turkish code page text with one UTF-8 letter stays Turkish", cp1254 + " caf\xC3\xA9", "",
       word + QStringLiteral(" caf\u00C3\u00A9")},
      {"unknown charset name is ignored", utf8, "text/html; charset=x-nonsense", word},
      {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBF" + utf8, "", word},
      {"a Turkish code page letter at the very end", "GEN\xC7", "", QStringLiteral("GENÇ")},
      {"declared UTF-8 cut at the end", "caf\xC3\xA9 \xC3", "text/html; charset=utf-8",
       QStringLiteral("café \uFFFD")},
      {"empty", QByteArray(), "text/html", QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeBody(c.body, QString::fromLatin1(c.contentType)), c.expected) << c.name;
    // The UTF-8 form gives the same text, whichever way it takes.
    EXPECT_EQ(DecodeBodyToUtf8(c.body, QString::fromLatin1(c.contentType)), c.expected.toUtf8()) << c.name;
  }
}

}  // namespace
}  // namespace turnavi::transfer
