// Runs a script file as top-level code with a WScript object whose Echo writes lines,
// the way `turnavi-cli script` runs it. Tests use the same class with a capturing sink.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "script/engine.h"

namespace turnavi::script {

class ScriptRunner {
 public:
  // Receives each line WScript.Echo writes, without the line feed.
  using EchoSink = std::function<void(const QString& line)>;

  explicit ScriptRunner(EchoSink echo);

  // The engine, for registering more global objects before run().
  Engine& engine() { return engine_; }
  // Adds and runs `text` as top-level code.
  ScriptStatus run(const QString& text);

  // Script file bytes as text: UTF-8 when valid (a byte-order mark is dropped),
  // otherwise Windows-1254.
  static QString decode(const QByteArray& bytes);
  // The one line that reports an uncaught error: "FILE(LINE, COL) NUMBER: DESCRIPTION"
  // style, naming the file, the line and the error number.
  static QString errorLine(const QString& fileName, const ScriptStatus& status);

 private:
  Engine engine_;
};

}  // namespace turnavi::script
