// The script language's Variant: one small tagged value with the language's subtypes,
// plus the conversion, comparison and formatting rules every part of the engine and
// the built-in library share.
//
// Layout: a one-byte subtype tag and a union (32 bytes in all, because a QString lives
// inline so that `s = s & "x"` can append in place when nobody else holds the text).
// Objects are intrusively reference counted (see host.h); arrays are reference counted
// and copied on write, which gives the language's copy-on-assignment semantics at the
// price of a pointer copy.
//
// Raising a run-time error from C++: `throw ScriptError(err::TypeMismatch);` (the
// description defaults to the language's standard text for the number), or
// `raiseError(err::InvalidCall)`. The interpreter turns it into the script's Err object
// or into the host's error value; it never leaves the engine.
#pragma once

#include <QString>

#include <bit>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <vector>

namespace turnavi::script {

class Object;
class ArrayData;

// Run-time error numbers of the language that the engine and the built-ins raise.
namespace err {
constexpr int InvalidCall = 5;          // Invalid procedure call or argument
constexpr int Overflow = 6;             // Overflow
constexpr int OutOfMemory = 7;          // Out of memory (also: string/array size limit)
constexpr int SubscriptRange = 9;       // Subscript out of range
constexpr int ArrayLocked = 10;         // This array is fixed or temporarily locked
constexpr int DivisionByZero = 11;      // Division by zero
constexpr int TypeMismatch = 13;        // Type mismatch
constexpr int OutOfStack = 28;          // Out of stack space (recursion limit)
constexpr int ObjectNotSet = 91;        // Object variable not set
constexpr int InvalidNull = 94;         // Invalid use of Null
constexpr int ObjectRequired = 424;     // Object required
constexpr int CannotCreateObject = 429; // ActiveX component can't create object
constexpr int NoSuchMember = 438;       // Object doesn't support this property or method
constexpr int WrongArgCount = 450;      // Wrong number of arguments or invalid property assignment
constexpr int NotCollection = 451;      // Object not a collection
constexpr int NameRedefined = 1041;     // Name redefined
constexpr int VariableUndefined = 500;  // Variable is undefined
constexpr int IllegalAssignment = 501;  // Illegal assignment
constexpr int KeyExists = 457;          // This key is already associated with an element of this collection
constexpr int InternalError = 51;       // Internal error (a host object failed in a way of its own)
constexpr int ClassNotDefined = 506;    // Class not defined
constexpr int TimeBudget = 1000;        // The script ran past its time budget (this engine's own number)
// Compile errors (1001-1058).
constexpr int SyntaxError = 1002;  // Syntax error
constexpr int ExpectedLParen = 1005;  // Expected '('
constexpr int ExpectedRParen = 1006;  // Expected ')'
constexpr int ExpectedRBracket = 1007;  // Expected ']'
constexpr int ExpectedIdentifier = 1010;  // Expected identifier
constexpr int ExpectedEquals = 1011;  // Expected '='
constexpr int ExpectedIf = 1012;  // Expected 'If'
constexpr int ExpectedTo = 1013;  // Expected 'To'
constexpr int ExpectedEnd = 1014;  // Expected 'End'
constexpr int ExpectedFunction = 1015;  // Expected 'Function'
constexpr int ExpectedSub = 1016;  // Expected 'Sub'
constexpr int ExpectedThen = 1017;  // Expected 'Then'
constexpr int ExpectedWend = 1018;  // Expected 'Wend'
constexpr int ExpectedLoop = 1019;  // Expected 'Loop'
constexpr int ExpectedNext = 1020;  // Expected 'Next'
constexpr int ExpectedCase = 1021;  // Expected 'Case'
constexpr int ExpectedExpression = 1023;  // Expected expression
constexpr int ExpectedStatement = 1024;  // Expected statement
constexpr int ExpectedEndOfStatement = 1025;  // Expected end of statement
constexpr int ExpectedIntegerConstant = 1026;  // Expected integer constant
constexpr int ExpectedWith = 1029;  // Expected 'With'
constexpr int InvalidNumber = 1031;  // Invalid number
constexpr int InvalidCharacter = 1032;  // Invalid character
constexpr int UnterminatedString = 1033;  // Unterminated string constant
constexpr int InvalidMe = 1037;  // Invalid use of 'Me' keyword
constexpr int InvalidExit = 1039;  // Invalid 'exit' statement
constexpr int InvalidForVariable = 1040;  // Invalid 'for' loop control variable
constexpr int ParenthesesOnSubCall = 1044;  // Cannot use parentheses when calling a Sub
constexpr int ExpectedIn = 1046;  // Expected 'In'
constexpr int OnlyInsideClass = 1048;  // Must be defined inside a Class
constexpr int ExpectedPropertyKind = 1049;  // Expected Let or Set or Get in property declaration
constexpr int ExpectedProperty = 1050;  // Expected 'Property'
constexpr int MultipleDefaults = 1052;  // Cannot have multiple default property/method in a Class
constexpr int ClassEventArguments = 1053;  // Class initialize or terminate do not have arguments
constexpr int DefaultNotPublic = 1057;  // 'Default' specification must also specify 'Public'
}  // namespace err

// The language's standard description for an error number ("Type mismatch"), or
// "Unknown runtime error" for numbers it has no text for.
QString errorDescription(int number);

// A run-time error on its way to the script's error handling. Thrown by the engine and
// the built-ins; caught only inside the engine.
class ScriptError : public std::exception {
 public:
  explicit ScriptError(int number, QString description = {}, QString source = {});
  const char* what() const noexcept override { return "script run-time error"; }

  int number;
  QString description;  // the standard text when constructed without one
  QString source;       // Err.Source; empty means the engine's default
};

[[noreturn]] void raiseError(int number);
// The error with the name it is about added to the standard text ("Variable is
// undefined: 'x'"), for errors about a name the script wrote.
[[noreturn]] void raiseNamedError(int number, const QString& name);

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

// ---------------------------------------------------------------------------
// Conversions with the language's rules. All take deref()'d values; all raise
// ScriptError: 13 for a value that does not convert, 94 for Null where a value is
// needed, 6 for a number outside the target's range. Objects convert through their
// default member (host.h: defaultValue) and give 438 without one, 91 for Nothing.
// ---------------------------------------------------------------------------

// Round half to even, as CInt, CLng, Round and the integer operators do.
double roundBankers(double x);

double toDouble(const Value& v);     // CDbl
float toSingle(const Value& v);      // CSng
int32_t toLong(const Value& v);      // CLng: banker's rounding, error 6 outside Long
int16_t toInteger(const Value& v);   // CInt
uint8_t toByte(const Value& v);      // CByte
int64_t toCurrency(const Value& v);  // CCur, scaled by 10 000
double toDate(const Value& v);       // CDate: numbers as days, texts parsed as dates
bool toBool(const Value& v);         // CBool: numbers != 0, "True"/"False", numeric texts
QString toStr(const Value& v);       // CStr: locale decimal separator, True/False, dates
// Converts a value to a number with the subtype arithmetic uses: Empty gives Integer 0,
// Boolean gives Integer -1/0, a numeric text gives Double, numbers stay as they are.
// Null stays Null. Objects give their default value converted.
Value toNumeric(const Value& v);
// Plain value for a script: an object's default member is read (error 438 without one,
// 91 for Nothing); anything else is returned unchanged.
Value defaultValue(const Value& v);

// Parses a number as the language reads numeric text: blanks around, sign, digits with
// the locale's decimal separator, exponent, &H/&O prefixes, currency/thousands forms not
// included. Returns false when the text is not a number.
bool parseNumber(const QString& text, double& out);

// Formats a Double as CStr does (up to 15 significant digits, exponent form outside
// 1e-5 .. 1e15, the locale's decimal separator) and a Single with 7 digits.
QString formatDouble(double x);
QString formatSingle(float x);
QString formatCurrency(int64_t scaled);

// The decimal separator of number-to-text conversions: '.' by default, ',' under a
// Turkish LC_NUMERIC. Process-wide; the CLI and the application set it at start-up.
QChar decimalSeparator();
void setDecimalSeparator(QChar c);
// Reads LC_NUMERIC from the C library (after setlocale(LC_ALL, "")) and sets the
// separator from it.
void setDecimalSeparatorFromEnvironment();

// ---- dates (days since 1899-12-30, time as the fraction; see builtins_calendar.h) ----
// Text as CStr shows a date (FormatDateTime's general form): the date part alone when
// there is no time, the time alone on day zero, otherwise both; order, separators and
// clock by the locale.
QString formatDate(double date);
// Parses a date/time text as CDate, IsDate, #...# literals and implicit conversions do
// (month names included); false when it is not a date.
bool parseDate(const QString& text, double& out);

// ---- comparison ----
enum class CompareMode { Binary = 0, Text = 1 };
// Compares as the language's =, <, > do: numbers numerically, texts by code unit
// (Binary) or case-insensitively (Text), a number against a numeric text... following
// the language's rules (a variable number is less than any text). Returns -1, 0 or 1,
// or nullopt when either side is Null (the comparison's result is then Null).
std::optional<int> compareValues(const Value& a, const Value& b, CompareMode mode = CompareMode::Binary);
int compareStrings(const QString& a, const QString& b, CompareMode mode);

// ---- inspection ----
int varType(const Value& v);     // VarType(): vt:: codes, arrays as vt::Array | vt::Variant
QString typeName(const Value& v);  // TypeName(): "Integer", "String", "Nothing", class names, "Variant()"

}  // namespace turnavi::script
