// The syntax tree the parser builds and the interpreter runs. Names are resolved in
// place after parsing (resolver in compiler.cpp): every name node says whether it is a
// local slot, a field of the class instance, or a global symbol, so running a script
// never searches scopes by text.
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "script/value.h"

namespace turnavi::script {

struct GlobalSymbol;
struct Procedure;
struct ClassDef;
struct Stmt;

enum class Op : uint8_t {
  Neg, Not,
  Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat,
  Eq, Ne, Lt, Le, Gt, Ge, Is,
  And, Or, Xor, Eqv, Imp,
};

enum class ExprKind : uint8_t {
  Literal,  // value
  Name,     // a bare name: variable, constant, or a call without arguments
  Call,     // target(args): array element, call, default member
  Member,   // object.name; object null inside With means the With object
  Unary,
  Binary,
  Me,
  New,      // New ClassName
};

// Where running code reads an operand of a Binary node in place, without evaluating it
// (set by the compiler per operand): a literal, or a variable of one of the shapes a name
// resolves to. A Global operand is read in place only while its symbol is a variable, a
// Field one only while the frame has Me; otherwise, and for Eval, the operand is evaluated.
enum class Operand : uint8_t { Eval, Literal, Local, Outer, Field, Global };

// How a Name node was resolved.
enum class NameKind : uint8_t {
  Unresolved,
  Local,        // slot in the procedure's frame (ByRef params hold a reference there)
  Field,        // slot in the class instance (fields of the class being compiled)
  Outer,        // slot in the frame of the procedure that ran Execute/Eval
  ClassProc,    // a method or property of the class being compiled
  Global,       // a global symbol, looked at when run
};

// The shape of an assignment's target, stamped by the compiler, so that running code
// takes one switch to the storage or the place it assigns.
enum class TargetShape : uint8_t {
  Dynamic,    // any other target: resolved in full when run
  Local,      // a variable of the frame (a ByRef parameter through its reference)
  Outer,      // a variable of the procedure that ran Execute/Eval
  Field,      // a field of Me
  Global,     // a global name: its variable when it is one, else resolved when run
  Element,    // `name(subscripts)`, name a variable: an element when it holds an array
  Member,     // `object.name` or `.name` inside With
  ClassProc,  // a property of Me named bare
};

// Deepest expression tree the parser builds; deeper code is error 28 ("Out of stack
// space") at compile time. A flat chain (`a & b & c ...`, `x.a.b.c ...`) counts one
// level per operator or link, as its tree has.
inline constexpr int kMaxExprDepth = 1000;

struct NumberCode;

struct Expr {
  ExprKind kind = ExprKind::Literal;
  Op op = Op::Add;
  bool parens = false;         // written in parentheses: passed by value
  Operand left = Operand::Eval;    // Binary: how its operands a and b are read
  Operand right = Operand::Eval;
  // Binary: every operand below is read in place or is such an operator itself, so the
  // tree runs no code and reads nothing but variables and literals.
  bool inPlace = false;
  TargetShape shape = TargetShape::Dynamic;  // targets of Assign, Set and Const
  int line = 0;
  int column = 0;
  // Levels of the tree below and including this node (a leaf is 1), at most
  // kMaxExprDepth: every walk of the tree (resolving, folding, running, freeing)
  // recurses once per level.
  uint16_t depth = 1;
  Value value;                 // Literal
  QString name;                // Name / Member / New: lower case
  QString displayName;         // as written
  std::unique_ptr<Expr> a;     // operand, call target, member object
  std::unique_ptr<Expr> b;     // second operand
  std::vector<std::unique_ptr<Expr>> args;  // Call arguments; null entries are skipped ones

  // Resolution (Name, and Member's cached member id).
  NameKind nameKind = NameKind::Unresolved;
  int slot = -1;               // Local / Field slot; for Global-in-procedure the implicit local
  GlobalSymbol* global = nullptr;
  Procedure* proc = nullptr;   // ClassProc: the Get/method (Let/Set found through the class)
  const QString* classProcName = nullptr;
  // Per-site cache of a member id, valid for the object with that serial.
  mutable uint64_t cacheSerial = 0;
  mutable int cacheId = -1;
  // Binary, inPlace, the top of such a tree: the tree as a flat list of steps, run by
  // one loop (see NumberCode).
  std::unique_ptr<NumberCode> numberCode;
};
using ExprPtr = std::unique_ptr<Expr>;

// A tree of number operators (an inPlace Binary tree) flattened in postfix order for a
// loop over a small stack of numbers: Push reads an operand onto the stack, Apply
// combines the top two, ApplyOperand combines the top with an operand read in place;
// PushNumber and ApplyNumber do the same with a literal number kept in the step.
struct NumberStep {
  enum Code : uint8_t { Push, Apply, ApplyOperand, PushNumber, ApplyNumber };
  Code code = Push;
  Op op = Op::Add;
  Operand how = Operand::Eval;  // Push and ApplyOperand: how `x` is read
  Value::Type type = Value::Type::Empty;  // PushNumber, ApplyNumber: Integer, Long or Double
  int32_t i = 0;                          // its value: Integer or Long
  double d = 0;                           // Double
  const Expr* x = nullptr;
};
struct NumberCode {
  static constexpr int kMaxStack = 16;  // deeper trees keep the recursive walk
  std::vector<NumberStep> steps;
  int stack = 0;                        // the most numbers on the stack at once
};

enum class StmtKind : uint8_t {
  Call,      // expression statement: a call (expr); Call keyword or not
  Assign,    // target = expr
  Set,       // Set target = expr
  Dim,       // declarations (only ReDim-like array creation left at run time)
  ReDim,
  Erase,
  If,
  Select,
  For,
  ForEach,
  Do,        // all Do/While loops
  With,
  Exit,
  OnErrorResumeNext,
  OnErrorGoto0,
  Const,     // run-time part of a Const (global constants are stored when run)
  OptionExplicit,
  Nop,
};

enum class ExitKind : uint8_t { Do, For, Sub, Function, Property };
enum class LoopKind : uint8_t { WhileTop, UntilTop, WhileBottom, UntilBottom, Forever };

struct ReDimItem {
  ExprPtr target;                 // Name
  std::vector<ExprPtr> bounds;    // upper bounds
};

struct CaseClause {
  std::vector<ExprPtr> values;    // Case a, b: compared with '='; empty for Case Else
  bool isElse = false;
  std::vector<std::unique_ptr<Stmt>> body;
};

struct Stmt {
  StmtKind kind = StmtKind::Nop;
  int line = 0;
  int column = 0;
  ExprPtr target;   // Assign/Set target, For/ForEach variable, Call expression, With object, Select subject
  ExprPtr expr;     // Assign/Set value, If condition, For start, Do condition, ForEach collection
  ExprPtr to;       // For end
  ExprPtr step;     // For step (null: 1)
  std::vector<std::unique_ptr<Stmt>> body;      // If-then, loops, With
  std::vector<std::unique_ptr<Stmt>> elseBody;  // If-else (ElseIf becomes a nested If)
  std::vector<CaseClause> cases;
  std::vector<ReDimItem> redims;   // ReDim/Dim-with-bounds/Erase targets
  bool preserve = false;
  ExitKind exitKind = ExitKind::Sub;
  LoopKind loopKind = LoopKind::Forever;
  int withSlot = -1;               // With: frame slot holding the object
  // Select: every Case value is a literal, so testing the Cases runs no code and the
  // selector may be read where it is.
  bool literalCases = false;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class ProcKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Param {
  QString name;  // lower case
  bool byRef = true;
  bool isArray = false;  // written as name()
};

struct Procedure {
  QString name;         // as written
  QString lower;
  ProcKind kind = ProcKind::Sub;
  bool isPublic = true;
  bool isDefault = false;
  std::vector<Param> params;
  Block body;
  int line = 0;
  ClassDef* owner = nullptr;  // class methods
  // Frame layout: slot 0 the result, 1..params the parameters, then locals.
  int frameSize = 1;
  bool hasByValParams = false;  // some parameter is ByVal: its argument is copied on entry
  std::vector<std::pair<int, std::vector<int32_t>>> fixedArrays;  // Dim a(3) locals: slot, bounds
  QHash<QString, int> slotMap;  // local names (lower case) -> slot, for Execute and Eval
  bool optionExplicit = false;  // the code it came from said Option Explicit
};

struct FieldDef {
  QString name;
  QString lower;
  bool isPublic = true;
  std::vector<int32_t> bounds;  // Dim a(3) fields
  bool isArray = false;
};

struct ClassDef {
  QString name;
  QString lower;
  std::vector<FieldDef> fields;
  std::vector<std::unique_ptr<Procedure>> procs;
  Procedure* initialize = nullptr;
  Procedure* terminate = nullptr;
  // Public member table: id (1-based) -> {field index or get/let/set procedures}.
  struct Member {
    QString name;
    int field = -1;
    Procedure* get = nullptr;  // Function, Sub or Property Get
    Procedure* let = nullptr;
    Procedure* set = nullptr;
    bool isPublic = true;
  };
  std::vector<Member> members;
  int defaultMember = -1;  // member id of the Default one, -1 none
  int findMember(const QString& key) const {
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i].name == key) return int(i) + 1;
    return -1;
  }
};

}  // namespace turnavi::script
