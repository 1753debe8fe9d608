// The start-up routine; see startup.h.
#include "mainwindow/startup.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <exception>

#include "appcore/app_core.h"
#include "core/deployment.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/options_dialog.h"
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
  prompts.error(nullptr, message);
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
    // The splash is never the program's last window: while it is the only one on
    // screen (the loaded main window waits hidden), a key that closes it must not end
    // the program.
    splash_->setAttribute(Qt::WA_QuitOnClose, false);
    splash_->show();
    splash_->repaint();

    // 5. The tray companion.
    if (developmentMode_ && hooks_.createTray) hooks_.createTray();

    // 6. The application core and the main window that shows it, loaded and not shown.
    core_ = std::make_unique<AppCore>(store_, AppCoreOptions{developmentMode_, options_.searchEnginesText});
    MainWindowOptions mw;
    mw.core = core_.get();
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
    // The proxy the user set in the options dialog.
    applyProxySettings(store_);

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
  if (terminated_) return;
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
    // 9. to 11. Unload the splash, show the main window; the first banner request
    // (which starts the web engine) once the window is on screen.
    if (splash_) splash_->close();
    main_->show();
    // Typing goes to the query box from the start: a query and Enter search.
    if (QWidget* box = main_->txtAra(); box && box->isVisibleTo(main_.get())) box->setFocus(Qt::OtherFocusReason);
    main_->activateWindow();
    splashToShownMs_ = started_.elapsed();
    shown_ = true;
    whenOnScreen(main_.get(), this, [this] {
      if (!main_) return;
      main_->BannerTimer_Timer();
      emit bannerRequested();
    });
    emit mainWindowShownSignal();
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}

void Startup::terminate() {
  // A request to end from outside (a session logging out, Ctrl+C): the way closing the
  // main window ends the program. Before the main window exists the terms dialog is
  // the only thing on screen: declining it ends the program with nothing stored.
  terminated_ = true;
  if (main_) {
    if (splash_) splash_->close();
    main_->close();
    return;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* terms = qobject_cast<frmLisans*>(modal)) {
    terms->declineButton()->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  }
}

void Startup::bringToFront() {
  QWidget* target = nullptr;
  if (main_ && shown_) {
    target = main_.get();
  } else if (QWidget* modal = QApplication::activeModalWidget()) {
    target = modal;  // the terms dialog
  } else if (splash_) {
    target = splash_.data();
  }
  if (!target) return;
  if (target->isMinimized()) target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
  if (!target->isVisible()) target->show();
  target->raise();
  target->activateWindow();
}

QString Startup::secondStartNotice(const QStringList& arguments) const {
  const QString text = arguments.join(QLatin1Char(' '));
  if (text.isEmpty() || isDevelopmentMode(text) == developmentMode_) return QString();
  return developmentMode_ ? kProductionNotApplied : kDevelopmentNotApplied;
}

namespace {

// Runs `then` once, when `window` has been exposed and painted: the first expose of
// its native window, then one pass of the event loop so that the paint is out. A
// window that is never exposed (a platform without a screen) gets it after a second.
class OnScreenWatch : public QObject {
 public:
  OnScreenWatch(QWidget* window, QObject* context, std::function<void()> then)
      : QObject(context), window_(window), then_(std::move(then)) {
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->isExposed()) {
      fireSoon();
      return;
    }
    if (handle != nullptr) handle->installEventFilter(this);
    QTimer::singleShot(1000, this, &OnScreenWatch::fireSoon);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* handle = qobject_cast<QWindow*>(watched);
      if (handle != nullptr && handle->isExposed()) fireSoon();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void fireSoon() {
    if (armed_) return;
    armed_ = true;
    QTimer::singleShot(0, this, [this] {
      if (then_) then_();
      deleteLater();
    });
  }

  QPointer<QWidget> window_;
  std::function<void()> then_;
  bool armed_ = false;
};

}  // namespace

void whenOnScreen(QWidget* window, QObject* context, std::function<void()> then) {
  new OnScreenWatch(window, context, std::move(then));
}

}  // namespace turnavi::mainwindow
