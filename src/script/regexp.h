// The language's regular expressions: the RegExp object (`New RegExp`,
// CreateObject("VBScript.RegExp")) and what its Execute returns, a Matches collection of
// Match objects, each with its SubMatches.
//
// Script members:
//   RegExp      Pattern, Global, IgnoreCase, Multiline (read and write), Test(s),
//               Execute(s), Replace(s, replacement); no default member.
//   Matches     Count, Item(i) (the default member), For Each.
//   Match       Value (the default member), FirstIndex (0-based), Length, SubMatches.
//   SubMatches  Count, Item(i) (the default member), For Each; Empty for a group that
//               took no part in the match.
// Matches, Match and SubMatches are read-only (assigning a member is error 438); an
// index out of range is error 5. TypeName gives IRegExp2, IMatchCollection2, IMatch2
// and ISubMatches, as the language's own objects report.
//
// Patterns are the language's own flavour (the ECMAScript 3 one) and are translated to
// PCRE2, which QRegularExpression runs: `\d \w \s \b` are ASCII (`\s` is [ \f\n\r\t\v]),
// `.` matches anything but the line terminators \n \r U+2028 U+2029, `^`/`$` are the
// text's ends unless Multiline makes them the lines' ends too, `[]` matches nothing and
// `[^]` anything, a back-reference to a group that has not matched (yet) matches the
// empty text, `\N` that names no group is an octal escape (or the digit), and `{` that
// starts no quantifier is a literal. IgnoreCase folds case by the language's own rule,
// not the Turkish one: i matches I, but İ and ı match only themselves. A bad pattern
// raises, at Test/Execute/Replace, 5017 (syntax), 5018 (unexpected quantifier), 5019
// (expected ']'), 5020 (expected ')') or 5021 (invalid range in a character set).
//
// Execute and Replace with Global find every match left to right; after an empty match
// the search goes on one character further. Replace expands $1..$99, $&, $`, $' and $$
// in the replacement text; a replacement that is an object (GetRef of a function) is
// called with the match, each submatch, the match's position and the whole text, and
// what it returns is put in.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

#include "script/host.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

class BuiltinTable;

namespace err {
constexpr int RegExpSyntax = 5017;              // Syntax error in regular expression
constexpr int RegExpUnexpectedQuantifier = 5018;  // Unexpected quantifier
constexpr int RegExpExpectedBracket = 5019;     // Expected ']' in regular expression
constexpr int RegExpExpectedParen = 5020;       // Expected ')' in regular expression
constexpr int RegExpInvalidRange = 5021;        // Invalid range in character set
}  // namespace err

// A pattern of the language translated for PCRE2: the PCRE2 pattern and the number of
// capturing groups. Throws ScriptError with the numbers above for a bad pattern.
struct TranslatedPattern {
  QString pcre;
  int groups = 0;
};
TranslatedPattern translatePattern(QStringView pattern, bool multiline);

// The matches of one Execute: the text searched and, per match, the start and end of
// the whole match and of each group (-1 for a group that did not take part).
struct MatchList {
  QString subject;
  int groups = 0;
  std::vector<qsizetype> spans;  // 2 * (groups + 1) per match

  qsizetype count() const { return qsizetype(spans.size()) / (2 * (groups + 1)); }
  const qsizetype* match(qsizetype i) const { return spans.data() + i * 2 * (groups + 1); }
};

class RegExp : public Object {
 public:
  // `maxStringLength` and `maxSpans` bound what Replace builds and Execute keeps
  // (error 7 beyond them), as the engine's limits bound strings and arrays.
  RegExp(qsizetype maxStringLength, qsizetype maxSpans);

  // ---- C++ interface (throws ScriptError like the script members) ----
  void setPattern(const QString& p);
  void setGlobal(bool on) { global_ = on; }
  void setIgnoreCase(bool on);
  void setMultiline(bool on);
  bool test(const QString& text);
  std::shared_ptr<const MatchList> execute(const QString& text);
  QString replace(const QString& text, const Value& replacement);

  // ---- Object ----
  QString typeName() const override { return QStringLiteral("IRegExp2"); }
  int memberId(const QString& lowerName) const override;
  Value invoke(int id, Invoke kind, std::span<Value> args) override;

 private:
  // The compiled pattern, compiled again only after Pattern, IgnoreCase or Multiline
  // changed. Raises the pattern's error.
  const QRegularExpression& compiled();

  QString pattern_;
  bool global_ = false;
  bool ignoreCase_ = false;
  bool multiline_ = false;
  bool dirty_ = true;
  QRegularExpression re_;
  int groups_ = 0;
  qsizetype maxStringLength_;
  qsizetype maxSpans_;
};

// Registers `New RegExp` and CreateObject("VBScript.RegExp").
void registerRegExp(BuiltinTable& table);

}  // namespace turnavi::script
