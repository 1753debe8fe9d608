// Shared main of the GoogleTest suites: a Qt application object (a QApplication for
// suites that show widgets) so that event loops, timers and sockets work in tests,
// with user folders redirected to test locations.
#include <gtest/gtest.h>

#include <QStandardPaths>

#ifdef TURNAVI_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest does it at build time, without a display) needs no
  // application object.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QStandardPaths::setTestModeEnabled(true);
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
