// When the watched searches run while the program runs: each watch every 1 to 24 hours
// after its last run; a watch that never ran is due at once. The time comes from a
// WatchClock, so tests drive the schedule with a clock of their own, without waiting.
//
//   SystemWatchClock clock;
//   WatchScheduler scheduler(clock);
//   connect(&scheduler, &WatchScheduler::due, runner, &Runner::runWatch);
//   scheduler.setWatches(entriesFromTheStore);   // again whenever the store changes
//
// A watch is counted as run from the moment it is due: the next time is planned from
// there even before its search ends, so a slow search is not started twice.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

namespace turnavi {

class WatchClock {
 public:
  virtual ~WatchClock() = default;
  virtual QDateTime now() const = 0;
  // Calls `wake` once, on the event loop, at `when` or soon after; replaces an earlier call
  // not yet made. An invalid `when` cancels it.
  virtual void wakeAt(const QDateTime& when, std::function<void()> wake) = 0;
};

// The computer's clock, waking through a timer. The timer never sleeps more than
// kMaxSleepMs at once and then looks at the clock again, so a suspend or a clock
// change does not push a watch back by hours.
class SystemWatchClock : public WatchClock {
 public:
  static constexpr int kMaxSleepMs = 5 * 60 * 1000;

  SystemWatchClock();
  QDateTime now() const override;
  void wakeAt(const QDateTime& when, std::function<void()> wake) override;

 private:
  void onTimer();

  QTimer timer_;
  QDateTime when_;
  std::function<void()> wake_;
};

struct WatchTiming {
  QString name;
  int everyHours = 24;
  QDateTime lastRun;  // invalid: never ran
};

class WatchScheduler : public QObject {
  Q_OBJECT

 public:
  explicit WatchScheduler(WatchClock& clock, QObject* parent = nullptr);

  // Replaces the watches; those due now are told at once (in order).
  void setWatches(const QVector<WatchTiming>& watches);
  // When the next watch is due; invalid when there is none.
  QDateTime nextDue() const;

 signals:
  void due(const QString& name);

 private:
  QDateTime dueAt(const WatchTiming& w) const;
  void check();

  WatchClock& clock_;
  QVector<WatchTiming> watches_;
};

}  // namespace turnavi
