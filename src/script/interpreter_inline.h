// The interpreter's hot helpers, inline in every file of the interpreter that runs
// code: reading a variable or a literal in place, finding a variable's storage, and
// reading a subscript.
#pragma once

#include "script/interpreter.h"
#include "script/ops.h"

namespace turnavi::script {

// Values of arguments as built-ins and host objects see them: no references.
[[gnu::always_inline]] inline void derefAll(std::span<Value> args) {
  for (Value& v : args)
    if (v.isRef()) v = Value(v.deref());
}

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
      case NameKind::Local: return &locals_[e.slot].deref();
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

// The storage of a name that is a script variable (a local, a field of Me, a declared
// global, the running function's result), following a ByRef reference; else null.
Value* Interpreter::variableSlot(const Expr& t) {
  if (t.kind != ExprKind::Name) return nullptr;
  switch (t.nameKind) {
    case NameKind::Local: return &locals_[t.slot].deref();
    case NameKind::Outer: return &frame_->outer[t.slot].deref();
    case NameKind::Field: return frame_->me ? &frame_->me->fields[std::size_t(t.slot)] : nullptr;
    case NameKind::Global: return t.global->kind == GlobalSymbol::Kind::Var ? t.global->var : nullptr;
    default: return nullptr;
  }
}

// The array a name holds when the name is a script variable holding one, else null.
Value* Interpreter::arrayVariable(const Expr& t) {
  Value* v = variableSlot(t);
  return v && v->isArray() ? v : nullptr;
}

// The script procedure `call` (`name(args)`) names when it takes that many arguments,
// so that the arguments go straight into its frame; else null.
Procedure* Interpreter::directProcedure(const Expr& call) {
  const Expr& t = *call.a;
  if (t.kind != ExprKind::Name || t.nameKind != NameKind::Global || t.global->kind != GlobalSymbol::Kind::Proc)
    return nullptr;
  Procedure* p = t.global->proc;
  return p->params.size() == call.args.size() ? p : nullptr;
}

// A block of a loop or a branch: one statement (the commonest) without execBlock's
// loop, as execBlock runs it while On Error Resume Next is off.
Flow Interpreter::execBody(const Block& b) {
  if (b.size() == 1 && !frame_->resumeNext) {
    const Stmt& only = *b[0];
    frame_->line = only.line;
    frame_->column = only.column;
    return exec(only);
  }
  return execBlock(b);
}

const Value* Interpreter::operand(const Expr& x, Operand how) {
  switch (how) {
    case Operand::Literal: return &x.value;
    case Operand::Local: return &locals_[x.slot].deref();
    case Operand::Outer: return &frame_->outer[x.slot].deref();
    case Operand::Field: return frame_->me ? &frame_->me->fields[std::size_t(x.slot)] : nullptr;
    case Operand::Global: return x.global->kind == GlobalSymbol::Kind::Var ? x.global->var : nullptr;
    case Operand::Eval: break;
  }
  return nullptr;
}

bool Interpreter::condition(const Expr& e) {
  // Only a Binary node has operands marked other than Eval.
  if (e.left != Operand::Eval && e.right != Operand::Eval && e.op >= Op::Eq && e.op <= Op::Ge) {
    const Value* x = operand(*e.a, e.left);
    const Value* y = operand(*e.b, e.right);
    bool r;
    if (x && y && numCompare(e.op, *x, *y, r)) return r;
  }
  return conditionSlow(e);
}

int32_t Interpreter::subscript(const Value& in) {
  const Value& v = in.deref();
  if (v.type() == Value::Type::Long) return v.asLong();
  if (v.type() == Value::Type::Integer) return v.asInteger();
  if (v.isMissing()) raiseError(err::SubscriptRange);
  return toLong(v);
}

Subscripts Interpreter::subscripts(const std::vector<ExprPtr>& exprs) {
  Subscripts ix;
  for (const ExprPtr& a : exprs) {
    if (!a) raiseError(err::SubscriptRange);
    Value tmp;
    ix.push_back(subscript(*peek(*a, tmp)));
  }
  return ix;
}

Subscripts Interpreter::subscripts(std::span<const Value> values) {
  Subscripts ix;
  for (const Value& v : values) ix.push_back(subscript(v));
  return ix;
}

}  // namespace turnavi::script
