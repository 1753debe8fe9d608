// The busy animation; see busy_animation.h.
#include "mainwindow/busy_animation.h"

#include <QMovie>

namespace turnavi::mainwindow {

BusyAnimation::BusyAnimation(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("ToolbarAnimation"));
  setAlignment(Qt::AlignCenter);
}

void BusyAnimation::closeClip() {
  if (!movie_) return;
  setMovie(nullptr);
  delete movie_;
  movie_ = nullptr;
}

bool BusyAnimation::openClip(const QString& path) {
  closeClip();
  path_ = path;
  // The movie is parented to the label, and closeClip deletes it before a new clip opens.
  auto* movie = new QMovie(path, QByteArray(), this);
  if (!movie->isValid()) {
    delete movie;
    clear();
    return false;
  }
  movie_ = movie;
  // With CacheAll, decoded frames stay in memory, so later plays do not decode the file again.
  movie_->setCacheMode(QMovie::CacheAll);
  setMovie(movie_);
  // Jumping to frame 0 without start() shows the first frame at rest.
  movie_->jumpToFrame(0);
  return true;
}

bool BusyAnimation::isPlaying() const { return movie_ && movie_->state() == QMovie::Running; }

void BusyAnimation::AnimStart() {
  // Only the first of nested starts plays the clip; later ones only add to the count.
  if (count_ == 0 && movie_) movie_->start();
  ++count_;
}

void BusyAnimation::AnimStop() {
  const int old = count_--;
  // Only the stop that takes the count from 1 to 0 ends the clip.
  if (old == 1) {
    if (movie_) movie_->stop();
    // Reopen so the control rests on the first frame again.
    openClip(path_);
  }
}

}  // namespace turnavi::mainwindow
