// Twips (1/1440 inch) to pixels and back through the screen's DPI, and the placement
// of controls by twips rectangles. The window keeps every laid-out control's rectangle
// in twips, so that layout arithmetic never accumulates pixel rounding.
#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>

#include "mainwindow/layout.h"

class QScreen;
class QWidget;

namespace turnavi::mainwindow {

struct TwipsScale {
  double perPixelX = 15;  // 96 DPI
  double perPixelY = 15;

  // 1440 / logical DPI of the screen (the primary screen when null).
  static TwipsScale fromScreen(const QScreen* screen = nullptr);

  int toPixelsX(double tw) const;
  int toPixelsY(double tw) const;
  double toTwipsX(int px) const { return px * perPixelX; }
  double toTwipsY(int px) const { return px * perPixelY; }
  QRect toPixels(const TwRect& r) const;
};

// A control's design rectangle taken as its minimum: grown to the control's own size
// hint (its whole text in the machine's fonts). A grown control keeps its centre when
// `keepCentre`, else its left and top edges.
TwRect grownToContent(const TwipsScale& scale, const QWidget* w, TwRect r, bool keepCentre = false);

// Places controls by twips rectangles relative to their parent. Placing a MyPane also
// runs its resize logic (its size events) with the twips size.
class Placement {
 public:
  explicit Placement(TwipsScale scale = {}) : scale_(scale) {}

  const TwipsScale& scale() const { return scale_; }
  void setScale(TwipsScale s) { scale_ = s; }

  TwRect rect(const QWidget* w) const { return rects_.value(w); }
  void place(QWidget* w, const TwRect& r);
  void setLeft(QWidget* w, double v);
  void setTop(QWidget* w, double v);
  void setWidth(QWidget* w, double v);
  void setHeight(QWidget* w, double v);

 private:
  TwipsScale scale_;
  QHash<const QWidget*, TwRect> rects_;
};

}  // namespace turnavi::mainwindow
