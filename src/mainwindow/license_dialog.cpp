// The terms dialog; see license_dialog.h.
#include "mainwindow/license_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "mainwindow/layout.h"
#include "mainwindow/twips.h"

namespace turnavi::mainwindow {

QString frmLisans::termsText() {
  return QStringLiteral(
      "TURNAVI KULLANIM SÖZLEŞMESİ\n\n"
      "1. Turnavi, kamuya ücretsiz olarak sunulan bir programdır.\n\n"
      "2. Programın kullanımından doğabilecek her türlü sonuç ve sorumluluk kullanıcıya "
      "aittir. Programı hazırlayan firma, programın kullanımından ya da kullanılamamasından "
      "doğan doğrudan veya dolaylı hiçbir zarardan sorumlu tutulamaz.\n\n"
      "3. Programı hazırlayan firma bu sözleşmenin koşullarını önceden haber vermeksizin "
      "değiştirebilir.\n\n"
      "4. Programın kullanılması, bu sözleşmenin tüm koşullarının kabul edildiği anlamına "
      "gelir.");
}

frmLisans::frmLisans(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmLisans"));
  setWindowTitle(QStringLiteral("Turnavi Lisans Sözleşmesi"));
  const TwipsScale s = TwipsScale::fromScreen(screen());
  Placement place(s);
  setFixedSize(s.toPixelsX(6765), s.toPixelsY(4575));
  // Placed when shown (centreOnOwner).

  auto* text = new QPlainTextEdit(termsText(), this);
  text->setObjectName(QStringLiteral("txtLisans"));
  text->setReadOnly(true);
  place.place(text, {240, 120, 6015, 3255});

  accept_ = new QPushButton(QStringLiteral("Sözleşmeyi okudum ve kabul ediyorum"), this);
  accept_->setObjectName(QStringLiteral("cmdKabul"));
  // The design sizes are the least room the buttons get: with the machine's fonts
  // they grow, about their centres, to show their whole captions.
  place.place(accept_, grownToContent(s, accept_, {1755, 3600, 3255, 375}, true));
  decline_ = new QPushButton(QStringLiteral("Kabul etmiyorum"), this);
  decline_->setObjectName(QStringLiteral("cmdRed"));
  place.place(decline_, grownToContent(s, decline_, {2475, 4080, 1815, 375}, true));
  connect(accept_, &QPushButton::clicked, this, [this] {
    decided_ = true;
    accept();
  });
  connect(decline_, &QPushButton::clicked, this, [this] {
    decided_ = true;
    reject();
  });
}

void frmLisans::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnOwner();
  framePending_ = true;
}

void frmLisans::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The window manager's frame (its title bar) is known once it has framed the
  // dialog: centred again with it.
  if (framePending_ && frameGeometry().size() != size()) {
    framePending_ = false;
    centreOnOwner();
  }
}

void frmLisans::centreOnOwner() {
  const QScreen* s = screen();
  if (!s) return;
  // Centred on the window it belongs to, else on the screen; moved the least that keeps
  // it inside the screen's available area (without a panel's strip), whatever the
  // screen's size and scale.
  const QRect area = s->availableGeometry();
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QPoint middle = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
  const QRect frame = frameGeometry();
  const TwRect placed = fitIntoArea({middle.x() - frame.width() / 2.0, middle.y() - frame.height() / 2.0,
                                     double(frame.width()), double(frame.height())},
                                    {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
  move(static_cast<int>(placed.left), static_cast<int>(placed.top));
}

// Without a control box only the two buttons end the dialog: Esc does nothing.
void frmLisans::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmLisans::closeEvent(QCloseEvent* event) {
  if (!decided_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool askLicense() {
  frmLisans dialog;
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace turnavi::mainwindow
