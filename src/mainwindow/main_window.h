// frmMain: the main window, assembled from its parts. Across the top the menu row (menu
// bar and the busy animation); below it the panes of PaneLayout: on the left the left
// pane with the tabs, the search panel (SearchPanel) on the "Arama" page and the
// newspapers tree on the "Gazeteler" page; the splitter; right of it the banner pane and
// one content pane (empty, the result view or the browser). The window shows the
// application core (AppCore): it runs searches there and follows the core's signals.
//
// What other parts of the program use:
//   - the commands as actions: searchAction() (Ara, disabled while a search runs),
//     getBaslikAction() ("Baslıkları Al"; the newspapers tab runs it, the first
//     selection of the tab triggers it), the menu's items;
//   - the newspapers tab: tvGazetelerContainer() takes its tree, mnuPopup() its menus,
//     openArticle() shows an article in the browser pane;
//   - OpenUrlinBrowser(), showAbout(), exitProgram(): for the tray's menu;
//   - MainWindowHooks: the directory client's binding to InetPool(0) (load step 5)
//     and the hand-over to the tray companion (load step 8).
// The accessors of the parts' controls below keep the names the form gives them.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "mainwindow/browser.h"
#include "mainwindow/layout.h"
#include "mainwindow/menu_model.h"
#include "mainwindow/pane_layout.h"
#include "mainwindow/twips.h"
#include "search/result_row.h"
#include "search/search_session.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;

namespace turnavi {
class AppCore;
class SettingsStore;
class SearchEngineModel;
namespace transfer {
class TransferChannels;
}
}  // namespace turnavi

namespace turnavi::mainwindow {

class BusyAnimation;
class MyPane;
class ResultList;
class ResultView;
class SearchController;
class SearchMemory;
class SearchPanel;
class UserPrompts;
class frmSearch;

class frmMain;

// The Test menu's answer when the program was registered to start with the session.
inline const QString kAutoStartDone =
    QStringLiteral("Turnavi, oturum açıldığında kendiliğinden başlayacak şekilde kaydedildi.");

struct MainWindowHooks {
  // Load step 5: bind the newspapers directory client to InetPool(0).
  std::function<void(frmMain&)> bindDirectoryClient;
  // Load step 8 (development mode): hand the main window to the tray companion.
  std::function<void(frmMain&)> attachTray;
};

struct MainWindowOptions {
  bool developmentMode = false;
  // Folder of the clips ("turnavi.gif") and, in development mode, SearchEngines.xml.
  QString programFolder;
  // The engine document text; empty means the document of the run mode.
  QString searchEnginesText;
  BrowserFactory browserFactory;  // default: the web engine
  UserPrompts* prompts = nullptr; // default: the platform's dialogs
  MainWindowHooks hooks;
  // The application core the window shows; empty: the window makes its own from the
  // options above.
  AppCore* core = nullptr;
  // Milliseconds clock for the hover strip's guard (tests move it by hand).
  std::function<double()> clockMs;
  // Random number in [0, 1) for the banner request.
  std::function<double()> random;
};

class frmMain : public QWidget {
  Q_OBJECT
 public:
  frmMain(SettingsStore& store, MainWindowOptions options, QWidget* parent = nullptr);
  ~frmMain() override;

  // The load handler, in its fixed order. Errors propagate to the start-up routine.
  void Form_Load();

  AppCore& core() { return *core_; }
  SearchEngineModel& engines();
  transfer::TransferChannels& channels();

  // --- The parts ---
  PaneLayout& panes() { return *panes_; }
  SearchPanel* searchPanel() const { return searchPanel_; }
  ResultView* resultView() const { return resultView_; }

  // --- Commands ---
  // Ara: the search command (the button follows it; Enter in the query box runs the
  // search even while it is disabled).
  QAction* searchAction() const { return actSearch_; }
  // "Baslıkları Al": the button runs it, the first selection of the newspapers tab too.
  QAction* getBaslikAction() const { return actGetBaslik_; }

  // --- Layout (the pane layout's, by the form's names) ---
  void SizeControls(double& x) { panes_->SizeControls(x); }
  void ShowPane(MyPane* pane) { panes_->ShowPane(pane); }
  // The window's resize handling (minimum size, menu row, arrangement).
  void handleResize();
  WindowMeasures measures() const { return panes_->measures(); }
  TwRect rectOf(const QWidget* w) const { return panes_->rectOf(w); }
  const TwipsScale& scale() const { return panes_->scale(); }
  void imgSplitter_MouseDown() { panes_->imgSplitter_MouseDown(); }
  void imgSplitter_MouseMove(double x) { panes_->imgSplitter_MouseMove(x); }
  void imgSplitter_MouseUp() { panes_->imgSplitter_MouseUp(); }
  void picDugme_Click() { panes_->picDugme_Click(); }
  void picDugme2_Click() { panes_->picDugme2_Click(); }
  void frameEasyMenu_MouseMove() { panes_->frameEasyMenu_MouseMove(); }
  bool EasyMenuMode() const { return panes_->EasyMenuMode(); }
  bool SplitterMoving() const { return panes_->SplitterMoving(); }
  MyPane* CurrentPane() const { return panes_->CurrentPane(); }
  MyPane* paneSolMenu() const { return panes_->paneSolMenu(); }
  MyPane* paneEasyMenu() const { return panes_->paneEasyMenu(); }
  MyPane* paneBanner() const { return panes_->paneBanner(); }
  MyPane* paneBos() const { return panes_->paneBos(); }
  MyPane* paneSearchResult() const { return panes_->paneSearchResult(); }
  MyPane* paneBrowser() const { return panes_->paneBrowser(); }
  QFrame* imgSplitter() const { return panes_->imgSplitter(); }
  QWidget* picSplitter() const { return panes_->picSplitter(); }
  QToolButton* picDugme() const { return panes_->picDugme(); }
  QToolButton* picDugme2() const { return panes_->picDugme2(); }
  QFrame* frameEasyMenu() const { return panes_->frameEasyMenu(); }
  QWidget* coolbar() const { return coolbar_; }
  QTabWidget* Tabs() const { return panes_->Tabs(); }
  QWidget* frameArama() const { return panes_->frameArama(); }
  QWidget* tvGazetelerContainer() const { return panes_->tvGazetelerContainer(); }
  QPushButton* cmdGetBaslik() const { return panes_->cmdGetBaslik(); }
  bool GazetelerRequested() const { return gazetelerRequested_; }

  // --- Tabs ---
  // Selects the tab with `key` ("arama", "gazeteler") as a click does.
  void selectTab(const QString& key);
  QString ModuleCode() const { return moduleCode_; }

  // --- Search panel ---
  QLineEdit* txtAra() const;
  QPushButton* cmdAra() const;
  QRadioButton* optAND(int i) const;
  QComboBox* ComboResultNum() const;
  QTreeView* tvSearchEngines() const;
  void cmdAra_Click();
  // What the search panel asks for: the typed text, hits per engine, mode and the
  // ticked engines.
  SearchRequest searchRequest() const;
  frmSearch* searchWindow() const;
  SearchController& search() { return *search_; }
  // History, saved searches and watches (made at load).
  SearchMemory* searchMemory() const { return memory_; }

  // --- Result view ---
  ResultList* ListSearchResult() const;
  int ExportScope() const;
  QMenu* pResults() const;

  // --- Menu ---
  const MenuModel& menu() const { return menu_; }
  QMenuBar* tbrMenu() const { return tbrMenu_; }
  void PrepareToolbars();
  // The Click of the menu: the command of item `itemNumber`'s key.
  void menuClick(int itemNumber);
  QAction* mnuTest() const { return mnuTest_; }
  QAction* mnuOptions() const { return mnuOptions_; }
  QMenu* mnuPopup() const { return mnuPopup_; }

  // --- Busy animation (the core's busy periods) ---
  BusyAnimation* ToolbarAnimation() const { return animation_; }
  void AnimStart();
  void AnimStop();

  // --- Browser and banner ---
  Browser* WebBrowser() const { return webBrowser_; }
  Browser* BannerBrowser() const { return bannerBrowser_; }
  void OpenUrlinBrowser(const QString& url, bool newWindow);
  // False, with the refusal as the window's status caption, when `url` is not an
  // address the browser pane may open (transfer::CheckWebAddress).
  bool MayOpenInBrowser(const QString& url);
  // An article of the newspapers tree: the browser pane shows it (the left pane hides
  // in easy-menu mode); an address the browser may not open changes nothing on screen
  // but the status caption.
  void openArticle(const QString& url);
  // The banner timer's handler; start-up runs it once as the window is shown.
  void BannerTimer_Timer();
  QTimer* BannerTimer() const { return bannerTimer_; }
  void setBannerUrl(const QString& url) { bannerUrl_ = url; }
  QString BannerUrl() const { return bannerUrl_; }
  void setDirectoryUrl(const QString& url);
  QString DirectoryUrl() const;

  // --- Session values (LoadSettings) ---
  QString UserId() const { return userId_; }
  bool FirstRun() const { return firstRun_; }
  QString VersionTag() const { return versionTag_; }

  // --- Settings and closing ---
  void LoadSettings();
  void SaveSettings();
  // Unloads every window of the program; the process ends when none is left.
  void exitProgram();
  void showAbout();
  bool developmentMode() const { return options_.developmentMode; }
  SettingsStore& settings() { return store_; }
  UserPrompts& prompts() { return *prompts_; }

 signals:
  // exitProgram has unloaded every window.
  void programExited();
  // SaveSettings has written the settings.
  void settingsSaved();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildContent();
  void buildMenuRow();
  void buildCommands();
  void LocateControls();
  void orderTabStops();
  void settleRestoredGeometry();
  void Tabs_BeforeClick(const QString& oldKey);
  void Tabs_Click();
  void mnuTest_Click();
  QStringList checkedEngineNames() const;

  SettingsStore& store_;
  MainWindowOptions options_;
  UserPrompts* prompts_ = nullptr;
  std::unique_ptr<AppCore> ownCore_;
  AppCore* core_ = nullptr;

  // Commands.
  QAction* actSearch_ = nullptr;
  QAction* actGetBaslik_ = nullptr;

  // Menu row.
  QWidget* coolbar_ = nullptr;
  QMenuBar* tbrMenu_ = nullptr;
  QWidget* picTest_ = nullptr;
  BusyAnimation* animation_ = nullptr;
  MenuModel menu_;
  QAction* mnuTest_ = nullptr;
  QAction* mnuOptions_ = nullptr;
  QMenu* mnuPopup_ = nullptr;

  // The parts and the panes' content.
  PaneLayout* panes_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  ResultView* resultView_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  SearchMemory* memory_ = nullptr;
  Browser* webBrowser_ = nullptr;
  Browser* bannerBrowser_ = nullptr;
  std::unique_ptr<SearchController> search_;

  QTimer* bannerTimer_ = nullptr;

  // State.
  QString currentTabKey_;
  QString moduleCode_;
  bool gazetelerRequested_ = false;
  QString userId_;
  bool firstRun_ = false;
  QString versionTag_;
  QString bannerUrl_;
  // The outer geometry LoadSettings read, until the frame is known after showing.
  QRect restoredOuter_;
  bool restorePending_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool exiting_ = false;
};

}  // namespace turnavi::mainwindow
