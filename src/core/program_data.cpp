#include "core/program_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "turnavi/install_dirs.h"

namespace turnavi {

QString ProgramDataFolderFor(const QString& executableFolder) {
  const QString installed =
      QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(TURNAVI_DATA_DIR_FROM_BIN)));
  if (QFileInfo(installed).isDir()) return installed;
  return executableFolder;
}

QString ProgramDataFolder() { return ProgramDataFolderFor(QCoreApplication::applicationDirPath()); }

}  // namespace turnavi
