// Placeholder until the math built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerMathBuiltins(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
