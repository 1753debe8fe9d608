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
      {"unknown charset name is ignored", utf8, "text/html; charset=x-nonsense", word},
      {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBF" + utf8, "", word},
      {"empty", QByteArray(), "text/html", QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeBody(c.body, QString::fromLatin1(c.contentType)), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace turnavi::transfer
