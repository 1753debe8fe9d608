// Who tells the window's news (a watch's new hits, the newspapers' new articles of
// favourites): the tray companion's balloon in development mode on a desktop with a
// notification area (the companion makes its icon only there), else the desktop's
// notification (DesktopNotice).
#pragma once

#include <QSystemTrayIcon>

namespace turnavi::mainwindow {

inline bool trayAnnounces(bool developmentMode) {
  return developmentMode && QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace turnavi::mainwindow
