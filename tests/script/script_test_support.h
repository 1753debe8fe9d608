// Runs script text the way `turnavi-cli script` does and collects what WScript.Echo
// wrote, one line per call.
#pragma once

#include <QString>
#include <QStringList>

#include "script/script_runner.h"

namespace turnavi::script::test {

struct RunOutput {
  QString out;  // echoed lines, each followed by "\n"
  ScriptStatus status;
};

inline RunOutput runScript(const QString& text) {
  RunOutput r;
  ScriptRunner runner([&r](const QString& line) { r.out += line + u'\n'; });
  runner.engine().setTimeBudget(std::chrono::milliseconds(5000));
  r.status = runner.run(text);
  return r;
}

}  // namespace turnavi::script::test
