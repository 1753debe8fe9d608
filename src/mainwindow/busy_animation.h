// The busy animation at the end of the menu row. Searches and the directory download
// can overlap, so a nesting counter drives it: the clip plays from the first
// AnimStart to the matching last AnimStop and otherwise rests on its first frame.
#pragma once

#include <QLabel>
#include <QString>

class QMovie;

namespace turnavi::mainwindow {

class BusyAnimation : public QLabel {
  Q_OBJECT
 public:
  explicit BusyAnimation(QWidget* parent = nullptr);

  // Opens the clip without playing it, so the label shows its first frame. A file
  // that is missing or that the movie reader cannot decode leaves the animation
  // empty; start-up goes on (returns false).
  bool openClip(const QString& path);

  void AnimStart();
  void AnimStop();

  int count() const { return count_; }
  void resetCount() { count_ = 0; }
  bool isPlaying() const;
  bool clipLoaded() const { return movie_ != nullptr; }
  QString clipPath() const { return path_; }

 private:
  void closeClip();

  QMovie* movie_ = nullptr;
  QString path_;
  int count_ = 0;
};

}  // namespace turnavi::mainwindow
