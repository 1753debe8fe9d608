// Shared pieces of the built-in library (see builtins_support.h).
#include "script/builtins_support.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/turkish_text.h"

namespace turnavi::script::support {

// A skipped argument gives `fallback` and Null raises InvalidNull. Otherwise the value goes
// through toLong: 0 selects Binary, 1 and 2 both select Text, and any other number raises
// InvalidCall.
CompareMode compareArgSlow(std::span<Value> args, std::size_t i, CompareMode fallback) {
  if (!hasArg(args, i)) return fallback;
  const Value& v = plain(args, i);
  if (v.isNull()) raiseError(err::InvalidNull);
  const int32_t mode = toLong(v);
  switch (mode) {
    case 0: return CompareMode::Binary;
    case 1:
    case 2: return CompareMode::Text;
    default: raiseError(err::InvalidCall);
  }
}

int32_t longArgSlow(std::span<Value> args, std::size_t i, int32_t fallback) {
  if (!hasArg(args, i)) return fallback;
  const Value& v = plain(args, i);
  if (v.isNull()) raiseError(err::InvalidNull);
  return toLong(v);
}

// Reads `args[i]` directly rather than through plain(), so an object argument is not resolved to
// its default member before the Null test.
bool anyNull(std::span<Value> args, std::initializer_list<std::size_t> which) {
  for (std::size_t i : which)
    if (hasArg(args, i) && args[i].isNull()) return true;
  return false;
}

// ---- code page ----

char16_t codePageChar(int byte) { return windows1254Char(static_cast<unsigned char>(byte)); }

int codePageByte(char16_t c) { return windows1254Byte(c); }

// ---- numbers ----

namespace {

// The decimal digits of |x| rounded to 15 significant digits: digits "d1..d15" and the
// position of the decimal point (value = 0.d1d2... * 10^pointPos).
void decimalDigits(double x, QByteArray& digits, int& pointPos) {
  // "%.14e" prints one digit, a point and 14 more digits, so snprintf itself does the rounding to
  // 15 significant digits. For example, 1234.5 prints as "1.23450000000000e+03", which gives
  // digits "123450000000000" and pointPos 3 + 1 = 4.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  // buf: d.dddddddddddddde[+-]XX
  digits.clear();
  digits.append(buf[0]);
  digits.append(buf + 2, 14);
  const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
  pointPos = exp10 + 1;
  if (x == 0) pointPos = 1;
}

QString groupDigits(const QString& intPart, QChar sep) {
  QString out;
  const qsizetype n = intPart.size();
  for (qsizetype i = 0; i < n; ++i) {
    // Puts a separator before each digit whose count of remaining digits is a multiple of three.
    // For "1234567" (n = 7) that is before i = 1 and i = 4, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += intPart[i];
  }
  return out;
}

}  // namespace

QString formatNumber(double x, const NumberFormat& f) {
  if (!std::isfinite(x)) return QString::number(x);
  const int digitsAfter = f.digits < 0 ? 2 : f.digits;
  QByteArray d;
  int point = 0;
  decimalDigits(x, d, point);

  // Integer and fraction digits of the 15-digit value.
  QByteArray intPart, fracPart;
  // For 0.00123, pointPos is -2, so two zeros are put in front of the digits. For 1e20, pointPos
  // is 21, so six zeros are appended to the 15 digits and the fraction stays empty.
  if (point <= 0) {
    intPart = "0";
    fracPart = QByteArray(-point, '0') + d;
  } else if (point >= d.size()) {
    intPart = d + QByteArray(point - d.size(), '0');
  } else {
    intPart = d.left(point);
    fracPart = d.mid(point);
  }
  // Round half away from zero at the wanted number of decimals.
  bool carry = fracPart.size() > digitsAfter && fracPart[digitsAfter] >= '5';
  if (fracPart.size() < digitsAfter) fracPart.append(QByteArray(digitsAfter - fracPart.size(), '0'));
  fracPart.truncate(digitsAfter);
  for (qsizetype i = fracPart.size() - 1; carry && i >= 0; --i) {
    if (fracPart[i] == '9') {
      fracPart[i] = '0';
    } else {
      ++fracPart[i];
      carry = false;
    }
  }
  // A carry left over from the fraction runs into the integer digits. For 9.995 at 2 decimals,
  // "99" becomes "00", int "9" becomes "0", and the prepend below yields "10.00".
  for (qsizetype i = intPart.size() - 1; carry && i >= 0; --i) {
    if (intPart[i] == '9') {
      intPart[i] = '0';
    } else {
      ++intPart[i];
      carry = false;
    }
  }
  if (carry) intPart.prepend('1');
  while (intPart.size() > 1 && intPart[0] == '0') intPart.remove(0, 1);

  // Zero is judged after rounding, so -0.001 at 2 decimals prints "0.00" with no sign or
  // parentheses.
  const bool isZero = intPart == "0" && fracPart.count('0') == fracPart.size();
  QString text = QString::fromLatin1(intPart);
  if (f.group) text = groupDigits(text, f.groupSeparator);
  // With leadingDigit off, 0.5 prints as ".50". With no decimals, the "0" is kept so the text is
  // never empty.
  if (text == u"0" && !f.leadingDigit && digitsAfter > 0) text.clear();
  if (digitsAfter > 0) text += f.decimal + QString::fromLatin1(fracPart);
  if (x < 0 && !isZero) text = f.parens ? u'(' + text + u')' : u'-' + text;
  return text;
}

QString radixText(int64_t value, int bits, int radix) {
  uint64_t u = uint64_t(value);
  // Masks to the low `bits` bits, so -1 at 16 bits becomes 0xFFFF and prints "FFFF". At 64 bits no
  // mask is built, because shifting by 64 is undefined.
  if (value < 0 && bits < 64) u &= (uint64_t(1) << bits) - 1;
  return QString::number(u, radix).toUpper();
}

double roundToDigits(double x, int digits) {
  if (!std::isfinite(x)) return x;
  // Digits 0 rounds x directly. Above 22 digits, x is returned as it is.
  if (digits == 0) return roundBankers(x);
  if (digits > 22) return x;
  const double scale = std::pow(10.0, digits);
  const double scaled = x * scale;
  // From 1e15 upward the 15-digit form has no fractional digit left, so there is nothing to round.
  if (std::fabs(scaled) >= 1e15) return x;  // no digits left to round away
  // Re-read the scaled value through 15 significant digits so that 2.675 * 100, which
  // is 267.49999999999997 in binary, rounds as the 267.5 it stands for.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", scaled);
  return roundBankers(std::strtod(buf, nullptr)) / scale;
}

// ---- Rnd ----

namespace {
constexpr uint32_t kMask24 = 0xFFFFFF;
// A 24-bit linear congruential step: the seed stays within 0..0xFFFFFF. Dividing by 2^24 gives a
// result in [0, 1), which is also kept in `last`.
float step(RndState& st) {
  st.seed = (st.seed * 0x43FD43FDu + 0xC39EC3u) & kMask24;
  st.last = float(st.seed) / 16777216.0f;
  return st.last;
}
}  // namespace

float rndNext(RndState& st) { return step(st); }

// The new seed depends only on the float's bit pattern: its low 24 bits plus its top byte, masked
// to 24 bits. The same argument therefore always yields the same number.
float rndRepeat(RndState& st, float seedArg) {
  uint32_t bits = 0;
  std::memcpy(&bits, &seedArg, sizeof bits);
  st.seed = (bits + (bits >> 24)) & kMask24;
  return step(st);
}

// Keeps the low 8 bits of the current seed. It replaces bits 8..23 with a 16-bit fold of the high
// 32 bits of the double's pattern, which hold its sign, exponent and top mantissa bits.
void randomize(RndState& st, double seed) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const auto hi = uint32_t(bits >> 32);
  const uint32_t mixed = ((hi ^ (hi >> 16)) & 0xFFFF) << 8;
  st.seed = (st.seed & 0xFF) | mixed;
}

}  // namespace turnavi::script::support
