// String built-ins: Len, Left, Right, Mid, InStr, InStrRev, Replace, Split, Join,
// Filter, LCase, UCase, Trim, LTrim, RTrim, Space, String, StrComp, StrReverse, Asc,
// AscW, Chr, ChrW, Escape, Unescape.
//
// Positions are 1-based as in the language. Functions that take a text return Null
// for a Null text where the language does (Len, Left, Mid, InStr, ...); the others
// raise error 94 through the conversion.
#include <QStringMatcher>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "script/builtins.h"
#include "script/builtins_support.h"

namespace turnavi::script {

namespace {

using support::plain;
using support::textArg;

// A non-negative length argument: 94 for Null, 5 when negative.
int32_t countArg(std::span<Value> args, std::size_t i) {
  const int32_t n = support::longArg(args, i, 0);
  if (n < 0) raiseError(err::InvalidCall);
  return n;
}

Value stringValue(BuiltinContext& ctx, QString s) {
  ctx.checkString(s.size());
  return Value::fromString(std::move(s));
}

Qt::CaseSensitivity sensitivity(CompareMode m) {
  return m == CompareMode::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// 1-D array of the items, or error 13 (5 for another rank), as Join and Filter take.
const ArrayData& listArg(std::span<Value> args, std::size_t i) {
  const Value& v = args[i];
  if (!v.isArray()) raiseError(v.isNull() ? err::InvalidNull : err::TypeMismatch);
  const ArrayData* a = v.asArray();
  if (a->rank() != 1) raiseError(err::InvalidCall);
  return *a;
}

QString itemText(const Value& v) {
  if (v.isString()) return v.asString();
  if (v.isEmpty()) return {};
  return toStr(defaultValue(v));
}

// Whether n code units at a and b are equal (n small: the middle of a short needle).
inline bool sameUnits(const char16_t* a, const char16_t* b, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The first place of `needle` in `hay` at or after `from`, compared code unit by code
// unit; -1 when none. A needle of up to 16 units is found by comparing the first and
// the last unit of the needle at eight places at once (SSE2, which every x86-64 has)
// and the rest only where both match: in a page, a needle's first character alone
// matches often ("s" of "span" in every "class" and "summary"), the pair rarely. Qt's
// search builds a skip table on every call on a long text, which costs more than the
// search when the match is near (InStr walking a page link by link). A longer needle
// goes to Qt's search, which bounds the worst case.
qsizetype findBinary(QStringView hay, QStringView needle, qsizetype from) {
  const qsizetype n = needle.size();
  if (n == 0 || n > 16) return hay.indexOf(needle, from);
  const qsizetype last = hay.size() - n;  // the last place a match may start
  if (from < 0) from = 0;
  if (from > last) return -1;
  const char16_t* h = hay.utf16();
  const char16_t* nd = needle.utf16();
  const char16_t head = nd[0];
  const char16_t tail = nd[n - 1];
  const qsizetype middle = n > 2 ? n - 2 : 0;
  qsizetype p = from;
#if defined(__SSE2__)
  const __m128i heads = _mm_set1_epi16(short(head));
  const __m128i tails = _mm_set1_epi16(short(tail));
  // Sixteen places a pass while there is room, then eight.
  for (; p + 15 <= last; p += 16) {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + n - 1));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + 8));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + n + 7));
    const __m128i m0 = _mm_and_si128(_mm_cmpeq_epi16(a0, heads), _mm_cmpeq_epi16(b0, tails));
    const __m128i m1 = _mm_and_si128(_mm_cmpeq_epi16(a1, heads), _mm_cmpeq_epi16(b1, tails));
    // Both halves' bytes in one mask: the low 16 bits for the first eight places.
    uint32_t mask = uint32_t(_mm_movemask_epi8(m0)) | uint32_t(_mm_movemask_epi8(m1)) << 16;
    while (mask) {
      const qsizetype at = p + std::countr_zero(mask) / 2;
      if (sameUnits(h + at + 1, nd + 1, middle)) return at;
      mask &= mask - 1;
      mask &= mask - 1;  // each unit sets two bits
    }
  }
  for (; p + 7 <= last; p += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + n - 1));
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, heads), _mm_cmpeq_epi16(b, tails))));
    while (mask) {
      const qsizetype at = p + std::countr_zero(mask) / 2;
      if (sameUnits(h + at + 1, nd + 1, middle)) return at;
      mask &= mask - 1;
      mask &= mask - 1;  // each unit sets two bits
    }
  }
#endif
  for (; p <= last; ++p)
    if (h[p] == head && h[p + n - 1] == tail && sameUnits(h + p + 1, nd + 1, middle)) return p;
  return -1;
}

// Whether every unit of `s` is ASCII.
bool isAscii(QStringView s) {
  const char16_t* p = s.utf16();
  const qsizetype n = s.size();
  qsizetype i = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  const __m128i ascii = _mm_set1_epi16(0x7F);
  for (; i + 8 <= n; i += 8)
    any = _mm_or_si128(any, _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), ascii));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
  for (; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

inline char16_t asciiLower(char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u | 0x20) : u; }

// findBinary without regard to case, for an ASCII needle in an ASCII text (where
// Unicode's case folding is ASCII's); -2 when the text or the needle is not ASCII
// (Qt's search then, which folds every character).
qsizetype findFoldedAscii(QStringView hay, QStringView needle, qsizetype from) {
  const qsizetype n = needle.size();
  if (n == 0 || n > 16 || !isAscii(needle)) return -2;
  if (from < 0) from = 0;
  const qsizetype last = hay.size() - n;
  if (from > last) return -1;
  if (!isAscii(hay.mid(from))) return -2;
  const char16_t* h = hay.utf16();
  char16_t nd[16];
  for (qsizetype i = 0; i < n; ++i) nd[i] = asciiLower(needle[i].unicode());
  // A unit with 0x20 set is its letter in lower case; other units that become equal so
  // are told apart by the comparison after.
  const char16_t head = nd[0] | 0x20;
  const char16_t tail = nd[n - 1] | 0x20;
  auto matchesAt = [&](qsizetype at) {
    for (qsizetype i = 0; i < n; ++i)
      if (asciiLower(h[at + i]) != nd[i]) return false;
    return true;
  };
  qsizetype p = from;
#if defined(__SSE2__)
  const __m128i lower = _mm_set1_epi16(0x20);
  const __m128i heads = _mm_set1_epi16(short(head));
  const __m128i tails = _mm_set1_epi16(short(tail));
  for (; p + 7 <= last; p += 8) {
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p)), lower);
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + n - 1)), lower);
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, heads), _mm_cmpeq_epi16(b, tails))));
    while (mask) {
      const qsizetype at = p + std::countr_zero(mask) / 2;
      if (matchesAt(at)) return at;
      mask &= mask - 1;
      mask &= mask - 1;  // each unit sets two bits
    }
  }
#endif
  for (; p <= last; ++p)
    if (matchesAt(p)) return p;
  return -1;
}

qsizetype findText(QStringView hay, QStringView needle, qsizetype from, Qt::CaseSensitivity cs) {
  if (cs == Qt::CaseSensitive) return findBinary(hay, needle, from);
  const qsizetype at = findFoldedAscii(hay, needle, from);
  return at != -2 ? at : hay.indexOf(needle, from, cs);
}

// The places of `needle` in `hay`, one after another without overlapping, at most
// `max` of them (-1: all), appended to `hits`. A matcher's skip table pays only on a
// long text (findAllMatched); most calls replace in a line or a field, where the plain
// search is cheaper than building the table.
template <class Hits>
[[gnu::noinline]] void findAllMatched(QStringView hay, QStringView needle, Qt::CaseSensitivity cs, qsizetype max,
                                      Hits& hits) {
  const QStringMatcher matcher(needle, cs);
  for (qsizetype pos = 0; max == -1 || qsizetype(hits.size()) < max;) {
    const qsizetype hit = matcher.indexIn(hay, pos);
    if (hit < 0) break;
    hits.push_back(hit);
    pos = hit + needle.size();
  }
}

template <class Hits>
void findAllText(QStringView hay, QStringView needle, Qt::CaseSensitivity cs, qsizetype max, Hits& hits) {
  if (hay.size() > 1024) return findAllMatched(hay, needle, cs, max, hits);
  for (qsizetype pos = 0; max == -1 || qsizetype(hits.size()) < max;) {
    const qsizetype hit = findText(hay, needle, pos, cs);
    if (hit < 0) break;
    hits.push_back(hit);
    pos = hit + needle.size();
  }
}

// The places of the code unit `c` in `s`, at most `max` of them, appended to `at`:
// eight units compared at once (SSE2).
template <class Places>
void findAllUnits(QStringView s, char16_t c, qsizetype max, Places& at) {
  const char16_t* p = s.utf16();
  const qsizetype n = s.size();
  qsizetype i = 0;
#if defined(__SSE2__)
  const __m128i cs = _mm_set1_epi16(short(c));
  for (; i + 8 <= n; i += 8) {
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), cs)));
    while (mask) {
      if (qsizetype(at.size()) >= max) return;
      at.push_back(i + std::countr_zero(mask) / 2);
      mask &= mask - 1;
      mask &= mask - 1;  // each unit sets two bits
    }
  }
#endif
  for (; i < n; ++i) {
    if (p[i] != c) continue;
    if (qsizetype(at.size()) >= max) return;
    at.push_back(i);
  }
}

// A text of the n units at p.
inline QString textOf(const QChar* p, qsizetype n) { return QString(p, n); }

// A character of the single-byte code page (Chr, String with a code).
QChar charFromCode(int32_t code) { return QChar(support::codePageChar(code)); }

// ---- length and slices ----

Value bLen(BuiltinContext&, std::span<Value> a) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  if (v.isString()) return Value::fromLong(int32_t(v.asString().size()));
  return Value::fromLong(int32_t(toStr(v).size()));
}

Value bLeft(BuiltinContext& ctx, std::span<Value> a) {
  const int32_t n = countArg(a, 1);
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  return stringValue(ctx, textArg(a, 0).left(n));
}

Value bRight(BuiltinContext& ctx, std::span<Value> a) {
  const int32_t n = countArg(a, 1);
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  return stringValue(ctx, textArg(a, 0).right(n));
}

Value bMid(BuiltinContext& ctx, std::span<Value> a) {
  const int32_t start = support::longArg(a, 1, 1);
  if (start < 1) raiseError(err::InvalidCall);
  const int32_t len = hasArg(a, 2) ? countArg(a, 2) : -1;
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  const QString& s = textArg(a, 0);
  if (start > s.size()) return Value::fromString(QString());
  return stringValue(ctx, s.mid(start - 1, len));
}

// ---- searching ----

Value bInStr(BuiltinContext&, std::span<Value> a) {
  // InStr(s1, s2) or InStr(start, s1, s2[, compare]).
  int32_t start = 1;
  std::size_t first = 0;
  CompareMode mode = CompareMode::Binary;
  if (a.size() >= 3) {
    if (plain(a, 0).isNull()) raiseError(err::InvalidNull);
    start = support::longArg(a, 0, 1);
    if (start < 1) raiseError(err::InvalidCall);
    first = 1;
    mode = support::compareArg(a, 3);
  }
  const Value& s1 = plain(a, first);
  const Value& s2 = plain(a, first + 1);
  if (s1.isNull() || s2.isNull()) return Value::null();
  const QString& hay = textArg(a, first);
  const QString& needle = textArg(a, first + 1);
  if (hay.isEmpty() || start > hay.size()) return Value::fromLong(0);
  if (needle.isEmpty()) return Value::fromLong(start);
  const qsizetype pos = findText(hay, needle, start - 1, sensitivity(mode));
  return Value::fromLong(int32_t(pos + 1));
}

Value bInStrRev(BuiltinContext&, std::span<Value> a) {
  // InStrRev(s1, s2[, start[, compare]]); start -1 means the end.
  const int32_t start = support::longArg(a, 2, -1);
  if (start == 0 || start < -1) raiseError(err::InvalidCall);
  const CompareMode mode = support::compareArg(a, 3);
  const Value& s1 = plain(a, 0);
  const Value& s2 = plain(a, 1);
  if (s1.isNull() || s2.isNull()) return Value::null();
  const QString& hay = textArg(a, 0);
  const QString& needle = textArg(a, 1);
  const qsizetype end = start == -1 ? hay.size() : start;
  if (end > hay.size()) return Value::fromLong(0);
  if (needle.isEmpty()) return Value::fromLong(int32_t(end));
  const qsizetype from = end - needle.size();  // last 0-based position the match may start at
  if (from < 0) return Value::fromLong(0);
  const qsizetype pos = hay.lastIndexOf(needle, from, sensitivity(mode));
  return Value::fromLong(int32_t(pos + 1));
}

Value bReplace(BuiltinContext& ctx, std::span<Value> a) {
  // Replace(expression, find, replacewith[, start[, count[, compare]]]): the result
  // starts at `start`; count -1 replaces every match.
  const QString& expr = textArg(a, 0);
  const QString& find = textArg(a, 1);
  const QString& with = textArg(a, 2);
  const int32_t start = support::longArg(a, 3, 1);
  const int32_t count = support::longArg(a, 4, -1);
  if (start < 1 || count < -1) raiseError(err::InvalidCall);
  const CompareMode mode = support::compareArg(a, 5);
  if (start > expr.size()) return Value::fromString(QString());
  const QStringView rest = QStringView(expr).mid(start - 1);
  if (find.isEmpty() || count == 0) return Value::fromString(start == 1 ? expr : rest.toString());
  // Find the matches first, then build the result at its final size in one go. The
  // first matches are kept without an allocation.
  const Qt::CaseSensitivity cs = sensitivity(mode);
  QVarLengthArray<qsizetype, 32> hits;
  findAllText(rest, find, cs, count, hits);
  if (hits.empty()) return Value::fromString(start == 1 ? expr : rest.toString());
  const qsizetype size = rest.size() + qsizetype(hits.size()) * (with.size() - find.size());
  ctx.checkString(size);
  QString out(size, Qt::Uninitialized);
  QChar* dst = out.data();
  qsizetype from = 0;
  auto copy = [&dst](QStringView part) {
    std::copy(part.begin(), part.end(), dst);
    dst += part.size();
  };
  for (const qsizetype hit : hits) {
    copy(rest.mid(from, hit - from));
    copy(with);
    from = hit + find.size();
  }
  copy(rest.mid(from));
  return Value::fromString(std::move(out));
}

// ---- arrays of text ----

Value bSplit(BuiltinContext& ctx, std::span<Value> a) {
  // Split(expression[, delimiter[, count[, compare]]]).
  static const QString kBlank = QStringLiteral(" ");
  const QString& expr = textArg(a, 0);
  const QString& delim = hasArg(a, 1) ? textArg(a, 1) : kBlank;
  const int32_t count = support::longArg(a, 2, -1);
  if (count < -1) raiseError(err::InvalidCall);
  const CompareMode mode = support::compareArg(a, 3);
  std::vector<Value> parts;
  if (expr.isEmpty() || count == 0) return Value::fromList(std::move(parts));
  if (delim.isEmpty()) {
    parts.push_back(Value::fromString(expr));
    return Value::fromList(std::move(parts));
  }
  // Where the pieces end: at most count - 1 delimiters, and one more than the array
  // limit is enough to know the limit is passed (error 7).
  const qsizetype most = count == -1 ? ctx.maxArrayElements : qsizetype(count) - 1;
  QVarLengthArray<qsizetype, 256> at;
  // A one-character delimiter compared as it is: one scan for that unit.
  if (delim.size() == 1 && (mode == CompareMode::Binary || delim[0].toLower() == delim[0].toUpper()))
    findAllUnits(expr, delim[0].unicode(), most, at);
  else
    findAllMatched(expr, delim, sensitivity(mode), most, at);
  if (qsizetype(at.size()) + 1 > ctx.maxArrayElements) raiseError(err::OutOfMemory);
  ctx.checkArray(qsizetype(at.size()) + 1);
  parts.reserve(std::size_t(at.size()) + 1);
  const QChar* text = expr.constData();
  qsizetype pos = 0;
  for (const qsizetype hit : at) {
    parts.push_back(Value::fromString(textOf(text + pos, hit - pos)));
    pos = hit + delim.size();
  }
  parts.push_back(Value::fromString(textOf(text + pos, expr.size() - pos)));
  return Value::fromList(std::move(parts));
}

Value bJoin(BuiltinContext& ctx, std::span<Value> a) {
  const ArrayData& list = listArg(a, 0);
  const QString delim = hasArg(a, 1) ? textArg(a, 1) : QStringLiteral(" ");
  // Items that are all texts (the common case: Split's lines) are measured first and
  // written into a result of that size, with no copy of each item.
  qsizetype size = 0;
  bool texts = true;
  for (const Value& item : list.items) {
    if (!item.isString()) {
      texts = false;
      break;
    }
    size += item.asString().size();
  }
  if (texts) {
    if (list.items.empty()) return Value::fromString(QString());
    size += delim.size() * qsizetype(list.items.size() - 1);
    ctx.checkString(size);
    QString joined(size, Qt::Uninitialized);
    QChar* dst = joined.data();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (i > 0) dst = std::copy(delim.begin(), delim.end(), dst);
      const QString& t = list.items[i].asString();
      dst = std::copy(t.begin(), t.end(), dst);
    }
    return Value::fromString(std::move(joined));
  }
  QString out;
  bool first = true;
  for (const Value& item : list.items) {
    if (!first) out += delim;
    first = false;
    out += itemText(item);
    ctx.checkString(out.size());
  }
  return Value::fromString(std::move(out));
}

Value bFilter(BuiltinContext&, std::span<Value> a) {
  // Filter(InputStrings, Value[, Include[, Compare]]): the items that contain (or, with
  // Include False, do not contain) Value, as a new zero-based array.
  const ArrayData& list = listArg(a, 0);
  const QString match = textArg(a, 1);
  bool include = true;
  if (hasArg(a, 2)) {
    const Value& inc = plain(a, 2);
    if (inc.isNull()) raiseError(err::InvalidNull);
    include = toBool(inc);
  }
  const Qt::CaseSensitivity cs = sensitivity(support::compareArg(a, 3));
  std::vector<Value> out;
  for (const Value& item : list.items) {
    const QString text = itemText(item);
    if (text.contains(match, cs) == include) out.push_back(Value::fromString(text));
  }
  return Value::fromList(std::move(out));
}

// ---- case and blanks ----

// Case change with a fast path for plain ASCII text, the common case in pages.
Value changeCase(std::span<Value> a, bool upper) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  const QString& s = textArg(a, 0);
  QString out(s.size(), Qt::Uninitialized);
  const char16_t* src = reinterpret_cast<const char16_t*>(s.constData());
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  const qsizetype n = s.size();
  const char16_t from = upper ? u'a' : u'A';
  qsizetype i = 0;
#if defined(__SSE2__)
  // Eight units at a time: any unit above 0x7F sends the whole text to Qt's rules.
  const __m128i ascii = _mm_set1_epi16(0x7F);
  const __m128i below = _mm_set1_epi16(short(from - 1));
  const __m128i above = _mm_set1_epi16(short(from + 26));
  const __m128i flip = _mm_set1_epi16(32);
  for (; i + 8 <= n; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(x, ascii), _mm_setzero_si128())) != 0xFFFF)
      return Value::fromString(upper ? s.toUpper() : s.toLower());
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(x, below), _mm_cmplt_epi16(x, above));
    const __m128i y = _mm_xor_si128(x, _mm_and_si128(letter, flip));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), y);
  }
#endif
  for (; i < n; ++i) {
    const char16_t u = src[i];
    if (u >= 0x80) return Value::fromString(upper ? s.toUpper() : s.toLower());
    dst[i] = u >= from && u < from + 26 ? char16_t(u ^ 32) : u;
  }
  return Value::fromString(std::move(out));
}

Value bLCase(BuiltinContext&, std::span<Value> a) { return changeCase(a, false); }
Value bUCase(BuiltinContext&, std::span<Value> a) { return changeCase(a, true); }

// Only the blank (code 32) counts: tabs and line breaks stay.
enum class TrimSide { Left = 1, Right = 2, Both = 3 };
Value trimBlanks(std::span<Value> a, TrimSide side) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  QString converted;
  const QString& s = v.isString() ? v.asString() : (converted = toStr(v));
  qsizetype b = 0;
  qsizetype e = s.size();
  if (int(side) & int(TrimSide::Left))
    while (b < e && s[b] == u' ') ++b;
  if (int(side) & int(TrimSide::Right))
    while (e > b && s[e - 1] == u' ') --e;
  if (b == 0 && e == s.size()) return Value::fromString(s);
  return Value::fromString(s.mid(b, e - b));
}

Value bTrim(BuiltinContext&, std::span<Value> a) { return trimBlanks(a, TrimSide::Both); }
Value bLTrim(BuiltinContext&, std::span<Value> a) { return trimBlanks(a, TrimSide::Left); }
Value bRTrim(BuiltinContext&, std::span<Value> a) { return trimBlanks(a, TrimSide::Right); }

Value bSpace(BuiltinContext& ctx, std::span<Value> a) {
  const int32_t n = countArg(a, 0);
  ctx.checkString(n);
  return Value::fromString(QString(n, u' '));
}

Value bString(BuiltinContext& ctx, std::span<Value> a) {
  // String(number, character): character is a text (its first character is used) or a
  // character code (taken modulo 256).
  const int32_t n = countArg(a, 0);
  const Value& c = plain(a, 1);
  if (c.isNull()) return Value::null();
  QChar ch;
  if (c.isString()) {
    if (c.asString().isEmpty()) raiseError(err::InvalidCall);
    ch = c.asString()[0];
  } else {
    int32_t code = toLong(c) % 256;
    if (code < 0) code += 256;
    ch = charFromCode(code);
  }
  ctx.checkString(n);
  return Value::fromString(QString(n, ch));
}

Value bStrComp(BuiltinContext&, std::span<Value> a) {
  const CompareMode mode = support::compareArg(a, 2);
  const Value& x = plain(a, 0);
  const Value& y = plain(a, 1);
  if (x.isNull() || y.isNull()) return Value::null();
  const int r = compareStrings(toStr(x), toStr(y), mode);
  return Value::fromInteger(int16_t(r < 0 ? -1 : r > 0 ? 1 : 0));
}

Value bStrReverse(BuiltinContext&, std::span<Value> a) {
  QString s = textArg(a, 0);
  std::reverse(s.begin(), s.end());
  // Keep surrogate pairs in their order so characters outside the BMP survive.
  for (qsizetype i = 0; i + 1 < s.size(); ++i)
    if (s[i].isLowSurrogate() && s[i + 1].isHighSurrogate()) {
      std::swap(s[i], s[i + 1]);
      ++i;
    }
  return Value::fromString(std::move(s));
}

// ---- character codes ----

QChar firstChar(std::span<Value> a) {
  const QString s = textArg(a, 0);
  if (s.isEmpty()) raiseError(err::InvalidCall);
  return s[0];
}

Value bAsc(BuiltinContext&, std::span<Value> a) {
  const int b = support::codePageByte(firstChar(a).unicode());
  return Value::fromInteger(int16_t(b < 0 ? '?' : b));
}

Value bAscW(BuiltinContext&, std::span<Value> a) {
  return Value::fromInteger(int16_t(firstChar(a).unicode()));
}

Value bChr(BuiltinContext&, std::span<Value> a) {
  const int32_t code = support::longArg(a, 0, 0);
  if (code < 0 || code > 255) raiseError(err::InvalidCall);
  return Value::fromString(QString(charFromCode(code)));
}

Value bChrW(BuiltinContext&, std::span<Value> a) {
  const int32_t code = support::longArg(a, 0, 0);
  if (code < -32768 || code > 65535) raiseError(err::InvalidCall);
  return Value::fromString(QString(QChar(char16_t(code < 0 ? code + 65536 : code))));
}

// ---- URL-style escaping ----

// Escape: every character but letters, digits and @*_+-./ becomes %XX (below 256) or
// %uXXXX.
Value bEscape(BuiltinContext& ctx, std::span<Value> a) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  const QString& s = textArg(a, 0);
  QString out;
  out.reserve(s.size());
  static const QString kKeep = QStringLiteral("@*_+-./");
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if ((u < 128 && (QChar::isLetterOrNumber(u))) || kKeep.contains(c)) {
      out += c;
    } else if (u < 256) {
      out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
    } else {
      out += QStringLiteral("%u") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
    }
  }
  ctx.checkString(out.size());
  return Value::fromString(std::move(out));
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Unescape: %XX and %uXXXX back to characters; anything malformed stays as it is.
Value bUnescape(BuiltinContext&, std::span<Value> a) {
  const Value& v = plain(a, 0);
  if (v.isNull()) return Value::null();
  const QString& s = textArg(a, 0);
  QString out;
  out.reserve(s.size());
  // The n hex digits at `from` as a number, or false when they are not all hex digits.
  auto hexAt = [&s](qsizetype from, int n, ushort& value) {
    if (from + n > s.size()) return false;
    value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
      const int d = hexDigit(s[i]);
      if (d < 0) return false;
      value = ushort(value * 16 + d);
    }
    return true;
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    ushort value = 0;
    if (s[i] == u'%' && i + 1 < s.size() && (s[i + 1] == u'u' || s[i + 1] == u'U') && hexAt(i + 2, 4, value)) {
      out += QChar(value);
      i += 5;
    } else if (s[i] == u'%' && hexAt(i + 1, 2, value)) {
      out += QChar(value);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return Value::fromString(std::move(out));
}

}  // namespace

void registerStringBuiltins(BuiltinTable& t) {
  t.add(QStringLiteral("Len"), bLen, 1, 1, true);
  t.add(QStringLiteral("Left"), bLeft, 2, 2, true);
  t.add(QStringLiteral("Right"), bRight, 2, 2, true);
  t.add(QStringLiteral("Mid"), bMid, 2, 3, true);
  t.add(QStringLiteral("InStr"), bInStr, 2, 4, true);
  t.add(QStringLiteral("InStrRev"), bInStrRev, 2, 4, true);
  t.add(QStringLiteral("Replace"), bReplace, 3, 6, true);
  t.add(QStringLiteral("Split"), bSplit, 1, 4, false);
  t.add(QStringLiteral("Join"), bJoin, 1, 2, false);
  t.add(QStringLiteral("Filter"), bFilter, 2, 4, false);
  t.add(QStringLiteral("LCase"), bLCase, 1, 1, true);
  t.add(QStringLiteral("UCase"), bUCase, 1, 1, true);
  t.add(QStringLiteral("Trim"), bTrim, 1, 1, true);
  t.add(QStringLiteral("LTrim"), bLTrim, 1, 1, true);
  t.add(QStringLiteral("RTrim"), bRTrim, 1, 1, true);
  t.add(QStringLiteral("Space"), bSpace, 1, 1, true);
  t.add(QStringLiteral("String"), bString, 2, 2, true);
  t.add(QStringLiteral("StrComp"), bStrComp, 2, 3, true);
  t.add(QStringLiteral("StrReverse"), bStrReverse, 1, 1, true);
  t.add(QStringLiteral("Asc"), bAsc, 1, 1, true);
  t.add(QStringLiteral("AscW"), bAscW, 1, 1, true);
  t.add(QStringLiteral("Chr"), bChr, 1, 1, true);
  t.add(QStringLiteral("ChrW"), bChrW, 1, 1, true);
  t.add(QStringLiteral("Escape"), bEscape, 1, 1, true);
  t.add(QStringLiteral("Unescape"), bUnescape, 1, 1, true);
}

}  // namespace turnavi::script
