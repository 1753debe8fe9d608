// The tray companion inside the real start-up: made and loaded in development mode
// only, handed the main window, and gone with the icon when the program exits through
// the tray's "exit" or the main window's close box.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/settings_keys.h"
#include "mainwindow/startup.h"
#include "mainwindow/window_fixture.h"
#include "tray/tray_startup.h"

using namespace turnavi;
using namespace turnavi::mainwindow;
using namespace turnavi::tray;

namespace {

struct Rig {
  Rig() : store(settings.open()) {
    store.write(settings::kUserId, QStringLiteral("20240101120000123"));
    store.sync();
    options.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
    options.searchEnginesText = mainwindow::testing::quietEngineDocument();
    options.browserFactory = [this](const QString& n, QWidget* p) {
      return new mainwindow::testing::RecordingBrowser(n, p, &navigations);
    };
    options.prompts = &prompts;
    options.quitOnExit = false;
  }
  frmTray::Services services() {
    return {[] { return true; }, [this](QMenu&, const QPoint&) { return pick; }, {}, {}};
  }
  mainwindow::testing::TempSettings settings;
  SettingsStore store;
  StartupOptions options;
  std::vector<mainwindow::testing::Navigation> navigations;
  mainwindow::testing::RecordingPrompts prompts;
  int pick = 0;
};

}  // namespace

TEST(TrayStartup, OnlyDevelopmentModeMakesTheCompanionAndHandsItTheMainWindow) {
  for (const char* arg : {"development", "startup"}) {
    Rig rig;
    TrayStartup trayStartup(rig.services());
    StartupHooks hooks;
    int otherAttach = 0;
    hooks.window.attachTray = [&](frmMain&) { ++otherAttach; };
    trayStartup.install(hooks);
    Startup s(rig.store, rig.options, hooks);
    ASSERT_EQ(s.run({QStringLiteral("turnavi"), QString::fromLatin1(arg)}), Startup::Result::Running) << arg;
    if (!s.developmentMode()) {
      EXPECT_EQ(trayStartup.tray(), nullptr);
      continue;
    }
    ASSERT_NE(trayStartup.tray(), nullptr);
    EXPECT_TRUE(trayStartup.tray()->isLoaded());
    EXPECT_TRUE(trayStartup.tray()->iconShown());
    EXPECT_EQ(trayStartup.tray()->mainWindow(), s.mainWindow());
    EXPECT_EQ(otherAttach, 1);
  }
}

TEST(TrayStartup, TrayExitSavesTheSettingsUnloadsEveryWindowAndRemovesTheIcon) {
  Rig rig;
  TrayStartup trayStartup(rig.services());
  StartupHooks hooks;
  trayStartup.install(hooks);
  Startup s(rig.store, rig.options, hooks);
  ASSERT_EQ(s.run({QStringLiteral("turnavi"), QStringLiteral("development")}), Startup::Result::Running);
  frmTray* tray = trayStartup.tray();
  ASSERT_NE(tray, nullptr);
  frmMain* main = s.mainWindow();
  QSignalSpy exited(main, &frmMain::programExited);
  EXPECT_TRUE(rig.store.read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).isEmpty());

  rig.pick = tray->menu().indexOfKey(QStringLiteral("exit"));
  tray->ShowMenu();

  EXPECT_EQ(exited.count(), 1);
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(rig.settings.open().read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).isEmpty());
  EXPECT_FALSE(tray->isLoaded());
  EXPECT_FALSE(tray->iconShown());
}

TEST(TrayStartup, ClosingTheMainWindowAlsoRemovesTheIcon) {
  Rig rig;
  TrayStartup trayStartup(rig.services());
  StartupHooks hooks;
  trayStartup.install(hooks);
  Startup s(rig.store, rig.options, hooks);
  ASSERT_EQ(s.run({QStringLiteral("turnavi"), QStringLiteral("development")}), Startup::Result::Running);
  ASSERT_TRUE(trayStartup.tray()->iconShown());
  s.mainWindow()->close();
  EXPECT_FALSE(trayStartup.tray()->iconShown());
  EXPECT_FALSE(trayStartup.tray()->isLoaded());
}
