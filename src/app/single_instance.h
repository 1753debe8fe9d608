// One running program per settings file. The first start listens on a local socket
// named after the settings file (in the user's runtime folder); a later start finds it,
// hands over its arguments and ends, and the first one brings its window to the front.
// Two programs on one settings file would each have their own tray icon and overwrite
// each other's settings at exit. A socket left behind by a program that crashed
// answers nobody: it is removed and the new start becomes the first one.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;

namespace turnavi::app {

// The message a later start sends: the arguments, length first. decodeArguments gives
// nothing while the message is not whole.
QByteArray encodeArguments(const QStringList& arguments);
std::optional<QStringList> decodeArguments(const QByteArray& message);

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role {
    First,      // this process listens: it is the running program
    Forwarded,  // another process runs and was handed the arguments: end this one
    Alone,      // no socket could be made (no runtime folder): run without the guard
  };

  // `socketPath`: the socket's full path (socketPathFor gives the program's).
  explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Finds the running program and hands it `arguments`, or becomes the running program.
  Role claim(const QStringList& arguments);

  // The socket of the program using the settings file `settingsFile`: in the user's
  // runtime folder, named by a digest of the file's absolute path.
  static QString socketPathFor(const QString& settingsFile);

  QString socketPath() const { return path_; }

  // The running program: what it says back to a later start about `arguments` (empty:
  // nothing to say), asked as the arguments arrive; it must not wait for the user.
  void setReply(std::function<QString(const QStringList& arguments)> reply) { reply_ = std::move(reply); }
  // A later start that was Forwarded: what the running program said back (empty when
  // nothing, or when an earlier version answered).
  QString reply() const { return received_; }

 signals:
  // A later start handed over its arguments (without the program's name).
  void activationRequested(const QStringList& arguments);

 private:
  bool forward(const QStringList& arguments);
  void onNewConnection();

  QString path_;
  QLocalServer* server_ = nullptr;
  std::function<QString(const QStringList&)> reply_;
  QString received_;
};

}  // namespace turnavi::app
