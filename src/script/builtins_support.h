// Shared pieces of the built-in library: argument helpers for the built-in wrappers,
// and the pure text/number routines behind Chr/Asc, FormatNumber, Hex/Oct, Round and
// Rnd, kept free of the interpreter so they can be tested on their own.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

#include "script/builtins.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script::support {

// ---- argument helpers ----

// The argument as a plain value: an object's default member applied, a skipped
// optional argument as Empty. An object argument is the built-in's own copy, so it is
// replaced by its value in place; plain values are used without a copy (a text may be
// lent from the caller's variable, and is never written).
inline const Value& plain(std::span<Value> args, std::size_t i) {
  static const Value kEmpty;
  if (!hasArg(args, i)) return kEmpty;
  Value& v = args[i];
  if (v.isObject()) v = defaultValue(v);
  return v;
}

// The argument as text (CStr rules: 94 for Null), converted in place so that a text
// argument costs no copy.
inline const QString& textArg(std::span<Value> args, std::size_t i) {
  static const QString kNone;
  if (!hasArg(args, i)) return kNone;
  Value& v = args[i];
  if (!v.isString()) v = Value::fromString(toStr(v.isObject() ? defaultValue(v) : v));
  return v.asString();
}

// A compare-mode argument (vbBinaryCompare 0, vbTextCompare 1, vbDatabaseCompare 2 is
// treated as text); error 5 for anything else, 94 for Null.
CompareMode compareArgSlow(std::span<Value> args, std::size_t i, CompareMode fallback);
inline CompareMode compareArg(std::span<Value> args, std::size_t i, CompareMode fallback = CompareMode::Binary) {
  if (i >= args.size()) return fallback;
  return compareArgSlow(args, i, fallback);
}

// A Long argument, or `fallback` when skipped. Null gives error 94. An Integer or a
// Long is read inline; anything else is converted out of line.
int32_t longArgSlow(std::span<Value> args, std::size_t i, int32_t fallback);
inline int32_t longArg(std::span<Value> args, std::size_t i, int32_t fallback) {
  if (i >= args.size()) return fallback;
  const Value& v = args[i];
  if (v.type() == Value::Type::Long) return v.asLong();
  if (v.type() == Value::Type::Integer) return v.asInteger();
  return longArgSlow(args, i, fallback);
}

// True when any of the given arguments (that were passed) is Null.
bool anyNull(std::span<Value> args, std::initializer_list<std::size_t> which);

// ---- dates (builtins_date.cpp) ----

// A date written as text, read the way CDate, DateValue and IsDate read it: the
// locale's numeric order, ISO dates, month names, times with AM/PM. nullopt when the
// text is no date.
std::optional<double> parseScriptDate(const QString& text);
// A value as the date functions take it: dates as they are, texts parsed as above,
// numbers as day counts. Error 13 for text that is no date, 6 outside the date range.
double scriptDate(const Value& v);

// ---- the single-byte code page of Chr and Asc (Windows-1254, Turkish) ----

// The code page's byte for a UTF-16 unit, or -1 when the code page has no such character.
int codePageByte(char16_t c);
char16_t codePageChar(int byte);  // byte 0..255

// ---- numbers as text ----

// FormatNumber's options. digits -1 means the locale's default (2).
struct NumberFormat {
  int digits = 2;
  bool leadingDigit = true;  // "0.5" rather than ".5"
  bool parens = false;       // "(1.00)" rather than "-1.00"
  bool group = true;         // "1,234.00"
  QChar decimal = u'.';
  QChar groupSeparator = u',';
};
// Rounds half away from zero at `digits` decimals, working on the value's 15 significant
// decimal digits (so 1.005 shows as 1.01, as people expect).
QString formatNumber(double x, const NumberFormat& f);

// Hex/Oct: `value` written in two's complement at `bits` (16 for Integer, 32 for
// Long) when negative.
QString radixText(int64_t value, int bits, int radix);

// Round(x, digits) with banker's rounding on the 15-digit decimal form.
double roundToDigits(double x, int digits);

// ---- Rnd and Randomize (the language's 24-bit generator) ----
float rndNext(RndState& st);                   // Rnd, Rnd(positive)
float rndRepeat(RndState& st, float seedArg);  // Rnd(negative): same number for the same seed
void randomize(RndState& st, double seed);     // Randomize seed

}  // namespace turnavi::script::support
