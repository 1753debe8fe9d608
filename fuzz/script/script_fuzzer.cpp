// Fuzz target: any bytes as script text, lexed, parsed and run with tight limits. The
// engine must report every failure as a status, never crash, hang or overflow.
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "script/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace turnavi::script;
  if (size > 4096) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  ScriptRunner runner([](const QString&) {});
  Engine& e = runner.engine();
  e.setTimeBudget(std::chrono::milliseconds(50));
  e.setMaxCallDepth(200);
  e.setMaxStringLength(1 << 20);
  e.setMaxArrayElements(1 << 16);
  const ScriptStatus st = runner.run(text);
  (void)st;
  if (st.ok() && e.hasProcedure(QStringLiteral("main"))) (void)e.run(QStringLiteral("main"));
  return 0;
}
