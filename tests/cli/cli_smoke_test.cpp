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

// Bad usage of any module command is told in one form on stderr, exit status 2, before
// anything is read or fetched: the problem, then where the options are explained.
TEST(CliCommandModule, BadUsageIsToldInOneForm) {
  const struct {
    QStringList args;
    const char* problem;
  } cases[] = {
      {{"directory", "--favorite-sources"}, "--favorite-sources needs a list"},
      {{"directory", "--bogus", "x.xml"}, "unexpected argument '--bogus'"},
      {{"directory", "--timeout", "0", "x.xml"}, "--timeout needs a number of seconds above 0"},
      {{"directory", "a.xml", "b.xml"}, "unexpected argument 'b.xml'"},
      {{"feeds2directory", "-o"}, "-o needs a file"},
      {{"feeds2directory", "-x", "list.opml"}, "unexpected argument '-x'"},
      {{"check-engines", "kitap"}, "unexpected argument 'kitap'"},
      {{"check-engines", "--query="}, "--query needs a text"},
      {{"search", "--timeout"}, "--timeout needs a value"},
      {{"search", "--mode=XOR", "kitap"}, "--mode is AND or OR, not 'XOR'"},
      // A query word may start with a dash: it is no option, so the problem is --max.
      {{"search", "-roman", "--max", "0"}, "--max needs a whole number of 1 or more, not '0'"},
      // After "--" everything is a query word.
      {{"search", "--engines=,", "--", "--max"}, "no engine chosen"},
      {{"try-engine", "--pages"}, "--pages needs a value"},
      {{"try-engine", "-roman", "e.xml", "kitap"}, "unexpected argument '-roman'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun r = runCli(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    const QString command = QStringLiteral("turnavi-cli ") + c.args.first();
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(command + QStringLiteral(": ") + QString::fromUtf8(c.problem)))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Run '%1 --help' for the options.").arg(command));
  }
}
