// Conversions between the Variant's subtypes, numbers and dates as text, comparison and
// inspection, with the language's rules.
#include "script/conversions.h"

#include <QLocale>

#include <locale.h>
#include <stdlib.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "script/calendar.h"
#include "script/host.h"

namespace turnavi::script {

// ---------------------------------------------------------------------------
// Numbers and text
// ---------------------------------------------------------------------------

namespace {
// The process-wide decimal separator read by parsing and formatting. Relaxed atomic access makes
// it readable from any thread. It starts as '.'.
std::atomic<char16_t> gDecimal{u'.'};
}

QChar decimalSeparator() { return QChar(gDecimal.load(std::memory_order_relaxed)); }
void setDecimalSeparator(QChar c) { gDecimal.store(c.unicode(), std::memory_order_relaxed); }

void setDecimalSeparatorFromEnvironment() {
  // POSIX precedence: LC_ALL, then LC_NUMERIC, then LANG. QLocale knows the separator
  // of a locale even when the C library has not got that locale installed.
  QByteArray name = qgetenv("LC_ALL");
  if (name.isEmpty()) name = qgetenv("LC_NUMERIC");
  if (name.isEmpty()) name = qgetenv("LANG");
  // Strips the codeset and modifier: "de_DE.UTF-8@euro" becomes "de_DE".
  const qsizetype dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  const qsizetype at = name.indexOf('@');
  if (at >= 0) name.truncate(at);
  if (name.isEmpty() || name == "C" || name == "POSIX") {
    setDecimalSeparator(u'.');
    return;
  }
  const QString sep = QLocale(QString::fromLatin1(name)).decimalPoint();
  // A locale whose separator is not one character falls back to '.'.
  setDecimalSeparator(sep.size() == 1 ? sep[0] : QChar(u'.'));
}

double roundBankers(double x) {
  if (!std::isfinite(x)) return x;
  // Ties go to even only under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(x);  // default rounding mode: to nearest, ties to even
}

// Accepts blanks at both ends and after a sign, &H/&O integers, and decimals using the current
// separator with an optional e/E/d/D exponent. Returns false on empty text, trailing characters or
// a non-finite result.
bool parseNumber(const QString& text, double& out) {
  const QChar* p = text.constData();
  const QChar* end = p + text.size();
  auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0); };
  while (p < end && isBlank(*p)) ++p;
  while (end > p && isBlank(end[-1])) --end;
  if (p == end) return false;
  bool neg = false;
  if (*p == u'+' || *p == u'-') {
    neg = *p == u'-';
    ++p;
    while (p < end && isBlank(*p)) ++p;
  }
  if (p == end) return false;
  // A lone "&" is not taken as a prefix, and it then fails in the decimal path for lack of digits.
  if (*p == u'&' && p + 1 < end) {
    const QChar k = p[1].toLower();
    int base = k == u'h' ? 16 : (k == u'o' ? 8 : 0);
    if (!base) return false;
    p += 2;
    if (p == end) return false;
    uint64_t v = 0;
    for (; p < end; ++p) {
      int d;
      const char16_t c = p->unicode();
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
      else return false;
      // Rejects 8 and 9 in octal.
      if (d >= base) return false;
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
      // More than 32 bits fails rather than wrapping.
      if (v > 0xFFFFFFFFull) return false;
    }
    // &HFFFF as text is 65535 only when it does not fit 16 bits signed; the language
    // reads hex text as a Long bit pattern.
    double r = v <= 0x7FFF ? double(v) : (v <= 0xFFFF ? double(int16_t(uint16_t(v))) : double(int32_t(uint32_t(v))));
    out = neg ? -r : r;
    return true;
  }
  const QChar dec = decimalSeparator();
  QByteArray buf;
  buf.reserve(end - p + 2);
  if (neg) buf.append('-');
  bool digits = false;
  bool seenDot = false;
  for (; p < end; ++p) {
    const char16_t c = p->unicode();
    if (c >= u'0' && c <= u'9') {
      buf.append(char(c));
      digits = true;
    } else if (*p == dec && !seenDot) {
      buf.append('.');
      seenDot = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  // d and D also introduce an exponent: "1D3" reads as 1000.
  if (p < end && (*p == u'e' || *p == u'E' || *p == u'd' || *p == u'D')) {
    buf.append('e');
    ++p;
    if (p < end && (*p == u'+' || *p == u'-')) buf.append(char(p++->unicode()));
    bool expDigits = false;
    for (; p < end && p->unicode() >= u'0' && p->unicode() <= u'9'; ++p) {
      buf.append(char(p->unicode()));
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (p != end) return false;
  // Read in the "C" locale whatever the process's locale: buf holds a '.', and a host
  // that took the user's locale (QCoreApplication does) would have strtod stop there
  // under a Turkish one ("1,5" read as 1).
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  char* stop = nullptr;
  out = strtod_l(buf.constData(), &stop, cLocale);
  // An exponent that overflows to infinity counts as not a number.
  if (!std::isfinite(out)) return false;
  return true;
}

namespace {

QString fixExponent(QString s) {
  // "1e+15" -> "1E+15", "1e-05" stays two-digit as the language prints it.
  const qsizetype e = s.indexOf(u'e');
  if (e >= 0) s[e] = u'E';
  return s;
}

QString withSeparator(QString s) {
  const QChar dec = decimalSeparator();
  if (dec != u'.') s.replace(u'.', dec);
  return s;
}

}  // namespace

// Prints at most 15 significant digits. Infinities get their own text.
QString formatDouble(double x) {
  if (x == 0) return QStringLiteral("0");
  if (std::isnan(x)) return QStringLiteral("NaN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
  return withSeparator(fixExponent(QString::number(x, 'g', 15)));
}

// Prints at most 7 significant digits, the precision of a Single.
QString formatSingle(float x) {
  if (x == 0) return QStringLiteral("0");
  return withSeparator(fixExponent(QString::number(double(x), 'g', 7)));
}

// The value is scaled by 10000: 12345 prints "1.2345", 15000 prints "1.5", and -5 prints
// "-0.0005". The negation is done unsigned, so the most negative value does not overflow.
QString formatCurrency(int64_t scaled) {
  const bool neg = scaled < 0;
  const uint64_t m = neg ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
  QString s = QString::number(m / 10000);
  uint64_t frac = m % 10000;
  if (frac) {
    QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    while (f.endsWith(u'0')) f.chop(1);
    s += decimalSeparator();
    s += f;
  }
  return neg ? QStringLiteral("-") + s : s;
}

// ---------------------------------------------------------------------------
// Dates: the calendar module owns reading and writing them (calendar.h).
// ---------------------------------------------------------------------------

QString formatDate(double date) { return calendar::formatGeneral(date, calendar::currentStyle()); }

bool parseDate(const QString& text, double& out) {
  const std::optional<double> d = calendar::parseScriptDate(text);
  if (!d) return false;
  out = *d;
  return true;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

Value defaultValue(const Value& v) {
  // Non-objects come back dereferenced as they are, and Nothing raises ObjectNotSet. keep holds
  // the object alive while its default member runs. A default member that yields another object is
  // a type mismatch.
  const Value& d = v.deref();
  if (d.type() != Value::Type::Object) return d;
  Object* o = d.asObject();
  if (!o) raiseError(err::ObjectNotSet);
  Ref<Object> keep(o);
  Value r = o->invoke(kDefaultMember, Invoke::Get, {});
  if (r.isObject()) raiseError(err::TypeMismatch);
  return r;
}

double toDouble(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Empty: return 0;
    case Value::Type::Null: raiseError(err::InvalidNull);
    // True converts to -1.
    case Value::Type::Boolean: return v.asBool() ? -1 : 0;
    case Value::Type::Byte: return v.asByte();
    case Value::Type::Integer: return v.asInteger();
    case Value::Type::Long: return v.asLong();
    case Value::Type::Single: return v.asSingle();
    case Value::Type::Double:
    case Value::Type::Date: return v.asDouble();
    case Value::Type::Currency: return double(v.asCurrency()) / 10000.0;
    case Value::Type::String: {
      double d;
      if (parseNumber(v.asString(), d)) return d;
      raiseError(err::TypeMismatch);
    }
    // Objects convert through their default member.
    case Value::Type::Object: return toDouble(defaultValue(v));
    default: raiseError(err::TypeMismatch);
  }
}

float toSingle(const Value& v) {
  const double d = toDouble(v);
  // Finite values beyond float range overflow. Infinities and NaN pass through to the cast.
  if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max())) raiseError(err::Overflow);
  return float(d);
}

// Integer, Long, Byte, Boolean and Empty convert exactly. Everything else is rounded to even and
// then range-checked, and the negated test also rejects NaN. Example: "2.5" gives 2, 3.5 gives 4.
int32_t toLong(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Integer: return v.asInteger();
    case Value::Type::Long: return v.asLong();
    case Value::Type::Byte: return v.asByte();
    case Value::Type::Boolean: return v.asBool() ? -1 : 0;
    case Value::Type::Empty: return 0;
    default: break;
  }
  const double d = roundBankers(toDouble(v));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) raiseError(err::Overflow);
  return int32_t(d);
}

int16_t toInteger(const Value& v) {
  const int32_t l = v.deref().type() == Value::Type::Integer ? v.deref().asInteger() : [&] {
    const double d = roundBankers(toDouble(v));
    if (!(d >= -32768.0 && d <= 32767.0)) raiseError(err::Overflow);
    return int32_t(d);
  }();
  return int16_t(l);
}

uint8_t toByte(const Value& v) {
  // A Boolean converts bit for bit: True (all bits set) is 255.
  if (v.deref().type() == Value::Type::Boolean) return v.deref().asBool() ? 255 : 0;
  // NaN fails the range test as well, and raises Overflow.
  const double d = roundBankers(toDouble(v));
  if (!(d >= 0 && d <= 255)) raiseError(err::Overflow);
  return uint8_t(d);
}

int64_t toCurrency(const Value& in) {
  const Value& v = in.deref();
  if (v.type() == Value::Type::Currency) return v.asCurrency();
  // Scaling comes before rounding: 1.23456 gives 12345.6, which rounds to 12346. The upper bound
  // 2^63 is exclusive.
  const double d = roundBankers(toDouble(v) * 10000.0);
  if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) raiseError(err::Overflow);
  return int64_t(d);
}

double toDate(const Value& in) {
  const Value& v = in.deref();
  // Text is tried as a date first, then as a number.
  if (v.type() == Value::Type::String) {
    double d;
    if (parseDate(v.asString(), d)) return d;
    if (parseNumber(v.asString(), d)) return d;
    raiseError(err::TypeMismatch);
  }
  // A Date converts unchecked. Other values must fall within the Date range.
  if (v.type() == Value::Type::Date) return v.asDouble();
  const double d = toDouble(v);
  if (!(d >= -657434.0 && d < 2958466.0)) raiseError(err::Overflow);
  return d;
}

bool toBool(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Boolean: return v.asBool();
    case Value::Type::Empty: return false;
    case Value::Type::Null: raiseError(err::InvalidNull);
    case Value::Type::String: {
      const QString& s = v.asString();
      // "True" and "#True#" match case-insensitively. Numeric text is true when it is non-zero.
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("#true#"), Qt::CaseInsensitive) == 0) return true;
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("#false#"), Qt::CaseInsensitive) == 0) return false;
      double d;
      if (parseNumber(s, d)) return d != 0;
      raiseError(err::TypeMismatch);
    }
    case Value::Type::Object: return toBool(defaultValue(v));
    case Value::Type::Array:
    case Value::Type::Error: raiseError(err::TypeMismatch);
    // Every numeric subtype, Date and Currency included, is true when non-zero.
    default: return toDouble(v) != 0;
  }
}

namespace {

// Decimal text of an integer, without the locale machinery QString::number goes through
// (integers have no separators to localise).
QString integerText(int64_t x) {
  // Large enough for any int64, which needs at most 20 characters including the sign.
  char buf[24];
  const auto n = qsizetype(std::to_chars(buf, buf + sizeof buf, x).ptr - buf);
  QString r(n, Qt::Uninitialized);
  QChar* out = r.data();
  for (qsizetype i = 0; i < n; ++i) out[i] = QChar(char16_t(buf[i]));
  return r;
}

}  // namespace

QString toStr(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::String: return v.asString();
    // Empty converts to empty text, while Null raises InvalidNull.
    case Value::Type::Empty: return QString();
    case Value::Type::Null: raiseError(err::InvalidNull);
    case Value::Type::Boolean: return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Byte: return integerText(v.asByte());
    case Value::Type::Integer: return integerText(v.asInteger());
    case Value::Type::Long: return integerText(v.asLong());
    case Value::Type::Single: return formatSingle(v.asSingle());
    case Value::Type::Double: return formatDouble(v.asDouble());
    case Value::Type::Currency: return formatCurrency(v.asCurrency());
    case Value::Type::Date: return formatDate(v.asDouble());
    case Value::Type::Error: return QStringLiteral("Error %1").arg(v.asError());
    case Value::Type::Object: return toStr(defaultValue(v));
    default: raiseError(err::TypeMismatch);
  }
}

Value toNumeric(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Empty: return Value::fromInteger(0);
    case Value::Type::Boolean: return Value::fromInteger(v.asBool() ? -1 : 0);
    case Value::Type::Null:
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long:
    case Value::Type::Single:
    case Value::Type::Double:
    case Value::Type::Currency:
    case Value::Type::Date: return v;
    case Value::Type::String: {
      double d;
      if (parseNumber(v.asString(), d)) return Value::fromDouble(d);
      raiseError(err::TypeMismatch);
    }
    case Value::Type::Object: return toNumeric(defaultValue(v));
    default: raiseError(err::TypeMismatch);
  }
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

int compareStrings(const QString& a, const QString& b, CompareMode mode) {
  // Text mode compares case-insensitively. The result is always clamped to -1, 0 or 1.
  const int c = mode == CompareMode::Text ? QString::compare(a, b, Qt::CaseInsensitive) : QString::compare(a, b, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Objects compare by their default values. A Null on either side gives nullopt instead of an
// order. Arrays and Error values raise a type mismatch.
std::optional<int> compareValues(const Value& ia, const Value& ib, CompareMode mode) {
  Value ta, tb;
  const Value* a = &ia.deref();
  const Value* b = &ib.deref();
  if (a->isObject()) { ta = defaultValue(*a); a = &ta; }
  if (b->isObject()) { tb = defaultValue(*b); b = &tb; }
  if (a->isNull() || b->isNull()) return std::nullopt;
  if (a->isArray() || b->isArray() || a->type() == Value::Type::Error || b->type() == Value::Type::Error)
    raiseError(err::TypeMismatch);
  const bool sa = a->isString();
  const bool sb = b->isString();
  if (sa && sb) return compareStrings(a->asString(), b->asString(), mode);
  if (sa || sb) {
    const Value* other = sa ? b : a;
    // Empty equals "" and is less than any other text. Example: Empty against "a" gives -1.
    if (other->isEmpty()) {
      // Empty compares as the empty text.
      const QString& s = sa ? a->asString() : b->asString();
      const int c = s.isEmpty() ? 0 : 1;
      return sa ? c : -c;
    }
    // A number is less than any text.
    return sa ? 1 : -1;
  }
  // Both numeric (Empty and Boolean included).
  const auto ta2 = a->type();
  const auto tb2 = b->type();
  // Integer and Long compare exactly as 32-bit values. Two Currency values compare as scaled
  // integers.
  if ((ta2 == Value::Type::Integer || ta2 == Value::Type::Long) && (tb2 == Value::Type::Integer || tb2 == Value::Type::Long)) {
    const int32_t x = ta2 == Value::Type::Integer ? a->asInteger() : a->asLong();
    const int32_t y = tb2 == Value::Type::Integer ? b->asInteger() : b->asLong();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ta2 == Value::Type::Currency && tb2 == Value::Type::Currency) {
    return a->asCurrency() < b->asCurrency() ? -1 : (a->asCurrency() > b->asCurrency() ? 1 : 0);
  }
  double x = toDouble(*a);
  double y = toDouble(*b);
  // When either side is a Single, both are rounded to float first, so a Double compares at Single
  // precision.
  if (ta2 == Value::Type::Single || tb2 == Value::Type::Single) {
    // A Single compares at its own precision.
    if (ta2 == Value::Type::Single || tb2 == Value::Type::Single) {
      x = double(float(x));
      y = double(float(y));
    }
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Inspection
// ---------------------------------------------------------------------------

int varType(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Empty: return vt::Empty;
    case Value::Type::Null: return vt::Null;
    case Value::Type::Boolean: return vt::Boolean;
    case Value::Type::Byte: return vt::Byte;
    case Value::Type::Integer: return vt::Integer;
    case Value::Type::Long: return vt::Long;
    case Value::Type::Single: return vt::Single;
    case Value::Type::Double: return vt::Double;
    case Value::Type::Currency: return vt::Currency;
    case Value::Type::Date: return vt::Date;
    case Value::Type::String: return vt::String;
    case Value::Type::Object: return vt::Object;
    case Value::Type::Error: return vt::Error;
    // An array reports Array combined with Variant.
    case Value::Type::Array: return vt::Array | vt::Variant;
    case Value::Type::Ref: return vt::Empty;
  }
  return vt::Empty;
}

QString typeName(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Value::Type::Empty: return QStringLiteral("Empty");
    case Value::Type::Null: return QStringLiteral("Null");
    case Value::Type::Boolean: return QStringLiteral("Boolean");
    case Value::Type::Byte: return QStringLiteral("Byte");
    case Value::Type::Integer: return QStringLiteral("Integer");
    case Value::Type::Long: return QStringLiteral("Long");
    case Value::Type::Single: return QStringLiteral("Single");
    case Value::Type::Double: return QStringLiteral("Double");
    case Value::Type::Currency: return QStringLiteral("Currency");
    case Value::Type::Date: return QStringLiteral("Date");
    case Value::Type::String: return QStringLiteral("String");
    // An object gives its own type name. An unset object gives "Nothing".
    case Value::Type::Object: return v.asObject() ? v.asObject()->typeName() : QStringLiteral("Nothing");
    case Value::Type::Error: return QStringLiteral("Error");
    case Value::Type::Array: return QStringLiteral("Variant()");
    case Value::Type::Ref: return QStringLiteral("Empty");
  }
  return QString();
}

}  // namespace turnavi::script
