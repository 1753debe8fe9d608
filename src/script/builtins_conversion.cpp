// Conversion built-ins: CBool, CByte, CInt, CLng, CSng, CDbl, CCur, CStr, CDate, Hex,
// Oct, FormatNumber, FormatPercent and FormatCurrency. The C* functions apply the Variant's own conversion rules
// (value.h) and, unlike arithmetic, never widen: CInt(32768) is error 6.
#include <cmath>

#include "script/builtins.h"
#include "script/builtins_support.h"

namespace turnavi::script {

namespace {

using support::plain;

// The argument for a conversion: Null is error 94, as a value is needed.
const Value& needValue(std::span<Value> a) {
  const Value& v = plain(a, 0);
  if (v.isNull()) raiseError(err::InvalidNull);
  return v;
}

Value bCBool(BuiltinContext&, std::span<Value> a) { return Value::fromBool(toBool(needValue(a))); }
Value bCByte(BuiltinContext&, std::span<Value> a) { return Value::fromByte(toByte(needValue(a))); }
Value bCInt(BuiltinContext&, std::span<Value> a) { return Value::fromInteger(toInteger(needValue(a))); }
Value bCLng(BuiltinContext&, std::span<Value> a) { return Value::fromLong(toLong(needValue(a))); }
Value bCSng(BuiltinContext&, std::span<Value> a) { return Value::fromSingle(toSingle(needValue(a))); }
Value bCDbl(BuiltinContext&, std::span<Value> a) { return Value::fromDouble(toDouble(needValue(a))); }
Value bCCur(BuiltinContext&, std::span<Value> a) { return Value::fromCurrency(toCurrency(needValue(a))); }
Value bCDate(BuiltinContext&, std::span<Value> a) { return Value::fromDate(support::scriptDate(needValue(a))); }

Value bCStr(BuiltinContext&, std::span<Value> a) {
  const Value& v = needValue(a);
  if (v.isString()) return v;
  return Value::fromString(toStr(v));
}

// Hex and Oct: whole numbers (others rounded half to even) written in two's complement
// at the width of their subtype when negative: Integer and Byte 16 bits, else 32.
Value radix(std::span<Value> a, int base) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  if (v.isEmpty()) return Value::fromString(QStringLiteral("0"));
  int bits = 32;
  int64_t n = 0;
  switch (v.type()) {
    case Value::Type::Byte: n = v.asByte(); bits = 16; break;
    case Value::Type::Integer: n = v.asInteger(); bits = 16; break;
    case Value::Type::Boolean: n = v.asBool() ? -1 : 0; bits = 16; break;
    default: n = toLong(v); break;
  }
  return Value::fromString(support::radixText(n, bits, base));
}

Value bHex(BuiltinContext&, std::span<Value> a) { return radix(a, 16); }
Value bOct(BuiltinContext&, std::span<Value> a) { return radix(a, 8); }

// A tristate option: -1 true, 0 false, -2 (or skipped) the default.
bool tristateArg(std::span<Value> a, std::size_t i, bool fallback) {
  const int32_t t = support::longArg(a, i, -2);
  if (t == -2) return fallback;
  return t != 0;
}

// FormatNumber(expression[, digits[, leadingDigit[, parens[, group]]]]); FormatPercent
// takes the same arguments and shows the value times 100 with a percent sign.
Value formatWith(BuiltinContext& ctx, std::span<Value> a, double scale, const QString& suffix) {
  const Value& v = plain(a, 0);
  if (v.isNull()) raiseError(err::InvalidNull);
  const double x = v.isEmpty() ? 0.0 : toDouble(v);
  support::NumberFormat f;
  f.digits = support::longArg(a, 1, -1);
  if (f.digits < -1 || f.digits > 99) raiseError(err::InvalidCall);
  f.leadingDigit = tristateArg(a, 2, true);
  f.parens = tristateArg(a, 3, false);
  f.group = tristateArg(a, 4, true);
  f.decimal = decimalSeparator();
  f.groupSeparator = f.decimal == u',' ? u'.' : u',';
  QString text = support::formatNumber(x * scale, f);
  if (!suffix.isEmpty()) {
    if (text.endsWith(u')')) text.insert(text.size() - 1, suffix);
    else text += suffix;
  }
  ctx.checkString(text.size());
  return Value::fromString(std::move(text));
}

Value bFormatNumber(BuiltinContext& ctx, std::span<Value> a) { return formatWith(ctx, a, 1, {}); }

// FormatCurrency takes FormatNumber's arguments and puts the currency symbol before the
// digits, after a minus sign or an opening parenthesis: "$1,234.50", "-$3.00", "($3.00)";
// under the Turkish locale (decimal comma) the lira sign: "₺1.234,50".
Value bFormatCurrency(BuiltinContext& ctx, std::span<Value> a) {
  QString text = formatWith(ctx, a, 1, {}).asString();
  const QChar symbol = decimalSeparator() == u',' ? QChar(0x20BA) : QChar(u'$');
  const qsizetype at = (text.startsWith(u'-') || text.startsWith(u'(')) ? 1 : 0;
  text.insert(at, symbol);
  ctx.checkString(text.size());
  return Value::fromString(std::move(text));
}
Value bFormatPercent(BuiltinContext& ctx, std::span<Value> a) {
  return formatWith(ctx, a, 100, QStringLiteral("%"));
}

}  // namespace

void registerConversionBuiltins(BuiltinTable& t) {
  t.add(QStringLiteral("CBool"), bCBool, 1, 1, true);
  t.add(QStringLiteral("CByte"), bCByte, 1, 1, true);
  t.add(QStringLiteral("CInt"), bCInt, 1, 1, true);
  t.add(QStringLiteral("CLng"), bCLng, 1, 1, true);
  t.add(QStringLiteral("CSng"), bCSng, 1, 1, true);
  t.add(QStringLiteral("CDbl"), bCDbl, 1, 1, true);
  t.add(QStringLiteral("CCur"), bCCur, 1, 1, true);
  // Text and date conversions read the locale; not folded at compile time.
  t.add(QStringLiteral("CStr"), bCStr, 1, 1, false);
  t.add(QStringLiteral("CDate"), bCDate, 1, 1, false);
  t.add(QStringLiteral("Hex"), bHex, 1, 1, true);
  t.add(QStringLiteral("Oct"), bOct, 1, 1, true);
  t.add(QStringLiteral("FormatNumber"), bFormatNumber, 1, 5, false);
  t.add(QStringLiteral("FormatPercent"), bFormatPercent, 1, 5, false);
  t.add(QStringLiteral("FormatCurrency"), bFormatCurrency, 1, 5, false);
}

}  // namespace turnavi::script
