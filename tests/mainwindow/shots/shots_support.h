// What both screenshot drivers share: grabbing the X screen, the settings and options of
// a development-mode main window with a stored user id, and waiting for a search's end.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/main_window.h"
#include "search/search_engines.h"

namespace turnavi::shots {

// Grabs the whole X screen into `file` (ImageMagick's import) once every window has painted.
inline bool grab(const QString& file) {
  QTest::qWait(500);
  const int rc = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
  std::printf("%s %s\n", rc == 0 ? "wrote" : "FAILED", qPrintable(file));
  return rc == 0;
}

// Settings in `dir` with a stored user id (no terms dialog) and the engines ticked.
inline SettingsStore storeWithUser(const QTemporaryDir& dir, const QString& engines) {
  SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Turnavi.conf")));
  store.write(settings::kUserId, QStringLiteral("20261213101500042"));
  store.write(settings::kEngines, engines);
  return store;
}

// A development-mode window with the program's clips and built-in engines.
inline mainwindow::MainWindowOptions developmentOptions() {
  mainwindow::MainWindowOptions o;
  o.developmentMode = true;
  o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
  o.searchEnginesText = BuiltInSearchEnginesText();
  return o;
}

// Waits (at most 30 s) until the window's search, progress window and all, has ended.
inline void waitForTheEnd(mainwindow::frmMain& window) {
  QElapsedTimer waited;
  waited.start();
  while (window.searchWindow() && waited.elapsed() < 30000) QTest::qWait(100);
}

}  // namespace turnavi::shots
