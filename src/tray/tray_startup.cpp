// The tray companion's start-up hooks; see tray_startup.h.
#include "tray/tray_startup.h"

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
  };
}

}  // namespace turnavi::tray
