// One row of the search result list, as the window shows it and the CLI prints it,
// free of any widget: the row text ("07  Title"), the URL, the engine caption, the
// description (the row's tooltip), the item tag and the user's check mark.
#pragma once

#include <QString>
#include <QVector>

namespace turnavi {

struct CSearchResult;

struct ResultRow {
  QString text;                             // last two characters of "00" + order, two blanks, title
  QString url;                              // column "Adres"
  QString engine;                           // column "Motor": the caption of the engine that found the hit
  QString description;                      // the tooltip
  QString tag = QStringLiteral("type|LI");  // item tag: a search hit
  bool checked = false;                     // the user's check mark (export scope 2)

  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// The row of a hit. `orderText` is the order as the script passed it, in text form,
// so that any value the script gives (123, "7", 7.0) is cut to its last two characters
// the same way.
ResultRow makeResultRow(const QString& orderText, const QString& title, const QString& description, const QString& url,
                        const QString& engineCaption);
// The row of a recorded hit, built like the row its engine appended when it arrived.
ResultRow makeResultRow(const CSearchResult& record);

// Column of the result list: 0 row text, 1 URL, 2 engine.
QString resultRowCell(const ResultRow& row, int column);

// Sorts rows on one column's text, as the list sorts on a header click: Turkish
// alphabetical order, case-insensitive, ties kept in their current order.
void sortResultRows(QVector<ResultRow>& rows, int column, bool descending);

}  // namespace turnavi
