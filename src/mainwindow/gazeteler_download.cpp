#include "mainwindow/gazeteler_download.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScreen>

#include "mainwindow/twips.h"

#include <algorithm>

namespace turnavi::mainwindow {

frmGazetelerDownload::frmGazetelerDownload(const QString& clipPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmGazetelerDownload"));
  setWindowTitle(QStringLiteral("Gazetelerin haber ve köşe yazısı başlıkları alınıyor"));
  setModal(true);
  const TwipsScale scale = TwipsScale::fromScreen(screen());
  setFixedSize(scale.toPixelsX(5310), scale.toPixelsY(2640));

  animation_ = new QLabel(this);
  animation_->setObjectName(QStringLiteral("Animation1"));
  QRect clipRect = scale.toPixels({600, 360, 375, 495});
  // The clip is opened, not started: its first frame stands in the dialog, whole and
  // at its own size (the design size is only the least room it gets).
  if (QFileInfo::exists(clipPath)) {
    auto* movie = new QMovie(clipPath, QByteArray(), animation_);
    if (movie->isValid()) {
      movie->jumpToFrame(0);
      animation_->setMovie(movie);
      clipRect.setSize(clipRect.size().expandedTo(movie->currentImage().size()));
    }
  }
  animation_->setGeometry(clipRect);
  // A clip wider than the dialog widens the dialog, with the same margin on the right.
  if (clipRect.right() + clipRect.left() > width())
    setFixedWidth(clipRect.right() + 1 + clipRect.left());

  lblState_ = new QLabel(this);
  lblState_->setObjectName(QStringLiteral("lblState"));
  lblState_->setTextFormat(Qt::PlainText);
  lblState_->setGeometry(scale.toPixels({600, 1440, 4215, 255}));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(9.75);
  lblState_->setFont(font);

  command1_ = new QPushButton(QStringLiteral("İptal"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(scale.toPixels({2168, 2040, 975, 375}));
  command1_->setAutoDefault(false);
  connect(command1_, &QPushButton::clicked, this, &frmGazetelerDownload::cancelRequested);

  // The title whole in the window's title bar: the dialog is at least as wide as the
  // title in a bold face and the room a title bar keeps for its icon and buttons,
  // within the screen's available width. The contents stay centred.
  {
    QFont bold = QWidget::font();
    bold.setBold(true);
    constexpr int kTitleBarRoom = 160;
    int wanted = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width() - 40);
    if (wanted > width()) {
      const int shift = (wanted - width()) / 2;
      for (QWidget* child : {static_cast<QWidget*>(animation_), static_cast<QWidget*>(lblState_),
                             static_cast<QWidget*>(command1_)})
        child->move(child->x() + shift, child->y());
      setFixedWidth(wanted);
    }
  }

  // Centred on the screen, not on the main window.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmGazetelerDownload::setState(const QString& text) {
  lblState_->setText(text);
  lblState_->repaint();
}

void frmGazetelerDownload::reject() {
  // Escape is the keyboard's "İptal"; the dialog only closes through an ending.
  if (command1_->isEnabled()) emit cancelRequested();
}

}  // namespace turnavi::mainwindow
