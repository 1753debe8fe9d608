// Link export of the result list.
#include "search/link_export.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include "core/file_problem.h"

namespace turnavi {
namespace {

// Only blanks (code 32) are removed at the ends; tabs and line breaks stay.
QString trimBlanks(const QString& s) {
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && s.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && s.at(last - 1) == QLatin1Char(' ')) --last;
  return s.mid(first, last - first);
}

bool chosen(const ResultRow& row, int scope) {
  return scope == ExportAllRows || (scope == ExportCheckedRows && row.checked);
}

// Writes `text` in UTF-8 to `fileName`, replacing it; the empty text or the user's
// message naming the file and the problem.
QString writeExportFile(const QString& fileName, const QString& text) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return QStringLiteral("\"%1\" dosyası oluşturulamadı: %2").arg(fileName, fileProblemText(fileName, file.error()));
  }
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString reason = fileProblemText(fileName, file.error());
    file.close();
    return QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(fileName, reason);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    return QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(fileName, fileProblemText(fileName, file.error()));
  }
  return QString();
}

}  // namespace

int exportedRowCount(const QVector<ResultRow>& rows, int scope) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [scope](const ResultRow& r) { return chosen(r, scope); }));
}

QString SaveLinksAsHtml(const QString& fileName, const QVector<ResultRow>& rows, int scope) {
  const auto escaped = [](const QString& s) { return s.toHtmlEscaped(); };
  QString text = QStringLiteral(
      "<!DOCTYPE html>\r\n<html lang=\"tr\">\r\n<head><meta charset=\"utf-8\"><title>Turnavi arama sonuçları</title></head>\r\n"
      "<body>\r\n<ol>\r\n");
  for (const ResultRow& row : rows) {
    if (!chosen(row, scope)) continue;
    const QString url = trimBlanks(row.url);
    const QString title = escaped(trimBlanks(row.text));
    // Only web addresses become links: a script's "javascript:" or a local file's
    // address in a hit stays text that opening the page never follows.
    const QString scheme = QUrl(url).scheme().toLower();
    const bool link = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
    text += QStringLiteral("<li>");
    text += link ? QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(url), title) : title;
    text += QStringLiteral("<br>") + escaped(url);
    if (!row.description.isEmpty()) text += QStringLiteral("<br>") + escaped(row.description);
    text += QStringLiteral("</li>\r\n");
  }
  text += QStringLiteral("</ol>\r\n</body>\r\n</html>\r\n");
  return writeExportFile(fileName, text);
}

QString suggestedExportName(const QString& query) {
  // The query's words, without the characters file names cannot hold on the common
  // file systems, and not too long; "arama-sonuclari" when nothing is left.
  QString name;
  for (const QChar c : query) {
    if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c)) {
      name += QLatin1Char(' ');
    } else {
      name += c;
    }
  }
  name = name.simplified();
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  name = name.left(60).trimmed();
  return name.isEmpty() ? QStringLiteral("arama-sonuclari") : name;
}

QString SaveLinksAsText(const QString& fileName, const QString& ayirac, const QVector<ResultRow>& rows, int scope) {
  const bool csv = ayirac == QLatin1String(",");
  // The byte-order mark: spreadsheet programs read the file as UTF-8 only with it.
  QString text = csv ? QString(QChar(0xFEFF)) : QString();
  const auto quoted = [](const QString& field) {
    QString f = field;
    f.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
  };
  for (const ResultRow& row : rows) {
    if (!chosen(row, scope)) continue;
    if (csv) {
      text += quoted(trimBlanks(row.text)) + QLatin1Char(',') + quoted(trimBlanks(row.url)) + QLatin1Char(',') +
              quoted(row.description);
    } else {
      text += trimBlanks(row.text) + ayirac + trimBlanks(row.url) + ayirac + row.description;
    }
    text += QStringLiteral("\r\n");
  }

  return writeExportFile(fileName, text);
}

QString exportFileName(const QString& typed, int type) {
  if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty()) return typed;
  switch (type) {
    case ExportHtml: return typed + QStringLiteral(".htm");
    case ExportTabSeparated: return typed + QStringLiteral(".txt");
    case ExportCommaSeparated: return typed + QStringLiteral(".csv");
    default: return typed;
  }
}

}  // namespace turnavi
