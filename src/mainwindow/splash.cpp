// The splash window and About box; see splash.h.
#include "mainwindow/splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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
  // The notice is one line where the font lets it be; with wider fonts it wraps, and
  // it always shows whole (the design rectangle is the least room it gets).
  QRect rightsRect = s.toPixels({360, 4200, 6855, 195});
  const int widest = width() - 2 * rightsRect.left();
  if (rights->sizeHint().width() > widest) {
    rights->setWordWrap(true);
    rightsRect.setWidth(widest);
    rightsRect.setHeight(std::max(rightsRect.height(), rights->heightForWidth(widest)));
  } else {
    rightsRect.setWidth(std::max(rightsRect.width(), rights->sizeHint().width()));
    rightsRect.setHeight(std::max(rightsRect.height(), rights->sizeHint().height()));
  }
  rights->setGeometry(rightsRect);
  int bottom = rightsRect.bottom() + 1;

  cmdTamam_ = new QPushButton(QStringLiteral("Tamam"), this);
  cmdTamam_->setObjectName(QStringLiteral("cmdTamam"));
  cmdTamam_->setVisible(aboutBox);
  if (aboutBox) {
    // The About box's button goes under the notice, centred, and the box grows to
    // hold it: it must not cover the notice or the version.
    QRect button = s.toPixels(grownToContent(s, cmdTamam_, {3120, 3960, 1455, 375}));
    button.moveTop(bottom + s.toPixelsY(120));
    button.moveLeft((width() - button.width()) / 2);
    cmdTamam_->setGeometry(button);
    bottom = button.bottom() + 1;
  }
  // Room under the last control as under the notice in the design.
  const int wantHeight = bottom + s.toPixelsY(120);
  if (wantHeight > height()) setFixedHeight(wantHeight);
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
