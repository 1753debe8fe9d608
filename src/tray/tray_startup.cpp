// The tray companion's start-up hooks; see tray_startup.h.
#include "tray/tray_startup.h"

#include <QMenu>

#include "appcore/app_core.h"
#include "appcore/directory_news.h"
#include "mainwindow/gazeteler_tab.h"
#include "mainwindow/search_memory.h"

namespace turnavi::tray {

void TrayStartup::install(mainwindow::StartupHooks& hooks) {
  hooks.createTray = [this, before = std::move(hooks.createTray)] {
    if (before) before();
    tray_ = std::make_unique<frmTray>(true, services_);
    tray_->load();
  };
  hooks.window.attachTray = [this, before = std::move(hooks.window.attachTray)](mainwindow::frmMain& main) {
    if (before) before(main);
    if (!tray_) return;
    tray_->setMainWindow(&main);
    // exitProgram unloads every window, the companion among them.
    QObject::connect(&main, &mainwindow::frmMain::programExited, tray_.get(), &frmTray::unload);
    if (mainwindow::SearchMemory* memory = main.searchMemory()) attachSearchMemory(*memory);
    if (auto* tab = main.findChild<mainwindow::GazetelerTab*>()) attachNewspapers(main.core().directoryNews(), *tab);
  };
}

void TrayStartup::attachNewspapers(DirectoryNews& news, mainwindow::GazetelerTab& tab) {
  // New articles of favourites in the balloon; its click shows them in the tree.
  QSystemTrayIcon* icon = tray_->trayIcon();
  if (!icon) return;
  QObject::connect(&news, &DirectoryNews::favoriteArticlesArrived, icon,
                   [this, icon](const QVector<FavoriteArticle>& articles) {
                     const ArticleNotice notice = favoriteArticlesNotice(articles);
                     lastBalloon_ = Balloon::Articles;
                     icon->showMessage(notice.title, notice.text, QSystemTrayIcon::Information);
                   });
  QObject::connect(icon, &QSystemTrayIcon::messageClicked, &tab, [this, &tab] {
    if (lastBalloon_ == Balloon::Articles) tab.showNewArticles();
  });
}

void TrayStartup::attachSearchMemory(mainwindow::SearchMemory& memory) {
  // The saved searches in the tray's menu too; a watch's new hits in the balloon, whose
  // click brings the window with them.
  if (QMenu* popup = tray_->popupMenu()) {
    popup->addSeparator();
    popup->addMenu(memory.createMenu(popup));
  }
  QSystemTrayIcon* icon = tray_->trayIcon();
  if (!icon) return;
  QObject::connect(&memory, &mainwindow::SearchMemory::watchFoundNew, icon, [this, icon](const WatchRun& run) {
    lastBalloon_ = Balloon::Watch;
    icon->showMessage(QStringLiteral("Turnavi: yeni sonuçlar"),
                      QStringLiteral("\"%1\" aramasında %2 yeni sonuç var.").arg(run.name).arg(run.fresh.size()),
                      QSystemTrayIcon::Information);
  });
  QObject::connect(icon, &QSystemTrayIcon::messageClicked, &memory, [this, &memory] {
    if (lastBalloon_ == Balloon::Watch) memory.showLastNewRun();
  });
}

}  // namespace turnavi::tray
