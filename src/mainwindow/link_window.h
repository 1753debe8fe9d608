// LinkWindow: the top-level browser window that hits, "Linki aç" and the help items
// open. A bar over the page with back, forward, reload, the address (Enter goes there)
// and "Tarayıcıda aç" (the desktop's own browser); the title follows the page. Every
// link window opens at the size the last one had when it was closed or resized.
#pragma once

#include <QSize>
#include <QWidget>

#include "mainwindow/engine_page.h"

class QLineEdit;
class QToolButton;

namespace turnavi::mainwindow {

class LinkWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LinkWindow(const QString& targetName);

  void load(const QUrl& url);
  // The web engine's view; null when the engine's module cannot be loaded.
  QWidget* view() const { return page_ ? page_->widget() : nullptr; }
  EnginePage* page() const { return page_; }
  QLineEdit* address() const { return address_; }
  QToolButton* backButton() const { return back_; }
  QToolButton* forwardButton() const { return forward_; }
  QToolButton* reloadButton() const { return reload_; }
  QToolButton* desktopBrowserButton() const { return external_; }

  // The size new link windows open at (the program keeps it in its settings).
  static QSize rememberedSize();
  static void setRememberedSize(const QSize& size);
  static constexpr QSize kDefaultSize{900, 640};

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void goToAddress();
  void updateButtons();

  EnginePage* page_ = nullptr;  // owned by its widget, a child of this window
  QLineEdit* address_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QToolButton* reload_ = nullptr;
  QToolButton* external_ = nullptr;
};

}  // namespace turnavi::mainwindow
