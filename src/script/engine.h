// The script engine as a host uses it: named objects with global members, adding code,
// running a procedure by name, evaluating an expression. One Engine is one script
// instance; its global variables live as long as the Engine.
//
//   Engine e;
//   e.addObject("SearchEngine", engineObject, true);
//   e.addObject("ScriptLib", library, true);
//   if (ScriptStatus s = e.addCode(text); !s.ok()) { report(s.line, s.description); }
//   if (e.hasProcedure("OnStart")) e.run("OnStart");
//   ScriptStatus s = e.run("Query");
//
// Nothing throws out of an Engine: compile errors and uncaught run-time errors come
// back as a ScriptStatus. An Engine belongs to one thread.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "script/host.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

class Interpreter;

// Outcome of adding code or running a procedure.
struct ScriptStatus {
  int number = 0;       // 0 for success; the language's error number otherwise
  QString description;  // the error's text
  QString source;       // Err.Source style origin: "compilation error" or "runtime error"
  int line = 0;         // 1-based line in the code where it happened, 0 when unknown
  int column = 0;       // 1-based column, 0 when unknown
  bool compileError = false;

  bool ok() const { return number == 0; }
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Registers a named object. `name` becomes a global name for it; with globalMembers
  // its members are global names too. Names are looked up in the script's own
  // procedures and variables first, then in the objects' members in registration order.
  void addObject(const QString& name, ObjectRef object, bool globalMembers);

  // Compiles `code` and runs its top-level statements at once. Procedures and globals it
  // declares stay in the engine. A compile error adds nothing.
  ScriptStatus addCode(const QString& code);

  // Whether the added code has a Sub or Function of that name (any case).
  bool hasProcedure(const QString& name) const;

  // Runs a procedure without arguments. Error 5 when there is none of that name.
  ScriptStatus run(const QString& name);
  // Runs a procedure with arguments (passed by value); its result goes to *result.
  ScriptStatus call(const QString& name, std::span<const Value> args, Value* result = nullptr);

  // Evaluates an expression in the global scope.
  ScriptStatus eval(const QString& expression, Value* result);

  // Safety limits. The time budget applies to each addCode/run/call/eval from the host
  // (default 5 s); past it the script stops with error err::TimeBudget, within
  // a statement, a loop pass or a call of it (a watchdog thread raises a flag the
  // script checks; see watchdog.h).
  void setTimeBudget(std::chrono::milliseconds budget);
  // Deepest nesting of procedure calls before error 28 (default 1000).
  void setMaxCallDepth(int depth);
  // Longest string (in UTF-16 code units) and most array elements before error 7
  // (defaults: 64 Mi code units, 16 Mi elements).
  void setMaxStringLength(qsizetype length);
  void setMaxArrayElements(qsizetype count);
  // What the scripts' strings, arrays and class instances may hold together before
  // error 7 (default 1 GiB; seven eighths of it can be held, the rest is the room that
  // keeps the counting cheap: see BuiltinContext::charge).
  void setMaxMemory(qsizetype bytes);

  Interpreter& interpreter() { return *interp_; }

 private:
  std::unique_ptr<Interpreter> interp_;
};

}  // namespace turnavi::script
