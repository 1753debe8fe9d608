// frmLisans: the terms of use shown at the first start. The user must press one of the
// two buttons; declining ends the program.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace turnavi::mainwindow {

class frmLisans : public QDialog {
  Q_OBJECT
 public:
  explicit frmLisans(QWidget* parent = nullptr);

  static QString termsText();

  QPushButton* acceptButton() const { return accept_; }
  QPushButton* declineButton() const { return decline_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void centreOnOwner();

  QPushButton* accept_ = nullptr;
  QPushButton* decline_ = nullptr;
  bool decided_ = false;
  bool framePending_ = false;  // shown, not yet framed by the window manager
};

// Shows the terms modal; true when accepted.
bool askLicense();

}  // namespace turnavi::mainwindow
