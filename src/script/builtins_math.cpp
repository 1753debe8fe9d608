// Math built-ins: Abs, Int, Fix, Round, Sgn, Sqr, Exp, Log, Sin, Cos, Tan, Atn, Rnd and
// Randomize, and RGB.
//
// Null goes in, Null comes out; Empty counts as the Integer 0. Abs, Int, Fix and Round
// keep the subtype of their argument where it can hold the result (Int of an Integer
// is an Integer, of a text a Double).
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

#include "script/builtins.h"
#include "script/builtins_support.h"

namespace turnavi::script {

namespace {

using support::plain;

// The numeric argument with its subtype (Empty: Integer 0, Boolean: Integer, text: Double).
Value numericArg(std::span<Value> a, std::size_t i) {
  const Value& v = plain(a, i);
  if (v.isNull()) return v;
  if (v.type() == Value::Type::Date) return Value::fromDouble(v.asDouble());
  return toNumeric(v);
}

Value doubleResult(double r) {
  if (!std::isfinite(r)) raiseError(err::Overflow);
  return Value::fromDouble(r);
}

Value bAbs(BuiltinContext&, std::span<Value> a) {
  const Value v = numericArg(a, 0);
  switch (v.type()) {
    case Value::Type::Null:
    case Value::Type::Byte: return v;
    case Value::Type::Integer:
      if (v.asInteger() == std::numeric_limits<int16_t>::min()) return Value::fromLong(32768);
      return Value::fromInteger(int16_t(std::abs(v.asInteger())));
    case Value::Type::Long:
      if (v.asLong() == std::numeric_limits<int32_t>::min()) return Value::fromDouble(2147483648.0);
      return Value::fromLong(std::abs(v.asLong()));
    case Value::Type::Single: return Value::fromSingle(std::fabs(v.asSingle()));
    case Value::Type::Currency:
      if (v.asCurrency() == std::numeric_limits<int64_t>::min()) raiseError(err::Overflow);
      return Value::fromCurrency(v.asCurrency() < 0 ? -v.asCurrency() : v.asCurrency());
    default: return Value::fromDouble(std::fabs(toDouble(v)));
  }
}

// Int rounds down, Fix toward zero; whole-number subtypes pass through.
Value wholePart(std::span<Value> a, bool towardZero) {
  const Value& raw = plain(a, 0);
  const Value v = raw.type() == Value::Type::Date ? raw : numericArg(a, 0);
  auto cut = [towardZero](double x) { return towardZero ? std::trunc(x) : std::floor(x); };
  switch (v.type()) {
    case Value::Type::Null:
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long: return v;
    case Value::Type::Single: return Value::fromSingle(float(cut(v.asSingle())));
    case Value::Type::Date: return Value::fromDate(cut(v.asDouble()));
    case Value::Type::Currency: {
      const int64_t c = v.asCurrency();
      int64_t whole = c / 10000;
      if (!towardZero && c < 0 && c % 10000 != 0) --whole;
      return Value::fromCurrency(whole * 10000);
    }
    default: return Value::fromDouble(cut(toDouble(v)));
  }
}

Value bInt(BuiltinContext&, std::span<Value> a) { return wholePart(a, false); }
Value bFix(BuiltinContext&, std::span<Value> a) { return wholePart(a, true); }

Value bRound(BuiltinContext&, std::span<Value> a) {
  const int32_t digits = support::longArg(a, 1, 0);
  if (digits < 0) raiseError(err::InvalidCall);
  const Value v = numericArg(a, 0);
  switch (v.type()) {
    case Value::Type::Null:
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long: return v;
    case Value::Type::Single:
      return Value::fromSingle(float(support::roundToDigits(double(v.asSingle()), digits)));
    case Value::Type::Currency: {
      if (digits >= 4) return v;
      const double units = double(v.asCurrency()) / 10000.0;
      return Value::fromCurrency(int64_t(std::llround(support::roundToDigits(units, digits) * 10000.0)));
    }
    default: return Value::fromDouble(support::roundToDigits(toDouble(v), digits));
  }
}

Value bSgn(BuiltinContext&, std::span<Value> a) {
  const Value v = numericArg(a, 0);
  if (v.isNull()) return v;
  const double x = toDouble(v);
  return Value::fromInteger(int16_t(x > 0 ? 1 : x < 0 ? -1 : 0));
}

// The Double argument of a math function, or nullopt for Null.
std::optional<double> realArg(std::span<Value> a) {
  const Value v = numericArg(a, 0);
  if (v.isNull()) return std::nullopt;
  return toDouble(v);
}

Value bSqr(BuiltinContext&, std::span<Value> a) {
  const auto x = realArg(a);
  if (!x) return Value::null();
  if (*x < 0) raiseError(err::InvalidCall);
  return Value::fromDouble(std::sqrt(*x));
}

Value bExp(BuiltinContext&, std::span<Value> a) {
  const auto x = realArg(a);
  if (!x) return Value::null();
  return doubleResult(std::exp(*x));
}

Value bLog(BuiltinContext&, std::span<Value> a) {
  const auto x = realArg(a);
  if (!x) return Value::null();
  if (*x <= 0) raiseError(err::InvalidCall);
  return Value::fromDouble(std::log(*x));
}

template <double (*F)(double)>
Value trig(BuiltinContext&, std::span<Value> a) {
  const auto x = realArg(a);
  if (!x) return Value::null();
  return doubleResult(F(*x));
}

double sinFn(double x) { return std::sin(x); }
double cosFn(double x) { return std::cos(x); }
double tanFn(double x) { return std::tan(x); }
double atnFn(double x) { return std::atan(x); }

Value bRnd(BuiltinContext& ctx, std::span<Value> a) {
  // Rnd: next number; Rnd(n < 0): the same number for the same n; Rnd(0): the last one.
  if (!hasArg(a, 0)) return Value::fromSingle(support::rndNext(ctx.rnd));
  const Value& v = plain(a, 0);
  if (v.isNull()) raiseError(err::InvalidNull);
  const float x = toSingle(v);
  if (x < 0) return Value::fromSingle(support::rndRepeat(ctx.rnd, x));
  if (x == 0) return Value::fromSingle(ctx.rnd.last);
  return Value::fromSingle(support::rndNext(ctx.rnd));
}

Value bRandomize(BuiltinContext& ctx, std::span<Value> a) {
  double seed;
  if (hasArg(a, 0)) {
    const Value& v = plain(a, 0);
    if (v.isNull()) raiseError(err::InvalidNull);
    seed = toDouble(v);
  } else {
    // The seconds since midnight, as the language's Timer gives them.
    seed = double(float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
  }
  support::randomize(ctx.rnd, seed);
  return Value();
}

// RGB(red, green, blue): the colour number; components above 255 count as 255.
Value bRGB(BuiltinContext&, std::span<Value> a) {
  int32_t c[3];
  for (std::size_t i = 0; i < 3; ++i) {
    c[i] = support::longArg(a, i, 0);
    if (c[i] < 0) raiseError(err::InvalidCall);
    c[i] = std::min(c[i], 255);
  }
  return Value::fromLong(c[0] + c[1] * 256 + c[2] * 65536);
}

}  // namespace

void registerMathBuiltins(BuiltinTable& t) {
  t.add(QStringLiteral("Abs"), bAbs, 1, 1, true);
  t.add(QStringLiteral("Int"), bInt, 1, 1, true);
  t.add(QStringLiteral("Fix"), bFix, 1, 1, true);
  t.add(QStringLiteral("Round"), bRound, 1, 2, true);
  t.add(QStringLiteral("Sgn"), bSgn, 1, 1, true);
  t.add(QStringLiteral("Sqr"), bSqr, 1, 1, true);
  t.add(QStringLiteral("Exp"), bExp, 1, 1, true);
  t.add(QStringLiteral("Log"), bLog, 1, 1, true);
  t.add(QStringLiteral("Sin"), trig<sinFn>, 1, 1, true);
  t.add(QStringLiteral("Cos"), trig<cosFn>, 1, 1, true);
  t.add(QStringLiteral("Tan"), trig<tanFn>, 1, 1, true);
  t.add(QStringLiteral("Atn"), trig<atnFn>, 1, 1, true);
  t.add(QStringLiteral("Rnd"), bRnd, 0, 1, false);
  t.add(QStringLiteral("Randomize"), bRandomize, 0, 1, false);
  t.add(QStringLiteral("RGB"), bRGB, 3, 3, true);
}

}  // namespace turnavi::script
