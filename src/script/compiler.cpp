// Turns a parsed Program into runnable form: declares its globals, procedures and
// classes in the interpreter, folds constants, and resolves every name to a frame slot,
// a class field or a global symbol.
#include <QSet>

#include <algorithm>

#include "script/interpreter.h"
#include "script/ops.h"

namespace turnavi::script {

class Compiler {
 public:
  // outerProc and outerClass are set only when Interpreter::compile runs with a current frame and
  // compileInCaller_ set. The main code then resolves names against that caller's frame slots and
  // its object's class.
  Compiler(Interpreter& in, Program& prog, Procedure* outerProc, ClassDef* outerClass)
      : in_(in), prog_(prog), outerProc_(outerProc), outerClass_(outerClass) {}

  void run() {
    for (auto& c : prog_.classes) declareClass(*c);
    for (auto& p : prog_.procs) {
      GlobalSymbol* g = in_.globals().symbol(p->lower);
      // This program's own globals are declared only after this loop, so a Var or Const kind seen
      // here was already in the interpreter's global table.
      if (g->kind == GlobalSymbol::Kind::Var || g->kind == GlobalSymbol::Kind::Const) fail(err::NameRedefined, p->line);
      g->kind = GlobalSymbol::Kind::Proc;
      g->proc = p.get();
    }
    for (VarDecl& d : prog_.globals) declareGlobal(d);
    // A ReDim in the main code declares its name as a global before any procedure is
    // resolved, wherever it stands: a procedure's ReDim of the name resizes that global
    // rather than making a local of its own.
    declareMainReDims(prog_.main->body);
    for (auto& l : prog_.locals) {
      if (l.proc == prog_.main.get()) continue;
      resolveProcedure(*l.proc, l.decls);
    }
    // resolveProcedure takes a non-const reference, so main gets a shared empty list rather than a
    // temporary.
    static std::vector<VarDecl> none;
    resolveProcedure(*prog_.main, none);
  }

  // Wraps the error that fail throws. Only Interpreter::compile catches it, which turns it into a
  // false return.
  struct Failure {
    CompileError error;
  };

 private:
  // Fills number, description and line, then throws. The rest of the compile unwinds to
  // Interpreter::compile.
  [[noreturn]] void fail(int number, int line) {
    Failure f;
    f.error.number = number;
    f.error.description = errorDescription(number);
    f.error.line = line;
    throw f;
  }

  // Member ids are 1-based positions in c.members. Fields take ids 1..n in declaration order. Each
  // procedure then joins the member of its name, so a Property Get, Let and Set that share a name
  // share one member.
  void declareClass(ClassDef& c) {
    GlobalSymbol* g = in_.globals().symbol(c.lower);
    g->kind = GlobalSymbol::Kind::Class;
    g->cls = &c;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      ClassDef::Member m;
      m.name = c.fields[i].lower;
      m.field = int(i);
      m.isPublic = c.fields[i].isPublic;
      c.members.push_back(m);
    }
    for (auto& p : c.procs) {
      if (p->lower == QLatin1String("class_initialize")) c.initialize = p.get();
      if (p->lower == QLatin1String("class_terminate")) c.terminate = p.get();
      // findMember gives a 1-based id, or a negative one when the name is absent. Example: with
      // two fields, a new procedure is pushed third, so id = 3 and it is stored at index 2.
      int id = c.findMember(p->lower);
      if (id < 0) {
        ClassDef::Member m;
        m.name = p->lower;
        m.isPublic = p->isPublic;
        c.members.push_back(m);
        id = int(c.members.size());
      }
      ClassDef::Member& m = c.members[std::size_t(id - 1)];
      // A procedure whose name matches a field is a redefinition.
      if (m.field >= 0) fail(err::NameRedefined, p->line);
      switch (p->kind) {
        case ProcKind::PropertyLet: m.let = p.get(); break;
        case ProcKind::PropertySet: m.set = p.get(); break;
        // Sub, Function and Property Get all fill the get slot.
        default: m.get = p.get(); break;
      }
      // A member is public if any one of its accessors is public.
      if (p->isPublic) m.isPublic = true;
      if (p->isDefault) {
        // Default may appear on several accessors of the same member. Only a second, different
        // member is an error.
        if (c.defaultMember >= 0 && c.defaultMember != id) fail(err::MultipleDefaults, p->line);
        c.defaultMember = id;
      }
    }
    // Class_Initialize and Class_Terminate must have no parameters. The line reported is
    // Initialize's whenever it exists, even when only Terminate is at fault.
    if ((c.initialize && !c.initialize->params.empty()) || (c.terminate && !c.terminate->params.empty()))
      fail(err::ClassEventArguments, c.initialize ? c.initialize->line : c.terminate->line);
  }

  // A Const that folds to a plain value becomes a Const symbol, and its expression is recorded so
  // its statement becomes a Nop. Any other Const, such as one needing a function call, falls
  // through and becomes an ordinary variable that its Const statement assigns at run time.
  void declareGlobal(VarDecl& d) {
    GlobalSymbol* g = in_.globals().symbol(d.lower);
    if (d.isConst) {
      std::optional<Value> v = fold(d.constValue, nullptr);
      if (v && !v->isObject() && !v->isArray()) {
        if (g->kind == GlobalSymbol::Kind::Proc || g->kind == GlobalSymbol::Kind::Class) fail(err::NameRedefined, d.line);
        g->kind = GlobalSymbol::Kind::Const;
        g->constValue = *v;
        foldedConsts_.insert(d.constValue);
        return;
      }
    }
    if (g->kind == GlobalSymbol::Kind::Proc || g->kind == GlobalSymbol::Kind::Class || g->kind == GlobalSymbol::Kind::Const)
      fail(err::NameRedefined, d.line);
    // makeVariable hands back the variable's storage. Only a Dim with bounds replaces its
    // contents, and Dim a() does so only when it holds no array yet.
    Value& slot = *in_.globals().makeVariable(g);
    if (!d.bounds.empty()) {
      slot = in_.ctx.makeArray(d.bounds);
      slot.arrayForWrite()->fixed = true;
    } else if (d.isArray && !slot.isArray()) {
      slot = Value::adoptArray(new ArrayData);
    }
  }

  // Constant folding over literals, other constants and operators.
  std::optional<Value> fold(const Expr* e, const QHash<QString, Value>* localConsts) {
    if (!e) return std::nullopt;
    try {
      switch (e->kind) {
        case ExprKind::Literal:
          return e->value;
        case ExprKind::Name: {
          // Names already resolved to a local, field or other slot never fold. Local constants are
          // checked before global ones, so a procedure's Const shadows a global of the same name.
          if (e->nameKind != NameKind::Unresolved && e->nameKind != NameKind::Global) return std::nullopt;
          if (localConsts) {
            auto it = localConsts->constFind(e->name);
            if (it != localConsts->constEnd()) return *it;
          }
          GlobalSymbol* g = in_.globals().symbol(e->name);
          if (g->kind == GlobalSymbol::Kind::Const) return g->constValue;
          // A built-in constant applies only when the name has no declared kind of its own.
          if (g->kind == GlobalSymbol::Kind::None && g->builtinConst) return *g->builtinConst;
          return std::nullopt;
        }
        case ExprKind::Unary: {
          auto a = fold(e->a.get(), localConsts);
          if (!a) return std::nullopt;
          return unaryOp(e->op, *a);
        }
        case ExprKind::Binary: {
          // Is compares object identity, so it is never folded.
          if (e->op == Op::Is) return std::nullopt;
          auto a = fold(e->a.get(), localConsts);
          if (!a) return std::nullopt;
          auto b = fold(e->b.get(), localConsts);
          if (!b) return std::nullopt;
          return binaryOp(e->op, *a, *b);
        }
        default:
          return std::nullopt;
      }
    } catch (const ScriptError&) {
      return std::nullopt;
    }
  }

  // ---- per procedure ----
  struct Scope {
    Procedure* proc = nullptr;
    ClassDef* cls = nullptr;
    bool isMain = false;
    // Name to frame slot: parameters at 1..n, then Dim locals, plus ReDim locals added during
    // resolution.
    QHash<QString, int> locals;
    QHash<QString, Value> consts;
    // Undeclared names that fell through to globals in a procedure. Each gets one frame slot of
    // its own, shared by every use of that name in the procedure.
    QHash<QString, int> implicit;
    // Frame slots of the enclosing With statements, innermost last.
    std::vector<int> withSlots;
  };

  // Frame layout: slot 0 holds the function result, slots 1..n the parameters, then Dim locals in
  // order. With, ReDim and implicit slots are added as the body is walked. Example: for Function
  // f(a, b) with Dim x, x gets slot 3 and frameSize ends at 4 before the body.
  void resolveProcedure(Procedure& p, std::vector<VarDecl>& decls) {
    Scope sc;
    sc.proc = &p;
    sc.cls = p.owner;
    // Option Explicit holds for the piece of code that says it, not for code added later.
    p.optionExplicit = prog_.optionExplicit;
    sc.isMain = &p == prog_.main.get();
    if (sc.isMain) {
      sc.cls = outerClass_;
      // Main has only slot 0. Its names resolve to globals, or to the caller's slots.
      p.frameSize = 1;
    } else {
      p.frameSize = 1 + int(p.params.size());
      p.hasByValParams = std::any_of(p.params.begin(), p.params.end(), [](const Param& x) { return !x.byRef; });
      for (std::size_t i = 0; i < p.params.size(); ++i) sc.locals.insert(p.params[i].name, int(i) + 1);
      for (VarDecl& d : decls) {
        if (d.isConst) {
          // Folding passes the constants gathered so far, so a Const may use earlier local Consts
          // but not later ones.
          std::optional<Value> v = fold(d.constValue, &sc.consts);
          if (v && !v->isObject() && !v->isArray()) {
            sc.consts.insert(d.lower, *v);
            foldedConsts_.insert(d.constValue);
            continue;
          }
        }
        // A Dim repeating a parameter's name (slots 1..n) is an error. A repeated Dim of a local
        // keeps its first slot.
        if (sc.locals.contains(d.lower)) {
          if (int(sc.locals.value(d.lower)) <= int(p.params.size())) fail(err::NameRedefined, d.line);
          continue;
        }
        const int slot = p.frameSize++;
        sc.locals.insert(d.lower, slot);
        if (!d.bounds.empty()) p.fixedArrays.emplace_back(slot, d.bounds);
        else if (d.isArray) p.fixedArrays.emplace_back(slot, std::vector<int32_t>{-2});
      }
    }
    // scope_ is valid only during resolveBlock, because resolveName and resolveExpr dereference
    // it.
    scope_ = &sc;
    resolveBlock(p.body);
    // Copied after the body so that ReDim locals are included. Implicit slots are not part of it.
    // Later compiles read it for Outer names and for main's ReDims.
    p.slotMap = sc.locals;
    scope_ = nullptr;
  }

  // The shape of a resolved assignment target (ast.h: TargetShape).
  static void stampTarget(Expr& t) {
    auto variableShape = [](const Expr& n) {
      switch (n.nameKind) {
        case NameKind::Local: return TargetShape::Local;
        case NameKind::Outer: return TargetShape::Outer;
        case NameKind::Field: return TargetShape::Field;
        case NameKind::Global: return TargetShape::Global;
        case NameKind::ClassProc: return TargetShape::ClassProc;
        default: return TargetShape::Dynamic;
      }
    };
    switch (t.kind) {
      case ExprKind::Name:
        t.shape = variableShape(t);
        return;
      case ExprKind::Member:
        t.shape = TargetShape::Member;
        return;
      case ExprKind::Call:
        if (t.a->kind == ExprKind::Name && !t.args.empty()) {
          const TargetShape s = variableShape(*t.a);
          if (s != TargetShape::ClassProc && s != TargetShape::Dynamic) t.shape = TargetShape::Element;
        }
        return;
      default:
        return;
    }
  }

  void resolveBlock(Block& b) {
    for (auto& s : b) resolveStmt(*s);
  }

  void resolveStmt(Stmt& s) {
    switch (s.kind) {
      case StmtKind::Const:
        // The Const statement's value was folded during declaration, keyed by its expression
        // pointer, so the statement does nothing at run time.
        if (foldedConsts_.contains(s.expr.get())) {
          s.kind = StmtKind::Nop;
          return;
        }
        resolveExpr(*s.target);
        stampTarget(*s.target);
        resolveExpr(*s.expr);
        return;
      case StmtKind::With: {
        resolveExpr(*s.target);
        s.withSlot = scope_->proc->frameSize++;
        scope_->withSlots.push_back(s.withSlot);
        resolveBlock(s.body);
        scope_->withSlots.pop_back();
        return;
      }
      case StmtKind::ReDim:
        for (ReDimItem& r : s.redims) {
          // ReDim declares the name where nothing else does (Option Explicit or not).
          if (!scope_->isMain && !scope_->locals.contains(r.target->name) && !isField(r.target->name)) {
            GlobalSymbol* g = in_.globals().symbol(r.target->name);
            if (g->kind != GlobalSymbol::Kind::Var) {
              const int slot = scope_->proc->frameSize++;
              scope_->locals.insert(r.target->name, slot);
            }
          }
          resolveExpr(*r.target);
          for (auto& b : r.bounds) resolveExpr(*b);
        }
        return;
      default:
        break;
    }
    if (s.target) resolveExpr(*s.target);
    // Only Assign and Set targets get a store shape. Other statements' targets are resolved as
    // reads.
    if (s.target && (s.kind == StmtKind::Assign || s.kind == StmtKind::Set)) stampTarget(*s.target);
    if (s.expr) resolveExpr(*s.expr);
    if (s.to) resolveExpr(*s.to);
    if (s.step) resolveExpr(*s.step);
    for (ReDimItem& r : s.redims) {
      if (r.target) resolveExpr(*r.target);
    }
    resolveBlock(s.body);
    resolveBlock(s.elseBody);
    for (CaseClause& c : s.cases) {
      for (auto& v : c.values) resolveExpr(*v);
      resolveBlock(c.body);
    }
    // literalCases is true only if every Case value is a literal after resolution, folded
    // constants included. A Select with no values at all also counts as literal.
    if (s.kind == StmtKind::Select) {
      s.literalCases = true;
      for (const CaseClause& c : s.cases)
        for (const auto& v : c.values) s.literalCases = s.literalCases && v && v->kind == ExprKind::Literal;
    }
  }

  // Walks every nested block of the main code, so a ReDim inside an If, loop or Case still
  // declares its global.
  void declareMainReDims(const Block& b) {
    for (const auto& s : b) {
      if (s->kind == StmtKind::ReDim)
        for (const ReDimItem& r : s->redims) declareMainReDim(r.target->name);
      declareMainReDims(s->body);
      declareMainReDims(s->elseBody);
      for (const CaseClause& c : s->cases) declareMainReDims(c.body);
    }
  }

  // A ReDim in the main code declares a global variable, unless the name is a field of
  // the class or a local of the procedure whose Execute compiles this code.
  void declareMainReDim(const QString& name) {
    // Names already backed by the caller's frame or object are left to resolve there.
    if (isFieldOf(outerClass_, name) || (outerProc_ && outerProc_->slotMap.contains(name))) return;
    GlobalSymbol* g = in_.globals().symbol(name);
    // Only a name with no kind at all and nothing provided for it becomes a variable. An existing
    // global variable keeps its value.
    if (g->kind == GlobalSymbol::Kind::None && !g->isProvided()) in_.globals().makeVariable(g);
  }

  bool isField(const QString& name) const { return isFieldOf(scope_->cls, name); }

  static bool isFieldOf(const ClassDef* cls, const QString& name) {
    if (!cls) return false;
    const int id = cls->findMember(name);
    return id > 0 && cls->members[std::size_t(id - 1)].field >= 0;
  }

  // Inside a Function or Property Get, the procedure's own name stands for its return value.
  bool isFunctionResult(const QString& name) const {
    const Procedure* p = scope_->proc;
    return !scope_->isMain && name == p->lower &&
           (p->kind == ProcKind::Function || p->kind == ProcKind::PropertyGet);
  }

  // Order of lookup: local constant (rewritten into a literal), local slot, function result,
  // caller's slot (main compiled in a caller), class member, then global.
  void resolveName(Expr& e, bool isCallTarget) {
    auto c = scope_->consts.constFind(e.name);
    if (c != scope_->consts.constEnd()) {
      e.kind = ExprKind::Literal;
      e.value = *c;
      return;
    }
    auto l = scope_->locals.constFind(e.name);
    if (l != scope_->locals.constEnd()) {
      e.nameKind = NameKind::Local;
      e.slot = *l;
      return;
    }
    // isCallTarget is true only for a call with arguments. Inside Function f, both x = f and f()
    // read slot 0, while f(2) calls f.
    if (isFunctionResult(e.name) && !isCallTarget) {
      e.nameKind = NameKind::Local;
      e.slot = 0;
      return;
    }
    if (scope_->isMain && outerProc_) {
      auto o = outerProc_->slotMap.constFind(e.name);
      if (o != outerProc_->slotMap.constEnd()) {
        e.nameKind = NameKind::Outer;
        e.slot = *o;
        return;
      }
    }
    if (scope_->cls) {
      const int id = scope_->cls->findMember(e.name);
      if (id > 0) {
        const ClassDef::Member& m = scope_->cls->members[std::size_t(id - 1)];
        if (m.field >= 0) {
          e.nameKind = NameKind::Field;
          e.slot = m.field;
        } else {
          e.nameKind = NameKind::ClassProc;
          e.slot = id;
        }
        return;
      }
    }
    e.nameKind = NameKind::Global;
    e.global = in_.globals().symbol(e.name);
    // In a procedure every global name also gets a frame slot, shared through scope_->implicit.
    // Main uses no slot for globals.
    if (!scope_->isMain) {
      auto it = scope_->implicit.constFind(e.name);
      if (it != scope_->implicit.constEnd()) {
        e.slot = *it;
      } else {
        e.slot = scope_->proc->frameSize++;
        scope_->implicit.insert(e.name, e.slot);
      }
    }
  }

  void resolveExpr(Expr& e) {
    switch (e.kind) {
      case ExprKind::Name:
        resolveName(e, false);
        return;
      case ExprKind::Call:
        if (e.a->kind == ExprKind::Name) resolveName(*e.a, !e.args.empty());
        else resolveExpr(*e.a);
        for (auto& a : e.args)
          if (a) resolveExpr(*a);
        return;
      case ExprKind::Member:
        if (e.a) {
          resolveExpr(*e.a);
        } else {
          // A member access without an object is valid only inside a With.
          if (scope_->withSlots.empty()) fail(err::SyntaxError, e.line);
          e.slot = scope_->withSlots.back();
        }
        return;
      case ExprKind::Unary:
        resolveExpr(*e.a);
        // Folds only when the resolved operand is a literal or a constant.
        if (auto v = fold(&e, &scope_->consts)) {
          e.kind = ExprKind::Literal;
          e.value = *v;
          e.a.reset();
        }
        return;
      case ExprKind::Binary:
        resolveExpr(*e.a);
        resolveExpr(*e.b);
        // Folds only when both resolved operands are literals. A failed fold, for example division
        // by zero, leaves the tree to raise at run time.
        if (e.a->kind == ExprKind::Literal && e.b->kind == ExprKind::Literal && e.op != Op::Is) {
          if (auto v = fold(&e, &scope_->consts)) {
            e.kind = ExprKind::Literal;
            e.value = *v;
            e.a.reset();
            e.b.reset();
            return;
          }
        }
        // Records how each operand is read directly, with Eval for anything needing a full
        // evaluation.
        e.left = operandShape(*e.a);
        e.right = operandShape(*e.b);
        // Only the operators the numbers' hot path computes: a tree is tried there whole,
        // and one that cannot be is evaluated again by the general path.
        e.inPlace = (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::IntDiv || e.op == Op::Mod ||
                     (e.op >= Op::Eq && e.op <= Op::Ge)) &&
                    (e.left != Operand::Eval || (e.a->kind == ExprKind::Binary && e.a->inPlace)) &&
                    (e.right != Operand::Eval || (e.b->kind == ExprKind::Binary && e.b->inPlace));
        if (e.inPlace) flattenNumbers(e);
        return;
      case ExprKind::Me:
        // Me needs class code, or main compiled in a caller that runs inside an object
        // (outerClass_).
        if (!scope_->cls) fail(err::InvalidMe, e.line);
        return;
      case ExprKind::New:
        // The class is looked up by name in the global table when the expression is compiled.
        e.global = in_.globals().symbol(e.name);
        return;
      case ExprKind::Literal:
        return;
    }
  }

  // Gives the inPlace tree `e` its flat list of steps; the operators below it, which
  // had lists of their own as the tops of their trees, run only as part of this one now.
  // A tree that needs more than NumberCode::kMaxStack numbers at once keeps the walk.
  // One operator alone (both operands read in place) keeps the walk, which reads them
  // directly.
  static void flattenNumbers(Expr& e) {
    // Example of a flattened tree: (a + 1) * (b - 2) with a and b local becomes Push a,
    // ApplyOperand +1, Push b, ApplyOperand -2, Apply *. Its stack is 2.
    if (e.left != Operand::Eval && e.right != Operand::Eval) return;
    auto code = std::make_unique<NumberCode>();
    int depth = 0;
    emitNumbers(e, *code, depth);
    // When the stack exceeds the limit, the subtrees' own lists have already been reset by
    // emitNumbers, and the tree is left to the walk.
    if (code->stack <= NumberCode::kMaxStack) e.numberCode = std::move(code);
  }

  // A step reading the operand `x`: a literal Integer, Long or Double is kept in the
  // step itself.
  static NumberStep operandStep(NumberStep::Code code, Op op, Operand how, const Expr& x) {
    NumberStep s;
    s.code = code;
    s.op = op;
    s.how = how;
    s.x = &x;
    const Value::Type t = x.value.type();
    // Integer, Long and Double literals are copied into the step. Any other literal, such as text
    // or Boolean, is read through x.
    if (how == Operand::Literal && (t == Value::Type::Integer || t == Value::Type::Long || t == Value::Type::Double)) {
      s.code = code == NumberStep::Push ? NumberStep::PushNumber : NumberStep::ApplyNumber;
      s.type = t;
      if (t == Value::Type::Double) s.d = x.value.asDouble();
      else s.i = t == Value::Type::Integer ? x.value.asInteger() : x.value.asLong();
    }
    return s;
  }

  static void emitNumbers(Expr& e, NumberCode& code, int& depth) {
    // The subtree now runs as part of its parent's list, so its own list is dropped.
    e.numberCode.reset();
    if (e.left != Operand::Eval) {
      code.steps.push_back(operandStep(NumberStep::Push, e.op, e.left, *e.a));
      code.stack = std::max(code.stack, ++depth);
    } else {
      emitNumbers(*e.a, code, depth);
    }
    if (e.right != Operand::Eval) {
      code.steps.push_back(operandStep(NumberStep::ApplyOperand, e.op, e.right, *e.b));
    } else {
      emitNumbers(*e.b, code, depth);
      NumberStep apply;
      apply.code = NumberStep::Apply;
      apply.op = e.op;
      code.steps.push_back(apply);
      --depth;
    }
  }

  // How an operator reads a resolved operand in place (Eval: by evaluating it).
  static Operand operandShape(const Expr& x) {
    if (x.kind == ExprKind::Literal) return Operand::Literal;
    if (x.kind != ExprKind::Name) return Operand::Eval;
    switch (x.nameKind) {
      case NameKind::Local: return Operand::Local;
      case NameKind::Outer: return Operand::Outer;
      case NameKind::Field: return Operand::Field;
      case NameKind::Global: return Operand::Global;
      default: return Operand::Eval;
    }
  }

  Interpreter& in_;
  Program& prog_;
  Procedure* outerProc_;
  ClassDef* outerClass_;
  Scope* scope_ = nullptr;
  QSet<const Expr*> foldedConsts_;
};

bool Interpreter::compile(Program& prog, CompileError* error) {
  try {
    // The outer procedure and class come from the running frame only when compileInCaller_ is set.
    // The class is that of the frame's object.
    Compiler c(*this, prog, frame_ && compileInCaller_ ? frame_->proc : nullptr,
               frame_ && compileInCaller_ && frame_->me ? frame_->me->cls : nullptr);
    c.run();
  } catch (const Compiler::Failure& f) {
    // error may be null, in which case only the return value reports the failure.
    if (error) *error = f.error;
    return false;
  }
  return true;
}

}  // namespace turnavi::script
