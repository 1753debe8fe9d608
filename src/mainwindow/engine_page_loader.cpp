// Loading the web-engine module; see engine_page.h.
//
// The engine draws through a graphics context shared with the program's own. Linked
// into the program, the engine has the application make that shared context while it
// starts; loaded later, it finds none. So the context is made here, once, right
// before the module is loaded: the same context the application would have made, at
// the moment the engine first needs it.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>

#include "core/module_loader.h"
#include "mainwindow/engine_page.h"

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

Module loadModule() {
  Module m;
  makeSharedContext();
  // The engine cannot be unloaded: the module stays loaded for the rest of the process.
  m.create = reinterpret_cast<CreateEnginePageFunction>(ResolveModuleSymbol(kModuleName, kCreateEnginePageSymbol, &m.error));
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
