// Scripting.Dictionary (see dictionary.h).
#include "script/dictionary.h"

#include <QHashFunctions>

#include <functional>
#include <unordered_set>
#include <utility>

#include "script/builtins.h"

namespace turnavi::script {

namespace {

enum KeyKind : uint8_t { KText = 1, KNumber, KBool, KDate, KEmpty, KNull, KObject, KError };

// Member ids; 0 (kDefaultMember) is Item as well.
enum Member : int {
  MAdd = 1, MExists, MItems, MKeys, MRemove, MRemoveAll, MCount, MItem, MKey, MCompareMode
};

struct MemberName {
  const char16_t* name;
  int id;
};
constexpr MemberName kMembers[] = {
    {u"add", MAdd},         {u"exists", MExists},       {u"items", MItems}, {u"keys", MKeys},
    {u"remove", MRemove},   {u"removeall", MRemoveAll}, {u"count", MCount}, {u"item", MItem},
    {u"key", MKey},         {u"comparemode", MCompareMode}};

void expectArgs(std::span<Value> args, std::size_t n) {
  if (args.size() != n) raiseError(err::WrongArgCount);
}

bool isRead(Invoke kind) { return kind == Invoke::Get || kind == Invoke::Method; }

}  // namespace

// The dictionaries one engine's scripts created. When the engine goes (with its
// built-in context), every one still alive is emptied: only a reference cycle, or a
// host that kept a script's dictionary, can still hold one then.
struct DictionaryRegistry {
  std::unordered_set<Dictionary*> live;

  Ref<Dictionary> create() {
    auto d = makeObject<Dictionary>();
    d->registry_ = this;
    live.insert(d.get());
    return d;
  }

  ~DictionaryRegistry() {
    std::vector<Ref<Dictionary>> keep;
    keep.reserve(live.size());
    for (Dictionary* d : live) {
      d->registry_ = nullptr;
      keep.emplace_back(d);
    }
    live.clear();
    for (auto& d : keep) d->removeAll();
  }
};

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() {
  if (registry_) registry_->live.erase(this);
}

namespace {

// FNV-1a over the UTF-16 code units: keys are mostly short, and this costs a few
// instructions a character where the general string hash costs several times that.
std::size_t textHash(QStringView s) noexcept {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const QChar c : s) h = (h ^ c.unicode()) * 0x100000001b3ull;
  return std::size_t(h ^ (h >> 29));
}

}  // namespace

std::size_t Dictionary::KeyHash::operator()(const KeyId& k) const noexcept {
  std::size_t h = k.kind;
  if (k.kind == KText) return textHash(k.text) ^ h;
  h ^= std::hash<double>()(k.number) + 0x9e3779b9 + (h << 6);
  h ^= std::hash<const void*>()(k.ptr) + 0x9e3779b9 + (h << 6);
  return h;
}

std::size_t Dictionary::KeyHash::operator()(const TextKey& k) const noexcept {
  static_assert(kTextKind == KText);
  return textHash(k.text) ^ std::size_t(KText);
}

Dictionary::KeyId Dictionary::idOf(const Value& key) const {
  KeyId id;
  switch (key.type()) {
    case Value::Type::String:
      id.kind = KText;
      id.text = mode_ == CompareMode::Text ? key.asString().toCaseFolded() : key.asString();
      break;
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long:
    case Value::Type::Single:
    case Value::Type::Double:
    case Value::Type::Currency:
      id.kind = KNumber;
      id.number = toDouble(key);
      if (id.number == 0) id.number = 0;  // -0 and 0 are one key
      break;
    case Value::Type::Boolean:
      id.kind = KBool;
      id.number = key.asBool() ? 1 : 0;
      break;
    case Value::Type::Date:
      id.kind = KDate;
      id.number = key.asDouble();
      break;
    case Value::Type::Empty: id.kind = KEmpty; break;
    case Value::Type::Null: id.kind = KNull; break;
    case Value::Type::Object:
      id.kind = KObject;
      id.ptr = key.asObject();
      break;
    case Value::Type::Error:
      id.kind = KError;
      id.number = key.asError();
      break;
    case Value::Type::Array:
    case Value::Type::Ref: raiseError(err::InvalidCall);
  }
  return id;
}

qsizetype Dictionary::findText(const Value& key) const {
  if (!key.isString() || mode_ != CompareMode::Binary) return -2;
  auto it = index_.find(TextKey{key.asString()});
  return it == index_.end() ? -1 : it->second;
}

qsizetype Dictionary::find(const Value& key) const {
  if (entries_.empty()) return -1;
  if (const qsizetype pos = findText(key); pos != -2) return pos;
  auto it = index_.find(idOf(key));
  return it == index_.end() ? -1 : it->second;
}

qsizetype Dictionary::insert(const Value& key, KeyId id, Value item) {
  const auto pos = qsizetype(entries_.size());
  entries_.push_back({key, std::move(item)});
  index_.emplace(std::move(id), pos);
  return pos;
}

void Dictionary::reindexFrom(qsizetype pos) {
  for (auto i = std::size_t(pos); i < entries_.size(); ++i) index_[idOf(entries_[i].key)] = qsizetype(i);
}

bool Dictionary::exists(const Value& key) const { return find(key) >= 0; }

bool Dictionary::contains(const QString& key) const { return exists(Value::fromString(key)); }

void Dictionary::add(const Value& key, Value item) {
  KeyId id = idOf(key);
  if (index_.count(id)) raiseError(err::KeyExists);
  insert(key, std::move(id), std::move(item));
}

void Dictionary::set(const Value& key, Value item) {
  if (const qsizetype pos = findText(key); pos >= 0) {
    Value old = std::exchange(entries_[std::size_t(pos)].item, std::move(item));
    return;
  }
  KeyId id = idOf(key);
  auto it = index_.find(id);
  if (it != index_.end()) {
    // The old item dies after the swap, so a Class_Terminate it runs sees a whole dictionary.
    Value old = std::exchange(entries_[std::size_t(it->second)].item, std::move(item));
    return;
  }
  insert(key, std::move(id), std::move(item));
}

Value Dictionary::value(const Value& key) const {
  const qsizetype pos = find(key);
  return pos < 0 ? Value() : entries_[std::size_t(pos)].item;
}

Value Dictionary::item(const Value& key) {
  if (const qsizetype pos = findText(key); pos >= 0) return entries_[std::size_t(pos)].item;
  KeyId id = idOf(key);
  auto it = index_.find(id);
  if (it != index_.end()) return entries_[std::size_t(it->second)].item;
  insert(key, std::move(id), Value());
  return Value();
}

bool Dictionary::remove(const Value& key) {
  const qsizetype pos = find(key);
  if (pos < 0) return false;
  index_.erase(idOf(key));
  Entry gone = std::move(entries_[std::size_t(pos)]);
  entries_.erase(entries_.begin() + pos);
  reindexFrom(pos);
  return true;
}

void Dictionary::removeAll() {
  // Moved out first: releasing an item may run a script's Class_Terminate, which
  // may touch this dictionary again.
  std::vector<Entry> old;
  old.swap(entries_);
  index_.clear();
}

void Dictionary::rename(const Value& from, const Value& to) {
  const qsizetype pos = find(from);
  if (pos < 0) raiseError(err::ElementNotFound);
  KeyId newId = idOf(to);
  auto it = index_.find(newId);
  if (it != index_.end()) {
    if (it->second == pos) {  // same key (perhaps another case in Text mode)
      entries_[std::size_t(pos)].key = to;
      return;
    }
    raiseError(err::KeyExists);
  }
  index_.erase(idOf(from));
  entries_[std::size_t(pos)].key = to;
  index_.emplace(std::move(newId), pos);
}

std::vector<Value> Dictionary::keys() const {
  std::vector<Value> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.key);
  return out;
}

std::vector<Value> Dictionary::items() const {
  std::vector<Value> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.item);
  return out;
}

void Dictionary::setCompareMode(CompareMode mode) {
  if (!entries_.empty()) raiseError(err::InvalidCall);
  mode_ = mode;
}

int Dictionary::memberId(const QString& lowerName) const {
  for (const MemberName& m : kMembers)
    if (lowerName == QStringView(m.name)) return m.id;
  return kNoMember;
}

Value Dictionary::invoke(int id, Invoke kind, std::span<Value> args) {
  switch (id) {
    case kDefaultMember:
    case MItem:
      if (isRead(kind)) {
        expectArgs(args, 1);
        return item(args[0]);
      }
      expectArgs(args, 2);
      set(args[0], args[1]);
      return Value();
    case MAdd:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 2);
      add(args[0], args[1]);
      return Value();
    case MExists:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 1);
      return Value::fromBool(exists(args[0]));
    case MItems:
    case MKeys:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 0);
      return Value::fromList(id == MKeys ? keys() : items());
    case MRemove:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 1);
      if (!remove(args[0])) raiseError(err::ElementNotFound);
      return Value();
    case MRemoveAll:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 0);
      removeAll();
      return Value();
    case MCount:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 0);
      return Value::fromLong(int32_t(count()));
    case MKey:
      // Write-only: d.Key(old) = new.
      if (kind != Invoke::Let) raiseError(err::WrongArgCount);
      expectArgs(args, 2);
      rename(args[0], args[1]);
      return Value();
    case MCompareMode: {
      if (isRead(kind)) {
        expectArgs(args, 0);
        return Value::fromLong(int32_t(mode_));
      }
      expectArgs(args, 1);
      const Value& v = args[0];
      if (v.isNull()) raiseError(err::InvalidNull);
      const int32_t m = toLong(v);
      if (m < 0 || m > 2) raiseError(err::InvalidCall);
      setCompareMode(m == 0 ? CompareMode::Binary : CompareMode::Text);
      return Value();
    }
    default: raiseError(err::NoSuchMember);
  }
}

namespace {
ObjectRef createDictionary(BuiltinContext& ctx) {
  if (!ctx.dictionaries) ctx.dictionaries = std::make_shared<DictionaryRegistry>();
  return static_cast<DictionaryRegistry*>(ctx.dictionaries.get())->create();
}
}  // namespace

void registerDictionary(BuiltinTable& table) {
  table.addFactory(QStringLiteral("Scripting.Dictionary"), createDictionary);
}

}  // namespace turnavi::script
