// Operators on Variants. Integer arithmetic runs on 64 bits and the result takes the
// smallest subtype of the operands' rank that holds it (Integer, then Long, then Double),
// which is the language's promotion on overflow.
#include "script/ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "script/host.h"

namespace turnavi::script {

namespace {

using T = Value::Type;

// Rank of a numeric operand: 0 Byte, 1 Integer, 2 Long, 3 Single, 4 Double, 5 Currency, 6 Date.
enum Rank : int { RByte = 0, RInteger, RLong, RSingle, RDouble, RCurrency, RDate };

struct Num {
  Rank rank;
  int64_t i = 0;   // integral ranks and Currency (scaled)
  double d = 0;    // Single, Double, Date
  bool isNull = false;
};

Num numOf(const Value& in) {
  const Value& v = in.deref();
  Num n{RInteger};
  switch (v.type()) {
    case T::Empty: n.rank = RInteger; n.i = 0; return n;
    case T::Null: n.isNull = true; return n;
    case T::Boolean: n.rank = RInteger; n.i = v.asBool() ? -1 : 0; return n;
    case T::Byte: n.rank = RByte; n.i = v.asByte(); return n;
    case T::Integer: n.rank = RInteger; n.i = v.asInteger(); return n;
    case T::Long: n.rank = RLong; n.i = v.asLong(); return n;
    case T::Single: n.rank = RSingle; n.d = v.asSingle(); return n;
    case T::Double: n.rank = RDouble; n.d = v.asDouble(); return n;
    case T::Date: n.rank = RDate; n.d = v.asDouble(); return n;
    case T::Currency: n.rank = RCurrency; n.i = v.asCurrency(); return n;
    case T::String: {
      double d;
      if (!parseNumber(v.asString(), d)) raiseError(err::TypeMismatch);
      n.rank = RDouble;
      n.d = d;
      return n;
    }
    case T::Object: return numOf(defaultValue(v));
    default: raiseError(err::TypeMismatch);
  }
}

double asDouble(const Num& n) {
  if (n.rank == RCurrency) return double(n.i) / 10000.0;
  if (n.rank >= RSingle) return n.d;
  return double(n.i);
}

Value fitIntegral(int64_t r, Rank rank) {
  if (rank == RByte && r >= 0 && r <= 255) return Value::fromByte(uint8_t(r));
  if (rank <= RInteger && r >= -32768 && r <= 32767) return Value::fromInteger(int16_t(r));
  if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()) return Value::fromLong(int32_t(r));
  return Value::fromDouble(double(r));
}

Value fitFloat(double r, Rank rank) {
  if (rank == RSingle) {
    if (std::isfinite(r) && std::fabs(r) <= double(std::numeric_limits<float>::max())) return Value::fromSingle(float(r));
  }
  if (!std::isfinite(r)) raiseError(err::Overflow);
  return Value::fromDouble(r);
}

Value fromCurrencyChecked(double scaled) {
  if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) raiseError(err::Overflow);
  return Value::fromCurrency(int64_t(scaled));
}

Rank resultRank(Rank a, Rank b) {
  if (a == RDate || b == RDate) return RDate;
  if (a == RCurrency || b == RCurrency) return RCurrency;
  // Long with Single gives Double.
  if ((a == RLong && b == RSingle) || (a == RSingle && b == RLong)) return RDouble;
  return a > b ? a : b;
}

Value arith(Op op, const Value& av, const Value& bv) {
  const Num a = numOf(av);
  const Num b = numOf(bv);
  if (a.isNull || b.isNull) return Value::null();
  const Rank r = resultRank(a.rank, b.rank);
  if (r <= RLong) {
    int64_t x;
    switch (op) {
      case Op::Add: x = a.i + b.i; break;
      case Op::Sub: x = a.i - b.i; break;
      default: x = a.i * b.i; break;
    }
    return fitIntegral(x, r);
  }
  if (r == RCurrency) {
    const double x = asDouble(a), y = asDouble(b);
    switch (op) {
      case Op::Add: return fromCurrencyChecked(std::nearbyint((x + y) * 10000.0));
      case Op::Sub: return fromCurrencyChecked(std::nearbyint((x - y) * 10000.0));
      default: return fromCurrencyChecked(std::nearbyint(x * y * 10000.0));
    }
  }
  const double x = asDouble(a), y = asDouble(b);
  double res;
  switch (op) {
    case Op::Add: res = x + y; break;
    case Op::Sub: res = x - y; break;
    default: res = x * y; break;
  }
  if (r == RDate) {
    if (op == Op::Mul) return fitFloat(res, RDouble);
    // Date - Date is a number of days; Date +/- number stays a Date.
    if (op == Op::Sub && a.rank == RDate && b.rank == RDate) return fitFloat(res, RDouble);
    if (!(res >= -657434.0 && res < 2958466.0)) raiseError(err::Overflow);
    return Value::fromDate(res);
  }
  return fitFloat(res, r);
}

// Operand of \ and Mod: rounded to an integer (banker's rounding), with its rank.
bool integralOperand(const Value& v, int64_t& out, Rank& rank) {
  const Num n = numOf(v);
  if (n.isNull) return false;
  if (n.rank <= RLong) {
    out = n.i;
    rank = n.rank;
    return true;
  }
  const double d = roundBankers(asDouble(n));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) raiseError(err::Overflow);
  out = int64_t(d);
  rank = RLong;
  return true;
}

Value intDivMod(Op op, const Value& av, const Value& bv) {
  int64_t x, y;
  Rank ra, rb;
  const bool okA = integralOperand(av, x, ra);
  const bool okB = integralOperand(bv, y, rb);
  if (!okA || !okB) return Value::null();
  if (y == 0) raiseError(err::DivisionByZero);
  const int64_t r = op == Op::IntDiv ? x / y : x % y;
  Rank rank = ra > rb ? ra : rb;
  return fitIntegral(r, rank);
}

// Operand of the logical operators: Boolean stays Boolean, numbers become integers.
struct Bits {
  bool isNull = false;
  bool isBool = false;
  Rank rank = RInteger;
  int64_t v = 0;
};

Bits bitsOf(const Value& in) {
  const Value& v = in.deref();
  Bits b;
  switch (v.type()) {
    case T::Null: b.isNull = true; return b;
    case T::Boolean: b.isBool = true; b.v = v.asBool() ? -1 : 0; return b;
    case T::Empty: b.rank = RInteger; return b;
    case T::Byte: b.rank = RByte; b.v = v.asByte(); return b;
    case T::Integer: b.rank = RInteger; b.v = v.asInteger(); return b;
    case T::Long: b.rank = RLong; b.v = v.asLong(); return b;
    case T::String: {
      const QString& s = v.asString();
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { b.isBool = true; b.v = -1; return b; }
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { b.isBool = true; b.v = 0; return b; }
      b.rank = RLong;
      b.v = toLong(v);
      return b;
    }
    case T::Object: return bitsOf(defaultValue(v));
    default:
      b.rank = RLong;
      b.v = toLong(v);
      return b;
  }
}

Value bitsResult(int64_t r, const Bits& a, const Bits& b) {
  if (a.isBool && b.isBool) return Value::fromBool(r != 0);
  Rank ra = a.isBool ? RInteger : a.rank;
  Rank rb = b.isBool ? RInteger : b.rank;
  Rank rank = ra > rb ? ra : rb;
  if (rank == RByte) return Value::fromByte(uint8_t(r));
  if (rank == RInteger) return Value::fromInteger(int16_t(r));
  return Value::fromLong(int32_t(r));
}

Value logical(Op op, const Value& av, const Value& bv) {
  const Bits a = bitsOf(av);
  const Bits b = bitsOf(bv);
  if (a.isNull || b.isNull) {
    const Bits& o = a.isNull ? b : a;
    const bool bothNull = a.isNull && b.isNull;
    switch (op) {
      case Op::And:
        if (!bothNull && o.v == 0) return bitsResult(0, o, o);
        return Value::null();
      case Op::Or:
        if (!bothNull && o.v == -1) return bitsResult(-1, o, o);
        return Value::null();
      case Op::Imp:
        // Null Imp True is True; False Imp Null is True.
        if (a.isNull && !b.isNull && b.v == -1) return bitsResult(-1, b, b);
        if (b.isNull && !a.isNull && a.v == 0) return bitsResult(-1, a, a);
        return Value::null();
      default:
        return Value::null();
    }
  }
  int64_t r;
  switch (op) {
    case Op::And: r = a.v & b.v; break;
    case Op::Or: r = a.v | b.v; break;
    case Op::Xor: r = a.v ^ b.v; break;
    case Op::Eqv: r = ~(a.v ^ b.v); break;
    default: r = (~a.v) | b.v; break;  // Imp
  }
  return bitsResult(r, a, b);
}

}  // namespace

Value joinTexts(const QString& a, const QString& b) {
  if (a.isEmpty()) return Value::fromString(b);
  if (b.isEmpty()) return Value::fromString(a);
  QString r(a.size() + b.size(), Qt::Uninitialized);
  QChar* out = r.data();
  std::copy_n(a.constData(), a.size(), out);
  std::copy_n(b.constData(), b.size(), out + a.size());
  return Value::fromString(std::move(r));
}

namespace {

bool isIntegerSubtype(const Value& v) {
  return v.type() == T::Byte || v.type() == T::Integer || v.type() == T::Long;
}

int64_t integerOf(const Value& v) {
  switch (v.type()) {
    case T::Byte: return v.asByte();
    case T::Integer: return v.asInteger();
    default: return v.asLong();
  }
}

// A text and an integer's decimal digits (`"k" & i`) in one allocation of the exact
// size: the digits are counted first and written straight into the result, and a short
// text is copied unit by unit (keys and labels are a few characters: no call for them).
Value joinTextAndInteger(const QString& text, int64_t x, bool integerFirst) {
  uint64_t u = x < 0 ? 0 - uint64_t(x) : uint64_t(x);
  qsizetype n = 1;
  for (uint64_t rest = u; rest >= 10; rest /= 10) ++n;
  const qsizetype sign = x < 0 ? 1 : 0;
  const qsizetype tn = text.size();
  QString r(tn + n + sign, Qt::Uninitialized);
  auto* out = reinterpret_cast<char16_t*>(r.data());
  const auto* t = reinterpret_cast<const char16_t*>(text.constData());
  char16_t* num = integerFirst ? out : out + tn;
  char16_t* txt = integerFirst ? out + n + sign : out;
  if (tn <= 16) {
    for (qsizetype i = 0; i < tn; ++i) txt[i] = t[i];
  } else {
    std::copy_n(t, tn, txt);
  }
  if (sign) *num++ = u'-';
  char16_t* d = num + n;
  do {
    *--d = char16_t(u'0' + u % 10);
    u /= 10;
  } while (u);
  return Value::fromString(std::move(r));
}

Value concat(const Value& av, const Value& bv) {
  const Value& a = av.deref();
  const Value& b = bv.deref();
  if (a.isNull() && b.isNull()) return Value::null();
  if (a.isNull()) return Value::fromString(b.isNull() ? QString() : toStr(b));
  if (b.isNull()) return Value::fromString(toStr(a));
  if (a.isString() && b.isString()) return joinTexts(a.asString(), b.asString());
  // A text and a number (`"k" & i`): only the side that is not text is converted.
  if (a.isString() && isIntegerSubtype(b)) return joinTextAndInteger(a.asString(), integerOf(b), false);
  if (b.isString() && isIntegerSubtype(a)) return joinTextAndInteger(b.asString(), integerOf(a), true);
  if (a.isString()) return joinTexts(a.asString(), toStr(b));
  if (b.isString()) return joinTexts(toStr(a), b.asString());
  return joinTexts(toStr(a), toStr(b));
}

}  // namespace

namespace {

inline bool isInt32(T t) { return t == T::Integer || t == T::Long; }
inline int32_t int32Of(const Value& v) { return v.type() == T::Integer ? v.asInteger() : v.asLong(); }

}  // namespace

Value concatValues(const Value& a, const Value& b) { return concat(a, b); }

Value binaryOp(Op op, const Value& ain, const Value& bin) {
  const Value& a = ain.deref();
  const Value& b = bin.deref();
  const T ta = a.type(), tb = b.type();
  // Fast paths: Integer and Long operands, then Double with Double, Integer or Long.
  if (isInt32(ta) && isInt32(tb)) {
    const int64_t x = int32Of(a), y = int32Of(b);
    const Rank r = (ta == T::Long || tb == T::Long) ? RLong : RInteger;
    switch (op) {
      case Op::Add: return fitIntegral(x + y, r);
      case Op::Sub: return fitIntegral(x - y, r);
      case Op::Mul: return fitIntegral(x * y, r);
      case Op::IntDiv:
        if (y == 0) raiseError(err::DivisionByZero);
        return fitIntegral(x / y, r);
      case Op::Mod:
        if (y == 0) raiseError(err::DivisionByZero);
        return fitIntegral(x % y, r);
      case Op::Eq: return Value::fromBool(x == y);
      case Op::Ne: return Value::fromBool(x != y);
      case Op::Lt: return Value::fromBool(x < y);
      case Op::Le: return Value::fromBool(x <= y);
      case Op::Gt: return Value::fromBool(x > y);
      case Op::Ge: return Value::fromBool(x >= y);
      default: break;
    }
  } else if ((ta == T::Double && (tb == T::Double || isInt32(tb))) || (tb == T::Double && isInt32(ta))) {
    const double x = ta == T::Double ? a.asDouble() : double(int32Of(a));
    const double y = tb == T::Double ? b.asDouble() : double(int32Of(b));
    switch (op) {
      case Op::Add: return fitFloat(x + y, RDouble);
      case Op::Sub: return fitFloat(x - y, RDouble);
      case Op::Mul: return fitFloat(x * y, RDouble);
      case Op::Eq: return Value::fromBool(x == y);
      case Op::Ne: return Value::fromBool(x != y);
      case Op::Lt: return Value::fromBool(x < y);
      case Op::Le: return Value::fromBool(x <= y);
      case Op::Gt: return Value::fromBool(x > y);
      case Op::Ge: return Value::fromBool(x >= y);
      default: break;
    }
  }
  switch (op) {
    case Op::Add: {
      // Fast path: two Integers or Longs.
      if (a.type() == T::Integer && b.type() == T::Integer) return fitIntegral(int64_t(a.asInteger()) + b.asInteger(), RInteger);
      if (a.type() == T::Long && b.type() == T::Long) return fitIntegral(int64_t(a.asLong()) + b.asLong(), RLong);
      if (a.type() == T::Double && b.type() == T::Double) return fitFloat(a.asDouble() + b.asDouble(), RDouble);
      if (a.isString() && b.isString()) return Value::fromString(a.asString() + b.asString());
      // Empty + text is the text.
      if (a.isString() && b.isEmpty()) return a;
      if (b.isString() && a.isEmpty()) return b;
      return arith(op, a, b);
    }
    case Op::Sub:
    case Op::Mul:
      if (a.type() == T::Integer && b.type() == T::Integer) {
        const int64_t x = a.asInteger(), y = b.asInteger();
        return fitIntegral(op == Op::Sub ? x - y : x * y, RInteger);
      }
      return arith(op, a, b);
    case Op::Div: {
      const Num x = numOf(a);
      const Num y = numOf(b);
      if (x.isNull || y.isNull) return Value::null();
      const double dx = asDouble(x), dy = asDouble(y);
      if (dy == 0) raiseError(dx == 0 ? err::Overflow : err::DivisionByZero);
      const Rank r = resultRank(x.rank, y.rank);
      if (r == RCurrency) return fromCurrencyChecked(std::nearbyint(dx / dy * 10000.0));
      if (r == RSingle || (x.rank <= RSingle && y.rank <= RSingle && (x.rank == RSingle || y.rank == RSingle)))
        return fitFloat(dx / dy, RSingle);
      return fitFloat(dx / dy, RDouble);
    }
    case Op::IntDiv:
    case Op::Mod:
      return intDivMod(op, a, b);
    case Op::Pow: {
      const Num x = numOf(a);
      const Num y = numOf(b);
      if (x.isNull || y.isNull) return Value::null();
      const double dx = asDouble(x), dy = asDouble(y);
      if (dx < 0 && dy != std::trunc(dy)) raiseError(err::InvalidCall);
      if (dx == 0 && dy < 0) raiseError(err::DivisionByZero);
      return fitFloat(std::pow(dx, dy), RDouble);
    }
    case Op::Concat:
      return concat(a, b);
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: {
      const std::optional<int> c = compareValues(a, b, CompareMode::Binary);
      if (!c) return Value::null();
      bool r;
      switch (op) {
        case Op::Eq: r = *c == 0; break;
        case Op::Ne: r = *c != 0; break;
        case Op::Lt: r = *c < 0; break;
        case Op::Le: r = *c <= 0; break;
        case Op::Gt: r = *c > 0; break;
        default: r = *c >= 0; break;
      }
      return Value::fromBool(r);
    }
    case Op::Is:
      if (!a.isObject() || !b.isObject()) raiseError(err::ObjectRequired);
      return Value::fromBool(a.asObject() == b.asObject());
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp:
      if (a.type() == T::Boolean && b.type() == T::Boolean) {
        const bool x = a.asBool(), y = b.asBool();
        switch (op) {
          case Op::And: return Value::fromBool(x && y);
          case Op::Or: return Value::fromBool(x || y);
          case Op::Xor: return Value::fromBool(x != y);
          case Op::Eqv: return Value::fromBool(x == y);
          default: return Value::fromBool(!x || y);
        }
      }
      return logical(op, a, b);
    default:
      raiseError(err::SyntaxError);
  }
}

Value unaryOp(Op op, const Value& in) {
  const Value& v = in.deref();
  if (op == Op::Neg) {
    switch (v.type()) {
      case T::Null: return Value::null();
      case T::Empty: return Value::fromInteger(0);
      case T::Boolean: return Value::fromInteger(v.asBool() ? 1 : 0);
      case T::Byte: return Value::fromInteger(int16_t(-int(v.asByte())));
      case T::Integer: return fitIntegral(-int64_t(v.asInteger()), RInteger);
      case T::Long: return fitIntegral(-int64_t(v.asLong()), RLong);
      case T::Single: return Value::fromSingle(-v.asSingle());
      case T::Double: return Value::fromDouble(-v.asDouble());
      case T::Date: return Value::fromDate(-v.asDouble());
      case T::Currency:
        if (v.asCurrency() == std::numeric_limits<int64_t>::min()) raiseError(err::Overflow);
        return Value::fromCurrency(-v.asCurrency());
      case T::Object: return unaryOp(op, defaultValue(v));
      default: return fitFloat(-toDouble(v), RDouble);
    }
  }
  // Not
  switch (v.type()) {
    case T::Null: return Value::null();
    case T::Boolean: return Value::fromBool(!v.asBool());
    case T::Empty: return Value::fromInteger(-1);
    case T::Byte: return Value::fromByte(uint8_t(~v.asByte()));
    case T::Integer: return Value::fromInteger(int16_t(~v.asInteger()));
    case T::Object: return unaryOp(op, defaultValue(v));
    default: {
      const Bits b = bitsOf(v);
      if (b.isBool) return Value::fromBool(b.v == 0);
      return Value::fromLong(int32_t(~b.v));
    }
  }
}

bool truth(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case T::Boolean: return v.asBool();
    case T::Null: return false;
    case T::Integer: return v.asInteger() != 0;
    case T::Long: return v.asLong() != 0;
    default: return toBool(v);
  }
}

}  // namespace turnavi::script
