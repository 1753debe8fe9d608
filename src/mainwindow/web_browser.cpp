// The web-engine browser; see web_browser.h.
#include "mainwindow/web_browser.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "mainwindow/artwork.h"

namespace turnavi::mainwindow {

namespace {

// A top-level browser window for a named target; its title follows the page.
QWidget* makeTargetWindow(const QString& target) {
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("browserWindow"));
  window->setProperty("targetName", target);
  window->setWindowIcon(artwork::programIcon());
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new QWebEngineView(window);
  layout->addWidget(view);
  QObject::connect(view, &QWebEngineView::titleChanged, window,
                   [window](const QString& title) { window->setWindowTitle(title); });
  window->resize(900, 640);
  return window;
}

}  // namespace

TargetWindows& WebBrowser::targets() {
  static TargetWindows t;
  return t;
}

WebBrowser::WebBrowser(const QString& name, QWidget* parent) : Browser(parent) {
  setObjectName(name);
  view_ = new QWebEngineView(parent);
  view_->setObjectName(name);
  connect(view_->page(), &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { emit statusTextChange(url); });
  connect(view_, &QWebEngineView::loadStarted, this, [this] {
    emit statusTextChange(QStringLiteral("Sayfa açılıyor ") + view_->url().toString());
  });
  connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) {
    if (percent < 100) emit statusTextChange(QStringLiteral("Yükleniyor... %%1").arg(percent));
  });
  connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    emit statusTextChange(ok ? QStringLiteral("Bitti") : QStringLiteral("Sayfa açılamadı"));
  });
}

WebBrowser::~WebBrowser() = default;

QWidget* WebBrowser::view() { return view_; }

void WebBrowser::navigate(const QString& url, const QString& target) {
  const QUrl u = QUrl::fromUserInput(url);
  // An empty or unusable address fails quietly, as a navigation to it would: no empty
  // window appears for it.
  if (!u.isValid() || u.isEmpty()) return;
  if (target.isEmpty()) {
    view_->load(u);
    return;
  }
  QWidget* window = targets().windowFor(target, [&target] { return makeTargetWindow(target); });
  if (auto* v = window->findChild<QWebEngineView*>()) v->load(u);
  window->show();
  window->raise();
  window->activateWindow();
}

Browser* makeWebBrowser(const QString& name, QWidget* parent) { return new WebBrowser(name, parent); }

}  // namespace turnavi::mainwindow
