// The browser on the web engine: an embedded view, plus top-level link windows for
// named targets ("Turnavi" reused, "_blank" new each time).
//
// The web engine starts with the first page a browser loads, not when the browser is
// made: the window is put together and shown without waiting for it, and the engine's
// module is loaded only then (engine_page.h). Until then the view is an empty holder
// that the window places like any control.
#pragma once

#include "mainwindow/browser.h"
#include "mainwindow/engine_page.h"

namespace turnavi::mainwindow {

class WebBrowser : public Browser {
  Q_OBJECT
 public:
  WebBrowser(const QString& name, QWidget* parent);
  ~WebBrowser() override;

  QWidget* view() override;
  void navigate(const QString& url, const QString& target = QString()) override;

  // A page that cannot be loaded leaves the view blank instead of showing the web
  // engine's error page (the banner strip).
  void setBlankOnError(bool blank) { blankOnError_ = blank; }
  // The web engine's view inside view(); null until the first page was asked for
  // (and when the engine's module cannot be loaded).
  QWidget* engineView() const { return page_ ? page_->widget() : nullptr; }
  EnginePage* page() const { return page_; }

  // The target windows of every web browser of the program.
  static TargetWindows& targets();

 private:
  EnginePage* ensurePage();

  QWidget* view_ = nullptr;
  EnginePage* page_ = nullptr;  // owned by its widget, a child of view_
  bool blankOnError_ = false;
};

// The factory the program uses; the banner browser blanks failed pages.
Browser* makeWebBrowser(const QString& name, QWidget* parent);

}  // namespace turnavi::mainwindow
