// Placeholder until the constants built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerConstants(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
