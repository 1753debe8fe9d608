// The embedded browser behind a small interface: the window navigates it (optionally
// into a named target window) and listens to its status text. The web-engine
// implementation is in web_browser.h; tests use a recording stand-in.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace turnavi::mainwindow {

class Browser : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~Browser() override = default;

  // The view to embed in a pane; the window places and sizes it.
  virtual QWidget* view() = 0;
  // Navigate2: load `url` in this browser when `target` is empty; otherwise in the
  // window named `target`: "_blank" makes a new window every time, any other name
  // opens a window of that name on first use and reuses it afterwards.
  virtual void navigate(const QString& url, const QString& target = QString()) = 0;

 signals:
  // StatusTextChange: link hovers and load progress of this browser's own view.
  void statusTextChange(const QString& text);
};

// Makes the window's two browsers ("WebBrowser" and "BannerBrowser"); `parent` is the
// pane the view goes into.
using BrowserFactory = std::function<Browser*(const QString& name, QWidget* parent)>;

// Named target windows, process-wide as a browser's named windows are: "_blank" always
// creates, any other name is created once and reused while the window lives.
class TargetWindows {
 public:
  using Create = std::function<QWidget*()>;
  // The window for `target`, made by `create` when needed.
  QWidget* windowFor(const QString& target, const Create& create);
  int liveCount() const;

 private:
  QHash<QString, QPointer<QWidget>> named_;
  QList<QPointer<QWidget>> blank_;
};

}  // namespace turnavi::mainwindow
