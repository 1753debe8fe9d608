// ScriptRunner: WScript.Echo and file decoding for whole-script runs.
#include "script/script_runner.h"

#include "core/turkish_text.h"
#include "script/host.h"

namespace turnavi::script {

ScriptRunner::ScriptRunner(EchoSink echo) {
  auto wscript = makeObject<HostObject>(QStringLiteral("WScript"));
  wscript->method(QStringLiteral("Echo"), 0, -1, [echo = std::move(echo)](std::span<Value> args) {
    QString line;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i) line += u' ';
      // Null has no CStr form; it is shown by name rather than stopping the script.
      if (args[i].isNull()) line += QStringLiteral("Null");
      else if (!args[i].isMissing()) line += toStr(args[i]);
    }
    echo(line);
    return Value();
  });
  engine_.addObject(QStringLiteral("WScript"), wscript, false);
}

ScriptStatus ScriptRunner::run(const QString& text) { return engine_.addCode(text); }

QString ScriptRunner::decode(const QByteArray& bytes) {
  QString text = decodeTurkishBytes(bytes);
  // A second byte-order mark (a file saved twice with one) goes too: the script
  // starts with its first statement.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QString ScriptRunner::errorLine(const QString& fileName, const ScriptStatus& s) {
  QString where = fileName;
  if (s.line > 0) {
    where += QStringLiteral("(%1").arg(s.line);
    if (s.column > 0) where += QStringLiteral(", %1").arg(s.column);
    where += u')';
  }
  return QStringLiteral("%1: %2 error %3: %4")
      .arg(where, s.compileError ? QStringLiteral("compilation") : QStringLiteral("runtime"))
      .arg(s.number)
      .arg(s.description);
}

}  // namespace turnavi::script
