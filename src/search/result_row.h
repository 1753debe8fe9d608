// One row of the search result list, as the window shows it and the CLI prints it,
// free of any widget: the row text ("07  Title"), the URL, the engine caption, the
// description (the row's tooltip), the item tag and the user's check mark. The same
// rows, merged by address, make the merged view; the one sort of the list lives here
// and is what the window, the export and the CLI use.
#pragma once

#include <QString>
#include <QVector>

namespace turnavi {

struct CSearchResult;

struct ResultRow {
  QString text;                             // last two characters of "00" + order, two blanks, title
  QString url;                              // column "Adres"
  QString engine;                           // column "Motor": the caption of the engine that found the hit
                                            // (merged rows: every engine that found it, joined by ", ")
  QString description;                      // the tooltip
  QString tag = QStringLiteral("type|LI");  // item tag: a search hit
  bool checked = false;                     // the user's check mark (export scope 2)
  QString order;                            // the order as the script gave it, in text form
  QString title;                            // the hit's title (the row text without its order)
  int engineCount = 1;                      // merged rows: how many engines found the hit

  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// The row of a hit. `orderText` is the order as the script passed it, in text form,
// so that any value the script gives (123, "7", 7.0, "x7", 2.5) is cut to its last two
// characters the same way.
ResultRow makeResultRow(const QString& orderText, const QString& title, const QString& description, const QString& url,
                        const QString& engineCaption);
// The row of a recorded hit, built like the row its engine appended when it arrived.
ResultRow makeResultRow(const CSearchResult& record);

// Columns of the result list: 0 row text, 1 URL, 2 engine, 3 engine count (merged view).
enum ResultColumn : int {
  ResultTextColumn = 0,
  ResultUrlColumn = 1,
  ResultEngineColumn = 2,
  ResultEngineCountColumn = 3,
  // Not a column of its own: the sort key of column 0 once the user sorts it by its
  // header, the title without the order in front of it.
  ResultTitleSortKey = 4,
};
QString resultRowCell(const ResultRow& row, int column);

// The order in which rows sort on one column, as the list sorts on a header click:
// Turkish alphabetical order, case-insensitive, on the cell text (ResultTitleSortKey:
// on the title alone); on the engine count column by number, ascending the fewest
// engines first, descending the most. Ties keep
// their current order. The result holds the rows' current positions in sorted order.
QVector<int> resultRowSortOrder(const QVector<ResultRow>& rows, int column, bool descending);
// Sorts rows in place in that order.
void sortResultRows(QVector<ResultRow>& rows, int column, bool descending);
// Where a new row goes among rows already sorted that way (after its equals).
qsizetype resultRowInsertPosition(const QVector<ResultRow>& sorted, const ResultRow& row, int column,
                                  bool descending);

// --- The merged view ---

// The address hits are merged by: scheme dropped (http and https alike), host in small
// letters without a leading "www.", no default port (80, 443), no trailing slash at the
// end of the path, no fragment. The query stays as it is.
QString normalizedResultUrl(const QString& url);

// Compares two orders as the scripts give them: numbers by value and before anything
// else, other texts by their characters. Negative, zero or positive.
int compareResultOrders(const QString& a, const QString& b);

// The hits merged by normalised address, in the order their addresses first appear.
// A merged row takes the title, address, description and order of its best-ordered
// hit (the first of equals; an empty description is filled from another hit), names
// every engine that found it once, joined by ", ", in the order they appear, counts
// them, and is checked when any of its hits is. `members`, when given, receives the
// positions in `hits` of each merged row's hits.
QVector<ResultRow> mergeResultRows(const QVector<ResultRow>& hits, QVector<QVector<int>>* members = nullptr);

// The text the filter searches in: title, address and description in small letters by
// the Turkish rules (turkishLower: "I" → "ı", "İ" → "i").
QString resultFilterText(const ResultRow& row);
// The words of a filter text in small letters the same way; blanks separate words.
QStringList resultFilterWords(const QString& typed);
// True when `folded` (a resultFilterText) holds every word.
bool resultFilterMatches(const QString& folded, const QStringList& words);

}  // namespace turnavi
