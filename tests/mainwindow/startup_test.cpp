// The start-up routine: run mode, the terms dialog on the first start, the splash's
// minimum time in production, the endpoints, the first banner request, the error box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/deployment.h"
#include "core/settings_keys.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/splash.h"
#include "mainwindow/startup.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::Navigation;

TEST(RunMode, OnlyTheExactArgumentTextIsDevelopment) {
  struct Case {
    QStringList args;
    bool development;
  };
  const Case cases[] = {
      {{"turnavi", "development"}, true},
      {{"turnavi", "Development"}, false},
      {{"turnavi", "DEVELOPMENT"}, false},
      {{"turnavi", "development", "x"}, false},
      {{"turnavi"}, false},
      {{"turnavi", " development"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isDevelopmentMode(argumentText(c.args)), c.development) << c.args.join(' ').toStdString();
}

TEST(RunMode, Endpoints) {
  const Endpoints dev = endpointsFor(true);
  EXPECT_EQ(dev.bannerUrl, QStringLiteral("http://") + deployment::devServerHost + QStringLiteral("/test/banner.asp"));
  EXPECT_EQ(dev.directoryUrl,
            QStringLiteral("http://") + deployment::devServerHost + QStringLiteral("/test/gazeteler.shtml"));
  const Endpoints prod = endpointsFor(false);
  EXPECT_EQ(prod.bannerUrl,
            QStringLiteral("http://") + deployment::productServerHost + QStringLiteral("/trv/turnavi/b.asp"));
  EXPECT_EQ(prod.directoryUrl, QStringLiteral("http://") + deployment::productServerHost +
                                   QStringLiteral("/trv/turnavi/data/v0/gazeteler.shtml"));
}

struct StartupRig {
  explicit StartupRig(bool storedUserId) : store(settings.open()) {
    if (storedUserId) {
      store.write(settings::kUserId, QStringLiteral("20240101120000123"));
      store.sync();
    }
    options.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
    options.searchEnginesText = testing::quietEngineDocument();
    options.browserFactory = [this](const QString& n, QWidget* p) {
      return new testing::RecordingBrowser(n, p, &navigations);
    };
    options.prompts = &prompts;
    options.quitOnExit = false;
  }
  testing::TempSettings settings;
  SettingsStore store;
  StartupOptions options;
  std::vector<Navigation> navigations;
  testing::RecordingPrompts prompts;
};

TEST(Startup, DevelopmentModeShowsTheWindowAtOnce) {
  StartupRig rig(true);
  int traysMade = 0;
  int traysAttached = 0;
  StartupHooks hooks;
  hooks.createTray = [&] { ++traysMade; };
  hooks.window.attachTray = [&](frmMain&) { ++traysAttached; };
  bool licenseAsked = false;
  rig.options.askLicense = [&] { return licenseAsked = true; };
  Startup s(rig.store, rig.options, hooks);
  ASSERT_EQ(s.run({"turnavi", "development"}), Startup::Result::Running);
  EXPECT_FALSE(licenseAsked);
  EXPECT_TRUE(s.developmentMode());
  ASSERT_TRUE(s.mainWindowShown());
  EXPECT_TRUE(s.mainWindow()->isVisible());
  QTRY_VERIFY(s.splash() == nullptr);  // unloaded
  EXPECT_EQ(traysMade, 1);
  EXPECT_EQ(traysAttached, 1);
  EXPECT_TRUE(s.mainWindow()->mnuTest()->isVisible());
  EXPECT_EQ(s.mainWindow()->DirectoryUrl(), endpointsFor(true).directoryUrl);
  // The first banner request once the window is on screen.
  QTRY_COMPARE_WITH_TIMEOUT(rig.navigations.size(), 1u, 5000);
  EXPECT_EQ(rig.navigations[0].browser, QStringLiteral("BannerBrowser"));
  EXPECT_TRUE(rig.navigations[0].url.startsWith(endpointsFor(true).bannerUrl + QStringLiteral("?rs=")));
  EXPECT_TRUE(rig.navigations[0].url.contains(QStringLiteral("&u=20240101120000123&ver=")));
}

// The run mode holds for the run: a later start that asks for the other one is told
// so (its arguments otherwise change nothing); one that asks for nothing, or for the
// mode in force, is told nothing.
TEST(Startup, ALaterStartAskingForTheOtherModeIsToldItDoesNotApply) {
  struct Case {
    const char* running;  // the first start's argument text
    QStringList later;
    const char* toldPart;  // a part of what the later start is told; empty: nothing
  };
  const Case cases[] = {
      {"development", {}, ""},
      {"development", {"development"}, ""},
      {"development", {"Development"}, "zaten geliştirme kipinde çalışıyor"},
      {"development", {"development", "x"}, "zaten geliştirme kipinde çalışıyor"},
      {"", {}, ""},
      {"", {"başka"}, ""},
      {"", {"development"}, "zaten olağan kipte çalışıyor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.running) + " <- " + c.later.join(' ').toStdString());
    StartupRig rig(true);
    Startup s(rig.store, rig.options);
    QStringList first{"turnavi"};
    if (*c.running) first << QString::fromUtf8(c.running);
    ASSERT_EQ(s.run(first), Startup::Result::Running);
    const QString told = s.secondStartNotice(c.later);
    if (*c.toldPart) {
      EXPECT_TRUE(told.contains(QString::fromUtf8(c.toldPart))) << told.toStdString();
      EXPECT_TRUE(told.contains(QStringLiteral("yeniden başlatın"))) << told.toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    }
  }
}

TEST(Startup, ProductionKeepsTheSplashFourSecondsEvenWhenDismissed) {
  StartupRig rig(true);
  int traysMade = 0;
  StartupHooks hooks;
  hooks.createTray = [&] { ++traysMade; };
  Startup s(rig.store, rig.options, hooks);
  ASSERT_EQ(s.run({"turnavi", "Development"}), Startup::Result::Running);
  EXPECT_FALSE(s.developmentMode());
  EXPECT_EQ(traysMade, 0);
  EXPECT_FALSE(s.mainWindowShown());
  EXPECT_TRUE(rig.navigations.empty());
  // A key on the splash unloads it; the wait goes on.
  ASSERT_NE(s.splash(), nullptr);
  QTest::keyClick(s.splash(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.splash() == nullptr; }, 2000));
  EXPECT_FALSE(s.mainWindowShown());
  QTRY_VERIFY_WITH_TIMEOUT(s.mainWindowShown(), 8000);
  EXPECT_GT(s.splashToShownMs(), kSplashMinimumMs);
  EXPECT_FALSE(s.mainWindow()->mnuTest()->isVisible());
  EXPECT_EQ(s.mainWindow()->BannerUrl(), endpointsFor(false).bannerUrl);
  QTRY_COMPARE_WITH_TIMEOUT(rig.navigations.size(), 1u, 5000);
}

TEST(Startup, FirstRunAsksForTheTerms) {
  // Declining ends the program and stores nothing; the next start asks again.
  StartupRig rig(false);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmLisans*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->declineButton(), Qt::LeftButton);
  });
  {
    Startup s(rig.store, rig.options);
    EXPECT_EQ(s.run({"turnavi", "development"}), Startup::Result::Declined);
    EXPECT_EQ(s.mainWindow(), nullptr);
    EXPECT_EQ(s.splash(), nullptr);
  }
  EXPECT_TRUE(rig.settings.open().read(settings::kUserId).isEmpty());

  // Accepting leads to a stored user id ...
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmLisans*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
  });
  QString userId;
  {
    Startup s(rig.store, rig.options);
    ASSERT_EQ(s.run({"turnavi", "development"}), Startup::Result::Running);
    EXPECT_TRUE(s.mainWindow()->FirstRun());
    userId = s.mainWindow()->UserId();
  }
  EXPECT_EQ(rig.settings.open().read(settings::kUserId), userId);

  // ... and the terms are not asked for again.
  bool asked = false;
  rig.options.askLicense = [&] { return asked = true; };
  Startup again(rig.store, rig.options);
  ASSERT_EQ(again.run({"turnavi", "development"}), Startup::Result::Running);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(again.mainWindow()->FirstRun());
  EXPECT_EQ(again.mainWindow()->UserId(), userId);
}

TEST(Startup, AnErrorShowsTheBoxAndEndsStartup) {
  StartupRig rig(true);
  StartupHooks hooks;
  hooks.window.bindDirectoryClient = [](frmMain&) { throw std::runtime_error("Kanal bağlanamadı"); };
  Startup s(rig.store, rig.options, hooks);
  EXPECT_EQ(s.run({"turnavi", "development"}), Startup::Result::Failed);
  ASSERT_EQ(rig.prompts.messages.size(), 1u);
  EXPECT_EQ(rig.prompts.messages[0], QStringLiteral("HATA Kanal bağlanamadı"));
  EXPECT_EQ(rig.prompts.errors, rig.prompts.messages);  // with the error icon
  EXPECT_FALSE(s.mainWindowShown());
}

// --- On the real event loop --------------------------------------------------------
// These run QApplication::exec() from the start-up to the main window shown and closed,
// with Qt's quit-on-last-window-closed in force as in the program.

// Runs the application's event loop until it is quit, or `limitMs` passes (then the
// loop is ended with 99).
int runEventLoop(int limitMs) {
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  limit.start(limitMs);
  return QApplication::exec();
}

TEST(StartupOnTheEventLoop, AKeyOnTheSplashDoesNotEndTheProgram) {
  StartupRig rig(true);
  rig.options.quitOnExit = true;
  Startup s(rig.store, rig.options);
  ASSERT_EQ(s.run({"turnavi"}), Startup::Result::Running);
  ASSERT_NE(s.splash(), nullptr);
  // Space about a second in, while the splash is the only window on screen.
  QTimer::singleShot(1000, s.splash(), [&s] { QTest::keyClick(s.splash(), Qt::Key_Space); });
  bool shownInLoop = false;
  QObject::connect(&s, &Startup::mainWindowShownSignal, [&] {
    shownInLoop = true;
    QTimer::singleShot(200, s.mainWindow(), [&s] { s.mainWindow()->close(); });
  });
  EXPECT_EQ(runEventLoop(15000), 0);
  EXPECT_TRUE(shownInLoop);
  EXPECT_GE(s.splashToShownMs(), kSplashMinimumMs);
}

// Records, for each navigation, whether the main window was on screen at the time.
struct ExposureAtNavigation : testing::RecordingBrowser {
  ExposureAtNavigation(const QString& name, QWidget* parent, std::vector<testing::Navigation>* log,
                       std::vector<bool>* exposed)
      : RecordingBrowser(name, parent, log), exposed_(exposed), pane_(parent) {}
  void navigate(const QString& url, const QString& target) override {
    QWindow* handle = pane_->window()->windowHandle();
    exposed_->push_back(handle != nullptr && handle->isExposed() && pane_->window()->isVisible());
    RecordingBrowser::navigate(url, target);
  }
  std::vector<bool>* exposed_;
  QWidget* pane_;
};

TEST(StartupOnTheEventLoop, TheWindowIsOnScreenBeforeTheBannerAndClosingSavesAndQuits) {
  StartupRig rig(true);
  rig.options.quitOnExit = true;
  std::vector<bool> exposed;
  rig.options.browserFactory = [&](const QString& n, QWidget* p) -> Browser* {
    return new ExposureAtNavigation(n, p, &rig.navigations, &exposed);
  };
  Startup s(rig.store, rig.options);
  ASSERT_EQ(s.run({"turnavi", "development"}), Startup::Result::Running);
  // Nothing of the web engine before the window has been on screen.
  EXPECT_TRUE(rig.navigations.empty());
  QObject::connect(&s, &Startup::bannerRequested, [&] {
    QTimer::singleShot(100, s.mainWindow(), [&s] { s.mainWindow()->close(); });
  });
  EXPECT_EQ(runEventLoop(15000), 0);
  ASSERT_EQ(rig.navigations.size(), 1u);
  EXPECT_EQ(rig.navigations[0].browser, QStringLiteral("BannerBrowser"));
  EXPECT_EQ(exposed, std::vector<bool>{true});
  EXPECT_FALSE(rig.settings.open().read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).isEmpty());
}

TEST(StartupOnTheEventLoop, TerminateEndsAsClosingTheWindowDoes) {
  struct Case {
    const char* name;
    QStringList args;
    int afterMs;  // development: once shown; production: during the splash's wait
  };
  const Case cases[] = {
      {"development, window shown", {"turnavi", "development"}, 300},
      {"production, splash waiting", {"turnavi"}, 500},
  };
  for (const Case& c : cases) {
    StartupRig rig(true);
    rig.options.quitOnExit = true;
    Startup s(rig.store, rig.options);
    ASSERT_EQ(s.run(c.args), Startup::Result::Running) << c.name;
    QTimer::singleShot(c.afterMs, &s, [&s] { s.terminate(); });
    EXPECT_EQ(runEventLoop(15000), 0) << c.name;
    EXPECT_FALSE(rig.settings.open().read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).isEmpty())
        << c.name;
    // The splash's wait does not bring the window back.
    QTest::qWait(c.args.size() == 1 ? kSplashMinimumMs : 100);
    EXPECT_FALSE(s.mainWindow()->isVisible()) << c.name;
    EXPECT_EQ(s.splash(), nullptr) << c.name;
  }
}

TEST(StartupOnTheEventLoop, TerminateDuringTheTermsDeclinesThem) {
  StartupRig rig(false);
  QTimer::singleShot(300, [] {
    ASSERT_NE(qobject_cast<frmLisans*>(QApplication::activeModalWidget()), nullptr);
  });
  Startup s(rig.store, rig.options);
  QTimer::singleShot(400, &s, [&s] { s.terminate(); });
  EXPECT_EQ(s.run({"turnavi", "development"}), Startup::Result::Declined);
  EXPECT_TRUE(rig.settings.open().read(settings::kUserId).isEmpty());
}

}  // namespace
}  // namespace turnavi::mainwindow
