// Scripting.Dictionary through its C++ interface and through invoke(), the way the
// interpreter calls it.
#include <gtest/gtest.h>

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

}  // namespace
