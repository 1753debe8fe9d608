// The command-line front end starts, answers --help and refuses unknown commands; the
// commands that live in the commands module reach their own code, and fail loudly when
// the module is missing while the script command, built into the program, still runs.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

CliRun runCli(const QStringList& args, const QString& program = QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli")) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(CliSmoke, HelpListsTheCommands) {
  const CliRun r = runCli({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* cmd : {"script", "search", "directory", "check-engines", "feeds2directory", "try-engine", "watch"})
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(cmd)))) << cmd;
  // Each command's options that the manual page and the README name in its line.
  EXPECT_TRUE(r.out.contains(QStringLiteral("feeds2directory [-o OUTPUT] [--report] FILE|URL")));
}

TEST(CliSmoke, UnknownCommandExitsTwo) {
  const CliRun r = runCli({QStringLiteral("frobnicate")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QLatin1String("frobnicate")));
}

// The commands the module runs; each answers --help with its own usage line.
const char* const kModuleCommands[] = {"search", "directory", "check-engines", "feeds2directory", "try-engine",
                                       "watch"};

TEST(CliCommandModule, EachModuleCommandReachesItsOwnHelp) {
  for (const char* command : kModuleCommands) {
    const CliRun r = runCli({QLatin1String(command), QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << command << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: turnavi-cli %1 ").arg(QLatin1String(command))))
        << command << ": " << r.out.toStdString();
  }
}

// The program alone in a folder: no module beside it, none in the installed module folder.
TEST(CliCommandModule, MissingModuleFailsTheModuleCommandsButNotTheScriptCommand) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = dir.filePath(QStringLiteral("turnavi-cli"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), program));
  for (const char* command : kModuleCommands) {
    const CliRun r = runCli({QLatin1String(command), QStringLiteral("--help")}, program);
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_TRUE(r.out.isEmpty()) << command << ": " << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("turnavi-cli %1: cannot load the commands module "
                                              "libturnavi_cli_commands.so")
                                   .arg(QLatin1String(command))))
        << command << ": " << r.err.toStdString();
  }

  const QString script = dir.filePath(QStringLiteral("t.vbs"));
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("WScript.Echo GetTokenData(\"<b>x</b>\", \"<b>\", \"</b>\")\n");
  f.close();
  const CliRun r = runCli({QStringLiteral("script"), script}, program);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("x\n"));
}
