// The browser on the web engine against the local test server: status texts from the
// embedded view, one reused window for a named target, a new one for "_blank"; and a
// main window with its real browsers. The engine comes from its module, loaded at the
// first page as in the program (this executable does not link the engine).
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "mainwindow/result_list.h"

#include "dev_server.h"
#include "mainwindow/main_window.h"
#include "mainwindow/link_window.h"
#include "mainwindow/web_browser.h"
#include "transfer/open_with_shell.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

class WebBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.errorString().toStdString(); }
  QString url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(path);
  }
  devserver::DevServer server_{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
};

TEST_F(WebBrowserTest, StatusTextsAndTargetWindows) {
  QWidget pane;
  pane.resize(400, 300);
  WebBrowser browser(QStringLiteral("WebBrowser"), &pane);
  browser.view()->resize(400, 300);
  pane.show();
  QSignalSpy status(&browser, &Browser::statusTextChange);
  browser.navigate(url(QStringLiteral("/test/banner.asp?rs=1&u=2&ver=3&module=a")));
  QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && status.last().at(0).toString() == QStringLiteral("Bitti"), 30000);

  TargetWindows& targets = WebBrowser::targets();
  const int before = targets.liveCount();
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=1")), QStringLiteral("Turnavi"));
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=2")), QStringLiteral("Turnavi"));
  EXPECT_EQ(targets.liveCount(), before + 1);
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=3")), QStringLiteral("_blank"));
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=4")), QStringLiteral("_blank"));
  EXPECT_EQ(targets.liveCount(), before + 3);
  // The named window shows the last page sent to it.
  QWidget* named = targets.windowFor(QStringLiteral("Turnavi"), [] { return static_cast<QWidget*>(nullptr); });
  ASSERT_NE(named, nullptr);
  auto* link = qobject_cast<LinkWindow*>(named);
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->page(), nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(link->page()->url().toString().endsWith(QStringLiteral("module=2")), 30000);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("browserWindow")) w->close();
  QTRY_COMPARE_WITH_TIMEOUT(targets.liveCount(), before, 5000);
}

TEST_F(WebBrowserTest, MainWindowShowsTheBannerAndFollowsTheStatus) {
  testing::TempSettings settings;
  SettingsStore store = settings.open();
  MainWindowOptions o;
  o.searchEnginesText = testing::quietEngineDocument();
  o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
  frmMain window(store, std::move(o));
  window.Form_Load();
  window.setBannerUrl(url(QStringLiteral("/test/banner.asp")));
  window.resize(900, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The web engine starts with the first page, not with the window.
  EXPECT_EQ(window.BannerBrowser()->view()->findChild<QWidget*>(QStringLiteral("BannerBrowserView")), nullptr);
  EXPECT_EQ(window.WebBrowser()->view()->findChild<QWidget*>(QStringLiteral("WebBrowserView")), nullptr);
  window.BannerTimer_Timer();
  auto* banner = qobject_cast<WebBrowser*>(window.BannerBrowser());
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->page(), nullptr);
  EXPECT_EQ(window.BannerBrowser()->view()->findChild<QWidget*>(QStringLiteral("BannerBrowserView")),
            banner->engineView());
  QTRY_VERIFY_WITH_TIMEOUT(banner->page()->url().query().contains(QStringLiteral("module=a")), 30000);
  // Only the article browser's status reaches the caption.
  window.ShowPane(window.paneBrowser());
  window.WebBrowser()->navigate(url(QStringLiteral("/test/banner.asp?module=x")));
  QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("Turnavi  Bitti"), 30000);
}

// Tab goes round the window's controls and not into the banner: from the result rows
// it comes back to the tabs, with the banner's page loaded.
TEST_F(WebBrowserTest, TabPassesTheBannerBy) {
  testing::TempSettings settings;
  SettingsStore store = settings.open();
  MainWindowOptions o;
  o.searchEnginesText = testing::quietEngineDocument();
  o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
  frmMain window(store, std::move(o));
  window.Form_Load();
  window.setBannerUrl(url(QStringLiteral("/test/banner.asp")));
  window.resize(900, 600);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.BannerTimer_Timer();
  auto* banner = qobject_cast<WebBrowser*>(window.BannerBrowser());
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->page(), nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(banner->page()->url().query().contains(QStringLiteral("module=a")), 30000);
  QWidget* first = window.Tabs()->tabBar();
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 30; ++i) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(window.BannerBrowser()->view()->isAncestorOf(next)) << "Tab went into the banner after " << i;
    if (next == first) break;
  }
  EXPECT_EQ(QApplication::focusWidget(), first) << "Tab did not come round to the tabs";
}

TEST_F(WebBrowserTest, ABannerThatCannotLoadLeavesTheStripBlank) {
  QWidget pane;
  pane.resize(400, 100);
  auto* banner = qobject_cast<WebBrowser*>(makeWebBrowser(QStringLiteral("BannerBrowser"), &pane));
  ASSERT_NE(banner, nullptr);
  banner->view()->resize(400, 100);
  pane.show();
  QSignalSpy status(banner, &Browser::statusTextChange);
  // A loopback port where nothing listens.
  devserver::DevServer closed{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
  ASSERT_TRUE(closed.start());
  const quint16 port = closed.port();
  closed.stop();
  banner->navigate(QStringLiteral("http://127.0.0.1:%1/test/banner.asp").arg(port));
  auto failed = [&status] {
    for (const auto& args : status)
      if (args.at(0).toString() == QStringLiteral("Sayfa açılamadı")) return true;
    return false;
  };
  QTRY_VERIFY_WITH_TIMEOUT(failed(), 60000);
  QTest::qWait(500);
  QString text = QStringLiteral("?");
  ASSERT_NE(banner->page(), nullptr);
  banner->page()->toPlainText([&text](const QString& t) { text = t; });
  QTRY_VERIFY_WITH_TIMEOUT(text != QStringLiteral("?"), 10000);
  EXPECT_TRUE(text.trimmed().isEmpty()) << text.toStdString();
  delete banner;
}

// Records what the link window hands to the desktop's browser.
QStringList g_shellOpened;
bool recordShellOpen(const QString& target) {
  g_shellOpened.append(target);
  return true;
}
bool noDesktopBrowser(const QString& target) {
  g_shellOpened.append(target);
  return false;
}

TEST_F(WebBrowserTest, LinkWindowsAreBrowserWindows) {
  QWidget pane;
  WebBrowser browser(QStringLiteral("WebBrowser"), &pane);
  const QSize before = LinkWindow::rememberedSize();
  LinkWindow::setRememberedSize(QSize(700, 480));
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=1")), QStringLiteral("_blank"));
  LinkWindow* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<LinkWindow*>(w); l && l->isVisible()) window = l;
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_NE(window->page(), nullptr);
  EXPECT_EQ(window->size(), QSize(700, 480));  // the remembered size
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=1")), 30000);
  EXPECT_FALSE(window->backButton()->isEnabled());

  // The address box goes where it is told; back and forward walk the history.
  window->address()->setText(url(QStringLiteral("/test/banner.asp?module=2")));
  QTest::keyClick(window->address(), Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=2")), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(window->backButton()->isEnabled(), 10000);
  window->backButton()->click();
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=1")), 30000);
  EXPECT_EQ(window->address()->text(), window->page()->url().toString());
  QTRY_VERIFY_WITH_TIMEOUT(window->forwardButton()->isEnabled(), 10000);
  window->forwardButton()->click();
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=2")), 30000);
  QSignalSpy loads(window->view(), SIGNAL(loadFinished(bool)));
  window->reloadButton()->click();
  QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);

  // The desktop's browser gets the page shown.
  g_shellOpened.clear();
  transfer::SetShellOpener(&recordShellOpen);
  window->desktopBrowserButton()->click();
  transfer::SetShellOpener(nullptr);
  EXPECT_EQ(g_shellOpened, QStringList{window->page()->url().toString()});
  EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("msgNoBrowser")), nullptr);
  // Without a desktop browser the window says so.
  transfer::SetShellOpener(&noDesktopBrowser);
  window->desktopBrowserButton()->click();
  transfer::SetShellOpener(nullptr);
  auto* told = window->findChild<QMessageBox*>(QStringLiteral("msgNoBrowser"));
  ASSERT_NE(told, nullptr);
  EXPECT_TRUE(told->text().contains(window->page()->url().toString())) << told->text().toStdString();
  told->close();

  // The size the user gives it is the one the next window opens at.
  window->resize(820, 530);
  QTRY_COMPARE_WITH_TIMEOUT(LinkWindow::rememberedSize(), QSize(820, 530), 5000);
  window->close();
  LinkWindow::setRememberedSize(before);
}

// A link window used with the keyboard alone: Ctrl+L and the address, Alt+Left and
// Alt+Right, F5, Escape in the address box, Ctrl+W.
TEST_F(WebBrowserTest, LinkWindowKeys) {
  QWidget pane;
  WebBrowser browser(QStringLiteral("WebBrowser"), &pane);
  browser.navigate(url(QStringLiteral("/test/banner.asp?module=1")), QStringLiteral("_blank"));
  QPointer<LinkWindow> window;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<LinkWindow*>(w); l && l->isVisible()) window = l;
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_NE(window->page(), nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=1")), 30000);
  window->page()->widget()->setFocus();

  // Ctrl+L: the address, selected, so typing replaces it.
  QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(window->address()->hasFocus());
  EXPECT_EQ(window->address()->selectedText(), window->address()->text());
  QTest::keyClicks(window->address(), url(QStringLiteral("/test/banner.asp?module=2")));
  QTest::keyClick(window->address(), Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=2")), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(window->backButton()->isEnabled(), 10000);

  // Escape in the address box puts back the page's address.
  window->address()->setFocus();
  window->address()->setText(QStringLiteral("yazılmış ama gidilmemiş"));
  QTest::keyClick(window->address(), Qt::Key_Escape);
  EXPECT_EQ(window->address()->text(), window->page()->url().toString());
  EXPECT_FALSE(window->address()->hasFocus());

  // Alt+Left and Alt+Right walk the history.
  QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=1")), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(window->forwardButton()->isEnabled(), 10000);
  QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
  QTRY_VERIFY_WITH_TIMEOUT(window->page()->url().toString().endsWith(QStringLiteral("module=2")), 30000);

  // F5 loads the page again.
  QSignalSpy loads(window->view(), SIGNAL(loadFinished(bool)));
  QTest::keyClick(window, Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);

  // Ctrl+W closes the window.
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
}

}  // namespace
}  // namespace turnavi::mainwindow
