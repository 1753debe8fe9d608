// The window's panes and their twips layout: the left pane (paneSolMenu) with the tab
// strip (Tabs), the newspapers tree's place (tvGazeteler), the search panel's place and
// the pin and collapse buttons (picDugme, picDugme2); the splitter (imgSplitter) and its
// ghost bar (picSplitter); the easy-menu strip (paneEasyMenu with frameEasyMenu); the
// banner pane and the content panes (paneBos, paneSearchResult, paneBrowser), one shown
// at a time. Everything is placed in twips (layout.h holds the arrangements as plain
// data); the window hands in the content of each pane and its menu row.
//
// Two arrangements: the normal one (left pane, splitter, content right of it) and the
// easy-menu one (a thin strip at the left edge that shows the left pane over the content
// when the pointer moves over it).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "mainwindow/layout.h"
#include "mainwindow/twips.h"

class QFrame;
class QKeyEvent;
class QPushButton;
class QShortcut;
class QTabWidget;
class QToolButton;

namespace turnavi::mainwindow {

class MyPane;

// The keys of the left pane's tabs (their tab data).
inline const QString kTabSearch = QStringLiteral("arama");
inline const QString kTabNewspapers = QStringLiteral("gazeteler");

class PaneLayout : public QObject {
  Q_OBJECT
 public:
  // `window`: the widget the panes fill; `clockMs`: the hover strip's clock.
  PaneLayout(QWidget& window, std::function<double()> clockMs);

  Placement& place() { return place_; }
  const TwipsScale& scale() const { return place_.scale(); }
  TwRect rectOf(const QWidget* w) const { return place_.rect(w); }

  // The window's parts, placed where the design puts them: the search panel on the
  // "Arama" page; the content of each pane, fitted to its pane from then on.
  void setSearchPanel(QWidget* frameArama);
  void setMenuRow(QWidget* coolbar) { coolbar_ = coolbar; }
  void fitContent(QWidget* banner, QWidget* empty, QWidget* results, QWidget* browser);
  // The load's places (the tree, the search panel inside the tab page, the banner height).
  void LocateControls();

  // The normal arrangement for splitter position x; the clamped x is written back. The
  // x asked for is the splitter's place from then on: a window made too narrow for it
  // clamps the splitter, and widened again gives it back.
  void SizeControls(double& x);
  // The splitter's place as the settings keep it (the load).
  void setSplitterLeft(double x);
  void EasyMenuSizeControls();
  // The arrangement in force, again (after a resize).
  void layoutCurrentArrangement();
  void ShowPane(MyPane* pane);
  // Selects the pane shown before the load's first ShowPane, without laying out.
  void setInitialPane(MyPane* pane) { currentPane_ = pane; }
  WindowMeasures measures() const;
  // The least width (twips) of the left pane that shows its content whole: the tab
  // captions, the search panel at its least size, the newspapers page's button.
  double leftPaneContentWidth() const;

  // Splitter drag, X relative to the splitter in twips.
  void imgSplitter_MouseDown();
  void imgSplitter_MouseMove(double x);
  void imgSplitter_MouseUp();
  void picDugme_Click();   // pin: back to the normal arrangement
  void picDugme2_Click();  // collapse: easy-menu arrangement
  void frameEasyMenu_MouseMove();

  // The keyboard's ways: the splitter moved by `dx` twips (clamped as a drag is); the
  // left pane shown over the content with the focus in it, and hidden again (the focus
  // back on the strip when `focusStrip`).
  void moveSplitterBy(double dx);
  void showLeftPaneFromKeyboard();
  void hideLeftPaneOverlay(bool focusStrip);

  bool EasyMenuMode() const { return easyMenuMode_; }
  bool SplitterMoving() const { return splitterMoving_; }
  MyPane* CurrentPane() const { return currentPane_; }

  MyPane* paneSolMenu() const { return paneSolMenu_; }
  MyPane* paneEasyMenu() const { return paneEasyMenu_; }
  MyPane* paneBanner() const { return paneBanner_; }
  MyPane* paneBos() const { return paneBos_; }
  MyPane* paneSearchResult() const { return paneSearchResult_; }
  MyPane* paneBrowser() const { return paneBrowser_; }
  QFrame* imgSplitter() const { return imgSplitter_; }
  QWidget* picSplitter() const { return picSplitter_; }
  QToolButton* picDugme() const { return picDugme_; }
  QToolButton* picDugme2() const { return picDugme2_; }
  QFrame* frameEasyMenu() const { return frameEasyMenu_; }
  QTabWidget* Tabs() const { return tabs_; }
  QWidget* frameArama() const { return frameArama_; }
  QWidget* tvGazetelerContainer() const { return tvGazeteler_; }
  QPushButton* cmdGetBaslik() const { return cmdGetBaslik_; }

  // Stacking where controls overlap: the left pane over the content panes (easy-menu
  // mode shows it over them), the ghost bar over the splitter.
  void raiseOverlapping();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanes();
  void buildLeftPane();
  void connectPaneFitting();
  bool splitterKey(const QKeyEvent& key);
  void followFocus(QWidget* now);

  QWidget& window_;
  std::function<double()> clockMs_;
  Placement place_;
  QWidget* coolbar_ = nullptr;

  MyPane* paneSolMenu_ = nullptr;
  MyPane* paneEasyMenu_ = nullptr;
  MyPane* paneBanner_ = nullptr;
  MyPane* paneBos_ = nullptr;
  MyPane* paneSearchResult_ = nullptr;
  MyPane* paneBrowser_ = nullptr;
  QToolButton* picDugme_ = nullptr;
  QToolButton* picDugme2_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* tvGazeteler_ = nullptr;
  QWidget* frameArama_ = nullptr;
  QPushButton* cmdGetBaslik_ = nullptr;
  QFrame* imgSplitter_ = nullptr;
  QWidget* picSplitter_ = nullptr;
  QFrame* frameEasyMenu_ = nullptr;
  QShortcut* escape_ = nullptr;

  MyPane* currentPane_ = nullptr;
  bool easyMenuMode_ = false;
  bool splitterMoving_ = false;
  double lastEasyMenuToggle_ = 0;
  // Where the user put the splitter (twips); negative: where it is.
  double preferredSplitterX_ = -1;
};

}  // namespace turnavi::mainwindow
