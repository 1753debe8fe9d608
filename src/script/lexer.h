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

// The keywords the parser reads, found once by the lexer in a name's case-folded text.
// A name token carries its keyword whatever its place; after "." the parser reads the
// token as a member name and ignores the keyword.
enum class Kw : uint8_t {
  None,  // not a keyword
  // Reserved: cannot name a variable.
  And,
  ByRef,
  ByVal,
  Call,
  Case,
  Class,
  Const,
  Dim,
  Do,
  Each,
  Else,
  ElseIf,
  Empty,
  End,
  Eqv,
  Erase,
  Exit,
  False,
  For,
  Function,
  GoTo,
  If,
  Imp,
  In,
  Is,
  Loop,
  Me,
  Mod,
  New,
  Next,
  Not,
  Nothing,
  Null,
  On,
  Option,
  Or,
  Preserve,
  Private,
  Public,
  ReDim,
  Resume,
  Select,
  Set,
  Sub,
  Then,
  To,
  True,
  Until,
  Wend,
  While,
  With,
  Xor,
  Rem,
  // Usable as names as well.
  Default,
  Error,
  Explicit,
  Get,
  Let,
  Property,
  Step,
  Stop,
};

// Reserved keywords cannot name a variable, a procedure or a class.
inline bool isReserved(Kw k) { return k != Kw::None && k < Kw::Default; }

struct Token {
  Tok type = Tok::End;
  QString text;   // as written (names, operators)
  QString lower;  // names only: lower case
  Kw kw = Kw::None;  // names only: the keyword the name spells, if any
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
