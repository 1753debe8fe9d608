// The program generator. A program is a list of units (classes and procedures) and the
// top-level code. Unit k may only call procedures and create classes of units before it,
// so calls cannot recurse without end except through the one recursive function of each
// program, whose depth argument only counts down. Loop counters are never assigned by
// generated statements, so every loop ends.
#include "program_generator.h"

#include <string>
#include <vector>

namespace turnavi::fuzz {
namespace {

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
  int range(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t s_;
};

enum class UnitKind { Class, Function, Sub, Recursive };

struct Unit {
  UnitKind kind;
  std::string name;
  bool hasDefault = false;  // classes: a default property V
};

// What code at one place may use.
struct Scope {
  int limit = 0;                 // units with a smaller index may be used
  int cls = -1;                  // inside class `cls`
  std::vector<std::string> vars; // readable and assignable
  std::string loopPrefix;        // prefix of this scope's loop counters
  bool inRecursive = false;
};

class Generator {
 public:
  explicit Generator(uint64_t seed) : r_(seed) {}

  std::string program() {
    const int units = r_.range(2, 7);
    for (int k = 0; k < units; ++k) {
      const int pick = r_.below(10);
      Unit u;
      if (pick < 4) {
        u.kind = UnitKind::Class;
        u.name = "C" + std::to_string(k);
        u.hasDefault = r_.chance(50);
      } else if (pick < 7) {
        u.kind = UnitKind::Function;
        u.name = "F" + std::to_string(k);
      } else if (pick < 9) {
        u.kind = UnitKind::Sub;
        u.name = "S" + std::to_string(k);
      } else {
        u.kind = UnitKind::Recursive;
        u.name = "R" + std::to_string(k);
      }
      units_.push_back(u);
    }
    std::string out;
    if (r_.chance(30)) out += "Option Explicit\n";
    out += "Dim g0, g1, g2, g3, o0, o1, o2, a0(), a1, fa(3), d0, rx0, mc0, mc1, mc2, mi0, mi1, mi2, me0, me1, me2\n";
    out += "a1 = Array(1, \"two\", 3.5)\n";
    out += "Set d0 = CreateObject(\"Scripting.Dictionary\")\n";
    out += "Set rx0 = New RegExp\n";
    out += "rx0.Pattern = " + regexpPattern() + "\n";
    for (std::size_t k = 0; k < units_.size(); ++k) out += unit(int(k));
    Scope main;
    main.limit = int(units_.size());
    main.vars = globals();
    main.loopPrefix = "m";
    if (r_.chance(85)) out += "On Error Resume Next\n";
    const int n = r_.range(8, 30);
    for (int i = 0; i < n; ++i) out += stmt(main, 0, "");
    out += "WScript.Echo \"end\", TypeName(g0), TypeName(o0), d0.Count\n";
    return out;
  }

 private:
  static std::vector<std::string> globals() { return {"g0", "g1", "g2", "g3", "o0", "o1", "o2", "a1"}; }

  std::string unit(int k) {
    const Unit& u = units_[std::size_t(k)];
    switch (u.kind) {
      case UnitKind::Class: return classUnit(k);
      case UnitKind::Recursive: return recursiveUnit(k);
      default: return procUnit(k);
    }
  }

  static std::string localDims(const std::string& p) {
    return " Dim " + p + "c0, " + p + "c1, " + p + "c2, " + p + "i0, " + p + "i1, " + p + "i2, " + p + "e0, " + p +
           "e1, " + p + "e2, l0, l1\n";
  }

  Scope procScope(int k, std::vector<std::string> params) {
    Scope s;
    s.limit = k;
    s.vars = globals();
    for (auto& p : params) s.vars.push_back(p);
    s.vars.push_back("l0");
    s.vars.push_back("l1");
    s.loopPrefix = "p";
    return s;
  }

  std::string body(Scope& s, int n, const std::string& indent) {
    std::string out;
    if (r_.chance(60)) out += indent + "On Error Resume Next\n";
    for (int i = 0; i < n; ++i) out += stmt(s, 1, indent);
    return out;
  }

  std::string procUnit(int k) {
    const Unit& u = units_[std::size_t(k)];
    const bool fn = u.kind == UnitKind::Function;
    const std::string pa = r_.chance(30) ? "ByVal a" : (r_.chance(50) ? "ByRef a" : "a");
    const std::string pb = r_.chance(60) ? "ByVal b" : "b";
    std::string out = (fn ? "Function " : "Sub ") + u.name + "(" + pa + ", " + pb + ")\n";
    out += localDims("p");
    Scope s = procScope(k, {"a", "b"});
    out += body(s, r_.range(1, 5), " ");
    if (fn) {
      if (r_.chance(50)) out += " Set " + u.name + " = " + objExpr(s, 1) + "\n";
      else out += " " + u.name + " = " + expr(s, 1) + "\n";
      if (r_.chance(30)) out += " " + stmt(s, 2, "");
    }
    out += fn ? "End Function\n" : "End Sub\n";
    return out;
  }

  std::string recursiveUnit(int k) {
    const Unit& u = units_[std::size_t(k)];
    std::string out = "Function " + u.name + "(n, o)\n";
    out += localDims("p");
    Scope s = procScope(k, {"o"});
    s.inRecursive = true;
    out += " On Error Resume Next\n";
    out += " If n <= 0 Then\n";
    out += "  If IsObject(o) Then Set " + u.name + " = o Else " + u.name + " = o\n";
    out += " Else\n";
    out += stmt(s, 2, "  ");
    if (r_.chance(50))
      out += "  If IsObject(o) Then Set " + u.name + " = " + u.name + "(n - 1, o) Else " + u.name + " = " + u.name +
             "(n - 1, o) & n\n";
    else
      out += "  Set l0 = " + u.name + "(n - 1, " + objExpr(s, 2) + ")\n  Set " + u.name + " = l0\n";
    out += " End If\nEnd Function\n";
    return out;
  }

  std::string classUnit(int k) {
    const Unit& u = units_[std::size_t(k)];
    std::string out = "Class " + u.name + "\n";
    out += " Public x, y, z\n Private p\n";
    Scope s;
    s.limit = k;
    s.cls = k;
    s.vars = globals();
    for (const char* f : {"x", "y", "z", "p", "l0", "l1"}) s.vars.push_back(f);
    s.loopPrefix = "p";
    // Class_Initialize and Class_Terminate.
    out += " Private Sub Class_Initialize()\n" + localDims("p");
    out += "  x = " + std::to_string(k) + " : p = \"" + u.name + "\"\n";
    if (r_.chance(50)) out += body(s, r_.range(0, 2), "  ");
    out += " End Sub\n";
    if (r_.chance(70)) {
      out += " Private Sub Class_Terminate()\n" + localDims("p");
      out += "  WScript.Echo \"bye " + u.name + "\", TypeName(x), TypeName(z)\n";
      if (r_.chance(40)) out += body(s, r_.range(0, 2), "  ");
      out += " End Sub\n";
    }
    // Properties.
    out += std::string(" Public ") + (u.hasDefault ? "Default " : "") + "Property Get V\n";
    out += "  V = p\n End Property\n";
    out += " Public Property Let V(nv)\n  p = nv\n End Property\n";
    out += " Public Property Get Ob\n  If IsObject(z) Then Set Ob = z Else Ob = z\n End Property\n";
    out += " Public Property Set Ob(nv)\n  Set z = nv\n End Property\n";
    // Methods.
    out += " Public Function Self()\n  Set Self = Me\n End Function\n";
    out += " Public Function Mk(n)\n";
    out += "  Set Mk = " + (k > 0 && r_.chance(60) ? newOf(r_.below(k)) : std::string("Me")) + "\n";
    out += "  Mk.y = n\n End Function\n";
    out += " Public Sub Mt(ByRef a, ByVal b)\n" + localDims("p");
    s.vars.push_back("a");
    s.vars.push_back("b");
    out += body(s, r_.range(1, 4), "  ");
    out += " End Sub\n";
    out += "End Class\n";
    return out;
  }

  // "New Ck" for a class unit at or before k, else a fallback object.
  std::string newOf(int k) {
    for (int i = k; i >= 0; --i)
      if (units_[std::size_t(i)].kind == UnitKind::Class) return "New " + units_[std::size_t(i)].name;
    return "d0";
  }

  int pickUnit(const Scope& s, UnitKind kind) {
    std::vector<int> c;
    for (int i = 0; i < s.limit; ++i)
      if (units_[std::size_t(i)].kind == kind) c.push_back(i);
    if (c.empty()) return -1;
    return c[std::size_t(r_.below(int(c.size())))];
  }

  std::string var(const Scope& s) { return s.vars[std::size_t(r_.below(int(s.vars.size())))]; }

  std::string literal() {
    switch (r_.below(9)) {
      case 0: return std::to_string(r_.range(-3, 100));
      case 1: return std::to_string(r_.range(0, 5));
      case 2: return std::to_string(r_.range(1, 40)) + ".5";
      case 3: return "\"s" + std::to_string(r_.below(5)) + "\"";
      case 4: return r_.chance(50) ? "True" : "False";
      case 5: return "Empty";
      case 6: return r_.chance(30) ? "Null" : "\"\"";
      case 7: return "\"" + std::to_string(r_.range(0, 9)) + "\"";
      default: return "#2001-0" + std::to_string(r_.range(1, 9)) + "-1" + std::to_string(r_.below(10)) + "#";
    }
  }

  std::string key() {
    switch (r_.below(4)) {
      case 0: return "\"k" + std::to_string(r_.below(4)) + "\"";
      case 1: return std::to_string(r_.below(3));
      default: return "\"k" + std::to_string(r_.below(3)) + "\"";
    }
  }

  // A dictionary key as scripts write them: a literal, a variable, or a computed key
  // whose operand can run code (a call that replaces d0 or the variable read).
  std::string keyOf(Scope& s, int d) {
    switch (r_.below(6)) {
      case 0: return var(s);
      case 1: return "\"k\" & " + expr(s, d + 1);
      case 2: return "(" + expr(s, d + 1) + ") Mod 3";
      default: return key();
    }
  }

  std::string index() { return std::to_string(r_.range(0, 4)); }

  // A subscript of a0 read or written in place: a literal, a variable or a tree of
  // number operators on one.
  std::string subscriptExpr(Scope& s) {
    switch (r_.below(4)) {
      case 0: return var(s);
      case 1: return "(" + var(s) + " Mod 5)";
      case 2: return "(" + var(s) + " * 2 - 1)";
      default: return index();
    }
  }

  std::string args2(Scope& s, int d) { return arg(s, d) + ", " + arg(s, d); }

  // An argument: a variable (passed ByRef), an element, a parenthesised variable
  // (ByVal), an expression or an object.
  std::string arg(Scope& s, int d) {
    switch (r_.below(6)) {
      case 0: case 1: return var(s);
      case 2: return "a0(" + index() + ")";
      case 3: return "(" + var(s) + ")";
      case 4: return objExpr(s, d + 1);
      default: return expr(s, d + 1);
    }
  }

  std::string callExpr(Scope& s, int d) {
    const int pick = r_.below(3);
    if (pick == 0) {
      const int f = pickUnit(s, UnitKind::Function);
      if (f >= 0) return units_[std::size_t(f)].name + "(" + args2(s, d) + ")";
    } else if (pick == 1) {
      const int f = pickUnit(s, UnitKind::Recursive);
      if (f >= 0) return units_[std::size_t(f)].name + "(" + std::to_string(r_.range(0, 6)) + ", " + arg(s, d) + ")";
    }
    return "Len(" + expr(s, d + 1) + ")";
  }

  // An expression whose value is likely an object (Nothing and non-objects included,
  // so errors 91, 424 and 438 are exercised too).
  std::string objExpr(Scope& s, int d) {
    if (d > 3) return r_.chance(70) ? var(s) : "Nothing";
    switch (r_.below(14)) {
      case 0: case 1: return var(s);
      case 2: case 3: {
        const int c = pickUnit(s, UnitKind::Class);
        if (c >= 0) return "New " + units_[std::size_t(c)].name;
        return "d0";
      }
      case 4: return callExpr(s, d);
      case 5: return chainBase(s, d) + ".Self()";
      case 6: return chainBase(s, d) + ".Mk(" + expr(s, d + 1) + ")";
      case 7: return chainBase(s, d) + ".Ob";
      case 8: return "a0(" + index() + ")";
      case 9: return "d0(" + key() + ")";
      case 10: return s.cls >= 0 ? "Me" : "d0";
      case 11: return "Nothing";
      case 12: return s.cls >= 0 ? "z" : "o0";
      default: return "fa(" + index() + ")";
    }
  }

  // The object part of a member access: New needs parentheses there.
  std::string chainBase(Scope& s, int d) {
    std::string o = objExpr(s, d + 1);
    if (o.rfind("New ", 0) == 0) return "(" + o + ")";
    return o;
  }

  // The object part of a member access that begins a statement: a statement cannot
  // begin with "(" or a keyword such as Nothing.
  std::string stmtBase(Scope& s, int d) {
    std::string o = objExpr(s, d + 1);
    if (o.rfind("New ", 0) == 0 || o.rfind("Nothing", 0) == 0 || o.rfind("(", 0) == 0) return var(s);
    return o;
  }

  std::string member() {
    switch (r_.below(5)) {
      case 0: return "x";
      case 1: return "y";
      case 2: return "V";
      case 3: return "Self().x";
      default: return "Mk(" + std::to_string(r_.below(9)) + ").y";
    }
  }

  std::string expr(Scope& s, int d) {
    if (d > 3) return r_.chance(50) ? literal() : var(s);
    switch (r_.below(20)) {
      case 0: case 1: case 2: return literal();
      case 3: case 4: case 5: return var(s);
      case 6: case 7: {
        static const char* ops[] = {" + ", " - ", " * ", " & ", " = ", " < ", " And ", " Or ", " Mod ", " \\ ", " <> ", " / "};
        return "(" + expr(s, d + 1) + ops[r_.below(12)] + expr(s, d + 1) + ")";
      }
      case 8: return (r_.chance(50) ? "-" : "Not ") + expr(s, d + 1);
      case 9: return callExpr(s, d);
      case 10: {
        static const char* fns[] = {"Len", "CStr", "TypeName", "VarType", "IsObject", "IsArray", "CInt", "Abs",
                                    "UCase", "IsEmpty", "IsNull", "CBool", "CDbl", "Trim", "CByte", "IsDate", "CLng"};
        return std::string(fns[r_.below(17)]) + "(" + expr(s, d + 1) + ")";
      }
      case 11: {
        switch (r_.below(13)) {
          case 0: return "UBound(" + std::string(r_.chance(50) ? "a0" : "a1") + ")";
          case 1: return "Join(a1, \",\")";
          case 2: return "Array(" + expr(s, d + 1) + ", " + expr(s, d + 1) + ")";
          case 3: return "d0.Count";
          case 4: return "d0.Exists(" + keyOf(s, d) + ")";
          case 5: return "Mid(" + expr(s, d + 1) + ", " + std::to_string(r_.range(1, 3)) + ")";
          case 6: return "rx0.Test(" + expr(s, d + 1) + ")";
          case 7: return "rx0.Replace(" + expr(s, d + 1) + ", \"[$1|$&|$`]\")";
          case 8: return "rx0.Execute(" + expr(s, d + 1) + ").Count";
          // Text built-ins over several arguments of every shape (variables, elements,
          // calls that change them, objects): they are read in place where nothing
          // after them runs code.
          case 9: return "InStr(" + arg(s, d) + ", " + arg(s, d) + ")";
          case 10: return "Replace(" + arg(s, d) + ", " + arg(s, d) + ", " + arg(s, d) + ")";
          case 11: return "Mid(" + arg(s, d) + ", " + arg(s, d) + ", " + arg(s, d) + ")";
          default: return "Split(\"a,b,c\", \",\")";
        }
      }
      case 12: case 13: return chainBase(s, d) + "." + member();
      case 14: return "a0(" + (r_.chance(50) ? index() : subscriptExpr(s)) + ")";
      case 15: return (r_.chance(25) ? "d0.Item(" : "d0(") + keyOf(s, d) + ")";
      case 16: return "Eval(\"" + quoted(expr(s, d + 1)) + "\")";
      case 17: return objExpr(s, d + 1);
      case 18: return "fa(" + index() + ")";
      default: return "a1(" + std::to_string(r_.below(3)) + ")";
    }
  }

  static std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
      out += c;
      if (c == '"') out += '"';
    }
    return out;
  }

  std::string cond(Scope& s, int d) {
    switch (r_.below(4)) {
      case 0: return "IsObject(" + var(s) + ")";
      case 1: return expr(s, d + 1) + " = " + expr(s, d + 1);
      case 2: return "Err.Number <> 0";
      default: return expr(s, d + 1);
    }
  }

  std::string block(Scope& s, int d, const std::string& indent) {
    std::string out;
    const int n = r_.range(1, 3);
    for (int i = 0; i < n; ++i) out += stmt(s, d + 1, indent + " ");
    return out;
  }

  std::string withStmt(Scope& s, int d, const std::string& in) {
    switch (r_.below(6)) {
      case 0: return in + ".x = " + expr(s, d) + "\n";
      case 1: return in + "WScript.Echo .x, .y\n";
      case 2: return in + "Set .Ob = " + objExpr(s, d) + "\n";
      case 3: return in + ".V = " + expr(s, d) + "\n";
      case 4: return in + "Set " + var(s) + " = .Self()\n";
      default: return in + "WScript.Echo TypeName(.Ob), .V\n";
    }
  }

  // One long flat chain of `terms` operands joined by operators of one precedence
  // level, the shape whose tree is as deep as it is long.
  std::string flatChain(Scope& s, int terms) {
    static const char* levels[][2] = {{" + ", " - "}, {" & ", " & "}, {" And ", " Or "}, {" * ", " + "}, {" = ", " <> "}};
    const auto& ops = levels[r_.below(5)];
    std::string out = r_.chance(50) ? literal() : var(s);
    out.reserve(std::size_t(terms) * 6);
    for (int i = 1; i < terms; ++i) {
      out += ops[r_.below(2)];
      out += r_.chance(80) ? std::to_string(r_.range(0, 9)) : var(s);
    }
    return out;
  }

  // Code of the deep shapes: flat chains and nested parentheses under the engine's
  // limits (they run), and over them inside Eval or Execute (error 28 at run time).
  std::string deepStmt(Scope& s, int d, const std::string& in) {
    switch (r_.below(5)) {
      case 0: return in + var(s) + " = " + flatChain(s, r_.range(20, r_.chance(10) ? 990 : 200)) + "\n";
      case 1: {
        const int depth = r_.range(10, 120);
        return in + var(s) + " = " + std::string(std::size_t(depth), '(') + expr(s, d + 1) + std::string(std::size_t(depth), ')') +
               "\n";
      }
      case 2: {
        std::string chain = chainBase(s, d);
        const int links = r_.range(5, 80);  // two links each: under the parser's 200
        for (int i = 0; i < links; ++i) chain += ".Self()";
        return in + "WScript.Echo TypeName(" + chain + ")\n";
      }
      case 3:
        return in + "g" + std::to_string(r_.below(4)) + " = Eval(\"" + quoted(flatChain(s, r_.range(1001, 1200))) + "\")\n";
      default:
        return in + "Execute \"g" + std::to_string(r_.below(4)) + " = " + quoted(flatChain(s, r_.range(500, 1200))) + "\"\n";
    }
  }

  std::string stmt(Scope& s, int d, const std::string& in) {
    const int top = d >= 3 ? 16 : 27;
    switch (r_.below(top)) {
      case 26: return deepStmt(s, d, in);
      case 0: case 1: return in + var(s) + " = " + expr(s, d) + "\n";
      case 2: case 3: return in + "Set " + var(s) + " = " + objExpr(s, d) + "\n";
      case 4: return in + "WScript.Echo " + expr(s, d) + ", " + expr(s, d) + "\n";
      case 5: return in + "WScript.Echo TypeName(" + expr(s, d) + "), VarType(" + var(s) + ")\n";
      case 6: {
        switch (r_.below(6)) {
          case 0: return in + "ReDim Preserve a0(" + std::to_string(r_.range(0, 5)) + ")\n";
          case 1: return in + "ReDim a0(" + std::to_string(r_.range(0, 5)) + ")\n";
          case 2: return in + "Erase " + std::string(r_.chance(50) ? "a0" : "fa") + "\n";
          case 4: return in + "rx0.Pattern = " + regexpPattern() + "\n";
          case 5: {
            static const char* flags[] = {"Global", "IgnoreCase", "Multiline"};
            return in + "rx0." + flags[r_.below(3)] + " = " + (r_.chance(50) ? "True" : "False") + "\n";
          }
          default: return in + "ReDim Preserve a1(" + std::to_string(r_.range(0, 4)) + ")\n";
        }
      }
      case 7:
        if (r_.chance(50)) return in + "a0(" + (r_.chance(50) ? index() : subscriptExpr(s)) + ") = " + expr(s, d) + "\n";
        return in + "Set " + std::string(r_.chance(50) ? "a0(" : "fa(") + index() + ") = " + objExpr(s, d) + "\n";
      case 8: {
        switch (r_.below(5)) {
          case 0: return in + "d0.Add " + key() + ", " + expr(s, d) + "\n";
          case 1: return in + "d0(" + keyOf(s, d) + ") = " + expr(s, d) + "\n";
          case 2: return in + "Set d0(" + key() + ") = " + objExpr(s, d) + "\n";
          case 3: return in + "d0.Remove " + key() + "\n";
          default: return in + (r_.chance(20) ? "d0.RemoveAll\n" : "d0.Add " + key() + ", " + objExpr(s, d) + "\n");
        }
      }
      case 9: {
        const int u = pickUnit(s, r_.chance(50) ? UnitKind::Sub : UnitKind::Function);
        if (u < 0) return in + "WScript.Echo " + expr(s, d) + "\n";
        const std::string& name = units_[std::size_t(u)].name;
        switch (r_.below(3)) {
          case 0: return in + name + " " + args2(s, d) + "\n";
          case 1: return in + "Call " + name + "(" + args2(s, d) + ")\n";
          default: return in + var(s) + " = " + name + "(" + args2(s, d) + ")\n";
        }
      }
      case 10:
        // Mt runs generated code and may reach Mt again; only the top level calls it,
        // so calls cannot cycle.
        if (s.limit < int(units_.size()) || s.cls >= 0) return in + "WScript.Echo " + callExpr(s, d) + "\n";
        if (r_.chance(50)) return in + stmtBase(s, d) + ".Mt " + args2(s, d) + "\n";
        return in + "Call " + stmtBase(s, d) + ".Mt(" + args2(s, d) + ")\n";
      case 11: {
        switch (r_.below(4)) {
          case 0: return in + stmtBase(s, d) + ".x = " + expr(s, d) + "\n";
          case 1: return in + "Set " + stmtBase(s, d) + ".Ob = " + objExpr(s, d) + "\n";
          case 2: return in + stmtBase(s, d) + ".V = " + expr(s, d) + "\n";
          default: return in + "Set " + stmtBase(s, d) + ".Self().z = " + objExpr(s, d) + "\n";
        }
      }
      case 12: {
        const std::string g = "g" + std::to_string(r_.below(4));
        switch (r_.below(3)) {
          case 0: return in + "Execute \"" + g + " = " + quoted(expr(s, d + 1)) + "\"\n";
          case 1: return in + "ExecuteGlobal \"g" + std::to_string(r_.below(4)) + " = " + quoted(literal()) + "\"\n";
          default: return in + g + " = Eval(\"" + quoted(expr(s, d + 1)) + "\")\n";
        }
      }
      case 13: return in + "Set " + var(s) + " = Nothing\n";
      case 14:
        switch (r_.below(4)) {
          case 0: return in + "On Error Resume Next\n";
          case 1: return in + "Err.Clear\n";
          case 2: return in + "If Err.Number <> 0 Then WScript.Echo \"err\", Err.Number : Err.Clear\n";
          default: return in + (r_.chance(20) ? "On Error GoTo 0\n" : "WScript.Echo Err.Number\n");
        }
      case 15: return in + "WScript.Echo " + chainBase(s, d) + "." + member() + "\n";
      case 16: case 17: {
        std::string out = in + "If " + cond(s, d) + " Then\n" + block(s, d, in);
        if (r_.chance(40)) out += in + "Else\n" + block(s, d, in);
        return out + in + "End If\n";
      }
      case 18: {
        const std::string v = s.loopPrefix + "i" + std::to_string(d % 3);
        return in + "For " + v + " = " + std::to_string(r_.range(0, 2)) + " To " + std::to_string(r_.range(0, 4)) +
               (r_.chance(20) ? " Step 2" : "") + "\n" + block(s, d, in) + in + "Next\n";
      }
      case 19: {
        const std::string v = s.loopPrefix + "e" + std::to_string(d % 3);
        std::string coll;
        switch (r_.below(7)) {
          case 0: coll = "a0"; break;
          case 1: coll = "a1"; break;
          case 2: coll = "d0"; break;
          case 3: coll = "d0.Keys"; break;
          case 4: coll = "d0.Items"; break;
          case 5: coll = "rx0.Execute(" + expr(s, d + 1) + ")"; break;
          default: coll = "Array(" + objExpr(s, d + 1) + ", " + expr(s, d + 1) + ")"; break;
        }
        // A body of one statement, too: it runs without the block's loop.
        if (r_.chance(30)) return in + "For Each " + v + " In " + coll + "\n" + stmt(s, d + 1, in + " ") + in + "Next\n";
        return in + "For Each " + v + " In " + coll + "\n" + in + " WScript.Echo TypeName(" + v + ")\n" +
               block(s, d, in) + in + "Next\n";
      }
      case 20: {
        const std::string c = s.loopPrefix + "c" + std::to_string(d % 3);
        return in + c + " = 0\n" + in + "Do While " + c + " < " + std::to_string(r_.range(0, 3)) + "\n" + in + " " + c +
               " = " + c + " + 1\n" + block(s, d, in) + in + "Loop\n";
      }
      case 21: {
        std::string out = in + "With " + objExpr(s, d) + "\n";
        const int n = r_.range(1, 3);
        for (int i = 0; i < n; ++i) out += r_.chance(70) ? withStmt(s, d, in + " ") : stmt(s, d + 1, in + " ");
        return out + in + "End With\n";
      }
      case 22: {
        std::string out = in + "Select Case " + expr(s, d) + "\n";
        out += in + "Case " + literal() + ", " + literal() + "\n" + block(s, d, in);
        out += in + "Case Else\n" + block(s, d, in);
        return out + in + "End Select\n";
      }
      case 23: return in + "WScript.Echo " + objExpr(s, d) + "." + member() + ", TypeName(" + objExpr(s, d) + ")\n";
      case 24: return in + "Set " + var(s) + " = " + chainBase(s, d) + ".Mk(" + expr(s, d) + ").Self()\n";
      default: return in + "WScript.Echo " + callExpr(s, d) + "\n";
    }
  }

  // A pattern for the RegExp rx0: the texts the generator makes are short, with s, digits
  // and words; one pattern is bad on purpose (error 5019 when used).
  std::string regexpPattern() {
    static const char* patterns[] = {"\"s\\d\"", "\"(\\w)(\\d)?\"", "\"^s|\\d$\"", "\"a*\"", "\"\"",
                                     "\"(s)\\1?\"", "\"[0-9]+(?=\\.)\"", "\"[\"", "\"x{2,}?|(t)?r\""};
    return patterns[r_.below(9)];
  }

  Rng r_;
  std::vector<Unit> units_;
};

}  // namespace

std::string generateProgram(uint64_t seed) { return Generator(seed).program(); }

}  // namespace turnavi::fuzz
