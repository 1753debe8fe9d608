// Named target windows; see browser.h.
#include "mainwindow/browser.h"

namespace turnavi::mainwindow {

QWidget* TargetWindows::windowFor(const QString& target, const Create& create) {
  if (target == QLatin1String("_blank")) {
    QWidget* w = create();
    blank_.append(w);
    return w;
  }
  // operator[] makes an empty slot for a new name, and a slot whose window was destroyed reads
  // null through QPointer, so either case gets a new window.
  QPointer<QWidget>& slot = named_[target];
  if (!slot) slot = create();
  return slot;
}

// Destroyed windows stay in both containers as null pointers and are only skipped here.
int TargetWindows::liveCount() const {
  int n = 0;
  for (const auto& w : named_)
    if (w) ++n;
  for (const auto& w : blank_)
    if (w) ++n;
  return n;
}

}  // namespace turnavi::mainwindow
