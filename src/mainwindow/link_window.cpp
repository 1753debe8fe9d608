// The link window; see link_window.h.
#include "mainwindow/link_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <QVBoxLayout>
#include <QLabel>

#include "mainwindow/artwork.h"
#include "transfer/open_with_shell.h"

namespace turnavi::mainwindow {

namespace {

// This function-local static is shared by every LinkWindow in the process. It starts at
// kDefaultSize on the first call.
QSize& sizeSlot() {
  static QSize size = LinkWindow::kDefaultSize;
  return size;
}

}  // namespace

QSize LinkWindow::rememberedSize() { return sizeSlot(); }

// A size under 200 x 150 is ignored, and the previous one stays.
void LinkWindow::setRememberedSize(const QSize& size) {
  if (size.width() >= 200 && size.height() >= 150) sizeSlot() = size;
}

// The window has no parent and deletes itself on close, so nothing else owns it.
LinkWindow::LinkWindow(const QString& targetName) : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("browserWindow"));
  setProperty("targetName", targetName);
  setWindowIcon(artwork::programIcon());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 4);
  // The buttons join the bar in call order. The order below therefore gives back, forward and
  // reload, then the stretching address box, then the external button.
  auto makeButton = [this, bar](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  back_ = makeButton("cmdGeri", QStyle::SP_ArrowBack, QStringLiteral("Geri"));
  forward_ = makeButton("cmdIleri", QStyle::SP_ArrowForward, QStringLiteral("İleri"));
  reload_ = makeButton("cmdYenile", QStyle::SP_BrowserReload, QStringLiteral("Yenile"));
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("txtAdres"));
  bar->addWidget(address_, 1);
  external_ = new QToolButton(this);
  external_->setObjectName(QStringLiteral("cmdTarayicidaAc"));
  external_->setText(QStringLiteral("Tarayıcıda aç"));
  external_->setToolTip(QStringLiteral("Bu sayfayı masaüstünün tarayıcısında aç"));
  bar->addWidget(external_);
  layout->addLayout(bar);

  // These hooks keep the title, the address box and the enabled state of back and forward in step
  // with the page.
  EnginePage::Hooks hooks;
  hooks.titleChanged = [this](const QString& title) { setWindowTitle(title); };
  hooks.urlChanged = [this](const QUrl& u) {
    address_->setText(u.toString());
    updateButtons();
  };
  hooks.loadFinished = [this](bool) { updateButtons(); };
  QString error;
  // When createEnginePage returns nullptr, a label takes the page's place. Every later use of
  // page_ is therefore guarded.
  page_ = createEnginePage(this, hooks, &error);
  if (page_ != nullptr) {
    layout->addWidget(page_->widget(), 1);
  } else {
    auto* missing = new QLabel(QStringLiteral("Sayfa açılamadı"), this);
    missing->setAlignment(Qt::AlignCenter);
    layout->addWidget(missing, 1);
    qWarning("turnavi: the web engine cannot be loaded: %s", qUtf8Printable(error));
  }

  connect(back_, &QToolButton::clicked, this, [this] {
    if (page_) page_->back();
  });
  connect(forward_, &QToolButton::clicked, this, [this] {
    if (page_) page_->forward();
  });
  connect(reload_, &QToolButton::clicked, this, [this] {
    if (page_) page_->reload();
  });
  connect(address_, &QLineEdit::returnPressed, this, &LinkWindow::goToAddress);
  connect(external_, &QToolButton::clicked, this, [this] {
    const QUrl u = page_ ? page_->url() : QUrl();
    // A missing page, an invalid or empty address, or a successful shell open all end here without
    // a message.
    if (!u.isValid() || u.isEmpty() || transfer::OpenWithShell(u.toString())) return;
    // Nothing took the page: said in a box over this window that does not stop it.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Turnavi"),
                                QStringLiteral("Sayfa masaüstünün tarayıcısında açılamadı: bu masaüstünde web "
                                               "adreslerini açan bir tarayıcı tanımlı değil.\n%1")
                                    .arg(u.toString()),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgNoBrowser"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not block this window, and WA_DeleteOnClose frees the box once it is dismissed.
    box->open();
  });
  // The keys of a browser: Alt+Left and Alt+Right (back, forward), F5 (reload), Ctrl+L
  // (the address, selected), Ctrl+W (close); Escape in the address box puts back the
  // page's address and returns to the page.
  auto key = [this](const char* name, const QKeySequence& keys, std::function<void()> run) {
    // WindowShortcut lets each key work while any child of this window has focus, the address box
    // included.
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, std::move(run));
  };
  // The check keeps the key inert when there is no history to move through. click() reaches the
  // same slot as the mouse.
  key("actGeri", QKeySequence(Qt::ALT | Qt::Key_Left), [this] {
    if (back_->isEnabled()) back_->click();
  });
  key("actIleri", QKeySequence(Qt::ALT | Qt::Key_Right), [this] {
    if (forward_->isEnabled()) forward_->click();
  });
  // Reload needs no check, because the button's slot already tests page_.
  key("actYenile", QKeySequence(Qt::Key_F5), [this] { reload_->click(); });
  key("actAdres", QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
    address_->setFocus(Qt::ShortcutFocusReason);
    address_->selectAll();
  });
  key("actKapat", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
  // The filter catches Escape in the address box, where the window's shortcuts do not handle it.
  address_->installEventFilter(this);

  updateButtons();
  resize(rememberedSize());
}

// Escape is consumed even without a page, so the box never passes it on to other handlers.
bool LinkWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == address_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (page_) {
      address_->setText(page_->url().toString());
      if (QWidget* view = page_->widget()) view->setFocus(Qt::OtherFocusReason);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The address is shown before loading, so the box holds the target even when there is no page.
void LinkWindow::load(const QUrl& url) {
  address_->setText(url.toString());
  if (page_) page_->load(url);
}

void LinkWindow::goToAddress() {
  // QUrl::fromUserInput supplies a scheme for a bare host name. Empty or unparseable text loads
  // nothing.
  const QUrl u = QUrl::fromUserInput(address_->text().trimmed());
  if (u.isValid() && !u.isEmpty() && page_) page_->load(u);
}

// This runs at construction, on every URL change and at the end of every load. Without a page,
// both buttons stay disabled.
void LinkWindow::updateButtons() {
  back_->setEnabled(page_ && page_->canGoBack());
  forward_->setEnabled(page_ && page_->canGoForward());
}

// Only the sizes of a visible, normal-state window are remembered. The resize to rememberedSize()
// during construction happens before the window is shown, so it is not recorded, and a maximized
// size never becomes the next window's default.
void LinkWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The size the user gives a shown window is the one the next window opens at.
  if (isVisible() && !isMinimized() && !isMaximized() && !isFullScreen()) setRememberedSize(event->size());
}

}  // namespace turnavi::mainwindow
