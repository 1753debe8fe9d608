// Notifications through the desktop's notification service; see desktop_notice.h.
#include "mainwindow/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QVariantMap>

namespace turnavi::mainwindow {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// How long a notification stands, in milliseconds (the service may keep it longer).
constexpr int kShowMs = 15000;
}  // namespace

const QString DesktopNotice::kApplicationName = QStringLiteral("Turnavi");
const QString DesktopNotice::kIconName = QStringLiteral("turnavi");

struct DesktopNotice::Bus {
  explicit Bus(QString name) : connectionName(std::move(name)) {}
  // The connection, made at the first notification: a window that never announces
  // anything never reaches for the bus.
  QDBusConnection& connection() {
    if (!made)
      made = std::make_unique<QDBusConnection>(connectionName.isEmpty() ? QDBusConnection::sessionBus()
                                                                        : QDBusConnection(connectionName));
    return *made;
  }
  QString connectionName;  // empty: the session bus
  std::unique_ptr<QDBusConnection> made;
  bool listening = false;
  // What a click on each notification shown (by the service's id) does.
  QHash<uint, std::function<void()>> clicks;
};

DesktopNotice::DesktopNotice(QObject* parent)
    : QObject(parent), bus_(std::make_unique<Bus>(QString())) {}

DesktopNotice::DesktopNotice(const QString& connectionName, QObject* parent)
    : QObject(parent), bus_(std::make_unique<Bus>(connectionName)) {}

DesktopNotice::~DesktopNotice() = default;

void DesktopNotice::show(const QString& title, const QString& text, std::function<void()> clicked) {
  QDBusConnection& bus = bus_->connection();
  if (!bus.isConnected()) {
    emit unavailable(QStringLiteral("no session bus"));
    return;
  }
  if (!bus_->listening) {
    bus_->listening = true;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                             SLOT(onClosed(uint, uint)));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  call << kApplicationName << uint(0) << kIconName << title << text.toHtmlEscaped()
       << QStringList{kDefaultAction, QStringLiteral("Göster")} << QVariantMap() << kShowMs;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, clicked = std::move(clicked)](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
              emit unavailable(reply.error().message());
              return;
            }
            if (clicked) bus_->clicks.insert(reply.value(), clicked);
          });
}

void DesktopNotice::onActionInvoked(uint id, const QString& action) {
  if (action != kDefaultAction) return;
  const std::function<void()> clicked = bus_->clicks.take(id);
  if (clicked) clicked();
}

void DesktopNotice::onClosed(uint id, uint /*reason*/) {
  // The service may tell the close before or after the action; the click is forgotten
  // only when it is told first.
  bus_->clicks.remove(id);
}

}  // namespace turnavi::mainwindow
