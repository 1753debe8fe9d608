// The window's panes and their layout; see pane_layout.h.
#include "mainwindow/pane_layout.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "mainwindow/artwork.h"
#include "mainwindow/pane.h"

namespace turnavi::mainwindow {

namespace {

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

// The search panel keeps this margin inside the tab strip's page.
constexpr double kFrameAramaMargin = 150;
// The tab strip ends this far left of the left pane's right edge.
constexpr double kTabsRightGap = 50;

// The splitter moved from the keyboard: an arrow key moves it by a small step, Page Up
// and Page Down by a large one, Home and End as far as it goes (the layout clamps).
constexpr double kSplitterKeyStep = 150;
constexpr double kSplitterPageStep = 1500;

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

  // The width (pixels) the tab widget needs to show every caption whole.
  int wholeWidth() const {
    int sum = 0;
    for (int i = 0; i < count(); ++i) sum += QTabBar::tabSizeHint(i).width();
    return sum + 4;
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

PaneLayout::PaneLayout(QWidget& window, std::function<double()> clockMs)
    : QObject(&window), window_(window), clockMs_(std::move(clockMs)) {
  place_.setScale(TwipsScale::fromScreen(window_.screen()));
  buildPanes();
  buildLeftPane();
  connectPaneFitting();
  // Escape in the left pane shown over the content hides it (easy-menu mode only).
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), paneSolMenu_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, [this] { hideLeftPaneOverlay(true); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

// --- Construction -----------------------------------------------------------------

void PaneLayout::buildPanes() {
  auto makePane = [this](const char* name) {
    auto* p = new MyPane(QString::fromLatin1(name), &window_);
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

  imgSplitter_ = new QFrame(&window_);
  imgSplitter_->setObjectName(QStringLiteral("imgSplitter"));
  imgSplitter_->setCursor(Qt::SplitHCursor);
  imgSplitter_->installEventFilter(this);
  // A stop of the Tab order: the arrow keys move it; it shows the focus by its colour.
  imgSplitter_->setFocusPolicy(Qt::TabFocus);
  imgSplitter_->setAccessibleName(QStringLiteral("Sol bölmenin kenarı"));
  imgSplitter_->setAccessibleDescription(QStringLiteral("Sol ve sağ ok tuşları kenarı taşır"));
  imgSplitter_->setAutoFillBackground(true);
  place_.place(imgSplitter_, kImgSplitter);

  picSplitter_ = new QWidget(&window_);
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
  // From the keyboard: a stop of the Tab order; Enter, Space or the right arrow shows
  // the left pane and goes into it, Escape there hides it and comes back here.
  frameEasyMenu_->setFocusPolicy(Qt::TabFocus);
  frameEasyMenu_->setAccessibleName(QStringLiteral("Menü"));
  place_.place(frameEasyMenu_, kFrameEasyMenu);
}

void PaneLayout::buildLeftPane() {
  tabs_ = new FittingTabWidget(paneSolMenu_);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->addTab(new QWidget, QStringLiteral("Arama"));
  tabs_->addTab(new QWidget, QStringLiteral("Gazeteler"));
  tabs_->tabBar()->setTabData(0, kTabSearch);
  tabs_->tabBar()->setTabData(1, kTabNewspapers);
  place_.place(tabs_, kTabs);

  tvGazeteler_ = new QWidget(paneSolMenu_);
  tvGazeteler_->setObjectName(QStringLiteral("tvGazeteler"));
  auto* treeLayout = new QVBoxLayout(tvGazeteler_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  tvGazeteler_->hide();
  place_.place(tvGazeteler_, kTvGazeteler);

  cmdGetBaslik_ = new QPushButton(QStringLiteral("Baslıkları Al"), paneSolMenu_);
  cmdGetBaslik_->setObjectName(QStringLiteral("cmdGetBaslik"));
  cmdGetBaslik_->hide();
  place_.place(cmdGetBaslik_, grownToContent(place_.scale(), cmdGetBaslik_, kCmdGetBaslik));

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
  connect(picDugme_, &QToolButton::clicked, this, &PaneLayout::picDugme_Click);
  connect(picDugme2_, &QToolButton::clicked, this, &PaneLayout::picDugme2_Click);
}

void PaneLayout::setSearchPanel(QWidget* frameArama) {
  frameArama_ = frameArama;
  place_.place(frameArama_, kFrameArama);
  // Below the newspapers page's button and the picture buttons, as the design stacks it.
  frameArama_->stackUnder(cmdGetBaslik_);
}

void PaneLayout::raiseOverlapping() {
  paneSolMenu_->raise();
  imgSplitter_->raise();
  picSplitter_->raise();
  paneEasyMenu_->raise();
}

void PaneLayout::connectPaneFitting() {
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
    if (!frameArama_) return;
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
}

void PaneLayout::fitContent(QWidget* banner, QWidget* empty, QWidget* results, QWidget* browser) {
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
  fit(paneBanner_, banner, &fitBannerWidth, &fitBannerHeight);
  fit(paneBos_, empty, &fitFillWidth, &fitFillHeight);
  fit(paneSearchResult_, results, &fitResultListWidth, &fitResultListHeight);
  fit(paneBrowser_, browser, &fitBrowserWidth, &fitBrowserHeight);
}

void PaneLayout::LocateControls() {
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
  place_.setHeight(paneBanner_, 1105);
}

// --- Layout ------------------------------------------------------------------------

WindowMeasures PaneLayout::measures() const {
  const TwipsScale& s = place_.scale();
  WindowMeasures m;
  m.width = s.toTwipsX(window_.frameGeometry().width());
  m.clientHeight = s.toTwipsY(window_.height());
  m.top = (!coolbar_ || coolbar_->isHidden()) ? 0 : s.toTwipsY(coolbar_->height());
  m.splitterWidth = place_.rect(imgSplitter_).width;
  m.bannerHeight = place_.rect(paneBanner_).height;
  m.leftPaneMinimum = leftPaneContentWidth();
  return m;
}

double PaneLayout::leftPaneContentWidth() const {
  const TwipsScale& s = place_.scale();
  // The tab strip with every caption whole.
  const TwRect tabs = place_.rect(tabs_);
  double need = tabs.left + s.toTwipsX(static_cast<const FittingTabBar*>(tabs_->tabBar())->wholeWidth()) + kTabsRightGap;
  // The search panel at its least width (its texts whole, the query box usable), inside
  // the tab strip's page.
  if (frameArama_) {
    const TwRect f = place_.rect(frameArama_);
    need = std::max(need, f.left + s.toTwipsX(frameArama_->minimumSizeHint().width()) + kFrameAramaMargin + kTabsRightGap);
  }
  // The newspapers page's button.
  const TwRect b = place_.rect(cmdGetBaslik_);
  need = std::max(need, b.left + b.width + kFrameAramaMargin + kTabsRightGap);
  return need;
}

void PaneLayout::setSplitterLeft(double x) {
  place_.setLeft(imgSplitter_, x);
  preferredSplitterX_ = x;
}

void PaneLayout::SizeControls(double& x) {
  preferredSplitterX_ = x;
  picDugme2_->setVisible(true);
  // The pin button lies under the collapse button here: no Tab stop on what is unseen.
  picDugme_->setFocusPolicy(Qt::NoFocus);
  const NormalArrangement a = sizeControls(measures(), x);
  x = a.splitterX;
  place_.place(paneSolMenu_, a.leftPane);
  place_.place(imgSplitter_, a.splitter);
  if (currentPane_) place_.place(currentPane_, a.content);
  place_.place(paneBanner_, a.banner);
}

void PaneLayout::EasyMenuSizeControls() {
  picDugme2_->setVisible(false);
  picDugme_->setFocusPolicy(Qt::TabFocus);
  imgSplitter_->setVisible(false);
  paneEasyMenu_->setVisible(true);
  const EasyMenuArrangement a = easyMenuSizeControls(measures());
  place_.place(paneEasyMenu_, a.strip);
  if (currentPane_) place_.place(currentPane_, a.content);
  place_.place(paneBanner_, a.banner);
}

void PaneLayout::layoutCurrentArrangement() {
  if (easyMenuMode_) {
    EasyMenuSizeControls();
  } else {
    double x = preferredSplitterX_ >= 0 ? preferredSplitterX_ : place_.rect(imgSplitter_).left;
    SizeControls(x);
  }
}

void PaneLayout::ShowPane(MyPane* pane) {
  if (!pane) return;
  if (currentPane_ && pane->Name() == currentPane_->Name()) return;
  if (currentPane_) currentPane_->hide();
  currentPane_ = pane;
  pane->show();
  layoutCurrentArrangement();
}

void PaneLayout::imgSplitter_MouseDown() {
  const TwRect r = place_.rect(imgSplitter_);
  place_.place(picSplitter_, {r.left, r.top, r.width, r.height - 20});
  picSplitter_->show();
  picSplitter_->raise();
  splitterMoving_ = true;
}

void PaneLayout::imgSplitter_MouseMove(double x) {
  if (!splitterMoving_) return;
  place_.setLeft(picSplitter_, ghostBarLeft(measures().width, place_.rect(imgSplitter_).left, x));
}

void PaneLayout::imgSplitter_MouseUp() {
  double x = place_.rect(picSplitter_).left;
  SizeControls(x);
  picSplitter_->hide();
  splitterMoving_ = false;
}

void PaneLayout::picDugme2_Click() {
  // Pressed from the keyboard: the focus goes to the strip that takes the pane's place.
  const bool hadFocus = paneSolMenu_->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == imgSplitter_;
  paneSolMenu_->hide();
  imgSplitter_->hide();
  easyMenuMode_ = true;
  escape_->setEnabled(true);
  EasyMenuSizeControls();
  if (hadFocus) frameEasyMenu_->setFocus(Qt::OtherFocusReason);
}

void PaneLayout::picDugme_Click() {
  // Pressed from the keyboard: the focus stays where the button was (the collapse
  // button lies there now).
  const bool hadFocus = QApplication::focusWidget() == picDugme_;
  easyMenuMode_ = false;
  escape_->setEnabled(false);
  imgSplitter_->show();
  paneEasyMenu_->hide();
  paneSolMenu_->show();
  double x = preferredSplitterX_ >= 0 ? preferredSplitterX_ : place_.rect(imgSplitter_).left;
  SizeControls(x);
  if (hadFocus) picDugme2_->setFocus(Qt::OtherFocusReason);
}

void PaneLayout::frameEasyMenu_MouseMove() {
  const double now = clockMs_();
  if (!easyMenuToggleAllowed(now, lastEasyMenuToggle_)) return;
  paneSolMenu_->setVisible(!paneSolMenu_->isVisibleTo(&window_));
  lastEasyMenuToggle_ = now;
  const WindowMeasures m = measures();
  place_.setTop(paneSolMenu_, m.top);
  place_.setHeight(paneSolMenu_, m.clientHeight - m.top);
}

void PaneLayout::moveSplitterBy(double dx) {
  if (easyMenuMode_) return;
  double x = place_.rect(imgSplitter_).left + dx;
  SizeControls(x);
}

bool PaneLayout::splitterKey(const QKeyEvent& key) {
  if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
  const double far = measures().width;
  switch (key.key()) {
    case Qt::Key_Left: moveSplitterBy(-kSplitterKeyStep); return true;
    case Qt::Key_Right: moveSplitterBy(kSplitterKeyStep); return true;
    case Qt::Key_PageUp: moveSplitterBy(-kSplitterPageStep); return true;
    case Qt::Key_PageDown: moveSplitterBy(kSplitterPageStep); return true;
    case Qt::Key_Home: moveSplitterBy(-far); return true;
    case Qt::Key_End: moveSplitterBy(far); return true;
    default: return false;
  }
}

void PaneLayout::showLeftPaneFromKeyboard() {
  if (!easyMenuMode_) return;
  const WindowMeasures m = measures();
  place_.setTop(paneSolMenu_, m.top);
  place_.setHeight(paneSolMenu_, m.clientHeight - m.top);
  paneSolMenu_->show();
  lastEasyMenuToggle_ = clockMs_();
  // Into the pane: its first control in the Tab order (the tab strip).
  tabs_->tabBar()->setFocus(Qt::TabFocusReason);
}

void PaneLayout::hideLeftPaneOverlay(bool focusStrip) {
  if (!easyMenuMode_ || paneSolMenu_->isHidden()) return;
  paneSolMenu_->hide();
  lastEasyMenuToggle_ = clockMs_();
  if (focusStrip) frameEasyMenu_->setFocus(Qt::OtherFocusReason);
}

void PaneLayout::followFocus(QWidget* now) {
  // The left pane shown over the content goes when the keyboard leaves it for the
  // window's other controls (not for a menu or dialog of its own, nor for the strip).
  if (!easyMenuMode_ || paneSolMenu_->isHidden() || !now || now->window() != &window_) return;
  if (now == frameEasyMenu_ || paneSolMenu_->isAncestorOf(now)) return;
  hideLeftPaneOverlay(false);
}

bool PaneLayout::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == imgSplitter_ || watched == frameEasyMenu_) &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The focus shows as the highlight colour over the whole bar.
    static_cast<QWidget*>(watched)->setBackgroundRole(event->type() == QEvent::FocusIn ? QPalette::Highlight
                                                                                       : QPalette::Window);
  }
  if (watched == frameEasyMenu_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space ||
        key->key() == Qt::Key_Right) {
      showLeftPaneFromKeyboard();
      return true;
    }
  }
  if (watched == imgSplitter_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (splitterKey(*static_cast<QKeyEvent*>(event))) return true;
        break;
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
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace turnavi::mainwindow
