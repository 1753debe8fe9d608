// Loading the web-engine module; see engine_page.h.
//
// The engine draws through a graphics context shared with the program's own. Linked
// into the program, the engine has the application make that shared context while it
// starts; loaded later, it finds none. So the context is made here, once, right
// before the module is loaded: the same context the application would have made, at
// the moment the engine first needs it.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

#include "mainwindow/engine_page.h"
#include "turnavi/install_dirs.h"

// Qt's setter of the process-wide shared context (exported by QtGui; what the
// application calls when it makes the context itself).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace turnavi::mainwindow {

namespace {

constexpr const char* kModuleName = "turnavi_webengine";

void makeSharedContext() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  // Owned by the application: it goes with it.
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  if (!context->create()) {
    delete context;
    return;
  }
  qt_gl_set_global_share_context(context);
}

struct Module {
  CreateEnginePageFunction create = nullptr;
  QString error;
};

// Beside the program (a build folder, the tests) first, then where it is installed.
Module loadModule() {
  Module m;
  makeSharedContext();
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QStringList folders{programFolder,
                            QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TURNAVI_MODULE_DIR_FROM_BIN)))};
  QStringList errors;
  for (const QString& folder : folders) {
    QLibrary library(QDir(folder).filePath(QLatin1String(kModuleName)));
    if (!library.load()) {
      errors.append(library.errorString());
      continue;
    }
    // Stays loaded for the rest of the process: the engine cannot be unloaded.
    m.create = reinterpret_cast<CreateEnginePageFunction>(library.resolve(kCreateEnginePageSymbol));
    if (m.create != nullptr) return m;
    errors.append(library.errorString());
  }
  m.error = errors.join(QLatin1Char('\n'));
  return m;
}

}  // namespace

EnginePage* createEnginePage(QWidget* parent, const EnginePage::Hooks& hooks, QString* error) {
  static const Module module = loadModule();
  if (module.create == nullptr) {
    if (error != nullptr) *error = module.error;
    return nullptr;
  }
  return module.create(parent, hooks);
}

}  // namespace turnavi::mainwindow
