// Frames and calls: the locals stack, running the main code of a program and the
// script's procedures, arguments (ByRef as references, ByVal as values), and the
// limits on depth, stack and time.
#include "script/interpreter.h"

#include "script/interpreter_inline.h"

namespace turnavi::script {

namespace {

constexpr std::size_t kChunkSize = 1024;
// The first chunk is smaller: most runs never need more, and each of a chunk's 4 KB
// pages is written (every Value made Empty) when the chunk is made, a page fault each
// at start-up. Deeper stacks go on in chunks of kChunkSize.
constexpr std::size_t kFirstChunkSize = 256;

}  // namespace

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

Value* Interpreter::allocLocalsSlow(std::size_t n) {
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<Value[]>(kFirstChunkSize));
    chunkSizes_.push_back(kFirstChunkSize);
  } else if (top_ + n > chunkSizes_[chunk_]) {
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
  switchChunk(chunk_, top_);
  return allocLocals(n);
}

void Interpreter::switchChunk(std::size_t chunk, std::size_t top) {
  chunk_ = chunk;
  top_ = top;
  chunkBase_ = chunks_.empty() ? nullptr : chunks_[chunk].get();
  chunkEnd_ = chunks_.empty() ? 0 : chunkSizes_[chunk];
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
  const FrameExit cleanup{this, &f, locals, main->frameSize, savedChunk, savedTop, false, locals_};
  frame_ = &f;
  locals_ = locals;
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

void Interpreter::stopRequested() { throw ScriptAbort{err::TimeBudget}; }

Interpreter::RunBudget::RunBudget(Interpreter* in) {
  in->stop_.store(0, std::memory_order_relaxed);
  const auto now = std::chrono::steady_clock::now();
  // A budget too large for the clock's range never runs out.
  const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::time_point::max() - now);
  const auto budget = std::max(std::chrono::milliseconds(0), std::min(in->timeBudget, room));
  ticket = Watchdog::arm(now + budget, &in->stop_);
  charged = setChargedContext(&in->ctx);
}

Interpreter::RunBudget::~RunBudget() {
  setChargedContext(charged);
  Watchdog::disarm(ticket);
}

// Whether a call's target names one of the script's procedures: such a call is never an
// element that could be passed by reference.
static bool isProcedureCall(const Expr& t) {
  return t.kind == ExprKind::Name && t.nameKind == NameKind::Global && t.global->kind == GlobalSymbol::Kind::Proc;
}

// One argument of a call: a skipped one as the missing-argument value, a variable or an
// array element as a reference to it (the callee decides ByRef or ByVal), anything else
// as its value.
// Written into `out`, an Empty slot (a new frame's parameter, or a fresh value).
[[gnu::always_inline]] inline void Interpreter::argumentInto(Value& out, const Expr* a, std::vector<ArrayData*>& locks) {
  if (!a) {
    out = Value::missing();
    return;
  }
  if (a->kind == ExprKind::Name && !a->parens) {
    // The commonest shapes without variable()'s full resolution: a local (not a
    // function's result) and a global variable.
    if (a->nameKind == NameKind::Local && a->slot != 0) {
      out = Value::ref(&locals_[a->slot].deref());
      return;
    }
    if (a->nameKind == NameKind::Global && a->global->kind == GlobalSymbol::Kind::Var) {
      out = Value::ref(a->global->var);
      return;
    }
    if (Value* r = variable(*a)) {
      out = Value::ref(r);
      return;
    }
  } else if (a->kind == ExprKind::Call && !a->parens && !isProcedureCall(*a->a)) {
    if (Value* r = elementReference(*a, locks)) {
      out = Value::ref(r);
      return;
    }
  } else if (a->kind == ExprKind::Binary) {
    // `n - 1`: an operator on variables and literals computed straight into the slot
    // when both are numbers; anything else (and a result out of range) through eval.
    if (a->left != Operand::Eval && a->right != Operand::Eval) {
      const Value* x = operand(*a->a, a->left);
      const Value* y = operand(*a->b, a->right);
      if (x && y && numBinary(a->op, *x, *y, out)) return;
    }
  } else if (a->kind == ExprKind::Literal) {
    out = a->value;
    return;
  }
  out = eval(*a);
  if (out.isRef()) out = Value(out.deref());
}

Value Interpreter::argument(const Expr* a, std::vector<ArrayData*>& locks) {
  Value v;
  argumentInto(v, a, locks);
  return v;
}

// Gives back what a call took, in this order: Me's hold, the frame's locals (cleared:
// releasing what they held may run a Class_Terminate), the frame itself, the call
// depth, the frame's slice of the locals stack, then the array elements lent to it.
[[gnu::always_inline]] inline void Interpreter::leaveCall(const Frame& f, int n, std::size_t savedChunk,
                                                          std::size_t savedTop, std::size_t lockMark,
                                                          Value* parentLocals) noexcept {
  if (f.me) f.me->release();
  for (int i = 0; i < n; ++i) f.locals[i].clear();
  frame_ = f.parent;
  locals_ = parentLocals;
  --depth_;
  restoreStack(savedChunk, savedTop);
  if (lent_.size() != lockMark) [[unlikely]] unlockLent(lockMark);
}

// The same for a call that ends by an error (kept out of the hot path).
[[gnu::noinline]] void Interpreter::leaveCallFailed(const Frame& f, int n, std::size_t savedChunk,
                                                    std::size_t savedTop, std::size_t lockMark,
                                                    Value* parentLocals) noexcept {
  leaveCall(f, n, savedChunk, savedTop, lockMark, parentLocals);
}

// A call refused on entry (too deep, out of C++ stack, out of time): the frame is given
// back first, then the error is raised in the caller.
[[gnu::noinline]] void Interpreter::refuseCall(const Frame& f, int n, std::size_t savedChunk, std::size_t savedTop,
                                               std::size_t lockMark, Value* parentLocals, bool stackTooDeep) {
  const bool tooDeep = depth_ > maxCallDepth || stackTooDeep;
  leaveCall(f, n, savedChunk, savedTop, lockMark, parentLocals);
  if (tooDeep) raiseError(err::OutOfStack);
  stopRequested();  // the stop flag was up
}

// Runs a procedure whose frame is allocated and holds the arguments (slots 1..n; a ByRef
// argument as a reference to the caller's variable). Gives the frame back however it
// ends. The normal way out is straight-line code; an error leaves through the handlers,
// so a call sets up no guard objects.
[[gnu::always_inline]] inline Value Interpreter::runProcedure(Procedure* p, ClassInstance* me, Value* locals,
                                                             std::size_t savedChunk, std::size_t savedTop,
                                                             std::size_t lockMark) {
  Frame f;
  f.proc = p;
  f.locals = locals;
  f.me = me;
  f.parent = frame_;
  f.line = p->line;
  const int n = p->frameSize;
  Value* const parentLocals = locals_;
  ++depth_;
  frame_ = &f;
  locals_ = locals;
  if (me) me->addRef();  // Me lives while its method runs (the caller holds it too)
  // Depth, C++ stack and time in one test on the way in.
  char here = 0;
  const bool stackTooDeep = stackBase_ && stackBase_ - &here > kStackLimit;
  if ((depth_ > maxCallDepth) | stackTooDeep | (stop_.load(std::memory_order_relaxed) != 0)) [[unlikely]]
    refuseCall(f, n, savedChunk, savedTop, lockMark, parentLocals, stackTooDeep);
  if (p->hasByValParams || !p->fixedArrays.empty()) [[unlikely]] {
    try {
      prepareFrame(p, locals);
    } catch (...) {
      leaveCallFailed(f, n, savedChunk, savedTop, lockMark, parentLocals);
      throw;
    }
  }
  try {
    runBody(p->body);
  } catch (const ScriptError&) {
    locateError(f);
    leaveCallFailed(f, n, savedChunk, savedTop, lockMark, parentLocals);
    throw;
  } catch (const ScriptAbort&) {
    locateError(f);
    leaveCallFailed(f, n, savedChunk, savedTop, lockMark, parentLocals);
    throw;
  } catch (...) {
    leaveCallFailed(f, n, savedChunk, savedTop, lockMark, parentLocals);
    throw;
  }
  Value result(std::move(locals[0]));
  leaveCall(f, n, savedChunk, savedTop, lockMark, parentLocals);
  return result;
}

// A procedure's body. A body of one statement (the commonest: one If, one assignment)
// runs without the block's loop: a new frame never starts under On Error Resume Next,
// and a statement that turns it on has no statement after it in this block to resume at.
[[gnu::always_inline]] inline void Interpreter::runBody(const Block& body) {
  if (body.size() == 1) {
    const Stmt& only = *body[0];
    frame_->line = only.line;
    frame_->column = only.column;
    exec(only);
    return;
  }
  execBlock(body);
}

// What a frame needs beyond its arguments: a reference stays only where the parameter
// is ByRef (a ByVal parameter takes the value the variable has now, after every
// argument was evaluated), and the procedure's fixed-size local arrays.
void Interpreter::prepareFrame(Procedure* p, Value* locals) {
  if (p->hasByValParams) {
    for (std::size_t i = 0; i < p->params.size(); ++i) {
      Value& a = locals[i + 1];
      if (a.isRef() && !p->params[i].byRef) a = Value(a.deref());
    }
  }
  for (const auto& fa : p->fixedArrays) {
    if (fa.second.size() == 1 && fa.second[0] == -2) {
      locals[fa.first] = Value::adoptArray(new ArrayData);
    } else {
      locals[fa.first] = ctx.makeArray(fa.second);
      locals[fa.first].arrayForWrite()->fixed = true;
    }
  }
}

Value Interpreter::callProcedure(Procedure* p, ClassInstance* me, std::span<Value> args) {
  if (args.size() != p->params.size()) raiseError(err::WrongArgCount);
  const std::size_t savedChunk = chunk_;
  const std::size_t savedTop = top_;
  Value* locals = allocLocals(std::size_t(p->frameSize));
  for (std::size_t i = 0; i < args.size(); ++i) locals[i + 1] = args[i];
  return runProcedure(p, me, locals, savedChunk, savedTop, lent_.size());
}

// A call of a script procedure whose arguments are expressions: they are evaluated
// straight into the new frame, as evalArgs would evaluate them (a variable or an array
// element as a reference, anything else as a value). Array elements passed ByRef stay
// locked until the call ends (on the interpreter's stack of lent arrays, above the mark
// taken here).
Value Interpreter::callWithArgs(Procedure* p, ClassInstance* me, const std::vector<ExprPtr>& exprs) {
  const std::size_t savedChunk = chunk_;
  const std::size_t savedTop = top_;
  const std::size_t lockMark = lent_.size();
  const int n = p->frameSize;
  Value* locals = allocLocals(std::size_t(n));
  try {
    for (std::size_t i = 0; i < exprs.size(); ++i) argumentInto(locals[i + 1], exprs[i].get(), lent_);
  } catch (...) {  // an argument failed: the frame never ran
    for (int i = 0; i < n; ++i) locals[i].clear();
    restoreStack(savedChunk, savedTop);
    if (lent_.size() != lockMark) unlockLent(lockMark);
    throw;
  }
  return runProcedure(p, me, locals, savedChunk, savedTop, lockMark);
}

// Unlocks the arrays lent above `mark`.
void Interpreter::unlockLent(std::size_t mark) noexcept {
  // In the order they were lent, as a list of the call's own would be; a call that a
  // Class_Terminate makes on the way lends and unlocks above the end.
  for (std::size_t i = mark; i < lent_.size(); ++i) {
    ArrayData* a = lent_[i];
    --a->locks;
    if (--a->refs == 0) destroyArray(a);
  }
  lent_.resize(mark);
}

void Interpreter::unlock(std::vector<ArrayData*>& locks) {
  for (ArrayData* a : locks) {
    --a->locks;
    if (--a->refs == 0) destroyArray(a);
  }
  locks.clear();
}

void Interpreter::evalArgs(const std::vector<ExprPtr>& exprs, ArgBuffer& out, std::vector<ArrayData*>& locks) {
  for (const ExprPtr& a : exprs) out.push_back(argument(a.get(), locks));
}

}  // namespace turnavi::script
