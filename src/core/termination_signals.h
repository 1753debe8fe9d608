// SIGTERM and SIGINT (a desktop session logging out, Ctrl+C in a terminal) turned into a
// Qt signal delivered on the event loop, so that the program can end the way closing
// its window does instead of being killed where it stands.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace turnavi {

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Catches SIGTERM and SIGINT for as long as the object lives; one object at a time.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  // A termination signal arrived (its number); a second one while the first is being
  // handled arrives again, so a stuck shutdown can still be interrupted by the
  // handler's owner.
  void received(int signalNumber);

 private:
  void readPending();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace turnavi
