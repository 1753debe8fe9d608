// The web-engine module: EnginePage on a QWebEngineView. Loaded by the program at its
// first page (engine_page_loader.cpp); the only code of the program that uses the engine.
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "mainwindow/engine_page.h"

namespace turnavi::mainwindow {

namespace {

// The view is the page's widget; the page is a child object of the view, so that it
// goes when the view goes.
class WebEnginePage final : public QObject, public EnginePage {
 public:
  WebEnginePage(QWidget* parent, const Hooks& hooks) : view_(new QWebEngineView(parent)) {
    setParent(view_);
    QWebEngineView* v = view_;
    if (hooks.linkHovered) connect(v->page(), &QWebEnginePage::linkHovered, this, hooks.linkHovered);
    if (hooks.loadStarted) connect(v, &QWebEngineView::loadStarted, this, hooks.loadStarted);
    if (hooks.loadProgress) connect(v, &QWebEngineView::loadProgress, this, hooks.loadProgress);
    if (hooks.loadFinished) connect(v, &QWebEngineView::loadFinished, this, hooks.loadFinished);
    if (hooks.titleChanged) connect(v, &QWebEngineView::titleChanged, this, hooks.titleChanged);
    if (hooks.urlChanged) connect(v, &QWebEngineView::urlChanged, this, hooks.urlChanged);
  }

  QWidget* widget() override { return view_; }
  void load(const QUrl& url) override { view_->load(url); }
  void setHtml(const QString& html) override { view_->setHtml(html); }
  QUrl url() const override { return view_->url(); }
  void back() override { view_->back(); }
  void forward() override { view_->forward(); }
  void reload() override { view_->reload(); }
  bool canGoBack() const override { return view_->history()->canGoBack(); }
  bool canGoForward() const override { return view_->history()->canGoForward(); }
  void setErrorPageEnabled(bool enabled) override {
    view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, enabled);
  }
  void toPlainText(const std::function<void(const QString& text)>& done) override {
    view_->page()->toPlainText(done);
  }

 private:
  QWebEngineView* view_;
};

}  // namespace

}  // namespace turnavi::mainwindow

extern "C" __attribute__((visibility("default"))) turnavi::mainwindow::EnginePage* turnavi_create_engine_page(
    QWidget* parent, const turnavi::mainwindow::EnginePage::Hooks& hooks) {
  return new turnavi::mainwindow::WebEnginePage(parent, hooks);
}
