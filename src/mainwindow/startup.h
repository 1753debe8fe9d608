// The start-up routine: run mode from the command line, the terms dialog on the first
// start, the splash, the main window's load, the endpoints, the splash's minimum time
// in production (a timer, not a wait loop), showing the main window and the first
// banner request. One error trap covers it all: "HATA " and the error's description.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

#include "mainwindow/main_window.h"

namespace turnavi {
class AppCore;
class SettingsStore;
}

namespace turnavi::mainwindow {

class frmSplash;

// Calls `then` once `window` is on screen (exposed and painted), or after a second
// where the platform never exposes it; nothing when `context` is gone by then.
void whenOnScreen(QWidget* window, QObject* context, std::function<void()> then);

// The whole argument text (the arguments after the program's name joined by blanks).
QString argumentText(const QStringList& argumentsWithProgram);
// Development mode: the argument text is exactly "development".
bool isDevelopmentMode(const QString& argumentText);

// What a later start is told when it asks for the other run mode than the one in force.
inline const QString kDevelopmentNotApplied = QStringLiteral(
    "Turnavi zaten olağan kipte çalışıyor; geliştirme kipi için programı kapatıp \"turnavi development\" ile yeniden başlatın.");
inline const QString kProductionNotApplied = QStringLiteral(
    "Turnavi zaten geliştirme kipinde çalışıyor; olağan kip için programı kapatıp bağımsız değişkensiz yeniden başlatın.");

struct Endpoints {
  QString bannerUrl;
  QString directoryUrl;
};
Endpoints endpointsFor(bool developmentMode);

// The minimum time of the splash in production.
inline constexpr int kSplashMinimumMs = 4000;

struct StartupHooks {
  // Step 5, development mode only: create and load the tray companion.
  std::function<void()> createTray;
  // The main window's load hooks (directory client, hand-over to the tray).
  MainWindowHooks window;
};

struct StartupOptions {
  QString programFolder;          // where the clips and SearchEngines.xml are
  QString searchEnginesText;      // empty: the run mode's document
  BrowserFactory browserFactory;  // empty: the web engine
  UserPrompts* prompts = nullptr; // empty: the platform's dialogs
  std::function<bool()> askLicense;  // empty: the terms dialog
  // Quit the application when the main window's exit has unloaded every window.
  bool quitOnExit = true;
};

class Startup : public QObject {
  Q_OBJECT
 public:
  enum class Result {
    Running,   // the main window is loaded (and shown, or about to be)
    Declined,  // the terms were declined: the program ends at once
    Failed,    // an error ended start-up; its box has been shown
  };

  Startup(SettingsStore& store, StartupOptions options, StartupHooks hooks = {});
  ~Startup() override;

  Result run(const QStringList& argumentsWithProgram);
  // Ends the program as closing the main window does (settings saved); before the
  // main window exists, declines the terms dialog.
  void terminate();
  // Another start of the program asked for it: the window on screen now (the main
  // window, else the terms dialog or the splash) is restored if minimised or hidden,
  // raised and activated.
  void bringToFront();
  // What a later start with `arguments` (without the program's name) is told: the run
  // mode is fixed for a run, so an argument text that asks for the other mode is said
  // not to apply; no arguments, or ones that ask for the mode in force, get nothing.
  QString secondStartNotice(const QStringList& arguments) const;

  bool developmentMode() const { return developmentMode_; }
  // The application core, made before the main window and handed to it.
  AppCore* core() const { return core_.get(); }
  frmMain* mainWindow() const { return main_.get(); }
  frmSplash* splash() const { return splash_; }
  bool mainWindowShown() const { return shown_; }
  // Milliseconds from the splash's appearance to the main window's.
  qint64 splashToShownMs() const { return splashToShownMs_; }

 signals:
  void mainWindowShownSignal();
  // The first banner request went out (the window was on screen by then).
  void bannerRequested();
  // A step failed after run() returned (the end of the splash wait).
  void failed(const QString& message);

 private:
  void waitForSplash();
  void finish();
  void fail(const QString& description);

  SettingsStore& store_;
  StartupOptions options_;
  StartupHooks hooks_;
  bool developmentMode_ = false;
  QElapsedTimer started_;
  QPointer<frmSplash> splash_;
  // The core outlives the window that shows it.
  std::unique_ptr<AppCore> core_;
  std::unique_ptr<frmMain> main_;
  bool shown_ = false;
  bool terminated_ = false;
  qint64 splashToShownMs_ = -1;
};

}  // namespace turnavi::mainwindow
