// Code made while running: Execute, ExecuteGlobal and Eval, and the other functions
// the engine itself provides (GetRef, CreateObject).
#include "script/interpreter.h"

#include "script/interpreter_inline.h"

namespace turnavi::script {

namespace {

// What GetRef returns: an object whose default member calls a procedure of the script.
// Inert (error 438) once its engine is gone.
class ProcedureRef : public Object {
 public:
  ProcedureRef(Interpreter* in, Procedure* p, std::shared_ptr<const bool> alive)
      : in_(in), proc_(p), alive_(std::move(alive)) {}
  QString typeName() const override { return QStringLiteral("Object"); }
  int memberId(const QString&) const override { return kNoMember; }
  Value invoke(int id, Invoke kind, std::span<Value> args) override {
    if (!*alive_ || id != kDefaultMember || kind == Invoke::Let || kind == Invoke::Set) raiseError(err::NoSuchMember);
    return in_->callFromObject(proc_, args);
  }

 private:
  Interpreter* in_;
  Procedure* proc_;
  std::shared_ptr<const bool> alive_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Engine-provided functions
// ---------------------------------------------------------------------------

void Interpreter::executeCode(const QString& code, bool global) {
  auto prog = std::make_unique<Program>();
  CompileError ce;
  if (!parseProgram(code, *prog, &ce)) throw ScriptError(ce.number, ce.description);
  const bool saved = compileInCaller_;
  compileInCaller_ = !global && frame_ && frame_->proc && frame_->proc->lower != QString();
  if (global) compileInCaller_ = false;
  if (!compile(*prog, &ce)) {
    compileInCaller_ = saved;
    throw ScriptError(ce.number, ce.description);
  }
  Procedure* main = prog->main.get();
  programs_.push_back(std::move(prog));
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{compileInCaller_, saved};
  runMain(main);
}

Value Interpreter::callEngineFunction(EngineFunction f, std::span<Value> args) {
  derefAll(args);
  switch (f) {
    case EngineFunction::Eval: {
      if (args.size() != 1) raiseError(err::WrongArgCount);
      auto prog = std::make_unique<Program>();
      CompileError ce;
      if (!parseProgram(toStr(args[0]), *prog, &ce, true)) throw ScriptError(ce.number, ce.description);
      const bool saved = compileInCaller_;
      compileInCaller_ = frame_ && frame_->proc && !frame_->proc->lower.isEmpty();
      struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
      } restore{compileInCaller_, saved};
      if (!compile(*prog, &ce)) throw ScriptError(ce.number, ce.description);
      Procedure* main = prog->main.get();
      programs_.push_back(std::move(prog));
      runMain(main);
      Value r = std::move(evalResult_);
      evalResult_.clear();
      return r;
    }
    case EngineFunction::Execute:
    case EngineFunction::ExecuteGlobal:
      if (args.size() != 1) raiseError(err::WrongArgCount);
      executeCode(toStr(args[0]), f == EngineFunction::ExecuteGlobal);
      return Value();
    case EngineFunction::GetRef: {
      if (args.size() != 1) raiseError(err::WrongArgCount);
      const GlobalSymbol* g = globals_.find(toStr(args[0]).toLower());
      if (!g || g->kind != GlobalSymbol::Kind::Proc) raiseError(err::InvalidCall);
      return Value::fromObject(makeObject<ProcedureRef>(this, g->proc, alive_).get());
    }
    case EngineFunction::CreateObject: {
      if (args.empty() || args.size() > 2) raiseError(err::WrongArgCount);
      const QString id = toStr(args[0]).toLower();
      const ObjectFactory create = builtins_->factory(id);
      if (!create) raiseNamedError(err::CannotCreateObject, toStr(args[0]));
      ObjectRef o = create(ctx);
      return Value::fromObject(o.get());
    }
    default:
      raiseError(err::InvalidCall);
  }
}

}  // namespace turnavi::script
