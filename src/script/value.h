// The script language's Variant: one small tagged value with the language's subtypes,
// and its arrays. The rules for converting, comparing and formatting values are in
// conversions.h; error numbers and ScriptError in errors.h.
//
// Layout: a one-byte subtype tag and a union (32 bytes in all, because a QString lives
// inline so that `s = s & "x"` can append in place when nobody else holds the text).
// Objects are intrusively reference counted (see host.h); arrays are reference counted
// and copied on write, which gives the language's copy-on-assignment semantics at the
// price of a pointer copy.
//
#pragma once

#include <QString>

#include "script/errors.h"

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace turnavi::script {

class Object;
class ArrayData;

// VarType() codes.
namespace vt {
constexpr int Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6,
              Date = 7, String = 8, Object = 9, Error = 10, Boolean = 11, Variant = 12,
              Byte = 17, Array = 8192;
}

// DISP_E_PARAMNOTFOUND: the Error value that stands for a skipped optional argument.
constexpr int32_t kMissingArgument = static_cast<int32_t>(0x80020004u);

class Value {
 public:
  // Ref is internal to the interpreter (a ByRef argument pointing at the caller's
  // variable); built-ins and host objects never see one.
  // Everything before String is one word that owns nothing (Ref included), so it is
  // copied, moved and dropped without a call; String, Object and Array own what they
  // point at.
  enum class Type : uint8_t {
    Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency, Date, Error,
    Ref, String, Object, Array
  };

  Value() noexcept : type_(Type::Empty) { u_.i64 = 0; }
  Value(const Value& o) {
    if (o.type_ < Type::String) {
      type_ = o.type_;
      u_.i64 = o.u_.i64;
    } else {
      copyFrom(o);
    }
  }
  [[gnu::always_inline]] Value(Value&& o) noexcept {
    type_ = o.type_;
    takePayload(o);
    o.type_ = Type::Empty;
  }
  Value& operator=(const Value& o) {
    if (this != &o) {
      if (o.type_ < Type::String && type_ < Type::String) {
        type_ = o.type_;
        u_.i64 = o.u_.i64;
        return *this;
      }
      Value tmp(o);
      *this = std::move(tmp);
    }
    return *this;
  }
  // The new value is in place before the old one is released: releasing it can run a
  // Class_Terminate, which then sees the variable as already assigned.
  [[gnu::always_inline]] Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      if (type_ >= Type::String) [[unlikely]] {
        replaceHeavy(std::move(o));
        return *this;
      }
      type_ = o.type_;
      takePayload(o);
      o.type_ = Type::Empty;
    }
    return *this;
  }
  ~Value() { if (type_ >= Type::String) releaseHeavy(); }

  // ---- construction ----
  static Value null() { Value v; v.type_ = Type::Null; return v; }
  static Value fromBool(bool b) { return scalar(Type::Boolean, uint64_t(b)); }
  static Value fromByte(uint8_t x) { return scalar(Type::Byte, x); }
  static Value fromInteger(int16_t x) { return scalar(Type::Integer, uint16_t(x)); }
  static Value fromLong(int32_t x) { return scalar(Type::Long, uint32_t(x)); }
  static Value fromSingle(float x) { return scalar(Type::Single, std::bit_cast<uint32_t>(x)); }
  static Value fromDouble(double x) { return scalar(Type::Double, std::bit_cast<uint64_t>(x)); }
  // Currency is a 64-bit integer scaled by 10 000 (1.5 is 15000).
  static Value fromCurrency(int64_t scaled) { return scalar(Type::Currency, uint64_t(scaled)); }
  // Dates are days since 30 December 1899; the fraction is the time of day.
  static Value fromDate(double days) { return scalar(Type::Date, std::bit_cast<uint64_t>(days)); }
  static Value fromError(int32_t code) { return scalar(Type::Error, uint32_t(code)); }
  static Value missing() { return fromError(kMissingArgument); }
  static Value fromString(QString s);
  static Value fromString(const char* latin1) { return fromString(QString::fromLatin1(latin1)); }
  // Takes a new reference; a null pointer gives Nothing.
  static Value fromObject(Object* o);
  static Value nothing() { return fromObject(nullptr); }
  // Takes over one reference of `a` (a fresh ArrayData has one).
  static Value adoptArray(ArrayData* a);
  // A one-dimensional array, lower bound 0, of the given items (Array(), Split(), Keys).
  static Value fromList(std::vector<Value> items);
  static Value ref(Value* target) { Value v; v.type_ = Type::Ref; v.u_.ref = target; return v; }

  // ---- inspection (call on deref()'d values) ----
  Type type() const { return type_; }
  bool isEmpty() const { return type_ == Type::Empty; }
  bool isNull() const { return type_ == Type::Null; }
  bool isString() const { return type_ == Type::String; }
  bool isObject() const { return type_ == Type::Object; }  // Nothing included
  bool isNothing() const { return type_ == Type::Object && u_.obj == nullptr; }
  bool isArray() const { return type_ == Type::Array; }
  bool isRef() const { return type_ == Type::Ref; }
  bool isMissing() const { return type_ == Type::Error && u_.i32 == kMissingArgument; }
  // Byte, Integer, Long, Single, Double, Currency (not Boolean, Date or Empty).
  bool isNumber() const { return type_ >= Type::Byte && type_ <= Type::Currency; }

  // Raw payloads; only valid for the matching type.
  bool asBool() const { return u_.b; }
  uint8_t asByte() const { return u_.u8; }
  int16_t asInteger() const { return u_.i16; }
  int32_t asLong() const { return u_.i32; }
  float asSingle() const { return u_.f; }
  double asDouble() const { return u_.d; }  // Double and Date
  int64_t asCurrency() const { return u_.i64; }
  int32_t asError() const { return u_.i32; }
  const QString& asString() const { return *reinterpret_cast<const QString*>(u_.str); }
  QString& stringRef() { return *reinterpret_cast<QString*>(u_.str); }
  Object* asObject() const { return u_.obj; }
  const ArrayData* asArray() const { return u_.arr; }
  // The array for writing: unshares it first when another variable holds it too.
  ArrayData* arrayForWrite();
  Value* refTarget() const { return u_.ref; }

  // Follows a ByRef reference to the variable it points at.
  const Value& deref() const { return type_ == Type::Ref ? *u_.ref : *this; }
  Value& deref() { return type_ == Type::Ref ? *u_.ref : *this; }

  // Lending a text: the value shows `s`'s text without a reference of its own (the
  // text's reference count untouched), and forgetLent() empties it again without
  // releasing anything. For a value nobody changes or moves while the text is lent,
  // and only while `s` keeps that text (the built-ins' arguments, see callBuiltin).
  void lendString(const Value& s) noexcept {
    type_ = Type::String;
    u_.w[0] = s.u_.w[0];
    u_.w[1] = s.u_.w[1];
    u_.w[2] = s.u_.w[2];
  }
  void forgetLent() noexcept { type_ = Type::Empty; }

  // Empties the value. The variable is already Empty when releasing what it held runs
  // a Class_Terminate; what that assigns to the variable stays.
  void clear() noexcept {
    if (type_ >= Type::String) [[unlikely]] {
      clearHeavy();
      return;
    }
    type_ = Type::Empty;
  }

 private:
  // A value of a scalar subtype whose payload is `bits` (the subtype's bytes, the rest
  // zero). The payload is written and copied as one 64-bit word: a value returned by a
  // function and then moved is read back in the width it was written in, which keeps
  // the processor's store forwarding working on the hottest path of the interpreter.
  static Value scalar(Type t, uint64_t bits) {
    Value v(NoInit{});
    v.type_ = t;
    v.u_.i64 = int64_t(bits);
    return v;
  }
  struct NoInit {};
  explicit Value(NoInit) noexcept {}
  // Takes o's payload: one word for everything but a string, the string's three.
  [[gnu::always_inline]] void takePayload(Value& o) noexcept {
    if (o.type_ != Type::String) {
      u_.i64 = o.u_.i64;
    } else {
      u_.w[0] = o.u_.w[0];
      u_.w[1] = o.u_.w[1];
      u_.w[2] = o.u_.w[2];
    }
  }
  void copyFrom(const Value& o);
  void releaseHeavy() noexcept;
  // The slow paths of assignment and clear() for a value that holds a string, an object
  // or an array, kept out of line so the common case stays small enough to inline.
  void replaceHeavy(Value&& o) noexcept;
  void clearHeavy() noexcept;

  Type type_;
  union U {
    bool b;
    uint8_t u8;
    int16_t i16;
    int32_t i32;
    float f;
    double d;
    int64_t i64;
    Object* obj;
    ArrayData* arr;
    Value* ref;
    uint64_t w[3];  // the words of a string, moved one by one
    alignas(QString) unsigned char str[sizeof(QString)];
  } u_;
  static_assert(sizeof(QString) == 3 * sizeof(uint64_t));
};

// A SAFEARRAY-like array of any rank, stored column-major (the first subscript varies
// fastest), so ReDim Preserve of the last dimension only resizes the storage.
class ArrayData {
 public:
  struct Dim {
    int32_t lower = 0;
    int32_t count = 0;  // elements in this dimension (upper = lower + count - 1)
  };

  ArrayData() = default;
  // Upper bounds per dimension, lower bounds 0 (`Dim a(3, 4)`); -1 gives an empty
  // dimension. Error 9 for a bound below -1, 7 for more than maxElements elements.
  static ArrayData* create(std::span<const int32_t> upperBounds, qsizetype maxElements);
  // The number of elements of an array with these upper bounds, with create's errors.
  static qsizetype elementCount(std::span<const int32_t> upperBounds, qsizetype maxElements);

  int rank() const { return static_cast<int>(dims.size()); }
  // 1-based dimension as LBound/UBound take it; error 9 when out of range.
  int32_t lbound(int dimension = 1) const;
  int32_t ubound(int dimension = 1) const;
  qsizetype size() const { return static_cast<qsizetype>(items.size()); }
  // Element at the given subscripts; error 9 for a wrong count or an index out of range.
  Value& at(std::span<const int32_t> index) {
    if (dims.size() == 1 && index.size() == 1) {
      const uint32_t k = uint32_t(int64_t(index[0]) - dims[0].lower);
      if (k < uint32_t(dims[0].count)) return items[k];
    }
    return items[static_cast<std::size_t>(offset(index))];
  }
  const Value& at(std::span<const int32_t> index) const { return const_cast<ArrayData*>(this)->at(index); }

  std::vector<Dim> dims;
  std::vector<Value> items;
  int refs = 1;         // Values holding this array
  int locks = 0;        // > 0 while an element is passed ByRef: ReDim/Erase give error 10
  bool fixed = false;   // declared with bounds (`Dim a(3)`): ReDim gives error 10

 private:
  qsizetype offset(std::span<const int32_t> index) const;
};

// Frees an array whose last reference went. Nested arrays and objects are freed one
// after another rather than recursively, so deep nesting cannot exhaust the C++ stack.
void destroyArray(ArrayData* a) noexcept;

}  // namespace turnavi::script
