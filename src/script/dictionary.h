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

#include <unordered_map>
#include <vector>

#include "script/host.h"
#include "script/value.h"

namespace turnavi::script {

struct DictionaryRegistry;

namespace err {
constexpr int ElementNotFound = 32811;  // Element not found (Remove/Key of a missing key)
}

class Dictionary : public Object {
 public:
  Dictionary();
  ~Dictionary() override;

  // ---- C++ interface (throws ScriptError like the script members) ----
  qsizetype count() const { return qsizetype(entries_.size()); }
  bool exists(const Value& key) const;
  bool contains(const QString& key) const;
  // Error 457 when the key is already there.
  void add(const Value& key, Value item);
  // Sets or adds.
  void set(const Value& key, Value item);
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

  // ---- Object ----
  QString typeName() const override { return QStringLiteral("Dictionary"); }
  int memberId(const QString& lowerName) const override;
  Value invoke(int id, Invoke kind, std::span<Value> args) override;
  std::vector<Value> enumerate() override { return keys(); }

 private:
  // A key reduced to what identifies it: kind plus text, number or pointer.
  struct KeyId {
    uint8_t kind = 0;
    QString text;
    double number = 0;
    const void* ptr = nullptr;
    bool operator==(const KeyId& o) const {
      return kind == o.kind && number == o.number && ptr == o.ptr && text == o.text;
    }
  };
  // A text key of a Binary-mode dictionary, looked up without copying the text.
  struct TextKey {
    QStringView text;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyId& k) const noexcept;
    std::size_t operator()(const TextKey& k) const noexcept;
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const KeyId& a, const KeyId& b) const { return a == b; }
    bool operator()(const TextKey& a, const KeyId& b) const { return b.kind == kTextKind && a.text == b.text; }
    bool operator()(const KeyId& a, const TextKey& b) const { return (*this)(b, a); }
  };
  static constexpr uint8_t kTextKind = 1;
  struct Entry {
    Value key;
    Value item;
  };

  KeyId idOf(const Value& key) const;
  qsizetype find(const Value& key) const;  // -1 when missing
  // Position of a key in entries_ found without building its KeyId, or -1 when the
  // key is missing; -2 when the key needs its KeyId (not a text, or Text mode).
  qsizetype findText(const Value& key) const;
  qsizetype insert(const Value& key, KeyId id, Value item);
  void reindexFrom(qsizetype pos);

  friend struct DictionaryRegistry;
  DictionaryRegistry* registry_ = nullptr;  // the creating engine's list, while it lives

  std::vector<Entry> entries_;
  std::unordered_map<KeyId, qsizetype, KeyHash, KeyEqual> index_;
  CompareMode mode_ = CompareMode::Binary;
};

}  // namespace turnavi::script
