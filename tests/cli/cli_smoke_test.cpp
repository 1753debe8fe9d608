// The command-line front end starts, answers --help and refuses unknown commands.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

CliRun runCli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), args);
  p.waitForFinished(30000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(CliSmoke, HelpListsTheCommands) {
  const CliRun r = runCli({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* cmd : {"script", "search", "directory"}) EXPECT_TRUE(r.out.contains(QLatin1String(cmd))) << cmd;
}

TEST(CliSmoke, UnknownCommandExitsTwo) {
  const CliRun r = runCli({QStringLiteral("frobnicate")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QLatin1String("frobnicate")));
}
