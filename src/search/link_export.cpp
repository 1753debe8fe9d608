// Link export of the result list.
#include "search/link_export.h"

#include <QFile>
#include <QFileInfo>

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
  const bool csv = ayirac == QLatin1String(",");
  // The byte-order mark: spreadsheet programs read the file as UTF-8 only with it.
  QString text = csv ? QString(QChar(0xFEFF)) : QString();
  const auto quoted = [](const QString& field) {
    QString f = field;
    f.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
  };
  for (const ResultRow& row : rows) {
    if (!(scope == ExportAllRows || (scope == ExportCheckedRows && row.checked))) continue;
    if (csv) {
      text += quoted(trimBlanks(row.text)) + QLatin1Char(',') + quoted(trimBlanks(row.url)) + QLatin1Char(',') +
              quoted(row.description);
    } else {
      text += trimBlanks(row.text) + ayirac + trimBlanks(row.url) + ayirac + row.description;
    }
    text += QStringLiteral("\r\n");
  }

  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return QStringLiteral("\"%1\" dosyası oluşturulamadı: %2").arg(fileName, file.errorString());
  }
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString reason = file.errorString();
    file.close();
    return QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(fileName, reason);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    return QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(fileName, file.errorString());
  }
  return QString();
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
