// Query tokenizer: the character classes and the Split state machine.
#include "search/tokenizer.h"

#include <QRegularExpression>

#include <array>

namespace turnavi {

namespace {

enum class State { Idle, Text, Number, Operator, Quoted };

bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isLowerAsciiLetter(const QString& s) {
  return !s.isEmpty() && s.front().unicode() >= u'a' && s.front().unicode() <= u'z';
}

}  // namespace

Parser::Parser() {
  static const std::array<const char16_t*, 18> kOperators = {u"+", u"-", u"*", u"/", u"(", u")", u".", u",", u"[",
                                                             u"]", u"%", u"&", u"$", u"&", u"@", u"=", u"!", u"#"};
  operators_.reserve(kOperators.size());
  for (const char16_t* op : kOperators) SetOperator(QString::fromUtf16(op));
}

void Parser::Split(const QString& str) {
  MaxWord = 0;
  CurrentWord = 0;
  State state = State::Idle;
  QString pending;
  const auto emitPending = [this, &pending] { AddWord(pending); };

  for (const QChar ch : str) {
    const QString c(ch);
    if (state == State::Quoted) {
      if (IsStrChar(c)) {
        emitPending();  // even when empty: two quotes in a row make an empty word
        pending.clear();
        state = State::Idle;
      } else {
        pending += ch;
      }
      continue;
    }
    if (IsNum(c)) {
      if (state == State::Idle) {
        pending = c;
      } else if (state == State::Operator) {
        emitPending();
        pending = c;
      } else {
        pending += ch;  // a digit continues a number and a word alike
        continue;
      }
      state = State::Number;
    } else if (IsText(c)) {
      if (state == State::Text) {
        pending += ch;
        continue;
      }
      if (state != State::Idle) emitPending();
      pending = c;
      state = State::Text;
    } else if (IsOptChar(c)) {
      if (state == State::Operator && IsOperator(pending + ch)) {
        pending += ch;
        continue;
      }
      if (state != State::Idle) emitPending();
      pending = c;
      state = State::Operator;
    } else if (IsSpace(c)) {
      if (state != State::Idle) emitPending();
      pending.clear();
      state = State::Idle;
    } else if (IsStrChar(c)) {
      if (state != State::Idle) emitPending();
      pending.clear();
      state = State::Quoted;
    }
    // Any other character is dropped; the word around it simply continues.
  }
  // A phrase whose closing quote is missing ends here too.
  if (!pending.isEmpty()) emitPending();
}

QString Parser::GetWord() {
  if (CurrentWord >= MaxWord) return QString();
  return words_[static_cast<size_t>(CurrentWord++)];
}

QString Parser::LookWord() const {
  if (CurrentWord < 0 || static_cast<size_t>(CurrentWord) >= words_.size()) return QString();
  return words_[static_cast<size_t>(CurrentWord)];
}

void Parser::AddWord(const QString& s) {
  // The list has a fixed capacity; a text that would make more words loses the rest
  // rather than writing past the list.
  if (MaxWord >= kWordCapacity) return;
  const auto slot = static_cast<size_t>(MaxWord);
  if (slot < words_.size()) {
    words_[slot] = s;
  } else {
    words_.push_back(s);
  }
  ++MaxWord;
}

void Parser::SetOperator(const QString& s) {
  if (operators_.size() >= static_cast<size_t>(kOperatorCapacity)) return;
  operators_.push_back(s);
}

bool Parser::IsNum(const QString& s) {
  if (s.size() == 1) return s.front().unicode() >= u'0' && s.front().unicode() <= u'9';
  static const QRegularExpression kNumber(QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
  return kNumber.match(s).hasMatch();
}

bool Parser::IsText(const QString& s) {
  if (s.isEmpty()) return false;
  if (isAsciiLetter(s.front())) return true;
  if (s.size() != 1) return false;
  switch (s.front().unicode()) {
    case u'_':
    case u'ı':
    case u'İ':
    case u'ç':
    case u'Ç':
    case u'ğ':
    case u'Ğ':
    case u'ş':
    case u'Ş':
    case u'ö':
    case u'Ö':
    case u'ü':
    case u'Ü':
      return true;
    default:
      return false;
  }
}

bool Parser::IsSpace(const QString& s) { return s.size() == 1 && s.front() == u' '; }

bool Parser::IsStrChar(const QString& s) { return !s.isEmpty() && s.front() == u'"'; }

bool Parser::IsOptChar(const QString& s) {
  static const QString kOptChars = QStringLiteral("+-*/\\.,:;()?=<>!&@'#");
  return s.size() == 1 && kOptChars.contains(s.front());
}

bool Parser::IsOperator(const QString& s) const {
  for (const QString& op : operators_) {
    if (op == s) return true;
  }
  return false;
}

bool Parser::IsVariable(const QString& s) { return isLowerAsciiLetter(s); }

bool Parser::IsAtom(const QString& s) { return !IsNum(s) && !isLowerAsciiLetter(s); }

}  // namespace turnavi
