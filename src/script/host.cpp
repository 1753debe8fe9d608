// Object defaults and HostObject, the lambda-built host object.
#include "script/host.h"

namespace turnavi::script {

std::vector<Value> Object::enumerate() { raiseError(err::NotCollection); }

HostObject::HostObject(QString typeName) : typeName_(std::move(typeName)) {}

int HostObject::add(Member m) {
  const QString key = m.name.toLower();
  members_.push_back(std::move(m));
  const int id = static_cast<int>(members_.size());
  byName_.insert(key, id);
  return id;
}

HostObject& HostObject::method(const QString& name, int minArgs, int maxArgs, Fn fn) {
  Member m;
  m.name = name;
  m.minArgs = minArgs;
  m.maxArgs = maxArgs;
  m.isMethod = true;
  m.call = std::move(fn);
  add(std::move(m));
  return *this;
}

HostObject& HostObject::property(const QString& name, Getter get, Setter let, Setter setObject) {
  Member m;
  m.name = name;
  m.get = std::move(get);
  m.let = std::move(let);
  m.setObject = std::move(setObject);
  add(std::move(m));
  return *this;
}

HostObject& HostObject::indexed(const QString& name, int minArgs, int maxArgs, IndexedGetter get,
                                IndexedSetter let) {
  Member m;
  m.name = name;
  m.minArgs = minArgs;
  m.maxArgs = maxArgs;
  m.call = std::move(get);
  m.indexedLet = std::move(let);
  add(std::move(m));
  return *this;
}

HostObject& HostObject::setDefaultMember(const QString& name) {
  defaultId_ = memberId(name.toLower());
  return *this;
}

QStringList HostObject::memberNames() const {
  QStringList names;
  for (const Member& m : members_) names << m.name;
  return names;
}

int HostObject::memberId(const QString& lowerName) const { return byName_.value(lowerName, kNoMember); }

Value HostObject::invoke(int id, Invoke kind, std::span<Value> args) {
  if (id == kDefaultMember) id = defaultId_;
  if (id < 1 || id > static_cast<int>(members_.size())) raiseError(err::NoSuchMember);
  Member& m = members_[static_cast<std::size_t>(id - 1)];
  const bool assign = kind == Invoke::Let || kind == Invoke::Set;
  const int given = static_cast<int>(args.size()) - (assign ? 1 : 0);
  if (m.isMethod) {
    if (assign) raiseError(err::NoSuchMember);
    if (given < m.minArgs || (m.maxArgs >= 0 && given > m.maxArgs)) raiseError(err::WrongArgCount);
    return m.call(args);
  }
  if (m.call || m.indexedLet) {  // indexed property
    if (given < m.minArgs || (m.maxArgs >= 0 && given > m.maxArgs)) raiseError(err::WrongArgCount);
    if (assign) {
      if (!m.indexedLet) raiseError(err::NoSuchMember);
      m.indexedLet(args.first(args.size() - 1), args.back());
      return Value();
    }
    if (!m.call) raiseError(err::NoSuchMember);
    return m.call(args);
  }
  if (given != 0) raiseError(err::WrongArgCount);
  if (kind == Invoke::Set && m.setObject) {
    m.setObject(args.back());
    return Value();
  }
  if (assign) {
    if (!m.let) raiseError(err::NoSuchMember);
    m.let(args.back());
    return Value();
  }
  if (!m.get) raiseError(err::NoSuchMember);
  return m.get();
}

}  // namespace turnavi::script
