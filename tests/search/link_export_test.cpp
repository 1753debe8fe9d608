// Saving the result list's links as tab- or comma-separated text or as an HTML page,
// and the file name suggested from the query.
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

TEST(LinkExport, FileThatCannotBeCreatedGivesATurkishErrorNamingIt) {
  QTemporaryDir dir;
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {dir.filePath(QStringLiteral("no/such/folder/links.txt")), QStringLiteral("klasör bulunamadı")},
      {dir.path(), QStringLiteral("bu adda bir klasör var")},
  };
  for (const auto& c : cases) {
    const QString error = SaveLinksAsText(c.path, QStringLiteral("\t"), {row("01  A", "U", "D")}, ExportAllRows);
    EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    // No English text of the platform appended to the Turkish message.
    EXPECT_TRUE(error.endsWith(QStringLiteral(": ") + c.reason)) << error.toStdString();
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

TEST(LinkExport, TheHtmlPageLinksWebAddressesOnlyAndShowsEveryTextAsText) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("x.htm"));
  const QVector<ResultRow> rows = {
      row("01  <b>Kalın</b> & çok", "http://k.example/a?x=1&y=\"2\"", "açıklama <script>x()</script>", true),
      row("02  Betik", "javascript:alert(1)", ""),
      row("03  Dosya", "file:///etc/passwd", ""),
  };
  ASSERT_EQ(SaveLinksAsHtml(file, rows, ExportAllRows), QString());
  const QString page = QString::fromUtf8(readBytes(file));
  const struct {
    const char* what;
    bool present;
  } expectations[] = {
      {"<meta charset=\"utf-8\">", true},
      {"<a href=\"http://k.example/a?x=1&amp;y=&quot;2&quot;\">01  &lt;b&gt;Kalın&lt;/b&gt; &amp; çok</a>", true},
      {"açıklama &lt;script&gt;x()&lt;/script&gt;", true},
      {"<script>", false},
      {"<b>", false},
      {"href=\"javascript:", false},
      {"href=\"file:", false},
      {"<li>02  Betik<br>javascript:alert(1)</li>", true},
  };
  for (const auto& e : expectations) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(page.contains(QString::fromUtf8(e.what)), e.present) << page.toStdString();
  }
  // Scope 2: only the checked row.
  ASSERT_EQ(SaveLinksAsHtml(file, rows, ExportCheckedRows), QString());
  const QString checked = QString::fromUtf8(readBytes(file));
  EXPECT_EQ(checked.count(QStringLiteral("<li>")), 1);
  EXPECT_EQ(exportedRowCount(rows, ExportAllRows), 3);
  EXPECT_EQ(exportedRowCount(rows, ExportCheckedRows), 1);
}

TEST(LinkExport, TheSuggestedNameIsTheQueryWithoutWhatFileNamesCannotHold) {
  const struct {
    const char* query;
    const char* name;
  } cases[] = {
      {"kitap", "kitap"},
      {"  uzay   yolu ", "uzay yolu"},
      {"\"uzay yolu\" film", "uzay yolu film"},
      {"a/b\\c:d*e?f<g>h|i", "a b c d e f g h i"},
      {"..gizli", "gizli"},
      {"çğıöşü İ", "çğıöşü İ"},
      {"", "arama-sonuclari"},
      {"/?*", "arama-sonuclari"},
      {"satır\tsonu\n", "satır sonu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(suggestedExportName(QString::fromUtf8(c.query)), QString::fromUtf8(c.name));
  }
  // Long queries are cut.
  EXPECT_EQ(suggestedExportName(QString(200, QLatin1Char('x'))).size(), 60);
}

}  // namespace
}  // namespace turnavi
