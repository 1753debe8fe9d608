// Recursive-descent parser for the script language.
#include "script/parser.h"

#include "script/conversions.h"

#include <algorithm>

namespace turnavi::script {

namespace {

constexpr int kMaxNesting = 200;

struct ParseFailure {
  CompileError error;
};

class Parser {
 public:
  Parser(std::vector<Token>& toks, Program& prog) : t_(toks), prog_(prog) {}

  void program() {
    prog_.main = std::make_unique<Procedure>();
    prog_.main->name = QStringLiteral("<global>");
    prog_.main->kind = ProcKind::Sub;
    prog_.locals.push_back({prog_.main.get(), {}});
    curLocals_ = nullptr;  // top level: declarations are globals
    curProc_ = prog_.main.get();
    while (!at(Tok::End)) {
      if (skipNewlines()) continue;
      topLevelItem(prog_.main->body);
    }
  }

  void expressionProgram() {
    prog_.main = std::make_unique<Procedure>();
    prog_.main->kind = ProcKind::Function;
    prog_.locals.push_back({prog_.main.get(), {}});
    curProc_ = prog_.main.get();
    skipNewlines();
    auto s = std::make_unique<Stmt>();
    s->kind = StmtKind::Call;
    s->line = cur().line;
    s->expr = expression();
    skipNewlines();
    if (!at(Tok::End)) fail(err::ExpectedEndOfStatement);
    prog_.main->body.push_back(std::move(s));
  }

 private:
  // ---- token helpers ----
  const Token& cur() const { return t_[pos_]; }
  const Token& peek(int n = 1) const {
    const std::size_t i = std::min(pos_ + std::size_t(n), t_.size() - 1);
    return t_[i];
  }
  bool at(Tok k) const { return cur().type == k; }
  bool atOp(const char* op) const { return cur().type == Tok::Op && cur().text == QLatin1String(op); }
  bool atKw(Kw kw) const { return cur().type == Tok::Name && cur().kw == kw; }
  bool peekKw(int n, Kw kw) const { return peek(n).type == Tok::Name && peek(n).kw == kw; }
  bool atEos() const { return at(Tok::Newline) || at(Tok::End); }
  void next() {
    if (pos_ + 1 < t_.size()) ++pos_;
  }
  [[noreturn]] void fail(int number) {
    ParseFailure f;
    f.error.number = number;
    f.error.description = errorDescription(number);
    f.error.line = cur().line;
    f.error.column = cur().column;
    throw f;
  }
  void expectOp(const char* op, int number) {
    if (!atOp(op)) fail(number);
    next();
  }
  void expectKw(Kw kw, int number) {
    if (!atKw(kw)) fail(number);
    next();
  }
  bool acceptKw(Kw kw) {
    if (atKw(kw)) {
      next();
      return true;
    }
    return false;
  }
  bool acceptOp(const char* op) {
    if (atOp(op)) {
      next();
      return true;
    }
    return false;
  }
  bool skipNewlines() {
    bool any = false;
    while (at(Tok::Newline)) {
      next();
      any = true;
    }
    return any;
  }
  void endOfStatement() {
    if (!atEos()) fail(err::ExpectedEndOfStatement);
  }
  // An identifier usable as a declared name.
  const Token& identifier() {
    if (!at(Tok::Name) || isReserved(cur().kw)) fail(err::ExpectedIdentifier);
    const Token& k = cur();
    next();
    return k;
  }
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxNesting) p_.fail(err::OutOfStack);
    }
    ~DepthGuard() { --p_.depth_; }
    Parser& p_;
  };

  // Sets a finished node's depth from its children's; past kMaxExprDepth the code is
  // too deep (error 28). A left-leaning chain grows the tree by one level per operator
  // without any recursion in the parser, so DepthGuard alone does not see it.
  void seal(Expr& e) {
    int d = 0;
    if (e.a) d = e.a->depth;
    if (e.b) d = std::max<int>(d, e.b->depth);
    for (const ExprPtr& x : e.args)
      if (x) d = std::max<int>(d, x->depth);
    if (d + 1 > kMaxExprDepth) fail(err::OutOfStack);
    e.depth = uint16_t(d + 1);
  }

  ExprPtr makeExpr(ExprKind k, const Token& at) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->line = at.line;
    e->column = at.column;
    return e;
  }

  // ---- declarations ----
  void declare(VarDecl d) {
    if (curClass_ && !inProc_) {
      FieldDef f;
      f.name = d.name;
      f.lower = d.lower;
      f.isPublic = curPublic_;
      f.bounds = d.bounds;
      f.isArray = d.isArray;
      curClass_->fields.push_back(std::move(f));
      return;
    }
    if (curLocals_) curLocals_->decls.push_back(std::move(d));
    else prog_.globals.push_back(std::move(d));
  }

  std::vector<int32_t> constBounds() {
    std::vector<int32_t> bounds;
    if (acceptOp(")")) return bounds;
    while (true) {
      bool neg = acceptOp("-");
      if (!at(Tok::Number)) fail(err::ExpectedIntegerConstant);
      double d = toDouble(cur().value);
      if (neg) d = -d;
      if (d < -1 || d > 2147483646.0) fail(err::ExpectedIntegerConstant);
      bounds.push_back(int32_t(d));
      next();
      if (acceptOp(")")) break;
      expectOp(",", err::ExpectedRParen);
    }
    return bounds;
  }

  // Dim / Public / Private variable lists (`Dim a, b(3), c()`).
  void varList(Block& out) {
    (void)out;
    while (true) {
      const Token& id = identifier();
      VarDecl d;
      d.name = id.text;
      d.lower = id.lower;
      d.line = id.line;
      d.column = id.column;
      if (acceptOp("(")) {
        d.isArray = true;
        d.bounds = constBounds();
      }
      declare(std::move(d));
      if (!acceptOp(",")) break;
    }
    endOfStatement();
  }

  void constList(Block& out) {
    while (true) {
      const Token& id = identifier();
      VarDecl d;
      d.name = id.text;
      d.lower = id.lower;
      d.line = id.line;
      d.column = id.column;
      d.isConst = true;
      expectOp("=", err::ExpectedEquals);
      ExprPtr value = expression();
      d.constValue = value.get();
      // The value is assigned when the statement runs, too, for constants whose value
      // the compiler cannot fold.
      auto s = std::make_unique<Stmt>();
      s->kind = StmtKind::Const;
      s->line = id.line;
      s->column = id.column;
      auto target = makeExpr(ExprKind::Name, id);
      target->name = id.lower;
      target->displayName = id.text;
      s->target = std::move(target);
      s->expr = std::move(value);
      if (!curClass_ || inProc_) {
        declare(std::move(d));
        out.push_back(std::move(s));
      }
      if (!acceptOp(",")) break;
    }
    endOfStatement();
  }

  // ---- procedures and classes ----
  void procedure(ProcKind kind, bool isPublic, bool isDefault, const Token& start) {
    const Token& id = at(Tok::Name) ? cur() : identifier();
    if (id.type != Tok::Name) fail(err::ExpectedIdentifier);
    next();
    auto p = std::make_unique<Procedure>();
    p->name = id.text;
    p->lower = id.lower;
    p->kind = kind;
    p->isPublic = isPublic;
    p->isDefault = isDefault;
    p->line = start.line;
    p->owner = curClass_;
    if (acceptOp("(")) {
      if (!acceptOp(")")) {
        while (true) {
          Param prm;
          if (acceptKw(Kw::ByVal)) prm.byRef = false;
          else acceptKw(Kw::ByRef);
          const Token& pn = identifier();
          prm.name = pn.lower;
          if (acceptOp("(")) {
            expectOp(")", err::ExpectedRParen);
            prm.isArray = true;
          }
          p->params.push_back(prm);
          if (acceptOp(")")) break;
          expectOp(",", err::ExpectedRParen);
        }
      }
    }
    endOfStatement();
    Program::Locals* savedLocals = curLocals_;
    Procedure* savedProc = curProc_;
    prog_.locals.push_back({p.get(), {}});
    const std::size_t li = prog_.locals.size() - 1;
    curProc_ = p.get();
    // Locals vector may grow while the body parses nested nothing; index is stable.
    curLocals_ = nullptr;
    localsIndex_ = li;
    inProc_ = true;
    const Kw endWord = kind == ProcKind::Sub ? Kw::Sub : (kind == ProcKind::Function ? Kw::Function : Kw::Property);
    const int endErr = kind == ProcKind::Sub ? err::ExpectedSub : (kind == ProcKind::Function ? err::ExpectedFunction : err::ExpectedProperty);
    block(p->body, [&] { return atKw(Kw::End) && peekKw(1, endWord); });
    if (at(Tok::End)) fail(err::ExpectedEnd);
    next();
    if (!atKw(endWord)) fail(endErr);
    next();
    endOfStatement();
    inProc_ = false;
    curLocals_ = savedLocals;
    curProc_ = savedProc;
    if (curClass_) curClass_->procs.push_back(std::move(p));
    else prog_.procs.push_back(std::move(p));
  }

  void classDef() {
    const Token& id = identifier();
    auto c = std::make_unique<ClassDef>();
    c->name = id.text;
    c->lower = id.lower;
    endOfStatement();
    curClass_ = c.get();
    while (true) {
      skipNewlines();
      if (at(Tok::End)) fail(err::ExpectedEnd);
      if (atKw(Kw::End) && peekKw(1, Kw::Class)) {
        next();
        next();
        endOfStatement();
        break;
      }
      const Token& start = cur();
      bool isPublic = true;
      bool isDefault = false;
      bool hadScope = false;
      if (acceptKw(Kw::Public)) {
        hadScope = true;
        if (acceptKw(Kw::Default)) isDefault = true;
      } else if (acceptKw(Kw::Private)) {
        isPublic = false;
        hadScope = true;
      }
      curPublic_ = isPublic;
      if (acceptKw(Kw::Sub)) procedure(ProcKind::Sub, isPublic, isDefault, start);
      else if (acceptKw(Kw::Function)) procedure(ProcKind::Function, isPublic, isDefault, start);
      else if (acceptKw(Kw::Property)) {
        ProcKind k;
        if (acceptKw(Kw::Get)) k = ProcKind::PropertyGet;
        else if (acceptKw(Kw::Let)) k = ProcKind::PropertyLet;
        else if (acceptKw(Kw::Set)) k = ProcKind::PropertySet;
        else fail(err::ExpectedPropertyKind);
        procedure(k, isPublic, isDefault, start);
      } else if (acceptKw(Kw::Dim) || hadScope) {
        if (isDefault) fail(err::DefaultNotPublic);
        Block ignored;
        varList(ignored);
      } else if (atKw(Kw::Const)) {
        fail(err::OnlyInsideClass);
      } else {
        fail(err::ExpectedStatement);
      }
      curPublic_ = true;
    }
    curClass_ = nullptr;
    prog_.classes.push_back(std::move(c));
  }

  void topLevelItem(Block& out) {
    const Token& start = cur();
    bool isPublic = true;
    if (atKw(Kw::Public) || atKw(Kw::Private)) {
      isPublic = atKw(Kw::Public);
      next();
      bool isDefault = false;
      if (isPublic && acceptKw(Kw::Default)) isDefault = true;
      if (acceptKw(Kw::Sub)) return procedure(ProcKind::Sub, isPublic, isDefault, start);
      if (acceptKw(Kw::Function)) return procedure(ProcKind::Function, isPublic, isDefault, start);
      if (acceptKw(Kw::Property)) fail(err::OnlyInsideClass);
      if (acceptKw(Kw::Const)) return constList(out);
      return varList(out);
    }
    if (acceptKw(Kw::Sub)) return procedure(ProcKind::Sub, true, false, start);
    if (acceptKw(Kw::Function)) return procedure(ProcKind::Function, true, false, start);
    if (acceptKw(Kw::Class)) return classDef();
    if (atKw(Kw::Property) && (peekKw(1, Kw::Get) || peekKw(1, Kw::Let) || peekKw(1, Kw::Set))) fail(err::OnlyInsideClass);
    statement(out);
  }

  template <class Stop>
  void block(Block& out, Stop stop) {
    DepthGuard g(*this);
    while (true) {
      skipNewlines();
      if (at(Tok::End) || stop()) return;
      statement(out);
    }
  }

  Program::Locals* locals() {
    if (!inProc_) return nullptr;
    return &prog_.locals[localsIndex_];
  }

  // ---- statements ----
  void statement(Block& out, bool singleLine = false) {
    const Token& start = cur();
    auto s = std::make_unique<Stmt>();
    s->line = start.line;
    s->column = start.column;
    if (at(Tok::Name)) {
      const Kw w = cur().kw;
      if (w == Kw::Dim) {
        next();
        curLocals_ = locals();
        varList(out);
        curLocals_ = nullptr;
        return;
      }
      if (w == Kw::Const) {
        next();
        curLocals_ = locals();
        constList(out);
        curLocals_ = nullptr;
        return;
      }
      if ((w == Kw::Public || w == Kw::Private) && !inProc_) {
        topLevelItem(out);
        return;
      }
      if (w == Kw::Option) {
        next();
        expectKw(Kw::Explicit, err::SyntaxError);
        endOfStatement();
        prog_.optionExplicit = true;
        return;
      }
      if (w == Kw::ReDim) {
        next();
        s->kind = StmtKind::ReDim;
        s->preserve = acceptKw(Kw::Preserve);
        while (true) {
          const Token& id = identifier();
          ReDimItem item;
          item.target = makeExpr(ExprKind::Name, id);
          item.target->name = id.lower;
          item.target->displayName = id.text;
          expectOp("(", err::ExpectedLParen);
          while (true) {
            item.bounds.push_back(expression());
            if (acceptOp(")")) break;
            expectOp(",", err::ExpectedRParen);
          }
          // ReDim also declares the name where it is not declared yet.
          s->redims.push_back(std::move(item));
          if (!acceptOp(",")) break;
        }
        endOfStatement();
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::Erase) {
        next();
        s->kind = StmtKind::Erase;
        while (true) {
          ReDimItem item;
          item.target = postfixChain();
          s->redims.push_back(std::move(item));
          if (!acceptOp(",")) break;
        }
        endOfStatement();
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::If) return ifStatement(out, std::move(s));
      if (w == Kw::Select) return selectStatement(out, std::move(s));
      if (w == Kw::For) return forStatement(out, std::move(s));
      if (w == Kw::Do) return doStatement(out, std::move(s));
      if (w == Kw::While) {
        next();
        s->kind = StmtKind::Do;
        s->loopKind = LoopKind::WhileTop;
        s->expr = expression();
        endOfStatement();
        block(s->body, [&] { return atKw(Kw::Wend); });
        expectKw(Kw::Wend, err::ExpectedWend);
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::With) {
        next();
        s->kind = StmtKind::With;
        s->target = expression();
        endOfStatement();
        ++withDepth_;
        block(s->body, [&] { return atKw(Kw::End) && peekKw(1, Kw::With); });
        --withDepth_;
        expectKw(Kw::End, err::ExpectedEnd);
        expectKw(Kw::With, err::ExpectedWith);
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::Exit) {
        next();
        s->kind = StmtKind::Exit;
        if (acceptKw(Kw::Do)) s->exitKind = ExitKind::Do;
        else if (acceptKw(Kw::For)) s->exitKind = ExitKind::For;
        else if (acceptKw(Kw::Sub)) s->exitKind = ExitKind::Sub;
        else if (acceptKw(Kw::Function)) s->exitKind = ExitKind::Function;
        else if (acceptKw(Kw::Property)) s->exitKind = ExitKind::Property;
        else fail(err::InvalidExit);
        if (!singleLine) endOfStatement();
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::On) {
        next();
        expectKw(Kw::Error, err::SyntaxError);
        if (acceptKw(Kw::Resume)) {
          expectKw(Kw::Next, err::SyntaxError);
          s->kind = StmtKind::OnErrorResumeNext;
        } else if (acceptKw(Kw::GoTo)) {
          if (!at(Tok::Number) || toDouble(cur().value) != 0) fail(err::SyntaxError);
          next();
          s->kind = StmtKind::OnErrorGoto0;
        } else {
          fail(err::SyntaxError);
        }
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::Call) {
        next();
        s->kind = StmtKind::Call;
        s->target = postfixChain();
        if (s->target->kind != ExprKind::Name && s->target->kind != ExprKind::Call && s->target->kind != ExprKind::Member)
          fail(err::ExpectedIdentifier);
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::Set) {
        next();
        s->kind = StmtKind::Set;
        s->target = postfixChain();
        expectOp("=", err::ExpectedEquals);
        s->expr = expression();
        out.push_back(std::move(s));
        return;
      }
      if (w == Kw::Stop) {
        next();
        return;
      }
      if (w == Kw::Sub || w == Kw::Function || w == Kw::Class) fail(err::ExpectedStatement);
      if (isReserved(w) && w != Kw::Me) fail(err::ExpectedStatement);
    } else if (!atOp(".")) {
      fail(err::ExpectedStatement);
    }
    // Assignment or call.
    std::size_t lastOpen = std::string::npos;
    ExprPtr lhs = postfixChain(&lastOpen);
    std::size_t spacedOpen = std::string::npos;
    if (atOp("(") && cur().spaceBefore) {
      // `f (a)`, `f (a) & b, c`: the parenthesis begins the first argument, unless the
      // statement is an assignment to an element (`a (1) = 2`). Around two or more
      // arguments at the end of the statement, `f (a, b)`, it is error 1044.
      spacedOpen = pos_;
      ExprPtr probe = callArgs(std::move(lhs));
      if (atOp("=")) {
        lhs = std::move(probe);
      } else {
        if (probe->args.size() >= 2 && (atEos() || (singleLine && atKw(Kw::Else)))) fail(err::ParenthesesOnSubCall);
        lhs = std::move(probe->a);
        pos_ = spacedOpen;
      }
      lastOpen = std::string::npos;
    }
    if (acceptOp("=")) {
      s->kind = StmtKind::Assign;
      s->target = std::move(lhs);
      s->expr = expression();
      if (s->target->kind != ExprKind::Name && s->target->kind != ExprKind::Call && s->target->kind != ExprKind::Member)
        fail(err::SyntaxError);
      out.push_back(std::move(s));
      return;
    }
    s->kind = StmtKind::Call;
    const bool argsFollow = !atEos() && !(singleLine && atKw(Kw::Else));
    if (argsFollow && lastOpen != std::string::npos && lhs->kind == ExprKind::Call) {
      // A call statement takes its arguments without parentheses: in `f(a) & b, c` the
      // parenthesised part begins the first argument. Parse again from the "(".
      pos_ = lastOpen;
      lhs = std::move(lhs->a);
    }
    if (argsFollow) {
      std::vector<ExprPtr> args;
      while (true) {
        if (atOp(",")) {
          args.push_back(nullptr);
          next();
          continue;
        }
        args.push_back(expression());
        if (!acceptOp(",")) break;
        if (atEos()) args.push_back(nullptr);
      }
      auto call = makeExpr(ExprKind::Call, start);
      call->a = std::move(lhs);
      call->args = std::move(args);
      seal(*call);
      lhs = std::move(call);
    } else if (lhs->kind == ExprKind::Call && lastOpen != std::string::npos) {
      // `f(x)` as a statement: the parentheses belong to x, which is passed by value;
      // around two or more arguments they are an error (Call f(x, y) is the form).
      if (lhs->args.size() >= 2) fail(err::ParenthesesOnSubCall);
      if (lhs->args.size() == 1 && lhs->args[0] && lhs->a && lhs->a->kind != ExprKind::Call) lhs->args[0]->parens = true;
    }
    if (lhs->kind != ExprKind::Name && lhs->kind != ExprKind::Call && lhs->kind != ExprKind::Member) fail(err::ExpectedStatement);
    s->target = std::move(lhs);
    out.push_back(std::move(s));
  }

  void ifStatement(Block& out, StmtPtr s) {
    next();  // If / ElseIf
    s->kind = StmtKind::If;
    s->expr = expression();
    expectKw(Kw::Then, err::ExpectedThen);
    if (!at(Tok::Newline) || cur().text == QLatin1String(":")) {
      if (at(Tok::Newline)) next();  // `If c Then: x` is still a one-line If
      // Single-line If: statements up to the end of the line.
      singleLineBody(s->body);
      if (acceptKw(Kw::Else)) singleLineBody(s->elseBody);
      if (atKw(Kw::End) && peekKw(1, Kw::If)) {
        next();
        next();
      }
      out.push_back(std::move(s));
      return;
    }
    block(s->body, [&] { return atKw(Kw::ElseIf) || atKw(Kw::Else) || (atKw(Kw::End) && peekKw(1, Kw::If)); });
    if (atKw(Kw::ElseIf)) {
      auto nested = std::make_unique<Stmt>();
      nested->line = cur().line;
      nested->column = cur().column;
      ifStatementNested(s->elseBody, std::move(nested));
      out.push_back(std::move(s));
      return;
    }
    if (acceptKw(Kw::Else)) {
      block(s->elseBody, [&] { return atKw(Kw::End) && peekKw(1, Kw::If); });
    }
    expectKw(Kw::End, err::ExpectedEnd);
    expectKw(Kw::If, err::ExpectedIf);
    out.push_back(std::move(s));
  }

  // ElseIf chain: parsed as an If nested in the Else part; consumes the shared End If.
  void ifStatementNested(Block& out, StmtPtr s) {
    DepthGuard g(*this);
    next();
    s->kind = StmtKind::If;
    s->expr = expression();
    expectKw(Kw::Then, err::ExpectedThen);
    block(s->body, [&] { return atKw(Kw::ElseIf) || atKw(Kw::Else) || (atKw(Kw::End) && peekKw(1, Kw::If)); });
    if (atKw(Kw::ElseIf)) {
      auto nested = std::make_unique<Stmt>();
      nested->line = cur().line;
      nested->column = cur().column;
      ifStatementNested(s->elseBody, std::move(nested));
      out.push_back(std::move(s));
      return;
    }
    if (acceptKw(Kw::Else)) block(s->elseBody, [&] { return atKw(Kw::End) && peekKw(1, Kw::If); });
    expectKw(Kw::End, err::ExpectedEnd);
    expectKw(Kw::If, err::ExpectedIf);
    out.push_back(std::move(s));
  }

  void singleLineBody(Block& out) {
    DepthGuard g(*this);
    while (true) {
      if (at(Tok::End) || (at(Tok::Newline) && cur().text != QLatin1String(":"))) return;
      if (at(Tok::Newline)) {
        next();
        continue;
      }
      if (atKw(Kw::Else) || (atKw(Kw::End) && peekKw(1, Kw::If))) return;
      statement(out, true);
    }
  }

  void selectStatement(Block& out, StmtPtr s) {
    next();
    expectKw(Kw::Case, err::ExpectedCase);
    s->kind = StmtKind::Select;
    s->target = expression();
    endOfStatement();
    skipNewlines();
    while (true) {
      skipNewlines();
      if (atKw(Kw::End) && peekKw(1, Kw::Select)) {
        next();
        next();
        break;
      }
      if (!atKw(Kw::Case)) fail(err::ExpectedCase);
      next();
      CaseClause c;
      if (acceptKw(Kw::Else)) {
        c.isElse = true;
      } else {
        while (true) {
          c.values.push_back(expression());
          if (!acceptOp(",")) break;
        }
      }
      if (at(Tok::Newline)) next();
      block(c.body, [&] { return atKw(Kw::Case) || (atKw(Kw::End) && peekKw(1, Kw::Select)); });
      if (at(Tok::End)) fail(err::ExpectedEnd);
      s->cases.push_back(std::move(c));
    }
    out.push_back(std::move(s));
  }

  void forStatement(Block& out, StmtPtr s) {
    next();
    if (acceptKw(Kw::Each)) {
      s->kind = StmtKind::ForEach;
      const Token& id = identifier();
      s->target = makeExpr(ExprKind::Name, id);
      s->target->name = id.lower;
      s->target->displayName = id.text;
      expectKw(Kw::In, err::ExpectedIn);
      s->expr = expression();
    } else {
      s->kind = StmtKind::For;
      const Token& id = identifier();
      s->target = makeExpr(ExprKind::Name, id);
      s->target->name = id.lower;
      s->target->displayName = id.text;
      expectOp("=", err::ExpectedEquals);
      s->expr = expression();
      expectKw(Kw::To, err::ExpectedTo);
      s->to = expression();
      if (acceptKw(Kw::Step)) s->step = expression();
    }
    endOfStatement();
    block(s->body, [&] { return atKw(Kw::Next); });
    expectKw(Kw::Next, err::ExpectedNext);
    if (at(Tok::Name) && !isReserved(cur().kw)) next();  // Next i
    out.push_back(std::move(s));
  }

  void doStatement(Block& out, StmtPtr s) {
    next();
    s->kind = StmtKind::Do;
    s->loopKind = LoopKind::Forever;
    if (acceptKw(Kw::While)) {
      s->loopKind = LoopKind::WhileTop;
      s->expr = expression();
    } else if (acceptKw(Kw::Until)) {
      s->loopKind = LoopKind::UntilTop;
      s->expr = expression();
    }
    endOfStatement();
    block(s->body, [&] { return atKw(Kw::Loop); });
    expectKw(Kw::Loop, err::ExpectedLoop);
    if (s->loopKind == LoopKind::Forever) {
      if (acceptKw(Kw::While)) {
        s->loopKind = LoopKind::WhileBottom;
        s->expr = expression();
      } else if (acceptKw(Kw::Until)) {
        s->loopKind = LoopKind::UntilBottom;
        s->expr = expression();
      }
    }
    out.push_back(std::move(s));
  }

  // ---- expressions ----
 public:
  ExprPtr expression() {
    DepthGuard g(*this);
    return binaryLevel(0);
  }

 private:
  static int levelOf(const Token& k, Op& op) {
    if (k.type == Tok::Name) {
      const Kw w = k.kw;
      if (w == Kw::Imp) { op = Op::Imp; return 0; }
      if (w == Kw::Eqv) { op = Op::Eqv; return 1; }
      if (w == Kw::Xor) { op = Op::Xor; return 2; }
      if (w == Kw::Or) { op = Op::Or; return 3; }
      if (w == Kw::And) { op = Op::And; return 4; }
      if (w == Kw::Is) { op = Op::Is; return 6; }
      if (w == Kw::Mod) { op = Op::Mod; return 10; }
      return -1;
    }
    if (k.type != Tok::Op) return -1;
    const QString& s = k.text;
    if (s.size() == 1) {
      switch (s[0].unicode()) {
        case u'=': op = Op::Eq; return 6;
        case u'<': op = Op::Lt; return 6;
        case u'>': op = Op::Gt; return 6;
        case u'&': op = Op::Concat; return 7;
        case u'+': op = Op::Add; return 8;
        case u'-': op = Op::Sub; return 8;
        case u'\\': op = Op::IntDiv; return 11;
        case u'*': op = Op::Mul; return 12;
        case u'/': op = Op::Div; return 12;
        case u'^': op = Op::Pow; return 13;
        default: return -1;
      }
    }
    if (s == QLatin1String("<>")) { op = Op::Ne; return 6; }
    if (s == QLatin1String("<=")) { op = Op::Le; return 6; }
    if (s == QLatin1String(">=")) { op = Op::Ge; return 6; }
    return -1;
  }

  // Levels: 0 Imp, 1 Eqv, 2 Xor, 3 Or, 4 And, 5 Not (prefix), 6 comparison, 7 &, 8 + -,
  // 10 Mod, 11 \, 12 * /, 13 ^, then unary minus, then postfix.
  ExprPtr binaryLevel(int level) {
    if (level == 5) {
      if (atKw(Kw::Not)) {
        const Token& k = cur();
        next();
        DepthGuard g(*this);
        auto e = makeExpr(ExprKind::Unary, k);
        e->op = Op::Not;
        e->a = binaryLevel(5);
        seal(*e);
        return e;
      }
      return binaryLevel(6);
    }
    if (level > 13) return unary();
    if (level == 9) return binaryLevel(10);
    ExprPtr left = binaryLevel(level + 1);
    while (true) {
      Op op = Op::Add;
      const int l = levelOf(cur(), op);
      if (l != level) return left;
      const Token& k = cur();
      next();
      auto e = makeExpr(ExprKind::Binary, k);
      e->op = op;
      e->a = std::move(left);
      e->b = binaryLevel(level + 1);
      seal(*e);
      left = std::move(e);
    }
  }

  ExprPtr unary() {
    if (atOp("-") || atOp("+")) {
      const Token& k = cur();
      const bool neg = atOp("-");
      next();
      DepthGuard g(*this);
      ExprPtr operand = unary();
      if (!neg) return operand;
      auto e = makeExpr(ExprKind::Unary, k);
      e->op = Op::Neg;
      e->a = std::move(operand);
      seal(*e);
      return e;
    }
    if (atKw(Kw::Not)) return binaryLevel(5);
    return postfixChain();
  }

  ExprPtr primary() {
    const Token& k = cur();
    switch (k.type) {
      case Tok::Number:
      case Tok::String:
      case Tok::Date: {
        auto e = makeExpr(ExprKind::Literal, k);
        e->value = k.value;
        next();
        return e;
      }
      case Tok::Op:
        if (k.text == QLatin1String("(")) {
          next();
          ExprPtr e = expression();
          expectOp(")", err::ExpectedRParen);
          e->parens = true;
          return e;
        }
        if (k.text == QLatin1String(".")) {
          if (withDepth_ == 0) fail(err::SyntaxError);
          next();
          if (!at(Tok::Name)) fail(err::ExpectedIdentifier);
          auto e = makeExpr(ExprKind::Member, cur());
          e->name = cur().lower;
          e->displayName = cur().text;
          next();
          return e;
        }
        fail(err::ExpectedExpression);
      case Tok::Name: {
        const Kw w = k.kw;
        if (w == Kw::True || w == Kw::False) {
          auto e = makeExpr(ExprKind::Literal, k);
          e->value = Value::fromBool(w == Kw::True);
          next();
          return e;
        }
        if (w == Kw::Empty || w == Kw::Null || w == Kw::Nothing) {
          auto e = makeExpr(ExprKind::Literal, k);
          e->value = w == Kw::Empty ? Value() : (w == Kw::Null ? Value::null() : Value::nothing());
          next();
          return e;
        }
        if (w == Kw::Me) {
          auto e = makeExpr(ExprKind::Me, k);
          next();
          return e;
        }
        if (w == Kw::New) {
          next();
          const Token& id = identifier();
          auto e = makeExpr(ExprKind::New, id);
          e->name = id.lower;
          e->displayName = id.text;
          return e;
        }
        if (isReserved(w)) fail(err::ExpectedExpression);
        auto e = makeExpr(ExprKind::Name, k);
        e->name = k.lower;
        e->displayName = k.text;
        next();
        return e;
      }
      default:
        fail(err::ExpectedExpression);
    }
  }

  // A name with its links: calls `(...)` and members `.m`. *lastOpen (when given) is the
  // token position of the last link's "(" when the chain ends with a call, else npos.
  // For a call statement (`lastOpen` given) the chain stops before a "(" written after
  // a blank: that parenthesis begins the first argument.
  ExprPtr postfixChain(std::size_t* lastOpen = nullptr) {
    ExprPtr e = primary();
    int links = 0;
    if (lastOpen) *lastOpen = std::string::npos;
    while (true) {
      if (++links > kMaxNesting) fail(err::OutOfStack);
      if (lastOpen && atOp("(") && cur().spaceBefore) return e;
      if (atOp("(") && (!cur().spaceBefore || (e->kind != ExprKind::Literal && !e->parens))) {
        // `f (x)` in an expression is still a call; as a statement the caller decides.
        const std::size_t open = pos_;
        e = callArgs(std::move(e));
        if (lastOpen) *lastOpen = open;
        continue;
      }
      if (atOp(".") && !cur().spaceBefore) {
        if (lastOpen) *lastOpen = std::string::npos;
        const Token& dot = cur();
        next();
        if (!at(Tok::Name)) fail(err::ExpectedIdentifier);
        auto m = makeExpr(ExprKind::Member, dot);
        m->name = cur().lower;
        m->displayName = cur().text;
        m->a = std::move(e);
        seal(*m);
        next();
        e = std::move(m);
        continue;
      }
      return e;
    }
  }

  ExprPtr callArgs(ExprPtr target) {
    const Token& open = cur();
    next();  // (
    DepthGuard g(*this);
    auto c = makeExpr(ExprKind::Call, open);
    c->line = target->line;
    c->column = target->column;
    c->a = std::move(target);
    if (!acceptOp(")")) {
      while (true) {
        if (atOp(",")) {
          c->args.push_back(nullptr);
          next();
          continue;
        }
        if (atOp(")")) {
          c->args.push_back(nullptr);
          next();
          break;
        }
        c->args.push_back(expression());
        if (acceptOp(")")) break;
        expectOp(",", err::ExpectedRParen);
      }
    }
    seal(*c);
    return c;
  }

  std::vector<Token>& t_;
  Program& prog_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int withDepth_ = 0;
  bool inProc_ = false;
  bool curPublic_ = true;
  std::size_t localsIndex_ = 0;
  Program::Locals* curLocals_ = nullptr;
  Procedure* curProc_ = nullptr;
  ClassDef* curClass_ = nullptr;
};

}  // namespace

bool parseProgram(const QString& text, Program& out, CompileError* error, bool expressionOnly) {
  std::vector<Token> toks;
  if (!tokenize(text, toks, error)) return false;
  try {
    Parser p(toks, out);
    if (expressionOnly) p.expressionProgram();
    else p.program();
  } catch (const ParseFailure& f) {
    if (error) *error = f.error;
    return false;
  } catch (const ScriptError& e) {
    if (error) {
      error->number = e.number;
      error->description = e.description;
    }
    return false;
  }
  return true;
}

}  // namespace turnavi::script
