// Placeholder until the date built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerDateBuiltins(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
