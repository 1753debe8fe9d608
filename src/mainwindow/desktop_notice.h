// An announcement on the desktop for when there is no tray companion (outside
// development mode): a notification through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), whose click (its default action,
// "Göster") calls back. The call is asynchronous: nothing waits for the service.
//
//   DesktopNotice notice;
//   notice.show(QStringLiteral("Turnavi: yeni yazılar"), text, [tab] { tab->showNewArticles(); });
//
// Where no notification service answers, unavailable() follows with the reason, and
// nothing is shown. Only the code of this part sees QtDBus.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace turnavi::mainwindow {

class DesktopNotice : public QObject {
  Q_OBJECT

 public:
  // On the session bus.
  explicit DesktopNotice(QObject* parent = nullptr);
  // On the bus of this connection name (QDBusConnection::connectToBus): tests.
  DesktopNotice(const QString& connectionName, QObject* parent);
  ~DesktopNotice() override;

  // Shows a notification; `clicked` runs once if the user clicks it (never after it
  // has closed).
  void show(const QString& title, const QString& text, std::function<void()> clicked);

  // The application name and icon a notification carries.
  static const QString kApplicationName;
  static const QString kIconName;

 signals:
  // The notification service did not take the notification (the D-Bus error's text).
  void unavailable(const QString& reason);

 private slots:
  void onActionInvoked(uint id, const QString& action);
  void onClosed(uint id, uint reason);

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
};

}  // namespace turnavi::mainwindow
