// The start-up routine; see startup.h.
#include "mainwindow/startup.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <exception>

#include "core/deployment.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/prompts.h"
#include "mainwindow/splash.h"

namespace turnavi::mainwindow {

QString argumentText(const QStringList& argumentsWithProgram) {
  return argumentsWithProgram.mid(1).join(QLatin1Char(' '));
}

bool isDevelopmentMode(const QString& text) { return text == QLatin1String("development"); }

Endpoints endpointsFor(bool developmentMode) {
  namespace d = turnavi::deployment;
  const QString http = QStringLiteral("http://");
  if (developmentMode)
    return {http + d::devServerHost + QStringLiteral("/test/banner.asp"),
            http + d::devServerHost + QStringLiteral("/test/gazeteler.shtml")};
  return {http + d::productServerHost + QStringLiteral("/trv/turnavi/b.asp"),
          http + d::productServerHost + QStringLiteral("/trv/turnavi/data/v0/gazeteler.shtml")};
}

Startup::Startup(SettingsStore& store, StartupOptions options, StartupHooks hooks)
    : store_(store), options_(std::move(options)), hooks_(std::move(hooks)) {}

Startup::~Startup() {
  if (splash_) delete splash_.data();
}

void Startup::fail(const QString& description) {
  const QString message = QStringLiteral("HATA ") + description;
  UserPrompts& prompts = options_.prompts ? *options_.prompts : systemPrompts();
  prompts.message(nullptr, message);
  emit failed(message);
}

Startup::Result Startup::run(const QStringList& argumentsWithProgram) {
  try {
    // 1. The run mode.
    const QString args = argumentText(argumentsWithProgram);
    developmentMode_ = isDevelopmentMode(args);

    // 2. The terms, when no user id is stored. Declining ends the program at once and
    // stores nothing; the user id is made while the main window loads.
    if (store_.read(turnavi::settings::kUserId).isEmpty()) {
      const bool accepted = options_.askLicense ? options_.askLicense() : askLicense();
      if (!accepted) return Result::Declined;
    }

    // 3. and 4. The splash, on screen while the main window loads.
    started_.start();
    splash_ = new frmSplash(false);
    splash_->show();
    splash_->repaint();

    // 5. The tray companion.
    if (developmentMode_ && hooks_.createTray) hooks_.createTray();

    // 6. The main window, loaded and not shown.
    MainWindowOptions mw;
    mw.developmentMode = developmentMode_;
    mw.programFolder = options_.programFolder;
    mw.searchEnginesText = options_.searchEnginesText;
    mw.browserFactory = options_.browserFactory;
    mw.prompts = options_.prompts;
    mw.hooks = hooks_.window;
    main_ = std::make_unique<frmMain>(store_, std::move(mw));
    if (options_.quitOnExit)
      connect(main_.get(), &frmMain::programExited, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    main_->Form_Load();

    // 7. The endpoints and the Test menu, from the argument text itself.
    const Endpoints e = endpointsFor(isDevelopmentMode(args));
    main_->setBannerUrl(e.bannerUrl);
    main_->setDirectoryUrl(e.directoryUrl);
    main_->mnuTest()->setVisible(isDevelopmentMode(args));

    // 8. In production the main window appears no sooner than 4 seconds after the
    // splash, however fast the load was or whether the splash was dismissed.
    if (!developmentMode_) {
      waitForSplash();
      return Result::Running;
    }
    finish();
    return shown_ ? Result::Running : Result::Failed;
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  } catch (...) {
    fail(QStringLiteral("Bilinmeyen hata"));
  }
  return Result::Failed;
}

void Startup::waitForSplash() {
  // A precise timer, checked again when it fires: a coarse one may come early.
  const qint64 left = kSplashMinimumMs - started_.elapsed() + 1;
  if (left <= 0) {
    finish();
    return;
  }
  QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, this, &Startup::waitForSplash);
}

void Startup::finish() {
  try {
    // 9. to 11. Unload the splash, show the main window, the first banner now.
    if (splash_) splash_->close();
    main_->show();
    splashToShownMs_ = started_.elapsed();
    shown_ = true;
    main_->BannerTimer_Timer();
    emit mainWindowShownSignal();
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}

}  // namespace turnavi::mainwindow
