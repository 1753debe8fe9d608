// Running scripts: frames, statements, expressions, calls and the ByRef protocol.
#include "script/interpreter.h"

#include <cmath>

#include "script/ops.h"

namespace turnavi::script {

namespace {

constexpr std::size_t kChunkSize = 1024;
// Bytes of C++ stack a run may use before it ends with "Out of stack space".
constexpr std::ptrdiff_t kStackLimit = std::ptrdiff_t(3) * 1024 * 1024;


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

// Values of arguments as built-ins and host objects see them: no references.
[[gnu::always_inline]] inline void derefAll(std::span<Value> args) {
  for (Value& v : args)
    if (v.isRef()) v = Value(v.deref());
}

}  // namespace

bool Interpreter::isVariableOrLiteral(const Expr& e) const {
  if (e.kind == ExprKind::Literal) return true;
  if (e.kind != ExprKind::Name) return false;
  switch (e.nameKind) {
    case NameKind::Local:
    case NameKind::Outer:
    case NameKind::Field: return true;
    case NameKind::Global: return e.global->kind == GlobalSymbol::Kind::Var;
    default: return false;
  }
}

const Value* Interpreter::peek(const Expr& e, Value& tmp) {
  if (e.kind == ExprKind::Literal) return &e.value;
  if (e.kind == ExprKind::Name) {
    switch (e.nameKind) {
      case NameKind::Local: return &frame_->locals[e.slot].deref();
      case NameKind::Outer: return &frame_->outer[e.slot].deref();
      case NameKind::Field:
        if (frame_->me) return &frame_->me->fields[std::size_t(e.slot)];
        break;
      case NameKind::Global:
        if (e.global->kind == GlobalSymbol::Kind::Var) return e.global->var;
        break;
      default: break;
    }
  }
  tmp = eval(e);
  return &tmp.deref();
}

// The array a name holds when the name is a script variable holding one, else null.
Value* Interpreter::arrayVariable(const Expr& t) {
  Value* v;
  switch (t.nameKind) {
    case NameKind::Local: v = &frame_->locals[t.slot].deref(); break;
    case NameKind::Outer: v = &frame_->outer[t.slot].deref(); break;
    case NameKind::Field:
      if (!frame_->me) return nullptr;
      v = &frame_->me->fields[std::size_t(t.slot)];
      break;
    case NameKind::Global:
      if (t.global->kind != GlobalSymbol::Kind::Var) return nullptr;
      v = t.global->var;
      break;
    default: return nullptr;
  }
  return v->isArray() ? v : nullptr;
}

int32_t Interpreter::subscript(const Value& in) {
  const Value& v = in.deref();
  if (v.type() == Value::Type::Long) return v.asLong();
  if (v.type() == Value::Type::Integer) return v.asInteger();
  if (v.isMissing()) raiseError(err::SubscriptRange);
  return toLong(v);
}

// ---------------------------------------------------------------------------
// Class instances
// ---------------------------------------------------------------------------

ClassInstance::ClassInstance(Interpreter* in, ClassDef* c) : interp(in), cls(c), className(c->name) {
  fields.resize(c->fields.size());
  nextLive = in->liveInstances;
  if (nextLive) nextLive->prevLive = this;
  in->liveInstances = this;
}

ClassInstance::~ClassInstance() {
  if (!interp) return;
  if (prevLive) prevLive->nextLive = nextLive;
  else interp->liveInstances = nextLive;
  if (nextLive) nextLive->prevLive = prevLive;
}

QString ClassInstance::typeName() const { return className; }

int ClassInstance::memberId(const QString& lowerName) const {
  if (!interp) return kNoMember;
  const int id = cls->findMember(lowerName);
  if (id < 0) return kNoMember;
  return id;
}

Value ClassInstance::invoke(int id, Invoke kind, std::span<Value> args) {
  if (!interp) raiseError(err::NoSuchMember);
  return interp->invokeFromOutside(this, id, kind, args);
}

void ClassInstance::finalRelease() noexcept {
  if (!terminated && interp && cls->terminate && !interp->isDying()) {
    terminated = true;
    addRef();
    interp->terminateInstance(this);
    release();  // deletes unless Class_Terminate stored Me somewhere
    return;
  }
  delete this;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

Interpreter::Interpreter() : builtins_(&BuiltinTable::standard()), globals_(*builtins_) {
  ctx.interpreter = this;
  auto errObj = makeObject<HostObject>(QStringLiteral("ErrObject"));
  errObj->property(
      QStringLiteral("Number"), [this] { return Value::fromLong(errNumber); },
      [this](const Value& v) { errNumber = toLong(v); });
  errObj->property(
      QStringLiteral("Description"), [this] { return Value::fromString(errDescription); },
      [this](const Value& v) { errDescription = toStr(v); });
  errObj->property(
      QStringLiteral("Source"), [this] { return Value::fromString(errSource); },
      [this](const Value& v) { errSource = toStr(v); });
  errObj->property(QStringLiteral("HelpFile"), [] { return Value::fromString(QString()); }, [](const Value&) {});
  errObj->property(QStringLiteral("HelpContext"), [] { return Value::fromLong(0); }, [](const Value&) {});
  errObj->method(QStringLiteral("Clear"), 0, 0, [this](std::span<Value>) {
    clearErr();
    return Value();
  });
  errObj->method(QStringLiteral("Raise"), 1, 5, [](std::span<Value> a) -> Value {
    const int32_t n = toLong(a[0]);
    if (n == 0) raiseError(err::InvalidCall);
    QString source = hasArg(a, 1) ? toStr(a[1]) : QString();
    QString desc = hasArg(a, 2) ? toStr(a[2]) : QString();
    throw ScriptError(n, desc, source);
  });
  errObj->setDefaultMember(QStringLiteral("Number"));
  errObject_ = errObj;
  GlobalSymbol* g = globals_.symbol(QStringLiteral("err"));
  g->kind = GlobalSymbol::Kind::Object;
  g->object = errObject_;
}

Interpreter::~Interpreter() {
  // Globals go first, with Class_Terminate still running (under the time budget), as
  // they would at the end of a script.
  if (runDepth_ == 0) {
    (void)guarded([this] { globals_.clearVariables(); });
  }
  dying_ = true;
  *alive_ = false;
  // Instances the host still holds outlive the code they ran: make them inert.
  std::vector<Ref<ClassInstance>> live;
  for (ClassInstance* c = liveInstances; c; c = c->nextLive) live.emplace_back(c);
  for (auto& c : live) {
    c->interp = nullptr;
    c->prevLive = c->nextLive = nullptr;
  }
  liveInstances = nullptr;
  for (auto& c : live) c->fields.clear();
  live.clear();
  globals_.clearVariables();
  globals_.clearSymbols();
  errObject_ = ObjectRef();
  hosts_.clear();
}

void Interpreter::addObject(const QString& name, ObjectRef object, bool globalMembers) {
  hosts_.push_back({name, object, globalMembers});
  ++hostGeneration_;
  GlobalSymbol* g = globals_.symbol(name.toLower());
  if (g->kind == GlobalSymbol::Kind::None || g->kind == GlobalSymbol::Kind::Object) {
    g->kind = GlobalSymbol::Kind::Object;
    g->object = object;
  }
}

bool Interpreter::hasProcedure(const QString& name) const {
  const GlobalSymbol* g = globals_.find(name.toLower());
  return g && g->kind == GlobalSymbol::Kind::Proc;
}

void Interpreter::setErr(const ScriptError& e) {
  errNumber = e.number;
  errDescription = e.description;
  errSource = e.source.isEmpty() ? QStringLiteral("runtime error") : e.source;
}

void Interpreter::clearErr() {
  errNumber = 0;
  errDescription.clear();
  errSource.clear();
}

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

ScriptStatus Interpreter::guarded(const std::function<void()>& body) {
  ScriptStatus st;
  const bool outermost = runDepth_ == 0;
  char here = 0;
  if (outermost) {
    deadline_ = std::chrono::steady_clock::now() + timeBudget;
    ticks_ = 0;
    stackBase_ = &here;
  }
  ++runDepth_;
  errorLocated_ = false;
  try {
    body();
  } catch (const ScriptError& e) {
    st.number = e.number;
    st.description = e.description;
    st.source = e.source.isEmpty() ? QStringLiteral("runtime error") : e.source;
    st.line = errorLocated_ ? errorLine_ : 0;
    st.column = errorLocated_ ? errorColumn_ : 0;
  } catch (const ScriptAbort& a) {
    st.number = a.number;
    st.description = errorDescription(a.number);
    st.source = QStringLiteral("runtime error");
    st.line = errorLocated_ ? errorLine_ : 0;
    st.column = errorLocated_ ? errorColumn_ : 0;
  } catch (const std::bad_alloc&) {
    st.number = err::OutOfMemory;
    st.description = errorDescription(err::OutOfMemory);
    st.source = QStringLiteral("runtime error");
  } catch (...) {
    // A host object failed in a way of its own; the script stops, the host goes on.
    st.number = err::InternalError;
    st.description = errorDescription(err::InternalError);
    st.source = QStringLiteral("runtime error");
  }
  --runDepth_;
  return st;
}

ScriptStatus Interpreter::compileStatus(Program& prog) {
  CompileError ce;
  bool ok = false;
  compileInCaller_ = false;
  try {
    ok = compile(prog, &ce);
  } catch (const ScriptError& e) {
    ce.number = e.number;
    ce.description = e.description;
  }
  ScriptStatus st;
  if (!ok) {
    st.number = ce.number;
    st.description = ce.description;
    st.source = QStringLiteral("compilation error");
    st.line = ce.line;
    st.column = ce.column;
    st.compileError = true;
  }
  return st;
}

namespace {

ScriptStatus compileErrorStatus(const CompileError& ce) {
  ScriptStatus st;
  st.number = ce.number;
  st.description = ce.description;
  st.source = QStringLiteral("compilation error");
  st.line = ce.line;
  st.column = ce.column;
  st.compileError = true;
  return st;
}

}  // namespace

ScriptStatus Interpreter::addCode(const QString& code) {
  auto prog = std::make_unique<Program>();
  CompileError ce;
  if (!parseProgram(code, *prog, &ce)) return compileErrorStatus(ce);
  Procedure* main = prog->main.get();
  Program* raw = prog.get();
  // Kept even when compiling fails: symbols may already point into it.
  programs_.push_back(std::move(prog));
  if (ScriptStatus st = compileStatus(*raw); !st.ok()) return st;
  return guarded([&] { runMain(main); });
}

ScriptStatus Interpreter::call(const QString& name, std::span<const Value> args, Value* result) {
  const GlobalSymbol* g = globals_.find(name.toLower());
  if (!g || g->kind != GlobalSymbol::Kind::Proc) {
    ScriptStatus st;
    st.number = err::InvalidCall;
    st.description = errorDescription(err::InvalidCall);
    st.source = QStringLiteral("runtime error");
    return st;
  }
  Procedure* p = g->proc;
  return guarded([&] {
    std::vector<Value> a(args.begin(), args.end());
    Value r = callProcedure(p, nullptr, a);
    if (result) *result = std::move(r);
  });
}

ScriptStatus Interpreter::eval(const QString& expression, Value* result) {
  auto prog = std::make_unique<Program>();
  CompileError ce;
  if (!parseProgram(expression, *prog, &ce, true)) return compileErrorStatus(ce);
  Procedure* main = prog->main.get();
  Program* raw = prog.get();
  programs_.push_back(std::move(prog));
  if (ScriptStatus st = compileStatus(*raw); !st.ok()) return st;
  return guarded([&] {
    runMain(main);
    if (result) *result = std::move(evalResult_);
    evalResult_.clear();
  });
}

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

namespace {

struct StackMark {
  std::size_t chunk;
  std::size_t top;
};

}  // namespace

Value* Interpreter::allocLocals(std::size_t n) {
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<Value[]>(kChunkSize));
    chunkSizes_.push_back(kChunkSize);
  }
  if (top_ + n > chunkSizes_[chunk_]) {
    ++chunk_;
    if (chunk_ >= chunks_.size()) {
      const std::size_t size = std::max(kChunkSize, n);
      chunks_.push_back(std::make_unique<Value[]>(size));
      chunkSizes_.push_back(size);
    } else if (chunkSizes_[chunk_] < n) {
      chunks_[chunk_] = std::make_unique<Value[]>(n);
      chunkSizes_[chunk_] = n;
    }
    top_ = 0;
  }
  Value* p = chunks_[chunk_].get() + top_;
  top_ += n;
  return p;
}

Interpreter::FrameExit::~FrameExit() {
  for (int i = 0; i < n; ++i) locals[i].clear();
  in->frame_ = f->parent;
  if (counted) --in->depth_;
  in->chunk_ = chunk;
  in->top_ = top;
}

void Interpreter::runMain(Procedure* main) {
  const std::size_t savedChunk = chunk_;
  const std::size_t savedTop = top_;
  Value* locals = allocLocals(std::size_t(main->frameSize));
  Frame f;
  f.proc = main;
  f.locals = locals;
  f.parent = frame_;
  f.line = main->line;
  // Code run by Execute/Eval sees the calling procedure's locals and Me.
  if (compileInCaller_ && frame_) {
    f.outer = frame_->locals;
    f.me = frame_->me;
  }
  frame_ = &f;
  const FrameExit cleanup{this, &f, locals, main->frameSize, savedChunk, savedTop, false};
  try {
    execBlock(main->body);
  } catch (const ScriptError&) {
    locateError(f);
    throw;
  } catch (const ScriptAbort&) {
    locateError(f);
    throw;
  }
}

// The innermost frame that sees an error records where it happened; outer frames
// leave the position alone as the error passes through them.
void Interpreter::locateError(const Frame& f) {
  if (errorLocated_) return;
  errorLocated_ = true;
  errorLine_ = f.line;
  errorColumn_ = f.column;
}

void Interpreter::checkStack() {
  char here = 0;
  if (stackBase_ && stackBase_ - &here > kStackLimit) raiseError(err::OutOfStack);
}

void Interpreter::tick() {
  if (++ticks_ < 1024) return;
  ticks_ = 0;
  if (std::chrono::steady_clock::now() > deadline_) throw ScriptAbort{err::TimeBudget};
}

Value Interpreter::callProcedure(Procedure* p, ClassInstance* me, std::span<Value> args) {
  if (args.size() != p->params.size()) raiseError(err::WrongArgCount);
  if (depth_ >= maxCallDepth) raiseError(err::OutOfStack);
  checkStack();
  tick();
  const std::size_t savedChunk = chunk_;
  const std::size_t savedTop = top_;
  Value* locals = allocLocals(std::size_t(p->frameSize));
  for (std::size_t i = 0; i < args.size(); ++i) {
    Value& a = args[i];
    if (p->params[i].byRef && a.isRef()) locals[i + 1] = a;
    else locals[i + 1] = a.deref();
  }
  Frame f;
  f.proc = p;
  f.locals = locals;
  f.me = me;
  f.parent = frame_;
  f.line = p->line;
  Ref<Object> keepMe(me);
  frame_ = &f;
  ++depth_;
  const FrameExit cleanup{this, &f, locals, p->frameSize, savedChunk, savedTop, true};
  for (const auto& fa : p->fixedArrays) {
    if (fa.second.size() == 1 && fa.second[0] == -2) {
      locals[fa.first] = Value::adoptArray(new ArrayData);
    } else {
      locals[fa.first] = ctx.makeArray(fa.second);
      locals[fa.first].arrayForWrite()->fixed = true;
    }
  }
  try {
    execBlock(p->body);
  } catch (const ScriptError&) {
    locateError(f);
    throw;
  } catch (const ScriptAbort&) {
    locateError(f);
    throw;
  }
  Value result = std::move(locals[0]);
  return result;
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

Flow Interpreter::execBlock(const Block& b) {
  for (const StmtPtr& sp : b) {
    const Stmt& s = *sp;
    frame_->line = s.line;
    frame_->column = s.column;
    if (!frame_->resumeNext) {
      const Flow fl = exec(s);
      if (fl != Flow::Normal) return fl;
      continue;
    }
    try {
      const Flow fl = exec(s);
      if (fl != Flow::Normal) return fl;
    } catch (const ScriptError& e) {
      setErr(e);
      errorLocated_ = false;
    }
  }
  return Flow::Normal;
}

Flow Interpreter::exec(const Stmt& s) {
  switch (s.kind) {
    case StmtKind::Call: {
      if (s.expr) {  // Eval
        evalResult_ = eval(*s.expr);
        if (evalResult_.isRef()) evalResult_ = Value(evalResult_.deref());
        return Flow::Normal;
      }
      const Expr& t = *s.target;
      if (t.kind == ExprKind::Call) {
        evalCall(t, true);
      } else if (t.kind == ExprKind::Member) {
        const ObjectRef o = memberObject(t);
        const int id = memberIdCached(t, o.get());
        o->invoke(id, Invoke::Method, {});
      } else {
        // A bare name as a statement: a call without arguments.
        evalCallNoArgs(t);
      }
      return Flow::Normal;
    }
    case StmtKind::Assign:
      if (s.expr->kind == ExprKind::Binary && s.expr->op == Op::Concat && appendInPlace(s)) return Flow::Normal;
      assign(*s.target, eval(*s.expr), false);
      return Flow::Normal;
    case StmtKind::Set: {
      Value v = eval(*s.expr);
      if (v.isRef()) v = Value(v.deref());
      if (!v.isObject()) raiseError(err::ObjectRequired);
      assign(*s.target, std::move(v), true);
      return Flow::Normal;
    }
    case StmtKind::Const: {
      Value v = eval(*s.expr);
      if (v.isRef()) v = Value(v.deref());
      const bool isObject = v.isObject();
      assign(*s.target, std::move(v), isObject);
      return Flow::Normal;
    }
    case StmtKind::If: {
      Value tmp;
      bool cond;
      if (!frame_->resumeNext) {
        cond = condition(*s.expr);
      } else {
        // Under On Error Resume Next a failing condition resumes with the next
        // statement, which is the first one of the Then part.
        try {
          cond = truth(*peek(*s.expr, tmp));
        } catch (const ScriptError& e) {
          setErr(e);
          errorLocated_ = false;
          cond = true;
        }
      }
      return execBlock(cond ? s.body : s.elseBody);
    }
    case StmtKind::Select: {
      Value subject = eval(*s.target);
      if (subject.isRef()) subject = Value(subject.deref());
      for (const CaseClause& c : s.cases) {
        bool hit = c.isElse;
        for (std::size_t i = 0; !hit && i < c.values.size(); ++i) {
          const Value v = eval(*c.values[i]);
          const Value r = binaryOp(Op::Eq, subject, v);
          hit = r.type() == Value::Type::Boolean && r.asBool();
        }
        if (hit) return execBlock(c.body);
      }
      return Flow::Normal;
    }
    case StmtKind::For:
      return execFor(s);
    case StmtKind::ForEach:
      return execForEach(s);
    case StmtKind::Do:
      return execDo(s);
    case StmtKind::With: {
      Value v = eval(*s.target);
      if (v.isRef()) v = Value(v.deref());
      if (v.isNothing()) raiseError(err::ObjectNotSet);
      objectOf(v);
      frame_->locals[s.withSlot] = std::move(v);
      Flow fl;
      try {
        fl = execBlock(s.body);
      } catch (...) {
        frame_->locals[s.withSlot].clear();
        throw;
      }
      frame_->locals[s.withSlot].clear();
      return fl;
    }
    case StmtKind::Exit:
      switch (s.exitKind) {
        case ExitKind::Do: return Flow::ExitDo;
        case ExitKind::For: return Flow::ExitFor;
        default: return Flow::ExitProc;
      }
    case StmtKind::OnErrorResumeNext:
      frame_->resumeNext = true;
      clearErr();
      return Flow::Normal;
    case StmtKind::OnErrorGoto0:
      frame_->resumeNext = false;
      clearErr();
      return Flow::Normal;
    case StmtKind::ReDim:
      execReDim(s);
      return Flow::Normal;
    case StmtKind::Erase:
      execErase(s);
      return Flow::Normal;
    default:
      return Flow::Normal;
  }
}

namespace {

// Whether evaluating `e` can run script code or touch objects (calls, members, New).
bool isPlainOperand(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return true;
    case ExprKind::Name:
      return e.nameKind == NameKind::Local || e.nameKind == NameKind::Outer || e.nameKind == NameKind::Field ||
             (e.nameKind == NameKind::Global && e.global->kind == GlobalSymbol::Kind::Var);
    case ExprKind::Unary:
      return isPlainOperand(*e.a);
    case ExprKind::Binary:
      return isPlainOperand(*e.a) && isPlainOperand(*e.b);
    default:
      return false;
  }
}

bool sameVariable(const Expr& a, const Expr& b) {
  if (a.kind != ExprKind::Name || b.kind != ExprKind::Name || a.nameKind != b.nameKind || a.parens) return false;
  if (a.nameKind == NameKind::Global) return a.global == b.global && a.global->kind == GlobalSymbol::Kind::Var;
  return (a.nameKind == NameKind::Local || a.nameKind == NameKind::Outer || a.nameKind == NameKind::Field) && a.slot == b.slot;
}

}  // namespace

// `s = s & x & y` appends to s in place instead of copying it: string building stays
// linear. Only taken when the right-hand parts cannot run code that sees s.
bool Interpreter::appendInPlace(const Stmt& s) {
  const Expr* e = s.expr.get();
  const Expr* parts[16];
  int n = 0;
  while (e->kind == ExprKind::Binary && e->op == Op::Concat && !e->parens) {
    if (n == 16 || !isPlainOperand(*e->b)) return false;
    parts[n++] = e->b.get();
    e = e->a.get();
  }
  if (!sameVariable(*s.target, *e)) return false;
  Value* slot = nameSlot(*s.target, false);
  if (!slot || !slot->isString()) return false;
  Value rhs[16];
  qsizetype total = slot->asString().size();
  for (int i = n - 1; i >= 0; --i) {
    rhs[i] = eval(*parts[i]);
    const Value& v = rhs[i].deref();
    if (v.isObject() || v.isArray()) return false;
    if (!v.isString()) rhs[i] = v.isNull() ? Value::fromString(QString()) : Value::fromString(toStr(v));
    total += rhs[i].asString().size();
  }
  ctx.checkString(total);
  slot = nameSlot(*s.target, false);
  QString& str = slot->stringRef();
  for (int i = n - 1; i >= 0; --i) str.append(rhs[i].asString());
  return true;
}

Flow Interpreter::execFor(const Stmt& s) {
  Value* var = nameSlot(*s.target, true);
  if (!var) raiseError(err::InvalidForVariable);
  Value start = toNumeric(eval(*s.expr));
  Value end = toNumeric(eval(*s.to));
  Value step = s.step ? toNumeric(eval(*s.step)) : Value::fromInteger(1);
  if (start.isNull() || end.isNull() || step.isNull()) raiseError(err::InvalidNull);
  auto integral = [](const Value& v) {
    return v.type() == Value::Type::Integer || v.type() == Value::Type::Long || v.type() == Value::Type::Byte;
  };
  // The variable may move if the loop body declares globals; look it up per pass.
  if (integral(start) && integral(end) && integral(step)) {
    const bool isLong = start.type() == Value::Type::Long || end.type() == Value::Type::Long || step.type() == Value::Type::Long;
    int64_t i = toLong(start);
    const int64_t e = toLong(end);
    const int64_t st = toLong(step);
    while (st >= 0 ? i <= e : i >= e) {
      if (!isLong && i >= -32768 && i <= 32767) *var = Value::fromInteger(int16_t(i));
      else *var = Value::fromLong(int32_t(i));
      const Flow fl = execBlock(s.body);
      if (fl == Flow::ExitFor) return Flow::Normal;
      if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
      tick();
      const Value& cur = var->deref();
      if (cur.type() == Value::Type::Integer) i = cur.asInteger();
      else if (cur.type() == Value::Type::Long) i = cur.asLong();
      else i = toLong(cur);
      i += st;
      if (i > 2147483647LL || i < -2147483648LL) raiseError(err::Overflow);
    }
    // After the last pass the counter holds the first value past the end.
    if (!isLong && i >= -32768 && i <= 32767) *var = Value::fromInteger(int16_t(i));
    else *var = Value::fromLong(int32_t(i));
    return Flow::Normal;
  }
  double i = toDouble(start);
  const double e = toDouble(end);
  const double st = toDouble(step);
  const bool asDouble = true;
  (void)asDouble;
  while (st >= 0 ? i <= e : i >= e) {
    *var = Value::fromDouble(i);
    const Flow fl = execBlock(s.body);
    if (fl == Flow::ExitFor) return Flow::Normal;
    if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
    tick();
    i = toDouble(*var) + st;
  }
  *var = Value::fromDouble(i);
  return Flow::Normal;
}

Flow Interpreter::execForEach(const Stmt& s) {
  Value* var = nameSlot(*s.target, true);
  if (!var) raiseError(err::InvalidForVariable);
  Value coll = eval(*s.expr);
  if (coll.isRef()) coll = Value(coll.deref());
  if (coll.isArray()) {
    // `coll` holds its own reference: changes the body makes to the array go to a copy.
    const ArrayData* a = coll.asArray();
    for (std::size_t i = 0; i < a->items.size(); ++i) {
      *var = a->items[i];
      const Flow fl = execBlock(s.body);
      if (fl == Flow::ExitFor) return Flow::Normal;
      if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
      tick();
    }
    return Flow::Normal;
  }
  if (!coll.isObject() || coll.isNothing()) raiseError(coll.isNothing() ? err::ObjectNotSet : err::NotCollection);
  Ref<Object> keep(coll.asObject());
  const std::vector<Value> items = coll.asObject()->enumerate();
  for (const Value& item : items) {
    *var = item;
    const Flow fl = execBlock(s.body);
    if (fl == Flow::ExitFor) return Flow::Normal;
    if (fl == Flow::ExitProc || fl == Flow::ExitDo) return fl;
    tick();
  }
  return Flow::Normal;
}

Flow Interpreter::execDo(const Stmt& s) {
  while (true) {
    if (s.loopKind == LoopKind::WhileTop && !condition(*s.expr)) break;
    if (s.loopKind == LoopKind::UntilTop && condition(*s.expr)) break;
    const Flow fl = execBlock(s.body);
    if (fl == Flow::ExitDo) break;
    if (fl == Flow::ExitProc || fl == Flow::ExitFor) return fl;
    tick();
    if (s.loopKind == LoopKind::WhileBottom && !condition(*s.expr)) break;
    if (s.loopKind == LoopKind::UntilBottom && condition(*s.expr)) break;
  }
  return Flow::Normal;
}

void Interpreter::execReDim(const Stmt& s) {
  for (const ReDimItem& item : s.redims) {
    std::vector<int32_t> bounds;
    for (const ExprPtr& b : item.bounds) bounds.push_back(toLong(eval(*b)));
    Value* slot = nameSlot(*item.target, true);
    if (!slot) raiseError(err::IllegalAssignment);
    if (slot->isArray()) {
      const ArrayData* cur = slot->asArray();
      if (cur->fixed || cur->locks > 0) raiseError(err::ArrayLocked);
    }
    const auto total = std::size_t(ArrayData::elementCount(bounds, ctx.maxArrayElements));
    if (s.preserve && slot->isArray() && slot->asArray()->rank() > 0) {
      const ArrayData* cur = slot->asArray();
      if (cur->rank() != int(bounds.size())) raiseError(err::SubscriptRange);
      for (int d = 0; d + 1 < cur->rank(); ++d) {
        if (cur->dims[std::size_t(d)].lower != 0 || cur->dims[std::size_t(d)].count != bounds[std::size_t(d)] + 1)
          raiseError(err::SubscriptRange);
      }
      ArrayData* a = slot->arrayForWrite();
      a->dims.back().count = bounds.back() - a->dims.back().lower + 1;
      // Elements cut off are released only once the array is whole again: releasing one
      // can run a Class_Terminate that uses this array.
      std::vector<Value> cut;
      if (total < a->items.size()) {
        cut.assign(std::make_move_iterator(a->items.begin() + qsizetype(total)), std::make_move_iterator(a->items.end()));
      }
      a->items.resize(total);
      continue;
    }
    *slot = ctx.makeArray(bounds);
  }
}

void Interpreter::execErase(const Stmt& s) {
  for (const ReDimItem& item : s.redims) {
    Value* slot = nameSlot(*item.target, false);
    if (!slot || !slot->isArray()) raiseError(err::TypeMismatch);
    if (slot->asArray()->locks > 0) raiseError(err::ArrayLocked);
    if (slot->asArray()->fixed) {
      // The old elements are released after the array is emptied (see ReDim Preserve).
      ArrayData* a = slot->arrayForWrite();
      std::vector<Value> old(a->items.size());
      old.swap(a->items);
    } else {
      *slot = Value::adoptArray(new ArrayData);
    }
  }
}

// ---------------------------------------------------------------------------
// Names and references
// ---------------------------------------------------------------------------

bool Interpreter::lookUpHostMember(GlobalSymbol* g) {
  g->hostGeneration = hostGeneration_;
  g->hostIndex = -1;
  g->hostMember = -1;
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    if (!hosts_[i].globalMembers || !hosts_[i].object) continue;
    const int id = hosts_[i].object->memberId(g->name);
    if (id != kNoMember) {
      g->hostIndex = int(i);
      g->hostMember = id;
      break;
    }
  }
  return g->hostIndex >= 0;
}

// The variable a name stands for, or null when it is not a variable (a procedure, a
// constant, a host member...). With `create`, an undeclared name becomes a variable
// (unless Option Explicit is on: error 500).
Value* Interpreter::nameSlot(const Expr& e, bool create) {
  switch (e.nameKind) {
    case NameKind::Local:
      return &frame_->locals[e.slot].deref();
    case NameKind::Outer:
      return &frame_->outer[e.slot].deref();
    case NameKind::Field:
      if (!frame_->me) raiseError(err::ObjectRequired);
      return &frame_->me->fields[std::size_t(e.slot)];
    case NameKind::Global: {
      GlobalSymbol* g = e.global;
      switch (g->kind) {
        case GlobalSymbol::Kind::Var:
          return g->var;
        case GlobalSymbol::Kind::None:
          if (g->isProvided() || resolveHostMember(g)) return nullptr;
          if (e.slot >= 0 && frame_->proc && frame_->locals) {
            if (explicitNames()) raiseNamedError(err::VariableUndefined, e.displayName);
            return &frame_->locals[e.slot];
          }
          if (!create) return nullptr;
          if (explicitNames()) raiseNamedError(err::VariableUndefined, e.displayName);
          return globals_.makeVariable(g);
        default:
          return nullptr;
      }
    }
    default:
      return nullptr;
  }
}

Value* Interpreter::refOf(const Expr& e, std::vector<ArrayData*>& locks) {
  if (e.parens) return nullptr;
  if (e.kind == ExprKind::Name) {
    if (e.nameKind == NameKind::Local && e.slot == 0 && frame_->proc) return &frame_->locals[0];
    return nameSlot(e, true);
  }
  if (e.kind == ExprKind::Call && e.a->kind == ExprKind::Name && !e.a->parens && !e.args.empty()) {
    Value* var = nameSlot(*e.a, false);
    if (!var || !var->isArray()) return nullptr;
    int32_t idx[8];
    std::vector<int32_t> big;
    int32_t* ix = idx;
    if (e.args.size() > 8) {
      big.resize(e.args.size());
      ix = big.data();
    }
    for (std::size_t i = 0; i < e.args.size(); ++i) {
      if (!e.args[i]) raiseError(err::SubscriptRange);
      ix[i] = toLong(eval(*e.args[i]));
    }
    var = nameSlot(*e.a, false);  // evaluating the subscripts may have moved nothing, but re-read
    if (!var || !var->isArray()) return nullptr;
    ArrayData* a = var->arrayForWrite();
    Value* elem = &a->at(std::span<const int32_t>(ix, e.args.size()));
    ++a->locks;
    ++a->refs;
    locks.push_back(a);
    return elem;
  }
  return nullptr;
}

void Interpreter::unlock(std::vector<ArrayData*>& locks) {
  for (ArrayData* a : locks) {
    --a->locks;
    if (--a->refs == 0) destroyArray(a);
  }
  locks.clear();
}

void Interpreter::evalArgs(const std::vector<ExprPtr>& exprs, ArgBuffer& out, std::vector<ArrayData*>& locks) {
  for (const ExprPtr& a : exprs) {
    if (!a) {
      out.push_back(Value::missing());
      continue;
    }
    if (Value* r = refOf(*a, locks)) {
      out.push_back(Value::ref(r));
      continue;
    }
    Value v = eval(*a);
    if (v.isRef()) v = Value(v.deref());
    out.push_back(std::move(v));
  }
}

// A member access or a call on anything but a live object is error 424, Nothing included
// (91 is for Nothing used as a value).
Object* Interpreter::objectOf(const Value& in) {
  const Value& v = in.deref();
  if (!v.isObject() || !v.asObject()) raiseError(err::ObjectRequired);
  return v.asObject();
}

Object* Interpreter::withObject(const Expr& e) { return objectOf(frame_->locals[e.slot]); }

ObjectRef Interpreter::memberObject(const Expr& site) {
  if (!site.a) return ObjectRef(withObject(site));
  const Value v = eval(*site.a);
  return ObjectRef(objectOf(v));
}

int Interpreter::memberIdCached(const Expr& site, Object* o) {
  if (site.cacheSerial == o->serial()) return site.cacheId;
  const int id = o->memberId(site.name);
  if (id == kNoMember)
    raiseNamedError(err::NoSuchMember, site.displayName);
  site.cacheSerial = o->serial();
  site.cacheId = id;
  return id;
}

// ---------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------

// The truth of a condition; comparisons of Integer and Long operands are decided
// without building a Boolean Variant.
bool Interpreter::condition(const Expr& e) {
  if (e.kind == ExprKind::Binary && e.op >= Op::Eq && e.op <= Op::Ge) {
    Value ta, tb;
    const Value* pa = isVariableOrLiteral(*e.b) ? peek(*e.a, ta) : &(ta = eval(*e.a)).deref();
    const Value* pb = peek(*e.b, tb);
    const auto ka = pa->type(), kb = pb->type();
    const bool intA = ka == Value::Type::Integer || ka == Value::Type::Long;
    const bool intB = kb == Value::Type::Integer || kb == Value::Type::Long;
    if (intA && intB) {
      const int32_t x = ka == Value::Type::Integer ? pa->asInteger() : pa->asLong();
      const int32_t y = kb == Value::Type::Integer ? pb->asInteger() : pb->asLong();
      switch (e.op) {
        case Op::Eq: return x == y;
        case Op::Ne: return x != y;
        case Op::Lt: return x < y;
        case Op::Le: return x <= y;
        case Op::Gt: return x > y;
        default: return x >= y;
      }
    }
    if (pa->isObject() || pb->isObject()) [[unlikely]] return truth(binaryOwned(e.op, *pa, *pb));
    return truth(binaryOp(e.op, *pa, *pb));
  }
  Value tmp;
  return truth(*peek(e, tmp));
}

// An operator with an object operand reads the object's default value, which runs
// script code that may change the variables the operands were borrowed from: the
// operands are copied first.
Value Interpreter::binaryOwned(Op op, const Value& a, const Value& b) {
  const Value ownA(a), ownB(b);
  Value r = binaryOp(op, ownA, ownB);
  if (r.isString()) ctx.checkString(r.asString().size());
  return r;
}

Value Interpreter::eval(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return e.value;
    case ExprKind::Name:
      return evalName(e);
    case ExprKind::Call:
      return evalCall(e, false);
    case ExprKind::Member:
      return evalMember(e);
    case ExprKind::Unary: {
      const Value a = eval(*e.a);
      return unaryOp(e.op, a);
    }
    case ExprKind::Binary: {
      // Operands that are variables or literals are read in place, without a copy. The
      // left one only when the right one cannot run code that changes it.
      Value ta, tb;
      const Value* pa = isVariableOrLiteral(*e.b) ? peek(*e.a, ta) : &(ta = eval(*e.a)).deref();
      const Value* pb = peek(*e.b, tb);
      if (pa->isObject() || pb->isObject()) [[unlikely]] return binaryOwned(e.op, *pa, *pb);
      if (e.op == Op::Concat && pa->isString() && pb->isString()) {
        ctx.checkString(pa->asString().size() + pb->asString().size());
        return Value::fromString(pa->asString() + pb->asString());
      }
      Value r = binaryOp(e.op, *pa, *pb);
      if (r.isString()) ctx.checkString(r.asString().size());
      return r;
    }
    case ExprKind::Me:
      if (!frame_->me) raiseError(err::ObjectRequired);
      return Value::fromObject(frame_->me);
    case ExprKind::New:
      return newInstance(e.name);
  }
  return Value();
}

Value Interpreter::evalName(const Expr& e) {
  switch (e.nameKind) {
    case NameKind::Local:
      return frame_->locals[e.slot].deref();
    case NameKind::Outer:
      return frame_->outer[e.slot].deref();
    case NameKind::Field:
      if (!frame_->me) raiseError(err::ObjectRequired);
      return frame_->me->fields[std::size_t(e.slot)];
    case NameKind::ClassProc: {
      if (!frame_->me) raiseError(err::ObjectRequired);
      return invokeClassMember(frame_->me, e.slot, Invoke::Get, {});
    }
    case NameKind::Global:
      if (e.global->kind == GlobalSymbol::Kind::Var) return *e.global->var;
      return callGlobal(e.global, e, {}, false, nullptr);
    default:
      raiseError(err::VariableUndefined);
  }
}

void Interpreter::evalCallNoArgs(const Expr& t) {
  if (t.kind == ExprKind::Name && t.nameKind == NameKind::Global) {
    callGlobal(t.global, t, {}, true, nullptr);
    return;
  }
  if (t.kind == ExprKind::Name && t.nameKind == NameKind::ClassProc) {
    if (!frame_->me) raiseError(err::ObjectRequired);
    invokeClassMember(frame_->me, t.slot, Invoke::Method, {});
    return;
  }
  Value v = eval(t);
  const Value& d = v.deref();
  if (d.isObject()) {
    Object* o = objectOf(d);
    Ref<Object> keep(o);
    o->invoke(kDefaultMember, Invoke::Method, {});
    return;
  }
  raiseError(err::TypeMismatch);
}

Value Interpreter::callGlobal(GlobalSymbol* g, const Expr& site, std::span<Value> args, bool discard, Value* /*implicitSlot*/) {
  switch (g->kind) {
    case GlobalSymbol::Kind::Var:
      if (args.empty()) return *g->var;
      return indexValue(*g->var, args);
    case GlobalSymbol::Kind::Const:
      if (args.empty()) return g->constValue;
      return indexValue(g->constValue, args);
    case GlobalSymbol::Kind::Proc:
      return callProcedure(g->proc, nullptr, args);
    case GlobalSymbol::Kind::Object: {
      if (args.empty()) return Value::fromObject(g->object.get());
      derefAll(args);
      ObjectRef keep = g->object;
      return keep->invoke(kDefaultMember, discard ? Invoke::Method : Invoke::Get, args);
    }
    case GlobalSymbol::Kind::Class:
      raiseError(err::TypeMismatch);
    case GlobalSymbol::Kind::None:
      break;
  }
  if (g->builtinConst && args.empty()) return *g->builtinConst;
  if (g->engineFunction != EngineFunction::None) return callEngineFunction(g->engineFunction, args);
  if (g->builtin >= 0) return callBuiltin(g->builtin, args);
  if (resolveHostMember(g)) {
    derefAll(args);
    ObjectRef keep = hosts_[std::size_t(g->hostIndex)].object;
    return keep->invoke(g->hostMember, discard ? Invoke::Method : Invoke::Get, args);
  }
  // An implicit local of the running procedure.
  if (site.slot >= 0 && frame_->proc && site.kind == ExprKind::Name) {
    if (explicitNames())
      raiseNamedError(err::VariableUndefined, site.displayName);
    Value& v = frame_->locals[site.slot];
    if (args.empty()) return v.deref();
    return indexValue(v.deref(), args);
  }
  if (explicitNames())
    raiseNamedError(err::VariableUndefined, site.displayName);
  if (!args.empty() || discard)
    raiseNamedError(err::TypeMismatch, site.displayName);
  return Value();
}

Value Interpreter::callBuiltin(int index, std::span<Value> args) {
  const BuiltinEntry& b = builtins_->at(index);
  const int n = int(args.size());
  if (n < b.minArgs || (b.maxArgs >= 0 && n > b.maxArgs)) raiseError(err::WrongArgCount);
  derefAll(args);
  Value r = b.fn(ctx, args);
  if (r.isString()) ctx.checkString(r.asString().size());
  return r;
}

Value Interpreter::indexValue(const Value& in, std::span<Value> args) {
  const Value& v = in.deref();
  if (v.isArray()) {
    int32_t idx[8];
    std::vector<int32_t> big;
    int32_t* ix = idx;
    if (args.size() > 8) {
      big.resize(args.size());
      ix = big.data();
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i].deref().isMissing()) raiseError(err::SubscriptRange);
      ix[i] = toLong(args[i].deref());
    }
    // Converting a subscript can run script code that changes the variable.
    if (!v.isArray()) raiseError(err::TypeMismatch);
    return v.asArray()->at(std::span<const int32_t>(ix, args.size()));
  }
  if (v.isObject()) {
    Object* o = objectOf(v);
    Ref<Object> keep(o);
    if (dynamic_cast<ClassInstance*>(o) == nullptr) derefAll(args);
    return o->invoke(kDefaultMember, Invoke::Get, args);
  }
  raiseError(err::TypeMismatch);
}

Value Interpreter::evalCall(const Expr& e, bool discard) {
  const Expr& t = *e.a;
  // Elements of arrays held in script variables: the commonest call-shaped expression.
  if (t.kind == ExprKind::Name && e.args.size() <= 8 && arrayVariable(t)) {
    int32_t ix[8];
    for (std::size_t i = 0; i < e.args.size(); ++i) {
      if (!e.args[i]) raiseError(err::SubscriptRange);
      Value tmp;
      ix[i] = subscript(*peek(*e.args[i], tmp));
    }
    Value* arr = arrayVariable(t);  // the subscripts may have run code
    if (!arr) raiseError(err::TypeMismatch);
    return arr->asArray()->at(std::span<const int32_t>(ix, e.args.size()));
  }
  ArgBuffer args;
  std::vector<ArrayData*> locks;
  struct Unlock {
    Interpreter* in;
    std::vector<ArrayData*>& l;
    ~Unlock() {
      if (!l.empty()) in->unlock(l);
    }
  } unlockGuard{this, locks};
  if (t.kind == ExprKind::Name) {
    switch (t.nameKind) {
      case NameKind::Local:
      case NameKind::Outer:
      case NameKind::Field: {
        evalArgs(e.args, args, locks);
        derefAll(args);
        Value* slot = nameSlot(t, false);
        if (!slot) raiseError(err::TypeMismatch);
        return indexValue(*slot, args);
      }
      case NameKind::ClassProc:
        if (!frame_->me) raiseError(err::ObjectRequired);
        evalArgs(e.args, args, locks);
        return invokeClassMember(frame_->me, t.slot, discard ? Invoke::Method : Invoke::Get, args);
      case NameKind::Global:
        // Script variables and arrays: subscripts are values.
        evalArgs(e.args, args, locks);
        return callGlobal(t.global, t, args, discard, nullptr);
      default:
        raiseError(err::TypeMismatch);
    }
  }
  if (t.kind == ExprKind::Member) {
    const ObjectRef o = memberObject(t);
    const int id = memberIdCached(t, o.get());
    evalArgs(e.args, args, locks);
    if (dynamic_cast<ClassInstance*>(o.get()) == nullptr) derefAll(args);
    return o->invoke(id, discard ? Invoke::Method : Invoke::Get, args);
  }
  Value target = eval(t);
  evalArgs(e.args, args, locks);
  derefAll(args);
  return indexValue(target, args);
}

Value Interpreter::evalMember(const Expr& e) {
  const ObjectRef o = memberObject(e);
  const int id = memberIdCached(e, o.get());
  return o->invoke(id, Invoke::Get, {});
}

Value Interpreter::newInstance(const QString& lowerClass) {
  GlobalSymbol* g = globals_.symbol(lowerClass);
  if (g->kind != GlobalSymbol::Kind::Class) raiseNamedError(err::ClassNotDefined, lowerClass);
  ClassDef* c = g->cls;
  Ref<ClassInstance> inst(new ClassInstance(this, c));
  for (std::size_t i = 0; i < c->fields.size(); ++i) {
    const FieldDef& f = c->fields[i];
    if (!f.bounds.empty()) {
      inst->fields[i] = ctx.makeArray(f.bounds);
      inst->fields[i].arrayForWrite()->fixed = true;
    } else if (f.isArray) {
      inst->fields[i] = Value::adoptArray(new ArrayData);
    }
  }
  if (c->initialize) callProcedure(c->initialize, inst.get(), {});
  return Value::fromObject(inst.get());
}

// ---------------------------------------------------------------------------
// Assignment
// ---------------------------------------------------------------------------

void Interpreter::assign(const Expr& target, Value v, bool isSet) {
  if (v.isRef()) v = Value(v.deref());
  if (!isSet && v.isObject()) v = defaultValue(v);
  if (v.isString()) ctx.checkString(v.asString().size());
  const Invoke kind = isSet ? Invoke::Set : Invoke::Let;
  switch (target.kind) {
    case ExprKind::Name: {
      if (target.nameKind == NameKind::Local && target.slot == 0 && frame_->proc) {
        frame_->locals[0] = std::move(v);
        return;
      }
      if (target.nameKind == NameKind::ClassProc) {
        if (!frame_->me) raiseError(err::ObjectRequired);
        Value arg[1] = {std::move(v)};
        invokeClassMember(frame_->me, target.slot, kind, arg);
        return;
      }
      if (Value* slot = nameSlot(target, true)) {
        *slot = std::move(v);
        return;
      }
      GlobalSymbol* g = target.global;
      if (g && g->kind == GlobalSymbol::Kind::None && resolveHostMember(g)) {
        Value arg[1] = {std::move(v)};
        ObjectRef keep = hosts_[std::size_t(g->hostIndex)].object;
        keep->invoke(g->hostMember, kind, arg);
        return;
      }
      raiseError(err::IllegalAssignment);
    }
    case ExprKind::Member: {
      const ObjectRef o = memberObject(target);
      const int id = memberIdCached(target, o.get());
      Value arg[1] = {std::move(v)};
      o->invoke(id, kind, arg);
      return;
    }
    case ExprKind::Call: {
      const Expr& t = *target.a;
      if (t.kind == ExprKind::Name && target.args.size() <= 8 && arrayVariable(t)) {
        int32_t ix[8];
        for (std::size_t i = 0; i < target.args.size(); ++i) {
          if (!target.args[i]) raiseError(err::SubscriptRange);
          Value tmp;
          ix[i] = subscript(*peek(*target.args[i], tmp));
        }
        if (Value* arr = arrayVariable(t)) {
          arr->arrayForWrite()->at(std::span<const int32_t>(ix, target.args.size())) = std::move(v);
          return;
        }
      }
      ArgBuffer args;
      for (const ExprPtr& a : target.args) {
        if (!a) {
          args.push_back(Value::missing());
          continue;
        }
        Value x = eval(*a);
        if (x.isRef()) x = Value(x.deref());
        args.push_back(std::move(x));
      }
      if (t.kind == ExprKind::Name) {
        if (t.nameKind == NameKind::ClassProc) {
          if (!frame_->me) raiseError(err::ObjectRequired);
          args.push_back(std::move(v));
          invokeClassMember(frame_->me, t.slot, kind, args.span());
          return;
        }
        Value* slot = nameSlot(t, false);
        if (slot) {
          if (slot->isArray()) {
            int32_t idx[8];
            std::vector<int32_t> big;
            int32_t* ix = idx;
            if (args.size() > 8) {
              big.resize(args.size());
              ix = big.data();
            }
            for (std::size_t i = 0; i < args.size(); ++i) {
              if (args[i].isMissing()) raiseError(err::SubscriptRange);
              ix[i] = toLong(args[i]);
            }
            // Converting a subscript can run script code that changes the variable.
            slot = nameSlot(t, false);
            if (!slot || !slot->isArray()) raiseError(err::TypeMismatch);
            ArrayData* a = slot->arrayForWrite();
            a->at(std::span<const int32_t>(ix, args.size())) = std::move(v);
            return;
          }
          if (slot->isObject()) {
            Object* o = objectOf(*slot);
            Ref<Object> keep(o);
            args.push_back(std::move(v));
            o->invoke(kDefaultMember, kind, args);
            return;
          }
          raiseError(err::TypeMismatch);
        }
        GlobalSymbol* g = t.global;
        if (g && g->kind == GlobalSymbol::Kind::Object) {
          ObjectRef keep = g->object;
          args.push_back(std::move(v));
          keep->invoke(kDefaultMember, kind, args);
          return;
        }
        if (g && g->kind == GlobalSymbol::Kind::None && resolveHostMember(g)) {
          ObjectRef keep = hosts_[std::size_t(g->hostIndex)].object;
          args.push_back(std::move(v));
          keep->invoke(g->hostMember, kind, args);
          return;
        }
        raiseError(err::IllegalAssignment);
      }
      if (t.kind == ExprKind::Member) {
        const ObjectRef o = memberObject(t);
        const int id = memberIdCached(t, o.get());
        args.push_back(std::move(v));
        o->invoke(id, kind, args);
        return;
      }
      Value base = eval(t);
      Object* o = objectOf(base);
      Ref<Object> keep(o);
      args.push_back(std::move(v));
      o->invoke(kDefaultMember, kind, args);
      return;
    }
    default:
      raiseError(err::IllegalAssignment);
  }
}

// ---------------------------------------------------------------------------
// Class members
// ---------------------------------------------------------------------------

// Runs a call that the host makes into a script object. From inside a run it goes
// straight through; from the host, outside any run, it gets a budget and a stack base of
// its own and a time-out comes back as an ordinary run-time error.
template <class Call>
Value Interpreter::runFromOutside(Call&& call) {
  if (runDepth_ > 0) return call();
  char here = 0;
  deadline_ = std::chrono::steady_clock::now() + timeBudget;
  ticks_ = 0;
  stackBase_ = &here;
  ++runDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{runDepth_};
  try {
    return call();
  } catch (const ScriptAbort& a) {
    throw ScriptError(a.number);
  }
}

// A member call on a script object.
Value Interpreter::invokeFromOutside(ClassInstance* self, int id, Invoke kind, std::span<Value> args) {
  return runFromOutside([&] { return invokeClassMember(self, id, kind, args); });
}

// A procedure the script holds as an object (GetRef).
Value Interpreter::callFromObject(Procedure* p, std::span<Value> args) {
  return runFromOutside([&] { return callProcedure(p, nullptr, args); });
}

Value Interpreter::invokeClassMember(ClassInstance* self, int id, Invoke kind, std::span<Value> args) {
  ClassDef* c = self->cls;
  if (id == kDefaultMember) id = c->defaultMember;
  if (id < 1 || id > int(c->members.size())) raiseError(err::NoSuchMember);
  const ClassDef::Member& m = c->members[std::size_t(id - 1)];
  if (!m.isPublic && (!frame_ || frame_->me != self)) raiseError(err::NoSuchMember);
  Ref<Object> keep(self);
  const bool assigning = kind == Invoke::Let || kind == Invoke::Set;
  if (m.field >= 0) {
    Value& f = self->fields[std::size_t(m.field)];
    if (!assigning) {
      if (args.empty()) return f;
      derefAll(args);
      return indexValue(f, args);
    }
    Value v = args.back().deref();
    if (kind == Invoke::Let && v.isObject()) v = defaultValue(v);
    if (args.size() == 1) {
      f = std::move(v);
      return Value();
    }
    std::vector<int32_t> ix;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) ix.push_back(toLong(args[i].deref()));
    if (!f.isArray()) raiseError(err::TypeMismatch);
    f.arrayForWrite()->at(ix) = std::move(v);
    return Value();
  }
  Procedure* p = nullptr;
  if (kind == Invoke::Let) p = m.let;
  else if (kind == Invoke::Set) p = m.set ? m.set : nullptr;
  else p = m.get;
  if (!p) raiseError(err::NoSuchMember);
  if (assigning) {
    // The assigned value is always passed by value.
    Value v = args.back().deref();
    args.back() = std::move(v);
  }
  return callProcedure(p, self, args);
}

void Interpreter::terminateInstance(ClassInstance* self) noexcept {
  try {
    // Class_Terminate runs with its own error state; nothing it raises escapes.
    const int savedNumber = errNumber;
    const QString savedDesc = errDescription;
    const QString savedSource = errSource;
    const bool savedLocated = errorLocated_;
    try {
      callProcedure(self->cls->terminate, self, {});
    } catch (...) {
    }
    errNumber = savedNumber;
    errDescription = savedDesc;
    errSource = savedSource;
    errorLocated_ = savedLocated;
  } catch (...) {
  }
}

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
