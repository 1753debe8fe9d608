// Places (place.h): what a name, an array element or a member written on the left of
// `=`, or passed ByRef, stands for, resolved once; references to them and assignment.
#include "script/interpreter.h"

#include "script/dictionary.h"
#include "script/interpreter_inline.h"
#include "script/place.h"

namespace turnavi::script {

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

// The variable a bare name stands for: the function's result, a local, a field, a
// global, an implicit local; an undeclared name becomes a global (error 500 under
// Option Explicit). Null for a name that is no variable (a procedure, a constant...).
Value* Interpreter::variable(const Expr& e) {
  if (e.nameKind == NameKind::Local && e.slot == 0 && frame_->proc) return &frame_->locals[0];
  return nameSlot(e, true);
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
  // A variable's object is referenced where it lives, without a copy of the Variant.
  if (const Value* v = variableSlot(*site.a)) return ObjectRef(objectOf(*v));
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
// Places
// ---------------------------------------------------------------------------

namespace {

// An element of the array in `var`, made unshared first (it is written or lent).
void elementPlace(Place& p, Value* var, const Subscripts& ix) {
  p.array = var->arrayForWrite();
  p.slot = &p.array->at(ix.span());
  p.kind = Place::Kind::Element;
}

}  // namespace

// `name(subscripts)` as an element of the array a script variable holds, subscripts
// read in place: the element's storage in the unshared array, or null, with nothing
// evaluated, when the name does not hold an array or a subscript could run script code
// (a call, a member, an object's default value) that changes what the name holds: the
// general path then evaluates the subscripts once, as values, before it looks at the
// name again.
Value* Interpreter::arrayVariableElement(const Expr& e) {
  const Expr& t = *e.a;
  if (t.kind != ExprKind::Name || !arrayVariable(t)) return nullptr;
  auto quiet = [this](auto& self, const Expr* x) -> bool {
    if (!x) return false;
    switch (x->kind) {
      case ExprKind::Literal:
        return true;
      case ExprKind::Name: {
        const Value* v = variableSlot(*x);
        return v && !v->isObject();
      }
      case ExprKind::Unary:
        return self(self, x->a.get());
      case ExprKind::Binary:
        return self(self, x->a.get()) && self(self, x->b.get());
      default:
        return false;
    }
  };
  for (const ExprPtr& x : e.args)
    if (!quiet(quiet, x.get())) return nullptr;
  const Subscripts ix = subscripts(e.args);
  Value* arr = arrayVariable(t);
  return arr ? &arr->arrayForWrite()->at(ix.span()) : nullptr;
}

// Resolves `e` into `p`. For Write, in the language's order: a member's object and id;
// for an indexed target its arguments (left to right, as values) and then what the
// name stands for. An element's subscripts are converted before its variable is read
// again, since converting one can run script code that changes the variable; an element
// of an array variable has its subscripts read in place. For Reference, only a variable
// or an element of an array variable is a place; parentheses make any expression a
// value. An element is resolved to its storage in an unshared array at once: nothing
// runs between resolving a place and writing it.
void Interpreter::place(const Expr& e, PlaceUse use, Place& p) {
  if (use == PlaceUse::Reference && e.parens) return;
  switch (e.kind) {
    case ExprKind::Name: {
      if (use == PlaceUse::Write && e.nameKind == NameKind::ClassProc) {
        if (!frame_->me) raiseError(err::ObjectRequired);
        p.kind = Place::Kind::ClassProc;
        p.id = e.slot;
        return;
      }
      if (Value* slot = variable(e)) {
        p.kind = Place::Kind::Variable;
        p.slot = slot;
        return;
      }
      GlobalSymbol* g = e.global;
      if (use == PlaceUse::Write && g && g->kind == GlobalSymbol::Kind::None && resolveHostMember(g)) {
        p.kind = Place::Kind::HostMember;
        p.object = hosts_[std::size_t(g->hostIndex)].object;
        p.id = g->hostMember;
      }
      return;
    }
    case ExprKind::Member:
      if (use == PlaceUse::Write) memberPlace(e, p);
      return;
    case ExprKind::Call:
      break;
    default:
      return;
  }
  const Expr& t = *e.a;
  if (use == PlaceUse::Reference) {
    if (t.kind != ExprKind::Name || t.parens || e.args.empty()) return;
    Value* var = nameSlot(t, false);
    if (!var || !var->isArray()) return;
    const Subscripts ix = subscripts(e.args);
    var = nameSlot(t, false);
    if (var && var->isArray()) elementPlace(p, var, ix);
    return;
  }
  if (Value* elem = arrayVariableElement(e)) {
    p.kind = Place::Kind::Element;
    p.slot = elem;
    return;
  }
  indexedPlace(e, p);
}

// The place of `target(arguments)` written on the left of `=` when it is not an element
// of an array variable: the arguments are evaluated first, as values.
void Interpreter::indexedPlace(const Expr& e, Place& p) {
  ArgBuffer& args = p.args;
  for (const ExprPtr& a : e.args) {
    if (!a) {
      args.push_back(Value::missing());
      continue;
    }
    Value x = eval(*a);
    if (x.isRef()) x = Value(x.deref());
    args.push_back(std::move(x));
  }
  indexedTarget(e, p);
}

void Interpreter::indexedTarget(const Expr& e, Place& p) {
  const Expr& t = *e.a;
  ArgBuffer& args = p.args;
  if (t.kind == ExprKind::Name) {
    if (t.nameKind == NameKind::ClassProc) {
      if (!frame_->me) raiseError(err::ObjectRequired);
      p.kind = Place::Kind::ClassProc;
      p.id = t.slot;
      return;
    }
    if (Value* slot = nameSlot(t, false)) {
      if (slot->isArray()) {
        const Subscripts ix = subscripts(args.span());
        slot = nameSlot(t, false);
        if (!slot || !slot->isArray()) raiseError(err::TypeMismatch);
        elementPlace(p, slot, ix);
        return;
      }
      if (!slot->isObject()) raiseError(err::TypeMismatch);
      p.object = ObjectRef(objectOf(*slot));
    } else if (GlobalSymbol* g = t.global; g && g->kind == GlobalSymbol::Kind::Object) {
      p.object = g->object;
    } else {
      if (g && g->kind == GlobalSymbol::Kind::None && resolveHostMember(g)) {
        p.kind = Place::Kind::HostMember;
        p.object = hosts_[std::size_t(g->hostIndex)].object;
        p.id = g->hostMember;
      }
      return;
    }
  } else if (t.kind == ExprKind::Member) {
    memberPlace(t, p);
    return;
  } else {
    const Value base = eval(t);
    p.object = ObjectRef(objectOf(base));
  }
  p.kind = Place::Kind::Default;
  p.id = kDefaultMember;
}

Value* Interpreter::elementReference(const Expr& e, std::vector<ArrayData*>& locks) {
  Place p;
  place(e, PlaceUse::Reference, p);
  return reference(p, locks);
}

// ---------------------------------------------------------------------------
// Assignment
// ---------------------------------------------------------------------------

void Interpreter::assign(const Expr& target, Value v, bool isSet) {
  if (v.isRef()) v = Value(v.deref());
  if (!isSet && v.isObject()) v = defaultValue(v);
  if (v.isString()) ctx.checkLength(v.asString().size());  // shared, not new
  // The compiler stamped the target's shape: a variable is stored into at once, an
  // element of an array variable without setting up a Place; the rest is resolved into
  // a place and written.
  Place p;
  switch (target.shape) {
    case TargetShape::Local:
      *variable(target) = std::move(v);
      return;
    case TargetShape::Outer:
      frame_->outer[target.slot].deref() = std::move(v);
      return;
    case TargetShape::Field:
      if (!frame_->me) raiseError(err::ObjectRequired);
      frame_->me->fields[std::size_t(target.slot)] = std::move(v);
      return;
    case TargetShape::Global:
      if (target.global->kind == GlobalSymbol::Kind::Var) {
        *target.global->var = std::move(v);
        return;
      }
      place(target, PlaceUse::Write, p);
      break;
    case TargetShape::Element:
      if (Value* elem = arrayVariableElement(target)) {
        *elem = std::move(v);
        return;
      }
      if (target.args.size() == 1 && dictionaryStore(target, v, isSet)) return;
      indexedPlace(target, p);
      break;
    case TargetShape::Member:
      memberPlace(target, p);
      break;
    case TargetShape::ClassProc:
      if (!frame_->me) raiseError(err::ObjectRequired);
      p.kind = Place::Kind::ClassProc;
      p.id = target.slot;
      break;
    case TargetShape::Dynamic:
      if (target.kind == ExprKind::Call) indexedPlace(target, p);
      else place(target, PlaceUse::Write, p);
      break;
  }
  write(p, std::move(v), isSet ? Invoke::Set : Invoke::Let);
}

// `d(k) = v` on a dictionary a script variable holds: the key read where it is (or an
// operator's value moved into a new entry), no place, no argument buffer. In the general
// path's order: the key first, then the variable read again, since computing the key can
// run code that assigns it; if it no longer holds a dictionary, the general path goes on
// with the key as evaluated.
bool Interpreter::dictionaryStore(const Expr& target, Value& v, bool isSet) {
  const Expr& t = *target.a;
  const Value* var = variableSlot(t);
  if (!var || !var->isObject() || !Dictionary::of(var->asObject())) return false;
  const Expr* a = target.args[0].get();
  Value tmp;
  const Value* key = dictionaryKey(a, tmp);
  if (!key) return false;
  const bool computed = a->kind == ExprKind::Binary;
  if (computed) var = variableSlot(t);
  Dictionary* d = var && var->isObject() ? Dictionary::of(var->asObject()) : nullptr;
  if (!d) {
    Place p;
    p.args.push_back(std::move(tmp));
    indexedTarget(target, p);
    write(p, std::move(v), isSet ? Invoke::Set : Invoke::Let);
    return true;
  }
  // The item replaced is released in the call and can run a Class_Terminate that drops
  // the variable's reference to the dictionary.
  const Ref<Object> keep(d);
  d->store(*key, computed ? &tmp : nullptr, std::move(v));
  return true;
}

}  // namespace turnavi::script
