// The search command's query text.
#include "search/query_text.h"

#include "search/tokenizer.h"

namespace turnavi {

QString buildQueryText(const QString& typed) {
  Parser parser;
  parser.Split(typed);
  QString query;
  bool first = true;
  for (QString word = parser.GetWord(); !word.isEmpty(); word = parser.GetWord()) {
    if (word.contains(u' ')) {
      word = QStringLiteral("%22") + word.replace(u' ', u'+') + QStringLiteral("%22");
    }
    if (!first) query += u'|';
    query += word;
    first = false;
  }
  return query;
}

}  // namespace turnavi
