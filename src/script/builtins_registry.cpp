// The built-in table: registration and lookup.
#include "script/builtins.h"

namespace turnavi::script {

namespace {

// The lookup key of a name: lower case. The names registered are ASCII, lowered here
// with one allocation; QString::toLower's full case mapping cost the table's making
// more than everything else in it (about 1 200 instructions a name).
QString lowerKey(const QString& name) {
  const qsizetype n = name.size();
  const char16_t* in = reinterpret_cast<const char16_t*>(name.constData());
  for (qsizetype i = 0; i < n; ++i) {
    if (in[i] >= 0x80) return name.toLower();
  }
  QString key(n, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(key.data());
  for (qsizetype i = 0; i < n; ++i) out[i] = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
  return key;
}

}  // namespace

void BuiltinTable::add(const QString& name, BuiltinFn fn, int minArgs, int maxArgs, bool pure) {
  const QString key = lowerKey(name);
  auto it = index_.constFind(key);
  BuiltinEntry e{name, fn, minArgs, maxArgs, pure};
  if (it != index_.constEnd()) {
    entries_[static_cast<std::size_t>(*it)] = std::move(e);
    return;
  }
  index_.insert(key, static_cast<int>(entries_.size()));
  entries_.push_back(std::move(e));
}

void BuiltinTable::addConstant(const QString& name, Value value) { constants_.insert(lowerKey(name), std::move(value)); }

void BuiltinTable::addFactory(const QString& progId, ObjectFactory create) { factories_.insert(lowerKey(progId), create); }

void BuiltinTable::addClass(const QString& name, ObjectFactory create) { classes_.insert(lowerKey(name), create); }

const BuiltinEntry* BuiltinTable::find(const QString& lowerName) const {
  const int i = indexOf(lowerName);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

int BuiltinTable::indexOf(const QString& lowerName) const { return index_.value(lowerName, -1); }

const Value* BuiltinTable::constant(const QString& lowerName) const {
  auto it = constants_.constFind(lowerName);
  return it == constants_.constEnd() ? nullptr : &*it;
}

ObjectFactory BuiltinTable::factory(const QString& lowerProgId) const { return factories_.value(lowerProgId, nullptr); }

ObjectFactory BuiltinTable::builtinClass(const QString& lowerName) const { return classes_.value(lowerName, nullptr); }

const BuiltinTable& BuiltinTable::standard() {
  static const BuiltinTable table = [] {
    BuiltinTable t;
    // Room for every built-in and constant at once: no rehashing while the table fills.
    t.entries_.reserve(128);
    t.index_.reserve(128);
    t.constants_.reserve(128);
    registerStringBuiltins(t);
    registerConversionBuiltins(t);
    registerMathBuiltins(t);
    registerDateBuiltins(t);
    registerInspectionBuiltins(t);
    registerConstants(t);
    registerDictionary(t);
    registerRegExp(t);
    return t;
  }();
  return table;
}

}  // namespace turnavi::script
