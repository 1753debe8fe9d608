// Placeholder until Scripting.Dictionary lands; replaced by its own file.
#include "script/builtins.h"

namespace turnavi::script {

void registerDictionary(BuiltinTable& /*table*/) {}

}  // namespace turnavi::script
