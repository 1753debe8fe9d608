// The browser on the web engine: an embedded view, plus top-level browser windows for
// named targets ("Turnavi" reused, "_blank" new each time).
#pragma once

#include "mainwindow/browser.h"

class QWebEngineView;

namespace turnavi::mainwindow {

class WebBrowser : public Browser {
  Q_OBJECT
 public:
  WebBrowser(const QString& name, QWidget* parent);
  ~WebBrowser() override;

  QWidget* view() override;
  void navigate(const QString& url, const QString& target = QString()) override;

  // The target windows of every web browser of the program.
  static TargetWindows& targets();

 private:
  QWebEngineView* view_ = nullptr;
};

// The factory the program uses.
Browser* makeWebBrowser(const QString& name, QWidget* parent);

}  // namespace turnavi::mainwindow
