// The web-engine browser; see web_browser.h.
#include "mainwindow/web_browser.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

QWebEngineView* WebBrowser::ensureEngineView() {
  if (engineView_ != nullptr) return engineView_;
  engineView_ = new QWebEngineView(view_);
  engineView_->setObjectName(objectName() + QStringLiteral("View"));
  view_->layout()->addWidget(engineView_);
  if (blankOnError_) engineView_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  connect(engineView_->page(), &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { emit statusTextChange(url); });
  connect(engineView_, &QWebEngineView::loadStarted, this, [this] {
    emit statusTextChange(QStringLiteral("Sayfa açılıyor ") + engineView_->url().toString());
  });
  connect(engineView_, &QWebEngineView::loadProgress, this, [this](int percent) {
    if (percent < 100) emit statusTextChange(QStringLiteral("Yükleniyor... %%1").arg(percent));
  });
  connect(engineView_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    emit statusTextChange(ok ? QStringLiteral("Bitti") : QStringLiteral("Sayfa açılamadı"));
    // Whatever the failed load left in the view goes: the strip stays blank.
    if (!ok && blankOnError_) engineView_->setHtml(QString());
  });
  return engineView_;
}

void WebBrowser::navigate(const QString& url, const QString& target) {
  const QUrl u = QUrl::fromUserInput(url);
  // An empty or unusable address fails quietly, as a navigation to it would: no empty
  // window appears for it.
  if (!u.isValid() || u.isEmpty()) return;
  if (target.isEmpty()) {
    ensureEngineView()->load(u);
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
