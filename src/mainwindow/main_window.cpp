// The main window; see main_window.h.
#include "mainwindow/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "appcore/app_core.h"
#include "appcore/directory_news.h"
#include "core/deployment.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/user_identity.h"
#include "directory/gazeteler_directory.h"
#include "mainwindow/artwork.h"
#include "mainwindow/autostart_command.h"
#include "mainwindow/desktop_notice.h"
#include "mainwindow/tray_announces.h"
#include "mainwindow/banner.h"
#include "mainwindow/link_window.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/export_links.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/pane.h"
#include "mainwindow/prompts.h"
#include "mainwindow/result_list.h"
#include "mainwindow/result_view.h"
#include "mainwindow/search_memory.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_progress.h"
#include "mainwindow/splash.h"
#include "mainwindow/web_browser.h"
#include "mainwindow/window_settings.h"
#include "search/engine_loader.h"
#include "search/link_export.h"
#include "search/result_filter_model.h"
#include "search/result_model.h"
#include "search/search_engines.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"
#include "transfer/web_address.h"

namespace turnavi::mainwindow {

namespace {

// Design places (twips) of the panes' content and the menu row's picture.
constexpr TwRect kBannerBrowser{0, 0, 1815, 615};
constexpr TwRect kListSearchResult{150, 120, 3000, 2000};
constexpr TwRect kPicTest{0, 0, 420, 405};
constexpr TwRect kToolbarAnimation{60, 45, 255, 255};

}  // namespace

frmMain::frmMain(SettingsStore& store, MainWindowOptions options, QWidget* parent)
    : QWidget(parent), store_(store), options_(std::move(options)) {
  setObjectName(QStringLiteral("frmMain"));
  prompts_ = options_.prompts ? options_.prompts : &systemPrompts();
  if (!options_.browserFactory) options_.browserFactory = &makeWebBrowser;
  if (!options_.clockMs) options_.clockMs = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); };
  if (!options_.random) options_.random = [] { return QRandomGenerator::global()->generateDouble(); };
  // The caption until the browser reports a status text.
  setWindowTitle(QStringLiteral("   Turnavi   ") + turnavi::deployment::productSiteHost);
  setWindowIcon(artwork::programIcon());

  core_ = options_.core;
  if (!core_) {
    ownCore_ = std::make_unique<AppCore>(store_, AppCoreOptions{options_.developmentMode, options_.searchEnginesText});
    core_ = ownCore_.get();
  }

  panes_ = new PaneLayout(*this, options_.clockMs);
  buildCommands();
  buildMenuRow();
  buildContent();

  // Stacking where controls overlap: the left pane over the content panes (easy-menu
  // mode shows it over them), the ghost bar over the splitter, the hover strip on top.
  panes_->raiseOverlapping();
  coolbar_->raise();

  // The busy animation plays while the core is busy (searches, the directory download);
  // the search command waits while a search runs.
  connect(core_, &AppCore::busyChanged, this, [this](bool busy) {
    if (busy)
      animation_->AnimStart();
    else
      animation_->AnimStop();
  });
  connect(core_, &AppCore::searchStarted, this, [this] {
    actSearch_->setEnabled(false);
    ListSearchResult()->setFailureText(QString());
  });
  connect(core_, &AppCore::searchFinished, this, [this](const QString& failureText) {
    ListSearchResult()->setFailureText(failureText);
    actSearch_->setEnabled(true);
  });

  search_ = std::make_unique<SearchController>(*core_, *this);

  bannerTimer_ = new QTimer(this);
  bannerTimer_->setObjectName(QStringLiteral("BannerTimer"));
  bannerTimer_->setInterval(kBannerIntervalMs);
  connect(bannerTimer_, &QTimer::timeout, this, &frmMain::BannerTimer_Timer);

  currentTabKey_ = kTabSearch;
}

frmMain::~frmMain() {
  // The progress window is a window of its own: it goes with the main window.
  if (frmSearch* w = searchWindow()) delete w;
  search_.reset();
  if (ownCore_) {
    // The parts that show the core's models or use its channels (the result list, the
    // newspapers tab) go before the core the window made.
    QList<QPointer<QObject>> parts;
    for (QObject* child : children()) parts.append(child);
    for (const QPointer<QObject>& part : parts) delete part.data();
  }
}

SearchEngineModel& frmMain::engines() { return core_->engines(); }
void frmMain::setDirectoryUrl(const QString& url) { core_->setDirectoryUrl(url); }
QString frmMain::DirectoryUrl() const { return core_->directoryUrl(); }
transfer::TransferChannels& frmMain::channels() { return core_->channels(); }

// --- Construction -----------------------------------------------------------------

void frmMain::buildCommands() {
  // Ara. The search panel's button follows its enabled state.
  actSearch_ = new QAction(QStringLiteral("A&ra"), this);
  actSearch_->setObjectName(QStringLiteral("actAra"));
  connect(actSearch_, &QAction::triggered, this, &frmMain::cmdAra_Click);
  // "Baslıkları Al": the newspapers tab runs it; the button follows its enabled state.
  actGetBaslik_ = new QAction(QStringLiteral("Baslıkları Al"), this);
  actGetBaslik_->setObjectName(QStringLiteral("actGetBaslik"));
  QPushButton* getBaslik = panes_->cmdGetBaslik();
  connect(getBaslik, &QPushButton::clicked, actGetBaslik_, &QAction::trigger);
  connect(actGetBaslik_, &QAction::changed, getBaslik, [this, getBaslik] { getBaslik->setEnabled(actGetBaslik_->isEnabled()); });

  // Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+PgDown and Ctrl+PgUp) switch the left pane's
  // tabs wherever the focus is in the window.
  auto tabStep = [this](const char* name, std::initializer_list<QKeySequence> keys, int step) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(QList<QKeySequence>(keys));
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, step] {
      QTabWidget* tabs = Tabs();
      if (tabs->count() > 0) tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
    });
  };
  // F10 opens the menu bar's first menu, as on the desktop's other programs; the arrow
  // keys go on from there.
  auto* menuKey = new QAction(this);
  menuKey->setObjectName(QStringLiteral("actMenuBar"));
  menuKey->setShortcut(QKeySequence(Qt::Key_F10));
  menuKey->setShortcutContext(Qt::WindowShortcut);
  addAction(menuKey);
  connect(menuKey, &QAction::triggered, this, [this] {
    for (QAction* a : tbrMenu_->actions())
      if (a->isVisible() && a->menu()) {
        tbrMenu_->setActiveAction(a);
        return;
      }
  });
  tabStep("actNextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
  tabStep("actPreviousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
          -1);
}

void frmMain::buildContent() {
  Placement& place = panes_->place();
  bannerBrowser_ = options_.browserFactory(QStringLiteral("BannerBrowser"), paneBanner());
  bannerBrowser_->setParent(this);
  place.place(bannerBrowser_->view(), kBannerBrowser);

  text1_ = new QPlainTextEdit(paneBos());
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setEnabled(false);
  place.place(text1_, {0, 0, 1815, 615});

  resultView_ = new ResultView(paneSearchResult(), &core_->results(), mnuPopup_, *prompts_, this);
  place.place(resultView_->list(), kListSearchResult);
  connect(resultView_, &ResultView::openRequested, this, &frmMain::OpenUrlinBrowser);

  webBrowser_ = options_.browserFactory(QStringLiteral("WebBrowser"), paneBrowser());
  webBrowser_->setParent(this);
  place.place(webBrowser_->view(), {0, 0, 1815, 615});
  // The caption follows the status text of the article browser only.
  connect(webBrowser_, &Browser::statusTextChange, this,
          [this](const QString& text) { setWindowTitle(QStringLiteral("Turnavi  ") + text); });

  searchPanel_ = new SearchPanel(&core_->engines(), actSearch_, paneSolMenu());
  connect(searchPanel_, &SearchPanel::searchRequested, this, &frmMain::cmdAra_Click);
  panes_->setSearchPanel(searchPanel_);

  panes_->fitContent(bannerBrowser_->view(), text1_, resultView_->list(), webBrowser_->view());
  connect(paneSearchResult(), &MyPane::Paint, resultView_->list()->viewport(), qOverload<>(&QWidget::update));
  panes_->setMenuRow(coolbar_);
  connect(Tabs(), &QTabWidget::currentChanged, this, [this](int) {
    Tabs_BeforeClick(currentTabKey_);
    Tabs_Click();
  });
}

void frmMain::buildMenuRow() {
  coolbar_ = new QWidget(this);
  coolbar_->setObjectName(QStringLiteral("coolbar"));
  auto* row = new QHBoxLayout(coolbar_);
  row->setContentsMargins(0, 0, 2, 0);
  row->setSpacing(0);
  tbrMenu_ = new QMenuBar(coolbar_);
  tbrMenu_->setObjectName(QStringLiteral("tbrMenu"));
  tbrMenu_->setNativeMenuBar(false);
  row->addWidget(tbrMenu_, 1);

  picTest_ = new QWidget(coolbar_);
  picTest_->setObjectName(QStringLiteral("picTest"));
  picTest_->setAutoFillBackground(true);
  QPalette white = picTest_->palette();
  white.setColor(QPalette::Window, Qt::white);
  picTest_->setPalette(white);
  picTest_->setFixedSize(panes_->scale().toPixels(kPicTest).size());
  animation_ = new BusyAnimation(picTest_);
  animation_->setGeometry(panes_->scale().toPixels(kToolbarAnimation));
  row->addWidget(picTest_, 0, Qt::AlignVCenter);
  coolbar_->hide();  // the menu row exists once PrepareToolbars has built it
  coolbar_->installEventFilter(this);

  // The design-time menu entries: the pop-up menus (hidden at load), the Test menu
  // (development mode) and the options item.
  mnuPopup_ = new QMenu(QStringLiteral("PopUpMenus"), this);
  mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
  // Alt+T: the menu bar's other entries have their letters; this one is shown as "Test".
  mnuTest_ = new QAction(QStringLiteral("&Test"), this);
  mnuTest_->setObjectName(QStringLiteral("mnuTest"));
  mnuTest_->setVisible(false);
  connect(mnuTest_, &QAction::triggered, this, &frmMain::mnuTest_Click);

  // Under "Araçlar", so that the proxy can be set.
  mnuOptions_ = new QAction(QStringLiteral("&Seçenekler..."), this);
  mnuOptions_->setObjectName(QStringLiteral("mnuOptions"));
  connect(mnuOptions_, &QAction::triggered, this, [this] {
    frmOptions dialog(store_, this);
    dialog.exec();
    core_->directoryNews().readSchedule();  // the newspapers' refresh hours
  });
}

// --- Load --------------------------------------------------------------------------

void frmMain::Form_Load() {
  mnuPopup_->menuAction()->setVisible(false);
  panes_->setInitialPane(paneBos());  // Systeminit
  LoadSettings();
  LocateControls();
  if (options_.hooks.bindDirectoryClient) options_.hooks.bindDirectoryClient(*this);
  ShowPane(paneSearchResult());

  // The fixture route (development mode), the engines and their ticks. What the loader
  // left out or could not compile is shown once, when the window is up.
  const QStringList shown = core_->loadEngines(firstRun_);
  if (!shown.isEmpty()) {
    QTimer::singleShot(0, this, [this, text = shown.join(QLatin1Char('\n'))] { prompts_->message(this, text); });
  }

  // History, saved searches and watches: a saved search fills the form and runs; a
  // watch's run is shown with its new hits marked.
  SearchMemory::Services memoryServices;
  memoryServices.currentRequest = [this] { return searchRequest(); };
  memoryServices.runRequest = [this](const SearchRequest& r) {
    txtAra()->setText(r.text);
    for (int i = 0; i < 3; ++i) optAND(i)->setChecked(searchModeForOption(i) == r.mode);
    if (const int at = ComboResultNum()->findText(QString::number(r.hitsPerEngine)); at >= 0)
      ComboResultNum()->setCurrentIndex(at);
    engines().setAllChecked(false);
    for (const QString& name : r.engines) engines().setChecked(name, true);
    cmdAra_Click();
  };
  memoryServices.showRun = [this](const WatchRun& run) {
    ResultList* list = ListSearchResult();
    list->model()->setRows(run.rows);
    list->model()->setNewAddresses(run.freshAddresses());
    list->filterModel()->setOnlyNew(true);
    ShowPane(paneSearchResult());
    if (isMinimized() || !isVisible()) showNormal();
    raise();
    activateWindow();
  };
  memory_ = new SearchMemory(store_, std::move(memoryServices), this);
  memory_->attachQueryBox(txtAra());
  // Where no tray balloon tells them (outside development mode, or a desktop without a
  // notification area), a watch's new hits are told on the desktop, and a click shows them.
  auto* notice = new DesktopNotice(this);
  connect(memory_, &SearchMemory::watchFoundNew, notice, [this, notice](const WatchRun& run) {
    if (trayAnnounces(options_.developmentMode)) return;
    notice->show(QStringLiteral("Turnavi: yeni sonuçlar"),
                 QStringLiteral("\"%1\" aramasında %2 yeni sonuç var.").arg(run.name).arg(run.fresh.size()),
                 [this] { memory_->showLastNewRun(); });
  });
  memory_->startWatching(core_->engineDocuments(), options_.developmentMode,
                         store_.read(turnavi::settings::kFileAccessEngines));
  if (options_.developmentMode && options_.hooks.attachTray) options_.hooks.attachTray(*this);
  PrepareToolbars();
  orderTabStops();

  // The busy clip, opened and not played. A missing or unreadable clip leaves the
  // animation empty; the program goes on without it.
  animation_->openClip(QFileInfo(options_.programFolder + QStringLiteral("/turnavi.gif")).absoluteFilePath());
  animation_->resetCount();
  bannerTimer_->start();
  loaded_ = true;
}

void frmMain::LoadSettings() {
  const TwipsScale& s = scale();
  const QRect screenPx = screen() ? screen()->geometry() : QRect(0, 0, 800, 600);
  const WindowSettings v = loadWindowSettings(store_, s.toTwipsX(screenPx.width()), s.toTwipsY(screenPx.height()));
  // The stored measures are the outer ones (frame included). Before the window is
  // shown the window manager's frame is not known: the window opens with the outer
  // size as its inner one and, once the frame is there, takes the inner size that
  // gives the stored outer one back (settleRestoredGeometry).
  restoredOuter_ = QRect(s.toPixelsX(v.left), s.toPixelsY(v.top), std::max(1, s.toPixelsX(v.width)),
                         std::max(1, s.toPixelsY(v.height)));
  // Off-screen, negative or larger than the screen (a screen that is gone, a hand-
  // edited value): brought into the available area of the screen it is on, else of
  // the primary one.
  if (QScreen* on = QGuiApplication::screenAt(restoredOuter_.center()) ? QGuiApplication::screenAt(restoredOuter_.center())
                                                                       : QGuiApplication::primaryScreen()) {
    const QRect area = on->availableGeometry();
    const TwRect fitted = fitIntoArea(
        {double(restoredOuter_.x()), double(restoredOuter_.y()), double(restoredOuter_.width()), double(restoredOuter_.height())},
        {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
    restoredOuter_ = QRect(int(fitted.left), int(fitted.top), int(fitted.width), int(fitted.height));
  }
  const QRect frame = frameGeometry();
  move(restoredOuter_.topLeft());
  resize(std::max(1, restoredOuter_.width() - (frame.width() - width())),
         std::max(1, restoredOuter_.height() - (frame.height() - height())));
  restorePending_ = !isVisible();
  // Link windows open at the size the last one had.
  const double linkW = store_.read(QStringLiteral("DeskTop"), QStringLiteral("LinkWidth")).toDouble();
  const double linkH = store_.read(QStringLiteral("DeskTop"), QStringLiteral("LinkHeight")).toDouble();
  if (linkW > 0 && linkH > 0) LinkWindow::setRememberedSize(QSize(s.toPixelsX(linkW), s.toPixelsY(linkH)));
  panes_->setSplitterLeft(v.barLeft);
  for (int i = 0; i < 3; ++i) ListSearchResult()->setColumnWidth(i, s.toPixelsX(v.columns[static_cast<size_t>(i)]));
  if (search_) search_->loadSettings();

  const SessionValues session = loadSessionValues(store_);
  userId_ = session.userId;
  firstRun_ = session.firstRun;
  versionTag_ = session.versionTag;
  moduleCode_ = session.moduleCode;
}

void frmMain::SaveSettings() {
  const TwipsScale& s = scale();
  WindowSettings v;
  const QRect f = frameGeometry();
  v.width = s.toTwipsX(f.width());
  v.height = s.toTwipsY(f.height());
  v.left = s.toTwipsX(f.x());
  v.top = s.toTwipsY(f.y());
  v.barLeft = rectOf(imgSplitter()).left;
  for (int i = 0; i < 3; ++i) v.columns[static_cast<size_t>(i)] = s.toTwipsX(ListSearchResult()->columnWidth(i));
  saveWindowSettings(store_, v, isMinimized(), checkedEngineNames());
  const QSize link = LinkWindow::rememberedSize();
  store_.write(QStringLiteral("DeskTop"), QStringLiteral("LinkWidth"), QString::number(s.toTwipsX(link.width())));
  store_.write(QStringLiteral("DeskTop"), QStringLiteral("LinkHeight"), QString::number(s.toTwipsY(link.height())));
  emit settingsSaved();
}

void frmMain::orderTabStops() {
  // Tab goes as the eye reads the window: the strip (easy-menu mode), the left pane
  // from its tabs down to its buttons, the splitter, then the result list from its
  // filter box to its rows. Without this the order is the one in which the parts were
  // made (the splitter before the tabs; the list's filter box never reached).
  QList<QWidget*> order{frameEasyMenu(), Tabs()->tabBar(), txtAra(), cmdAra()};
  for (int i = 0; i < 3; ++i) order << optAND(i);
  order << ComboResultNum() << tvSearchEngines() << cmdGetBaslik();
  if (auto* tree = tvGazetelerContainer()->findChild<QAbstractItemView*>()) order << tree;
  order << picDugme2() << picDugme() << imgSplitter();
  ResultList* list = ListSearchResult();
  order << list->filterBox() << list->mergeBox();
  if (auto* fresh = list->findChild<QCheckBox*>(QStringLiteral("chkYeni"))) order << fresh;
  order << list->view();
  // setTabOrder passes over a widget that takes no focus now (the pin button in the
  // normal arrangement): each takes part while the chain is made.
  QList<Qt::FocusPolicy> policies;
  for (QWidget* w : order) {
    policies << w->focusPolicy();
    if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::TabFocus);
  }
  for (qsizetype i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  for (qsizetype i = 0; i < order.size(); ++i) order[i]->setFocusPolicy(policies[i]);
}

QStringList frmMain::checkedEngineNames() const { return core_->engines().checkedNames(); }

void frmMain::LocateControls() {
  panes_->LocateControls();
  ListSearchResult()->setSort(0, false);
  searchPanel_->fillResultNumbers();
}

// --- Layout ------------------------------------------------------------------------

void frmMain::handleResize() {
  if (isMinimized()) return;
  const TwipsScale& s = scale();
  const QRect f = frameGeometry();
  const WindowSize want = enforceMinimumWindow({s.toTwipsX(f.width()), s.toTwipsY(f.height())});
  if (want.width != s.toTwipsX(f.width()) || want.height != s.toTwipsY(f.height())) {
    resize(s.toPixelsX(want.width) - (f.width() - width()), s.toPixelsY(want.height) - (f.height() - height()));
  }
  if (!coolbar_->isHidden()) coolbar_->setGeometry(0, 0, width(), coolbar_->sizeHint().height());
  if (CurrentPane()) panes_->layoutCurrentArrangement();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  settleRestoredGeometry();
  handleResize();
}

void frmMain::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  settleRestoredGeometry();
}

void frmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!restorePending_) return;
  settleRestoredGeometry();
  // A window manager that never frames the window: nothing to settle.
  QTimer::singleShot(3000, this, [this] { restorePending_ = false; });
}

void frmMain::settleRestoredGeometry() {
  if (!restorePending_ || !isVisible() || isMinimized() || isMaximized()) return;
  const QRect f = frameGeometry();
  if (f.size() == size()) return;  // the frame is not known yet
  restorePending_ = false;
  const QSize inner(std::max(1, restoredOuter_.width() - (f.width() - width())),
                    std::max(1, restoredOuter_.height() - (f.height() - height())));
  if (inner != size()) resize(inner);
  if (f.topLeft() != restoredOuter_.topLeft()) move(restoredOuter_.topLeft());
}

void frmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Coming back from minimised lays the window out again.
  if (event->type() == QEvent::WindowStateChange && !isMinimized() && loaded_) handleResize();
  // A new font (the desktop's, or its scale) changes what the left pane's content needs:
  // laid out again once every child has taken the font.
  if (event->type() == QEvent::FontChange && loaded_)
    QTimer::singleShot(0, this, [this] {
      if (loaded_) handleResize();
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == coolbar_ && event->type() == QEvent::Resize && loaded_) {
    // The menu row's layout changed: lay the window out again.
    const auto* re = static_cast<QResizeEvent*>(event);
    if (re->size().height() != re->oldSize().height()) handleResize();
  }
  return QWidget::eventFilter(watched, event);
}

// --- Tabs --------------------------------------------------------------------------

void frmMain::selectTab(const QString& key) {
  QTabWidget* tabs = Tabs();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabBar()->tabData(i).toString() == key) tabs->setCurrentIndex(i);
}

void frmMain::Tabs_BeforeClick(const QString& oldKey) {
  if (oldKey == kTabNewspapers) {
    tvGazetelerContainer()->hide();
    cmdGetBaslik()->hide();
  } else if (oldKey == kTabSearch) {
    frameArama()->hide();
  }
}

void frmMain::Tabs_Click() {
  const QString key = Tabs()->tabBar()->tabData(Tabs()->currentIndex()).toString();
  currentTabKey_ = key;
  MyPane* pane = nullptr;
  if (key == kTabNewspapers) {
    moduleCode_ = QString::fromUtf16(kModuleNewspapers);
    tvGazetelerContainer()->show();
    cmdGetBaslik()->show();
    if (!gazetelerRequested_) {
      // A directory a background refresh brought is shown as it is.
      if (!core_->directory().GazetelerDocument()) actGetBaslik_->trigger();
      gazetelerRequested_ = true;
    }
    pane = paneBos();
  } else if (key == kTabSearch) {
    moduleCode_ = QString::fromUtf16(kModuleSearch);
    frameArama()->show();
    pane = paneSearchResult();
  } else {
    return;
  }
  ShowPane(pane);
}

// --- Search panel ------------------------------------------------------------------

QLineEdit* frmMain::txtAra() const { return searchPanel_->txtAra(); }
QPushButton* frmMain::cmdAra() const { return searchPanel_->cmdAra(); }
QRadioButton* frmMain::optAND(int i) const { return searchPanel_->optAND(i); }
QComboBox* frmMain::ComboResultNum() const { return searchPanel_->ComboResultNum(); }
QTreeView* frmMain::tvSearchEngines() const { return searchPanel_->tvSearchEngines(); }

SearchRequest frmMain::searchRequest() const { return searchPanel_->searchRequest(checkedEngineNames()); }

void frmMain::cmdAra_Click() {
  if (search_->run(searchRequest())) {
    if (memory_) memory_->searched(txtAra()->text());
    ListSearchResult()->model()->setNewAddresses({});
    ListSearchResult()->filterModel()->setOnlyNew(false);
    return;
  }
  // No engine ticked: nothing was started. Say so, and put the focus on the engine
  // list, where engines are chosen.
  tvSearchEngines()->setFocus();
  prompts_->message(this, kNoEngineChosenText);
}

frmSearch* frmMain::searchWindow() const { return search_ ? search_->window() : nullptr; }

// --- Result view -------------------------------------------------------------------

ResultList* frmMain::ListSearchResult() const { return resultView_->list(); }
int frmMain::ExportScope() const { return resultView_->ExportScope(); }
QMenu* frmMain::pResults() const { return resultView_->pResults(); }

// --- Menu --------------------------------------------------------------------------

void frmMain::PrepareToolbars() {
  if (menu_.count() > 0) return;
  buildMainMenu(menu_, turnavi::deployment::partnerPortalHost);
  // The menu bar from the model: each child under the menu made for its parent.
  std::function<void(QMenu*, int)> addChildren = [&](QMenu* into, int parent) {
    for (int index : menu_.children(parent)) {
      const MenuItem& item = menu_.item(index);
      if (item.isSeparator()) {
        into->addSeparator();
      } else if (!menu_.children(index).isEmpty()) {
        QMenu* sub = into->addMenu(item.caption);
        sub->menuAction()->setObjectName(item.key);
        addChildren(sub, index);
      } else {
        QAction* a = into->addAction(item.caption);
        a->setObjectName(item.key);
        a->setEnabled(item.enabled);
        connect(a, &QAction::triggered, this, [this, index] { menuClick(index); });
      }
    }
  };
  for (int top : menu_.children(0)) {
    QMenu* m = tbrMenu_->addMenu(menu_.item(top).caption);
    m->menuAction()->setObjectName(menu_.key(top));
    addChildren(m, top);
    if (menu_.key(top) == QLatin1String("mnuToolsTOP")) m->addAction(mnuOptions_);
  }
  if (memory_) tbrMenu_->addMenu(memory_->createMenu(tbrMenu_));
  tbrMenu_->addAction(mnuPopup_->menuAction());
  tbrMenu_->addAction(mnuTest_);
  coolbar_->show();
  handleResize();
}

void frmMain::menuClick(int itemNumber) {
  const MenuCommand command = commandForKey(menu_.key(itemNumber));
  switch (command) {
    case MenuCommand::WebHelp:
    case MenuCommand::Faq:
    case MenuCommand::WebTurnavi:
    case MenuCommand::WebMaker:
    case MenuCommand::Portal:
      OpenUrlinBrowser(addressForCommand(command), true);
      break;
    case MenuCommand::About:
      showAbout();
      break;
    case MenuCommand::SaveAllLinks:
      resultView_->ExportLinks(turnavi::ExportAllRows, store_, txtAra()->text());
      break;
    case MenuCommand::SaveChecked:
      resultView_->ExportLinks(turnavi::ExportCheckedRows, store_, txtAra()->text());
      break;
    case MenuCommand::EngineStatus:
      search_->showEngineStatus();
      break;
    case MenuCommand::Exit:
      SaveSettings();
      exitProgram();
      break;
    case MenuCommand::None:
      break;
  }
}

void frmMain::mnuTest_Click() { registerAutoStartAsked(this, *prompts_); }

void frmMain::showAbout() { showAboutBox(this); }

// --- Busy animation ----------------------------------------------------------------

void frmMain::AnimStart() { core_->beginBusy(); }
void frmMain::AnimStop() { core_->endBusy(); }

// --- Browser and banner ------------------------------------------------------------

bool frmMain::MayOpenInBrowser(const QString& url) {
  if (transfer::CheckWebAddress(url).verdict != transfer::WebAddress::Refused) return true;
  setWindowTitle(QStringLiteral("Turnavi  ") + transfer::RefusedAddressText(url));
  return false;
}

void frmMain::OpenUrlinBrowser(const QString& url, bool newWindow) {
  if (!MayOpenInBrowser(url)) return;
  webBrowser_->navigate(url, newWindow ? QStringLiteral("_blank") : QStringLiteral("Turnavi"));
}

void frmMain::openArticle(const QString& url) {
  // An address that is not a web address is refused with a status text; nothing
  // changes on screen otherwise.
  if (!MayOpenInBrowser(url)) return;
  ShowPane(paneBrowser());
  if (EasyMenuMode()) paneSolMenu()->hide();
  // An article without an address shows the browser pane and nothing in it.
  if (!url.isEmpty()) WebBrowser()->navigate(url);
}

void frmMain::BannerTimer_Timer() {
  const int n = bannerRandomNumber(options_.random());
  bannerBrowser_->navigate(bannerAddress(bannerUrl_, n, userId_, versionTag_, moduleCode_));
}

// --- Closing -----------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    // Query-unload: stop the directory download; closing is never refused.
    if (transfer::TransferChannel* pool = core_->channels().InetPool(0)) pool->Cancel();
    bannerTimer_->stop();
    // Unload.
    SaveSettings();
    exitProgram();
  }
  event->accept();
}

void frmMain::exitProgram() {
  if (exiting_) return;
  exiting_ = true;
  // Every other window of the program first, then this one (whose own unload runs
  // when it was not closed yet).
  const QWidgetList windows = QApplication::topLevelWidgets();
  QList<QPointer<QWidget>> others;
  for (QWidget* w : windows)
    if (w != this && w->isWindow() && !qobject_cast<QMenu*>(w)) others.append(w);
  for (const QPointer<QWidget>& w : others)
    if (w) w->close();
  if (!unloaded_) close();
  emit programExited();
}

}  // namespace turnavi::mainwindow
