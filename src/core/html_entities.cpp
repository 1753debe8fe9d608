#include "core/html_entities.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace turnavi {

namespace {

// The name is held in the entry, not pointed to: a table of pointers would need one
// relocation per entry at every start of a program that links it (about 2 100, and nine
// pages copied), while this one is plain read-only data read only where searched.
struct NamedReference {
  char name[kMaxHtmlReferenceLength];  // the longest name has 31 characters
  char32_t first;
  char32_t second;  // 0 when the reference stands for one code point
};

constexpr NamedReference kNamed[] = {
#include "core/html_entity_table.inc"
};

const NamedReference* findNamed(const char* name) {
  const auto* end = std::end(kNamed);
  const auto* it = std::lower_bound(std::begin(kNamed), end, name, [](const NamedReference& r, const char* n) {
    return std::strcmp(r.name, n) < 0;
  });
  return it != end && std::strcmp(it->name, name) == 0 ? it : nullptr;
}

bool isAsciiAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int digitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void appendCodePoint(QString& out, char32_t code) {
  if (code < 0x10000) {
    out += QChar(static_cast<char16_t>(code));
  } else {
    out += QChar(QChar::highSurrogate(code));
    out += QChar(QChar::lowSurrogate(code));
  }
}

// The reference at text[at] == '&': its length up to and with the ";", and what it
// stands for; 0 when it is not one.
qsizetype readReference(QStringView text, qsizetype at, char32_t& first, char32_t& second) {
  const qsizetype limit = std::min<qsizetype>(text.size(), at + 1 + kMaxHtmlReferenceLength + 1);
  qsizetype j = at + 1;
  second = 0;
  if (j < limit && text[j] == u'#') {
    ++j;
    const bool hex = j < limit && (text[j] == u'x' || text[j] == u'X');
    if (hex) ++j;
    const qsizetype digitsFrom = j;
    char32_t value = 0;
    for (; j < limit; ++j) {
      const int d = digitValue(text[j].unicode(), hex);
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
      if (value > 0x10FFFF) return 0;  // the look-ahead bound keeps this from wrapping
    }
    if (j == digitsFrom || j >= limit || text[j] != u';') return 0;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    first = value;
    return j + 1 - at;
  }
  char name[kMaxHtmlReferenceLength + 1];
  int length = 0;
  for (; j < limit && isAsciiAlnum(text[j].unicode()); ++j) {
    if (length == kMaxHtmlReferenceLength) return 0;
    name[length++] = static_cast<char>(text[j].unicode());
  }
  if (length == 0 || j >= limit || text[j] != u';') return 0;
  name[length] = '\0';
  const NamedReference* r = findNamed(name);
  if (r == nullptr) return 0;
  first = r->first;
  second = r->second;
  return j + 1 - at;
}

}  // namespace

QString decodeHtmlEntities(QStringView text) {
  qsizetype amp = text.indexOf(u'&');
  if (amp < 0) return text.toString();
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (amp >= 0) {
    out.append(text.mid(i, amp - i));
    char32_t first = 0;
    char32_t second = 0;
    const qsizetype length = readReference(text, amp, first, second);
    if (length == 0) {
      out += u'&';
      i = amp + 1;
    } else {
      appendCodePoint(out, first);
      if (second != 0) appendCodePoint(out, second);
      i = amp + length;
    }
    amp = text.indexOf(u'&', i);
  }
  out.append(text.mid(i));
  return out;
}

}  // namespace turnavi
