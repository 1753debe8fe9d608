// A notification on the desktop and its click: DesktopNotice against a notification
// service of the test's own on a private bus (a dbus-daemon the test starts).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QVariantMap>

#include "mainwindow/desktop_notice.h"
#include "support/qstring_printer.h"

namespace turnavi::mainwindow {
namespace {

// The service's side: takes notifications, numbers them from 41, and tells clicks and
// closes as a desktop does.
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  // One Notify call as the service received it.
  struct Shown {
    QString app, icon, title, body;
    QStringList actions;
  };
  QList<Shown> shown;

 public slots:
  // Follows the Notify method of org.freedesktop.Notifications. The returned id is 40 plus the
  // calls so far, so the first notification gets 41, the id the tests later send back in their
  // signals.
  uint Notify(const QString& app, uint /*replaces*/, const QString& icon, const QString& title, const QString& body,
              const QStringList& actions, const QVariantMap& /*hints*/, int /*timeout*/) {
    shown.append({app, icon, title, body, actions});
    return 40 + static_cast<uint>(shown.size());
  }
};

// Each test gets its own dbus-daemon and two named connections to it: one serves notifications,
// the other is used by DesktopNotice.
class DesktopNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without dbus-daemon on the PATH the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    // A bus of the test's own that starts no service on demand: the machine's session
    // configuration would start an installed notification service (dunst, say).
    ASSERT_TRUE(config_.open());
    // The policy lets every connection send to any name and own any name. The server needs this to
    // take org.freedesktop.Notifications on this bus.
    config_.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><keep_umask/><listen>unix:tmpdir=/tmp</listen>\n"
        "<auth>EXTERNAL</auth>\n"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n"
        "</busconfig>\n");
    // The file must be on disk before the daemon reads it.
    config_.flush();
    // --nofork keeps the daemon a child of daemon_, so kill in TearDown stops it.
    // --print-address=1 writes the bus address to standard output.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config_.fileName(),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon_.waitForStarted(5000));
    QString address;
    // Waits up to 100 rounds of 100 ms for the first non-empty line, which is the address.
    for (int i = 0; i < 100 && address.isEmpty(); ++i) {
      daemon_.waitForReadyRead(100);
      address = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ASSERT_FALSE(address.isEmpty());
    // Both connections are registered under names. DesktopNotice is given "client" by that name,
    // and TearDown disconnects both by name.
    server_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("server")));
    client_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client")));
    ASSERT_TRUE(server_->isConnected());
    ASSERT_TRUE(client_->isConnected());
  }
  // The wrappers are dropped and the named connections closed before the daemon is killed.
  // waitForFinished then gives it up to 3 seconds to exit.
  void TearDown() override {
    server_.reset();
    client_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    daemon_.kill();
    daemon_.waitForFinished(3000);
  }
  // The object is exported before the well-known name is claimed, so a call that arrives as soon
  // as the name exists finds the object already in place.
  void offerService() {
    ASSERT_TRUE(server_->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service_,
                                        QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server_->registerService(QStringLiteral("org.freedesktop.Notifications")));
  }
  // The service tells a signal (ActionInvoked or NotificationClosed) as a desktop does.
  void tell(const char* signal, const QList<QVariant>& arguments) {
    // Sent on the same path and interface that the service object is exported under.
    QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("org.freedesktop.Notifications"),
                                                QString::fromLatin1(signal));
    m.setArguments(arguments);
    server_->send(m);
    // Gives the signal time to pass through the daemon and be handled by the client before the
    // test checks the count.
    QTest::qWait(200);
  }

  QTemporaryFile config_;
  QProcess daemon_;
  std::unique_ptr<QDBusConnection> server_, client_;
  FakeNotifications service_;
};

TEST_F(DesktopNoticeTest, ANotificationIsShownAndItsClickCallsBackOnce) {
  offerService();
  // The notice lives on the stack, so it has no parent.
  DesktopNotice notice(QStringLiteral("client"), nullptr);
  int clicks = 0;
  notice.show(QStringLiteral("Turnavi: yeni yazılar"), QStringLiteral("Favori <b>gazete</b>: 2 yeni yazı"),
              [&] { ++clicks; });
  // Notify arrives asynchronously, so this polls up to 50 times at 20 ms.
  for (int i = 0; i < 50 && service_.shown.isEmpty(); ++i) QTest::qWait(20);
  ASSERT_EQ(service_.shown.size(), 1);
  const FakeNotifications::Shown& n = service_.shown.first();
  EXPECT_EQ(n.app, QStringLiteral("Turnavi"));
  EXPECT_EQ(n.icon, QStringLiteral("turnavi"));
  EXPECT_EQ(n.title, QStringLiteral("Turnavi: yeni yazılar"));
  // The text is text, never markup the service would read.
  EXPECT_EQ(n.body, QStringLiteral("Favori &lt;b&gt;gazete&lt;/b&gt;: 2 yeni yazı"));
  // "default" is the action the tests invoke as the click.
  EXPECT_TRUE(n.actions.contains(QStringLiteral("default")));
  QTest::qWait(200);  // the service's answer (its id, 41) reaches the notice

  tell("ActionInvoked", {uint(99), QStringLiteral("default")});  // another program's notification
  EXPECT_EQ(clicks, 0);
  // Only the id the service returned for this notice triggers the callback.
  tell("ActionInvoked", {uint(41), QStringLiteral("default")});
  EXPECT_EQ(clicks, 1);
  // A second click on the same id does not call back again.
  tell("ActionInvoked", {uint(41), QStringLiteral("default")});
  EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopNoticeTest, AClosedNotificationNoLongerCallsBack) {
  offerService();
  DesktopNotice notice(QStringLiteral("client"), nullptr);
  int clicks = 0;
  notice.show(QStringLiteral("Turnavi: yeni sonuçlar"), QStringLiteral("\"kitap\" aramasında 3 yeni sonuç var."),
              [&] { ++clicks; });
  for (int i = 0; i < 50 && service_.shown.isEmpty(); ++i) QTest::qWait(20);
  // Lets the service's reply, id 41, reach the notice before the close is sent.
  QTest::qWait(200);
  // The arguments are the notification id and a close reason of 1.
  tell("NotificationClosed", {uint(41), uint(1)});
  tell("ActionInvoked", {uint(41), QStringLiteral("default")});
  EXPECT_EQ(clicks, 0);
}

// No service is registered on this bus, so Notify cannot be delivered. The notice must report that
// through unavailable, with a non-empty reason, and nothing is recorded as shown.
TEST_F(DesktopNoticeTest, WithoutANotificationServiceItSaysSoAndShowsNothing) {
  DesktopNotice notice(QStringLiteral("client"), nullptr);
  QString reason;
  QObject::connect(&notice, &DesktopNotice::unavailable, [&](const QString& r) { reason = r; });
  notice.show(QStringLiteral("Turnavi"), QStringLiteral("metin"), [] {});
  // Waits up to 100 rounds of 20 ms for the reason.
  for (int i = 0; i < 100 && reason.isEmpty(); ++i) QTest::qWait(20);
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_TRUE(service_.shown.isEmpty());
}

}  // namespace
}  // namespace turnavi::mainwindow

#include "desktop_notice_test.moc"
