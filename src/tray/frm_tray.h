// frmTray: the tray companion of development mode. It puts the program's icon into
// the notification area, opens the tray menu when a mouse button is released on the
// icon, flashes the icon on request, and watches the main window so that the menu can
// bring it back in its last normal or maximized state.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <variant>

#include "mainwindow/menu_model.h"
#include "tray/tray_flash.h"

class QMenu;

namespace turnavi::tray {

// What TrayIcon accepts: a picture (shown steadily), a text ("default" in any letter
// case flashes with the second flash picture, anything else names a picture file to
// show while flashing), or a window whose icon is shown.
using TrayIconValue = std::variant<QIcon, QString, const QWidget*>;

class frmTray : public QObject {
  Q_OBJECT
 public:
  // The services the companion uses; each one left empty takes the platform's.
  struct Services {
    // Whether the desktop has a notification area.
    std::function<bool()> trayAvailable;
    // Opens the menu at a screen position and returns the chosen item's index, or 0
    // when the menu was dismissed.
    std::function<int(QMenu& menu, const QPoint& pos)> pickMenuItem;
    // Hands an address to the desktop's default handler.
    std::function<void(const QString& target)> openWithShell;
    // Shows the About box modally.
    std::function<void(QWidget* owner)> showAbout;
  };

  explicit frmTray(bool developmentMode, QObject* parent = nullptr);
  frmTray(bool developmentMode, Services services, QObject* parent = nullptr);
  ~frmTray() override;

  // Load: the steady icon, the tooltip (the executable's name), the icon in the tray,
  // the menu. Without a notification area the companion runs on without an icon and
  // says so once on stderr.
  void load();
  // Unload: the icon leaves the tray. Unloading twice is harmless.
  void unload();
  bool isLoaded() const { return loaded_; }
  // Whether the icon is in the notification area now.
  bool iconShown() const;

  // The 64-character tooltip field as held; writing it does not refresh the tray.
  QString tooltip() const { return tip_; }
  void setTooltip(const QString& text);

  // The flash timer's interval in ms; writing it refreshes the tray.
  int interval() const { return tmrFlash_.interval(); }
  void setInterval(int ms);

  // TrayIcon: sets the icon and switches flashing (see TrayIconValue). A value that
  // cannot be shown keeps the current icon and starts flashing.
  void setTrayIcon(const TrayIconValue& value);

  QIcon icon() const { return icon_; }
  QIcon picture(TrayPicture which) const;
  bool isFlashing() const { return tmrFlash_.isActive(); }
  bool flashState() const { return flash_.state(); }

  // FSys: the main window the companion watches and brings back.
  void setMainWindow(QWidget* fsys);
  QWidget* mainWindow() const { return fsys_; }
  // The main window's last state other than minimized: normal or maximized.
  Qt::WindowState lastWindowState() const { return lastWindowState_; }

  // For an owner window that hides itself into the tray: remember its normal or
  // maximized state, hide it when minimized.
  void MeResize(QWidget* f);
  // For an owner window's close request: a close from the window's own close box
  // (`unloadMode` 0) is refused and the window minimized and hidden instead.
  void MeQueryUnload(QWidget* f, int& cancel, int unloadMode);

  // One mouse message on the icon (see tray_messages.h): names it to the subscriber,
  // then acts.
  void handleMouseMessage(int message);

  // Opens the tray menu at the mouse and carries out the choice.
  void ShowMenu();
  // Carries out the menu item `index` with `key`.
  void MenuSelect(int index, const QString& key);
  // Shows the main window in its last normal or maximized state, in front.
  void RestoreMainWindow();

  const mainwindow::MenuModel& menu() const { return menu_; }
  QMenu* popupMenu() const { return popup_.get(); }
  QSystemTrayIcon* trayIcon() const { return trayIcon_; }

 public slots:
  // One tick of the flash timer TmrFlash.
  void flashTick();

 signals:
  // The name of each decoded mouse message.
  void MouseMessage(const QString& name);
  // Each change of the icon.
  void IconChanged(frmTray* tray);
  // Each chosen menu item, before it is carried out.
  void MenuChosen(const QString& key, int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The tray message of the shell: 0 adds the icon, 1 refreshes it, 2 removes it.
  void trayNotify(int message);
  void showIcon(const QIcon& icon);
  void buildPopup();
  void noteWindowState(const QWidget* w);

  bool developmentMode_;
  Services services_;
  bool loaded_ = false;
  bool trayMissingNoted_ = false;
  QString tip_;
  QIcon icon_;
  QIcon pictures_[3];
  FlashCycle flash_;
  QTimer tmrFlash_;
  QPointer<QWidget> fsys_;
  Qt::WindowState lastWindowState_ = Qt::WindowNoState;
  mainwindow::MenuModel menu_;
  std::unique_ptr<QMenu> popup_;
  QSystemTrayIcon* trayIcon_ = nullptr;
};

}  // namespace turnavi::tray
