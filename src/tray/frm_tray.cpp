// The tray companion; see frm_tray.h.
#include "tray/frm_tray.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "core/deployment.h"
#include "mainwindow/splash.h"
#include "transfer/open_with_shell.h"
#include "tray/tray_artwork.h"
#include "tray/tray_menu.h"
#include "tray/tray_messages.h"

namespace turnavi::tray {

namespace {

constexpr int kNotifyAdd = 0;
constexpr int kNotifyModify = 1;
constexpr int kNotifyDelete = 2;
constexpr int kFlashIntervalMs = 1000;

frmTray::Services withDefaults(frmTray::Services s) {
  if (!s.trayAvailable) s.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  if (!s.pickMenuItem) {
    s.pickMenuItem = [](QMenu& menu, const QPoint& pos) {
      const QAction* chosen = menu.exec(pos);
      return chosen ? chosen->data().toInt() : 0;
    };
  }
  if (!s.openWithShell) s.openWithShell = [](const QString& target) { transfer::OpenWithShell(target); };
  if (!s.showAbout) s.showAbout = [](QWidget* owner) { mainwindow::showAboutBox(owner); };
  return s;
}

}  // namespace

frmTray::frmTray(bool developmentMode, QObject* parent) : frmTray(developmentMode, Services{}, parent) {}

frmTray::frmTray(bool developmentMode, Services services, QObject* parent)
    : QObject(parent), developmentMode_(developmentMode), services_(withDefaults(std::move(services))) {
  tmrFlash_.setInterval(kFlashIntervalMs);
  connect(&tmrFlash_, &QTimer::timeout, this, &frmTray::flashTick);
  pictures_[static_cast<int>(TrayPicture::Picture1)] = drawTrayPicture(TrayPicture::Picture1);
  pictures_[static_cast<int>(TrayPicture::Flash1)] = drawTrayPicture(TrayPicture::Flash1);
  pictures_[static_cast<int>(TrayPicture::Flash2)] = drawTrayPicture(TrayPicture::Flash2);
}

frmTray::~frmTray() {
  unload();
  if (fsys_) fsys_->removeEventFilter(this);
}

QIcon frmTray::picture(TrayPicture which) const { return pictures_[static_cast<int>(which)]; }

void frmTray::load() {
  if (loaded_) return;
  loaded_ = true;
  showIcon(picture(TrayPicture::Picture1));
  setTooltip(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  if (services_.trayAvailable()) {
    trayIcon_ = new QSystemTrayIcon(this);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      handleMouseMessage(trayMessageFromActivation(reason, QGuiApplication::mouseButtons()));
    });
  } else if (!trayMissingNoted_) {
    trayMissingNoted_ = true;
    std::fputs("turnavi: this desktop has no notification area; running without the tray icon\n", stderr);
  }
  trayNotify(kNotifyAdd);
  CreateMenus(menu_, developmentMode_, deployment::partnerPortalHost);
  buildPopup();
}

void frmTray::unload() {
  if (!loaded_) return;
  loaded_ = false;
  tmrFlash_.stop();
  trayNotify(kNotifyDelete);
}

bool frmTray::iconShown() const { return trayIcon_ && trayIcon_->isVisible(); }

void frmTray::setTooltip(const QString& text) { tip_ = tipField(text); }

void frmTray::setInterval(int ms) {
  tmrFlash_.setInterval(qMax(0, ms));
  trayNotify(kNotifyModify);
}

void frmTray::setTrayIcon(const TrayIconValue& value) {
  // Every step goes on when one fails; a failure only switches flashing on.
  tmrFlash_.stop();
  bool failed = false;
  if (const QIcon* pic = std::get_if<QIcon>(&value)) {
    if (pic->isNull())
      failed = true;
    else
      icon_ = *pic;
  } else if (const QString* text = std::get_if<QString>(&value)) {
    tmrFlash_.start();
    if (text->toUpper() == QLatin1String("DEFAULT")) {
      icon_ = picture(TrayPicture::Flash2);
    } else {
      const QPixmap file(*text);
      if (file.isNull())
        failed = true;
      else
        icon_ = QIcon(file);
    }
  } else {
    const QWidget* w = std::get<const QWidget*>(value);
    if (!w || w->windowIcon().isNull())
      failed = true;
    else
      icon_ = w->windowIcon();
  }
  emit IconChanged(this);
  if (failed) tmrFlash_.start();
  trayNotify(kNotifyModify);
}

void frmTray::flashTick() {
  showIcon(picture(flash_.tick()));
  trayNotify(kNotifyModify);
}

void frmTray::showIcon(const QIcon& icon) {
  icon_ = icon;
  emit IconChanged(this);
}

void frmTray::trayNotify(int message) {
  if (!trayIcon_) return;
  switch (message) {
    case kNotifyAdd:
    case kNotifyModify:
      trayIcon_->setIcon(icon_);
      trayIcon_->setToolTip(tipFieldText(tip_));
      if (message == kNotifyAdd) trayIcon_->show();
      break;
    case kNotifyDelete:
      trayIcon_->hide();
      break;
    default:
      break;
  }
}

void frmTray::buildPopup() {
  popup_ = std::make_unique<QMenu>();
  QList<QIcon> images;
  for (const QString& key : trayImageKeys()) images.append(drawMenuImage(key));
  // Items are added top-down; a sub-menu's items may have been added after items of
  // its parent's level, so the widgets are built from the finished model.
  std::function<void(QMenu*, int)> fill = [&](QMenu* into, int parent) {
    for (int index : menu_.children(parent)) {
      const mainwindow::MenuItem& item = menu_.item(index);
      if (item.isSeparator()) {
        into->addSeparator();
        continue;
      }
      const QIcon image = item.icon >= 0 && item.icon < images.size() ? images[item.icon] : QIcon();
      if (!menu_.children(index).isEmpty()) {
        QMenu* sub = into->addMenu(image, item.caption);
        sub->menuAction()->setData(index);
        fill(sub, index);
      } else {
        QAction* action = into->addAction(image, item.caption);
        action->setData(index);
        action->setEnabled(item.enabled);
      }
    }
  };
  fill(popup_.get(), 0);
}

void frmTray::setMainWindow(QWidget* fsys) {
  if (fsys_) fsys_->removeEventFilter(this);
  fsys_ = fsys;
  if (fsys_) {
    fsys_->installEventFilter(this);
    noteWindowState(fsys_);
  }
}

void frmTray::noteWindowState(const QWidget* w) {
  const Qt::WindowStates state = w->windowState();
  if (state.testFlag(Qt::WindowMinimized)) return;
  lastWindowState_ = state.testFlag(Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
}

bool frmTray::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fsys_ && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize))
    noteWindowState(fsys_);
  return QObject::eventFilter(watched, event);
}

void frmTray::MeResize(QWidget* f) {
  if (!f) return;
  if (f->windowState().testFlag(Qt::WindowMinimized))
    f->hide();
  else
    noteWindowState(f);
}

void frmTray::MeQueryUnload(QWidget* f, int& cancel, int unloadMode) {
  if (!f || unloadMode != 0) return;
  cancel = 1;
  f->setWindowState(f->windowState() | Qt::WindowMinimized);
  f->hide();
}

void frmTray::handleMouseMessage(int message) {
  const DecodedTrayMessage decoded = decodeTrayMessage(message);
  emit MouseMessage(decoded.name);
  switch (decoded.action) {
    case TrayAction::ShowMenu:
      ShowMenu();
      break;
    case TrayAction::ShowMainWindow:
      if (fsys_) fsys_->show();
      break;
    case TrayAction::None:
      break;
  }
}

void frmTray::ShowMenu() {
  if (!popup_) return;
  const int index = services_.pickMenuItem(*popup_, QCursor::pos());
  if (index <= 0) return;
  const QString key = menu_.key(index);
  emit MenuChosen(key, index);
  MenuSelect(index, key);
}

void frmTray::MenuSelect(int index, const QString& key) {
  Q_UNUSED(index);
  const TrayCommand command = trayCommandForKey(key);
  switch (command) {
    case TrayCommand::RestoreMainWindow:
      RestoreMainWindow();
      break;
    case TrayCommand::Exit: {
      // The main window's close saves the settings and unloads every window, which
      // may already unload (or delete) this companion.
      const QPointer<frmTray> self(this);
      const bool hadMainWindow = !fsys_.isNull();
      if (fsys_) fsys_->close();
      if (self) unload();
      // Without a main window nothing else would end the program.
      if (!hadMainWindow) QCoreApplication::quit();
      break;
    }
    case TrayCommand::Help:
    case TrayCommand::Faq:
      services_.openWithShell(trayAddressForCommand(command));
      break;
    case TrayCommand::About:
      services_.showAbout(fsys_);
      break;
    case TrayCommand::None:
      break;
  }
}

void frmTray::RestoreMainWindow() {
  if (!fsys_) return;
  fsys_->show();
  fsys_->setWindowState(lastWindowState_);
  fsys_->setVisible(true);
  fsys_->raise();
  fsys_->activateWindow();
}

}  // namespace turnavi::tray
