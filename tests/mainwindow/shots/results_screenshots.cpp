// Drives the real main window through searches against the in-process test server and
// grabs the X screen for the result list's features: the filter box narrowing the
// list, the merged view sorted by how many engines found a hit (with the failure line
// of an engine that did not answer), the progress window with the engines' figures
// and the "Motor durumu" table. Run by tools/screenshots-results.sh under a virtual X
// server with a window manager; writes PNG files into the folder given as the first
// argument.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "dev_server.h"
#include "mainwindow/main_window.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_progress.h"
#include "search/engine_loader.h"
#include "search/result_model.h"
#include "search/search_engines.h"
#include "shots_support.h"
#include "transfer/transfer_channels.h"

namespace {

using namespace turnavi::shots;

class ProxiesByHost : public QNetworkProxyFactory {
 public:
  explicit ProxiesByHost(quint16 port) : port_(port) {}
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    const quint16 port = query.url().host() == QLatin1String("www.netbul.com") ? 1 : port_;
    return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port)};
  }

 private:
  quint16 port_;
};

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
  // Google answers late (the progress window shows it working).
  server.setRequestHook([&server](const turnavi::devserver::DevRequest& req)
                            -> std::optional<turnavi::devserver::DevResponse> {
    if (req.host != QLatin1String("www.google.com")) return std::nullopt;
    turnavi::devserver::DevResponse r = server.route(req);
    r.delayMs = 2000;
    return r;
  });

  QTemporaryDir dir;
  turnavi::SettingsStore store = storeWithUser(dir, QStringLiteral("altavista|arama|dmoz|excite|google|mynet|netbul"));
  turnavi::mainwindow::frmMain window(store, developmentOptions());
  window.Form_Load();
  // Every host through the test server, but netbul's through a closed port: it fails,
  // and the line under the list says so.
  window.channels().Manager()->setProxyFactory(new ProxiesByHost(server.port()));
  window.setBannerUrl(QStringLiteral("http://127.0.0.1:%1/test/banner.asp").arg(server.port()));
  const QRect screen = window.screen()->availableGeometry();
  window.setGeometry(screen.adjusted(20, 40, -20, -20));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed in time\n");
  window.BannerTimer_Timer();
  QTest::qWait(1000);

  turnavi::mainwindow::ResultList* list = window.ListSearchResult();
  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  QTest::qWait(1200);
  ok &= grab(out + QStringLiteral("/progress-figures.png"));
  waitForTheEnd(window);

  // The filter box: two words, Turkish case folding.
  for (QChar c : QStringLiteral("KİTAP türk")) list->filterBox()->insert(QString(c));
  ok &= grab(out + QStringLiteral("/results-filter.png"));
  list->filterBox()->clear();

  // The merged view, sorted on the engine count: what most engines found first.
  list->mergeBox()->click();
  list->headerClicked(turnavi::ResultEngineCountColumn);
  ok &= grab(out + QStringLiteral("/results-merged.png"));

  // Araçlar → Motor durumu after a second search.
  window.txtAra()->setText(QStringLiteral("roman"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  waitForTheEnd(window);
  window.menuClick(window.menu().indexOfKey(QStringLiteral("mnuMotorDurumu")));
  if (auto* status = window.search().engineStatusWindow()) {
    if (!QTest::qWaitForWindowExposed(status)) std::fprintf(stderr, "window not exposed in time\n");
    status->move(screen.center() - QPoint(status->width() / 2, status->height() / 2));
  }
  ok &= grab(out + QStringLiteral("/engine-status.png"));
  return ok ? 0 : 1;
}
