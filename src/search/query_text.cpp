// The search command's query text.
#include "search/query_text.h"

#include "search/tokenizer.h"

namespace turnavi {

namespace {

// The characters that would change the meaning of the URL an engine builds from a
// word ("#" starts the fragment, "&" the next parameter, "+" is a blank, "%" an
// escape, ...), with "|" because the engines split the query text at it.
const char16_t* escapeFor(QChar c) {
  switch (c.unicode()) {
    case u'#': return u"%23";
    case u'&': return u"%26";
    case u'?': return u"%3F";
    case u'%': return u"%25";
    case u'+': return u"%2B";
    case u'=': return u"%3D";
    case u'|': return u"%7C";
    default: return nullptr;
  }
}

// The word with those characters percent-encoded and, in a phrase, every blank
// turned into "+" (the encoded blank the engines' URLs use).
QString encodeWord(const QString& word) {
  QString out;
  out.reserve(word.size());
  for (const QChar c : word) {
    if (const char16_t* escaped = escapeFor(c)) {
      out += QString::fromUtf16(escaped);
    } else if (c == u' ') {
      out += u'+';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QString buildQueryText(const QString& typed) {
  Parser parser;
  parser.Split(typed);
  QString query;
  bool first = true;
  for (QString word = parser.GetWord(); !word.isEmpty(); word = parser.GetWord()) {
    const bool phrase = word.contains(u' ');
    word = encodeWord(word);
    if (phrase) word = QStringLiteral("%22") + word + QStringLiteral("%22");
    if (!first) query += u'|';
    query += word;
    first = false;
  }
  return query;
}

}  // namespace turnavi
