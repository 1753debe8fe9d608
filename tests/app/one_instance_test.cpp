// The program as a user meets it on a desktop: started in development mode against the
// test server (as the engines' proxy), a query typed and Enter pressed with no click
// reaches the engines; a second start brings the running window back and ends, leaving
// one window.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "dev_server.h"

namespace {

// Runs xdotool; its standard output, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), arguments);
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The visible main windows of process `pid`: its caption starts with "Turnavi" and two
// blanks (the progress window's has one).
QStringList mainWindows(qint64 pid) {
  const auto out = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                            QString::number(pid), QStringLiteral("--name"), QStringLiteral("^ *Turnavi  ")});
  return out ? out->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList{};
}

bool activeWindowIsOf(qint64 pid) {
  const auto out = xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")});
  return out && out->toLongLong() == pid;
}

struct Program {
  QProcess process;
  explicit Program(const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
  }
  ~Program() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(10000);
    }
  }
  qint64 pid() const { return process.processId(); }
  std::string output() { return process.readAll().toStdString(); }
};

TEST(OneInstance, TypingSearchesAtOnceAndASecondStartLeavesOneWindow) {
  if (!xdotool({QStringLiteral("version")})) GTEST_SKIP() << "xdotool is not installed";
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Turnavi")));
  {
    QFile f(config.filePath(QStringLiteral("Turnavi/Turnavi.conf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Not the first run (no terms dialog), with two engines ticked.
    f.write("[User]\nUserid=20261213101500042\n[Search]\nEngines=altavista|google\n");
  }
  // The engines' pages come through the test server, as a proxy.
  turnavi::devserver::DevServer server(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
  ASSERT_TRUE(server.start()) << server.errorString().toStdString();
  QStringList searched;
  server.setRequestHook([&searched](const turnavi::devserver::DevRequest& request) {
    if (request.proxyForm && request.query.contains(QLatin1String("kitap"))) searched << request.host;
    return std::optional<turnavi::devserver::DevResponse>();
  });

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
  // The web engine's library and AddressSanitizer: see the web tests.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0:detect_leaks=0"));
  const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  env.insert(QStringLiteral("http_proxy"), proxy);
  env.insert(QStringLiteral("HTTP_PROXY"), proxy);
  env.remove(QStringLiteral("no_proxy"));
  env.remove(QStringLiteral("NO_PROXY"));

  Program first(env);
  first.process.start(QStringLiteral(TURNAVI_PROGRAM), {QStringLiteral("development")});
  ASSERT_TRUE(first.process.waitForStarted(10000));
  const auto running = [&first] { return first.process.state() == QProcess::Running; };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !running() || !mainWindows(first.pid()).isEmpty(); }, 60000) && running())
      << "the main window did not appear: " << first.output();
  // The window has the keyboard as soon as it is up: no click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowIsOf(first.pid()); }, 30000))
      << "the main window never became the active window";

  // The query and Enter. While the web engine starts the banner, the window's native
  // window is made again once, and keys sent at that moment may be lost: typed again
  // (the query box then holds the word twice, which still asks for it) until the
  // engines are asked, a few times at most.
  for (int attempt = 0; attempt < 4 && searched.isEmpty(); ++attempt) {
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("kitap")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    (void)QTest::qWaitFor([&] { return !searched.isEmpty(); }, 15000);
  }
  EXPECT_FALSE(searched.isEmpty()) << "no engine was asked for the typed query: " << first.output();

  // The window minimised; a second start brings it back and ends at once.
  const QStringList windows = mainWindows(first.pid());
  ASSERT_EQ(windows.size(), 1);
  ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), windows.first()}));
  Program second(env);
  second.process.start(QStringLiteral(TURNAVI_PROGRAM), {});
  ASSERT_TRUE(second.process.waitForStarted(10000));
  // The running program answers from its event loop; the test server shares this one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.process.state() == QProcess::NotRunning; }, 60000));
  EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.process.exitCode(), 0) << second.output();
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindows(first.pid()).size() == 1; }, 15000))
      << "the running window did not come back";
  EXPECT_TRUE(running());

  // A start that asks for the other run mode ("Development" is not the development
  // argument) is told on its standard error that the running program keeps its mode,
  // and ends as well.
  Program third(env);
  third.process.start(QStringLiteral(TURNAVI_PROGRAM), {QStringLiteral("Development")});
  ASSERT_TRUE(third.process.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return third.process.state() == QProcess::NotRunning; }, 60000));
  EXPECT_EQ(third.process.exitCode(), 0);
  const QString told = QString::fromLocal8Bit(third.process.readAll());
  EXPECT_TRUE(told.contains(QStringLiteral("zaten geliştirme kipinde çalışıyor"))) << told.toStdString();
  EXPECT_EQ(mainWindows(first.pid()).size(), 1);
  EXPECT_TRUE(running());

  ::kill(static_cast<pid_t>(first.pid()), SIGTERM);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !running(); }, 60000));
  EXPECT_EQ(first.process.exitCode(), 0) << first.output();
}

}  // namespace
