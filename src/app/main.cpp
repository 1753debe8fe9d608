// The turnavi executable: hands the command line to the start-up routine.
#include <QApplication>
#include <QDesktopServices>

#include <cstdio>

#include "app/info_options.h"
#include "app/single_instance.h"
#include "core/program_data.h"
#include "core/settings_store.h"
#include "core/termination_signals.h"
#include "mainwindow/gazeteler_tab.h"
#include "mainwindow/startup.h"
#include "mainwindow/translations.h"
#include "transfer/open_with_shell.h"
#include "tray/tray_startup.h"
#include "turnavi/install_dirs.h"

int main(int argc, char* argv[]) {
  if (const int status = turnavi::app::AnswerInfoOption(argc, argv); status >= 0) return status;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Turnavi"));
  // The menu entry's name (share/applications/<id>.desktop), for the desktop to match
  // the window to its entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TURNAVI_APP_ID));
  // Qt's own dialogs and buttons in Turkish; without the translations they stay English.
  turnavi::mainwindow::installTurkishTranslations();

  turnavi::SettingsStore store;
  // One program per settings file: a second start hands its arguments to the running
  // one, which comes to the front, and ends here.
  turnavi::app::SingleInstance instance(turnavi::app::SingleInstance::socketPathFor(store.fileName()));
  if (instance.claim(QCoreApplication::arguments().mid(1)) == turnavi::app::SingleInstance::Role::Forwarded) {
    // An argument the running program cannot take (the other run mode) is said here,
    // where it was typed.
    if (const QString reply = instance.reply(); !reply.isEmpty())
      std::fprintf(stderr, "turnavi: %s\n", reply.toLocal8Bit().constData());
    return 0;
  }
  turnavi::mainwindow::StartupOptions options;
  // The clips (and development mode's SearchEngines.xml): <prefix>/share/turnavi when
  // installed, beside the executable in a build folder.
  options.programFolder = turnavi::ProgramDataFolder();
  // The tray companion and the directory client plug in here (StartupHooks).
  turnavi::mainwindow::StartupHooks hooks;
  // Development mode: the tray companion, made at step 5 and handed the main window.
  turnavi::tray::TrayStartup tray;
  tray.install(hooks);
  // The newspapers tab: made at the main window's load, where the directory client is
  // bound to InetPool(0).
  hooks.window.bindDirectoryClient = [folder = options.programFolder](turnavi::mainwindow::frmMain& window) {
    new turnavi::mainwindow::GazetelerTab(window, folder);
  };
  // The tray's help commands open their pages with the desktop's default handler.
  turnavi::transfer::SetShellOpener(
      [](const QString& target) { return QDesktopServices::openUrl(turnavi::transfer::ShellTargetUrl(target)); });
  turnavi::mainwindow::Startup startup(store, options, hooks);
  // SIGTERM and SIGINT end the program as closing its window does (settings saved,
  // the web engine shut down in order). The terms dialog runs its own loop before
  // start-up returns, so the signals are caught from the start.
  QObject::connect(&instance, &turnavi::app::SingleInstance::activationRequested, &startup,
                   [&startup](const QStringList&) { startup.bringToFront(); });
  // The run mode is the one thing the command line chooses, and it holds for the run: a
  // later start that asks for the other one is told so.
  instance.setReply([&startup](const QStringList& arguments) { return startup.secondStartNotice(arguments); });
  turnavi::TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &turnavi::TerminationSignals::received, &startup,
                   [&startup] { startup.terminate(); });

  switch (startup.run(QCoreApplication::arguments())) {
    case turnavi::mainwindow::Startup::Result::Declined: return 0;
    case turnavi::mainwindow::Startup::Result::Failed: return 1;
    case turnavi::mainwindow::Startup::Result::Running: break;
  }
  QObject::connect(&startup, &turnavi::mainwindow::Startup::failed, &app, [] { QCoreApplication::exit(1); });
  return QApplication::exec();
}
