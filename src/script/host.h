// Objects as scripts see them: the base class of everything a script can hold in an
// Object variable (host objects, script class instances, Dictionary), and HostObject,
// an Object whose members are C++ lambdas.
//
// Defining a host object:
//
//   auto lib = makeObject<HostObject>("ScriptLib");
//   lib->method("RemoveTags", 1, 1, [](std::span<Value> a) { return Value::fromString(...); });
//   lib->property("Caption", [&] { return Value::fromString(caption); },
//                 [&](const Value& v) { caption = toStr(v); });
//   lib->indexed("Properties", 1, 1,
//                [&](std::span<Value> a) { return dict.get(toStr(a[0])); },
//                [&](std::span<Value> a, const Value& v) { dict.set(toStr(a[0]), v); });
//   lib->setDefaultMember("Properties");  // optional: obj(k) and obj(k) = v use it
//   engine.addObject("ScriptLib", lib, true);
//
// Arguments arrive dereferenced (never Value::Type::Ref); a skipped optional argument
// is Value::missing(). Throw ScriptError to raise a run-time error in the script.
#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

// How a member is being used.
enum class Invoke : uint8_t {
  Get,     // read a property, or call a function for its value: x = o.p(args)
  Method,  // call as a statement: o.m args (the result is discarded)
  Let,     // o.p(args) = value: the value is the last element of args
  Set,     // Set o.p(args) = object: the value is the last element of args
};

// Member id of the default member (DISPID_VALUE); -1 means "no such member".
constexpr int kDefaultMember = 0;
constexpr int kNoMember = -1;

class Object;
// Runs finalRelease of objects whose last reference went, one after another rather than
// nested, so that releasing a long chain of objects cannot exhaust the C++ stack.
void destroyReleasedObject(Object* o) noexcept;
void finalizeObject(Object* o) noexcept;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  void addRef() noexcept { ++refs_; }
  void release() noexcept {
    if (--refs_ == 0) destroyReleasedObject(this);
  }
  int refCount() const noexcept { return refs_; }
  // A number no other object of this process has had; call sites cache member ids by it.
  uint64_t serial() const noexcept { return serial_; }

  // TypeName() of the object ("Dictionary", a class's name).
  virtual QString typeName() const = 0;
  // Id of a member, looked up without regard to case; `lowerName` is already lower
  // case. kNoMember when the object has none of that name. Ids are stable for the
  // object's life, so callers may cache them.
  virtual int memberId(const QString& lowerName) const = 0;
  // Calls a member. Raises ScriptError 438 for an unknown id or a use the member does
  // not support, 450 for a wrong number of arguments.
  virtual Value invoke(int id, Invoke kind, std::span<Value> args) = 0;
  // For Each: the items to visit, in order. Objects that are not collections raise 451.
  virtual std::vector<Value> enumerate();
  // Whether invoke() takes arguments as the interpreter passes them, ByRef ones as
  // references (script class instances, and dictionaries, which look keys up in place).
  // Every other object gets plain values.
  bool takesReferences() const noexcept { return takesReferences_; }
  // Whether this is an instance of a script's class (a ClassInstance).
  bool isClassInstance() const noexcept { return isClassInstance_; }

 protected:
  bool takesReferences_ = false;
  bool isClassInstance_ = false;
  // Called when the last reference goes; deletes the object by default. Script class
  // instances run Class_Terminate here first.
  virtual void finalRelease() noexcept { delete this; }
  friend void finalizeObject(Object* o) noexcept;

 private:
  int refs_ = 0;
  uint64_t serial_ = nextSerial();
  static uint64_t nextSerial() noexcept {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
  }
};

// Intrusive strong reference to an Object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) { if (p_) p_->addRef(); }  // NOLINT: implicit on purpose
  Ref(const Ref& o) : p_(o.p_) { if (p_) p_->addRef(); }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->addRef(); }  // NOLINT
  ~Ref() { if (p_) p_->release(); }
  Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

using ObjectRef = Ref<Object>;

template <class T, class... A>
Ref<T> makeObject(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

// An Object built from lambdas. Members are looked up without regard to case.
class HostObject : public Object {
 public:
  using Fn = std::function<Value(std::span<Value> args)>;
  using Getter = std::function<Value()>;
  using Setter = std::function<void(const Value& value)>;
  using IndexedGetter = std::function<Value(std::span<Value> args)>;
  using IndexedSetter = std::function<void(std::span<Value> args, const Value& value)>;

  explicit HostObject(QString typeName);

  // A method or function taking minArgs..maxArgs arguments (maxArgs -1: any number).
  HostObject& method(const QString& name, int minArgs, int maxArgs, Fn fn);
  // A property without arguments; without a setter it is read-only (assignment: 438).
  // `setObject` handles `Set o.p = obj`; without it Set is treated like Let.
  HostObject& property(const QString& name, Getter get, Setter let = {}, Setter setObject = {});
  // A property with arguments (`o.Item(k)`, `o.Item(k) = v`).
  HostObject& indexed(const QString& name, int minArgs, int maxArgs, IndexedGetter get,
                      IndexedSetter let = {});
  // Makes an existing member the default one: `o(args)` and `x = o` use it.
  HostObject& setDefaultMember(const QString& name);
  // Names of all members, as defined (for diagnostics and tests).
  QStringList memberNames() const;

  QString typeName() const override { return typeName_; }
  int memberId(const QString& lowerName) const override;
  Value invoke(int id, Invoke kind, std::span<Value> args) override;

 private:
  struct Member {
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    bool isMethod = false;
    Fn call;            // methods and indexed getters
    Getter get;         // plain properties
    Setter let;         // plain properties
    Setter setObject;   // plain properties
    IndexedSetter indexedLet;
  };
  int add(Member m);

  QString typeName_;
  std::vector<Member> members_;  // id = index + 1; 0 is the default member
  QHash<QString, int> byName_;
  int defaultId_ = kNoMember;
};

}  // namespace turnavi::script
