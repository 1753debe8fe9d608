// The language's rules for values: conversions between subtypes, reading and writing
// numbers and dates as text, comparison, and VarType/TypeName.
#pragma once

#include <QString>

#include <optional>

#include "script/value.h"

namespace turnavi::script {

// ---------------------------------------------------------------------------
// Conversions with the language's rules. All take deref()'d values; all raise
// ScriptError: 13 for a value that does not convert, 94 for Null where a value is
// needed, 6 for a number outside the target's range. Objects convert through their
// default member (host.h: defaultValue) and give 438 without one, 91 for Nothing.
// ---------------------------------------------------------------------------

// Round half to even, as CInt, CLng, Round and the integer operators do.
double roundBankers(double x);

double toDouble(const Value& v);     // CDbl
float toSingle(const Value& v);      // CSng
int32_t toLong(const Value& v);      // CLng: banker's rounding, error 6 outside Long
int16_t toInteger(const Value& v);   // CInt
uint8_t toByte(const Value& v);      // CByte
int64_t toCurrency(const Value& v);  // CCur, scaled by 10 000
double toDate(const Value& v);       // CDate: numbers as days, texts parsed as dates
bool toBool(const Value& v);         // CBool: numbers != 0, "True"/"False", numeric texts
QString toStr(const Value& v);       // CStr: locale decimal separator, True/False, dates
// Converts a value to a number with the subtype arithmetic uses: Empty gives Integer 0,
// Boolean gives Integer -1/0, a numeric text gives Double, numbers stay as they are.
// Null stays Null. Objects give their default value converted.
Value toNumeric(const Value& v);
// Plain value for a script: an object's default member is read (error 438 without one,
// 91 for Nothing); anything else is returned unchanged.
Value defaultValue(const Value& v);

// Parses a number as the language reads numeric text: blanks around, sign, digits with
// the locale's decimal separator, exponent, &H/&O prefixes, currency/thousands forms not
// included. Returns false when the text is not a number.
bool parseNumber(const QString& text, double& out);

// Formats a Double as CStr does (up to 15 significant digits, exponent form outside
// 1e-5 .. 1e15, the locale's decimal separator) and a Single with 7 digits.
QString formatDouble(double x);
QString formatSingle(float x);
QString formatCurrency(int64_t scaled);

// The decimal separator of number-to-text conversions: '.' by default, ',' under a
// Turkish LC_NUMERIC. Process-wide; the CLI and the application set it at start-up.
QChar decimalSeparator();
void setDecimalSeparator(QChar c);
// Reads LC_NUMERIC from the C library (after setlocale(LC_ALL, "")) and sets the
// separator from it.
void setDecimalSeparatorFromEnvironment();

// ---- dates (days since 1899-12-30, time as the fraction; see calendar.h) ----
// Text as CStr shows a date (FormatDateTime's general form): the date part alone when
// there is no time, the time alone on day zero, otherwise both; order, separators and
// clock by the locale.
QString formatDate(double date);
// Parses a date/time text as CDate, IsDate, #...# literals and implicit conversions do
// (month names included); false when it is not a date.
bool parseDate(const QString& text, double& out);

// ---- comparison ----
enum class CompareMode { Binary = 0, Text = 1 };
// Compares as the language's =, <, > do: numbers numerically, texts by code unit
// (Binary) or case-insensitively (Text), a number against a numeric text... following
// the language's rules (a variable number is less than any text). Returns -1, 0 or 1,
// or nullopt when either side is Null (the comparison's result is then Null).
std::optional<int> compareValues(const Value& a, const Value& b, CompareMode mode = CompareMode::Binary);
int compareStrings(const QString& a, const QString& b, CompareMode mode);

// ---- inspection ----
int varType(const Value& v);     // VarType(): vt:: codes, arrays as vt::Array | vt::Variant
QString typeName(const Value& v);  // TypeName(): "Integer", "String", "Nothing", class names, "Variant()"

}  // namespace turnavi::script
