// Artwork drawn in code; see artwork.h.
#include "mainwindow/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace turnavi::mainwindow::artwork {

namespace {

const QColor kNavy(0x1f, 0x3c, 0x73);
const QColor kSky(0x8c, 0xc3, 0xeb);
const QColor kRed(0xc8, 0x1e, 0x2d);

// A crane seen from the side, flying right, fitted into `box`; `wing` in [-1, 1]
// raises (+) or lowers (-) the wings.
void drawCrane(QPainter& p, const QRectF& box, double wing, const QColor& body) {
  // save() and restore() keep the translation, scale, pen, brush and opacity set here from
  // reaching the caller's painter.
  p.save();
  p.translate(box.topLeft());
  // From here on, shapes are drawn in a 100 by 60 unit box scaled onto box, so a 200 by 120 box
  // doubles every figure, and a box of another shape stretches the crane.
  p.scale(box.width() / 100.0, box.height() / 60.0);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  // Body and neck: a long slim shape from the tail to the head.
  QPainterPath bodyPath;
  bodyPath.moveTo(8, 34);
  bodyPath.cubicTo(30, 28, 50, 28, 66, 30);
  bodyPath.cubicTo(76, 28, 86, 24, 94, 22);
  bodyPath.lineTo(98, 23);
  bodyPath.cubicTo(88, 27, 78, 32, 68, 35);
  bodyPath.cubicTo(50, 40, 28, 40, 8, 34);
  p.drawPath(bodyPath);
  // Legs trailing behind.
  p.setPen(QPen(body, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 36), QPointF(0, 40));
  p.drawLine(QPointF(22, 37), QPointF(2, 42));
  p.setPen(Qt::NoPen);
  // The red crown.
  p.setBrush(kRed);
  p.drawEllipse(QPointF(94, 21.5), 2.2, 2.2);
  // Wings: two curved blades from the shoulder, up or down by `wing`.
  p.setBrush(body);
  // Both wing tips sit at tipY: wing 0 puts them at 30, level with the shoulder, wing 1 raises
  // them to 2 and wing -1 lowers them to 58, all inside the 60-unit height.
  const double tipY = 30 - 28 * wing;
  QPainterPath w;
  w.moveTo(38, 31);
  w.cubicTo(44, 30 - 14 * wing, 52, tipY, 60, tipY);
  w.cubicTo(58, 30 - 10 * wing, 56, 31, 54, 32);
  w.closeSubpath();
  p.drawPath(w);
  QPainterPath w2;
  w2.moveTo(42, 32);
  w2.cubicTo(46, 31 - 10 * wing, 54, tipY + 6 * wing, 66, tipY + 4 * wing);
  w2.cubicTo(60, 31 - 6 * wing, 58, 32, 56, 33);
  w2.closeSubpath();
  // The second wing is drawn at 70% opacity so that it reads as the far wing behind the first;
  // restore() brings the opacity back.
  p.setOpacity(0.7);
  p.drawPath(w2);
  p.restore();
}

}  // namespace

QPixmap splashPicture(QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, kSky.lighter(115));
  sky.setColorAt(1, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  // The inset of one pixel keeps the antialiased rounded edge off the pixmap border, and the white
  // fill shows in the corners.
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
  // The crane takes the upper part of the picture: for a 400 by 200 picture, a 168 by 84 box at
  // (120, 8).
  drawCrane(p, QRectF(r.width() * 0.30, r.height() * 0.04, r.width() * 0.42, r.height() * 0.42), 0.6, kNavy);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  // The name is 28% of the height with a floor of 10 pixels, so a 200-pixel picture gets 56.
  f.setPixelSize(std::max(10, static_cast<int>(r.height() * 0.28)));
  p.setFont(f);
  p.setPen(kNavy);
  p.drawText(QRectF(0, r.height() * 0.48, r.width(), r.height() * 0.42), Qt::AlignCenter,
             QStringLiteral("Turnavi"));
  return pm;
}

QPixmap splashTagline(QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  // The band covers 15% to 85% of the height, while the text below is centred on the whole pixmap,
  // which puts it in the band's middle.
  p.drawRoundedRect(QRectF(0, size.height() * 0.15, size.width(), size.height() * 0.7), 6, 6);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(8, static_cast<int>(size.height() * 0.32)));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter,
             QStringLiteral("Arama · Gazeteler · Web"));
  return pm;
}

QIcon programIcon() {
  QIcon icon;
  // Drawing one pixmap for each common size lets QIcon pick a drawn size instead of scaling a
  // single picture.
  for (int side : {16, 24, 32, 48, 64}) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(side * 0.4, side * 0.35), side * 0.7);
    g.setColorAt(0, kSky);
    g.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    // A white crane fills 84% of the width and half the height of the disc.
    drawCrane(p, QRectF(side * 0.08, side * 0.25, side * 0.84, side * 0.5), 0.7, Qt::white);
    icon.addPixmap(pm);
  }
  return icon;
}

// The transparent fill lets only the drawn shape show over the pane.
static QPixmap buttonBase(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  return pm;
}

QPixmap pinButton(int side) {
  QPixmap pm = buttonBase(side);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The pen is a tenth of the side, with a floor of 1: a 16-pixel button gets 1.6.
  p.setPen(QPen(kNavy, std::max(1.0, side / 10.0)));
  p.setBrush(kRed);
  const double s = side;
  p.drawEllipse(QPointF(s * 0.5, s * 0.32), s * 0.22, s * 0.22);
  // The needle starts at 54% of the height, where the head drawn above ends (32% centre plus a 22%
  // radius), and runs down to 92%.
  p.drawLine(QPointF(s * 0.5, s * 0.54), QPointF(s * 0.5, s * 0.92));
  return pm;
}

QPixmap collapseButton(int side) {
  QPixmap pm = buttonBase(side);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  const double s = side;
  // A triangle pointing left, with its tip at 28% of the width, and a bar at 70% to 80% make an
  // arrow against a wall.
  QPolygonF a{{s * 0.62, s * 0.18}, {s * 0.28, s * 0.5}, {s * 0.62, s * 0.82}};
  p.drawPolygon(a);
  p.drawRect(QRectF(s * 0.7, s * 0.18, s * 0.1, s * 0.64));
  return pm;
}

}  // namespace turnavi::mainwindow::artwork
