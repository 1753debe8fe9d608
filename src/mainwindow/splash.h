// frmSplash: the splash window shown while the program starts, which doubles as the
// About box (then modal, with its "Tamam" button visible). Any key closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace turnavi::mainwindow {

class frmSplash : public QDialog {
  Q_OBJECT
 public:
  // `aboutBox` shows the "Tamam" button (the About commands open it modal).
  explicit frmSplash(bool aboutBox = false, QWidget* parent = nullptr);

  // "Version " and the program's major, minor and revision joined by "." without
  // leading zeros.
  static QString versionText(int major, int minor, int revision);

  QLabel* lblVersion() const { return lblVersion_; }
  QPushButton* cmdTamam() const { return cmdTamam_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* lblVersion_ = nullptr;
  QPushButton* cmdTamam_ = nullptr;
};

// Shows the About box modal: the splash with its "Tamam" button.
void showAboutBox(QWidget* parent);

}  // namespace turnavi::mainwindow
