// Drives the real program's windows against the in-process test server and grabs the
// X screen after each step: the terms dialog, the splash, the main window empty, the
// progress window during a search, the main window after it, the result list sorted, a cancelled search, a search with no hits,
// the newspapers download dialog, the newspapers tab with its tree and with an opened
// article, the options dialog, the About box, a link window, easy-menu mode, a
// narrow window and the window of a second run (the settings of the first: column
// widths, the merged view) after a search. Run by tools/screenshots.sh under a virtual X
// server with a window manager; writes PNG files into the folder given as the first
// argument.
//
// With a second argument NAME it takes only what depends on the screen, named after it:
// the terms dialog (terms-NAME.png), a first run's window after a search
// (main-NAME.png) and the same window made as narrow as it goes (narrow-NAME.png).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "dev_server.h"
#include "directory/gazeteler_directory.h"
#include "mainwindow/gazeteler_download.h"
#include "mainwindow/gazeteler_tab.h"
#include "mainwindow/gazeteler_tree.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_progress.h"
#include "mainwindow/splash.h"
#include "mainwindow/translations.h"
#include "search/engine_loader.h"
#include "search/search_engines.h"
#include "shots_support.h"
#include "transfer/transfer_channels.h"

namespace {

using namespace turnavi::shots;

void waitShown(QWidget* w) {
  if (!QTest::qWaitForWindowExposed(w)) std::fprintf(stderr, "window not exposed in time\n");
  QTest::qWait(300);  // the window manager's frame
}

// A first run's window on this screen (no stored geometry: the defaults the screen
// gives), through a search, then narrow.
bool screenShots(const QString& out, const QString& name, const QString& base, quint16 port) {
  bool ok = true;
  {
    turnavi::mainwindow::frmLisans terms;
    terms.show();
    waitShown(&terms);
    ok &= grab(out + QStringLiteral("/terms-%1.png").arg(name));
    terms.acceptButton()->click();
  }
  QTemporaryDir dir;
  turnavi::SettingsStore store = storeWithUser(dir, QStringLiteral("altavista|dmoz|excite|google"));
  turnavi::mainwindow::frmMain window(store, developmentOptions());
  window.Form_Load();
  window.channels().Manager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
  window.setBannerUrl(base + QStringLiteral("/test/banner.asp"));
  window.show();
  waitShown(&window);
  window.BannerTimer_Timer();
  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  waitForTheEnd(window);
  ok &= grab(out + QStringLiteral("/main-%1.png").arg(name));

  window.resize(10, window.height());
  QTest::qWait(300);
  ok &= grab(out + QStringLiteral("/narrow-%1.png").arg(name));
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Turnavi"));
  turnavi::mainwindow::installTurkishTranslations();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  QDir().mkpath(out);
  bool ok = true;

  // The test server where development mode expects it (the newspapers' article links
  // name it), or on any free port.
  turnavi::devserver::DevServer server(QStringLiteral(TURNAVI_SOURCE_DIR "/data"));
  if (!server.start(8080) && !server.start()) {
    std::fprintf(stderr, "test server: %s\n", qPrintable(server.errorString()));
    return 1;
  }
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  // Google answers late, so the progress window shows one engine still working; the
  // directory late enough to see its download dialog.
  server.setRequestHook([&server](const turnavi::devserver::DevRequest& req)
                            -> std::optional<turnavi::devserver::DevResponse> {
    // A query no engine knows: every engine's page lists nothing.
    if (req.target.contains("yokyok")) {
      turnavi::devserver::DevResponse empty;
      empty.addHeader("Content-Type", "text/html; charset=utf-8");
      empty.body = "<html><body></body></html>";
      return empty;
    }
    const bool google = req.host == QLatin1String("www.google.com");
    const bool directory = req.target.contains("gazeteler.shtml");
    if (!google && !directory) return std::nullopt;
    turnavi::devserver::DevResponse r = server.route(req);
    r.delayMs = google ? 2500 : 1500;
    return r;
  });
  if (argc > 2) return screenShots(out, QString::fromLocal8Bit(argv[2]), base, server.port()) ? 0 : 1;

  {
    turnavi::mainwindow::frmLisans terms;
    terms.show();
    waitShown(&terms);
    ok &= grab(out + QStringLiteral("/terms.png"));
    terms.acceptButton()->click();
  }
  {
    auto* splash = new turnavi::mainwindow::frmSplash;
    splash->show();
    waitShown(splash);
    ok &= grab(out + QStringLiteral("/splash.png"));
    splash->close();
  }

  QTemporaryDir dir;
  turnavi::SettingsStore store = storeWithUser(dir, QStringLiteral("altavista|dmoz|excite|google"));
  turnavi::mainwindow::frmMain window(store, developmentOptions());
  auto* tab = new turnavi::mainwindow::GazetelerTab(window, QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips"));
  window.Form_Load();
  window.channels().Manager()->setProxy(
      QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
  window.setBannerUrl(base + QStringLiteral("/test/banner.asp"));
  window.setDirectoryUrl(base + QStringLiteral("/test/gazeteler.shtml"));
  window.show();
  waitShown(&window);
  window.BannerTimer_Timer();
  QTest::qWait(1500);
  ok &= grab(out + QStringLiteral("/main-empty.png"));

  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  QTest::qWait(1200);
  ok &= grab(out + QStringLiteral("/progress.png"));

  waitForTheEnd(window);
  ok &= grab(out + QStringLiteral("/main-after-search.png"));

  // The result list sorted by its address column, as a click on that header does.
  if (QTreeView* list = window.ListSearchResult()->view()) {
    QHeaderView* header = list->header();
    int address = -1;
    for (int i = 0; i < header->count() && address < 0; ++i) {
      if (list->model()->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Adres")) address = i;
    }
    if (address >= 0) {
      const int x = header->sectionViewportPosition(address) + header->sectionSize(address) / 2;
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
      QTest::qWait(200);
    }
  }
  ok &= grab(out + QStringLiteral("/result-list-sorted.png"));

  // A search cancelled while Google still answers: the hits that arrived stay, and the
  // line under the list says so.
  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  QTest::qWait(1200);
  if (auto* progress = window.searchWindow()) QTest::mouseClick(progress->cmdCancel(), Qt::LeftButton);
  waitForTheEnd(window);
  QTest::qWait(200);
  ok &= grab(out + QStringLiteral("/search-cancelled.png"));

  // A search that no engine has anything for.
  window.txtAra()->setText(QStringLiteral("yokyok"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  waitForTheEnd(window);
  QTest::qWait(200);
  ok &= grab(out + QStringLiteral("/search-no-hits.png"));
  // The hits back for the shots that follow.
  window.txtAra()->setText(QStringLiteral("kitap"));
  QTest::mouseClick(window.cmdAra(), Qt::LeftButton);
  waitForTheEnd(window);

  // The newspapers tab: its first selection downloads the directory (the dialog is
  // grabbed while it stands), then the tree, then an article opened from it.
  QObject::connect(tab, &turnavi::mainwindow::GazetelerTab::downloadDialogShown, [&](auto* dialog) {
    QTimer::singleShot(700, dialog, [&] { ok &= grab(out + QStringLiteral("/download.png")); });
  });
  window.selectTab(QStringLiteral("gazeteler"));
  ok &= grab(out + QStringLiteral("/newspapers-tree.png"));
  {
    turnavi::mainwindow::GazetelerTreeView* tree = tab->tvGazeteler();
    auto* model = tab->directory().model();
    // The first article of the first newspaper group: expand down to it and click it.
    QModelIndex index = model->index(0, 0);
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex group = model->index(row, 0);
      if (model->rowCount(group) == 0) continue;
      index = group;
      while (model->rowCount(index) > 0) {
        tree->expand(index);
        index = model->index(0, 0, index);
      }
      break;
    }
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    QTest::qWait(2000);
    ok &= grab(out + QStringLiteral("/newspapers-article.png"));
  }

  {
    turnavi::mainwindow::frmOptions options(store, &window);
    options.show();
    waitShown(&options);
    ok &= grab(out + QStringLiteral("/options.png"));
    options.close();
  }
  {
    turnavi::mainwindow::frmSplash about(true, &window);
    about.setAttribute(Qt::WA_DeleteOnClose, false);
    about.show();
    waitShown(&about);
    ok &= grab(out + QStringLiteral("/about.png"));
    about.close();
  }

  // A link window, as "Linki yeni pencerede aç" opens one.
  window.OpenUrlinBrowser(base + QStringLiteral("/test/makale1.html"), true);
  QTest::qWait(2000);
  ok &= grab(out + QStringLiteral("/link-window.png"));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("browserWindow")) w->close();

  // Easy-menu mode with the left pane shown over the content by the hover strip.
  window.selectTab(QStringLiteral("arama"));
  window.picDugme2_Click();
  window.frameEasyMenu_MouseMove();
  ok &= grab(out + QStringLiteral("/easy-menu.png"));
  window.picDugme_Click();

  // The narrowest window the layout allows: both tabs still on the strip.
  window.resize(10, window.height());
  QTest::qWait(300);
  ok &= grab(out + QStringLiteral("/narrow.png"));

  // A second run on the settings of this one: the merged view on, the address column
  // dragged wide, the window as it was. The title column takes what the others leave.
  window.showNormal();
  window.resize(window.screen()->availableGeometry().size() * 3 / 4);
  QTest::qWait(300);
  if (!window.ListSearchResult()->mergeBox()->isChecked()) window.ListSearchResult()->mergeBox()->click();
  window.ListSearchResult()->setColumnWidth(1, window.ListSearchResult()->width() / 2);
  window.SaveSettings();
  window.hide();
  {
    turnavi::mainwindow::frmMain again(store, developmentOptions());
    again.Form_Load();
    again.channels().Manager()->setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
    again.setBannerUrl(base + QStringLiteral("/test/banner.asp"));
    again.show();
    waitShown(&again);
    again.BannerTimer_Timer();
    again.txtAra()->setText(QStringLiteral("kitap"));
    QTest::mouseClick(again.cmdAra(), Qt::LeftButton);
    waitForTheEnd(again);
    ok &= grab(out + QStringLiteral("/restart-merged.png"));
  }
  return ok ? 0 : 1;
}
