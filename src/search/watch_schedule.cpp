// The schedule of the watched searches; see watch_schedule.h.
#include "search/watch_schedule.h"

#include <algorithm>

namespace turnavi {

SystemWatchClock::SystemWatchClock() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { onTimer(); });
}

QDateTime SystemWatchClock::now() const { return QDateTime::currentDateTimeUtc(); }

void SystemWatchClock::wakeAt(const QDateTime& when, std::function<void()> wake) {
  when_ = when;
  wake_ = when_.isValid() ? std::move(wake) : nullptr;
  if (!when_.isValid()) {
    timer_.stop();
    return;
  }
  timer_.start(static_cast<int>(std::clamp<qint64>(now().msecsTo(when_), 0, kMaxSleepMs)));
}

void SystemWatchClock::onTimer() {
  const qint64 left = now().msecsTo(when_);
  if (left > 0) {
    timer_.start(static_cast<int>(std::min<qint64>(left, kMaxSleepMs)));
    return;
  }
  auto wake = std::move(wake_);
  wake_ = nullptr;
  when_ = QDateTime();
  if (wake) wake();
}

WatchScheduler::WatchScheduler(WatchClock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

void WatchScheduler::setWatches(const QVector<WatchTiming>& watches) {
  watches_ = watches;
  const QDateTime now = clock_.now();
  for (WatchTiming& w : watches_) {
    w.everyHours = std::clamp(w.everyHours, 1, 24);
    // A last run in the future (the clock was put back) counts as now.
    if (w.lastRun.isValid() && w.lastRun > now) w.lastRun = now;
  }
  check();
}

QDateTime WatchScheduler::dueAt(const WatchTiming& w) const {
  return w.lastRun.isValid() ? w.lastRun.addSecs(qint64(w.everyHours) * 3600) : clock_.now();
}

QDateTime WatchScheduler::nextDue() const {
  QDateTime next;
  for (const WatchTiming& w : watches_) {
    const QDateTime at = dueAt(w);
    if (!next.isValid() || at < next) next = at;
  }
  return next;
}

void WatchScheduler::check() {
  const QDateTime now = clock_.now();
  QStringList dueNow;
  for (WatchTiming& w : watches_) {
    if (dueAt(w) <= now) {
      w.lastRun = now;
      dueNow.append(w.name);
    }
  }
  clock_.wakeAt(nextDue(), [this] { check(); });
  // Told last: a receiver may call setWatches again.
  for (const QString& name : dueNow) emit due(name);
}

}  // namespace turnavi
