// One field of the commands' row output: tab-separated (a tab or a line break inside
// a field becomes a blank, so a row stays one line) and comma-separated (a field with
// a comma, quote or line break is quoted, quotes doubled); and a row of such fields as one line.
#pragma once

#include <QString>
#include <QStringList>

namespace turnavi::cli {

inline QString tsvField(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar& c : s) {
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  return s;
}

inline QString csvField(QString s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\r')) &&
      !s.contains(QLatin1Char('\n'))) {
    return s;
  }
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// One row of fields as a line: csv (comma-separated, CRLF) or tsv (tab-separated).
inline QString rowLine(const QString& format, const QStringList& fields) {
  QStringList cells;
  for (const QString& f : fields) cells.append(format == QLatin1String("csv") ? csvField(f) : tsvField(f));
  return format == QLatin1String("csv") ? cells.join(QLatin1Char(',')) + QStringLiteral("\r\n")
                                        : cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

}  // namespace turnavi::cli
