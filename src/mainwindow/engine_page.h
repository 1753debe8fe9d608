// A page of the web engine as the window's browsers use it: a widget that shows a
// page, with its history and the events the browsers follow.
//
// The web engine lives in a module of its own (libturnavi_webengine.so) that the
// program loads when the first page is asked for, once the main window is on screen:
// the program's start does not pay for loading and relocating the engine's large
// library, nor for the shared graphics context the engine needs, before the window
// appears. Nothing here links the web engine.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace turnavi::mainwindow {

class EnginePage {
 public:
  // What the page reports; any of them may be left empty.
  struct Hooks {
    std::function<void(const QString& url)> linkHovered;
    std::function<void()> loadStarted;
    std::function<void(int percent)> loadProgress;
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QString& title)> titleChanged;
    std::function<void(const QUrl& url)> urlChanged;
  };

  EnginePage() = default;
  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;
  // The page goes with its widget (a child of the parent it was made for).
  virtual ~EnginePage() = default;

  virtual QWidget* widget() = 0;
  virtual void load(const QUrl& url) = 0;
  virtual void setHtml(const QString& html) = 0;
  virtual QUrl url() const = 0;
  virtual void back() = 0;
  virtual void forward() = 0;
  virtual void reload() = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  // Whether a page that cannot be loaded shows the engine's error page.
  virtual void setErrorPageEnabled(bool enabled) = 0;
  // The text the page shows, handed to done when the engine has it.
  virtual void toPlainText(const std::function<void(const QString& text)>& done) = 0;
};

// The module's entry point: a new page whose widget is a child of parent, or null.
// The page is owned by its widget: deleting the widget deletes the page.
using CreateEnginePageFunction = EnginePage* (*)(QWidget* parent, const EnginePage::Hooks& hooks);
inline constexpr const char* kCreateEnginePageSymbol = "turnavi_create_engine_page";

// Loads the web-engine module on first use (see engine_page_loader.cpp) and makes a page
// in it. Null when the module cannot be loaded; *error then says why.
EnginePage* createEnginePage(QWidget* parent, const EnginePage::Hooks& hooks, QString* error = nullptr);

}  // namespace turnavi::mainwindow
