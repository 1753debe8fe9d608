// The web-engine browser; see web_browser.h.
#include "mainwindow/web_browser.h"

#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "mainwindow/link_window.h"

namespace turnavi::mainwindow {

TargetWindows& WebBrowser::targets() {
  static TargetWindows t;
  return t;
}

WebBrowser::WebBrowser(const QString& name, QWidget* parent) : Browser(parent) {
  setObjectName(name);
  view_ = new QWidget(parent);
  view_->setObjectName(name);
  auto* layout = new QVBoxLayout(view_);
  layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser::~WebBrowser() = default;

QWidget* WebBrowser::view() { return view_; }

EnginePage* WebBrowser::ensurePage() {
  if (page_ != nullptr) return page_;
  // The view may outlive this browser (it belongs to the pane): the page's events
  // reach the browser only while it is there.
  const QPointer<WebBrowser> self(this);
  EnginePage::Hooks hooks;
  hooks.linkHovered = [self](const QString& url) {
    if (self) emit self->statusTextChange(url);
  };
  hooks.loadStarted = [self] {
    if (self) emit self->statusTextChange(QStringLiteral("Sayfa açılıyor ") + self->page_->url().toString());
  };
  hooks.loadProgress = [self](int percent) {
    if (self && percent < 100) emit self->statusTextChange(QStringLiteral("Yükleniyor... %%1").arg(percent));
  };
  hooks.loadFinished = [self](bool ok) {
    if (!self) return;
    emit self->statusTextChange(ok ? QStringLiteral("Bitti") : QStringLiteral("Sayfa açılamadı"));
    // Whatever the failed load left in the view goes: the strip stays blank.
    if (!ok && self->blankOnError_) self->page_->setHtml(QString());
  };
  QString error;
  page_ = createEnginePage(view_, hooks, &error);
  if (page_ == nullptr) {
    // No engine, no page: the status line says so, the view stays empty.
    emit statusTextChange(QStringLiteral("Sayfa açılamadı"));
    qWarning("turnavi: the web engine cannot be loaded: %s", qUtf8Printable(error));
    return nullptr;
  }
  page_->widget()->setObjectName(objectName() + QStringLiteral("View"));
  view_->layout()->addWidget(page_->widget());
  if (blankOnError_) page_->setErrorPageEnabled(false);
  return page_;
}

void WebBrowser::navigate(const QString& url, const QString& target) {
  const QUrl u = QUrl::fromUserInput(url);
  // An empty or unusable address fails quietly, as a navigation to it would: no empty
  // window appears for it.
  if (!u.isValid() || u.isEmpty()) return;
  if (target.isEmpty()) {
    if (EnginePage* page = ensurePage()) page->load(u);
    return;
  }
  QWidget* window = targets().windowFor(target, [&target] { return new LinkWindow(target); });
  if (auto* link = qobject_cast<LinkWindow*>(window)) link->load(u);
  window->show();
  window->raise();
  window->activateWindow();
}

Browser* makeWebBrowser(const QString& name, QWidget* parent) {
  auto* browser = new WebBrowser(name, parent);
  browser->setBlankOnError(name == QLatin1String("BannerBrowser"));
  return browser;
}

}  // namespace turnavi::mainwindow
