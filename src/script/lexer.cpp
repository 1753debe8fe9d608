// The script language's lexical rules: names, numbers (&H/&O), strings with doubled
// quotes, #date# literals, ' and Rem comments, " _" line continuation, ':' separators.
#include "script/lexer.h"

#include "script/calendar.h"

#include <QHash>

#include <cmath>

namespace turnavi::script {

namespace {

// Built once on first use and shared by every lexer; the keys are all lower case, so lookups must
// use the case-folded text, as name() does through `lower`.
const QHash<QString, Kw>& keywords() {
  static const QHash<QString, Kw> table = {
      {QStringLiteral("and"), Kw::And},
      {QStringLiteral("byref"), Kw::ByRef},
      {QStringLiteral("byval"), Kw::ByVal},
      {QStringLiteral("call"), Kw::Call},
      {QStringLiteral("case"), Kw::Case},
      {QStringLiteral("class"), Kw::Class},
      {QStringLiteral("const"), Kw::Const},
      {QStringLiteral("dim"), Kw::Dim},
      {QStringLiteral("do"), Kw::Do},
      {QStringLiteral("each"), Kw::Each},
      {QStringLiteral("else"), Kw::Else},
      {QStringLiteral("elseif"), Kw::ElseIf},
      {QStringLiteral("empty"), Kw::Empty},
      {QStringLiteral("end"), Kw::End},
      {QStringLiteral("eqv"), Kw::Eqv},
      {QStringLiteral("erase"), Kw::Erase},
      {QStringLiteral("exit"), Kw::Exit},
      {QStringLiteral("false"), Kw::False},
      {QStringLiteral("for"), Kw::For},
      {QStringLiteral("function"), Kw::Function},
      {QStringLiteral("goto"), Kw::GoTo},
      {QStringLiteral("if"), Kw::If},
      {QStringLiteral("imp"), Kw::Imp},
      {QStringLiteral("in"), Kw::In},
      {QStringLiteral("is"), Kw::Is},
      {QStringLiteral("loop"), Kw::Loop},
      {QStringLiteral("me"), Kw::Me},
      {QStringLiteral("mod"), Kw::Mod},
      {QStringLiteral("new"), Kw::New},
      {QStringLiteral("next"), Kw::Next},
      {QStringLiteral("not"), Kw::Not},
      {QStringLiteral("nothing"), Kw::Nothing},
      {QStringLiteral("null"), Kw::Null},
      {QStringLiteral("on"), Kw::On},
      {QStringLiteral("option"), Kw::Option},
      {QStringLiteral("or"), Kw::Or},
      {QStringLiteral("preserve"), Kw::Preserve},
      {QStringLiteral("private"), Kw::Private},
      {QStringLiteral("public"), Kw::Public},
      {QStringLiteral("redim"), Kw::ReDim},
      {QStringLiteral("resume"), Kw::Resume},
      {QStringLiteral("select"), Kw::Select},
      {QStringLiteral("set"), Kw::Set},
      {QStringLiteral("sub"), Kw::Sub},
      {QStringLiteral("then"), Kw::Then},
      {QStringLiteral("to"), Kw::To},
      {QStringLiteral("true"), Kw::True},
      {QStringLiteral("until"), Kw::Until},
      {QStringLiteral("wend"), Kw::Wend},
      {QStringLiteral("while"), Kw::While},
      {QStringLiteral("with"), Kw::With},
      {QStringLiteral("xor"), Kw::Xor},
      {QStringLiteral("rem"), Kw::Rem},
      {QStringLiteral("default"), Kw::Default},
      {QStringLiteral("error"), Kw::Error},
      {QStringLiteral("explicit"), Kw::Explicit},
      {QStringLiteral("get"), Kw::Get},
      {QStringLiteral("let"), Kw::Let},
      {QStringLiteral("property"), Kw::Property},
      {QStringLiteral("step"), Kw::Step},
      {QStringLiteral("stop"), Kw::Stop},
  };
  return table;
}

// Only a letter starts a name, so a leading digit goes to number() and a leading '_' is either a
// line continuation or an invalid character.
bool isNameStart(QChar c) { return c.isLetter(); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Single-pass scanner over a borrowed text that appends tokens to a borrowed vector; each method
// advances pos_ past what it reads, and line_/lineStart_ give every token its line and 1-based
// column.
class Lexer {
 public:
  Lexer(const QString& text, std::vector<Token>& out) : s_(text), out_(out) {}

  bool run(CompileError* error) {
    // `space` records whether a blank, a line start or ':' came just before the next token; it
    // becomes that token's spaceBefore, and afterOperand() uses it to read a leading '.'.
    bool space = true;
    while (pos_ < s_.size()) {
      const QChar c = s_[pos_];
      if (c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0xFEFF)) {
        ++pos_;
        space = true;
        continue;
      }
      if (c == u'\r' || c == u'\n') {
        // A CR LF pair counts as one line end. A lone CR or a lone LF also ends a line, so line
        // numbers stay right for any line-end style.
        if (c == u'\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\n') ++pos_;
        push(Tok::Newline, QStringLiteral("\n"));
        ++pos_;
        // Called after stepping past the line end, so lineStart_ is the first character of the
        // next line and col() restarts at 1 there.
        newLine();
        space = true;
        continue;
      }
      if (c == u'\'') {
        // The comment stops before the line end, so the next pass still emits the Newline token
        // that ends the statement.
        skipComment();
        continue;
      }
      // When '_' is not a continuation, continuation() leaves pos_ unmoved; '_' is neither a name
      // start, a digit nor an operator, so it falls through to InvalidCharacter.
      if (c == u'_' && continuation()) {
        space = true;
        continue;
      }
      const int startCol = col();
      if (isNameStart(c) || c == u'[') {
        if (!name(space, error)) return false;
        space = false;
        continue;
      }
      // A '.' followed by a digit starts a number such as ".5" unless it directly follows a name
      // or ')': `a.5` gives '.' then 5, while `a .5` gives the number .5.
      if (c.isDigit() || (c == u'.' && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit() && !afterOperand(space))) {
        if (!number(error)) return false;
        out_.back().spaceBefore = space;
        space = false;
        continue;
      }
      // '&' directly followed by h, o or a digit is a radix literal (a bare digit means octal);
      // any other '&' becomes the concatenation operator below.
      if (c == u'&' && pos_ + 1 < s_.size() && (s_[pos_ + 1].toLower() == u'h' || s_[pos_ + 1].toLower() == u'o' || s_[pos_ + 1].isDigit())) {
        if (!radixNumber(error)) return false;
        out_.back().spaceBefore = space;
        space = false;
        continue;
      }
      if (c == u'"') {
        if (!string(error)) return false;
        out_.back().spaceBefore = space;
        space = false;
        continue;
      }
      if (c == u'#') {
        if (!date(error)) return false;
        out_.back().spaceBefore = space;
        space = false;
        continue;
      }
      if (c == u':') {
        // ':' becomes a Newline token whose text is ":", so the parser ends the statement there
        // while the line counter stays unchanged.
        push(Tok::Newline, QStringLiteral(":"));
        ++pos_;
        space = true;
        continue;
      }
      // Two-character operators are tried before single characters, so "<=" is never split into
      // "<" and "=". The reversed spellings are normalised, e.g. "=>" becomes ">=", so the parser
      // sees only three forms.
      static const QString two[] = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                    QStringLiteral("=<"), QStringLiteral("=>"), QStringLiteral("><")};
      bool matched = false;
      for (const QString& op : two) {
        if (QStringView(s_).mid(pos_, 2) == op) {
          QString norm = op;
          if (op == QLatin1String("=<")) norm = QStringLiteral("<=");
          if (op == QLatin1String("=>")) norm = QStringLiteral(">=");
          if (op == QLatin1String("><")) norm = QStringLiteral("<>");
          push(Tok::Op, norm, startCol);
          out_.back().spaceBefore = space;
          pos_ += 2;
          matched = true;
          break;
        }
      }
      if (matched) {
        space = false;
        continue;
      }
      if (QStringLiteral("+-*/\\^&=<>(),.").contains(c)) {
        push(Tok::Op, QString(c), startCol);
        out_.back().spaceBefore = space;
        ++pos_;
        space = false;
        continue;
      }
      return fail(error, err::InvalidCharacter, startCol);
    }
    // A final Newline is always emitted, so a last line without a line break still ends its
    // statement before End.
    push(Tok::Newline, QStringLiteral("\n"));
    push(Tok::End, QString());
    return true;
  }

 private:
  int col() const { return int(pos_ - lineStart_) + 1; }
  void newLine() {
    ++line_;
    lineStart_ = pos_;
  }
  // A column of 0 means the current column, which is right for tokens pushed before pos_ moves
  // (line ends, ':'); tokens pushed after consuming text pass their start column.
  void push(Tok t, QString text, int column = 0) {
    Token k;
    k.type = t;
    k.text = std::move(text);
    k.line = line_;
    k.column = column ? column : col();
    out_.push_back(std::move(k));
  }
  // `e` may be null; the result is always false so that callers can write `return fail(...)`.
  bool fail(CompileError* e, int number, int column) {
    if (e) {
      e->number = number;
      e->description = errorDescription(number);
      e->line = line_;
      e->column = column;
    }
    return false;
  }
  bool afterOperand(bool space) const {
    if (out_.empty() || space) return false;
    const Token& t = out_.back();
    return t.type == Tok::Name || (t.type == Tok::Op && t.text == QLatin1String(")"));
  }
  // Also true right after ':', which lets `x = 1: Rem note` start a comment.
  bool atStatementStart() const {
    return out_.empty() || out_.back().type == Tok::Newline;
  }
  void skipComment() {
    while (pos_ < s_.size() && s_[pos_] != u'\n' && s_[pos_] != u'\r') ++pos_;
  }
  // "_" followed by blanks and a line end joins the next line to this one.
  bool continuation() {
    qsizetype p = pos_ + 1;
    while (p < s_.size() && (s_[p] == u' ' || s_[p] == u'\t')) ++p;
    // After the blanks, only a line end or the end of the text makes this a continuation; "_x" or
    // "_ y" are not.
    if (p < s_.size() && s_[p] != u'\r' && s_[p] != u'\n') return false;
    if (p < s_.size() && s_[p] == u'\r') ++p;
    if (p < s_.size() && s_[p] == u'\n') ++p;
    pos_ = p;
    // The joined line gets its own line number and column base, so tokens on it report their
    // physical position.
    newLine();
    return true;
  }
  bool name(bool space, CompileError* error) {
    const int startCol = col();
    QString text;
    if (s_[pos_] == u'[') {
      // [any name]: a bracketed identifier.
      qsizetype e = s_.indexOf(u']', pos_);
      // A bracketed name must close on the same line. Everything between the brackets is taken as
      // written, spaces included.
      const qsizetype nl = s_.indexOf(u'\n', pos_);
      if (e < 0 || (nl >= 0 && nl < e)) return fail(error, err::ExpectedRBracket, startCol);
      text = s_.mid(pos_ + 1, e - pos_ - 1);
      pos_ = e + 1;
    } else {
      const qsizetype b = pos_;
      while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
      text = s_.mid(b, pos_ - b);
      // Type-declaration suffixes of the parent language are not part of the name.
    }
    QString lower = text.toLower();
    // Right after '.' with no blank, "rem" is a member name, as in `obj.Rem`, and never starts a
    // comment.
    const bool afterDot = !out_.empty() && out_.back().type == Tok::Op && out_.back().text == QLatin1String(".") && !space;
    if (lower == QLatin1String("rem") && !afterDot && atStatementStart() &&
        (pos_ >= s_.size() || !isNameChar(s_[pos_]))) {
      skipComment();
      return true;
    }
    push(Tok::Name, text, startCol);
    out_.back().kw = keywords().value(lower, Kw::None);
    out_.back().lower = std::move(lower);
    out_.back().spaceBefore = space;
    return true;
  }
  // The exponent is consumed only when digits follow it: in "2e" the 'e' stays behind and is read
  // as a name next.
  bool number(CompileError* error) {
    const int startCol = col();
    const qsizetype b = pos_;
    bool isFloat = false;
    while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == u'.') {
      isFloat = true;
      ++pos_;
      while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
      qsizetype p = pos_ + 1;
      if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-')) ++p;
      if (p < s_.size() && s_[p].isDigit()) {
        isFloat = true;
        while (p < s_.size() && s_[p].isDigit()) ++p;
        pos_ = p;
      }
    }
    const QString text = s_.mid(b, pos_ - b);
    bool ok = false;
    const double d = text.toDouble(&ok);
    // Overflowing text such as "1e999" converts to infinity and is rejected here.
    if (!ok || !std::isfinite(d)) return fail(error, err::InvalidNumber, startCol);
    push(Tok::Number, text, startCol);
    bool longSuffix = false;
    // A suffix is taken only when no name character follows it, so in "5&H1" the '&' stays to
    // start a radix literal.
    if (pos_ < s_.size() && (s_[pos_] == u'&' || s_[pos_] == u'#' || s_[pos_] == u'!' || s_[pos_] == u'@' || s_[pos_] == u'%')) {
      // A type suffix right after the digits is accepted and ignored (& forces Long).
      if (pos_ + 1 >= s_.size() || !isNameChar(s_[pos_ + 1])) {
        longSuffix = s_[pos_] == u'&';
        if (s_[pos_] != u'&' || longSuffix) ++pos_;
      }
    }
    // Whole numbers up to 32767 become Integer, then Long up to 2147483647, else Double; any
    // fraction or exponent gives Double. So "40000" is Long, "3000000000" is Double and "10&" is
    // Long. Digits are never negative here.
    if (!isFloat && d <= 32767 && !longSuffix) out_.back().value = Value::fromInteger(int16_t(d));
    else if (!isFloat && d <= 2147483647.0) out_.back().value = Value::fromLong(int32_t(d));
    else out_.back().value = Value::fromDouble(d);
    return true;
  }
  bool radixNumber(CompileError* error) {
    const int startCol = col();
    ++pos_;  // &
    // "&" followed by a digit or "o" reads octal digits; any character outside the base ends the
    // literal.
    int base = 8;
    if (s_[pos_].toLower() == u'h') {
      base = 16;
      ++pos_;
    } else if (s_[pos_].toLower() == u'o') {
      ++pos_;
    }
    uint64_t v = 0;
    int digits = 0;
    while (pos_ < s_.size()) {
      const char16_t c = s_[pos_].unicode();
      int d = -1;
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
      if (d < 0 || d >= base) break;
      v = v * uint64_t(base) + uint64_t(d);
      // Values wider than 32 bits are rejected as soon as they appear, so v cannot overflow.
      if (v > 0xFFFFFFFFull) return fail(error, err::InvalidNumber, startCol);
      ++digits;
      ++pos_;
    }
    // "&H" with no digits after it is an invalid number.
    if (!digits) return fail(error, err::InvalidNumber, startCol);
    bool forceLong = false;
    if (pos_ < s_.size() && s_[pos_] == u'&') {
      forceLong = true;
      ++pos_;
    }
    push(Tok::Number, QStringLiteral("&"), startCol);
    // Bits are reinterpreted, not range-checked: &HFFFF gives Integer -1, &H8000 gives -32768, and
    // &HFFFFFFFF gives Long -1. A trailing '&' forces Long, so &HFFFF& is 65535.
    if (!forceLong && v <= 0xFFFF) out_.back().value = Value::fromInteger(int16_t(uint16_t(v)));
    else out_.back().value = Value::fromLong(int32_t(uint32_t(v)));
    return true;
  }
  bool string(CompileError* error) {
    const int startCol = col();
    ++pos_;
    QString text;
    while (true) {
      if (pos_ >= s_.size() || s_[pos_] == u'\n' || s_[pos_] == u'\r') return fail(error, err::UnterminatedString, startCol);
      if (s_[pos_] == u'"') {
        // A doubled quote inside the literal stands for one quote: "a""b" holds a"b.
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') {
          text += u'"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      text += s_[pos_++];
    }
    // The token's text stays empty; the string lives only in `value`.
    push(Tok::String, QString(), startCol);
    out_.back().value = Value::fromString(std::move(text));
    return true;
  }
  bool date(CompileError* error) {
    const int startCol = col();
    // The date runs to the next '#' on the same line. A missing closing '#' and a failed parse are
    // both reported as InvalidCharacter at the opening '#'.
    const qsizetype e = s_.indexOf(u'#', pos_ + 1);
    const qsizetype nl = s_.indexOf(u'\n', pos_);
    if (e < 0 || (nl >= 0 && nl < e)) return fail(error, err::InvalidCharacter, startCol);
    const QString text = s_.mid(pos_ + 1, e - pos_ - 1);
    const std::optional<double> d = calendar::parseDateLiteral(text);
    if (!d) return fail(error, err::InvalidCharacter, startCol);
    pos_ = e + 1;
    push(Tok::Date, text, startCol);
    out_.back().value = Value::fromDate(*d);
    return true;
  }

  // Held by reference, so the text and the vector must outlive the lexer, as they do for the
  // temporary in tokenize().
  const QString& s_;
  std::vector<Token>& out_;
  qsizetype pos_ = 0;
  qsizetype lineStart_ = 0;
  int line_ = 1;
};

}  // namespace

bool tokenize(const QString& text, std::vector<Token>& out, CompileError* error) {
  // On failure `out` keeps the tokens read before the error.
  out.clear();
  return Lexer(text, out).run(error);
}

}  // namespace turnavi::script
