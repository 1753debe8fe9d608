// Places: what a name, an array element or a member written on the left of `=`, or
// passed ByRef, stands for; reading references to them and assigning them.
#include "script/interpreter.h"

#include "script/interpreter_inline.h"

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

Value* Interpreter::refOf(const Expr& e, std::vector<ArrayData*>& locks) {
  if (e.parens) return nullptr;
  if (e.kind == ExprKind::Name) {
    if (e.nameKind == NameKind::Local && e.slot == 0 && frame_->proc) return &frame_->locals[0];
    return nameSlot(e, true);
  }
  if (e.kind == ExprKind::Call && e.a->kind == ExprKind::Name && !e.a->parens && !e.args.empty()) {
    Value* var = nameSlot(*e.a, false);
    if (!var || !var->isArray()) return nullptr;
    const Subscripts ix = subscripts(e.args);
    var = nameSlot(*e.a, false);  // evaluating the subscripts may have run code: read again
    if (!var || !var->isArray()) return nullptr;
    ArrayData* a = var->arrayForWrite();
    Value* elem = &a->at(ix.span());
    ++a->locks;
    ++a->refs;
    locks.push_back(a);
    return elem;
  }
  return nullptr;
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
      if (t.kind == ExprKind::Name && arrayVariable(t)) {
        const Subscripts ix = subscripts(target.args);
        if (Value* arr = arrayVariable(t)) {
          arr->arrayForWrite()->at(ix.span()) = std::move(v);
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
            const Subscripts ix = subscripts(args.span());
            // Converting a subscript can run script code that changes the variable.
            slot = nameSlot(t, false);
            if (!slot || !slot->isArray()) raiseError(err::TypeMismatch);
            slot->arrayForWrite()->at(ix.span()) = std::move(v);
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

}  // namespace turnavi::script
