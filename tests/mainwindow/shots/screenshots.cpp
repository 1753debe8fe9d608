// Drives the real main window through a search against the in-process test server and
// grabs the X screen: the splash, the progress window during the search, the main
// window after it, and easy-menu mode with the left pane shown. Run by tools/screenshots.sh under a virtual X
// server; writes PNG files into the folder given as the first argument.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "dev_server.h"
#include "mainwindow/main_window.h"
#include "mainwindow/search_progress.h"
#include "mainwindow/splash.h"
#include "search/engine_loader.h"
#include "search/search_engines.h"
#include "transfer/transfer_channels.h"

namespace {

bool grab(const QString& file) {
  QTest::qWait(400);  // let every window paint
  const int rc = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
  std::printf("%s %s\n", rc == 0 ? "wrote" : "FAILED", qPrintable(file));
  return rc == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Turnavi"));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  QDir().mkpath(out);
  bool ok = true;

  turnavi::devserver::DevServer server(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
  if (!server.start()) {
    std::fprintf(stderr, "test server: %s\n", qPrintable(server.errorString()));
    return 1;
  }
  // Google answers late, so the progress window shows one engine still working.
  server.setRequestHook([&server](const turnavi::devserver::DevRequest& req)
                            -> std::optional<turnavi::devserver::DevResponse> {
    if (req.host != QLatin1String("www.google.com")) return std::nullopt;
    turnavi::devserver::DevResponse r = server.route(req);
    r.delayMs = 2500;
    return r;
  });

  {
    auto* splash = new turnavi::mainwindow::frmSplash;
    splash->show();
    QTest::qWaitForWindowExposed(splash);
    ok &= grab(out + QStringLiteral("/splash.png"));
    splash->close();
  }

  QTemporaryDir dir;
  turnavi::SettingsStore store = turnavi::SettingsStore::atFile(dir.filePath(QStringLiteral("Turnavi.conf")));
  store.write(turnavi::settings::kUserId, QStringLiteral("20261213101500042"));
  store.write(turnavi::settings::kEngines, QStringLiteral("altavista|dmoz|excite|google"));
  turnavi::mainwindow::MainWindowOptions o;
  o.developmentMode = true;
  o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
  o.searchEnginesText = turnavi::BuiltInSearchEnginesText();
  turnavi::mainwindow::frmMain window(store, std::move(o));
  window.Form_Load();
  window.channels().Manager()->setProxy(
      QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
  window.setBannerUrl(QStringLiteral("http://127.0.0.1:%1/test/banner.asp").arg(server.port()));
  window.show();
  QTest::qWaitForWindowExposed(&window);
  window.BannerTimer_Timer();
  QTest::qWait(1000);

  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  QTest::qWait(1200);
  ok &= grab(out + QStringLiteral("/progress.png"));

  QElapsedTimer waited;
  waited.start();
  while (window.searchWindow() && waited.elapsed() < 30000) QTest::qWait(100);
  ok &= grab(out + QStringLiteral("/main-after-search.png"));

  // Easy-menu mode with the left pane shown over the content by the hover strip.
  window.picDugme2_Click();
  window.frameEasyMenu_MouseMove();
  ok &= grab(out + QStringLiteral("/easy-menu.png"));
  return ok ? 0 : 1;
}
