// Scripting.Dictionary (see dictionary.h).
#include "script/dictionary.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
static_assert(MExists == Dictionary::kExistsId && MItem == Dictionary::kItemId);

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

void Dictionary::forEachLive(const std::shared_ptr<void>& registry, const std::function<void(const Dictionary&)>& fn) {
  if (!registry) return;
  for (const Dictionary* d : static_cast<DictionaryRegistry*>(registry.get())->live) fn(*d);
}

// Takes its arguments as the script passed them (a variable as a reference to it), so
// that a key that is only looked up is read where it is: see invoke().
Dictionary::Dictionary() { takesReferences_ = true; }

Dictionary::~Dictionary() {
  if (registry_) registry_->live.erase(this);
}

namespace {

// Spreads every bit of x over the result, so that the low bits, which choose a key's
// slot, depend on all of it (numbers and pointers differ mostly in their high bits).
uint64_t mix(uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  return x ^ (x >> 33);
}

// The text's UTF-16 code units taken eight bytes at a time: keys are mostly short, and
// this costs a few instructions per word where a general string hash costs several
// times that.
uint64_t textHash(QStringView s) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(s.utf16());
  std::size_t n = std::size_t(s.size()) * 2;
  uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  auto step = [&h](uint64_t w) { h = std::rotl((h ^ w) * 0xbf58476d1ce4e5b9ull, 29); };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    step(w);
  }
  if (n) {  // 2, 4 or 6 bytes left, read in fixed widths so no call to memcpy is made
    uint64_t w = 0;
    if (n & 4) {
      uint32_t four;
      std::memcpy(&four, p, 4);
      w = four;
      p += 4;
    }
    if (n & 2) {
      uint16_t two;
      std::memcpy(&two, p, 2);
      w |= uint64_t(two) << ((n & 4) * 8);
    }
    step(w);
  }
  return mix(h);
}

// Equality of two texts by code unit, inline: keys are short, and the general
// comparison is a call into the library for every hit.
bool sameText(QStringView a, QStringView b) noexcept {
  if (a.size() != b.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(a.utf16());
  const auto* q = reinterpret_cast<const unsigned char*>(b.utf16());
  if (p == q) return true;  // one text shared (a key read back from Keys or For Each)
  std::size_t n = std::size_t(a.size()) * 2;
  for (; n >= 8; p += 8, q += 8, n -= 8) {
    uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, q, 8);
    if (x != y) return false;
  }
  for (; n; p += 2, q += 2, n -= 2) {
    uint16_t x, y;
    std::memcpy(&x, p, 2);
    std::memcpy(&y, q, 2);
    if (x != y) return false;
  }
  return true;
}

uint32_t fold(uint64_t h) noexcept { return uint32_t(h ^ (h >> 32)); }

uint32_t hashOf(uint8_t kind, double number, const void* ptr, QStringView text) noexcept {
  uint64_t h;
  if (kind == KText) {
    h = textHash(text);
  } else if (kind == KObject) {
    h = mix(uint64_t(reinterpret_cast<uintptr_t>(ptr)) ^ kind);
  } else {
    if (number == 0) number = 0;  // -0 and 0 are one key
    h = mix(std::bit_cast<uint64_t>(number) + kind * 0x9e3779b97f4a7c15ull);
  }
  return fold(h);
}

}  // namespace

void Dictionary::probe(const Value& key, Probe& out) const {
  KeyView& k = out.view;
  switch (key.type()) {
    case Value::Type::String:
      k.kind = KText;
      if (mode_ == CompareMode::Text) {
        out.folded = key.asString().toCaseFolded();
        k.text = out.folded;
      } else {
        k.text = key.asString();
      }
      break;
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long:
    case Value::Type::Single:
    case Value::Type::Double:
    case Value::Type::Currency:
      k.kind = KNumber;
      k.number = toDouble(key);
      break;
    case Value::Type::Boolean:
      k.kind = KBool;
      k.number = key.asBool() ? 1 : 0;
      break;
    case Value::Type::Date:
      k.kind = KDate;
      k.number = key.asDouble();
      break;
    case Value::Type::Empty: k.kind = KEmpty; break;
    case Value::Type::Null: k.kind = KNull; break;
    case Value::Type::Object:
      k.kind = KObject;
      k.ptr = key.asObject();
      break;
    case Value::Type::Error:
      k.kind = KError;
      k.number = key.asError();
      break;
    case Value::Type::Array:
    case Value::Type::Ref: raiseError(err::InvalidCall);
  }
  out.hash = hashOf(k.kind, k.number, k.ptr, k.text);
}

inline bool Dictionary::matches(const KeyView& k, uint32_t pos) const {
  const Value& key = entries_[pos].key;
  switch (k.kind) {
    case KText:
      if (!key.isString()) return false;
      return sameText(mode_ == CompareMode::Text ? QStringView(folded_[pos]) : QStringView(key.asString()), k.text);
    case KNumber: return key.isNumber() && toDouble(key) == k.number;
    case KBool: return key.type() == Value::Type::Boolean && (key.asBool() ? 1 : 0) == k.number;
    case KDate: return key.type() == Value::Type::Date && key.asDouble() == k.number;
    case KEmpty: return key.isEmpty();
    case KNull: return key.isNull();
    case KObject: return key.isObject() && key.asObject() == k.ptr;
    case KError: return key.type() == Value::Type::Error && key.asError() == k.number;
    default: return false;
  }
}

qsizetype Dictionary::slotOf(const Probe& p) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = p.hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.pos == kFree) return -1;
    if (s.hash == p.hash && matches(p.view, s.pos)) return qsizetype(i);
  }
}

// The slot of a text key in Binary mode, or -1: the commonest key, compared exactly, with
// no general key view and no dispatch on the kind per candidate.
[[gnu::always_inline]] inline qsizetype Dictionary::textSlot(QStringView text, uint32_t hash) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.pos == kFree) return -1;
    if (s.hash == hash) {
      const Value& k = entries_[s.pos].key;
      if (k.isString() && sameText(k.asString(), text)) return qsizetype(i);
    }
  }
}

qsizetype Dictionary::locate(const Value& key, Probe& p) const {
  if (key.isString() && mode_ == CompareMode::Binary) {
    const QStringView text = key.asString();
    p.view.kind = KText;
    p.view.text = text;
    p.hash = fold(textHash(text));
    return textSlot(text, p.hash);
  }
  probe(key, p);
  return slotOf(p);
}

qsizetype Dictionary::find(const Value& key) const {
  if (live_ == 0) return -1;
  Probe p;
  const qsizetype slot = locate(key, p);
  return slot < 0 ? -1 : qsizetype(slots_[std::size_t(slot)].pos);
}

void Dictionary::placeSlot(uint32_t hash, uint32_t pos) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].pos != kFree) i = (i + 1) & mask;
  slots_[i] = {hash, pos};
}

void Dictionary::grow() {
  std::vector<Slot> old(std::max<std::size_t>(8, slots_.size() * 2), Slot{0, kFree});
  old.swap(slots_);
  for (const Slot& s : old)
    if (s.pos != kFree) placeSlot(s.hash, s.pos);
}

// Backward-shift deletion: the slots after the freed one that would no longer be
// reached from their home slot move back, so no tombstones are needed.
void Dictionary::eraseSlot(std::size_t slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slot;
  for (std::size_t j = (hole + 1) & mask; slots_[j].pos != kFree; j = (j + 1) & mask) {
    const std::size_t home = slots_[j].hash & mask;
    // Slot j stays when its home lies cyclically in (hole, j].
    const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (!stays) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole].pos = kFree;
}

void Dictionary::append(const Value& key, Value* ownedKey, Value item, Probe& p) {
  if ((live_ + 1) * 2 > slots_.size()) grow();
  const auto pos = uint32_t(entries_.size());
  if (mode_ == CompareMode::Text) folded_.push_back(p.view.kind == KText ? std::move(p.folded) : QString());
  entries_.push_back({ownedKey ? std::move(*ownedKey) : key, std::move(item)});
  ++live_;
  placeSlot(p.hash, pos);
}

bool Dictionary::exists(const Value& key) const { return find(key) >= 0; }

bool Dictionary::contains(const QString& key) const { return exists(Value::fromString(key)); }

void Dictionary::add(const Value& key, Value item) {
  Probe p;
  if (locate(key, p) >= 0) raiseError(err::KeyExists);
  append(key, nullptr, std::move(item), p);
}

void Dictionary::setKey(const Value& key, Value* ownedKey, Value item) {
  Probe p;
  if (const qsizetype slot = locate(key, p); slot >= 0) {
    // The old item dies after the swap, so a Class_Terminate it runs sees a whole dictionary.
    Value old = std::exchange(entries_[slots_[std::size_t(slot)].pos].item, std::move(item));
    return;
  }
  append(key, ownedKey, std::move(item), p);
}

Value Dictionary::value(const Value& key) const {
  const qsizetype pos = find(key);
  return pos < 0 ? Value() : entries_[std::size_t(pos)].item;
}

Value Dictionary::item(const Value& key) {
  Probe p;
  if (const qsizetype slot = locate(key, p); slot >= 0) return entries_[slots_[std::size_t(slot)].pos].item;
  append(key, nullptr, Value(), p);
  return Value();
}

bool Dictionary::remove(const Value& key) {
  if (live_ == 0) return false;
  Probe p;
  const qsizetype slot = locate(key, p);
  if (slot < 0) return false;
  const uint32_t pos = slots_[std::size_t(slot)].pos;
  eraseSlot(std::size_t(slot));
  // The entry dies last, when the dictionary is whole again: its Class_Terminate may
  // use the dictionary.
  Entry gone = std::move(entries_[pos]);
  entries_[pos].key = Value::ref(nullptr);
  if (mode_ == CompareMode::Text) folded_[pos] = QString();
  --live_;
  if (live_ == 0) {
    entries_.clear();
    folded_.clear();
  } else {
    while (isHole(entries_.back())) {
      entries_.pop_back();
      if (mode_ == CompareMode::Text) folded_.pop_back();
    }
    if (entries_.size() > 2 * live_ + 8) compact();
  }
  return true;
}

void Dictionary::compact() {
  std::vector<uint32_t> moved(entries_.size(), kFree);
  std::size_t to = 0;
  for (std::size_t from = 0; from < entries_.size(); ++from) {
    if (isHole(entries_[from])) continue;
    if (to != from) {
      entries_[to] = std::move(entries_[from]);
      if (mode_ == CompareMode::Text) folded_[to] = std::move(folded_[from]);
    }
    moved[from] = uint32_t(to++);
  }
  // What is left past `to` is holes and moved-from entries, all without anything to release.
  entries_.resize(to);
  if (mode_ == CompareMode::Text) folded_.resize(to);
  for (Slot& s : slots_)
    if (s.pos != kFree) s.pos = moved[s.pos];
}

void Dictionary::removeAll() {
  // Moved out first: releasing an item may run a script's Class_Terminate, which
  // may touch this dictionary again.
  std::vector<Entry> old;
  old.swap(entries_);
  live_ = 0;
  std::vector<Slot>().swap(slots_);
  std::vector<QString>().swap(folded_);
}

void Dictionary::rename(const Value& from, const Value& to) {
  if (live_ == 0) raiseError(err::ElementNotFound);
  Probe f;
  const qsizetype fromSlot = locate(from, f);
  if (fromSlot < 0) raiseError(err::ElementNotFound);
  const uint32_t pos = slots_[std::size_t(fromSlot)].pos;
  Probe t;
  if (const qsizetype toSlot = locate(to, t); toSlot >= 0) {
    if (toSlot != fromSlot) raiseError(err::KeyExists);
    // The same key (perhaps another case in Text mode): only its spelling changes.
    Value old = std::exchange(entries_[pos].key, to);
    return;
  }
  eraseSlot(std::size_t(fromSlot));
  if (mode_ == CompareMode::Text) folded_[pos] = t.view.kind == KText ? std::move(t.folded) : QString();
  Value old = std::exchange(entries_[pos].key, to);
  placeSlot(t.hash, pos);
}

std::vector<Value> Dictionary::keys() const {
  std::vector<Value> out;
  out.reserve(live_);
  for (const Entry& e : entries_)
    if (!isHole(e)) out.push_back(e.key);
  return out;
}

std::vector<Value> Dictionary::items() const {
  std::vector<Value> out;
  out.reserve(live_);
  for (const Entry& e : entries_)
    if (!isHole(e)) out.push_back(e.item);
  return out;
}

void Dictionary::setCompareMode(CompareMode mode) {
  if (live_ != 0) raiseError(err::InvalidCall);
  mode_ = mode;
}

bool Dictionary::lookUp(int id, const Value& key, Value& out) {
  if (!looksUp(id)) return false;
  if (key.isString() && mode_ == CompareMode::Binary) {
    // A text key that is there needs no Probe (which only a key to add uses).
    const QStringView text = key.asString();
    const qsizetype slot = textSlot(text, fold(textHash(text)));
    if (id == MExists) {
      out = Value::fromBool(slot >= 0);
      return true;
    }
    if (slot >= 0) {
      out = entries_[slots_[std::size_t(slot)].pos].item;
      return true;
    }
  }
  if (id == MExists) {
    out = Value::fromBool(find(key) >= 0);
    return true;
  }
  if (id != kDefaultMember && id != MItem) return false;
  Probe p;
  if (const qsizetype slot = locate(key, p); slot >= 0) {
    out = entries_[slots_[std::size_t(slot)].pos].item;
    return true;
  }
  // A missing key read through Item is added with an Empty item.
  append(key, nullptr, Value(), p);
  out = Value();
  return true;
}

int Dictionary::memberId(const QString& lowerName) const {
  for (const MemberName& m : kMembers)
    if (lowerName == QStringView(m.name)) return m.id;
  return kNoMember;
}

Value Dictionary::invoke(int id, Invoke kind, std::span<Value> args) {
  // `d(k)` and `d.Exists(k)` look the key up in the variable that holds it, with no copy
  // of its text (nothing runs script code meanwhile: object keys count by identity);
  // every other member keeps or converts its arguments, so they become values first.
  const bool lookup = ((id == kDefaultMember || id == MItem) && isRead(kind)) || id == MExists;
  if (!lookup)
    for (Value& v : args)
      if (v.isRef()) v = Value(v.deref());
  switch (id) {
    case kDefaultMember:
    case MItem:
      if (isRead(kind)) {
        expectArgs(args, 1);
        return item(args[0].deref());
      }
      expectArgs(args, 2);
      setKey(args[0], &args[0], std::move(args[1]));
      return Value();
    case MAdd:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 2);
      add(args[0], std::move(args[1]));
      return Value();
    case MExists:
      if (!isRead(kind)) raiseError(err::WrongArgCount);
      expectArgs(args, 1);
      return Value::fromBool(exists(args[0].deref()));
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
