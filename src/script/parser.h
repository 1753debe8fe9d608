// Builds the syntax tree of one piece of code (what one addCode, Execute or
// ExecuteGlobal receives): top-level statements, procedures and classes.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "script/ast.h"
#include "script/lexer.h"

namespace turnavi::script {

struct VarDecl {
  QString name;   // as written
  QString lower;
  std::vector<int32_t> bounds;  // Dim a(3, 4): fixed array
  bool isArray = false;         // Dim a() or with bounds
  bool isConst = false;
  const Expr* constValue = nullptr;  // Const: the expression (owned by its Const statement)
  int line = 0;
  int column = 0;
};

struct Program {
  // Top-level statements run as a procedure whose names are global.
  std::unique_ptr<Procedure> main;
  std::vector<VarDecl> globals;   // Dim/Public/Private/Const at top level
  std::vector<std::unique_ptr<Procedure>> procs;
  std::vector<std::unique_ptr<ClassDef>> classes;
  bool optionExplicit = false;
  // Per procedure (and main): the local declarations the resolver turns into slots.
  struct Locals {
    Procedure* proc = nullptr;
    std::vector<VarDecl> decls;
  };
  std::vector<Locals> locals;
};

// Parses `text`. With `expressionOnly` the text must be one expression (Eval); it goes
// into main as a Call statement whose expr is the expression.
bool parseProgram(const QString& text, Program& out, CompileError* error, bool expressionOnly = false);

}  // namespace turnavi::script
