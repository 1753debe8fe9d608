// Inspection built-ins: IsEmpty, IsNull, IsNumeric, IsDate, IsArray, IsObject, VarType,
// TypeName, LBound, UBound and Array.
#include "script/builtins.h"
#include "script/builtins_support.h"

namespace turnavi::script {

namespace {

// These four test the argument as it was passed, with no plain() or default-value unwrapping.
Value bIsEmpty(BuiltinContext&, std::span<Value> a) { return Value::fromBool(a[0].isEmpty()); }
Value bIsNull(BuiltinContext&, std::span<Value> a) { return Value::fromBool(a[0].isNull()); }
Value bIsArray(BuiltinContext&, std::span<Value> a) { return Value::fromBool(a[0].isArray()); }
Value bIsObject(BuiltinContext&, std::span<Value> a) { return Value::fromBool(a[0].isObject()); }

// Numbers, Booleans, Empty and texts that read as numbers; not dates, not Null.
Value bIsNumeric(BuiltinContext&, std::span<Value> a) {
  const Value& raw = a[0];
  // Nothing is rejected before defaultValue is called. Any other object is judged by its default
  // value.
  if (raw.isObject() && raw.isNothing()) return Value::fromBool(false);
  const Value v = raw.isObject() ? defaultValue(raw) : raw;
  switch (v.type()) {
    case Value::Type::Empty:
    case Value::Type::Boolean: return Value::fromBool(true);
    case Value::Type::String: {
      double d = 0;
      return Value::fromBool(parseNumber(v.asString(), d));
    }
    default: return Value::fromBool(v.isNumber());
  }
}

Value bIsDate(BuiltinContext&, std::span<Value> a) {
  const Value& v = a[0];
  // Only a Date value, or a text the calendar parser accepts, counts as a date. A number or
  // numeric text is not a date here, although scriptDate would accept one.
  if (v.type() == Value::Type::Date) return Value::fromBool(true);
  if (!v.isString()) return Value::fromBool(false);
  return Value::fromBool(support::parseScriptDate(v.asString()).has_value());
}

// An object with a default value gives the type of that value; one without (or one whose
// default member needs arguments) is vbObject.
Value bVarType(BuiltinContext&, std::span<Value> a) {
  const Value& v = a[0];
  if (v.isObject() && !v.isNothing()) {
    const ObjectRef o(v.asObject());
    Value d;
    try {
      // Reads the default member with no arguments. Only NoSuchMember and WrongArgCount mean "no
      // usable default"; any other script error propagates out of VarType.
      d = o->invoke(kDefaultMember, Invoke::Get, {});
    } catch (const ScriptError& e) {
      if (e.number != err::NoSuchMember && e.number != err::WrongArgCount) throw;
      return Value::fromInteger(vt::Object);
    }
    // A default value that is itself an object reports vbObject instead of being examined further.
    return Value::fromInteger(int16_t(d.isObject() ? vt::Object : varType(d)));
  }
  return Value::fromInteger(int16_t(varType(v)));
}
Value bTypeName(BuiltinContext&, std::span<Value> a) { return Value::fromString(typeName(a[0])); }

Value bound(std::span<Value> a, bool upper) {
  const Value& v = a[0];
  // Null raises InvalidNull, and any other non-array raises TypeMismatch.
  if (!v.isArray()) raiseError(v.isNull() ? err::InvalidNull : err::TypeMismatch);
  const int32_t dim = support::longArg(a, 1, 1);
  const ArrayData* arr = v.asArray();
  // The dimension defaults to 1 and must lie between 1 and the array's rank, or SubscriptRange is
  // raised.
  if (dim < 1 || dim > arr->rank()) raiseError(err::SubscriptRange);
  return Value::fromLong(upper ? arr->ubound(dim) : arr->lbound(dim));
}

Value bLBound(BuiltinContext&, std::span<Value> a) { return bound(a, false); }
Value bUBound(BuiltinContext&, std::span<Value> a) { return bound(a, true); }

Value bArray(BuiltinContext& ctx, std::span<Value> a) {
  // The element count is checked against the context's array limit before anything is copied.
  ctx.checkArray(qsizetype(a.size()));
  std::vector<Value> items;
  items.reserve(a.size());
  // A missing argument is stored as Empty, so no missing marker ever ends up inside the array.
  for (const Value& v : a) items.push_back(v.isMissing() ? Value() : v);
  return Value::fromList(std::move(items));
}

}  // namespace

void registerInspectionBuiltins(BuiltinTable& t) {
  t.add(QStringLiteral("IsEmpty"), bIsEmpty, 1, 1);
  t.add(QStringLiteral("IsNull"), bIsNull, 1, 1);
  t.add(QStringLiteral("IsNumeric"), bIsNumeric, 1, 1);
  t.add(QStringLiteral("IsDate"), bIsDate, 1, 1);
  t.add(QStringLiteral("IsArray"), bIsArray, 1, 1);
  t.add(QStringLiteral("IsObject"), bIsObject, 1, 1);
  t.add(QStringLiteral("VarType"), bVarType, 1, 1);
  t.add(QStringLiteral("TypeName"), bTypeName, 1, 1);
  t.add(QStringLiteral("LBound"), bLBound, 1, 2);
  t.add(QStringLiteral("UBound"), bUBound, 1, 2);
  t.add(QStringLiteral("Array"), bArray, 0, -1);
}

}  // namespace turnavi::script
