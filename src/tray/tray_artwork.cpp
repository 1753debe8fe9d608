// Drawn pictures of the tray; see tray_artwork.h.
#include "tray/tray_artwork.h"

#include <QPainter>
#include <QPixmap>

namespace turnavi::tray {

namespace {

// A round badge with a letter: the tray icon and its flash variants.
QIcon badge(QColor fill, QColor ring, QColor letter) {
  QIcon icon;
  for (int size : {16, 22, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = size / 12.0;
    p.setPen(QPen(ring, pen));
    p.setBrush(fill);
    p.drawEllipse(QRectF(pen / 2, pen / 2, size - pen, size - pen));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.setPen(letter);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

// A 16-pixel menu image: a small rounded tile in the image's colour with its glyph.
QIcon tile(QColor fill, const QString& glyph) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(fill.darker(140));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, glyph);
  p.end();
  return QIcon(pm);
}

}  // namespace

QIcon drawMenuImage(const QString& key) {
  struct Look {
    const char* key;
    QRgb fill;
    const char* glyph;  // UTF-8
  };
  static const Look kLooks[] = {
      {"portallogo2", 0x1f5fbf, "T"}, {"dikkat", 0xe0a000, "!"},  {"web", 0x2e8bd8, "@"},
      {"buyutec", 0x4a6a8a, "?"},     {"kitap1", 0x8b4a2b, "A"},  {"dollar", 0x2f9e44, "$"},
      {"todo", 0x6a4fb3, "✓"},        {"email", 0xd9480f, "✉"},   {"toolbox", 0x5c5f66, "⚙"},
      {"x", 0xc92a2a, "×"},           {"ofolder", 0xd4a017, "▸"},
  };
  for (const Look& l : kLooks)
    if (key == QLatin1String(l.key)) return tile(QColor(l.fill), QString::fromUtf8(l.glyph));
  return {};
}

QIcon drawTrayPicture(TrayPicture picture) {
  switch (picture) {
    case TrayPicture::Flash1: return badge(QColor(0xe8590c), QColor(0x7a2e06), Qt::white);
    case TrayPicture::Flash2: return badge(QColor(0xffd43b), QColor(0x7a2e06), QColor(0x7a2e06));
    case TrayPicture::Picture1: break;
  }
  return badge(QColor(0x1f5fbf), QColor(0x0b2f6b), Qt::white);
}

}  // namespace turnavi::tray
