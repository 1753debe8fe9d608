// The turnavi executable: hands the command line to the start-up routine.
#include <QApplication>
#include <QMainWindow>

#include "core/deployment.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("   Turnavi   ") + turnavi::deployment::productSiteHost);
  window.resize(900, 600);
  window.show();
  return QApplication::exec();
}
