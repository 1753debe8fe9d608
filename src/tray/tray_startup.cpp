// The tray companion's start-up hooks; see tray_startup.h.
#include "tray/tray_startup.h"

#include <QMenu>

#include "mainwindow/search_memory.h"

namespace turnavi::tray {

void TrayStartup::install(mainwindow::StartupHooks& hooks) {
  hooks.createTray = [this, before = std::move(hooks.createTray)] {
    if (before) before();
    tray_ = std::make_unique<frmTray>(true, services_);
    tray_->load();
  };
  hooks.window.attachTray = [this, before = std::move(hooks.window.attachTray)](mainwindow::frmMain& main) {
    if (before) before(main);
    if (!tray_) return;
    tray_->setMainWindow(&main);
    // exitProgram unloads every window, the companion among them.
    QObject::connect(&main, &mainwindow::frmMain::programExited, tray_.get(), &frmTray::unload);
    if (mainwindow::SearchMemory* memory = main.searchMemory()) attachSearchMemory(*memory);
  };
}

void TrayStartup::attachSearchMemory(mainwindow::SearchMemory& memory) {
  // The saved searches in the tray's menu too; a watch's new hits in the balloon, whose
  // click brings the window with them.
  if (QMenu* popup = tray_->popupMenu()) {
    popup->addSeparator();
    popup->addMenu(memory.createMenu(popup));
  }
  QSystemTrayIcon* icon = tray_->trayIcon();
  if (!icon) return;
  QObject::connect(&memory, &mainwindow::SearchMemory::watchFoundNew, icon, [icon](const WatchRun& run) {
    icon->showMessage(QStringLiteral("Turnavi: yeni sonuçlar"),
                      QStringLiteral("\"%1\" aramasında %2 yeni sonuç var.").arg(run.name).arg(run.fresh.size()),
                      QSystemTrayIcon::Information);
  });
  QObject::connect(icon, &QSystemTrayIcon::messageClicked, &memory, &mainwindow::SearchMemory::showLastNewRun);
}

}  // namespace turnavi::tray
