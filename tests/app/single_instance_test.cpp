// The one-program guard: the message a later start sends, a later start handing over
// its arguments to the running one, and a socket left behind by a crashed program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <thread>

#include "app/single_instance.h"
#include "support/qstring_printer.h"

namespace turnavi::app {
namespace {

TEST(SingleInstanceMessage, ArgumentsComeBackWholeAndOnlyWhenComplete) {
  const QList<QStringList> cases = {
      {},
      {QStringLiteral("development")},
      {QStringLiteral("a b"), QString(), QStringLiteral("çğıöşü İ"), QStringLiteral("--x=1")},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(QLatin1Char('|')).toStdString());
    const QByteArray message = encodeArguments(arguments);
    EXPECT_EQ(decodeArguments(message), std::optional<QStringList>(arguments));
    // Every shorter piece is a message still on its way.
    for (qsizetype cut = 0; cut < message.size(); ++cut)
      EXPECT_EQ(decodeArguments(message.left(cut)), std::nullopt) << "cut at " << cut;
  }
}

// Claims the guard in a thread of its own (a later start blocks while it waits for the
// running program's answer, which this thread's event loop gives).
std::future<SingleInstance::Role> claimElsewhere(const QString& path, const QStringList& arguments) {
  return std::async(std::launch::async, [path, arguments] {
    SingleInstance later(path);
    return later.claim(arguments);
  });
}

TEST(SingleInstance, ALaterStartHandsOverItsArgumentsAndEnds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("guard"));
  SingleInstance first(path);
  ASSERT_EQ(first.claim({}), SingleInstance::Role::First);
  QSignalSpy activations(&first, &SingleInstance::activationRequested);

  for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("development"), QStringLiteral("ş")}}) {
    auto later = claimElsewhere(path, arguments);
    const int before = static_cast<int>(activations.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.size() > before; }, 10000));
    EXPECT_EQ(activations.last().at(0).toStringList(), arguments);
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ(later.get(), SingleInstance::Role::Forwarded);
  }
}

// What the running program says back reaches the later start whole, Turkish letters
// included; nothing said is nothing received.
TEST(SingleInstance, TheRunningProgramsReplyReachesTheLaterStart) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("guard"));
  SingleInstance first(path);
  ASSERT_EQ(first.claim({}), SingleInstance::Role::First);
  first.setReply([](const QStringList& arguments) {
    return arguments.isEmpty() ? QString() : QStringLiteral("Çalışıyor: ") + arguments.join(QLatin1Char(','));
  });
  const struct {
    QStringList arguments;
    QString reply;
  } cases[] = {
      {{}, QString()},
      {{QStringLiteral("development")}, QStringLiteral("Çalışıyor: development")},
      {{QStringLiteral("ğ"), QStringLiteral("İ ı")}, QStringLiteral("Çalışıyor: ğ,İ ı")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
    auto later = std::async(std::launch::async, [path, arguments = c.arguments] {
      SingleInstance start(path);
      const SingleInstance::Role role = start.claim(arguments);
      return std::pair{role, start.reply()};
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
    const auto [role, reply] = later.get();
    EXPECT_EQ(role, SingleInstance::Role::Forwarded);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST(SingleInstance, TheSocketGoesWithTheProgramAndAStaleOneDoesNotBlock) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("guard"));
  {
    SingleInstance first(path);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::First);
  }
  // Closed normally: the next start is the first one again.
  {
    SingleInstance next(path);
    EXPECT_EQ(next.claim({}), SingleInstance::Role::First);
  }

  // A program that crashed leaves its socket file, bound and listened on by nobody.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  ASSERT_LT(static_cast<size_t>(native.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(path));

  SingleInstance afterCrash(path);
  EXPECT_EQ(afterCrash.claim({}), SingleInstance::Role::First);
  // ... and it is the running program a later start finds.
  QSignalSpy activations(&afterCrash, &SingleInstance::activationRequested);
  auto later = claimElsewhere(path, {QStringLiteral("x")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return later.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
  EXPECT_EQ(later.get(), SingleInstance::Role::Forwarded);
}

TEST(SingleInstance, AClientThatSendsTooMuchIsCutOffAndNothingIsRaised) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("guard"));
  SingleInstance first(path);
  ASSERT_EQ(first.claim({}), SingleInstance::Role::First);
  QSignalSpy activations(&first, &SingleInstance::activationRequested);

  QLocalSocket client;
  client.connectToServer(path);
  ASSERT_TRUE(client.waitForConnected(5000));
  // A length far beyond any argument list: the program does not wait for it.
  client.write(QByteArray::fromHex("7fffffff") + QByteArray(16, 'a'));
  client.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 10000));
  EXPECT_TRUE(activations.isEmpty());
}

TEST(SingleInstance, OneSocketPerSettingsFileInTheUsersRuntimeFolder) {
  const QString a = SingleInstance::socketPathFor(QStringLiteral("/home/u/.config/Turnavi/Turnavi.conf"));
  const QString b = SingleInstance::socketPathFor(QStringLiteral("/tmp/other/Turnavi/Turnavi.conf"));
  EXPECT_NE(a, b);
  EXPECT_EQ(a, SingleInstance::socketPathFor(QStringLiteral("/home/u/.config/Turnavi/../Turnavi/Turnavi.conf")));
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("turnavi-")));
  // A Unix socket's path has a small limit (108 bytes).
  EXPECT_LT(QFile::encodeName(a).size(), 108);
}

}  // namespace
}  // namespace turnavi::app
