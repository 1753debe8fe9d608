// Link export of the result list.
#include "search/link_export.h"

#include <QFile>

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

}  // namespace

QString SaveLinksAsText(const QString& fileName, const QString& ayirac, const QVector<ResultRow>& rows, int scope) {
  QString text;
  const QString quote = QStringLiteral("\"");
  for (const ResultRow& row : rows) {
    if (!(scope == ExportAllRows || (scope == ExportCheckedRows && row.checked))) continue;
    if (ayirac == QLatin1String(",")) {
      text += quote + trimBlanks(row.text) + quote + QLatin1Char(',') + quote + trimBlanks(row.url) + quote +
              QLatin1Char(',') + quote + row.description + quote;
    } else {
      text += trimBlanks(row.text) + ayirac + trimBlanks(row.url) + ayirac + row.description;
    }
    text += QStringLiteral("\r\n");
  }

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

}  // namespace turnavi
