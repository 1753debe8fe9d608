// Result list rows built from hits, and their sorting.
#include "search/result_row.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "search/search_results.h"

namespace turnavi {

ResultRow makeResultRow(const QString& orderText, const QString& title, const QString& description, const QString& url,
                        const QString& engineCaption) {
  ResultRow row;
  row.text = (QStringLiteral("00") + orderText).right(2) + QStringLiteral("  ") + title;
  row.url = url;
  row.engine = engineCaption;
  row.description = description;
  return row;
}

ResultRow makeResultRow(const CSearchResult& record) {
  return makeResultRow(QString::number(record.Order), record.Caption, record.Description, record.URL, record.Engine);
}

QString resultRowCell(const ResultRow& row, int column) {
  switch (column) {
    case 1:
      return row.url;
    case 2:
      return row.engine;
    default:
      return row.text;
  }
}

void sortResultRows(QVector<ResultRow>& rows, int column, bool descending) {
  QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) {
    const int c = collator.compare(resultRowCell(a, column), resultRowCell(b, column));
    return descending ? c > 0 : c < 0;
  });
}

}  // namespace turnavi
