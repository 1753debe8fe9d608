// The Variant's life cycle and arrays.
#include "script/value.h"

#include "script/builtins.h"

#include <cstring>

#include "script/host.h"

namespace turnavi::script {

static_assert(sizeof(Value) <= 32, "a Variant is a tag and a QString-sized payload");

// ---------------------------------------------------------------------------
// Value life cycle
// ---------------------------------------------------------------------------

Value Value::fromString(QString s) {
  Value v;
  v.type_ = Type::String;
  new (v.u_.str) QString(std::move(s));
  return v;
}

Value Value::fromObject(Object* o) {
  Value v;
  v.type_ = Type::Object;
  v.u_.obj = o;
  if (o) o->addRef();
  return v;
}

Value Value::adoptArray(ArrayData* a) {
  Value v;
  v.type_ = Type::Array;
  v.u_.arr = a;
  return v;
}

Value Value::fromList(std::vector<Value> items) {
  auto* a = new ArrayData;
  a->dims.push_back({0, static_cast<int32_t>(items.size())});
  a->items = std::move(items);
  return adoptArray(a);
}

void Value::copyFrom(const Value& o) {
  type_ = o.type_;
  switch (o.type_) {
    case Type::String:
      new (u_.str) QString(o.asString());
      break;
    case Type::Object:
      u_.obj = o.u_.obj;
      if (u_.obj) u_.obj->addRef();
      break;
    case Type::Array:
      if (o.u_.arr->locks > 0) {
        // An element is bound to a ByRef parameter: a shared copy would see writes made
        // through it, so copy now.
        auto* a = new ArrayData;
        a->dims = o.u_.arr->dims;
        a->items = o.u_.arr->items;
        u_.arr = a;
      } else {
        u_.arr = o.u_.arr;
        ++u_.arr->refs;
      }
      break;
    default:
      u_.i64 = o.u_.i64;
  }
}

void Value::replaceHeavy(Value&& o) noexcept {
  Value old(std::move(*this));  // released when this returns, after the new value is in place
  type_ = o.type_;
  takePayload(o);
  o.type_ = Type::Empty;
}

void Value::clearHeavy() noexcept {
  Value old(std::move(*this));  // leaves *this Empty before the old value is released
}

void Value::releaseHeavy() noexcept {
  switch (type_) {
    case Type::String:
      reinterpret_cast<QString*>(u_.str)->~QString();
      break;
    case Type::Object:
      if (u_.obj) {
        Object* o = u_.obj;
        u_.obj = nullptr;
        type_ = Type::Empty;
        o->release();
      }
      break;
    case Type::Array: {
      ArrayData* a = u_.arr;
      type_ = Type::Empty;
      if (--a->refs == 0) destroyArray(a);
      break;
    }
    default:
      break;
  }
  type_ = Type::Empty;
}

namespace {

// Arrays and objects waiting to be freed, drained by whoever started freeing.
struct Graveyard {
  std::vector<ArrayData*> arrays;
  std::vector<Object*> objects;
  bool draining = false;
};
thread_local Graveyard tGraveyard;

void drainGraveyard() noexcept {
  Graveyard& g = tGraveyard;
  g.draining = true;
  while (!g.arrays.empty() || !g.objects.empty()) {
    if (!g.arrays.empty()) {
      ArrayData* a = g.arrays.back();
      g.arrays.pop_back();
      std::vector<Value> items = std::move(a->items);
      delete a;
      items.clear();  // nested arrays and objects join the queue
      continue;
    }
    Object* o = g.objects.back();
    g.objects.pop_back();
    finalizeObject(o);
  }
  g.draining = false;
}

}  // namespace

void finalizeObject(Object* o) noexcept { o->finalRelease(); }

void destroyArray(ArrayData* a) noexcept {
  tGraveyard.arrays.push_back(a);
  if (!tGraveyard.draining) drainGraveyard();
}

void destroyReleasedObject(Object* o) noexcept {
  tGraveyard.objects.push_back(o);
  if (!tGraveyard.draining) drainGraveyard();
}

namespace {
// The context of the run on this thread, charged for copies of shared arrays.
thread_local const BuiltinContext* tChargedContext = nullptr;
}  // namespace

const BuiltinContext* setChargedContext(const BuiltinContext* ctx) {
  const BuiltinContext* previous = tChargedContext;
  tChargedContext = ctx;
  return previous;
}

ArrayData* Value::arrayForWrite() {
  ArrayData* a = u_.arr;
  // References held by ByRef locks point at this very storage; other holders get a copy.
  if (a->refs - a->locks > 1) {
    if (tChargedContext) tChargedContext->charge(qsizetype(a->items.size() * sizeof(Value)));
    auto* c = new ArrayData;
    c->dims = a->dims;
    c->items = a->items;
    c->fixed = a->fixed;
    --a->refs;
    u_.arr = c;
    return c;
  }
  return a;
}

// ---------------------------------------------------------------------------
// Arrays
// ---------------------------------------------------------------------------

qsizetype ArrayData::elementCount(std::span<const int32_t> upperBounds, qsizetype maxElements) {
  qsizetype total = 1;
  for (int32_t ub : upperBounds) {
    if (ub < -1) raiseError(err::SubscriptRange);
    total *= qsizetype(ub) + 1;
    if (total > maxElements) raiseError(err::OutOfMemory);
  }
  return total;
}

ArrayData* ArrayData::create(std::span<const int32_t> upperBounds, qsizetype maxElements) {
  const qsizetype total = elementCount(upperBounds, maxElements);
  auto* a = new ArrayData;
  for (int32_t ub : upperBounds) a->dims.push_back({0, ub + 1});
  a->items.resize(static_cast<std::size_t>(total));
  return a;
}

int32_t ArrayData::lbound(int dimension) const {
  if (dimension < 1 || dimension > rank()) raiseError(err::SubscriptRange);
  return dims[static_cast<std::size_t>(dimension - 1)].lower;
}

int32_t ArrayData::ubound(int dimension) const {
  if (dimension < 1 || dimension > rank()) raiseError(err::SubscriptRange);
  const Dim& d = dims[static_cast<std::size_t>(dimension - 1)];
  return d.lower + d.count - 1;
}

qsizetype ArrayData::offset(std::span<const int32_t> index) const {
  if (index.empty() || index.size() != dims.size()) raiseError(err::SubscriptRange);
  qsizetype off = 0;
  qsizetype stride = 1;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    const int64_t k = int64_t(index[i]) - dims[i].lower;
    if (k < 0 || k >= dims[i].count) raiseError(err::SubscriptRange);
    off += k * stride;
    stride *= dims[i].count;
  }
  return off;
}

}  // namespace turnavi::script
