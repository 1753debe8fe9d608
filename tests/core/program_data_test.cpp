// The program's data folder: the installed share/turnavi beside an installed bin/,
// the executable's own folder in a build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/program_data.h"

using namespace turnavi;

TEST(ProgramDataFolder, InstalledTreeFirstElseTheExecutablesFolder) {
  struct Case {
    const char* name;
    QStringList folders;    // made under the scratch root
    const char* executable; // the executable's folder, relative to the root
    const char* expected;   // the data folder, relative to the root
  };
  const Case cases[] = {
      {"installed prefix", {"usr/bin", "usr/share/turnavi"}, "usr/bin", "usr/share/turnavi"},
      {"moved prefix", {"opt/x/bin", "opt/x/share/turnavi"}, "opt/x/bin", "opt/x/share/turnavi"},
      {"build folder", {"build/bin"}, "build/bin", "build/bin"},
      {"share without turnavi", {"usr/bin", "usr/share/other"}, "usr/bin", "usr/bin"},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const QString& folder : c.folders) ASSERT_TRUE(QDir(root.path()).mkpath(folder));
    const QString exe = root.filePath(QLatin1String(c.executable));
    EXPECT_EQ(ProgramDataFolderFor(exe), root.filePath(QLatin1String(c.expected))) << c.name;
  }
}
