// The tray companion's place in start-up: created and loaded at step 5 (development
// mode only), handed the main window by the main window's load (step 8), and unloaded
// when the main window's exit unloads every window. Its balloon tells a watch's new hits
// and the newspapers' new articles of favourites; a click shows the one told last.
#pragma once

#include <memory>

// startup.h holds a QPointer to the splash, which needs the splash's full type.
#include "mainwindow/splash.h"
#include "mainwindow/startup.h"
#include "tray/frm_tray.h"

namespace turnavi {
class DirectoryNews;
}
namespace turnavi::mainwindow {
class GazetelerTab;
class SearchMemory;
}

namespace turnavi::tray {

class TrayStartup {
 public:
  explicit TrayStartup(frmTray::Services services = {}) : services_(std::move(services)) {}

  // Adds the tray's steps to `hooks`; hooks already there still run first.
  void install(mainwindow::StartupHooks& hooks);

  // The companion, once start-up has made it.
  frmTray* tray() const { return tray_.get(); }

 private:
  void attachSearchMemory(mainwindow::SearchMemory& memory);
  void attachNewspapers(DirectoryNews& news, mainwindow::GazetelerTab& tab);

  // What the balloon shown last told: a click on it shows that.
  enum class Balloon { None, Watch, Articles };
  Balloon lastBalloon_ = Balloon::None;

  frmTray::Services services_;
  std::unique_ptr<frmTray> tray_;
};

}  // namespace turnavi::tray
