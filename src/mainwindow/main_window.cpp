// The main window; see main_window.h.
#include "mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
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

#include "core/deployment.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/user_identity.h"
#include "mainwindow/artwork.h"
#include "mainwindow/autostart_command.h"
#include "mainwindow/banner.h"
#include "mainwindow/link_window.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/export_links.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/pane.h"
#include "mainwindow/prompts.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_progress.h"
#include "mainwindow/splash.h"
#include "mainwindow/web_browser.h"
#include "mainwindow/window_settings.h"
#include "search/engine_loader.h"
#include "search/link_export.h"
#include "search/search_engines.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"
#include "transfer/web_address.h"

namespace turnavi::mainwindow {

namespace {

const QString kTabSearch = QStringLiteral("arama");
const QString kTabNewspapers = QStringLiteral("gazeteler");

// Design places (twips) of the controls the layout moves.
constexpr TwRect kPaneSolMenu{0, 480, 4335, 7455};
constexpr TwRect kPicDugme2{3840, 120, 255, 255};
constexpr TwRect kPicDugme{3480, 120, 255, 255};
constexpr TwRect kTabs{120, 360, 3135, 6135};
constexpr TwRect kTvGazeteler{360, 1320, 1815, 2055};
constexpr TwRect kFrameArama{1320, 0, 3015, 6855};
constexpr TwRect kCmdGetBaslik{360, 960, 1095, 255};
constexpr TwRect kImgSplitter{4440, 840, 135, 3255};
constexpr TwRect kPicSplitter{4680, 1200, 210, 4800};
constexpr TwRect kPaneEasyMenu{7800, 5280, 135, 2655};
constexpr TwRect kFrameEasyMenu{0, 0, 135, 855};
constexpr TwRect kPaneBanner{4920, 840, 3615, 1095};
constexpr TwRect kBannerBrowser{0, 0, 1815, 615};
constexpr TwRect kListSearchResult{150, 120, 3000, 2000};
constexpr TwRect kPicTest{0, 0, 420, 405};
constexpr TwRect kToolbarAnimation{60, 45, 255, 255};

// The search panel keeps this margin inside the tab strip's page.
constexpr double kFrameAramaMargin = 150;

// The tab strip of the left pane. A narrow pane shortens the captions ("Ar…") instead
// of scrolling a tab out of reach behind arrows: every tab stays on the strip at every
// width, and the whole captions come back when the pane is wide again.
class FittingTabBar : public QTabBar {
 public:
  explicit FittingTabBar(QTabWidget* tabs) : QTabBar(tabs), tabs_(tabs) {
    setObjectName(QStringLiteral("TabsBar"));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    tabs->installEventFilter(this);
  }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    if (count() > 0) {
      // An equal share of the tab widget's width at most (its frame's corners aside).
      const int share = std::max(1, (tabs_->width() - 4) / count());
      size.setWidth(std::min(size.width(), share));
    }
    return size;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The shares follow the tab widget's width: lay the tabs out again.
    if (watched == tabs_ && event->type() == QEvent::Resize) setElideMode(elideMode());
    return QTabBar::eventFilter(watched, event);
  }

 private:
  QTabWidget* tabs_;
};

class FittingTabWidget : public QTabWidget {
 public:
  explicit FittingTabWidget(QWidget* parent) : QTabWidget(parent) { setTabBar(new FittingTabBar(this)); }
};

}  // namespace

frmMain::frmMain(SettingsStore& store, MainWindowOptions options, QWidget* parent)
    : QWidget(parent), store_(store), options_(std::move(options)) {
  setObjectName(QStringLiteral("frmMain"));
  prompts_ = options_.prompts ? options_.prompts : &systemPrompts();
  if (!options_.browserFactory) options_.browserFactory = &makeWebBrowser;
  if (!options_.clockMs) options_.clockMs = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); };
  if (!options_.random) options_.random = [] { return QRandomGenerator::global()->generateDouble(); };
  place_.setScale(TwipsScale::fromScreen(screen()));
  // The caption until the browser reports a status text.
  setWindowTitle(QStringLiteral("   Turnavi   ") + turnavi::deployment::productSiteHost);
  setWindowIcon(artwork::programIcon());

  channels_ = std::make_unique<transfer::TransferChannels>(this);
  engines_ = std::make_unique<SearchEngineModel>();

  buildPanes();
  buildLeftPane();
  buildSearchPanel();
  buildMenuRow();
  connectPaneFitting();

  // Stacking where controls overlap: the left pane over the content panes (easy-menu
  // mode shows it over them), the ghost bar over the splitter, the hover strip on top.
  paneSolMenu_->raise();
  imgSplitter_->raise();
  picSplitter_->raise();
  paneEasyMenu_->raise();
  coolbar_->raise();

  search_ = std::make_unique<SearchController>(*this);

  bannerTimer_ = new QTimer(this);
  bannerTimer_->setObjectName(QStringLiteral("BannerTimer"));
  bannerTimer_->setInterval(kBannerIntervalMs);
  connect(bannerTimer_, &QTimer::timeout, this, &frmMain::BannerTimer_Timer);

  currentTabKey_ = kTabSearch;
}

frmMain::~frmMain() {
  // The progress window is a window of its own: it goes with the main window.
  if (frmSearch* w = searchWindow()) delete w;
}

// --- Construction -----------------------------------------------------------------

void frmMain::buildPanes() {
  auto makePane = [this](const char* name) {
    auto* p = new MyPane(QString::fromLatin1(name), this);
    p->hide();
    return p;
  };
  paneSolMenu_ = makePane("paneSolMenu");
  paneSolMenu_->show();
  paneSolMenu_->installEventFilter(this);  // the easy-menu overlay's leaving
  place_.place(paneSolMenu_, kPaneSolMenu);
  paneEasyMenu_ = makePane("paneEasyMenu");
  place_.place(paneEasyMenu_, kPaneEasyMenu);
  paneBanner_ = makePane("paneBanner");
  paneBanner_->show();
  place_.place(paneBanner_, kPaneBanner);
  paneBos_ = makePane("paneBos");
  paneSearchResult_ = makePane("paneSearchResult");
  paneBrowser_ = makePane("paneBrowser");
  for (MyPane* p : {paneBos_, paneSearchResult_, paneBrowser_})
    place_.place(p, {0, 0, MyPane::kDefaultWidth, MyPane::kDefaultHeight});

  imgSplitter_ = new QFrame(this);
  imgSplitter_->setObjectName(QStringLiteral("imgSplitter"));
  imgSplitter_->setCursor(Qt::SplitHCursor);
  imgSplitter_->installEventFilter(this);
  place_.place(imgSplitter_, kImgSplitter);

  picSplitter_ = new QWidget(this);
  picSplitter_->setObjectName(QStringLiteral("picSplitter"));
  picSplitter_->setAutoFillBackground(true);
  QPalette gray = picSplitter_->palette();
  gray.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  picSplitter_->setPalette(gray);
  picSplitter_->hide();
  place_.place(picSplitter_, kPicSplitter);

  frameEasyMenu_ = new QFrame(paneEasyMenu_);
  frameEasyMenu_->setObjectName(QStringLiteral("frameEasyMenu"));
  frameEasyMenu_->setMouseTracking(true);
  frameEasyMenu_->setAutoFillBackground(true);
  QPalette strip = frameEasyMenu_->palette();
  strip.setColor(QPalette::Window, QColor(0x1f, 0x3c, 0x73));
  frameEasyMenu_->setPalette(strip);
  frameEasyMenu_->setToolTip(QStringLiteral("Menü"));
  frameEasyMenu_->installEventFilter(this);
  place_.place(frameEasyMenu_, kFrameEasyMenu);

  bannerBrowser_ = options_.browserFactory(QStringLiteral("BannerBrowser"), paneBanner_);
  bannerBrowser_->setParent(this);
  place_.place(bannerBrowser_->view(), kBannerBrowser);

  text1_ = new QPlainTextEdit(paneBos_);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setEnabled(false);
  place_.place(text1_, {0, 0, 1815, 615});

  list_ = new ResultList(paneSearchResult_);
  place_.place(list_, kListSearchResult);
  connect(list_, &ResultList::openRequested, this, [this](const QString& url) { OpenUrlinBrowser(url, false); });
  connect(list_, &ResultList::contextMenuRequested, this, [this](const QPoint& pos) { pResults_->popup(pos); });

  webBrowser_ = options_.browserFactory(QStringLiteral("WebBrowser"), paneBrowser_);
  webBrowser_->setParent(this);
  place_.place(webBrowser_->view(), {0, 0, 1815, 615});
  // The caption follows the status text of the article browser only.
  connect(webBrowser_, &Browser::statusTextChange, this,
          [this](const QString& text) { setWindowTitle(QStringLiteral("Turnavi  ") + text); });
}

void frmMain::buildLeftPane() {
  tabs_ = new FittingTabWidget(paneSolMenu_);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->addTab(new QWidget, QStringLiteral("Arama"));
  tabs_->addTab(new QWidget, QStringLiteral("Gazeteler"));
  tabs_->tabBar()->setTabData(0, kTabSearch);
  tabs_->tabBar()->setTabData(1, kTabNewspapers);
  place_.place(tabs_, kTabs);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
    Tabs_BeforeClick(currentTabKey_);
    Tabs_Click();
  });

  tvGazeteler_ = new QWidget(paneSolMenu_);
  tvGazeteler_->setObjectName(QStringLiteral("tvGazeteler"));
  auto* treeLayout = new QVBoxLayout(tvGazeteler_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  tvGazeteler_->hide();
  place_.place(tvGazeteler_, kTvGazeteler);

  frameArama_ = new QWidget(paneSolMenu_);
  frameArama_->setObjectName(QStringLiteral("frameArama"));
  place_.place(frameArama_, kFrameArama);

  cmdGetBaslik_ = new QPushButton(QStringLiteral("Baslıkları Al"), paneSolMenu_);
  cmdGetBaslik_->setObjectName(QStringLiteral("cmdGetBaslik"));
  cmdGetBaslik_->hide();
  place_.place(cmdGetBaslik_, grownToContent(place_.scale(), cmdGetBaslik_, kCmdGetBaslik));
  connect(cmdGetBaslik_, &QPushButton::clicked, this, [this] {
    if (getBaslikHandler_) getBaslikHandler_();
  });

  auto makeButton = [this](const char* name, const QPixmap& pm, const QString& tip) {
    auto* b = new QToolButton(paneSolMenu_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    // Opaque: the collapse button lies over the pin button and must hide it.
    b->setAutoFillBackground(true);
    b->setIcon(QIcon(pm));
    b->setToolTip(tip);
    return b;
  };
  const int side = place_.scale().toPixelsX(255);
  picDugme_ = makeButton("picDugme", artwork::pinButton(side), QStringLiteral("Menüyü sabitle"));
  place_.place(picDugme_, kPicDugme);
  picDugme2_ = makeButton("picDugme2", artwork::collapseButton(side), QStringLiteral("Menüyü gizle"));
  place_.place(picDugme2_, kPicDugme2);
  picDugme2_->raise();  // the collapse button lies over the pin button
  connect(picDugme_, &QToolButton::clicked, this, &frmMain::picDugme_Click);
  connect(picDugme2_, &QToolButton::clicked, this, &frmMain::picDugme2_Click);
}

void frmMain::buildSearchPanel() {
  auto* layout = new QVBoxLayout(frameArama_);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* row = new QHBoxLayout;
  txtAra_ = new QLineEdit(frameArama_);
  txtAra_->setObjectName(QStringLiteral("txtAra"));
  txtAra_->setPlaceholderText(QStringLiteral("Aranacak kelimeler"));
  cmdAra_ = new QPushButton(QStringLiteral("&Ara"), frameArama_);
  cmdAra_->setObjectName(QStringLiteral("cmdAra"));
  row->addWidget(txtAra_, 1);
  row->addWidget(cmdAra_);
  layout->addLayout(row);
  // Enter in the query box runs the search command, whether or not the button is
  // enabled.
  connect(txtAra_, &QLineEdit::returnPressed, this, &frmMain::cmdAra_Click);
  connect(cmdAra_, &QPushButton::clicked, this, &frmMain::cmdAra_Click);

  const char* captions[3] = {"Butun Kelimeleri ara", "Herhangi biri", "Tam sırasıyla ara"};
  for (int i = 0; i < 3; ++i) {
    optAND_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frameArama_);
    optAND_[i]->setObjectName(QStringLiteral("optAND%1").arg(i));
    layout->addWidget(optAND_[i]);
  }
  optAND_[0]->setChecked(true);
  optAND_[2]->hide();  // the ordered mode is never offered

  label1_ = new QLabel(QStringLiteral("Motor başına sonuç adedi"), frameArama_);
  label1_->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(label1_);
  comboResultNum_ = new QComboBox(frameArama_);
  comboResultNum_->setObjectName(QStringLiteral("ComboResultNum"));
  comboResultNum_->setEditable(false);
  layout->addWidget(comboResultNum_);

  tvSearchEngines_ = new QTreeView(frameArama_);
  tvSearchEngines_->setObjectName(QStringLiteral("tvSearchEngines"));
  tvSearchEngines_->setModel(engines_.get());
  tvSearchEngines_->setHeaderHidden(true);
  tvSearchEngines_->setRootIsDecorated(false);
  tvSearchEngines_->setUniformRowHeights(true);
  layout->addWidget(tvSearchEngines_, 1);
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
  picTest_->setFixedSize(place_.scale().toPixels(kPicTest).size());
  animation_ = new BusyAnimation(picTest_);
  animation_->setGeometry(place_.scale().toPixels(kToolbarAnimation));
  row->addWidget(picTest_, 0, Qt::AlignVCenter);
  coolbar_->hide();  // the menu row exists once PrepareToolbars has built it
  coolbar_->installEventFilter(this);

  // The design-time menu entries: the pop-up menus (hidden at load), the Test menu
  // (development mode) and the options item.
  mnuPopup_ = new QMenu(QStringLiteral("PopUpMenus"), this);
  mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
  pResults_ = mnuPopup_->addMenu(QStringLiteral("Results"));
  pResults_->setObjectName(QStringLiteral("pResults"));
  QAction* open = pResults_->addAction(QStringLiteral("Linki aç"));
  open->setObjectName(QStringLiteral("mnuOpenLink"));
  QAction* openNew = pResults_->addAction(QStringLiteral("Linki yeni pencerede aç"));
  openNew->setObjectName(QStringLiteral("mnuOpenLinkNewWindow"));
  connect(open, &QAction::triggered, this, [this] { openSelectedResult(false); });
  connect(openNew, &QAction::triggered, this, [this] { openSelectedResult(true); });
  QAction* copy = pResults_->addAction(QStringLiteral("Adresi kopyala"));
  copy->setObjectName(QStringLiteral("mnuCopyLink"));
  connect(copy, &QAction::triggered, list_, &ResultList::copySelectedAddress);

  mnuTest_ = new QAction(QStringLiteral("Test"), this);
  mnuTest_->setObjectName(QStringLiteral("mnuTest"));
  mnuTest_->setVisible(false);
  connect(mnuTest_, &QAction::triggered, this, &frmMain::mnuTest_Click);

  // Under "Araçlar", so that the proxy can be set.
  mnuOptions_ = new QAction(QStringLiteral("&Seçenekler..."), this);
  mnuOptions_->setObjectName(QStringLiteral("mnuOptions"));
  connect(mnuOptions_, &QAction::triggered, this, [this] {
    frmOptions dialog(store_, this);
    dialog.exec();
  });
}

void frmMain::connectPaneFitting() {
  // The left pane: tab strip, newspapers tree, the two picture buttons, and the search
  // panel kept inside the tab strip's page.
  auto leftChildren = [this] {
    return LeftPaneChildren{place_.rect(tabs_), place_.rect(tvGazeteler_), place_.rect(picDugme_),
                            place_.rect(picDugme2_)};
  };
  auto applyLeft = [this](const LeftPaneChildren& c) {
    place_.place(tabs_, c.tabs);
    place_.place(tvGazeteler_, c.tree);
    place_.place(picDugme_, c.pin);
    place_.place(picDugme2_, c.collapse);
    TwRect f = place_.rect(frameArama_);
    f.width = c.tabs.left + c.tabs.width - f.left - kFrameAramaMargin;
    f.height = c.tabs.top + c.tabs.height - f.top - kFrameAramaMargin;
    place_.place(frameArama_, f);
  };
  connect(paneSolMenu_, &MyPane::SizeWidth, this, [=](int s) {
    LeftPaneChildren c = leftChildren();
    fitLeftPaneWidth(c, s);
    applyLeft(c);
  });
  connect(paneSolMenu_, &MyPane::SizeHeight, this, [=](int s) {
    LeftPaneChildren c = leftChildren();
    fitLeftPaneHeight(c, s);
    applyLeft(c);
  });

  auto fit = [this](MyPane* pane, QWidget* child, void (*w)(TwRect&, double), void (*h)(TwRect&, double)) {
    connect(pane, &MyPane::SizeWidth, this, [this, child, w](int s) {
      TwRect r = place_.rect(child);
      w(r, s);
      place_.place(child, r);
    });
    connect(pane, &MyPane::SizeHeight, this, [this, child, h](int s) {
      TwRect r = place_.rect(child);
      h(r, s);
      place_.place(child, r);
    });
  };
  fit(paneEasyMenu_, frameEasyMenu_, &fitFillWidth, &fitFillHeight);
  fit(paneBanner_, bannerBrowser_->view(), &fitBannerWidth, &fitBannerHeight);
  fit(paneBos_, text1_, &fitFillWidth, &fitFillHeight);
  fit(paneSearchResult_, list_, &fitResultListWidth, &fitResultListHeight);
  fit(paneBrowser_, webBrowser_->view(), &fitBrowserWidth, &fitBrowserHeight);
  connect(paneSearchResult_, &MyPane::Paint, list_->viewport(), qOverload<>(&QWidget::update));
}

// --- Load --------------------------------------------------------------------------

void frmMain::Form_Load() {
  mnuPopup_->menuAction()->setVisible(false);
  currentPane_ = paneBos_;  // Systeminit
  LoadSettings();
  LocateControls();
  if (options_.hooks.bindDirectoryClient) options_.hooks.bindDirectoryClient(*this);
  ShowPane(paneSearchResult_);

  // Development mode: https requests reach the sample pages of the local test server.
  if (options_.developmentMode) {
    const QUrl devServer(QStringLiteral("http://") + turnavi::deployment::devServerHost);
    channels_->RouteSecureToFixtures(QHostAddress::LocalHost, static_cast<quint16>(devServer.port(8080)));
  }
  // LoadSearchEngines: the engines, their channels and script hosts, the ticks. A test's
  // own document replaces every document of the run mode.
  const std::vector<EngineDocument> documents =
      options_.searchEnginesText.isEmpty() ? SearchEngineDocuments(options_.developmentMode)
                                           : std::vector<EngineDocument>{{options_.searchEnginesText, QString(), true}};
  const EngineLoadReport report =
      LoadSearchEngines(*engines_, *channels_, documents, firstRun_, store_.read(turnavi::settings::kEngines),
                        store_.read(turnavi::settings::kFileAccessEngines));
  // The ticks are stored as soon as they change, and the first run's at once, so that
  // they survive an end without a normal close.
  if (firstRun_) saveCheckedEngines(store_, engines_->checkedNames());
  connect(engines_.get(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
              saveCheckedEngines(store_, engines_->checkedNames());
          });
  // What the loader left out or could not compile is shown once, when the window is
  // up: everything in development mode, the problems of the user's own engine files in
  // every mode (the user put them there and would otherwise never learn why an engine
  // is missing).
  const QStringList shown = options_.developmentMode ? report.problems : report.userProblems;
  if (!shown.isEmpty()) {
    QTimer::singleShot(0, this, [this, text = shown.join(QLatin1Char('\n'))] { prompts_->message(this, text); });
  }

  if (options_.developmentMode && options_.hooks.attachTray) options_.hooks.attachTray(*this);
  PrepareToolbars();

  // The busy clip, opened and not played. A missing or unreadable clip leaves the
  // animation empty; the program goes on without it.
  animation_->openClip(QFileInfo(options_.programFolder + QStringLiteral("/turnavi.gif")).absoluteFilePath());
  animation_->resetCount();
  bannerTimer_->start();
  loaded_ = true;
}

void frmMain::LoadSettings() {
  const TwipsScale& s = place_.scale();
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
  place_.setLeft(imgSplitter_, v.barLeft);
  for (int i = 0; i < 3; ++i) list_->setColumnWidth(i, s.toPixelsX(v.columns[static_cast<size_t>(i)]));
  if (search_) search_->loadSettings();

  const SessionValues session = loadSessionValues(store_);
  userId_ = session.userId;
  firstRun_ = session.firstRun;
  versionTag_ = session.versionTag;
  moduleCode_ = session.moduleCode;
}

void frmMain::SaveSettings() {
  const TwipsScale& s = place_.scale();
  WindowSettings v;
  const QRect f = frameGeometry();
  v.width = s.toTwipsX(f.width());
  v.height = s.toTwipsY(f.height());
  v.left = s.toTwipsX(f.x());
  v.top = s.toTwipsY(f.y());
  v.barLeft = place_.rect(imgSplitter_).left;
  for (int i = 0; i < 3; ++i) v.columns[static_cast<size_t>(i)] = s.toTwipsX(list_->columnWidth(i));
  saveWindowSettings(store_, v, isMinimized(), checkedEngineNames());
  const QSize link = LinkWindow::rememberedSize();
  store_.write(QStringLiteral("DeskTop"), QStringLiteral("LinkWidth"), QString::number(s.toTwipsX(link.width())));
  store_.write(QStringLiteral("DeskTop"), QStringLiteral("LinkHeight"), QString::number(s.toTwipsY(link.height())));
  emit settingsSaved();
}

QStringList frmMain::checkedEngineNames() const { return engines_->checkedNames(); }

void frmMain::LocateControls() {
  place_.setLeft(tvGazeteler_, 360);
  place_.setTop(tvGazeteler_, 1320);
  TwRect f = place_.rect(frameArama_);
  f.left = 320;
  f.top = 800;
  // Fitted inside the tab strip's page (the panel's own controls follow its size).
  const TwRect t = place_.rect(tabs_);
  f.width = t.left + t.width - f.left - kFrameAramaMargin;
  f.height = t.top + t.height - f.top - kFrameAramaMargin;
  place_.place(frameArama_, f);
  list_->setSort(0, false);
  comboResultNum_->clear();
  comboResultNum_->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")});
  comboResultNum_->setCurrentIndex(0);
  place_.setHeight(paneBanner_, 1105);
}

// --- Layout ------------------------------------------------------------------------

WindowMeasures frmMain::measures() const {
  const TwipsScale& s = place_.scale();
  WindowMeasures m;
  m.width = s.toTwipsX(frameGeometry().width());
  m.clientHeight = s.toTwipsY(height());
  m.top = coolbar_->isHidden() ? 0 : s.toTwipsY(coolbar_->height());
  m.splitterWidth = place_.rect(imgSplitter_).width;
  m.bannerHeight = place_.rect(paneBanner_).height;
  return m;
}

void frmMain::SizeControls(double& x) {
  picDugme2_->setVisible(true);
  const NormalArrangement a = sizeControls(measures(), x);
  x = a.splitterX;
  place_.place(paneSolMenu_, a.leftPane);
  place_.place(imgSplitter_, a.splitter);
  if (currentPane_) place_.place(currentPane_, a.content);
  place_.place(paneBanner_, a.banner);
}

void frmMain::EasyMenuSizeControls() {
  picDugme2_->setVisible(false);
  imgSplitter_->setVisible(false);
  paneEasyMenu_->setVisible(true);
  const EasyMenuArrangement a = easyMenuSizeControls(measures());
  place_.place(paneEasyMenu_, a.strip);
  if (currentPane_) place_.place(currentPane_, a.content);
  place_.place(paneBanner_, a.banner);
}

void frmMain::layoutCurrentArrangement() {
  if (easyMenuMode_) {
    EasyMenuSizeControls();
  } else {
    double x = place_.rect(imgSplitter_).left;
    SizeControls(x);
  }
}

void frmMain::ShowPane(MyPane* pane) {
  if (!pane) return;
  if (currentPane_ && pane->Name() == currentPane_->Name()) return;
  if (currentPane_) currentPane_->hide();
  currentPane_ = pane;
  pane->show();
  layoutCurrentArrangement();
}

void frmMain::handleResize() {
  if (isMinimized()) return;
  const TwipsScale& s = place_.scale();
  const QRect f = frameGeometry();
  const WindowSize want = enforceMinimumWindow({s.toTwipsX(f.width()), s.toTwipsY(f.height())});
  if (want.width != s.toTwipsX(f.width()) || want.height != s.toTwipsY(f.height())) {
    resize(s.toPixelsX(want.width) - (f.width() - width()), s.toPixelsY(want.height) - (f.height() - height()));
  }
  if (!coolbar_->isHidden()) coolbar_->setGeometry(0, 0, width(), coolbar_->sizeHint().height());
  if (currentPane_) layoutCurrentArrangement();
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
}

void frmMain::imgSplitter_MouseDown() {
  const TwRect r = place_.rect(imgSplitter_);
  place_.place(picSplitter_, {r.left, r.top, r.width, r.height - 20});
  picSplitter_->show();
  picSplitter_->raise();
  splitterMoving_ = true;
}

void frmMain::imgSplitter_MouseMove(double x) {
  if (!splitterMoving_) return;
  place_.setLeft(picSplitter_, ghostBarLeft(measures().width, place_.rect(imgSplitter_).left, x));
}

void frmMain::imgSplitter_MouseUp() {
  double x = place_.rect(picSplitter_).left;
  SizeControls(x);
  picSplitter_->hide();
  splitterMoving_ = false;
}

void frmMain::picDugme2_Click() {
  paneSolMenu_->hide();
  imgSplitter_->hide();
  easyMenuMode_ = true;
  EasyMenuSizeControls();
}

void frmMain::picDugme_Click() {
  easyMenuMode_ = false;
  imgSplitter_->show();
  paneEasyMenu_->hide();
  paneSolMenu_->show();
  double x = place_.rect(imgSplitter_).left;
  SizeControls(x);
}

void frmMain::frameEasyMenu_MouseMove() {
  const double now = options_.clockMs();
  if (!easyMenuToggleAllowed(now, lastEasyMenuToggle_)) return;
  paneSolMenu_->setVisible(!paneSolMenu_->isVisibleTo(this));
  lastEasyMenuToggle_ = now;
  const WindowMeasures m = measures();
  place_.setTop(paneSolMenu_, m.top);
  place_.setHeight(paneSolMenu_, m.clientHeight - m.top);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgSplitter_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        imgSplitter_MouseDown();
        return true;
      case QEvent::MouseMove:
        imgSplitter_MouseMove(place_.scale().toTwipsX(
            static_cast<int>(static_cast<QMouseEvent*>(event)->position().x())));
        return true;
      case QEvent::MouseButtonRelease:
        if (splitterMoving_) imgSplitter_MouseUp();
        return true;
      default:
        break;
    }
  } else if (watched == frameEasyMenu_ && event->type() == QEvent::MouseMove) {
    frameEasyMenu_MouseMove();
  } else if (watched == paneSolMenu_ && event->type() == QEvent::Leave && easyMenuMode_) {
    // The overlay goes when the pointer leaves it for the content; not for a pop-up or
    // dialog of its own, nor for the strip (whose hover toggles it).
    const QPoint at = QCursor::pos();
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget() &&
        !paneSolMenu_->rect().contains(paneSolMenu_->mapFromGlobal(at)) &&
        !paneEasyMenu_->rect().contains(paneEasyMenu_->mapFromGlobal(at)))
      paneSolMenu_->hide();
  } else if (watched == coolbar_ && event->type() == QEvent::Resize && loaded_) {
    // The menu row's layout changed: lay the window out again.
    const auto* re = static_cast<QResizeEvent*>(event);
    if (re->size().height() != re->oldSize().height()) handleResize();
  }
  return QWidget::eventFilter(watched, event);
}

// --- Tabs --------------------------------------------------------------------------

void frmMain::selectTab(const QString& key) {
  for (int i = 0; i < tabs_->count(); ++i)
    if (tabs_->tabBar()->tabData(i).toString() == key) tabs_->setCurrentIndex(i);
}

void frmMain::Tabs_BeforeClick(const QString& oldKey) {
  if (oldKey == kTabNewspapers) {
    tvGazeteler_->hide();
    cmdGetBaslik_->hide();
  } else if (oldKey == kTabSearch) {
    frameArama_->hide();
  }
}

void frmMain::Tabs_Click() {
  const QString key = tabs_->tabBar()->tabData(tabs_->currentIndex()).toString();
  currentTabKey_ = key;
  MyPane* pane = nullptr;
  if (key == kTabNewspapers) {
    moduleCode_ = QString::fromUtf16(kModuleNewspapers);
    tvGazeteler_->show();
    cmdGetBaslik_->show();
    if (!gazetelerRequested_) {
      if (getBaslikHandler_) getBaslikHandler_();
      gazetelerRequested_ = true;
    }
    pane = paneBos_;
  } else if (key == kTabSearch) {
    moduleCode_ = QString::fromUtf16(kModuleSearch);
    frameArama_->show();
    pane = paneSearchResult_;
  } else {
    return;
  }
  ShowPane(pane);
}

// --- Search ------------------------------------------------------------------------

QRadioButton* frmMain::optAND(int i) const { return (i >= 0 && i < 3) ? optAND_[i] : nullptr; }

SearchRequest frmMain::searchRequest() const {
  SearchRequest request;
  request.text = txtAra_->text();
  request.hitsPerEngine = comboResultNum_->currentText().toInt();
  int selected = 0;
  for (int i = 0; i < 3; ++i)
    if (optAND_[i]->isChecked()) selected = i;
  request.mode = searchModeForOption(selected);
  request.engines = engines_->checkedNames();
  return request;
}

void frmMain::cmdAra_Click() {
  if (search_->run(searchRequest())) return;
  // No engine ticked: nothing was started. Say so, and put the focus on the engine
  // list, where engines are chosen.
  tvSearchEngines_->setFocus();
  prompts_->message(this, kNoEngineChosenText);
}

frmSearch* frmMain::searchWindow() const { return search_ ? search_->window() : nullptr; }

// --- Result list -------------------------------------------------------------------

void frmMain::openSelectedResult(bool newWindow) {
  const auto row = list_->selectedRow();
  OpenUrlinBrowser(row ? row->url : QString(), newWindow);
}

void frmMain::ExportLinks() {
  // The rows the list shows (the filter applies), in its order.
  exportLinks(this, *prompts_, store_, list_->rows(), exportScope_, txtAra_->text());
}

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
      exportScope_ = turnavi::ExportAllRows;
      ExportLinks();
      break;
    case MenuCommand::SaveChecked:
      exportScope_ = turnavi::ExportCheckedRows;
      ExportLinks();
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

void frmMain::AnimStart() { animation_->AnimStart(); }
void frmMain::AnimStop() { animation_->AnimStop(); }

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

void frmMain::BannerTimer_Timer() {
  const int n = bannerRandomNumber(options_.random());
  bannerBrowser_->navigate(bannerAddress(bannerUrl_, n, userId_, versionTag_, moduleCode_));
}

// --- Closing -----------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    // Query-unload: stop the directory download; closing is never refused.
    if (transfer::TransferChannel* pool = channels_->InetPool(0)) pool->Cancel();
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
