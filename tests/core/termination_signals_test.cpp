// SIGTERM and SIGINT arrive on the event loop as a signal of the object, and the
// previous dispositions come back when it goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

#include "core/termination_signals.h"

namespace turnavi {
namespace {

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ArrivesOnTheEventLoopAndThePreviousHandlerReturns) {
  static int previousCalls = 0;
  previousCalls = 0;
  struct sigaction mine = {};
  mine.sa_handler = [](int) { ++previousCalls; };
  sigemptyset(&mine.sa_mask);
  struct sigaction before = {};
  ASSERT_EQ(::sigaction(GetParam(), &mine, &before), 0);
  {
    TerminationSignals catcher;
    std::vector<int> got;
    QObject::connect(&catcher, &TerminationSignals::received, [&](int n) { got.push_back(n); });
    ASSERT_EQ(::raise(GetParam()), 0);  // the process goes on
    EXPECT_TRUE(got.empty());           // not inside the handler
    QElapsedTimer t;
    t.start();
    while (got.empty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(got, std::vector<int>{GetParam()});
    EXPECT_EQ(previousCalls, 0);
  }
  ASSERT_EQ(::raise(GetParam()), 0);
  EXPECT_EQ(previousCalls, 1);
  ::sigaction(GetParam(), &before, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
}  // namespace turnavi
