// Placeholder until the conversion built-ins land; replaced by their own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerConversionBuiltins(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
