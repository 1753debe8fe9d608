// Splits script text into tokens: names (case-folded copies kept beside the original),
// literals, operators and statement ends. Line continuations and comments are dropped
// here, so the parser sees one logical line at a time.
#pragma once

#include <QString>

#include <vector>

#include "script/value.h"

namespace turnavi::script {

enum class Tok : uint8_t {
  Name,     // identifier or keyword; `lower` holds the case-folded text
  Number,   // `value` holds Integer, Long or Double
  String,   // `value` holds the text
  Date,     // #...# literal; `value` holds a Date
  Op,       // operator or punctuation; `text` holds it ("<=", "(", ".", ...)
  Newline,  // end of a line, or ':'
  End,      // end of the text
};

struct Token {
  Tok type = Tok::End;
  QString text;   // as written (names, operators)
  QString lower;  // names only: lower case
  Value value;    // literals
  int line = 1;
  int column = 1;
  bool spaceBefore = false;  // blank or line start before the token (tells `a.b` from `a .b`)
};

// A compile error: number (1002 syntax error, 1033 unterminated string, ...), position.
struct CompileError {
  int number = err::SyntaxError;
  QString description;
  int line = 0;
  int column = 0;
};

// Tokenises `text`. Returns false and fills *error on an invalid character, an
// unterminated string or an invalid number.
bool tokenize(const QString& text, std::vector<Token>& out, CompileError* error);

}  // namespace turnavi::script
