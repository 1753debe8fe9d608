// The splash window and About box; see splash.h.
#include "mainwindow/splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "mainwindow/artwork.h"
#include "mainwindow/twips.h"
#include "turnavi/version.h"

namespace turnavi::mainwindow {

QString frmSplash::versionText(int major, int minor, int revision) {
  return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

frmSplash::frmSplash(bool aboutBox, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QString());
  setAttribute(Qt::WA_DeleteOnClose);
  const TwipsScale s = TwipsScale::fromScreen(screen());
  Placement place(s);

  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // The thin fixed border.
  setStyleSheet(QStringLiteral("#frmSplash { border: 1px solid #7f7f7f; background: white; }"));
  setFixedSize(s.toPixelsX(7635), s.toPixelsY(4665));

  auto* picture1 = new QLabel(this);
  place.place(picture1, {1560, 240, 4725, 2400});
  picture1->setPixmap(artwork::splashPicture(picture1->size()));
  auto* picture2 = new QLabel(this);
  place.place(picture2, {1800, 2640, 4245, 900});
  picture2->setPixmap(artwork::splashTagline(picture2->size()));

  lblVersion_ = new QLabel(versionText(TURNAVI_VERSION_MAJOR, TURNAVI_VERSION_MINOR, TURNAVI_VERSION_PATCH), this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  QFont vf(QStringLiteral("Arial"), 12);
  vf.setBold(true);
  lblVersion_->setFont(vf);
  lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblVersion_->adjustSize();  // sized to its text
  lblVersion_->move(s.toPixelsX(3720), s.toPixelsY(3480));

  auto* rights = new QLabel(QStringLiteral("Turnavi © Kavrel. Tüm hakları saklıdır. İzinsiz çoğaltılamaz ve dağıtılamaz."), this);
  rights->setObjectName(QStringLiteral("lblRights"));
  QFont rf(QStringLiteral("Arial"));
  rf.setPointSizeF(8.25);
  rights->setFont(rf);
  place.place(rights, {360, 4200, 6855, 195});
  // The notice's one line must stay readable where the font is taller than 195 twips.
  rights->setMinimumHeight(rights->sizeHint().height());

  cmdTamam_ = new QPushButton(QStringLiteral("Tamam"), this);
  cmdTamam_->setObjectName(QStringLiteral("cmdTamam"));
  place.place(cmdTamam_, {3120, 3960, 1455, 375});
  cmdTamam_->setVisible(aboutBox);
  connect(cmdTamam_, &QPushButton::clicked, this, &QDialog::close);
  // Key preview: the window sees every key before its controls do.
  cmdTamam_->installEventFilter(this);

  // Centred on the screen.
  if (const QScreen* scr = screen()) {
    const QRect g = scr->geometry();
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
  }
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

void showAboutBox(QWidget* parent) {
  auto* about = new frmSplash(true, parent);
  about->setModal(true);
  about->exec();
}

}  // namespace turnavi::mainwindow
