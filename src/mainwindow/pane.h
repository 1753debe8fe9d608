// MyPane: the container for every region of the main window that is shown, hidden,
// moved and sized as a unit. It draws nothing; it tells its owner when its width or
// height (in twips) has changed, width first, and passes its paint notification on.
#pragma once

#include <QWidget>

namespace turnavi::mainwindow {

class MyPane : public QWidget {
  Q_OBJECT
 public:
  // Extent of a pane that has not been placed yet.
  static constexpr double kDefaultWidth = 3090;
  static constexpr double kDefaultHeight = 2685;

  explicit MyPane(const QString& name, QWidget* parent = nullptr);

  QString Name() const { return objectName(); }

  // The resize logic: raise SizeWidth when the width differs from the last reported
  // one, then SizeHeight likewise; sizes are rounded half to even. Placement calls it
  // whenever the pane's twips size is set.
  void reportSize(double widthTw, double heightTw);

  int lastReportedWidth() const { return lastWidth_; }
  int lastReportedHeight() const { return lastHeight_; }

 signals:
  // The argument is a copy: a handler cannot change the pane through it.
  void SizeWidth(int widthTw);
  void SizeHeight(int heightTw);
  void Paint();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

// Round half to even, the rounding of the window's measures.
int roundHalfEven(double v);

}  // namespace turnavi::mainwindow
