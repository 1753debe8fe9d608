// Saving the result list's links as tab- or comma-separated text.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "search/link_export.h"

namespace turnavi {
namespace {

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ResultRow row(const char* text, const char* url, const char* description, bool checked = false) {
  ResultRow r;
  r.text = QString::fromUtf8(text);
  r.url = QString::fromUtf8(url);
  r.engine = QStringLiteral("Google");
  r.description = QString::fromUtf8(description);
  r.checked = checked;
  return r;
}

TEST(LinkExport, WritesTheChosenRowsInBothForms) {
  const QVector<ResultRow> rows = {
      row("07  Ana sayfa", "U", "D", true),
      row("  01  Kitap Dünyası ", " http://k.example/ ", " \"en iyi\" kitaplar ", false),
  };
  struct Case {
    const char* separator;
    int scope;
    QByteArray expected;
  };
  const Case cases[] = {
      {"\t", ExportAllRows,
       "07  Ana sayfa\tU\tD\r\n01  Kitap D\xC3\xBCnyas\xC4\xB1\thttp://k.example/\t \"en iyi\" kitaplar \r\n"},
      // Comma-separated: a byte-order mark first, quotes inside a field doubled.
      {",", ExportAllRows,
       "\xEF\xBB\xBF\"07  Ana sayfa\",\"U\",\"D\"\r\n"
       "\"01  Kitap D\xC3\xBCnyas\xC4\xB1\",\"http://k.example/\",\" \"\"en iyi\"\" kitaplar \"\r\n"},
      {"\t", ExportCheckedRows, "07  Ana sayfa\tU\tD\r\n"},
      {",", ExportCheckedRows, "\xEF\xBB\xBF\"07  Ana sayfa\",\"U\",\"D\"\r\n"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.separator) + std::to_string(c.scope));
    const QString path = dir.filePath(QStringLiteral("links.txt"));
    EXPECT_TRUE(SaveLinksAsText(path, QString::fromUtf8(c.separator), rows, c.scope).isEmpty());
    EXPECT_EQ(readBytes(path), c.expected);
  }
}

TEST(LinkExport, NoCheckedRowGivesAnEmptyFileThatReplacesTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("links.csv"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski içerik");
  }
  EXPECT_TRUE(SaveLinksAsText(path, QStringLiteral(","), {row("01  A", "U", "D")}, ExportCheckedRows).isEmpty());
  EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF"));  // only the byte-order mark
  EXPECT_TRUE(SaveLinksAsText(path, QStringLiteral("\t"), {row("01  A", "U", "D")}, ExportCheckedRows).isEmpty());
  EXPECT_EQ(readBytes(path), QByteArray());
}

TEST(LinkExport, FileThatCannotBeCreatedGivesAnErrorNamingIt) {
  QTemporaryDir dir;
  for (const QString& path : {dir.filePath(QStringLiteral("no/such/folder/links.txt")), dir.path()}) {
    const QString error = SaveLinksAsText(path, QStringLiteral("\t"), {row("01  A", "U", "D")}, ExportAllRows);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
  }
}

TEST(LinkExport, ANameWithoutExtensionGetsTheChosenTypes) {
  struct Case {
    const char* typed;
    int type;
    const char* written;
  };
  const Case cases[] = {
      {"/tmp/linkler", ExportTabSeparated, "/tmp/linkler.txt"},
      {"/tmp/linkler", ExportCommaSeparated, "/tmp/linkler.csv"},
      {"/tmp/linkler", ExportHtml, "/tmp/linkler.htm"},
      {"/tmp/linkler.txt", ExportCommaSeparated, "/tmp/linkler.txt"},  // a typed extension stays
      {"/tmp/a.b/linkler", ExportTabSeparated, "/tmp/a.b/linkler.txt"},  // a dot in the folder is no extension
      {"/tmp/liste.dat", ExportTabSeparated, "/tmp/liste.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(exportFileName(QString::fromUtf8(c.typed), c.type), QString::fromUtf8(c.written));
  }
}

}  // namespace
}  // namespace turnavi
