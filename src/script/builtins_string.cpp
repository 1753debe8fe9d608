// Placeholder until the string built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerStringBuiltins(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
