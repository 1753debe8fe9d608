// Scripting.Dictionary through its C++ interface and through invoke(), the way the
// interpreter calls it.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <vector>

#include "script/dictionary.h"

using namespace turnavi::script;

namespace {

Value s(const char* t) { return Value::fromString(QString::fromUtf8(t)); }

QStringList texts(const std::vector<Value>& vs) {
  QStringList out;
  for (const Value& v : vs) out << toStr(v);
  return out;
}

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptError& e) {
    return e.number;
  }
  return 0;
}

// Calls a member by name as the interpreter would.
Value call(Dictionary& d, const char* member, Invoke kind, std::vector<Value> args) {
  const int id = d.memberId(QString::fromLatin1(member).toLower());
  EXPECT_NE(id, kNoMember) << member;
  return d.invoke(id, kind, args);
}

TEST(Dictionary, KeepsInsertionOrderThroughRemoveAndRename) {
  auto d = makeObject<Dictionary>();
  d->add(s("b"), Value::fromLong(2));
  d->add(s("a"), Value::fromLong(1));
  d->add(s("c"), Value::fromLong(3));
  d->remove(s("a"));
  d->add(s("a"), Value::fromLong(4));
  d->rename(s("b"), s("z"));
  EXPECT_EQ(texts(d->keys()), (QStringList{"z", "c", "a"}));
  EXPECT_EQ(texts(d->items()), (QStringList{"2", "3", "4"}));
  EXPECT_EQ(texts(d->enumerate()), (QStringList{"z", "c", "a"}));
  EXPECT_EQ(toStr(d->value(s("c"))), QStringLiteral("3"));  // index still right after the removal
  EXPECT_EQ(d->count(), 3);
  d->removeAll();
  EXPECT_EQ(d->count(), 0);
  EXPECT_FALSE(d->exists(s("z")));
}

TEST(Dictionary, KeysCompareByKindAndValue) {
  auto d = makeObject<Dictionary>();
  d->set(Value::fromInteger(1), s("one"));
  // The same number in another subtype is the same key; the text "1" is not.
  EXPECT_TRUE(d->exists(Value::fromLong(1)));
  EXPECT_TRUE(d->exists(Value::fromDouble(1.0)));
  EXPECT_FALSE(d->exists(s("1")));
  EXPECT_FALSE(d->exists(Value::fromBool(true)));
  // Binary mode: case matters, as the engine's shared Properties need.
  d->set(QStringLiteral("PAGE"), s("x"));
  EXPECT_TRUE(d->contains(QStringLiteral("PAGE")));
  EXPECT_FALSE(d->contains(QStringLiteral("page")));
  // Setting a text key again replaces its item in place; the text "1" is a key apart from 1.
  d->set(QStringLiteral("1"), s("text one"));
  d->set(QStringLiteral("PAGE"), s("y"));
  EXPECT_EQ(toStr(d->value(s("PAGE"))), QStringLiteral("y"));
  EXPECT_EQ(toStr(d->value(Value::fromLong(1))), QStringLiteral("one"));
  EXPECT_EQ(toStr(d->value(s("1"))), QStringLiteral("text one"));
  EXPECT_EQ(texts(d->keys()), (QStringList{"1", "PAGE", "1"}));
  // Objects are keys by identity.
  auto other = makeObject<Dictionary>();
  d->set(Value::fromObject(other.get()), s("obj"));
  EXPECT_EQ(toStr(d->value(Value::fromObject(other.get()))), QStringLiteral("obj"));
  EXPECT_FALSE(d->exists(Value::fromObject(makeObject<Dictionary>().get())));
  // Empty is a key of its own.
  d->set(Value(), s("empty"));
  EXPECT_EQ(toStr(d->value(Value())), QStringLiteral("empty"));
}

TEST(Dictionary, TextModeIgnoresCaseAndOnlyChangesWhileEmpty) {
  auto d = makeObject<Dictionary>();
  d->setCompareMode(CompareMode::Text);
  d->add(s("Key"), Value::fromLong(1));
  EXPECT_TRUE(d->exists(s("KEY")));
  EXPECT_EQ(errorOf([&] { d->add(s("kEY"), Value()); }), err::KeyExists);
  d->rename(s("key"), s("KEY"));  // renaming to a case variant of itself is allowed
  EXPECT_EQ(texts(d->keys()), QStringList{"KEY"});
  EXPECT_EQ(errorOf([&] { d->setCompareMode(CompareMode::Binary); }), err::InvalidCall);
}

TEST(Dictionary, CppReadsDoNotAddButScriptReadsDo) {
  auto d = makeObject<Dictionary>();
  EXPECT_TRUE(d->value(QStringLiteral("MISSING")).isEmpty());
  EXPECT_EQ(d->count(), 0);
  EXPECT_TRUE(call(*d, "Item", Invoke::Get, {s("MISSING")}).isEmpty());
  EXPECT_EQ(d->count(), 1);
  EXPECT_TRUE(d->contains(QStringLiteral("MISSING")));
}

TEST(Dictionary, ScriptMembers) {
  auto d = makeObject<Dictionary>();
  call(*d, "Add", Invoke::Method, {s("k"), Value::fromLong(1)});
  // The default member: d("k") = 2 and x = d("k").
  std::vector<Value> letArgs{s("k"), Value::fromLong(2)};
  d->invoke(kDefaultMember, Invoke::Let, letArgs);
  std::vector<Value> getArgs{s("k")};
  EXPECT_EQ(toLong(d->invoke(kDefaultMember, Invoke::Get, getArgs)), 2);
  call(*d, "Item", Invoke::Let, {s("new"), s("v")});
  EXPECT_TRUE(toBool(call(*d, "Exists", Invoke::Get, {s("new")})));
  EXPECT_EQ(toLong(call(*d, "Count", Invoke::Get, {})), 2);
  call(*d, "Key", Invoke::Let, {s("new"), s("renamed")});
  const Value keys = call(*d, "Keys", Invoke::Get, {});
  ASSERT_TRUE(keys.isArray());
  EXPECT_EQ(keys.asArray()->lbound(), 0);
  EXPECT_EQ(keys.asArray()->ubound(), 1);
  EXPECT_EQ(texts(keys.asArray()->items), (QStringList{"k", "renamed"}));
  const Value items = call(*d, "Items", Invoke::Get, {});
  EXPECT_EQ(texts(items.asArray()->items), (QStringList{"2", "v"}));
  call(*d, "Remove", Invoke::Method, {s("k")});
  EXPECT_EQ(toLong(call(*d, "CompareMode", Invoke::Get, {})), 0);
  call(*d, "RemoveAll", Invoke::Method, {});
  call(*d, "CompareMode", Invoke::Let, {Value::fromInteger(1)});
  EXPECT_EQ(toLong(call(*d, "CompareMode", Invoke::Get, {})), 1);
  EXPECT_EQ(d->typeName(), QStringLiteral("Dictionary"));
  EXPECT_EQ(d->memberId(QStringLiteral("nosuch")), kNoMember);
}

TEST(Dictionary, ScriptErrorsHaveTheLanguagesNumbers) {
  auto d = makeObject<Dictionary>();
  d->add(s("a"), Value());
  struct Case {
    const char* what;
    std::function<void()> f;
    int number;
  } cases[] = {
      {"duplicate Add", [&] { call(*d, "Add", Invoke::Method, {s("a"), Value()}); }, err::KeyExists},
      {"Remove missing", [&] { call(*d, "Remove", Invoke::Method, {s("x")}); }, err::ElementNotFound},
      {"Key of missing", [&] { call(*d, "Key", Invoke::Let, {s("x"), s("y")}); }, err::ElementNotFound},
      {"Key onto existing", [&] { d->add(s("b"), Value()); call(*d, "Key", Invoke::Let, {s("b"), s("a")}); }, err::KeyExists},
      {"CompareMode when filled", [&] { call(*d, "CompareMode", Invoke::Let, {Value::fromInteger(1)}); }, err::InvalidCall},
      {"CompareMode out of range", [&] { auto e = makeObject<Dictionary>(); call(*e, "CompareMode", Invoke::Let, {Value::fromInteger(7)}); }, err::InvalidCall},
      {"array as key", [&] { d->add(Value::fromList({}), Value()); }, err::InvalidCall},
      {"Add with one argument", [&] { call(*d, "Add", Invoke::Method, {s("q")}); }, err::WrongArgCount},
      {"Count assigned", [&] { call(*d, "Count", Invoke::Let, {Value::fromInteger(1)}); }, err::WrongArgCount},
      {"unknown member id", [&] { d->invoke(999, Invoke::Get, {}); }, err::NoSuchMember},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.f), c.number) << c.what;
}

// Two keys, and whether the dictionary takes them for one key: the index must agree
// with the comparison whatever the subtypes, the compare mode and the hash.
struct KeyPair {
  const char* what;
  CompareMode mode;
  Value a;
  Value b;
  bool same;
  // Non-zero: the key is instead object number n, made by the test (values holding
  // objects cannot outlive the test run in a static table).
  int objectA = 0;
  int objectB = 0;
};

class DictionaryKeyIdentity : public ::testing::TestWithParam<KeyPair> {};

TEST_P(DictionaryKeyIdentity, IndexAgreesWithKeyEquality) {
  KeyPair c = GetParam();
  Ref<Dictionary> objects[] = {makeObject<Dictionary>(), makeObject<Dictionary>()};
  if (c.objectA) c.a = Value::fromObject(objects[c.objectA - 1].get());
  if (c.objectB) c.b = Value::fromObject(objects[c.objectB - 1].get());
  auto d = makeObject<Dictionary>();
  d->setCompareMode(c.mode);
  // Other keys around, so the pair is not alone in the index.
  for (int i = 0; i < 40; ++i) d->add(s(("filler" + std::to_string(i)).c_str()), Value::fromLong(i));
  d->add(c.a, s("first"));
  EXPECT_EQ(d->exists(c.b), c.same);
  EXPECT_EQ(toStr(d->value(c.b)), c.same ? QStringLiteral("first") : QString());
  EXPECT_EQ(errorOf([&] { d->add(c.b, s("second")); }), c.same ? err::KeyExists : 0);
  EXPECT_EQ(d->count(), c.same ? 41 : 42);
  // Removing by the other key removes the one entry; the first key goes with it.
  if (c.same) {
    EXPECT_TRUE(d->remove(c.b));
    EXPECT_FALSE(d->exists(c.a));
  } else {
    EXPECT_TRUE(d->remove(c.b));
    EXPECT_TRUE(d->exists(c.a));
    EXPECT_EQ(toStr(d->value(c.a)), QStringLiteral("first"));
  }
  EXPECT_EQ(toLong(d->value(s("filler39"))), 39);
}

constexpr CompareMode kBin = CompareMode::Binary;
constexpr CompareMode kText = CompareMode::Text;

INSTANTIATE_TEST_SUITE_P(
    Keys, DictionaryKeyIdentity,
    ::testing::Values(
        KeyPair{"Integer and Long", kBin, Value::fromInteger(7), Value::fromLong(7), true},
        KeyPair{"Long and Double", kBin, Value::fromLong(70000), Value::fromDouble(70000.0), true},
        KeyPair{"Byte and Currency", kBin, Value::fromByte(200), Value::fromCurrency(2000000), true},
        KeyPair{"Single and Double of a binary fraction", kBin, Value::fromSingle(0.5f), Value::fromDouble(0.5), true},
        KeyPair{"Single and Double of 0.1 differ", kBin, Value::fromSingle(0.1f), Value::fromDouble(0.1), false},
        KeyPair{"Currency fraction and Double", kBin, Value::fromCurrency(15000), Value::fromDouble(1.5), true},
        KeyPair{"minus zero and zero", kBin, Value::fromDouble(-0.0), Value::fromInteger(0), true},
        KeyPair{"numbers in Text mode", kText, Value::fromInteger(3), Value::fromDouble(3.0), true},
        KeyPair{"number and its text", kBin, Value::fromLong(1), s("1"), false},
        KeyPair{"True and -1", kBin, Value::fromBool(true), Value::fromInteger(-1), false},
        KeyPair{"False and 0", kBin, Value::fromBool(false), Value::fromLong(0), false},
        KeyPair{"True and True", kBin, Value::fromBool(true), Value::fromBool(true), true},
        KeyPair{"Date and Double of one day", kBin, Value::fromDate(1.0), Value::fromDouble(1.0), false},
        KeyPair{"Date and Date", kBin, Value::fromDate(45000.25), Value::fromDate(45000.25), true},
        KeyPair{"Empty and empty text", kBin, Value(), s(""), false},
        KeyPair{"Empty and zero", kBin, Value(), Value::fromInteger(0), false},
        KeyPair{"Empty and Empty", kBin, Value(), Value(), true},
        KeyPair{"Null and Empty", kBin, Value::null(), Value(), false},
        KeyPair{"Null and Null", kBin, Value::null(), Value::null(), true},
        KeyPair{"Error and its number", kBin, Value::fromError(5), Value::fromLong(5), false},
        KeyPair{"Error and Error", kBin, Value::fromError(5), Value::fromError(5), true},
        KeyPair{"one object twice", kBin, Value(), Value(), true, 1, 1},
        KeyPair{"two objects", kBin, Value(), Value(), false, 1, 2},
        KeyPair{"an object and Nothing", kBin, Value(), Value::nothing(), false, 1, 0},
        KeyPair{"Nothing and Nothing", kBin, Value::nothing(), Value::nothing(), true},
        KeyPair{"Nothing and Empty", kBin, Value::nothing(), Value(), false},
        KeyPair{"case in Binary mode", kBin, s("Ankara"), s("ANKARA"), false},
        KeyPair{"same text in Binary mode", kBin, s("Ankara"), s("Ankara"), true},
        KeyPair{"empty texts", kText, s(""), s(""), true},
        KeyPair{"case in Text mode", kText, s("Ankara"), s("aNKARA"), true},
        KeyPair{"Turkish letters in Text mode", kText, s("ŞĞÇÖÜ"), s("şğçöü"), true},
        KeyPair{"dotted capital I and i", kText, s("İ"), s("i"), false},
        KeyPair{"dotless i and I", kText, s("ı"), s("I"), false},
        KeyPair{"I and i", kText, s("IRMAK"), s("irmak"), true},
        KeyPair{"final sigma in Text mode", kText, s("ς"), s("σ"), true},
        KeyPair{"sharp s and ss", kText, s("ß"), s("ss"), false},
        KeyPair{"Turkish letters in Binary mode", kBin, s("ş"), s("Ş"), false}),
    [](const ::testing::TestParamInfo<KeyPair>& param) {
      std::string n;
      for (const char* p = param.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

// Many keys through several resizes of the index, with removals, re-additions and
// renames between them, checked against a plain list kept the same way. Keys come in
// groups that are one key for the dictionary (Long n, Integer n, Double n; a text in
// any case in Text mode), so lookups go through other subtypes than the one stored.
class DictionaryAgainstList : public ::testing::TestWithParam<CompareMode> {};

TEST_P(DictionaryAgainstList, ManyOperationsKeepIndexAndOrder) {
  const CompareMode mode = GetParam();
  struct ModelEntry {
    int key;  // a group: even n for the number n/2, odd n for a text
    int item;
  };
  std::vector<ModelEntry> model;
  auto d = makeObject<Dictionary>();
  d->setCompareMode(mode);
  std::mt19937 rng(1234);
  // A key of group k in one of its forms.
  auto keyOf = [&](int k, unsigned form) -> Value {
    if (k % 2 == 0) {
      const int n = k / 2 * 1024;  // multiples of a power of two: the same low bits
      switch (form % 3) {
        case 0: return Value::fromLong(n);
        case 1: return n < 32768 ? Value::fromInteger(int16_t(n)) : Value::fromCurrency(int64_t(n) * 10000);
        default: return Value::fromDouble(n);
      }
    }
    QString t = QStringLiteral("anahtar%1").arg(k);
    if (mode == CompareMode::Text && form % 2) t = t.toUpper();
    return Value::fromString(t);
  };
  auto modelFind = [&](int k) {
    for (std::size_t i = 0; i < model.size(); ++i)
      if (model[i].key == k) return qsizetype(i);
    return qsizetype(-1);
  };
  for (int step = 0; step < 6000; ++step) {
    const int k = int(rng() % 1500);
    const unsigned form = rng();
    const unsigned op = rng() % 10;
    const qsizetype at = modelFind(k);
    if (op < 5) {  // set
      d->set(keyOf(k, form), Value::fromLong(step));
      if (at >= 0) {
        model[std::size_t(at)].item = step;
      } else {
        model.push_back({k, step});
      }
    } else if (op < 7) {  // add
      const int e = errorOf([&] { d->add(keyOf(k, form), Value::fromLong(step)); });
      EXPECT_EQ(e, at >= 0 ? err::KeyExists : 0) << step;
      if (at < 0) model.push_back({k, step});
    } else if (op < 9) {  // remove
      EXPECT_EQ(d->remove(keyOf(k, form)), at >= 0) << step;
      if (at >= 0) model.erase(model.begin() + at);
    } else {  // rename to another group
      const int to = int(rng() % 1500);
      const qsizetype toAt = modelFind(to);
      const int e = errorOf([&] { d->rename(keyOf(k, form), keyOf(to, form + 1)); });
      const int expected = at < 0 ? err::ElementNotFound : (toAt >= 0 && toAt != at ? err::KeyExists : 0);
      EXPECT_EQ(e, expected) << step;
      if (expected == 0) model[std::size_t(at)].key = to;
    }
    if (step == 3000) {  // empty it once midway and fill again
      d->removeAll();
      model.clear();
    }
    if (step == 2000 || step == 5000) {  // remove most keys, front ones first
      for (std::size_t i = 0; i < model.size();) {
        if (model[i].key % 5 == 0) {
          ++i;
          continue;
        }
        EXPECT_TRUE(d->remove(keyOf(model[i].key, form + unsigned(i)))) << step;
        model.erase(model.begin() + qsizetype(i));
      }
      ASSERT_EQ(d->count(), qsizetype(model.size()));
    }
  }
  ASSERT_EQ(d->count(), qsizetype(model.size()));
  const std::vector<Value> items = d->items();
  for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(toLong(items[i]), model[i].item) << i;
  for (int k = 0; k < 1500; ++k) {
    const qsizetype at = modelFind(k);
    for (unsigned form = 0; form < 3; ++form) {
      EXPECT_EQ(d->exists(keyOf(k, form)), at >= 0) << k;
      if (at >= 0) {
        EXPECT_EQ(toLong(d->value(keyOf(k, form))), model[std::size_t(at)].item) << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DictionaryAgainstList, ::testing::Values(CompareMode::Binary, CompareMode::Text),
                         [](const ::testing::TestParamInfo<CompareMode>& param) {
                           return param.param == CompareMode::Text ? "Text" : "Binary";
                         });

// The script's own reads and writes: a missing key read through Item is added once,
// with an Empty item, under the subtype it was read with; a key removed and added again
// goes to the end.
TEST(Dictionary, ItemReadAddsAndReAddGoesLast) {
  auto d = makeObject<Dictionary>();
  std::vector<Value> get{Value::fromInteger(5)};
  EXPECT_TRUE(d->invoke(kDefaultMember, Invoke::Get, get).isEmpty());
  std::vector<Value> getAgain{Value::fromDouble(5)};
  EXPECT_TRUE(d->invoke(d->memberId(QStringLiteral("item")), Invoke::Get, getAgain).isEmpty());
  EXPECT_EQ(d->count(), 1);
  EXPECT_EQ(d->keys()[0].type(), Value::Type::Integer);
  d->add(s("b"), Value::fromLong(2));
  d->add(s("c"), Value::fromLong(3));
  std::vector<Value> let{Value::fromLong(5), s("five")};
  d->invoke(kDefaultMember, Invoke::Let, let);
  EXPECT_EQ(texts(d->items()), (QStringList{"five", "2", "3"}));
  EXPECT_TRUE(d->remove(s("b")));
  d->add(s("b"), Value::fromLong(4));
  EXPECT_EQ(texts(d->keys()), (QStringList{"5", "c", "b"}));
  EXPECT_EQ(toLong(d->value(s("c"))), 3);
  EXPECT_EQ(toLong(d->value(s("b"))), 4);
}

}  // namespace
