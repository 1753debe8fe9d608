// Loading one of the program's own modules: a shared library that ships with the
// program and is opened only when a feature needs it (the window's web engine, the
// command-line tool's network commands), so that starting the program does not pay
// for what that feature links.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace turnavi {

// The address of `symbol` in the module `name` (the library's name without "lib" and
// ".so"), looked for beside the program first (a build folder, the tests) and then
// where it is installed; null when neither has it, with the loader's reasons in
// *error, one line per place tried. A loaded module stays loaded until the process
// ends: objects it made may live until then.
QFunctionPointer ResolveModuleSymbol(const char* name, const char* symbol, QString* error);

}  // namespace turnavi
