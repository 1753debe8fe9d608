// The main window with recording stand-ins for the browsers and dialogs: the load,
// the layout and the splitter, easy-menu mode, the tabs, the menu commands, the
// browser calls and the caption, the banner request, closing and the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/settings_keys.h"
#include "core/text_files.h"
#include "dev_server.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/pane.h"
#include "mainwindow/result_list.h"
#include "search/engine_loader.h"
#include "search/search_engines.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"
#include "transfer/web_address.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::Navigation;
using testing::WindowUnderTest;

// A loaded window, shown at a known size.
struct ShownWindow : WindowUnderTest {
  ShownWindow() {
    load();
    window->resize(960, 540);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
};

TEST(MainWindowLoad, RunsTheLoadSteps) {
  WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  EXPECT_EQ(m.CurrentPane(), m.paneSearchResult());
  EXPECT_FALSE(m.paneBos()->isVisibleTo(&m));
  EXPECT_FALSE(m.mnuPopup()->menuAction()->isVisible());
  EXPECT_FALSE(m.mnuTest()->isVisible());
  // The options dialog is reachable, under "Araçlar".
  EXPECT_TRUE(m.mnuOptions()->isVisible());
  EXPECT_TRUE(m.mnuOptions()->isEnabled());
  QList<QAction*> toolsItems;
  for (QAction* top : m.tbrMenu()->actions())
    if (top->objectName() == QLatin1String("mnuToolsTOP") && top->menu()) toolsItems = top->menu()->actions();
  EXPECT_TRUE(toolsItems.contains(m.mnuOptions()));
  EXPECT_EQ(m.menu().count(), 16);  // the fixed menu and "Motor durumu"
  EXPECT_EQ(m.ToolbarAnimation()->count(), 0);
  EXPECT_TRUE(m.ToolbarAnimation()->clipLoaded());
  EXPECT_FALSE(m.ToolbarAnimation()->isPlaying());
  EXPECT_TRUE(m.BannerTimer()->isActive());
  EXPECT_EQ(m.BannerTimer()->interval(), 60000);
  // First run: a user id is made and every engine is ticked.
  EXPECT_TRUE(m.FirstRun());
  EXPECT_EQ(m.UserId().size(), 17);
  EXPECT_EQ(w.store.read(settings::kUserId), m.UserId());
  EXPECT_EQ(m.engines().checkedNames(), (QStringList{"alpha", "beta"}));
  EXPECT_EQ(m.ModuleCode(), QStringLiteral("a"));
  EXPECT_TRUE(m.VersionTag().startsWith(QStringLiteral("ver=")));
  // The search panel's starting state.
  EXPECT_TRUE(m.optAND(0)->isChecked());
  EXPECT_FALSE(m.optAND(2)->isVisibleTo(&m));
  EXPECT_EQ(m.ComboResultNum()->count(), 4);
  EXPECT_EQ(m.ComboResultNum()->currentText(), QStringLiteral("10"));
  EXPECT_TRUE(m.ListSearchResult()->sortState().on);
  EXPECT_EQ(m.ListSearchResult()->sortState().column, 0);
  EXPECT_FALSE(m.ListSearchResult()->sortState().descending);
}

// The ticks are in the store as soon as they are made (the first run's at load, the
// user's as they change), so a run that ends without a normal close keeps them.
TEST(MainWindowLoad, TicksAreStoredAsTheyChangeAndSurviveAnAbnormalEnd) {
  testing::TempSettings settings;
  std::vector<Navigation> log;
  auto options = [&log] {
    MainWindowOptions o;
    o.searchEnginesText = testing::quietEngineDocument();
    o.browserFactory = [&log](const QString& n, QWidget* p) { return new testing::RecordingBrowser(n, p, &log); };
    return o;
  };
  {
    SettingsStore store = settings.open();
    frmMain m(store, options());
    QSignalSpy saved(&m, &frmMain::settingsSaved);
    m.Form_Load();
    ASSERT_TRUE(m.FirstRun());
    EXPECT_EQ(settings.open().read(settings::kEngines), QStringLiteral("alpha|beta"));
    m.engines().setChecked(QStringLiteral("alpha"), false);
    EXPECT_EQ(settings.open().read(settings::kEngines), QStringLiteral("beta"));
    m.engines().setAllChecked(false);
    EXPECT_EQ(settings.open().read(settings::kEngines), QString());
    m.engines().setChecked(QStringLiteral("alpha"), true);
    // Only the tick is written here: the settings of a close were never saved.
    EXPECT_EQ(saved.count(), 0);
  }  // the window goes without closing, as in a crash
  SettingsStore store = settings.open();
  frmMain again(store, options());
  again.Form_Load();
  EXPECT_FALSE(again.FirstRun());
  EXPECT_EQ(again.engines().checkedNames(), QStringList{"alpha"});
}

TEST(MainWindowLoad, LaterRunRestoresTicksAndGeometry) {
  testing::TempSettings settings;
  {
    SettingsStore s = settings.open();
    s.write(settings::kUserId, QStringLiteral("20240101120000123"));
    s.write(settings::kEngines, QStringLiteral("beta|gone"));
    s.write(QStringLiteral("DeskTop"), QStringLiteral("MainWidth"), QStringLiteral("14000"));
    s.write(QStringLiteral("DeskTop"), QStringLiteral("MainHeight"), QStringLiteral("7500"));
    s.write(QStringLiteral("DeskTop"), QStringLiteral("Barleft"), QStringLiteral("5000"));
    s.write(QStringLiteral("Results"), QStringLiteral("column2"), QStringLiteral("4500"));
  }
  SettingsStore store = settings.open();
  MainWindowOptions o;
  o.searchEnginesText = testing::quietEngineDocument();
  std::vector<Navigation> log;
  o.browserFactory = [&log](const QString& n, QWidget* p) { return new testing::RecordingBrowser(n, p, &log); };
  frmMain m(store, std::move(o));
  m.Form_Load();
  EXPECT_FALSE(m.FirstRun());
  EXPECT_EQ(m.UserId(), QStringLiteral("20240101120000123"));
  EXPECT_EQ(m.engines().checkedNames(), QStringList{"beta"});
  const TwipsScale& s = m.scale();
  EXPECT_EQ(m.width(), s.toPixelsX(14000));
  EXPECT_EQ(m.height(), s.toPixelsY(7500));
  EXPECT_EQ(m.rectOf(m.imgSplitter()).left, 5000);
  EXPECT_EQ(m.ListSearchResult()->columnWidth(1), s.toPixelsX(4500));
}

TEST(MainWindowLayout, PanesFollowTheArrangement) {
  ShownWindow w;
  frmMain& m = *w.window;
  const WindowMeasures ms = m.measures();
  EXPECT_GT(ms.top, 0);  // below the menu row
  double x = 4000;
  m.SizeControls(x);
  const NormalArrangement a = sizeControls(ms, 4000);
  EXPECT_EQ(m.rectOf(m.paneSolMenu()), a.leftPane);
  EXPECT_EQ(m.rectOf(m.imgSplitter()), a.splitter);
  EXPECT_EQ(m.rectOf(m.paneSearchResult()), a.content);
  EXPECT_EQ(m.rectOf(m.paneBanner()), a.banner);
  // The children fitted to their panes.
  EXPECT_EQ(m.rectOf(m.ListSearchResult()).width, a.content.width - 400);
  EXPECT_EQ(m.rectOf(m.ListSearchResult()).height, a.content.height - 220);
  EXPECT_EQ(m.rectOf(m.Tabs()).width, a.leftPane.width - 170);
  EXPECT_EQ(m.rectOf(m.picDugme2()).left, a.leftPane.width - 355);
  // In pixels through the screen's scale.
  EXPECT_EQ(m.paneSearchResult()->geometry(), m.scale().toPixels(a.content));
}

TEST(MainWindowLayout, SplitterDragClampsAndMovesOnlyTheGhostUntilRelease) {
  ShownWindow w;
  frmMain& m = *w.window;
  const double W = m.measures().width;
  const TwRect before = m.rectOf(m.paneSolMenu());

  // A real drag with the mouse: press, move far left, release.
  QWidget* bar = m.imgSplitter();
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 10));
  EXPECT_TRUE(m.SplitterMoving());
  EXPECT_TRUE(m.picSplitter()->isVisible());
  m.imgSplitter_MouseMove(-100000);
  EXPECT_EQ(m.rectOf(m.picSplitter()).left, 500);
  EXPECT_EQ(m.rectOf(m.paneSolMenu()), before);  // panes stay during the drag
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 10));
  EXPECT_FALSE(m.SplitterMoving());
  EXPECT_FALSE(m.picSplitter()->isVisible());
  // The splitter stops at 1500, or further right where the left pane's content needs
  // it: there its texts are whole and the query box usable, and a drag a little more to
  // the left does not move it.
  const double least = m.rectOf(m.imgSplitter()).left;
  EXPECT_GE(least, 1500);
  EXPECT_LT(least, before.width);
  EXPECT_EQ(m.rectOf(m.paneSolMenu()).width, least);
  const auto* label = m.frameArama()->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_GE(m.txtAra()->width(), 15 * m.txtAra()->fontMetrics().averageCharWidth());
  EXPECT_GE(m.cmdAra()->width(), m.cmdAra()->sizeHint().width());
  double x = least - 150;
  m.SizeControls(x);
  EXPECT_EQ(x, least);

  // Far right: W - 500 for the ghost, W - 8000 for the splitter.
  m.imgSplitter_MouseDown();
  m.imgSplitter_MouseMove(100000);
  EXPECT_EQ(m.rectOf(m.picSplitter()).left, W - 500);
  m.imgSplitter_MouseUp();
  EXPECT_EQ(m.rectOf(m.imgSplitter()).left, W - 8000);
  EXPECT_EQ(m.rectOf(m.paneSearchResult()).left, W - 8000 + 135);
}

TEST(MainWindowLayout, SmallWindowIsEnlargedAndMinimisedIsNotLaidOut) {
  ShownWindow w;
  frmMain& m = *w.window;
  m.resize(200, 100);
  m.handleResize();
  QTRY_COMPARE(m.width(), m.scale().toPixelsX(10000) - (m.frameGeometry().width() - m.width()));
  EXPECT_GE(m.measures().width, 10000 - m.scale().perPixelX);
  EXPECT_GE(m.scale().toTwipsY(m.frameGeometry().height()), 5000 - m.scale().perPixelY);

  const TwRect before = m.rectOf(m.paneSolMenu());
  m.setWindowState(Qt::WindowMinimized);
  m.handleResize();
  EXPECT_EQ(m.rectOf(m.paneSolMenu()), before);
}

TEST(MainWindowLayout, TheEasyMenuOverlayHidesWhenThePointerLeavesIt) {
  ShownWindow w;
  frmMain& m = *w.window;
  QTest::mouseClick(m.picDugme2(), Qt::LeftButton);
  ASSERT_TRUE(m.EasyMenuMode());
  const auto leave = [&m](QWidget* to) {
    QCursor::setPos(to->mapToGlobal(to->rect().center()));
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(m.paneSolMenu(), &left);
  };
  const struct {
    const char* name;
    QWidget* pointerTo;
    bool staysShown;
  } cases[] = {
      {"to the content", m.paneSearchResult(), false},
      {"to the banner", m.paneBanner(), false},
      {"back to the strip", m.frameEasyMenu(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.nowMs += 10'000;
    if (!m.paneSolMenu()->isVisible()) m.frameEasyMenu_MouseMove();  // the hover strip shows it
    ASSERT_TRUE(m.paneSolMenu()->isVisible());
    leave(c.pointerTo);
    EXPECT_EQ(m.paneSolMenu()->isVisible(), c.staysShown);
  }
  // In the normal arrangement the left pane is no overlay: it stays.
  w.nowMs += 10'000;
  QTest::mouseClick(m.picDugme(), Qt::LeftButton);
  ASSERT_FALSE(m.EasyMenuMode());
  leave(m.paneSearchResult());
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
}

TEST(MainWindowLayout, EasyMenuModeAndTheHoverGuard) {
  ShownWindow w;
  frmMain& m = *w.window;
  const double splitterBefore = m.rectOf(m.imgSplitter()).left;
  const double leftWidth = m.rectOf(m.paneSolMenu()).width;
  QTest::mouseClick(m.picDugme2(), Qt::LeftButton);
  ASSERT_TRUE(m.EasyMenuMode());
  EXPECT_FALSE(m.paneSolMenu()->isVisible());
  EXPECT_FALSE(m.imgSplitter()->isVisible());
  EXPECT_TRUE(m.paneEasyMenu()->isVisible());
  EXPECT_EQ(m.rectOf(m.paneEasyMenu()).width, 150);
  EXPECT_EQ(m.rectOf(m.paneSearchResult()).left, 200);
  EXPECT_EQ(m.rectOf(m.paneBanner()).left, 200);

  // The hover strip shows the left pane over the content, keeping its width ...
  w.nowMs += 10'000;
  m.frameEasyMenu_MouseMove();
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
  EXPECT_EQ(m.rectOf(m.paneSolMenu()).width, leftWidth);
  EXPECT_EQ(m.rectOf(m.paneSolMenu()).top, m.measures().top);
  // ... a second movement within 0.432 s changes nothing ...
  w.nowMs += 300;
  m.frameEasyMenu_MouseMove();
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
  w.nowMs += 132;
  m.frameEasyMenu_MouseMove();
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
  // ... and a later one hides it again.
  w.nowMs += 1;
  m.frameEasyMenu_MouseMove();
  EXPECT_FALSE(m.paneSolMenu()->isVisible());

  // A resize and ShowPane keep the easy-menu arrangement.
  m.resize(1000, 600);
  m.handleResize();
  EXPECT_EQ(m.rectOf(m.paneSearchResult()).left, 200);
  m.ShowPane(m.paneBrowser());
  EXPECT_EQ(m.rectOf(m.paneBrowser()).left, 200);
  EXPECT_FALSE(m.paneSearchResult()->isVisible());

  // The pin button brings the normal arrangement back with the splitter where it was.
  w.nowMs += 10'000;
  m.frameEasyMenu_MouseMove();
  QTest::mouseClick(m.picDugme(), Qt::LeftButton);
  EXPECT_FALSE(m.EasyMenuMode());
  EXPECT_FALSE(m.paneEasyMenu()->isVisible());
  EXPECT_TRUE(m.imgSplitter()->isVisible());
  EXPECT_TRUE(m.picDugme2()->isVisible());
  EXPECT_EQ(m.rectOf(m.imgSplitter()).left, splitterBefore);
  EXPECT_EQ(m.rectOf(m.paneBrowser()).left, splitterBefore + 135);
}

TEST(MainWindowTabs, SwitchPanesModuleAndTheOneAutomaticDownload) {
  ShownWindow w;
  frmMain& m = *w.window;
  int downloads = 0;
  QObject::connect(m.getBaslikAction(), &QAction::triggered, [&] { ++downloads; });

  m.selectTab(QStringLiteral("gazeteler"));
  EXPECT_EQ(m.ModuleCode(), QStringLiteral("g"));
  EXPECT_EQ(m.CurrentPane(), m.paneBos());
  EXPECT_TRUE(m.tvGazetelerContainer()->isVisible());
  EXPECT_TRUE(m.cmdGetBaslik()->isVisible());
  EXPECT_FALSE(m.frameArama()->isVisible());
  EXPECT_EQ(downloads, 1);
  EXPECT_TRUE(m.GazetelerRequested());

  // The banner request carries the module of the selected tab.
  w.navigations.clear();
  m.BannerTimer_Timer();
  ASSERT_EQ(w.navigations.size(), 1u);
  EXPECT_TRUE(w.navigations[0].url.endsWith(QStringLiteral("&module=g")));

  // An article in the browser pane, then back to search and to the newspapers again:
  // the empty pane, and no second download.
  m.ShowPane(m.paneBrowser());
  m.selectTab(QStringLiteral("arama"));
  EXPECT_EQ(m.ModuleCode(), QStringLiteral("a"));
  EXPECT_EQ(m.CurrentPane(), m.paneSearchResult());
  EXPECT_TRUE(m.frameArama()->isVisible());
  EXPECT_FALSE(m.tvGazetelerContainer()->isVisible());
  EXPECT_FALSE(m.cmdGetBaslik()->isVisible());
  m.selectTab(QStringLiteral("gazeteler"));
  EXPECT_EQ(m.CurrentPane(), m.paneBos());
  EXPECT_EQ(downloads, 1);
  // The button itself still runs the handler.
  QTest::mouseClick(m.cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(downloads, 2);
}

TEST(MainWindowBrowser, OpensOnlyWebAddressesFromDocuments) {
  ShownWindow w;
  frmMain& m = *w.window;
  for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://h/x"}) {
    SCOPED_TRACE(refused);
    w.navigations.clear();
    m.OpenUrlinBrowser(QString::fromUtf8(refused), false);
    m.OpenUrlinBrowser(QString::fromUtf8(refused), true);
    EXPECT_TRUE(w.navigations.empty());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Turnavi  ") + transfer::RefusedAddressText(QString::fromUtf8(refused)));
  }
  w.navigations.clear();
  m.OpenUrlinBrowser(QStringLiteral("https://a.example/"), false);
  m.OpenUrlinBrowser(QStringLiteral("about:blank"), true);
  EXPECT_EQ(w.navigations, (std::vector<Navigation>{{"WebBrowser", "https://a.example/", "Turnavi"},
                                                    {"WebBrowser", "about:blank", "_blank"}}));
}

TEST(MainWindowLoad, DevelopmentModeShowsTheLoaderProblemsOnce) {
  const QString engines = QStringLiteral(
      "<?xml version=\"1.0\"?><Turnavi><SearchEngines>"
      "<SearchEngine name=\"objGazeteler\" caption=\"X\"><ScriptCode><![CDATA[\nSub Query()\nEnd Sub\n"
      "Sub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "<SearchEngine name=\"bozuk\" caption=\"Bozuk\"><ScriptCode><![CDATA[\nSub Query()\n  If\nEnd Sub\n"
      "Sub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "<SearchEngine caption=\"Adsız\"/>"
      "</SearchEngines></Turnavi>");
  for (const bool development : {true, false}) {
    SCOPED_TRACE(development);
    WindowUnderTest w(engines, development);
    w.load();
    EXPECT_TRUE(w.prompts.messages.empty()) << "shown after the loading, not inside it";
    if (!development) {
      // The message would come on the event loop's next pass.
      QCoreApplication::processEvents();
      EXPECT_TRUE(w.prompts.messages.empty());
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.prompts.messages.empty(); }, 5000));
    ASSERT_EQ(w.prompts.messages.size(), 1u);
    const QStringList lines = w.prompts.messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << w.prompts.messages[0].toStdString();
    // Definitions left out in document order, then the scripts that did not compile.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("objGazeteler: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Adsız"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("bozuk: Betik derlenemedi"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("3"))) << "the line of the fault";
  }
}

// The run mode's documents: the ten ticked on the first run, the pack after them
// unticked, then the user's folder, whose problems are shown in production too.
TEST(MainWindowLoad, UserEngineFolderLoadsInEveryModeAndItsProblemsAreShown) {
  const QString folder = UserEnginesFolder();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString script = QStringLiteral("Sub Query\n  Done\nEnd Sub\nSub DataReady\nEnd Sub\n");
  ASSERT_EQ(WriteTextFile(folder + QStringLiteral("/benim.xml"),
                          QStringLiteral("<?xml version=\"1.0\"?><Turnavi><SearchEngines>"
                                         "<SearchEngine name=\"benim\" caption=\"Benim\"><ScriptCode><![CDATA[%1]]>"
                                         "</ScriptCode></SearchEngine></SearchEngines></Turnavi>")
                              .arg(script)),
            QStringLiteral("OK"));
  ASSERT_EQ(WriteTextFile(folder + QStringLiteral("/kirik.xml"), QStringLiteral("<Turnavi>")), QStringLiteral("OK"));
  WindowUnderTest w(QString(), /*development=*/false);
  w.load();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.prompts.messages.empty(); }, 5000));
  QStringList names;
  for (const auto& e : w.window->engines().engines()) names << e->Name;
  const int pack = static_cast<int>(ParseEngineDefinitions(BuiltInEnginePackText()).engines.size());
  ASSERT_EQ(names.size(), 10 + pack + 1);
  EXPECT_EQ(names.last(), QStringLiteral("benim"));
  // A first run outside development mode: the pack and the user's engine ticked, the
  // ten of old (whose services no longer answer) not; the ticks already stored.
  const QStringList ticked = names.mid(10);
  EXPECT_EQ(w.window->engines().checkedNames(), ticked);
  EXPECT_EQ(w.store.read(settings::kEngines), ticked.join(QLatin1Char('|')));
  ASSERT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_TRUE(w.prompts.messages[0].startsWith(QStringLiteral("kirik.xml: belge okunamadı")))
      << w.prompts.messages[0].toStdString();
  EXPECT_TRUE(QDir(folder).removeRecursively());
}

TEST(MainWindowBrowser, TargetsCaptionAndBanner) {
  ShownWindow w;
  frmMain& m = *w.window;
  const QString initialCaption = m.windowTitle();
  EXPECT_TRUE(initialCaption.startsWith(QStringLiteral("   Turnavi   ")));

  w.navigations.clear();
  m.OpenUrlinBrowser(QStringLiteral("http://a.example/"), false);
  m.OpenUrlinBrowser(QStringLiteral("http://b.example/"), true);
  EXPECT_EQ(w.navigations, (std::vector<Navigation>{{"WebBrowser", "http://a.example/", "Turnavi"},
                                                    {"WebBrowser", "http://b.example/", "_blank"}}));
  EXPECT_EQ(m.CurrentPane(), m.paneSearchResult());  // the result list stays in view

  // The caption follows the article browser's status text, as it is.
  w.browser(QStringLiteral("BannerBrowser"))->sayStatus(QStringLiteral("banner"));
  EXPECT_EQ(m.windowTitle(), initialCaption);
  w.browser(QStringLiteral("WebBrowser"))->sayStatus(QStringLiteral(" Bitti "));
  EXPECT_EQ(m.windowTitle(), QStringLiteral("Turnavi   Bitti "));
  w.browser(QStringLiteral("WebBrowser"))->sayStatus(QString());
  EXPECT_EQ(m.windowTitle(), QStringLiteral("Turnavi  "));

  // The banner request.
  m.setBannerUrl(QStringLiteral("http://localhost:8080/test/banner.asp"));
  w.random = 0.25;
  w.navigations.clear();
  m.BannerTimer_Timer();
  ASSERT_EQ(w.navigations.size(), 1u);
  EXPECT_EQ(w.navigations[0].browser, QStringLiteral("BannerBrowser"));
  EXPECT_EQ(w.navigations[0].target, QString());
  EXPECT_EQ(w.navigations[0].url, QStringLiteral("http://localhost:8080/test/banner.asp?rs=8000&u=") + m.UserId() +
                                      QStringLiteral("&") + m.VersionTag() + QStringLiteral("&module=a"));
}

TEST(MainWindowMenu, CommandsByKey) {
  ShownWindow w;
  frmMain& m = *w.window;
  const MenuModel& menu = m.menu();
  w.navigations.clear();
  // Top-level items and separators do nothing.
  for (int i = 1; i <= menu.count(); ++i)
    if (menu.item(i).parent == 0 || menu.item(i).isSeparator()) m.menuClick(i);
  EXPECT_TRUE(w.navigations.empty());
  EXPECT_TRUE(m.isVisible());

  // The web commands open a new window each.
  for (const char* key : {"mnuWebdeyardim", "mnuSSS", "mnuwebdeturnavi", "mnuwebdekavrel", "mnuportalcom"})
    m.menuClick(menu.indexOfKey(QString::fromLatin1(key)));
  ASSERT_EQ(w.navigations.size(), 5u);
  for (const Navigation& n : w.navigations) EXPECT_EQ(n.target, QStringLiteral("_blank"));
  EXPECT_TRUE(w.navigations[1].url.endsWith(QStringLiteral("/trv/help/sss.shtml")));

  // The menu bar shows the model's items, triggered as a user would.
  QAction* save = m.tbrMenu()->findChild<QAction*>(QStringLiteral("mnutumlinklerikaydet"));
  ASSERT_NE(save, nullptr);
  // A row to save, or the command says there is nothing to write without a dialog.
  m.ListSearchResult()->addRow(makeResultRow(QStringLiteral("1"), QStringLiteral("Bir"), QString(),
                                             QStringLiteral("http://bir.example/"), QStringLiteral("Motor")));
  save->trigger();
  EXPECT_EQ(m.ExportScope(), 1);
  EXPECT_EQ(w.prompts.preselectedType, 2);
  EXPECT_EQ(w.prompts.filters.size(), 3);
}

TEST(MainWindowMenu, AboutShowsTheSplashModalWithItsButton) {
  ShownWindow w;
  frmMain& m = *w.window;
  bool sawButton = false;
  QTimer::singleShot(50, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdTamam"));
    ASSERT_NE(ok, nullptr);
    sawButton = ok->isVisible();
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  m.menuClick(m.menu().indexOfKey(QStringLiteral("mnuhakkimizda")));
  EXPECT_TRUE(sawButton);
}

TEST(MainWindowClosing, ExitSavesAndUnloadsEveryWindow) {
  ShownWindow w;
  frmMain& m = *w.window;
  auto* other = new QWidget;
  other->setAttribute(Qt::WA_DeleteOnClose);
  other->show();
  QPointer<QWidget> otherAlive(other);
  QSignalSpy exited(&m, &frmMain::programExited);
  QSignalSpy saved(&m, &frmMain::settingsSaved);
  double x = 4300;
  m.SizeControls(x);
  m.engines().setChecked(QStringLiteral("alpha"), false);

  m.menuClick(m.menu().indexOfKey(QStringLiteral("mnuExit")));
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(exited.count(), 1);
  EXPECT_EQ(saved.count(), 2);  // by the command, then by the window's own unload
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherAlive.isNull(); }, 5000));
  SettingsStore stored = w.settings.open();
  EXPECT_EQ(stored.read(settings::kEngines), QStringLiteral("beta"));
  EXPECT_EQ(stored.read(QStringLiteral("DeskTop"), QStringLiteral("Barleft")), QStringLiteral("4300"));
  EXPECT_EQ(stored.read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).toDouble(),
            m.scale().toTwipsX(m.frameGeometry().width()));
}

TEST(MainWindowClosing, CloseBoxCancelsTheDirectoryDownloadThenSaves) {
  // A server that accepts the request and never answers.
  devserver::DevServer server(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
  ASSERT_TRUE(server.start());
  server.setRequestHook([](const devserver::DevRequest&) -> std::optional<devserver::DevResponse> {
    devserver::DevResponse r = devserver::DevResponse::html(200, "<html></html>");
    r.delayMs = 60000;
    return r;
  });
  ShownWindow w;
  frmMain& m = *w.window;
  transfer::TransferChannel* pool = m.channels().InetPool(0);
  pool->Execute(QStringLiteral("http://127.0.0.1:%1/test/gazeteler.shtml").arg(server.port()));
  ASSERT_TRUE(pool->StillExecuting());
  bool downloadRunningAtSave = true;
  QObject::connect(&m, &frmMain::settingsSaved, [&] { downloadRunningAtSave = pool->StillExecuting(); });
  QSignalSpy saved(&m, &frmMain::settingsSaved);
  m.close();
  EXPECT_EQ(saved.count(), 1);
  EXPECT_FALSE(downloadRunningAtSave);
}

TEST(MainWindowClosing, CloseBoxSavesSettingsButNotAMinimisedGeometry) {
  ShownWindow w;
  frmMain& m = *w.window;
  w.store.write(QStringLiteral("DeskTop"), QStringLiteral("MainWidth"), QStringLiteral("11111"));
  w.store.sync();
  m.setWindowState(Qt::WindowMinimized);
  double x = 4600;
  m.SizeControls(x);
  m.close();
  SettingsStore stored = w.settings.open();
  EXPECT_EQ(stored.read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")), QStringLiteral("11111"));
  EXPECT_EQ(stored.read(QStringLiteral("DeskTop"), QStringLiteral("Barleft")), QStringLiteral("4600"));
  EXPECT_EQ(stored.read(settings::kEngines), QStringLiteral("alpha|beta"));
}

}  // namespace
}  // namespace turnavi::mainwindow
