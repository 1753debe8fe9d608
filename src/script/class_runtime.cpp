// Script class instances: creation with Class_Initialize, member calls from the
// script and from the host, and Class_Terminate.
#include "script/interpreter.h"

#include "script/interpreter_inline.h"

namespace turnavi::script {

// ---------------------------------------------------------------------------
// Class instances
// ---------------------------------------------------------------------------

ClassInstance::ClassInstance(Interpreter* in, ClassDef* c) : interp(in), cls(c), className(c->name) {
  takesReferences_ = true;
  isClassInstance_ = true;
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

Value Interpreter::newInstance(const QString& lowerClass) {
  GlobalSymbol* g = globals_.symbol(lowerClass);
  if (g->kind != GlobalSymbol::Kind::Class) {
    // A class of the language itself (RegExp), unless the script defines its own.
    if (const ObjectFactory create = builtins_->builtinClass(lowerClass)) return Value::fromObject(create(ctx).get());
    raiseNamedError(err::ClassNotDefined, lowerClass);
  }
  ClassDef* c = g->cls;
  ctx.charge(qsizetype(sizeof(ClassInstance) + c->fields.size() * sizeof(Value)));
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
// Class members
// ---------------------------------------------------------------------------

// Runs a call that the host makes into a script object. From inside a run it goes
// straight through; from the host, outside any run, it gets a budget and a stack base of
// its own and a time-out comes back as an ordinary run-time error.
template <class Call>
Value Interpreter::runFromOutside(Call&& call) {
  if (runDepth_ > 0) return call();
  char here = 0;
  const RunBudget budget(this);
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
    const Subscripts ix = subscripts(args.first(args.size() - 1));
    if (!f.isArray()) raiseError(err::TypeMismatch);
    f.arrayForWrite()->at(ix.span()) = std::move(v);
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

}  // namespace turnavi::script
