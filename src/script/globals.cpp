// The global table (globals.h).
#include "script/globals.h"

namespace turnavi::script {

namespace {

EngineFunction engineFunctionOf(const QString& lower) {
  if (lower == QLatin1String("eval")) return EngineFunction::Eval;
  if (lower == QLatin1String("execute")) return EngineFunction::Execute;
  if (lower == QLatin1String("executeglobal")) return EngineFunction::ExecuteGlobal;
  if (lower == QLatin1String("createobject")) return EngineFunction::CreateObject;
  if (lower == QLatin1String("getref")) return EngineFunction::GetRef;
  return EngineFunction::None;
}

}  // namespace

GlobalSymbol* GlobalTable::symbol(const QString& lower) {
  auto it = byName_.constFind(lower);
  if (it != byName_.constEnd()) return *it;
  GlobalSymbol* g = &store_.emplace_back();
  g->name = lower;
  g->builtin = builtins_.indexOf(lower);
  g->builtinConst = builtins_.constant(lower);
  g->engineFunction = engineFunctionOf(lower);
  byName_.insert(lower, g);
  return g;
}

Value* GlobalTable::makeVariable(GlobalSymbol* g) {
  if (g->kind != GlobalSymbol::Kind::Var) {
    g->kind = GlobalSymbol::Kind::Var;
    g->var = &values_.emplace_back();
  }
  return g->var;
}

void GlobalTable::clearVariables() {
  for (Value& v : values_) v.clear();
}

void GlobalTable::clearSymbols() {
  for (GlobalSymbol& s : store_) {
    s.object = ObjectRef();
    s.constValue.clear();
  }
}

}  // namespace turnavi::script
