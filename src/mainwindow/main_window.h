// frmMain: the main window. Across the top the menu row (menu bar and the busy
// animation); below it, on the left, the left pane with the tabs and the controls of
// the selected tab; the splitter; right of it the banner pane and one content pane
// (empty, result list or browser). Everything is placed in twips by layout.h.
//
// Hooks for other parts of the program:
//   - the newspapers tab: tvGazetelerContainer() takes the newspapers tree widget,
//     cmdGetBaslik() is the "Baslıkları Al" button, setGetBaslikHandler() its Click
//     handler (the first selection of the tab runs it too);
//   - ShowPane(paneBrowser()), WebBrowser(), EasyMenuMode(), paneSolMenu(): what the
//     newspapers tree uses to open an article;
//   - AnimStart()/AnimStop(): the counted busy animation;
//   - OpenUrlinBrowser(), showAbout(), exitProgram(): for the tray's menu;
//   - MainWindowHooks: the directory client's binding to InetPool(0) (load step 5)
//     and the hand-over to the tray companion (load step 8).
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "mainwindow/browser.h"
#include "mainwindow/layout.h"
#include "mainwindow/menu_model.h"
#include "mainwindow/twips.h"
#include "search/result_row.h"
#include "search/search_session.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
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
class SearchController;
class SearchMemory;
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

  // --- Layout (twips) ---
  // The normal arrangement for splitter position x; the clamped x is written back.
  void SizeControls(double& x);
  void EasyMenuSizeControls();
  void ShowPane(MyPane* pane);
  void LocateControls();
  // The window's resize handling (minimum size, menu row, arrangement).
  void handleResize();
  WindowMeasures measures() const;
  // The twips rectangle of a laid-out control.
  TwRect rectOf(const QWidget* w) const { return place_.rect(w); }
  const TwipsScale& scale() const { return place_.scale(); }

  // Splitter drag, X relative to the splitter in twips.
  void imgSplitter_MouseDown();
  void imgSplitter_MouseMove(double x);
  void imgSplitter_MouseUp();
  void picDugme_Click();   // pin: back to the normal arrangement
  void picDugme2_Click();  // collapse: easy-menu arrangement
  void frameEasyMenu_MouseMove();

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
  QWidget* coolbar() const { return coolbar_; }
  QTabWidget* Tabs() const { return tabs_; }
  QWidget* frameArama() const { return frameArama_; }
  QWidget* tvGazetelerContainer() const { return tvGazeteler_; }
  QPushButton* cmdGetBaslik() const { return cmdGetBaslik_; }
  void setGetBaslikHandler(std::function<void()> handler) { getBaslikHandler_ = std::move(handler); }
  bool GazetelerRequested() const { return gazetelerRequested_; }

  // --- Tabs ---
  // Selects the tab with `key` ("arama", "gazeteler") as a click does.
  void selectTab(const QString& key);
  QString ModuleCode() const { return moduleCode_; }

  // --- Search panel ---
  QLineEdit* txtAra() const { return txtAra_; }
  QPushButton* cmdAra() const { return cmdAra_; }
  QRadioButton* optAND(int i) const;
  QComboBox* ComboResultNum() const { return comboResultNum_; }
  QTreeView* tvSearchEngines() const { return tvSearchEngines_; }
  SearchEngineModel& engines() { return *engines_; }
  transfer::TransferChannels& channels() { return *channels_; }
  void cmdAra_Click();
  // What the search panel asks for: the typed text, hits per engine, mode and the
  // ticked engines.
  SearchRequest searchRequest() const;
  frmSearch* searchWindow() const;
  SearchController& search() { return *search_; }
  // History, saved searches and watches (made at load).
  SearchMemory* searchMemory() const { return memory_; }

  // --- Result list ---
  ResultList* ListSearchResult() const { return list_; }
  int ExportScope() const { return exportScope_; }
  void ExportLinks();
  QMenu* pResults() const { return pResults_; }

  // --- Menu ---
  const MenuModel& menu() const { return menu_; }
  QMenuBar* tbrMenu() const { return tbrMenu_; }
  void PrepareToolbars();
  // The Click of the menu: the command of item `itemNumber`'s key.
  void menuClick(int itemNumber);
  QAction* mnuTest() const { return mnuTest_; }
  QAction* mnuOptions() const { return mnuOptions_; }
  QMenu* mnuPopup() const { return mnuPopup_; }

  // --- Busy animation ---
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
  // The banner timer's handler; start-up runs it once as the window is shown.
  void BannerTimer_Timer();
  QTimer* BannerTimer() const { return bannerTimer_; }
  void setBannerUrl(const QString& url) { bannerUrl_ = url; }
  QString BannerUrl() const { return bannerUrl_; }
  void setDirectoryUrl(const QString& url) { directoryUrl_ = url; }
  QString DirectoryUrl() const { return directoryUrl_; }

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
  void buildPanes();
  void buildLeftPane();
  void buildSearchPanel();
  void buildMenuRow();
  void connectPaneFitting();
  void layoutCurrentArrangement();
  void layoutSearchPanel();
  void settleRestoredGeometry();
  void Tabs_BeforeClick(const QString& oldKey);
  void Tabs_Click();
  void mnuTest_Click();
  void openSelectedResult(bool newWindow);
  QStringList checkedEngineNames() const;

  SettingsStore& store_;
  MainWindowOptions options_;
  UserPrompts* prompts_ = nullptr;
  Placement place_;

  // Menu row.
  QWidget* coolbar_ = nullptr;
  QMenuBar* tbrMenu_ = nullptr;
  QWidget* picTest_ = nullptr;
  BusyAnimation* animation_ = nullptr;
  MenuModel menu_;
  QAction* mnuTest_ = nullptr;
  QAction* mnuOptions_ = nullptr;
  QMenu* mnuPopup_ = nullptr;
  QMenu* pResults_ = nullptr;

  // Panes and their children.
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
  QPlainTextEdit* text1_ = nullptr;
  ResultList* list_ = nullptr;
  SearchMemory* memory_ = nullptr;
  Browser* webBrowser_ = nullptr;
  Browser* bannerBrowser_ = nullptr;

  // Search panel.
  QLineEdit* txtAra_ = nullptr;
  QPushButton* cmdAra_ = nullptr;
  QRadioButton* optAND_[3] = {};
  QLabel* label1_ = nullptr;
  QComboBox* comboResultNum_ = nullptr;
  QTreeView* tvSearchEngines_ = nullptr;
  std::unique_ptr<transfer::TransferChannels> channels_;
  std::unique_ptr<SearchEngineModel> engines_;
  std::unique_ptr<SearchController> search_;

  QTimer* bannerTimer_ = nullptr;

  // State.
  MyPane* currentPane_ = nullptr;
  bool easyMenuMode_ = false;
  bool splitterMoving_ = false;
  double lastEasyMenuToggle_ = 0;
  QString currentTabKey_;
  QString moduleCode_;
  bool gazetelerRequested_ = false;
  std::function<void()> getBaslikHandler_;
  int exportScope_ = 1;
  QString userId_;
  bool firstRun_ = false;
  QString versionTag_;
  QString bannerUrl_;
  QString directoryUrl_;
  // The outer geometry LoadSettings read, until the frame is known after showing.
  QRect restoredOuter_;
  bool restorePending_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool exiting_ = false;
};

}  // namespace turnavi::mainwindow
