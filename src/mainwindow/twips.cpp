// Twips conversion and placement; see twips.h.
#include "mainwindow/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "mainwindow/pane.h"

namespace turnavi::mainwindow {

// A null screen falls back to the primary screen; with neither, or a non-positive DPI, the 96 DPI
// default of 15 twips per pixel stays. At 120 DPI, for example, 1440 / 120 gives 12.
TwipsScale TwipsScale::fromScreen(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  TwipsScale s;
  if (!screen) return s;
  const double dx = screen->logicalDotsPerInchX();
  const double dy = screen->logicalDotsPerInchY();
  if (dx > 0) s.perPixelX = 1440.0 / dx;
  if (dy > 0) s.perPixelY = 1440.0 / dy;
  return s;
}

// Rounds to the nearest pixel: at 15 twips per pixel, 7635 twips gives 509 px and 22 twips (1.47)
// gives 1 px.
int TwipsScale::toPixelsX(double tw) const { return static_cast<int>(std::lround(tw / perPixelX)); }
int TwipsScale::toPixelsY(double tw) const { return static_cast<int>(std::lround(tw / perPixelY)); }

QRect TwipsScale::toPixels(const TwRect& r) const {
  // A negative extent is a control the layout squeezed below nothing: show it empty.
  return {toPixelsX(r.left), toPixelsY(r.top), std::max(0, toPixelsX(r.width)),
          std::max(0, toPixelsY(r.height))};
}

// Only grows: the larger of the size hint and minimum size hint, in twips, replaces a smaller
// extent. With keepCentre, width 1455 at left 3120 needing 1755 moves left by 150 to 2970.
TwRect grownToContent(const TwipsScale& scale, const QWidget* w, TwRect r, bool keepCentre) {
  if (w == nullptr) return r;
  const QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
  const double wantW = scale.toTwipsX(hint.width());
  const double wantH = scale.toTwipsY(hint.height());
  if (wantW > r.width) {
    if (keepCentre) r.left -= (wantW - r.width) / 2;
    r.width = wantW;
  }
  if (wantH > r.height) {
    if (keepCentre) r.top -= (wantH - r.height) / 2;
    r.height = wantH;
  }
  return r;
}

// The twips rectangle is stored before the pixel geometry is set, so later edge edits start from
// exact twips rather than rounded pixels.
void Placement::place(QWidget* w, const TwRect& r) {
  if (!w) return;
  rects_.insert(w, r);
  w->setGeometry(scale_.toPixels(r));
  if (auto* pane = qobject_cast<MyPane*>(w)) pane->reportSize(r.width, r.height);
}

// A widget not yet placed starts from the default-constructed TwRect that rect() returns.
void Placement::setLeft(QWidget* w, double v) {
  TwRect r = rect(w);
  r.left = v;
  place(w, r);
}
void Placement::setTop(QWidget* w, double v) {
  TwRect r = rect(w);
  r.top = v;
  place(w, r);
}
void Placement::setWidth(QWidget* w, double v) {
  TwRect r = rect(w);
  r.width = v;
  place(w, r);
}
void Placement::setHeight(QWidget* w, double v) {
  TwRect r = rect(w);
  r.height = v;
  place(w, r);
}

}  // namespace turnavi::mainwindow
