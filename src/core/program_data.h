// Where the program's data files are: the animation clips, the engine document that
// development mode reads (SearchEngines.xml) and the test server's pages (devserver/).
#pragma once

#include <QString>

namespace turnavi {

// The data folder for executables in `executableFolder`: the installed data folder
// (<prefix>/share/turnavi, found relative to <prefix>/bin so that an installed tree
// may move as a whole) when it exists, otherwise `executableFolder` itself, where the
// build puts the data beside the programs.
QString ProgramDataFolderFor(const QString& executableFolder);

// ProgramDataFolderFor the running executable's folder.
QString ProgramDataFolder();

}  // namespace turnavi
