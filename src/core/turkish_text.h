// Turkish text in one place, for every layer: small and capital letters with the
// dotted and dotless i, the folds that make two spellings meet, the alphabetical order
// users expect, the Turkish single-byte code page and the "UTF-8, else Windows-1254"
// reading of bytes whose encoding nobody named, and the escaping of Turkish letters
// into character references.
//
//   turkishLower(u"IŞIK İnce")        -> "ışık ince"
//   turkishUpper(u"ışık ince")        -> "IŞIK İNCE"
//   turkishAsciiFold(u"İLKER Işık")   -> "ilker isik"
//   turkishCollator().less(u"Cem", u"Çağdaş")   -> true  (c, ç, d, ...)
//   decodeTurkishBytes("\xC4\x9F")    -> "ğ"   (valid UTF-8)
//   decodeTurkishBytes("\xF0")        -> "ğ"   (not UTF-8: Windows-1254)
//
// HTML's named references are decoded by core/html_entities.h (the one table).
#pragma once

#include <QByteArrayView>
#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

namespace turnavi {

// ---- small and capital letters ----

// Small letters by the Turkish rules: "I" → "ı", "İ" → "i" (an "I" followed by a
// combining dot above, a decomposed "İ", → "i"), every other letter as Unicode makes
// it small. The text keeps its length but for the decomposed "İ".
QString turkishLower(QStringView text);
// Capital letters by the Turkish rules: "i" → "İ", "ı" → "I", every other letter as
// Unicode makes it capital (which may lengthen a text: "ß" → "SS").
QString turkishUpper(QStringView text);

// ---- folds: two spellings that should meet ----
//
// Two folds for two jobs:
// - Matching what a user types against texts (the result list's filter) folds case
//   only: turkishLower on both sides. "ılık" finds "ILIK SU" and "istanbul" finds
//   "İstanbul", while "ilik" does not find "ILIK": i and ı are different letters.
// - Ids made from captions (a columnist's id, a newspaper's id) fold further with
//   turkishAsciiFold, so that a caption written in capitals, in small letters or
//   without the Turkish letters gives the same id.

// turkishLower, then the Turkish letters and the circumflexed vowels as their ASCII
// base letters (ç→c, ğ→g, ı→i, ö→o, ş→s, ü→u, â→a, î→i, û→u), and combining marks
// dropped (a decomposed "ş" is "s" too). Other letters ("é", "ß") stay as they are.
QString turkishAsciiFold(QStringView text);

// ---- alphabetical order ----

// The Turkish alphabetical order with case ignored: a b c ç d e f g ğ h ı i j k l m n
// o ö p q r s ş t u ü v w x y z; "I" sorts with "ı" and "İ" with "i"; a circumflexed
// vowel right after its plain one (a, â), blanks and punctuation before digits, digits
// before letters, digit by digit ("10" before "2"). Texts equal in this order compare
// as 0 ("Ahmet" and "AHMET").
//
// The platform's Turkish collation is used when it gives this order; the built-in
// order (the same for Turkish and Latin letters) stands in when the platform has none.
// A collator is not safe to share between threads: take turkishCollator() for the
// thread you are on.
class TurkishCollator {
 public:
  TurkishCollator();
  // The built-in order, whatever the platform offers.
  static TurkishCollator builtIn();

  // Negative, zero or positive.
  int compare(QStringView a, QStringView b) const;
  bool less(QStringView a, QStringView b) const { return compare(a, b) < 0; }
  // True when the platform's collation is in use.
  bool usesPlatform() const { return platform_.has_value(); }

  // A text's key: comparing keys gives the order of compare(), faster when one text is
  // compared many times (sorting).
  class SortKey {
   public:
    int compare(const SortKey& other) const;

   private:
    friend class TurkishCollator;
    std::optional<QCollatorSortKey> platform_;
    std::u16string builtIn_;
  };
  SortKey sortKey(const QString& text) const;

 private:
  explicit TurkishCollator(bool tryPlatform);
  std::optional<QCollator> platform_;
};

// This thread's collator, made at its first use.
const TurkishCollator& turkishCollator();

// ---- bytes: the Turkish code page and undeclared encodings ----

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut at the end).
bool isValidUtf8(QByteArrayView bytes);

// Windows-1254, the Turkish single-byte code page. The seven bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) map to the control characters
// of the same number, as the platform's own converter does.
char16_t windows1254Char(unsigned char byte);
// The byte of a character in Windows-1254, -1 when the code page has none.
int windows1254Byte(char16_t c);
QString decodeWindows1254(QByteArrayView bytes);

// What decodeTurkishBytes makes of bytes that are not UTF-8 as a whole.
enum class NotUtf8 {
  // Windows-1254, every byte one letter.
  Windows1254,
  // UTF-8 still, with U+FFFD for each bad sequence, when its well-formed letters of two
  // or more bytes outnumber the bytes that fit no sequence (a cut letter or one pasted
  // Windows-1254 word must not turn every "é" of a UTF-8 page into "Ã©");
  // Windows-1254 otherwise.
  Windows1254UnlessMostlyUtf8,
};

// Text from bytes whose encoding nobody named (a file, a script, a page without a
// charset): UTF-8 when the bytes are valid UTF-8, with one leading byte-order mark
// dropped; otherwise as `notUtf8` says, the whole text read one way (a byte-order mark
// read as Windows-1254 shows as "ï»¿").
QString decodeTurkishBytes(QByteArrayView bytes, NotUtf8 notUtf8 = NotUtf8::Windows1254);

// ---- character references for the engine definition file ----

// Replaces Turkish and a few other accented letters by character references or plain
// ASCII letters (ğ → "&#287;", ı → "&#305;", ö → "o", ...), one fixed table applied in
// order. The outputs are ASCII, so applying it twice changes nothing more; "&" and "<"
// are left alone.
QString EscapeTurkishChars(const QString& text);

// EscapeTurkishChars for an XML text, applied only where the XML parser turns the
// references back into letters: everywhere except inside CDATA sections, which keep
// their text exactly as written (the engine scripts live there, and a reference in a
// script would stay a reference). An unterminated CDATA section is kept to the end.
QString EscapeTurkishCharsOutsideCData(const QString& text);

}  // namespace turnavi
