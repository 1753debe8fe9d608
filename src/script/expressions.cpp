// Evaluating expressions: operators, names, calls of procedures, built-ins and
// members, and array elements.
#include "script/interpreter.h"

#include "script/dictionary.h"
#include "script/interpreter_inline.h"
#include "script/place.h"
#include "script/ops.h"

#include <bit>

namespace turnavi::script {

// ---------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------

// A number in a tree of operators computed in place: the subtype and its value (`i`
// for Integer, Long and Boolean, `d` for Double).
struct Interpreter::TreeNumber {
  Value::Type type;
  int32_t i;
  double d;
};

// The truth of a condition whose operands are not two local Integers or Longs (those are
// compared by condition() itself); comparisons of Integer and Long operands are still
// decided without building a Boolean Variant.
bool Interpreter::conditionSlow(const Expr& e) {
  if (e.inPlace && e.op >= Op::Eq && e.op <= Op::Ge) {
    TreeNumber n;
    if (numericTree(e, n)) return n.i != 0;
  }
  if (e.kind == ExprKind::Binary && e.op >= Op::Eq && e.op <= Op::Ge) {
    Value ta, tb;
    const Value* pa = binaryOperand(e, true, ta);
    const Value* pb = binaryOperand(e, false, tb);
    bool r;
    if (numCompare(e.op, *pa, *pb, r)) return r;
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

// An operand of the Binary node `e` (the left one when `left`), read in place where the
// compiler marked it so, else evaluated into `tmp`. The left one is read in place only
// when the right one cannot run code that changes it (it is read first and used after),
// or when it is a literal, which nothing changes.
// A nested operator is evaluated without passing through eval().
[[gnu::always_inline]] inline const Value* Interpreter::binaryOperand(const Expr& e, bool left, Value& tmp) {
  const Expr& x = left ? *e.a : *e.b;
  const Operand how = left ? e.left : e.right;
  if (how != Operand::Eval && (!left || how == Operand::Literal || isVariableOrLiteral(*e.b)))
    if (const Value* v = operand(x, how)) return v;
  if (x.kind == ExprKind::Binary) {
    tmp = evalOperator(x);
    return &tmp;
  }
  // An element of an array variable, on the same terms as a variable.
  if (x.kind == ExprKind::Call && (!left || isVariableOrLiteral(*e.b)))
    if (const Value* v = elementInPlace(x)) return v;
  tmp = eval(x);
  return &tmp.deref();
}

namespace {

[[gnu::always_inline]] inline bool treeNumber(const Value* v, Interpreter::TreeNumber& n) {
  if (!v) return false;
  switch (v->type()) {
    case Value::Type::Integer: n.type = Value::Type::Integer; n.i = v->asInteger(); return true;
    case Value::Type::Long: n.type = Value::Type::Long; n.i = v->asLong(); return true;
    case Value::Type::Double: n.type = Value::Type::Double; n.d = v->asDouble(); return true;
    default: return false;
  }
}

}  // namespace

namespace {

// One operator of a tree computed in place on the numbers `x` and `y`, with the results
// binaryOp gives (Integer, then Long, then Double on overflow). False for anything else:
// a comparison's result as an operand, \ or Mod of a Double, a zero divisor, a Double
// out of range.
[[gnu::always_inline]] inline bool combine(Op op, const Interpreter::TreeNumber& x, Value::Type yType, int32_t yi,
                                           double yd, Interpreter::TreeNumber& out) {
  using T = Value::Type;
  auto integral = [](T t) { return t == T::Integer || t == T::Long; };
  if (integral(x.type) && integral(yType)) {
    const int64_t a = x.i, b = yi;
    int64_t r;
    switch (op) {
      case Op::Add: r = a + b; break;
      case Op::Sub: r = a - b; break;
      case Op::Mul: r = a * b; break;
      case Op::IntDiv:
        if (b == 0) return false;
        r = intQuotient(int32_t(a), int32_t(b));
        break;
      case Op::Mod:
        if (b == 0) return false;
        r = intRemainder(int32_t(a), int32_t(b));
        break;
      case Op::Eq: out.type = T::Boolean; out.i = a == b; return true;
      case Op::Ne: out.type = T::Boolean; out.i = a != b; return true;
      case Op::Lt: out.type = T::Boolean; out.i = a < b; return true;
      case Op::Le: out.type = T::Boolean; out.i = a <= b; return true;
      case Op::Gt: out.type = T::Boolean; out.i = a > b; return true;
      case Op::Ge: out.type = T::Boolean; out.i = a >= b; return true;
      default: return false;
    }
    if (x.type == T::Integer && yType == T::Integer && r >= -32768 && r <= 32767) {
      out.type = T::Integer;
      out.i = int32_t(r);
    } else if (r >= INT32_MIN && r <= INT32_MAX) {
      out.type = T::Long;
      out.i = int32_t(r);
    } else {
      out.type = T::Double;
      out.d = double(r);
    }
    return true;
  }
  // Otherwise a Double with a Double, Integer or Long; a comparison's result (Boolean)
  // is no operand here.
  if (!((x.type == T::Double || integral(x.type)) && (yType == T::Double || integral(yType)))) return false;
  const double a = x.type == T::Double ? x.d : double(x.i);
  const double b = yType == T::Double ? yd : double(yi);
  double r;
  switch (op) {
    case Op::Add: r = a + b; break;
    case Op::Sub: r = a - b; break;
    case Op::Mul: r = a * b; break;
    case Op::Eq: out.type = T::Boolean; out.i = a == b; return true;
    case Op::Ne: out.type = T::Boolean; out.i = a != b; return true;
    case Op::Lt: out.type = T::Boolean; out.i = a < b; return true;
    case Op::Le: out.type = T::Boolean; out.i = a <= b; return true;
    case Op::Gt: out.type = T::Boolean; out.i = a > b; return true;
    case Op::Ge: out.type = T::Boolean; out.i = a >= b; return true;
    default: return false;  // \ and Mod of a Double round it first: the general path
  }
  if (!(r - r == 0)) return false;  // out of range: the general path raises the overflow
  out.type = T::Double;
  out.d = r;
  return true;
}

}  // namespace

// The value of an operator whose tree reads only variables and literals (`inPlace`),
// when every step in it is on Integer, Long or Double operands, with the results
// binaryOp gives (Integer, then Long, then Double on overflow; a Double out of range,
// a division by zero, anything else: false). Nothing has run when it gives up, so the
// general path evaluates the tree again and raises what there is to raise.
bool Interpreter::numericTree(const Expr& e, TreeNumber& out) {
  if (e.numberCode) return runNumbers(*e.numberCode, out);
  TreeNumber x, y;
  if (e.left != Operand::Eval ? !treeNumber(operand(*e.a, e.left), x) : !numericTree(*e.a, x)) return false;
  if (e.right != Operand::Eval ? !treeNumber(operand(*e.b, e.right), y) : !numericTree(*e.b, y)) return false;
  return combine(e.op, x, y.type, y.i, y.d, out);
}

// The same for the tree's flat steps: the operands pushed on a small stack of numbers
// and combined there, in the order the walk above takes them.
bool Interpreter::runNumbers(const NumberCode& code, TreeNumber& out) {
  TreeNumber stack[NumberCode::kMaxStack];
  TreeNumber* top = stack - 1;
  // Numbers are read and written field by field, never copied whole: a copy loads the
  // fields just stored one by one as one wide word, which stalls the processor.
  for (const NumberStep& s : code.steps) {
    TreeNumber y;
    switch (s.code) {
      case NumberStep::Push:
        ++top;
        if (!treeNumber(operand(*s.x, s.how), *top)) return false;
        continue;
      case NumberStep::PushNumber:
        ++top;
        top->type = s.type;
        top->i = s.i;
        top->d = s.d;
        continue;
      case NumberStep::ApplyNumber:
        if (!combine(s.op, *top, s.type, s.i, s.d, *top)) return false;
        continue;
      case NumberStep::ApplyOperand:
        if (!treeNumber(operand(*s.x, s.how), y)) return false;
        break;
      default: {  // Apply
        const TreeNumber& z = *top--;
        if (!combine(s.op, *top, z.type, z.i, z.d, *top)) return false;
        continue;
      }
    }
    if (!combine(s.op, *top, y.type, y.i, y.d, *top)) return false;
  }
  out.type = stack[0].type;
  if (out.type == Value::Type::Double) out.d = stack[0].d;
  else out.i = stack[0].i;
  return true;
}

// A tree computed in place as a Variant.
static Value treeValue(const Interpreter::TreeNumber& n) {
  switch (n.type) {
    case Value::Type::Integer: return Value::fromInteger(int16_t(n.i));
    case Value::Type::Long: return Value::fromLong(n.i);
    case Value::Type::Boolean: return Value::fromBool(n.i != 0);
    default: return Value::fromDouble(n.d);
  }
}

// A Binary node's value: in place from its operands when they are numbers, else by
// evalBinary (which tries a tree of operators on numbers in place first).
[[gnu::always_inline]] inline Value Interpreter::evalOperator(const Expr& e) {
  Value r;
  if (e.left != Operand::Eval && e.right != Operand::Eval) {
    const Value* x = operand(*e.a, e.left);
    const Value* y = operand(*e.b, e.right);
    if (x && y && numBinary(e.op, *x, *y, r)) return r;
  }
  return evalBinary(e);
}

// The procedure a member call runs straight, its arguments evaluated into its frame (as
// callWithArgs does for the script's global procedures), when the object is an instance
// of this interpreter's classes and the member a Sub, Function or Property Get that
// takes `argCount` arguments and that the caller may see. Null for anything else
// (fields, other objects, a wrong number of arguments): the general path takes those.
[[gnu::always_inline]] inline Procedure* Interpreter::directMethod(Object* o, int id, std::size_t argCount) {
  // Dictionaries take references too, so ask for a class instance itself.
  if (!o->isClassInstance()) return nullptr;
  auto* self = static_cast<ClassInstance*>(o);
  if (self->interp != this) return nullptr;
  const ClassDef* c = self->cls;
  if (id < 1 || id > int(c->members.size())) return nullptr;
  const ClassDef::Member& m = c->members[std::size_t(id - 1)];
  if (m.field >= 0 || !m.get || m.get->params.size() != argCount) return nullptr;
  if (!m.isPublic && frame_->me != self) return nullptr;
  return m.get;
}

Value Interpreter::eval(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return e.value;
    case ExprKind::Name:
      return evalName(e);
    case ExprKind::Call: {
      // A script procedure's call straight from here: evalCall's larger frame is for
      // the other kinds of call.
      const Expr& t = *e.a;
      if (t.kind == ExprKind::Name) {
        if (Procedure* p = directProcedure(e)) return callWithArgs(p, nullptr, e.args);
        if (arrayVariable(t)) return evalElement(e);
      } else if (t.kind == ExprKind::Member) {
        return evalMemberCall(e, false);
      }
      return evalCall(e, false);
    }
    case ExprKind::Member:
      return evalMember(e, Invoke::Get);
    case ExprKind::Unary:
      return evalUnary(e);
    case ExprKind::Binary:
      // Integer or Long operands read straight from the frame: no temporaries, so this
      // dispatcher keeps a small stack frame for every other kind of node too.
      return evalOperator(e);
    case ExprKind::Me:
      if (!frame_->me) raiseError(err::ObjectRequired);
      return Value::fromObject(frame_->me);
    case ExprKind::New:
      return newInstance(e.name);
  }
  return Value();
}

Value Interpreter::evalUnary(const Expr& e) {
  const Value a = eval(*e.a);
  return unaryOp(e.op, a);
}

Value Interpreter::evalBinary(const Expr& e) {
  if (e.inPlace) {
    TreeNumber n;
    if (numericTree(e, n)) return treeValue(n);
  }
  // Operands that are variables or literals are read in place, without a copy. The left
  // one only when the right one cannot run code that changes it.
  Value ta, tb;
  const Value* pa = binaryOperand(e, true, ta);
  const Value* pb = binaryOperand(e, false, tb);
  if (numBinary(e.op, *pa, *pb, ta)) return ta;
  if (pa->isObject() || pb->isObject()) [[unlikely]] return binaryOwned(e.op, *pa, *pb);
  if (e.op == Op::Concat) {
    if (pa->isString() && pb->isString()) {
      ctx.checkString(pa->asString().size() + pb->asString().size());
      return joinTexts(pa->asString(), pb->asString());
    }
    Value r = concatValues(*pa, *pb);
    if (r.isString()) ctx.checkString(r.asString().size());
    return r;
  }
  Value r = binaryOp(e.op, *pa, *pb);
  if (r.isString()) ctx.checkString(r.asString().size());
  return r;
}

Value Interpreter::evalName(const Expr& e) {
  switch (e.nameKind) {
    case NameKind::Local:
      return locals_[e.slot].deref();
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
      return callGlobal(e.global, e, {}, false);
    default:
      raiseError(err::VariableUndefined);
  }
}

void Interpreter::evalCallNoArgs(const Expr& t) {
  if (t.kind == ExprKind::Name && t.nameKind == NameKind::Global) {
    callGlobal(t.global, t, {}, true);
    return;
  }
  if (t.kind == ExprKind::Name && t.nameKind == NameKind::ClassProc) {
    if (!frame_->me) raiseError(err::ObjectRequired);
    invokeClassMember(frame_->me, t.slot, Invoke::Method, {});
    return;
  }
  Value v = eval(t);
  const Value& d = v.deref();
  if (!d.isObject()) raiseError(err::TypeMismatch);
  invokeObject(ObjectRef(objectOf(d)), kDefaultMember, Invoke::Method, {});
}

Value Interpreter::callGlobal(GlobalSymbol* g, const Expr& site, std::span<Value> args, bool discard) {
  switch (g->kind) {
    case GlobalSymbol::Kind::Var:
      if (args.empty()) return *g->var;
      return indexValue(*g->var, args);
    case GlobalSymbol::Kind::Const:
      if (args.empty()) return g->constValue;
      return indexValue(g->constValue, args);
    case GlobalSymbol::Kind::Proc:
      return callProcedure(g->proc, nullptr, args);
    case GlobalSymbol::Kind::Object:
      if (args.empty()) return Value::fromObject(g->object.get());
      return invokeObject(ObjectRef(g->object), kDefaultMember, discard ? Invoke::Method : Invoke::Get, args);
    case GlobalSymbol::Kind::Class:
      raiseError(err::TypeMismatch);
    case GlobalSymbol::Kind::None:
      break;
  }
  if (g->builtinConst && args.empty()) return *g->builtinConst;
  if (g->engineFunction != EngineFunction::None) return callEngineFunction(g->engineFunction, args);
  if (g->builtin >= 0) return callBuiltin(g->builtin, args);
  if (resolveHostMember(g))
    return invokeObject(ObjectRef(hosts_[std::size_t(g->hostIndex)].object), g->hostMember,
                        discard ? Invoke::Method : Invoke::Get, args);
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
  tick();
  // A variable passed to a built-in is read where it is: its text is lent to the
  // argument's slot (no reference taken and dropped on a page-sized text for every
  // InStr or Mid), a scalar is copied as its one word. That is sound while nothing
  // changes the variables during the call; inside a built-in only an object's default
  // value runs script code (an object argument, or an object in an array Join or
  // Filter reads), so with an object or an array among the arguments each argument
  // gets its own copy instead.
  struct GiveBack {
    std::span<Value> args;
    uint64_t lent = 0;
    ~GiveBack() {
      for (uint64_t m = lent; m; m &= m - 1) args[std::size_t(std::countr_zero(m))].forgetLent();
    }
  } giveBack{args};
  bool lend = n <= 64;
  for (int i = 0; lend && i < n; ++i)
    if (args[std::size_t(i)].deref().type() >= Value::Type::Object) lend = false;
  if (lend) {
    for (int i = 0; i < n; ++i) {
      Value& v = args[std::size_t(i)];
      if (!v.isRef()) continue;
      const Value& target = *v.refTarget();
      if (target.isString()) {
        v.lendString(target);
        giveBack.lent |= uint64_t(1) << i;
      } else {
        v = Value(target);
      }
    }
  } else {
    derefAll(args);
  }
  Value r = b.fn(ctx, args);
  if (r.isString()) ctx.checkString(r.asString().size());
  return r;
}

Value Interpreter::indexValue(const Value& in, std::span<Value> args) {
  const Value& v = in.deref();
  if (v.isArray()) {
    const Subscripts ix = subscripts(args);
    // Converting a subscript can run script code that changes the variable.
    if (!v.isArray()) raiseError(err::TypeMismatch);
    return v.asArray()->at(ix.span());
  }
  if (!v.isObject()) raiseError(err::TypeMismatch);
  return invokeObject(ObjectRef(objectOf(v)), kDefaultMember, Invoke::Get, args);
}

namespace {

// The built-in function a call's target names: a global name that the script has not
// declared and that stands for a built-in function (not for an engine function or a
// constant); -1 for anything else.
[[gnu::always_inline]] inline int calledBuiltin(const Expr& t) {
  if (t.kind != ExprKind::Name || t.nameKind != NameKind::Global) return -1;
  const GlobalSymbol* g = t.global;
  return g->kind == GlobalSymbol::Kind::None && g->engineFunction == EngineFunction::None ? g->builtin : -1;
}

// The arguments of a built-in called by evalBuiltin: up to kMax kept on the stack, only
// the slots in use constructed. Each slot is one of: a text lent from a variable, an
// element or a literal (Value::lendString: no reference of its own, never released); a
// reference to a variable, read when the call starts (resolve()); or a value of its own,
// which the built-in may convert in place, released when the call ends, however it
// ends.
class BuiltinArgs {
 public:
  static constexpr std::size_t kMax = 8;
  BuiltinArgs() = default;
  BuiltinArgs(const BuiltinArgs&) = delete;
  BuiltinArgs& operator=(const BuiltinArgs&) = delete;
  ~BuiltinArgs() {
    Value* v = data();
    for (uint32_t m = ((uint32_t(1) << n_) - 1) & ~lent_; m; m &= m - 1) v[std::countr_zero(m)].~Value();
  }
  Value* data() { return std::launder(reinterpret_cast<Value*>(storage_)); }
  std::span<Value> span() { return {data(), n_}; }
  void missing() { new (slot()) Value(Value::missing()); ++n_; }
  // A new slot that reads `v` (no reference) where it is: a text lent, anything else
  // copied.
  void read(const Value& v) {
    if (v.isString()) {
      (new (slot()) Value())->lendString(v);
      lent_ |= bit();
    } else {
      new (slot()) Value(v);
      if (v.type() >= Value::Type::Object) heavy_ = true;
    }
    ++n_;
  }
  // A new slot referring to a variable.
  void reference(Value* v) {
    new (slot()) Value(Value::ref(v));
    refs_ |= bit();
    ++n_;
  }
  // A new slot, Empty, for a value the caller evaluates into it; then took().
  Value& value() {
    Value* v = new (slot()) Value();
    ++n_;
    return *v;
  }
  // The last slot got its value: a reference (an argument evaluated the general way)
  // is read when the call starts.
  void took() {
    const Value& v = data()[n_ - 1];
    if (v.isRef()) refs_ |= uint32_t(1) << (n_ - 1);
    else if (v.type() >= Value::Type::Object) heavy_ = true;
  }
  // Every reference read as read() reads a value.
  void resolve() {
    Value* v = data();
    for (uint32_t m = refs_; m; m &= m - 1) {
      const int i = std::countr_zero(m);
      const Value& target = *v[i].refTarget();
      if (target.isString()) {
        v[i].lendString(target);
        lent_ |= uint32_t(1) << i;
      } else {
        new (&v[i]) Value(target);  // over a reference, which owns nothing
        if (target.type() >= Value::Type::Object) heavy_ = true;
      }
    }
    refs_ = 0;
  }
  // With an object or an array among the arguments, a built-in can run script code
  // (an object's default value; Join and Filter read those of the objects in an
  // array), which could change the variables the texts are lent from.
  bool heavy() const { return heavy_; }
  // Every lent text becomes a copy of its own.
  void own() {
    Value* v = data();
    for (uint32_t m = lent_; m; m &= m - 1) {
      const int i = std::countr_zero(m);
      Value copy(v[i]);
      new (&v[i]) Value(std::move(copy));  // over the lent text, which owns nothing
    }
    lent_ = 0;
  }

 private:
  void* slot() { return &storage_[n_ * sizeof(Value)]; }
  uint32_t bit() const { return uint32_t(1) << n_; }
  alignas(Value) unsigned char storage_[kMax * sizeof(Value)];
  std::size_t n_ = 0;
  uint32_t lent_ = 0;
  uint32_t refs_ = 0;
  bool heavy_ = false;
};

}  // namespace

Value Interpreter::evalCall(const Expr& e, bool discard) {
  if (const int b = calledBuiltin(*e.a); b >= 0) return evalBuiltin(e, b, discard);
  return evalCallGeneral(e, discard);
}

// A built-in's arguments are read where they are, without places or locks, where that
// cannot be told apart from the general way (each argument evaluated in order, a
// variable or an element as a reference, the references read when the call starts): a
// built-in keeps and changes none of its arguments, so only the time of a read matters.
// A literal is read at once; a variable is referenced and read when the call starts; an
// element of an array variable is read at once when nothing after it can run code (only
// literals and variables follow, and its subscripts hold no object), else referenced as
// the general way does it. If code run by the arguments declared the name as something
// else, the call goes where callGlobal sends it, with the references as they are.
Value Interpreter::evalBuiltin(const Expr& e, int index, bool discard) {
  const BuiltinEntry& b = builtins_->at(index);
  const std::vector<ExprPtr>& exprs = e.args;
  const std::size_t n = exprs.size();
  GlobalSymbol* g = e.a->global;
  if (int(n) < b.minArgs || (b.maxArgs >= 0 && int(n) > b.maxArgs) || n > BuiltinArgs::kMax ||
      (n == 0 && g->builtinConst)) [[unlikely]]
    return evalCallGeneral(e, discard);
  LentArrays locked{this, {}};
  BuiltinArgs args;
  for (std::size_t i = 0; i < n; ++i) {
    const Expr* a = exprs[i].get();
    if (!a) {
      args.missing();
      continue;
    }
    switch (a->kind) {
      case ExprKind::Literal:
        args.read(a->value);
        continue;
      case ExprKind::Name:
        if (!a->parens)
          if (Value* v = variableSlot(*a)) {
            args.reference(v);
            continue;
          }
        break;
      case ExprKind::Call:
        if (a->parens) break;
        if (const int inner = calledBuiltin(*a->a); inner >= 0) {  // a built-in's result: never an element
          args.value() = evalBuiltin(*a, inner, false);
          args.took();
          continue;
        }
        if (const Value* elem = quietElement(*a, exprs, i + 1); elem && g->kind == GlobalSymbol::Kind::None) {
          args.read(*elem);
          continue;
        }
        break;
      case ExprKind::Member:
        break;
      default: {  // an operator, Me or New: a value
        Value& out = args.value();
        out = eval(*a);
        if (out.isRef()) out = Value(out.deref());
        args.took();
        continue;
      }
    }
    args.value() = argument(a, locked.arrays);
    args.took();
  }
  if (g->kind != GlobalSymbol::Kind::None) [[unlikely]] {
    // Declared as something else meanwhile: that gets the references as they are and
    // texts of its own.
    args.own();
    return callGlobal(g, *e.a, args.span(), discard);
  }
  args.resolve();
  if (args.heavy()) args.own();
  tick();
  Value r = b.fn(ctx, args.span());
  if (r.isString()) ctx.checkString(r.asString().size());
  return r;
}

// The element `a` (an argument written `name(subscripts)`) stands for, read in place,
// when nothing can run code from its subscripts to the end of the arguments: the
// subscripts are literals or variables holding no object, and the arguments after it
// (`exprs` from `next` on) literals, variables or skipped. Null otherwise, with
// nothing evaluated.
const Value* Interpreter::quietElement(const Expr& a, const std::vector<ExprPtr>& exprs, std::size_t next) {
  const Expr& t = *a.a;
  if (t.kind != ExprKind::Name || t.parens || a.args.empty()) return nullptr;
  const Value* arr = arrayVariable(t);
  if (!arr) return nullptr;
  const Value* first = nullptr;
  for (const ExprPtr& x : a.args) {
    if (!x) return nullptr;
    const Value* v = x->kind == ExprKind::Literal ? &x->value : variableSlot(*x);
    if (!v || v->isObject()) return nullptr;
    if (!first) first = v;
  }
  for (std::size_t k = next; k < exprs.size(); ++k) {
    const Expr* x = exprs[k].get();
    if (x && x->kind != ExprKind::Literal && !(x->kind == ExprKind::Name && variableSlot(*x))) return nullptr;
  }
  if (a.args.size() == 1) {  // the commonest: one subscript, read above
    const int32_t k = subscript(*first);
    return &arr->asArray()->at({&k, 1});
  }
  const Subscripts ix = subscripts(a.args);
  return &arr->asArray()->at(ix.span());
}

Value Interpreter::evalCallGeneral(const Expr& e, bool discard) {
  const Expr& t = *e.a;
  // Elements of arrays held in script variables: the commonest call-shaped expression.
  if (t.kind == ExprKind::Name && arrayVariable(t)) return evalElement(e);
  // (A script procedure's call with its argument count went straight to callWithArgs
  // from eval() or execCall().)
  if ((t.kind == ExprKind::Name || t.kind == ExprKind::Member) && e.args.size() == 1) {
    Value r;
    if (dictionaryRead(e, discard, r)) return r;
  }
  if (t.kind == ExprKind::Member) return evalMemberCall(e, discard);
  LentArrays lent{this, {}};
  std::vector<ArrayData*>& locks = lent.arrays;
  const Invoke kind = discard ? Invoke::Method : Invoke::Get;
  // A procedure of Me: a place with its arguments (ByRef ones as references).
  if (t.kind == ExprKind::Name && t.nameKind == NameKind::ClassProc) {
    Place p;
    if (!frame_->me) raiseError(err::ObjectRequired);
    p.kind = Place::Kind::ClassProc;
    p.id = t.slot;
    evalArgs(e.args, p.args, locks);
    return read(p, kind);
  }
  ArgBuffer args;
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
      case NameKind::Global:
        // Script variables and arrays: subscripts are values.
        evalArgs(e.args, args, locks);
        return callGlobal(t.global, t, args, discard);
      default:
        raiseError(err::TypeMismatch);
    }
  }
  Value target = eval(t);
  evalArgs(e.args, args, locks);
  derefAll(args);
  return indexValue(target, args);
}

// The object of a member access when a variable holds it (referenced where it lives),
// else memberObject, which finds the same variable again (no code ran in between) or
// evaluates the expression, and raises what there is to raise.
[[gnu::always_inline]] inline ObjectRef Interpreter::memberObjectInPlace(const Expr& site) {
  if (site.a)
    if (const Value* v = variableSlot(*site.a); v && v->isObject() && v->asObject()) return ObjectRef(v->asObject());
  return memberObject(site);
}

// `o.name(args)`, for its value or as a statement (`discard`): the object and the
// member's id first, then, for a method of a script object, the arguments straight into
// the method's frame (`o` keeps the object alive while they are evaluated and the method
// runs). Kept apart from evalCall, whose larger frame the other calls need.
Value Interpreter::evalMemberCall(const Expr& e, bool discard) {
  const Expr& t = *e.a;
  ObjectRef o = memberObjectInPlace(t);
  const int id = t.cacheSerial == o->serial() ? t.cacheId : memberIdCached(t, o.get());
  if (Procedure* proc = directMethod(o.get(), id, e.args.size()))
    return callWithArgs(proc, static_cast<ClassInstance*>(o.get()), e.args);
  // `d.Exists(k)`, `d.Item(k)` on a dictionary no variable holds directly: the key read
  // where it is; `o` holds the dictionary.
  if (e.args.size() == 1)
    if (Dictionary* d = Dictionary::of(o.get()); d && Dictionary::looksUp(id)) {
      Value tmp;
      if (const Value* key = dictionaryKey(e.args[0].get(), tmp)) {
        tick();
        Value r;
        d->lookUp(id, *key, r);
        return r;
      }
    }
  return memberCallGeneral(e, std::move(o), id, discard);
}

// Any other member call: a place with the object and id already resolved, its arguments
// (ByRef ones as references, array elements locked until the call ends).
Value Interpreter::memberCallGeneral(const Expr& e, ObjectRef&& o, int id, bool discard) {
  LentArrays lent{this, {}};
  Place p;
  p.object = std::move(o);
  p.id = id;
  p.kind = Place::Kind::Member;
  evalArgs(e.args, p.args, lent.arrays);
  return read(p, discard ? Invoke::Method : Invoke::Get);
}

// `d(k)` on a dictionary a script variable holds, `e` being `name(key)`: the key read
// where it is, no argument buffer, no place. The key is evaluated first and the
// variable read again after it, as the general path does; if it no longer holds a
// dictionary, the general path goes on with the key as evaluated.
// `d.Exists(k)` and `d.Item(k)`, `d` a variable, likewise, the dictionary taken before
// the key as the general path takes the member's object.
bool Interpreter::dictionaryRead(const Expr& e, bool discard, Value& out) {
  const Expr& t = *e.a;
  if (t.kind == ExprKind::Member) {
    // Reading the variable runs nothing, so when this gives up the general path reads
    // it again to the same effect.
    const Value* ov = t.a ? variableSlot(*t.a) : nullptr;
    if (!ov || !ov->isObject()) return false;
    Dictionary* d = Dictionary::of(ov->asObject());
    if (!d) return false;
    const int id = memberIdCached(t, d);  // 438 here, as the general path raises it
    if (!Dictionary::looksUp(id)) return false;
    const Expr* a = e.args[0].get();
    // The key's code may drop the variable's reference to the dictionary.
    const Ref<Object> keep(a && a->kind == ExprKind::Binary ? d : nullptr);
    Value tmp;
    const Value* key = dictionaryKey(a, tmp);
    if (!key) return false;
    tick();
    d->lookUp(id, *key, out);
    return true;
  }
  const Value* var = variableSlot(t);
  if (!var || !var->isObject() || !Dictionary::of(var->asObject())) return false;
  const Expr* a = e.args[0].get();
  Value tmp;
  const Value* key = dictionaryKey(a, tmp);
  if (!key) return false;
  if (a->kind == ExprKind::Binary) var = variableSlot(t);
  Dictionary* d = var && var->isObject() ? Dictionary::of(var->asObject()) : nullptr;
  if (!d) [[unlikely]] {
    // Out of line, so that the lookup keeps a small frame.
    [&]() __attribute__((noinline)) {
      ArgBuffer args;
      args.push_back(std::move(tmp));
      if (t.nameKind == NameKind::Global) {
        out = callGlobal(t.global, t, args, discard);
        return;
      }
      Value* slot = nameSlot(t, false);
      if (!slot) raiseError(err::TypeMismatch);
      out = indexValue(*slot, args);
    }();
    return true;
  }
  tick();
  d->lookUp(kDefaultMember, *key, out);
  return true;
}

// The one argument of a dictionary's call when it needs no place: a variable or a
// literal read where it is, or an operator's value computed into `tmp`; null for any
// other shape (an element, a call: the general path passes those), nothing evaluated.
const Value* Interpreter::dictionaryKey(const Expr* a, Value& tmp) {
  if (!a) return nullptr;
  switch (a->kind) {
    case ExprKind::Literal:
      return &a->value;
    case ExprKind::Name:
      return variableSlot(*a);
    case ExprKind::Binary:
      tmp = evalOperator(*a);
      if (tmp.isRef()) tmp = Value(tmp.deref());
      return &tmp;
    default:
      return nullptr;
  }
}

// An element of the array a script variable holds, `e` being `name(subscripts)`.
Value Interpreter::evalElement(const Expr& e) {
  if (e.args.size() == 1 && e.args[0]) {
    // One subscript, the commonest: no list of subscripts gathered.
    Value tmp;
    const int32_t k = subscript(*peek(*e.args[0], tmp));
    const Value* arr = arrayVariable(*e.a);  // the subscript may have run code
    if (!arr) raiseError(err::TypeMismatch);
    return arr->asArray()->at({&k, 1});
  }
  const Subscripts ix = subscripts(e.args);
  const Value* arr = arrayVariable(*e.a);  // the subscripts may have run code
  if (!arr) raiseError(err::TypeMismatch);
  return arr->asArray()->at(ix.span());
}

Value Interpreter::evalMember(const Expr& e, Invoke kind) {
  const ObjectRef o = memberObjectInPlace(e);
  const int id = e.cacheSerial == o->serial() ? e.cacheId : memberIdCached(e, o.get());
  if (kind == Invoke::Get || kind == Invoke::Method)
    if (Procedure* p = directMethod(o.get(), id, 0)) return callProcedure(p, static_cast<ClassInstance*>(o.get()), {});
  return invokeObject(o, id, kind, {});
}

const Value* Interpreter::elementInPlace(const Expr& e) {
  const Expr& t = *e.a;
  if (t.kind != ExprKind::Name || e.args.size() != 1 || !e.args[0]) return nullptr;
  const Value* arr = arrayVariable(t);
  if (!arr) return nullptr;
  const Expr& a = *e.args[0];
  int32_t k;
  if (a.kind == ExprKind::Binary) {
    // A subscript computed on numbers in place (`a(i - 1)`): a tree that gives up has
    // done nothing, and the general path evaluates it.
    TreeNumber n;
    if (!a.inPlace || !numericTree(a, n) || n.type == Value::Type::Boolean) return nullptr;
    k = n.type == Value::Type::Double ? subscript(Value::fromDouble(n.d)) : n.i;
  } else {
    const Value* sub = a.kind == ExprKind::Literal ? &a.value : variableSlot(a);
    if (!sub) return nullptr;
    if (sub->type() == Value::Type::Long) {
      k = sub->asLong();
    } else if (sub->type() == Value::Type::Integer) {
      k = sub->asInteger();
    } else {
      // From here on as evalElement: converting the subscript may run code (an
      // object's default value) that changes the variable, so the array is looked up
      // after it.
      k = subscript(*sub);
      arr = arrayVariable(t);
      if (!arr) raiseError(err::TypeMismatch);
    }
  }
  return &arr->asArray()->at({&k, 1});
}

Value* Interpreter::elementForWrite(const Expr& e) {
  const Expr& t = *e.a;
  if (t.kind != ExprKind::Name || e.args.size() != 1 || !e.args[0]) return nullptr;
  Value* arr = arrayVariable(t);
  if (!arr) return nullptr;
  const Expr& a = *e.args[0];
  const Value* sub = a.kind == ExprKind::Literal ? &a.value : variableSlot(a);
  if (!sub) return nullptr;
  int32_t k;
  if (sub->type() == Value::Type::Long) k = sub->asLong();
  else if (sub->type() == Value::Type::Integer) k = sub->asInteger();
  else return nullptr;
  // Nothing has run: the general path's steps from here (an array another variable
  // shares is copied first; a subscript out of range is error 9).
  return &arr->arrayForWrite()->at({&k, 1});
}

bool Interpreter::assignNumbers(const Expr& target, const Expr& e) {
  Value* slot = variableSlot(target);
  if (!slot) return false;
  if (e.left != Operand::Eval && e.right != Operand::Eval) {
    // One operator (`i = i + 1`): its operands read in place, no list of steps.
    const Value* x = operand(*e.a, e.left);
    const Value* y = operand(*e.b, e.right);
    Value r;
    if (!x || !y || !numBinary(e.op, *x, *y, r)) return false;
    *slot = std::move(r);
    return true;
  }
  TreeNumber n;
  if (!numericTree(e, n)) return false;
  *slot = treeValue(n);
  return true;
}

}  // namespace turnavi::script
