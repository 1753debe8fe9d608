// The program ended from outside, as a desktop session logging out (SIGTERM) or Ctrl+C
// in a terminal (SIGINT) ends it: the way closing its window does, with the settings
// saved and exit status 0, and without an abort from the web engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// The main window of the process on screen; other processes' windows do not count. Its
// caption names the site at first and a page's status once the banner loads, both after
// "Turnavi" and two blanks (the progress and terms windows have one).
bool mainWindowViewable(qint64 pid) {
  QProcess search;
  search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                                           QStringLiteral("^ *Turnavi  ")});
  return search.waitForFinished(5000) && search.exitCode() == 0;
}

class Termination : public ::testing::TestWithParam<int> {};

TEST_P(Termination, EndsLikeClosingTheWindow) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Turnavi")));
  const QString conf = config.filePath(QStringLiteral("Turnavi/Turnavi.conf"));
  {
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[User]\nUserid=20261213101500042\n");
  }
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
  // The web engine's library and AddressSanitizer: see the web tests.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0:detect_leaks=0"));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(TURNAVI_PROGRAM), {QStringLiteral("development")});
  ASSERT_TRUE(program.waitForStarted(10000));

  // The main window on screen, within a minute. Asked twice: when the web engine's
  // first page starts, the window's native window is made again for the engine's
  // drawing surface, so it is briefly off screen once after it first appeared.
  auto waitForMainWindow = [&program] {
    QElapsedTimer waited;
    waited.start();
    while (program.state() == QProcess::Running && waited.elapsed() < 60000) {
      if (mainWindowViewable(program.processId())) return true;
      QThread::msleep(50);
    }
    return false;
  };
  ASSERT_TRUE(waitForMainWindow()) << "the main window did not appear: " << program.readAll().toStdString();
  QThread::msleep(1500);  // the web engine is starting or up by now
  ASSERT_TRUE(waitForMainWindow()) << "the main window went: " << program.readAll().toStdString();

  ::kill(static_cast<pid_t>(program.processId()), GetParam());
  ASSERT_TRUE(program.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
  const QSettings saved(conf, QSettings::IniFormat);
  EXPECT_TRUE(saved.contains(QStringLiteral("DeskTop/MainWidth"))) << "the settings were not saved";
  EXPECT_EQ(saved.value(QStringLiteral("User/Userid")).toString(), QStringLiteral("20261213101500042"));
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& param) { return param.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
