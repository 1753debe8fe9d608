// The language's operators on Variants: arithmetic with subtype promotion on overflow,
// concatenation, comparison and the bitwise logical operators with Null propagation.
#pragma once

#include "script/ast.h"
#include "script/value.h"

namespace turnavi::script {

// Applies a binary operator (not Is) to dereferenced operands. `mode` is the text
// comparison mode of =, <, > ... (Binary unless Option Compare-like callers ask).
Value binaryOp(Op op, const Value& a, const Value& b);
Value unaryOp(Op op, const Value& a);
// Truth of a condition (If, While): Null is False there; texts as CBool reads them.
bool truth(const Value& v);

}  // namespace turnavi::script
