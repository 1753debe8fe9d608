// The language's error numbers, their standard texts, and ScriptError, the C++ exception
// that carries a run-time error to the script's error handling.
//
// Raising a run-time error from C++: `throw ScriptError(err::TypeMismatch);` (the
// description defaults to the language's standard text for the number), or
// `raiseError(err::InvalidCall)`. The interpreter turns it into the script's Err object
// or into the host's error value; it never leaves the engine.
#pragma once

#include <QString>

#include <exception>

namespace turnavi::script {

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

}  // namespace turnavi::script
