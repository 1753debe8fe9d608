// frmGazetelerDownload: the modal dialog shown while the newspapers directory comes.
// Its label follows the directory client's state texts (repainted at once), the clip
// "filecopy" sits above it, and "İptal" asks for the download to be cancelled.
// The dialog has no close box; Escape counts as "İptal" while that is enabled.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace turnavi::mainwindow {

class frmGazetelerDownload : public QDialog {
  Q_OBJECT
 public:
  // clipPath: the download clip; a missing clip leaves Animation1 empty.
  explicit frmGazetelerDownload(const QString& clipPath, QWidget* parent = nullptr);

  QLabel* Animation1() const { return animation_; }
  QLabel* lblState() const { return lblState_; }
  QPushButton* Command1() const { return command1_; }

  // Shows text in lblState and repaints the label now.
  void setState(const QString& text);

 signals:
  // "İptal" was pressed.
  void cancelRequested();

 protected:
  void reject() override;

 private:
  QLabel* animation_ = nullptr;
  QLabel* lblState_ = nullptr;
  QPushButton* command1_ = nullptr;
};

}  // namespace turnavi::mainwindow
