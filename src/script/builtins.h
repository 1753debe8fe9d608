// The built-in function library of the script language: the registry the compiler binds
// calls against, the context a built-in runs in, the vb* constants and the object
// factories behind CreateObject.
//
// Who fills in what:
//   builtins_string.cpp      void registerStringBuiltins(BuiltinTable&)
//                            Len Left Right Mid InStr InStrRev Replace Split Join Filter LCase
//                            UCase Trim LTrim RTrim Space String StrComp StrReverse Asc AscW
//                            Chr ChrW
//   builtins_conversion.cpp  void registerConversionBuiltins(BuiltinTable&)
//                            CBool CByte CInt CLng CSng CDbl CCur CStr CDate Hex Oct
//                            FormatNumber
//   builtins_math.cpp        void registerMathBuiltins(BuiltinTable&)
//                            Abs Int Fix Round Sgn Sqr Exp Log Sin Cos Tan Atn Rnd Randomize
//   builtins_date.cpp        void registerDateBuiltins(BuiltinTable&)
//                            Now Date Time Year Month Day Hour Minute Second Weekday
//                            DateSerial TimeSerial DateAdd DateDiff DatePart DateValue
//                            TimeValue FormatDateTime
//   builtins_inspect.cpp     void registerInspectionBuiltins(BuiltinTable&)
//                            IsEmpty IsNull IsNumeric IsDate IsArray IsObject VarType TypeName
//                            LBound UBound Array
//   builtins_constants.cpp   void registerConstants(BuiltinTable&)   (vbCrLf, vbTab, ...)
//   dictionary.{h,cpp}       void registerDictionary(BuiltinTable&)  (the "Scripting.Dictionary"
//                            factory: an Object whose default member is Item)
//   regexp.{h,cpp}           void registerRegExp(BuiltinTable&)  (`New RegExp` and the
//                            "VBScript.RegExp" factory)
//
// The engine itself provides CreateObject, Eval, Execute, ExecuteGlobal, GetRef-free
// calls and the Err object; the built-in files above do not.
//
// A built-in receives its arguments dereferenced and with object default members NOT
// yet applied (call defaultValue() where a plain value is wanted); a skipped optional
// argument is Value::missing() (use hasArg()). A text argument may be the caller's
// variable's text lent without a reference of its own: read it, copy it, but never
// assign to, move from or clear an argument that holds a text (an argument holding
// anything else is the built-in's own, and may be converted in place). The table checks the argument count
// against minArgs/maxArgs before the call (error 450). Raise errors by throwing
// ScriptError. Strings and arrays a built-in creates should be checked with
// ctx.checkString()/ctx.checkArray() so that the size limits hold (error 7).
#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "script/host.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

class Interpreter;

// State of Rnd/Randomize: the language's 24-bit linear congruential generator.
struct RndState {
  uint32_t seed = 0x50000;  // the generator's documented start value
  float last = 0.0f;        // the last number returned (Rnd(0) repeats it)
};

// What a built-in may use of the engine it runs in.
class BuiltinContext {
 public:
  RndState rnd;
  qsizetype maxStringLength = qsizetype(64) * 1024 * 1024;
  qsizetype maxArrayElements = qsizetype(16) * 1024 * 1024;
  // What the engine's strings and arrays may hold together, in bytes.
  qsizetype maxMemoryBytes = qsizetype(1) << 30;

  // Error 7 when a string of that length, or an array of that many elements, would
  // exceed the engine's limits. Both charge what they check as newly allocated memory
  // (see charge()); checkLength only checks.
  void checkString(qsizetype length) const {
    if (length > maxStringLength) raiseError(err::OutOfMemory);
    charge(length * qsizetype(sizeof(char16_t)));
  }
  void checkLength(qsizetype length) const {
    if (length > maxStringLength) raiseError(err::OutOfMemory);
  }
  void checkArray(qsizetype elements) const {
    if (elements > maxArrayElements) raiseError(err::OutOfMemory);
    charge(elements * qsizetype(sizeof(Value)));
  }
  // Counts `bytes` about to be allocated for strings or arrays. The count only grows;
  // once it passes maxMemoryBytes the engine counts what its scripts really hold
  // (recount()), starts the count again from that, and raises error 7 when what they
  // hold and `bytes` together pass seven eighths of the limit (the eighth left keeps
  // recounts apart). So the common path is one addition and one comparison.
  void charge(qsizetype bytes) const {
    charged += bytes;
    if (charged > maxMemoryBytes) [[unlikely]] recount(bytes);
  }
  void recount(qsizetype pending) const;
  // A new array with these upper bounds (lower bounds 0; -1 an empty dimension): error 9
  // for a bound below -1, 7 for more elements than the limit. Dim, ReDim and fields.
  Value makeArray(std::span<const int32_t> upperBounds) const {
    checkArray(ArrayData::elementCount(upperBounds, maxArrayElements));
    return Value::adoptArray(ArrayData::create(upperBounds, maxArrayElements));
  }
  mutable qsizetype charged = 0;
  // The locale of date names and formats (FormatDateTime, month names).
  QLocale locale() const { return QLocale(); }

  Interpreter* interpreter = nullptr;  // the engine's interpreter (core use only)

  // The Scripting.Dictionary objects this engine's scripts created (dictionary.cpp):
  // when the engine goes, they are emptied so that cycles through them (a dictionary
  // holding itself) are broken, as class instances are made inert.
  std::shared_ptr<void> dictionaries;
};

// Makes `ctx` the context charged, on this thread, for the copy a write to a shared
// array makes (Value::arrayForWrite); returns the one it replaces. Null: none.
const BuiltinContext* setChargedContext(const BuiltinContext* ctx);

using BuiltinFn = Value (*)(BuiltinContext& ctx, std::span<Value> args);
// Creates a fresh object for CreateObject(progId).
using ObjectFactory = ObjectRef (*)(BuiltinContext& ctx);

inline bool hasArg(std::span<Value> args, std::size_t i) {
  return i < args.size() && !args[i].isMissing();
}

struct BuiltinEntry {
  QString name;  // as documented ("InStrRev")
  BuiltinFn fn = nullptr;
  int minArgs = 0;
  int maxArgs = 0;  // -1: any number (Array)
  // Whether the result depends only on the arguments (the compiler may fold calls with
  // constant arguments). Leave false for anything reading the clock, Rnd or the locale.
  bool pure = false;
};

class BuiltinTable {
 public:
  void add(const QString& name, BuiltinFn fn, int minArgs, int maxArgs, bool pure = false);
  void addConstant(const QString& name, Value value);
  // progId compared without regard to case ("Scripting.Dictionary").
  void addFactory(const QString& progId, ObjectFactory create);
  // A class of the language itself that `New` makes ("RegExp"); a class of that name
  // the script defines comes first.
  void addClass(const QString& name, ObjectFactory create);

  // Lookups take lower-case names.
  const BuiltinEntry* find(const QString& lowerName) const;
  int indexOf(const QString& lowerName) const;  // -1 when none
  const BuiltinEntry& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  const Value* constant(const QString& lowerName) const;
  ObjectFactory factory(const QString& lowerProgId) const;
  ObjectFactory builtinClass(const QString& lowerName) const;

  // The table with every register* function below applied, built once.
  static const BuiltinTable& standard();

 private:
  std::vector<BuiltinEntry> entries_;
  QHash<QString, int> index_;
  QHash<QString, Value> constants_;
  QHash<QString, ObjectFactory> factories_;
  QHash<QString, ObjectFactory> classes_;
};

void registerStringBuiltins(BuiltinTable& table);
void registerConversionBuiltins(BuiltinTable& table);
void registerMathBuiltins(BuiltinTable& table);
void registerDateBuiltins(BuiltinTable& table);
void registerInspectionBuiltins(BuiltinTable& table);
void registerConstants(BuiltinTable& table);
void registerDictionary(BuiltinTable& table);
void registerRegExp(BuiltinTable& table);

}  // namespace turnavi::script
