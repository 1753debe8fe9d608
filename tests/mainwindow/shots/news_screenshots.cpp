// Drives the real window against the in-process test server and grabs the X screen for
// what repeated searching and the newspapers' news look like: the query box's history
// completer, the "Kayıtlı aramalar" menu, a watch's new hits in bold with the "Yeni"
// filter off and on, the tray's balloon announcing new articles of favourites (a tray
// host, trayer, stands in for the desktop's notification area), the newspapers tree
// with the articles new since the last visit in bold, the options' newspapers page, and
// outside development mode the desktop's notification (dunst on a session bus). Run by
// tools/screenshots.sh; writes PNG files into the folder given as the first argument.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "appcore/app_core.h"
#include "appcore/directory_news.h"
#include "core/settings_keys.h"
#include "dev_server.h"
#include "directory/gazeteler_directory.h"
#include "mainwindow/gazeteler_tab.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_memory.h"
#include "mainwindow/startup.h"
#include "mainwindow/translations.h"
#include "search/result_filter_model.h"
#include "search/result_model.h"
#include "search/saved_searches.h"
#include "shots_support.h"
#include "transfer/transfer_channels.h"
#include "tray/tray_startup.h"

namespace {

using namespace turnavi::shots;

// Articles that the second download of the directory brings besides the first's: one
// of a favourite newspaper ("Yeni Gündem", id 2), one of a favourite columnist (y7),
// one of another newspaper.
const char kLaterArticles[] =
    "    <g id=\"g9001\" k=\"2\" b=\"b1\" c=\"Meclis bütçe görüşmelerine başladı\" "
    "u=\"http://localhost:8080/test/makale/g1001.html?yeni=1\"/>\n"
    "    <g id=\"g9002\" k=\"1\" b=\"b8\" c=\"Kışa hazırlık\" y=\"Gülşen Demir\" yi=\"y7\" "
    "u=\"http://localhost:8080/test/makale/g1010.html?yeni=2\"/>\n"
    "    <g id=\"g9003\" k=\"3\" b=\"b1\" c=\"Köprü trafiğe açıldı\" "
    "u=\"http://localhost:8080/test/makale/g1002.html?yeni=3\"/>\n";

// And those that a later refresh of the window outside development mode brings.
const char kEvenLaterArticles[] =
    "    <g id=\"g9004\" k=\"2\" b=\"b1\" c=\"Kar yağışı uyarısı\" "
    "u=\"http://localhost:8080/test/makale/g1001.html?yeni=4\"/>\n";

void waitUntil(const std::function<bool()>& done, int ms = 15000) {
  for (int waited = 0; !done() && waited < ms; waited += 50) QTest::qWait(50);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The saved searches and the seen articles in a folder of their own.
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Turnavi"));
  turnavi::mainwindow::installTurkishTranslations();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  QDir().mkpath(out);
  bool ok = true;

  // A notification area for the tray icon, when the tray host is there.
  QProcess trayHost;
  trayHost.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                            QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                                            QStringLiteral("true")});
  if (!trayHost.waitForStarted(3000)) std::fprintf(stderr, "trayer not started: no balloon shot\n");
  QTest::qWait(1000);

  turnavi::devserver::DevServer server(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
  if (!server.start(8080) && !server.start()) {
    std::fprintf(stderr, "test server: %s\n", qPrintable(server.errorString()));
    return 1;
  }
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  // The directory: as it is the first time, with three more articles afterwards.
  int directoryRequests = 0;
  server.setRequestHook([&](const turnavi::devserver::DevRequest& req)
                            -> std::optional<turnavi::devserver::DevResponse> {
    if (!req.target.contains("gazeteler.shtml")) return std::nullopt;
    turnavi::devserver::DevResponse r = server.route(req);
    ++directoryRequests;
    const qsizetype at = r.body.indexOf("    <g ");
    if (at >= 0 && directoryRequests > 1) r.body.insert(at, kLaterArticles);
    // The window outside development mode: its refresh (the fourth download) brings more.
    if (at >= 0 && directoryRequests > 3) r.body.insert(at, kEvenLaterArticles);
    return r;
  });

  QTemporaryDir dir;
  turnavi::SettingsStore store = storeWithUser(dir, QStringLiteral("altavista|dmoz|excite|google"));
  store.write(turnavi::settings::kFavoriteSources, QStringLiteral("2"));
  store.write(turnavi::settings::kFavoriteAuthors, QStringLiteral("y7"));

  // The tray companion as development mode's start-up makes it.
  turnavi::tray::TrayStartup trayStartup;
  turnavi::mainwindow::StartupHooks hooks;
  trayStartup.install(hooks);
  hooks.createTray();
  turnavi::mainwindow::MainWindowOptions options = developmentOptions();
  options.hooks = hooks.window;
  turnavi::mainwindow::frmMain window(store, options);
  auto* tab = new turnavi::mainwindow::GazetelerTab(window, QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips"));
  window.Form_Load();
  window.channels().Manager()->setProxy(
      QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
  window.setBannerUrl(base + QStringLiteral("/test/banner.asp"));
  window.setDirectoryUrl(base + QStringLiteral("/test/gazeteler.shtml"));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed in time\n");
  QTest::qWait(300);
  window.BannerTimer_Timer();

  // The history completer: queries searched before, offered as "kit" is typed.
  turnavi::mainwindow::SearchMemory* memory = window.searchMemory();
  for (const char* q : {"İzmir haberleri", "kitaplık", "Kitap fuarı", "kitap"}) memory->searched(QString::fromUtf8(q));
  window.txtAra()->setFocus();
  QTest::keyClicks(window.txtAra(), QStringLiteral("kit"));
  QTest::qWait(500);
  ok &= grab(out + QStringLiteral("/history-completer.png"));
  QTest::keyClick(window.txtAra(), Qt::Key_Escape);
  if (QCompleter* completer = window.txtAra()->completer()) completer->popup()->hide();
  window.txtAra()->clear();

  // The saved-searches menu with a watched search among them.
  {
    turnavi::SavedSearch fair;
    fair.name = QStringLiteral("Kitap fuarı");
    fair.query = QStringLiteral("kitap fuarı");
    fair.engines = {QStringLiteral("dmoz"), QStringLiteral("google")};
    fair.watched = true;
    fair.everyHours = 6;
    memory->store().save(fair);
    turnavi::SavedSearch sun;
    sun.name = QStringLiteral("Güneş enerjisi");
    sun.query = QStringLiteral("güneş enerjisi");
    sun.mode = QStringLiteral("OR");
    sun.engines = {QStringLiteral("altavista")};
    memory->store().save(sun);
  }
  if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuSavedSearches"))) {
    if (auto* bar = window.findChild<QMenuBar*>()) {
      bar->setActiveAction(menu->menuAction());
      QTest::qWait(300);
    } else {
      menu->popup(window.mapToGlobal(QPoint(80, 40)));
    }
    ok &= grab(out + QStringLiteral("/saved-searches-menu.png"));
    menu->close();
    if (auto* bar = window.findChild<QMenuBar*>()) bar->setActiveAction(nullptr);
  }

  // A watch's run shown with its new hits: every other address is new.
  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  QTest::qWait(500);
  waitForTheEnd(window);
  {
    turnavi::mainwindow::ResultList* list = window.ListSearchResult();
    QSet<QString> fresh;
    const QVector<turnavi::ResultRow> rows = list->model()->rows();
    for (int i = 0; i < rows.size(); i += 2) fresh.insert(turnavi::normalizedResultUrl(rows[i].url));
    list->model()->setNewAddresses(fresh);
    list->filterModel()->setOnlyNew(true);
    QTest::qWait(300);
    ok &= grab(out + QStringLiteral("/results-new-only.png"));
    list->filterModel()->setOnlyNew(false);
    QTest::qWait(300);
    ok &= grab(out + QStringLiteral("/results-new-marked.png"));
  }

  // The newspapers: the first visit (nothing marked), then a refresh in the background
  // brings three articles, two of them of favourites: the balloon, and its click.
  window.selectTab(QStringLiteral("gazeteler"));
  waitUntil([&] { return tab->directory().GazetelerDocument() != nullptr; });
  window.selectTab(QStringLiteral("arama"));
  turnavi::DirectoryNews& news = window.core().directoryNews();
  if (!news.refreshNow()) std::fprintf(stderr, "the background refresh did not start\n");
  waitUntil([&] { return !news.refreshing(); });
  QTest::qWait(1500);  // the balloon
  auto* tray = trayStartup.tray();
  if (tray && tray->trayIcon() && QSystemTrayIcon::isSystemTrayAvailable())
    ok &= grab(out + QStringLiteral("/newspapers-announcement.png"));
  else
    std::fprintf(stderr, "no notification area: no balloon shot\n");
  // A click on the balloon (Qt draws it as a window of its own), else what it does.
  QWidget* balloon = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String("QBalloonTip")) balloon = w;
  if (balloon)
    QTest::mouseClick(balloon, Qt::LeftButton, {}, QPoint(balloon->width() / 2, balloon->height() / 2));
  else
    tab->showNewArticles();
  QTest::qWait(500);
  ok &= grab(out + QStringLiteral("/newspapers-new-articles.png"));

  // The options' newspapers page (Ctrl+Tab turns to it).
  {
    turnavi::mainwindow::frmOptions dialog(store, &window);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::fprintf(stderr, "options not exposed in time\n");
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    QTest::qWait(300);
    ok &= grab(out + QStringLiteral("/options-newspapers.png"));
    dialog.close();
  }

  // Outside development mode there is no tray: the desktop's notification tells the new
  // articles (a notification service, dunst, when this runs on a session bus:
  // tools/screenshots.sh runs it under dbus-run-session).
  QProcess notifier;
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) notifier.start(QStringLiteral("dunst"), {});
  if (notifier.waitForStarted(3000)) {
    QTest::qWait(1000);
    window.hide();
    QTemporaryDir plainDir;
    turnavi::SettingsStore plainStore = storeWithUser(plainDir, QStringLiteral("dmoz"));
    plainStore.write(turnavi::settings::kDirectorySource, QStringLiteral("server"));
    plainStore.write(turnavi::settings::kFavoriteSources, QStringLiteral("2"));
    turnavi::mainwindow::MainWindowOptions plainOptions = developmentOptions();
    plainOptions.developmentMode = false;
    turnavi::mainwindow::frmMain plain(plainStore, plainOptions);
    auto* plainTab = new turnavi::mainwindow::GazetelerTab(plain, QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips"));
    plain.Form_Load();
    plain.channels().Manager()->setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
    plain.setBannerUrl(base + QStringLiteral("/test/banner.asp"));
    plain.setDirectoryUrl(base + QStringLiteral("/test/gazeteler.shtml"));
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain)) std::fprintf(stderr, "window not exposed in time\n");
    plain.selectTab(QStringLiteral("gazeteler"));
    waitUntil([&] { return plainTab->directory().GazetelerDocument() != nullptr; });
    plain.selectTab(QStringLiteral("arama"));
    turnavi::DirectoryNews& plainNews = plain.core().directoryNews();
    if (!plainNews.refreshNow()) std::fprintf(stderr, "the background refresh did not start\n");
    waitUntil([&] { return !plainNews.refreshing(); });
    QTest::qWait(2000);  // the notification
    ok &= grab(out + QStringLiteral("/newspapers-notification.png"));
    notifier.terminate();
    notifier.waitForFinished(2000);
  } else {
    std::fprintf(stderr, "no session bus or no dunst: no notification shot\n");
  }
  trayHost.terminate();
  trayHost.waitForFinished(2000);
  return ok ? 0 : 1;
}
