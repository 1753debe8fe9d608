// The tray companion: its icon over load and unload, a desktop without a notification
// area, the mouse messages, the menu's commands, the main window brought back, the
// flash order and the exit path.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

#include "core/deployment.h"
#include "tray/frm_tray.h"
#include "tray/tray_messages.h"

using namespace turnavi;
using namespace turnavi::tray;

namespace {

// What the companion asked of its services.
struct Calls {
  int pickResult = 0;          // what the menu "returns"
  QStringList namesAtPick;     // mouse names delivered before each opening of the menu
  QStringList opened;          // addresses handed to the shell
  QList<QWidget*> aboutOwners; // About box requests
};

frmTray::Services recording(Calls& calls, bool trayAvailable = true) {
  return {[trayAvailable] { return trayAvailable; },
          [&calls](QMenu&, const QPoint&) {
            calls.namesAtPick << QStringLiteral("<pick>");
            return calls.pickResult;
          },
          [&calls](const QString& target) { calls.opened << target; },
          [&calls](QWidget* owner) { calls.aboutOwners << owner; }};
}

// A stand-in for the main window that records its closes.
class FakeMainWindow : public QWidget {
 public:
  int closes = 0;
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    if (onClose) onClose();
    e->accept();
  }
};

qint64 keyOf(const QIcon& icon) { return icon.cacheKey(); }

}  // namespace

TEST(TrayCompanion, LoadShowsTheSteadyIconWithTheProgramNameAndUnloadRemovesIt) {
  Calls calls;
  frmTray tray(true, recording(calls));
  QSignalSpy iconChanges(&tray, &frmTray::IconChanged);
  tray.load();

  ASSERT_TRUE(tray.isLoaded());
  ASSERT_NE(tray.trayIcon(), nullptr);
  EXPECT_TRUE(tray.iconShown());
  EXPECT_EQ(keyOf(tray.icon()), keyOf(tray.picture(TrayPicture::Picture1)));
  EXPECT_EQ(keyOf(tray.trayIcon()->icon()), keyOf(tray.picture(TrayPicture::Picture1)));
  EXPECT_EQ(iconChanges.count(), 1);
  EXPECT_EQ(tray.tooltip(), tipField(QStringLiteral("tray_tests")));
  EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("tray_tests"));
  EXPECT_FALSE(tray.isFlashing());
  EXPECT_EQ(tray.interval(), 1000);

  // A new tooltip reaches the tray with the next refresh, not before.
  tray.setTooltip(QStringLiteral("yeni ipucu"));
  EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("tray_tests"));
  tray.setInterval(250);
  EXPECT_EQ(tray.interval(), 250);
  EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("yeni ipucu"));

  tray.unload();
  EXPECT_FALSE(tray.isLoaded());
  EXPECT_FALSE(tray.iconShown());
  tray.unload();
  EXPECT_FALSE(tray.iconShown());
}

TEST(TrayCompanion, WithoutANotificationAreaRunsOnAndSaysSoOnce) {
  Calls calls;
  calls.pickResult = 0;
  frmTray tray(true, recording(calls, false));
  testing::internal::CaptureStderr();
  tray.load();
  tray.setTrayIcon(QStringLiteral("default"));
  tray.flashTick();
  tray.handleMouseMessage(kRButtonUp);
  tray.unload();
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(tray.trayIcon(), nullptr);
  EXPECT_FALSE(tray.iconShown());
  const std::string note = "no notification area";
  const size_t first = err.find(note);
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find(note, first + 1), std::string::npos) << err;
  // The companion still works: the menu exists and opens on request.
  EXPECT_EQ(calls.namesAtPick.size(), 1);
  EXPECT_GT(tray.menu().count(), 0);
}

TEST(TrayCompanion, MouseMessagesAreNamedFirstAndOnlyReleasesOpenTheMenu) {
  Calls calls;
  frmTray tray(true, recording(calls));
  tray.load();
  FakeMainWindow main;
  tray.setMainWindow(&main);
  QObject::connect(&tray, &frmTray::MouseMessage, [&calls](const QString& name) { calls.namesAtPick << name; });

  for (int m : {512, 513, 516, 515, 520, 1024}) tray.handleMouseMessage(m);
  EXPECT_EQ(calls.namesAtPick,
            QStringList({QStringLiteral("MOUSEMOVE"), QStringLiteral("LBUTTONDOWN"), QStringLiteral("RBUTTONDOWN"),
                         QStringLiteral("LBUTTONDBLCLK"), QStringLiteral("MBUTTONUP"), QStringLiteral("OTHER....: 1024")}));
  EXPECT_FALSE(main.isVisible());

  calls.namesAtPick.clear();
  tray.handleMouseMessage(kLButtonUp);
  tray.handleMouseMessage(kRButtonUp);
  EXPECT_EQ(calls.namesAtPick, QStringList({QStringLiteral("LBUTTONUP"), QStringLiteral("<pick>"),
                                            QStringLiteral("RBUTTONUP"), QStringLiteral("<pick>")}));

  // The icon's own activations arrive through the same table.
  calls.namesAtPick.clear();
  ASSERT_NE(tray.trayIcon(), nullptr);
  emit tray.trayIcon()->activated(QSystemTrayIcon::Context);
  emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
  emit tray.trayIcon()->activated(QSystemTrayIcon::MiddleClick);
  EXPECT_EQ(calls.namesAtPick, QStringList({QStringLiteral("RBUTTONUP"), QStringLiteral("<pick>"),
                                            QStringLiteral("LBUTTONUP"), QStringLiteral("<pick>"),
                                            QStringLiteral("MBUTTONUP")}));

  // A right double-click shows the main window and leaves its state alone.
  main.setWindowState(Qt::WindowMaximized);
  tray.handleMouseMessage(kRButtonDblClk);
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(main.windowState(), Qt::WindowMaximized);
  EXPECT_EQ(calls.namesAtPick.last(), QStringLiteral("RBUTTONDBLCLK"));
}

TEST(TrayCompanion, MenuChoicesAreAnnouncedAndCarriedOut) {
  Calls calls;
  frmTray tray(true, recording(calls));
  tray.load();
  FakeMainWindow main;
  tray.setMainWindow(&main);
  QSignalSpy chosen(&tray, &frmTray::MenuChosen);
  const auto choose = [&](const char* key) {
    calls.pickResult = tray.menu().indexOfKey(QLatin1String(key));
    tray.ShowMenu();
  };

  // Dismissed: nothing at all.
  calls.pickResult = 0;
  tray.ShowMenu();
  EXPECT_EQ(chosen.count(), 0);

  // Items without a command are announced and do nothing.
  choose("sondakika");
  choose("sozluk");
  ASSERT_EQ(chosen.count(), 2);
  EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("sondakika"));
  EXPECT_EQ(chosen.at(0).at(1).toInt(), 3);
  EXPECT_TRUE(calls.opened.isEmpty());
  EXPECT_TRUE(calls.aboutOwners.isEmpty());
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(tray.isLoaded());

  choose("help");
  choose("sss");
  const QString site = QStringLiteral("http://") + deployment::productSiteHost;
  EXPECT_EQ(calls.opened, QStringList({site + QStringLiteral("/trv/help/"), site + QStringLiteral("/trv/help/sss.shtml")}));

  choose("about");
  EXPECT_EQ(calls.aboutOwners, QList<QWidget*>{&main});
  EXPECT_EQ(main.closes, 0);
}

TEST(TrayCompanion, AnasayfaRestoresTheLastNormalOrMaximizedState) {
  for (Qt::WindowState before : {Qt::WindowMaximized, Qt::WindowNoState}) {
    Calls calls;
    frmTray tray(true, recording(calls));
    tray.load();
    FakeMainWindow main;
    main.show();
    tray.setMainWindow(&main);
    main.setWindowState(before);
    main.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(tray.lastWindowState(), before);
    main.hide();

    tray.MenuSelect(tray.menu().indexOfKey(QStringLiteral("mainform")), QStringLiteral("mainform"));
    EXPECT_TRUE(main.isVisible()) << before;
    EXPECT_EQ(main.windowState(), before);
  }
}

TEST(TrayCompanion, FlashShowsTheSecondPictureFirstThenAlternates) {
  Calls calls;
  frmTray tray(true, recording(calls));
  tray.load();
  QSignalSpy iconChanges(&tray, &frmTray::IconChanged);
  const qint64 steady = keyOf(tray.picture(TrayPicture::Picture1));
  const qint64 flash1 = keyOf(tray.picture(TrayPicture::Flash1));
  const qint64 flash2 = keyOf(tray.picture(TrayPicture::Flash2));

  tray.setTrayIcon(QStringLiteral("DeFault"));
  EXPECT_TRUE(tray.isFlashing());
  EXPECT_EQ(keyOf(tray.icon()), flash2);
  EXPECT_EQ(keyOf(tray.trayIcon()->icon()), flash2);
  QList<qint64> shown;
  for (int i = 0; i < 4; ++i) {
    tray.flashTick();
    shown << keyOf(tray.trayIcon()->icon());
  }
  EXPECT_EQ(shown, QList<qint64>({flash2, flash1, flash2, flash1}));
  EXPECT_EQ(iconChanges.count(), 5);

  // A picture stops flashing and stays.
  tray.setTrayIcon(tray.picture(TrayPicture::Picture1));
  EXPECT_FALSE(tray.isFlashing());
  EXPECT_EQ(keyOf(tray.icon()), steady);

  // A picture file flashes with that picture; a file that cannot be read keeps the
  // icon and flashes all the same.
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("icon.png"));
  QPixmap red(16, 16);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(png));
  tray.setTrayIcon(png);
  EXPECT_TRUE(tray.isFlashing());
  EXPECT_EQ(tray.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  tray.setTrayIcon(tray.picture(TrayPicture::Picture1));
  tray.setTrayIcon(dir.filePath(QStringLiteral("missing.ico")));
  EXPECT_TRUE(tray.isFlashing());
  EXPECT_EQ(keyOf(tray.icon()), steady);

  // A window gives its own icon; no window (or one without an icon) only flashes.
  QWidget w;
  w.setWindowIcon(tray.picture(TrayPicture::Flash1));
  tray.setTrayIcon(static_cast<const QWidget*>(&w));
  EXPECT_FALSE(tray.isFlashing());
  EXPECT_EQ(keyOf(tray.icon()), flash1);
  tray.setTrayIcon(static_cast<const QWidget*>(nullptr));
  EXPECT_TRUE(tray.isFlashing());
  EXPECT_EQ(keyOf(tray.icon()), flash1);
}

TEST(TrayCompanion, FlashTimerDrivesTheTicks) {
  Calls calls;
  frmTray tray(true, recording(calls));
  tray.load();
  tray.setInterval(5);
  tray.setTrayIcon(QStringLiteral("default"));
  QSignalSpy iconChanges(&tray, &frmTray::IconChanged);
  EXPECT_TRUE(QTest::qWaitFor([&] { return iconChanges.count() >= 2; }, 5000));
  tray.unload();
  EXPECT_FALSE(tray.isFlashing());
}

TEST(TrayCompanion, ExitClosesTheMainWindowThenRemovesTheIcon) {
  Calls calls;
  frmTray tray(true, recording(calls));
  tray.load();
  FakeMainWindow main;
  main.show();
  tray.setMainWindow(&main);
  bool iconShownWhileClosing = false;
  main.onClose = [&] { iconShownWhileClosing = tray.iconShown(); };

  calls.pickResult = tray.menu().indexOfKey(QStringLiteral("exit"));
  tray.ShowMenu();
  EXPECT_EQ(main.closes, 1);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(iconShownWhileClosing);
  EXPECT_FALSE(tray.isLoaded());
  EXPECT_FALSE(tray.iconShown());
}

TEST(TrayCompanion, ExitSurvivesAMainWindowThatUnloadsAndDeletesTheCompanion) {
  // The main window's close unloads every window, the companion among them.
  Calls calls;
  auto* tray = new frmTray(true, recording(calls));
  tray->load();
  QPointer<frmTray> watch(tray);
  FakeMainWindow main;
  main.show();
  tray->setMainWindow(&main);
  main.onClose = [&] { delete watch.data(); };
  tray->MenuSelect(tray->menu().indexOfKey(QStringLiteral("exit")), QStringLiteral("exit"));
  EXPECT_EQ(main.closes, 1);
  EXPECT_TRUE(watch.isNull());
}

TEST(TrayCompanion, OwnerWindowHelpersHideIntoTheTray) {
  Calls calls;
  frmTray tray(true, recording(calls));
  FakeMainWindow f;
  f.show();
  f.setWindowState(Qt::WindowMaximized);
  tray.MeResize(&f);
  EXPECT_EQ(tray.lastWindowState(), Qt::WindowMaximized);
  f.setWindowState(Qt::WindowMinimized);
  tray.MeResize(&f);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(tray.lastWindowState(), Qt::WindowMaximized);

  f.setWindowState(Qt::WindowNoState);
  f.show();
  int cancel = 0;
  tray.MeQueryUnload(&f, cancel, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(f.isVisible());
  tray.MeQueryUnload(&f, cancel, 0);
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMinimized));
}
