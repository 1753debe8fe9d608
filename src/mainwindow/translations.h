// The program speaks Turkish whatever the system's language: Qt's own texts (the file
// dialog, message box buttons, context menus of text boxes) come from Qt's Turkish
// translations, and numbers and dates follow the Turkish locale.
#pragma once

#include <QString>

namespace turnavi::mainwindow {

// Installs Qt's Turkish translations (qtbase_tr.qm from Qt's translations folder, or
// from `folder` when given) into the application and makes Turkish the default
// locale. False when the translations could not be loaded (the texts stay Qt's
// English ones); the locale is set either way.
bool installTurkishTranslations(const QString& folder = QString());

}  // namespace turnavi::mainwindow
