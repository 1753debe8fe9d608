// The script library as scripts see it: a host object whose methods and fields are
// registered with all members global under the name "ScriptLib". The engine runtime,
// `turnavi-cli script` and the benchmarks all bind the library through this one
// function, so scripts meet the same library everywhere.
#pragma once

#include "script/host.h"
#include "search/script_library.h"

namespace turnavi {

// A host object over `lib`, which must outlive every script engine it is added to.
// Arguments convert as the host reads texts: Empty and Null give the empty text,
// anything else converts as CStr does.
script::ObjectRef makeScriptLibObject(CScriptLib& lib);

// The text of a script value as the host reads it (see above).
QString scriptArgumentText(const script::Value& v);
// The same without copying a text argument: a string value's own text, else the
// converted text kept in `storage`. `v` must not be a reference (host arguments never are).
const QString& scriptArgumentText(const script::Value& v, QString& storage);

}  // namespace turnavi
