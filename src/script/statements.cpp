// Running statements: blocks with On Error Resume Next, assignment statements,
// If/Select, the loops, With, ReDim and Erase.
#include "script/interpreter.h"

#include "script/interpreter_inline.h"
#include "script/ops.h"

namespace turnavi::script {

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
    case StmtKind::Call:
      execCall(s);
      return Flow::Normal;
    case StmtKind::Assign: {
      const Expr& x = *s.expr;
      if (x.kind == ExprKind::Binary) {
        // A tree of number operators into a variable: computed and stored without a
        // Variant in between.
        if (x.inPlace && assignNumbers(*s.target, x)) return Flow::Normal;
        if (x.op == Op::Concat && appendInPlace(s)) return Flow::Normal;
      }
      Value v = eval(x);
      // A number or a Boolean into a variable or an element of an array variable:
      // nothing to convert, check or call.
      if (v.type() < Value::Type::Ref) {
        if (Value* slot = variableSlot(*s.target)) {
          *slot = std::move(v);
          return Flow::Normal;
        }
        if (s.target->shape == TargetShape::Element)
          if (Value* elem = elementForWrite(*s.target)) {
            *elem = std::move(v);
            return Flow::Normal;
          }
      }
      assign(*s.target, std::move(v), false);
      return Flow::Normal;
    }
    case StmtKind::If: {
      const Block& b = (frame_->resumeNext ? conditionResuming(s) : condition(*s.expr)) ? s.body : s.elseBody;
      return execBody(b);
    }
    case StmtKind::For:
      return execFor(s);
    case StmtKind::Do:
      return execDo(s);
    case StmtKind::Exit:
      switch (s.exitKind) {
        case ExitKind::Do: return Flow::ExitDo;
        case ExitKind::For: return Flow::ExitFor;
        default: return Flow::ExitProc;
      }
    default:
      return execOther(s);
  }
}

// The statements that are not the hot few of exec(), out of line so exec() stays small.
Flow Interpreter::execOther(const Stmt& s) {
  switch (s.kind) {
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
    case StmtKind::Select:
      return execSelect(s);
    case StmtKind::ForEach:
      return execForEach(s);
    case StmtKind::With:
      return execWith(s);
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

void Interpreter::execCall(const Stmt& s) {
  if (s.expr) {  // Eval
    evalResult_ = eval(*s.expr);
    if (evalResult_.isRef()) evalResult_ = Value(evalResult_.deref());
    return;
  }
  const Expr& t = *s.target;
  if (t.kind == ExprKind::Call) {
    // `Bump total, i` and `o.Add n` take the direct paths their expressions take.
    if (Procedure* p = directProcedure(t)) {
      callWithArgs(p, nullptr, t.args);
      return;
    }
    if (t.a->kind == ExprKind::Member) {
      evalMemberCall(t, true);
      return;
    }
    evalCall(t, true);
  } else if (t.kind == ExprKind::Member) {
    evalMember(t, Invoke::Method);
  } else {
    // A bare name as a statement: a call without arguments.
    evalCallNoArgs(t);
  }
}

// An If's condition under On Error Resume Next: a failing condition resumes with the
// next statement, which is the first one of the Then part.
bool Interpreter::conditionResuming(const Stmt& s) {
  try {
    Value tmp;
    return truth(*peek(*s.expr, tmp));
  } catch (const ScriptError& e) {
    setErr(e);
    errorLocated_ = false;
    return true;
  }
}

// Select Case whose Cases are all literals: testing them runs no code, so the selector
// is read where it is (a variable, an element of an array variable) rather than copied.
// An object is copied: comparing it reads its default value, which runs script code.
Flow Interpreter::execSelectLiteral(const Stmt& s) {
  const Expr& t = *s.target;
  Value own;
  const Value* subject = nullptr;
  if (t.kind == ExprKind::Name) subject = variableSlot(t);
  else if (t.kind == ExprKind::Call) subject = elementInPlace(t);
  if (!subject) {
    own = eval(t);
    subject = &own.deref();
  }
  if (subject->isObject()) {
    own = Value(*subject);
    subject = &own;
  }
  const Value::Type st = subject->type();
  const bool intS = st == Value::Type::Integer || st == Value::Type::Long;
  for (const CaseClause& c : s.cases) {
    if (c.isElse) return execBlock(c.body);
    for (const ExprPtr& e : c.values) {
      // Two texts and two Integers or Longs are compared as `=` compares them (texts by
      // code unit); anything else through the operator.
      const Value& v = e->value;
      const Value::Type vt = v.type();
      bool hit;
      if (st == Value::Type::String && vt == Value::Type::String) {
        hit = subject->asString() == v.asString();
      } else if (intS && (vt == Value::Type::Integer || vt == Value::Type::Long)) {
        const int32_t a = st == Value::Type::Integer ? subject->asInteger() : subject->asLong();
        const int32_t b = vt == Value::Type::Integer ? v.asInteger() : v.asLong();
        hit = a == b;
      } else {
        const Value r = binaryOp(Op::Eq, *subject, v);
        hit = r.type() == Value::Type::Boolean && r.asBool();
      }
      if (hit) return execBlock(c.body);
    }
  }
  return Flow::Normal;
}

Flow Interpreter::execSelect(const Stmt& s) {
  if (s.literalCases) return execSelectLiteral(s);
  Value subject = eval(*s.target);
  if (subject.isRef()) subject = Value(subject.deref());
  const Value::Type st = subject.type();
  for (const CaseClause& c : s.cases) {
    bool hit = c.isElse;
    for (std::size_t i = 0; !hit && i < c.values.size(); ++i) {
      // A literal is compared in place; two texts and two Integers or Longs are compared
      // as `=` compares them (texts by code unit) without the general operator.
      const Expr& e = *c.values[i];
      Value computed;
      const Value* v = &e.value;
      if (e.kind != ExprKind::Literal) {
        computed = eval(e);
        v = &computed.deref();
      }
      const Value::Type vt = v->type();
      if (st == Value::Type::String && vt == Value::Type::String) {
        hit = subject.asString() == v->asString();
      } else if ((st == Value::Type::Integer || st == Value::Type::Long) &&
                 (vt == Value::Type::Integer || vt == Value::Type::Long)) {
        const int32_t a = st == Value::Type::Integer ? subject.asInteger() : subject.asLong();
        const int32_t b = vt == Value::Type::Integer ? v->asInteger() : v->asLong();
        hit = a == b;
      } else {
        const Value r = binaryOp(Op::Eq, subject, *v);
        hit = r.type() == Value::Type::Boolean && r.asBool();
      }
    }
    if (hit) return execBlock(c.body);
  }
  return Flow::Normal;
}

Flow Interpreter::execWith(const Stmt& s) {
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

namespace {

// Whether evaluating `e` can run script code or touch objects (calls, members, New).
bool isPlainOperand(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return true;
    case ExprKind::Name:
      if (e.nameKind == NameKind::Global) {
        // A variable, a constant of the script or one the language provides (vbLf,
        // vbCrLf, ...): reading it runs nothing.
        const GlobalSymbol& g = *e.global;
        return g.kind == GlobalSymbol::Kind::Var || g.kind == GlobalSymbol::Kind::Const ||
               (g.kind == GlobalSymbol::Kind::None && g.builtinConst);
      }
      return e.nameKind == NameKind::Local || e.nameKind == NameKind::Outer || e.nameKind == NameKind::Field;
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
  // Only the appended part is new memory.
  ctx.checkLength(total);
  ctx.charge((total - slot->asString().size()) * qsizetype(sizeof(char16_t)));
  slot = nameSlot(*s.target, false);
  QString& str = slot->stringRef();
  for (int i = n - 1; i >= 0; --i) str.append(rhs[i].asString());
  return true;
}

namespace {

// How a loop's body ended, seen from the loop: its own Exit ends the loop (Done), any
// other Exit leaves the loop and goes on outwards (Leave), else the loop goes on.
enum class LoopStep : uint8_t { Next, Done, Leave };

inline LoopStep afterBody(Flow fl, Flow ownExit) {
  if (fl == Flow::Normal) return LoopStep::Next;
  return fl == ownExit ? LoopStep::Done : LoopStep::Leave;
}

}  // namespace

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
      if (const LoopStep next = afterBody(fl, Flow::ExitFor); next != LoopStep::Next)
        return next == LoopStep::Done ? Flow::Normal : fl;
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
  while (st >= 0 ? i <= e : i >= e) {
    *var = Value::fromDouble(i);
    const Flow fl = execBlock(s.body);
    if (const LoopStep next = afterBody(fl, Flow::ExitFor); next != LoopStep::Next)
      return next == LoopStep::Done ? Flow::Normal : fl;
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
    // An array nobody else holds (`For Each v In d.Items`, `In Split(s)`) gives its
    // items to the loop variable instead of copying them: nothing else can see it.
    // The body cannot resize these items: `coll` holds the array, so a ReDim or a write
    // through the variable goes to another array (or to a copy of this one).
    ArrayData* a = const_cast<ArrayData*>(coll.asArray());
    const bool own = a->refs == 1;
    for (Value *it = a->items.data(), *const end = it + a->items.size(); it != end; ++it) {
      if (own) *var = std::move(*it);
      else *var = *it;
      const Flow fl = execBody(s.body);
      if (const LoopStep next = afterBody(fl, Flow::ExitFor); next != LoopStep::Next)
        return next == LoopStep::Done ? Flow::Normal : fl;
      tick();
    }
    return Flow::Normal;
  }
  if (!coll.isObject() || coll.isNothing()) raiseError(coll.isNothing() ? err::ObjectNotSet : err::NotCollection);
  Ref<Object> keep(coll.asObject());
  // The list is this loop's own: its items move into the loop variable.
  std::vector<Value> items = coll.asObject()->enumerate();
  for (Value& item : items) {
    *var = std::move(item);
    const Flow fl = execBody(s.body);
    if (const LoopStep next = afterBody(fl, Flow::ExitFor); next != LoopStep::Next)
      return next == LoopStep::Done ? Flow::Normal : fl;
    tick();
  }
  return Flow::Normal;
}

Flow Interpreter::execDo(const Stmt& s) {
  while (true) {
    if (s.loopKind == LoopKind::WhileTop && !condition(*s.expr)) break;
    if (s.loopKind == LoopKind::UntilTop && condition(*s.expr)) break;
    const Flow fl = execBlock(s.body);
    if (const LoopStep next = afterBody(fl, Flow::ExitDo); next != LoopStep::Next)
      return next == LoopStep::Done ? Flow::Normal : fl;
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
      if (total > slot->asArray()->items.size()) ctx.charge(qsizetype(total - slot->asArray()->items.size()) * qsizetype(sizeof(Value)));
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

}  // namespace turnavi::script
