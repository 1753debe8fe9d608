// The program's own artwork, drawn with QPainter: the splash pictures and the window
// and button icons. (The two animation clips are files: tools/make_clips.sh.)
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace turnavi::mainwindow::artwork {

// The splash's main picture: a crane in flight over the product name.
QPixmap splashPicture(QSize size);
// The splash's second picture: the tag line in a band.
QPixmap splashTagline(QSize size);
// The program icon (a crane's head on a blue disc).
QIcon programIcon();
// The pin and collapse buttons of the left pane.
QPixmap pinButton(int side);
QPixmap collapseButton(int side);
}  // namespace turnavi::mainwindow::artwork
