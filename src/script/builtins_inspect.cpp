// Placeholder until the inspect built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerInspectionBuiltins(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
