// The language's operators on Variants: arithmetic with subtype promotion on overflow,
// concatenation, comparison and the bitwise logical operators with Null propagation.
#pragma once

#include "script/ast.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

// `x \ y` and `x Mod y` of Integer or Long values (y not 0), divided in 32 bits: a
// 64-bit division takes several times as long. Only -2147483648 \ -1 leaves the range,
// so y = -1 is taken apart.
[[gnu::always_inline]] inline int64_t intQuotient(int32_t x, int32_t y) { return y == -1 ? -int64_t(x) : x / y; }
[[gnu::always_inline]] inline int64_t intRemainder(int32_t x, int32_t y) { return y == -1 ? 0 : x % y; }

// Applies a binary operator (not Is) to dereferenced operands. `mode` is the text
// comparison mode of =, <, > ... (Binary unless Option Compare-like callers ask).
Value binaryOp(Op op, const Value& a, const Value& b);
Value unaryOp(Op op, const Value& a);
// The common case of binaryOp, for the interpreter's hot path: Integer or Long operands
// of + - * \ Mod and the comparisons, with the same results (promotion to Long, then
// Double, on overflow). False when it does not apply; binaryOp then does the work.
[[gnu::always_inline]] inline bool intBinary(Op op, const Value& a, const Value& b, Value& out) {
  using T = Value::Type;
  const T ta = a.type(), tb = b.type();
  if ((ta != T::Integer && ta != T::Long) || (tb != T::Integer && tb != T::Long)) return false;
  const int64_t x = ta == T::Integer ? a.asInteger() : a.asLong();
  const int64_t y = tb == T::Integer ? b.asInteger() : b.asLong();
  int64_t r;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::IntDiv:
      if (y == 0) return false;
      r = intQuotient(int32_t(x), int32_t(y));
      break;
    case Op::Mod:
      if (y == 0) return false;
      r = intRemainder(int32_t(x), int32_t(y));
      break;
    case Op::Eq: out = Value::fromBool(x == y); return true;
    case Op::Ne: out = Value::fromBool(x != y); return true;
    case Op::Lt: out = Value::fromBool(x < y); return true;
    case Op::Le: out = Value::fromBool(x <= y); return true;
    case Op::Gt: out = Value::fromBool(x > y); return true;
    case Op::Ge: out = Value::fromBool(x >= y); return true;
    default: return false;
  }
  if (ta == T::Integer && tb == T::Integer && r >= -32768 && r <= 32767) out = Value::fromInteger(int16_t(r));
  else if (r >= INT32_MIN && r <= INT32_MAX) out = Value::fromLong(int32_t(r));
  else out = Value::fromDouble(double(r));
  return true;
}

// The comparisons (= <> < <= > >=) of Integer or Long operands, as a truth value for a
// condition. False when it does not apply.
[[gnu::always_inline]] inline bool intCompare(Op op, const Value& a, const Value& b, bool& out) {
  using T = Value::Type;
  const T ta = a.type(), tb = b.type();
  if ((ta != T::Integer && ta != T::Long) || (tb != T::Integer && tb != T::Long)) return false;
  const int32_t x = ta == T::Integer ? a.asInteger() : a.asLong();
  const int32_t y = tb == T::Integer ? b.asInteger() : b.asLong();
  switch (op) {
    case Op::Eq: out = x == y; return true;
    case Op::Ne: out = x != y; return true;
    case Op::Lt: out = x < y; return true;
    case Op::Le: out = x <= y; return true;
    case Op::Gt: out = x > y; return true;
    case Op::Ge: out = x >= y; return true;
    default: return false;
  }
}

// intBinary, and Double operands with Double, Integer or Long ones: + - * give a Double
// (false for a result out of range, which binaryOp raises as an overflow), the
// comparisons a Boolean. The operators' hot path; false when it does not apply.
[[gnu::always_inline]] inline bool numBinary(Op op, const Value& a, const Value& b, Value& out) {
  using T = Value::Type;
  if (intBinary(op, a, b, out)) return true;
  const T ta = a.type(), tb = b.type();
  if (!((ta == T::Double && (tb == T::Double || tb == T::Integer || tb == T::Long)) ||
        (tb == T::Double && (ta == T::Integer || ta == T::Long))))
    return false;
  const double x = ta == T::Double ? a.asDouble() : ta == T::Integer ? double(a.asInteger()) : double(a.asLong());
  const double y = tb == T::Double ? b.asDouble() : tb == T::Integer ? double(b.asInteger()) : double(b.asLong());
  double r;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Eq: out = Value::fromBool(x == y); return true;
    case Op::Ne: out = Value::fromBool(x != y); return true;
    case Op::Lt: out = Value::fromBool(x < y); return true;
    case Op::Le: out = Value::fromBool(x <= y); return true;
    case Op::Gt: out = Value::fromBool(x > y); return true;
    case Op::Ge: out = Value::fromBool(x >= y); return true;
    default: return false;
  }
  if (!(r - r == 0)) return false;  // infinite (or NaN): binaryOp raises the overflow
  out = Value::fromDouble(r);
  return true;
}

// intCompare, and Double operands compared with Double, Integer or Long ones.
[[gnu::always_inline]] inline bool numCompare(Op op, const Value& a, const Value& b, bool& out) {
  using T = Value::Type;
  if (intCompare(op, a, b, out)) return true;
  const T ta = a.type(), tb = b.type();
  if (!((ta == T::Double && (tb == T::Double || tb == T::Integer || tb == T::Long)) ||
        (tb == T::Double && (ta == T::Integer || ta == T::Long))))
    return false;
  const double x = ta == T::Double ? a.asDouble() : ta == T::Integer ? double(a.asInteger()) : double(a.asLong());
  const double y = tb == T::Double ? b.asDouble() : tb == T::Integer ? double(b.asInteger()) : double(b.asLong());
  switch (op) {
    case Op::Eq: out = x == y; return true;
    case Op::Ne: out = x != y; return true;
    case Op::Lt: out = x < y; return true;
    case Op::Le: out = x <= y; return true;
    case Op::Gt: out = x > y; return true;
    case Op::Ge: out = x >= y; return true;
    default: return false;
  }
}

// Two texts joined with `&`, in one allocation of the exact size.
Value joinTexts(const QString& a, const QString& b);
// `a & b` on two values that are not objects (Null rules, numbers as text); what
// binaryOp gives for Concat, without its dispatch.
Value concatValues(const Value& a, const Value& b);

// Truth of a condition (If, While): Null is False there; texts as CBool reads them.
bool truth(const Value& v);

}  // namespace turnavi::script
