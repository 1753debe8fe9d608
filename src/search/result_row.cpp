// Result list rows built from hits, their sorting, merging and filtering.
#include "search/result_row.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

#include "core/turkish_text.h"
#include "search/script_library_object.h"
#include "search/search_results.h"

namespace turnavi {

// The row text pads the order on the left with "00" and keeps its last two characters, then adds
// two blanks and the title. For example, "7" becomes "007", which gives "07  Title"; "123" gives
// "23  Title"; and "2.5" gives ".5  Title". The order and the title are also stored on their own,
// so the row can be sorted, merged and filtered without taking the row text apart.
ResultRow makeResultRow(const QString& orderText, const QString& title, const QString& description, const QString& url,
                        const QString& engineCaption) {
  ResultRow row;
  row.text = (QStringLiteral("00") + orderText).right(2) + QStringLiteral("  ") + title;
  row.url = url;
  row.engine = engineCaption;
  row.description = description;
  row.order = orderText;
  row.title = title;
  return row;
}

ResultRow makeResultRow(const CSearchResult& record) {
  return makeResultRow(scriptArgumentText(record.Order), record.Caption, record.Description, record.URL,
                       record.Engine);
}

// Column 0 and any column number not listed fall back to the row text. The engine count comes back
// as decimal text, which only matters here because resultRowSortOrder sorts that column by number,
// not through this text.
QString resultRowCell(const ResultRow& row, int column) {
  switch (column) {
    case ResultUrlColumn:
      return row.url;
    case ResultEngineColumn:
      return row.engine;
    case ResultEngineCountColumn:
      return QString::number(row.engineCount);
    case ResultTitleSortKey:
      return row.title;
    default:
      return row.text;
  }
}

// The sort starts from the identity permutation 0..n-1, and std::stable_sort keeps equal rows in
// their current relative order. The engine count is compared as an int, because collating its text
// would put "10" before "9".
QVector<int> resultRowSortOrder(const QVector<ResultRow>& rows, int column, bool descending) {
  QVector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  if (column == ResultEngineCountColumn) {
    // By number: descending puts the hits most engines found first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return descending ? rows[a].engineCount > rows[b].engineCount : rows[a].engineCount < rows[b].engineCount;
    });
    return order;
  }
  // Sort keys once per row instead of collating at every comparison.
  const TurkishCollator& collator = turkishCollator();
  std::vector<TurkishCollator::SortKey> keys;
  keys.reserve(static_cast<size_t>(rows.size()));
  for (const ResultRow& r : rows) keys.push_back(collator.sortKey(resultRowCell(r, column)));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
    return descending ? c > 0 : c < 0;
  });
  return order;
}

// Each index appears exactly once in `order`, so every row is moved out exactly once before the
// vector is replaced.
void sortResultRows(QVector<ResultRow>& rows, int column, bool descending) {
  const QVector<int> order = resultRowSortOrder(rows, column, descending);
  QVector<ResultRow> sorted;
  sorted.reserve(rows.size());
  for (int i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

// `sorted` must already be sorted on the same column and in the same direction. std::upper_bound
// skips past every equal row, so the new row lands after its equals. For example, with descending
// counts [3,2,2,1], a new row with count 2 goes to position 3. Only about log n cells are
// collated, so no sort keys are built.
qsizetype resultRowInsertPosition(const QVector<ResultRow>& sorted, const ResultRow& row, int column,
                                  bool descending) {
  if (column == ResultEngineCountColumn) {
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), row, [&](const ResultRow& a, const ResultRow& b) {
      return descending ? a.engineCount > b.engineCount : a.engineCount < b.engineCount;
    });
    return it - sorted.begin();
  }
  const TurkishCollator& collator = turkishCollator();
  const QString cell = resultRowCell(row, column);
  const auto it = std::upper_bound(sorted.begin(), sorted.end(), cell, [&](const QString& c, const ResultRow& b) {
    const int r = collator.compare(c, resultRowCell(b, column));
    return descending ? r > 0 : r < 0;
  });
  return it - sorted.begin();
}

QString normalizedResultUrl(const QString& url) {
  QStringView rest(url);
  rest = rest.trimmed();
  // Scheme: dropped, so http and https (and any case of them) meet.
  qsizetype schemeEnd = rest.indexOf(u"://");
  QString scheme;
  // A "://" at position 0, or a prefix with a character other than a letter, a digit, '+', '-' or
  // '.', is not taken as a scheme and stays in the text.
  if (schemeEnd > 0) {
    bool isScheme = true;
    for (QChar c : rest.left(schemeEnd))
      if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) isScheme = false;
    if (isScheme) {
      scheme = rest.left(schemeEnd).toString().toLower();
      rest = rest.mid(schemeEnd + 3);
    }
  }
  // Fragment: dropped.
  if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) rest = rest.left(hash);
  // Authority up to the path or the query.
  qsizetype authEnd = 0;
  while (authEnd < rest.size() && rest[authEnd] != u'/' && rest[authEnd] != u'?') ++authEnd;
  QStringView authority = rest.left(authEnd);
  QStringView path = rest.mid(authEnd);
  QStringView query;
  if (const qsizetype q = path.indexOf(u'?'); q >= 0) {
    query = path.mid(q);
    path = path.left(q);
  }
  QString userInfo;
  // The user info, up to and including the last '@', is kept with its case unchanged; only the
  // host part is lowercased.
  if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
    userInfo = authority.left(at + 1).toString();
    authority = authority.mid(at + 1);
  }
  QString host = authority.toString().toLower();
  // Default port: dropped (":" alone too).
  if (const qsizetype colon = host.lastIndexOf(u':'); colon >= 0 && !host.endsWith(u']')) {
    const QStringView port = QStringView(host).mid(colon + 1);
    const bool defaultPort = port.isEmpty() || port == u"80" || port == u"443";
    if (defaultPort) host.truncate(colon);
  }
  if (host.startsWith(u"www.")) host.remove(0, 4);
  QString out;
  out.reserve(url.size());
  out += userInfo;
  out += host;
  // Trailing slashes of the path: dropped ("/" alone too).
  while (path.endsWith(u'/')) path.chop(1);
  out += path;
  out += query;
  return out;
}

namespace {

// Uses the C locale so that "2.5" parses with a dot whatever the user's locale is; leading and
// trailing blanks are ignored.
bool orderNumber(const QString& s, double& value) {
  bool ok = false;
  value = QLocale::c().toDouble(s.trimmed(), &ok);
  return ok;
}

}  // namespace

// For example, "9" comes before "10" by value, "7" and "7.0" compare equal, "7" comes before "x7"
// because numbers come first, and two non-numbers fall back to QString::compare by UTF-16 code
// units, which is case-sensitive.
int compareResultOrders(const QString& a, const QString& b) {
  double x = 0, y = 0;
  const bool nx = orderNumber(a, x);
  const bool ny = orderNumber(b, y);
  if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
  if (nx != ny) return nx ? -1 : 1;
  return a.compare(b);
}

// merged, groups and engines are parallel vectors indexed by merged row. byAddress maps a
// normalised address to that index, so each hit is placed with a single lookup.
QVector<ResultRow> mergeResultRows(const QVector<ResultRow>& hits, QVector<QVector<int>>* members) {
  QVector<ResultRow> merged;
  QVector<QVector<int>> groups;
  QVector<QStringList> engines;
  QHash<QString, int> byAddress;
  byAddress.reserve(hits.size());
  for (int i = 0; i < hits.size(); ++i) {
    const ResultRow& hit = hits[i];
    const QString address = normalizedResultUrl(hit.url);
    const auto it = byAddress.constFind(address);
    if (it == byAddress.cend()) {
      byAddress.insert(address, static_cast<int>(merged.size()));
      merged.push_back(hit);
      merged.back().engineCount = 1;
      groups.push_back({i});
      engines.push_back({hit.engine});
      continue;
    }
    const int m = it.value();
    ResultRow& row = merged[m];
    groups[m].push_back(i);
    if (!engines[m].contains(hit.engine)) engines[m].push_back(hit.engine);
    // The check mark is combined before the row may be overwritten by the hit, so a better-ordered
    // hit cannot wipe out a mark set on an earlier one.
    const bool checked = row.checked || hit.checked;
    // The comparison is strict, so on equal orders the earlier hit stays. The overwrite also
    // replaces engine and engineCount, but the loop below rebuilds both from the engines list.
    if (compareResultOrders(hit.order, row.order) < 0) {
      const QString description = row.description;
      row = hit;
      if (row.description.isEmpty()) row.description = description;
    } else if (row.description.isEmpty()) {
      row.description = hit.description;
    }
    row.checked = checked;
  }
  // Each merged row gets its distinct engine captions in first-appearance order. For example, "A,
  // B" has an engineCount of 2, even if A found the address twice.
  for (qsizetype m = 0; m < merged.size(); ++m) {
    merged[m].engine = engines[m].join(QStringLiteral(", "));
    merged[m].engineCount = static_cast<int>(engines[m].size());
  }
  if (members) *members = std::move(groups);
  return merged;
}

// Filter words never contain whitespace, so the newline separators stop a word from matching
// across the end of one field and the start of the next.
QString resultFilterText(const ResultRow& row) {
  return turkishLower((row.title.isEmpty() ? row.text : row.title) + QLatin1Char('\n') + row.url + QLatin1Char('\n') +
                     row.description);
}

// The regular expression is compiled once. SkipEmptyParts means leading or trailing blanks yield
// no empty words, so an all-blank input gives an empty list.
QStringList resultFilterWords(const QString& typed) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return turkishLower(typed).split(blanks, Qt::SkipEmptyParts);
}

// An empty word list matches every row.
bool resultFilterMatches(const QString& folded, const QStringList& words) {
  for (const QString& w : words)
    if (!folded.contains(w)) return false;
  return true;
}

}  // namespace turnavi
