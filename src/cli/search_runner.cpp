#include "cli/search_runner.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <memory>

#include "search/search_engines.h"

namespace turnavi::cli {

namespace {

// Ctrl-C: the handler only writes a byte; the event loop reads it and ends the search.
int gSignalFds[2] = {-1, -1};

void onInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &byte, 1);
}

}  // namespace

SearchEnd runSearchSession(SearchSession& session, SearchEngineModel& engines, const SearchRequest& request,
                           std::chrono::milliseconds timeout, bool stopOnInterrupt) {
  SearchEnd end = SearchEnd::Finished;
  bool ended = false;
  QEventLoop loop;
  QObject::connect(&session, &SearchSession::finished, &loop, [&](const QVector<ResultRow>&) {
    ended = true;
    loop.quit();
  });

  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    end = SearchEnd::TimedOut;
    session.exitSearch();
  });

  std::unique_ptr<QSocketNotifier> interrupt;
  struct sigaction previous {};
  bool handlerInstalled = false;
  if (stopOnInterrupt && ::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) == 0) {
    interrupt = std::make_unique<QSocketNotifier>(gSignalFds[1], QSocketNotifier::Read);
    QObject::connect(interrupt.get(), &QSocketNotifier::activated, &loop, [&] {
      char byte = 0;
      [[maybe_unused]] const ssize_t n = ::read(gSignalFds[1], &byte, 1);
      end = SearchEnd::Interrupted;
      session.exitSearch();
    });
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    handlerInstalled = ::sigaction(SIGINT, &sa, &previous) == 0;
  }

  // The timer cannot fire while a script runs on this thread: no script runs past the
  // same moment, so a script that would not end gives way to the timer.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (const auto& engine : engines.engines()) engine->SetDeadline(deadline);
  timer.start(timeout);
  session.start(request);
  // Scripts stopped at the limit while the search started: it timed out.
  if (ended && std::chrono::steady_clock::now() >= deadline) end = SearchEnd::TimedOut;
  if (!ended) loop.exec();

  if (handlerInstalled) ::sigaction(SIGINT, &previous, nullptr);
  interrupt.reset();
  for (int& fd : gSignalFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  return end;
}

}  // namespace turnavi::cli
