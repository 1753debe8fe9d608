// Scripting.Dictionary: keyed items in insertion order, for scripts
// (CreateObject("Scripting.Dictionary")) and for C++ code that shares values with a
// script (an engine's Properties).
//
// Keys are texts, numbers, dates, Booleans, Empty, Null or objects (by identity); a
// numeric key matches the same number whatever its subtype. Text keys compare exactly
// in Binary mode (the default) and without regard to case in Text mode. Reading a
// missing key through Item adds it with an Empty item, as scripts expect.
//
// Script members: Add, Exists, Items, Keys, Remove, RemoveAll, Count, Item (the default
// member, so d(k) and d(k) = v work), Key (rename), CompareMode. Errors: 457 for a key
// that is already there, 32811 for removing or renaming a missing key, 5 for changing
// CompareMode of a filled dictionary or an array as key.
//
// From C++:
//   auto props = makeObject<Dictionary>();
//   props->set(QStringLiteral("QUERYSTRING"), Value::fromString(q));
//   Value done = props->value(QStringLiteral("DONE"));  // Empty when missing, adds nothing
//   engine.addObject(...), or hand Value::fromObject(props.get()) to a host property.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "script/host.h"
#include "script/conversions.h"
#include "script/value.h"

namespace turnavi::script {

struct DictionaryRegistry;

namespace err {
constexpr int ElementNotFound = 32811;  // Element not found (Remove/Key of a missing key)
}

class Dictionary : public Object {
 public:
  // Member ids of Exists and Item (the default member, kDefaultMember, is Item too).
  static constexpr int kExistsId = 2;
  static constexpr int kItemId = 8;

  Dictionary();
  ~Dictionary() override;

  // ---- C++ interface (throws ScriptError like the script members) ----
  qsizetype count() const { return qsizetype(live_); }
  bool exists(const Value& key) const;
  bool contains(const QString& key) const;
  // Error 457 when the key is already there.
  void add(const Value& key, Value item);
  // Sets or adds.
  void set(const Value& key, Value item) { setKey(key, nullptr, std::move(item)); }
  void set(const QString& key, Value item) { set(Value::fromString(key), std::move(item)); }
  // The item, or Empty when the key is missing (nothing is added).
  Value value(const Value& key) const;
  Value value(const QString& key) const { return value(Value::fromString(key)); }
  // The item the script way: a missing key is added with an Empty item.
  Value item(const Value& key);
  // False when the key was not there.
  bool remove(const Value& key);
  void removeAll();
  // Renames a key: 32811 when `from` is missing, 457 when `to` is taken.
  void rename(const Value& from, const Value& to);
  std::vector<Value> keys() const;
  std::vector<Value> items() const;
  CompareMode compareMode() const { return mode_; }
  // Error 5 once the dictionary holds items.
  void setCompareMode(CompareMode mode);

  // ---- The interpreter's direct calls ----
  // The dictionary `o` is, or null for any other object (script class instances first
  // answered by their flag, without a look at the type).
  static Dictionary* of(Object* o) noexcept {
    if (!o || o->isClassInstance() || typeid(*o) != typeid(Dictionary)) return nullptr;
    return static_cast<Dictionary*>(o);
  }
  // `d(k)`, `d.Item(k)` read and `d.Exists(k)` with the key read where the caller holds
  // it: true with the result in `out`, the member's errors as invoke() raises them;
  // false, having done nothing, for any other member.
  bool lookUp(int id, const Value& key, Value& out);
  static bool looksUp(int id) noexcept { return id == kDefaultMember || id == kItemId || id == kExistsId; }
  // `d(k) = v`: sets or adds; `ownedKey` (may be null) is moved into a new entry.
  void store(const Value& key, Value* ownedKey, Value item) { setKey(key, ownedKey, std::move(item)); }

  // ---- Object ----
  QString typeName() const override { return QStringLiteral("Dictionary"); }
  int memberId(const QString& lowerName) const override;
  Value invoke(int id, Invoke kind, std::span<Value> args) override;
  std::vector<Value> enumerate() override { return keys(); }

  // Calls fn(const Value&) for every key and item (the memory census).
  template <class F>
  void forEachValue(F&& fn) const {
    for (const Entry& e : entries_) {
      fn(e.key);
      fn(e.item);
    }
  }
  // Calls fn(const Dictionary&) for every live dictionary of a registry
  // (BuiltinContext::dictionaries; null: none).
  static void forEachLive(const std::shared_ptr<void>& registry, const std::function<void(const Dictionary&)>& fn);

 private:
  struct Entry {
    Value key;
    Value item;
  };
  // One slot of the index: a key's hash and its entry's position (kFree: unused).
  struct Slot {
    uint32_t hash;
    uint32_t pos;
  };
  static constexpr uint32_t kFree = UINT32_MAX;
  // A key reduced to what identifies it: kind plus number, pointer or text. The text is
  // borrowed from the key, or from `folded` of the Probe in Text mode.
  struct KeyView {
    uint8_t kind = 0;
    double number = 0;
    const void* ptr = nullptr;
    QStringView text;
  };
  // A key about to be looked up: what identifies it, and its hash.
  struct Probe {
    KeyView view;
    uint32_t hash = 0;
    QString folded;  // the case-folded text of a text key in Text mode
    Probe() = default;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
  };

  // Error 5 for an array.
  void probe(const Value& key, Probe& out) const;
  bool matches(const KeyView& k, uint32_t pos) const;
  // The slot holding the key, or -1.
  qsizetype slotOf(const Probe& p) const;
  // probe() and slotOf() in one, with a path of its own for texts in Binary mode.
  qsizetype locate(const Value& key, Probe& p) const;
  qsizetype textSlot(QStringView text, uint32_t hash) const;
  qsizetype find(const Value& key) const;  // position in entries_, -1 when missing
  void setKey(const Value& key, Value* ownedKey, Value item);
  // Appends an entry for a key known to be missing (`key` moved from when ownedKey).
  void append(const Value& key, Value* ownedKey, Value item, Probe& p);
  void placeSlot(uint32_t hash, uint32_t pos);
  // Closes the holes Remove left in entries_ and renumbers the index.
  void compact();
  static bool isHole(const Entry& e) { return e.key.isRef(); }
  void eraseSlot(std::size_t slot);
  void grow();

  friend struct DictionaryRegistry;
  DictionaryRegistry* registry_ = nullptr;  // the creating engine's list, while it lives

  // In insertion order. Remove leaves a hole (an entry whose key is a Ref, which no
  // key can be) so that the positions after it stay valid; holes are closed once they
  // outnumber the entries, which keeps Remove constant time on average.
  std::vector<Entry> entries_;
  std::size_t live_ = 0;  // entries that are not holes
  // Open addressing with linear probing, a power-of-two size at most half full; the
  // keys themselves are compared in entries_.
  std::vector<Slot> slots_;
  // Text mode: the case-folded text of each entry's key (empty for keys not texts).
  std::vector<QString> folded_;
  CompareMode mode_ = CompareMode::Binary;
};

}  // namespace turnavi::script
