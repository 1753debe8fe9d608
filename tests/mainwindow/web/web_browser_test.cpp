// The browser on the web engine against the local test server: status texts from the
// embedded view, one reused window for a named target, a new one for "_blank"; and a
// main window with its real browsers.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "dev_server.h"
#include "mainwindow/main_window.h"
#include "mainwindow/web_browser.h"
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
  auto* view = named->findChild<QWebEngineView*>();
  ASSERT_NE(view, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(view->url().toString().endsWith(QStringLiteral("module=2")), 30000);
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
  window.BannerTimer_Timer();
  auto* banner = qobject_cast<QWebEngineView*>(window.BannerBrowser()->view());
  ASSERT_NE(banner, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(banner->url().query().contains(QStringLiteral("module=a")), 30000);
  // Only the article browser's status reaches the caption.
  window.ShowPane(window.paneBrowser());
  window.WebBrowser()->navigate(url(QStringLiteral("/test/banner.asp?module=x")));
  QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("Turnavi  Bitti"), 30000);
}

}  // namespace
}  // namespace turnavi::mainwindow
