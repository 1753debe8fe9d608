// The pane container; see pane.h.
#include "mainwindow/pane.h"

#include <cfenv>
#include <cmath>

namespace turnavi::mainwindow {

int roundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which is to-nearest-even by default;
  // set it explicitly so a library that changed it cannot change our sizes.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(old);
  return static_cast<int>(r);
}

MyPane::MyPane(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  // Opaque like any container control: in easy-menu mode the left pane lies over the
  // content and must hide it.
  setAutoFillBackground(true);
}

void MyPane::reportSize(double widthTw, double heightTw) {
  if (widthTw != lastWidth_) {
    const int w = roundHalfEven(widthTw);
    emit SizeWidth(w);
    lastWidth_ = w;
  }
  if (heightTw != lastHeight_) {
    const int h = roundHalfEven(heightTw);
    emit SizeHeight(h);
    lastHeight_ = h;
  }
}

void MyPane::paintEvent(QPaintEvent*) { emit Paint(); }

}  // namespace turnavi::mainwindow
