// The interpreter: runs the resolved syntax tree with the global table (globals.h), the
// call stack, statements and expressions. Engine (engine.h) is its public face. Its
// code is split by job (README.md in this folder lists the files).
#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <vector>

#include "script/ast.h"
#include "script/builtins.h"
#include "script/engine.h"
#include "script/globals.h"
#include "script/host.h"
#include "script/parser.h"
#include "script/conversions.h"
#include "script/value.h"
#include "script/watchdog.h"

namespace turnavi::script {

class Interpreter;
struct Place;
enum class PlaceUse : uint8_t;

// An instance of a script class.
class ClassInstance : public Object {
 public:
  ClassInstance(Interpreter* interp, ClassDef* cls);
  ~ClassInstance() override;
  QString typeName() const override;
  int memberId(const QString& lowerName) const override;
  Value invoke(int id, Invoke kind, std::span<Value> args) override;

  Interpreter* interp;  // null once the engine is gone: the instance is then inert
  ClassDef* cls;
  QString className;
  std::vector<Value> fields;
  bool terminated = false;
  // Live instances of one interpreter, so it can detach them when it goes.
  ClassInstance* prevLive = nullptr;
  ClassInstance* nextLive = nullptr;

 protected:
  void finalRelease() noexcept override;
};

// Ends a run at once: not catchable by On Error Resume Next (time budget).
struct ScriptAbort {
  int number;
};

struct Frame {
  Procedure* proc = nullptr;
  Value* locals = nullptr;
  Value* outer = nullptr;  // code run by Execute/Eval: the caller's locals
  ClassInstance* me = nullptr;
  Frame* parent = nullptr;
  int line = 0;
  int column = 0;
  bool resumeNext = false;
};

enum class Flow : uint8_t { Normal, ExitDo, ExitFor, ExitProc };

// The arguments of one call: up to six kept inline, so most calls allocate nothing.
// Only the slots in use are constructed.
class ArgBuffer {
 public:
  ArgBuffer() = default;
  ArgBuffer(const ArgBuffer&) = delete;
  ArgBuffer& operator=(const ArgBuffer&) = delete;
  ~ArgBuffer() {
    if (heap_.empty())
      for (std::size_t i = 0; i < n_; ++i) inlineAt(i).~Value();
  }
  void push_back(Value v) {
    if (n_ < kInline && heap_.empty()) {
      new (&storage_[n_ * sizeof(Value)]) Value(std::move(v));
      ++n_;
      return;
    }
    pushToHeap(std::move(v));
  }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  Value* data() { return heap_.empty() ? &inlineAt(0) : heap_.data(); }
  Value& operator[](std::size_t i) { return data()[i]; }
  std::span<Value> span() { return {data(), n_}; }
  operator std::span<Value>() { return span(); }  // NOLINT: used where a span is wanted

 private:
  Value& inlineAt(std::size_t i) { return *std::launder(reinterpret_cast<Value*>(&storage_[i * sizeof(Value)])); }
  // More than kInline arguments: all of them move to the heap.
  [[gnu::noinline]] void pushToHeap(Value v) {
    if (heap_.empty()) {
      heap_.reserve(n_ + 4);
      for (std::size_t i = 0; i < n_; ++i) {
        heap_.push_back(std::move(inlineAt(i)));
        inlineAt(i).~Value();
      }
    }
    heap_.push_back(std::move(v));
    ++n_;
  }

  static constexpr std::size_t kInline = 6;
  alignas(Value) unsigned char storage_[kInline * sizeof(Value)];
  std::vector<Value> heap_;
  std::size_t n_ = 0;
};

// The subscripts of one array access as Longs, gathered by Interpreter::subscripts():
// up to eight kept inline, so an element access allocates nothing.
class Subscripts {
 public:
  void push_back(int32_t x) {
    if (n_ < kInline) [[likely]] inline_[n_] = x;
    else grow(x);
    ++n_;
  }
  std::span<const int32_t> span() const { return {n_ <= kInline ? inline_ : heap_.data(), n_}; }

 private:
  [[gnu::noinline]] void grow(int32_t x) {
    if (heap_.empty()) heap_.assign(inline_, inline_ + kInline);
    heap_.push_back(x);
  }
  static constexpr std::size_t kInline = 8;
  int32_t inline_[kInline];
  std::vector<int32_t> heap_;
  std::size_t n_ = 0;
};

class Interpreter {
 public:
  Interpreter();
  ~Interpreter();

  void addObject(const QString& name, ObjectRef object, bool globalMembers);
  ScriptStatus addCode(const QString& code);
  bool hasProcedure(const QString& name) const;
  ScriptStatus call(const QString& name, std::span<const Value> args, Value* result);
  ScriptStatus eval(const QString& expression, Value* result);

  std::chrono::milliseconds timeBudget{5000};
  int maxCallDepth = 1000;
  BuiltinContext ctx;
  // Global names, declared by the compiler and used by running code.
  GlobalTable& globals() { return globals_; }
  // Bytes the scripts hold in strings and arrays now (memory_census.cpp).
  qsizetype heldBytes() const;

  // ---- used by ClassInstance and the Err object ----
  Value invokeClassMember(ClassInstance* self, int id, Invoke kind, std::span<Value> args);
  Value invokeFromOutside(ClassInstance* self, int id, Invoke kind, std::span<Value> args);
  void terminateInstance(ClassInstance* self) noexcept;
  // Calls a procedure for an object the script holds (GetRef), from a run or from the host.
  Value callFromObject(Procedure* p, std::span<Value> args);
  bool isDying() const { return dying_; }
  ClassInstance* liveInstances = nullptr;

  // Err state.
  int errNumber = 0;
  QString errDescription;
  QString errSource;
  void setErr(const ScriptError& e);
  void clearErr();

 private:
  struct HostEntry {
    QString name;
    ObjectRef object;
    bool globalMembers = false;
  };

  // ---- compile ----
  bool compile(Program& prog, CompileError* error);
  ScriptStatus compileStatus(Program& prog);

  // ---- running ----
  ScriptStatus guarded(const std::function<void()>& body);
  void runMain(Procedure* main);
  Value callProcedure(Procedure* p, ClassInstance* me, std::span<Value> args);
  Value callWithArgs(Procedure* p, ClassInstance* me, const std::vector<ExprPtr>& args);
  Value runProcedure(Procedure* p, ClassInstance* me, Value* locals, std::size_t savedChunk, std::size_t savedTop,
                     std::size_t lockMark);
  void prepareFrame(Procedure* p, Value* locals);
  void runBody(const Block& body);
  void leaveCall(const Frame& f, int n, std::size_t savedChunk, std::size_t savedTop, std::size_t lockMark,
                 Value* parentLocals) noexcept;
  void leaveCallFailed(const Frame& f, int n, std::size_t savedChunk, std::size_t savedTop, std::size_t lockMark,
                       Value* parentLocals) noexcept;
  [[noreturn]] void refuseCall(const Frame& f, int n, std::size_t savedChunk, std::size_t savedTop,
                               std::size_t lockMark, Value* parentLocals, bool stackTooDeep);
  // Unlocks the array elements lent to calls of script procedures above `mark` (lent_).
  void unlockLent(std::size_t mark) noexcept;
  Value argument(const Expr* a, std::vector<ArrayData*>& locks);
  void argumentInto(Value& out, const Expr* a, std::vector<ArrayData*>& locks);
  Flow execBlock(const Block& b);
  Flow exec(const Stmt& s);
  [[gnu::noinline]] Flow execOther(const Stmt& s);
  void execCall(const Stmt& s);
  bool conditionResuming(const Stmt& s);
  Flow execSelect(const Stmt& s);
  Flow execWith(const Stmt& s);
  Flow execFor(const Stmt& s);
  Flow execForEach(const Stmt& s);
  Flow execDo(const Stmt& s);
  void execReDim(const Stmt& s);
  void execErase(const Stmt& s);
  void assign(const Expr& target, Value v, bool isSet);
  // Places (place.h): what a target expression stands for, resolved once, and reading,
  // writing and taking a reference to it.
  [[gnu::always_inline]] inline void place(const Expr& e, PlaceUse use, Place& p);
  [[gnu::always_inline]] inline Value read(Place& p, Invoke kind);
  [[gnu::always_inline]] inline void write(Place& p, Value&& v, Invoke kind);
  [[gnu::always_inline]] inline Value* reference(Place& p, std::vector<ArrayData*>& locks);
  [[gnu::always_inline]] inline Value* arrayVariableElement(const Expr& e);
  [[gnu::always_inline]] inline void indexedPlace(const Expr& e, Place& p);
  // indexedPlace's second half: what `e`'s name stands for, its arguments in `p` already.
  void indexedTarget(const Expr& e, Place& p);
  // Dictionaries held in script variables, reached without a place or an argument
  // buffer: `d(k)` read (false: not such a call, nothing evaluated), `d(k) = v` (false:
  // not such a target, nothing evaluated), and the key of either or of `d.Exists(k)`,
  // `d.Item(k)` (null: a shape the general path passes, nothing evaluated).
  bool dictionaryRead(const Expr& e, bool discard, Value& out);
  bool dictionaryStore(const Expr& target, Value& v, bool isSet);
  const Value* dictionaryKey(const Expr* a, Value& tmp);
  // A reference to what a ByRef argument written as `name(...)` stands for, or null.
  Value* elementReference(const Expr& e, std::vector<ArrayData*>& locks);
  // The variable a bare name stands for, an undeclared one made on the way; else null.
  Value* variable(const Expr& e);
  // The object of a member access (evaluated, owned) and the member's id.
  [[gnu::always_inline]] inline void memberPlace(const Expr& site, Place& p);
  // Calls member `id` (or kDefaultMember) of an object; arguments are values unless the
  // object takes references (a script class instance). `o` is a reference the caller
  // owns for the call (a copy, never a variable that script code can reassign).
  [[gnu::always_inline]] inline Value invokeObject(const ObjectRef& o, int id, Invoke kind, std::span<Value> args);

  // Who owns a value while an expression is evaluated:
  //
  // Every value an evaluation produces (what eval returns: a call's result, a New, a
  // property's value, each link of a member chain) is owned by the C++ frame that
  // evaluates it, in a Value or an ObjectRef local, from the moment it is produced until
  // its last use, including while member calls on it run. A raw Object* is only ever
  // taken from a value that such a local holds, never from a temporary. Values borrowed
  // from variables in place (peek, nameSlot, arrayVariable) are used only until the next
  // point where script code can run (a procedure or member call, an object's default
  // value, a Class_Terminate set off by releasing a value); a borrow needed across such a
  // point is copied into an owned local first, and a variable read again after it.
  // Statements own what lives as long as they do: a With statement its object (in a
  // hidden local), For Each its collection, a call its arguments (ByVal copies,
  // locked array elements for ByRef), a running method its Me. So an object's last
  // reference can go (and Class_Terminate run) only when nothing on the evaluation path
  // uses it any more.
  Value eval(const Expr& e);
  Value binaryOwned(Op op, const Value& a, const Value& b);
  // The object of a member access (`site.a`, or the With object), owned; 424 when it is
  // not an object.
  ObjectRef memberObject(const Expr& site);
  // The truth of a condition (If, While, Until); two local Integers or Longs compared
  // inline, anything else by conditionSlow().
  [[gnu::always_inline]] inline bool condition(const Expr& e);
  bool conditionSlow(const Expr& e);
  Value evalUnary(const Expr& e);
  Value evalBinary(const Expr& e);
  Value evalName(const Expr& e);
  Value evalCall(const Expr& e, bool discard);
  Value evalElement(const Expr& e);
  // `o.name(args)`: a script object's method straight into its frame, else the general
  // member call with the object and id already resolved.
  Value evalMemberCall(const Expr& e, bool discard);
  ObjectRef memberObjectInPlace(const Expr& site);
  [[gnu::noinline]] Value memberCallGeneral(const Expr& e, ObjectRef&& o, int id, bool discard);
  // A member without arguments, read (Get) or called as a statement (Method).
  Value evalMember(const Expr& e, Invoke kind);
  void evalCallNoArgs(const Expr& t);
  // The locals of a new frame, Empty, from the locals stack.
  Value* allocLocals(std::size_t n) {
    if (top_ + n <= chunkEnd_) [[likely]] {
      Value* p = chunkBase_ + top_;
      top_ += n;
      return p;
    }
    return allocLocalsSlow(n);
  }
  Value* allocLocalsSlow(std::size_t n);
  // Gives back the locals above a mark taken before a frame was allocated.
  void restoreStack(std::size_t chunk, std::size_t top) {
    if (chunk == chunk_) [[likely]] {
      top_ = top;
      return;
    }
    switchChunk(chunk, top);
  }
  void switchChunk(std::size_t chunk, std::size_t top);
  Value callGlobal(GlobalSymbol* g, const Expr& site, std::span<Value> args, bool discard);
  Value callBuiltin(int index, std::span<Value> args);
  // A call of the built-in `index` written with its arguments (`e` is the Call node):
  // evaluated into a buffer on the stack and read in place where nothing can run code
  // after the read; anything else goes the general way (evalCall's).
  Value evalBuiltin(const Expr& e, int index, bool discard);
  // Everything evalCall does but the built-in call itself.
  Value evalCallGeneral(const Expr& e, bool discard);
  const Value* quietElement(const Expr& a, const std::vector<ExprPtr>& exprs, std::size_t next);
  Value callEngineFunction(EngineFunction f, std::span<Value> args);
  Value indexValue(const Value& v, std::span<Value> args);
  Value* nameSlot(const Expr& e, bool create);
  void evalArgs(const std::vector<ExprPtr>& exprs, ArgBuffer& out, std::vector<ArrayData*>& locks);
  bool appendInPlace(const Stmt& s);
  // Hot helpers of eval, kept inline.
  [[gnu::always_inline]] inline Value* arrayVariable(const Expr& t);
  [[gnu::always_inline]] static inline Procedure* directProcedure(const Expr& call);
  [[gnu::always_inline]] inline Flow execBody(const Block& b);
  [[gnu::always_inline]] inline Value* variableSlot(const Expr& t);
  [[gnu::always_inline]] inline bool isVariableOrLiteral(const Expr& e) const;
  [[gnu::always_inline]] inline const Value* peek(const Expr& e, Value& tmp);
  // An operator's operand read in place as the compiler marked it; null when it has to
  // be evaluated (marked Eval, a global that is no variable now, a field without Me).
  [[gnu::always_inline]] inline const Value* operand(const Expr& x, Operand how);
  [[gnu::always_inline]] inline const Value* binaryOperand(const Expr& e, bool left, Value& tmp);
  [[gnu::always_inline]] inline Value evalOperator(const Expr& e);

 public:
  struct TreeNumber;

 private:
  bool numericTree(const Expr& e, TreeNumber& out);
  // numericTree for a tree flattened by the compiler: one loop over its steps.
  bool runNumbers(const NumberCode& code, TreeNumber& out);
  // `target = e` for an inPlace tree `e` and a target that is a variable: the number
  // stored straight into the variable. False, with nothing done, when it does not apply.
  bool assignNumbers(const Expr& target, const Expr& e);
  // `name(i)`, name a variable holding an array and its one subscript a literal or a
  // variable: the element where it is (null, with nothing done, for any other form).
  const Value* elementInPlace(const Expr& e);
  // The same for writing an element with a subscript that is an Integer or Long now.
  Value* elementForWrite(const Expr& e);
  Flow execSelectLiteral(const Stmt& s);
  Procedure* directMethod(Object* o, int id, std::size_t argCount);
  [[gnu::always_inline]] static inline int32_t subscript(const Value& v);
  void unlock(std::vector<ArrayData*>& locks);
  // The arrays whose elements a call lends as ByRef arguments: locked while the call
  // runs, unlocked when this goes.
  struct LentArrays {
    Interpreter* in;
    std::vector<ArrayData*> arrays;
    ~LentArrays() {
      if (!arrays.empty()) in->unlock(arrays);
    }
  };
  // The one subscript gatherer: subscripts written as expressions (evaluated in order;
  // variables read in place) or already evaluated, each converted to a Long. A skipped
  // subscript is error 9.
  [[gnu::always_inline]] inline Subscripts subscripts(const std::vector<ExprPtr>& exprs);
  [[gnu::always_inline]] static inline Subscripts subscripts(std::span<const Value> values);
  Object* withObject(const Expr& e);
  Object* objectOf(const Value& v);
  int memberIdCached(const Expr& site, Object* o);
  // Whether a global name is a member of a host object added with global members
  // (g->hostIndex, g->hostMember); looked up again only after objects were added.
  bool resolveHostMember(GlobalSymbol* g) {
    if (g->hostGeneration == hostGeneration_) return g->hostIndex >= 0;
    return lookUpHostMember(g);
  }
  bool lookUpHostMember(GlobalSymbol* g);
  // Whether the running code said Option Explicit.
  bool explicitNames() const { return frame_ && frame_->proc && frame_->proc->optionExplicit; }
  // A loop pass or a call (of a procedure, a built-in or a host member): ends the run
  // once the watchdog (watchdog.h) has raised the stop flag. Straight-line code without
  // them ends by itself, so statements are not checked one by one. One relaxed load, no
  // clock read.
  void tick() {
    if (stop_.load(std::memory_order_relaxed) == 0) [[likely]] return;
    stopRequested();
  }
  [[noreturn]] void stopRequested();
  // Arms the watchdog for an outermost run (the time budget from now); disarms it when
  // the run ends.
  struct RunBudget {
    explicit RunBudget(Interpreter* in);
    ~RunBudget();
    RunBudget(const RunBudget&) = delete;
    RunBudget& operator=(const RunBudget&) = delete;
    uint64_t ticket;
    const BuiltinContext* charged;  // the copies' context before this run
  };
  // Bytes of C++ stack a run may use before it ends with "Out of stack space".
  static constexpr std::ptrdiff_t kStackLimit = std::ptrdiff_t(3) * 1024 * 1024;
  void checkStack() {
    char here = 0;
    if (stackBase_ && stackBase_ - &here > kStackLimit) [[unlikely]] raiseError(err::OutOfStack);
  }
  void locateError(const Frame& f);
  // Restores the interpreter when a frame ends, however it ends: clears the frame's
  // locals, pops the frame, gives back its slice of the locals stack and, for a
  // procedure call (counted), the call depth.
  struct FrameExit {
    Interpreter* in;
    Frame* f;
    Value* locals;
    int n;
    std::size_t chunk, top;
    bool counted;
    Value* parentLocals;
    ~FrameExit() {
      for (int i = 0; i < n; ++i) locals[i].clear();
      in->frame_ = f->parent;
      in->locals_ = parentLocals;
      if (counted) --in->depth_;
      in->restoreStack(chunk, top);
    }
  };
  Value newInstance(const QString& lowerClass);
  void executeCode(const QString& code, bool global);

  const BuiltinTable* builtins_;
  GlobalTable globals_;
  std::vector<std::unique_ptr<Program>> programs_;
  std::vector<HostEntry> hosts_;
  int hostGeneration_ = 0;

  // Call stack: locals live in chunks that never move.
  std::vector<std::unique_ptr<Value[]>> chunks_;
  std::vector<std::size_t> chunkSizes_;
  std::size_t chunk_ = 0;
  std::size_t top_ = 0;
  Value* chunkBase_ = nullptr;  // chunks_[chunk_], and its size: the fast path of allocLocals
  std::size_t chunkEnd_ = 0;
  Frame* frame_ = nullptr;
  Value* locals_ = nullptr;  // frame_->locals, one load nearer for the hot paths
  int depth_ = 0;
  // Arrays whose elements the running calls of script procedures were lent as ByRef
  // arguments, locked; each call unlocks those above the size it found (unlockLent).
  std::vector<ArrayData*> lent_;

  // Budget: raised by the watchdog (stopflag::kTimeUp) when the run's time is up.
  std::atomic<uint8_t> stop_{0};
  int runDepth_ = 0;
  const char* stackBase_ = nullptr;
  template <class Call>
  Value runFromOutside(Call&& call);
  bool dying_ = false;
  bool compileInCaller_ = false;  // Execute/Eval: resolve names in the running procedure
  Value evalResult_;
  // Where the error being reported happened.
  bool errorLocated_ = false;
  int errorLine_ = 0;
  int errorColumn_ = 0;

  ObjectRef errObject_;
  // False once the interpreter is going: objects that call back into it (GetRef) check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace turnavi::script
