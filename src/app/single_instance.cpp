// The one-program guard; see single_instance.h.
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

namespace turnavi::app {

namespace {

// How long a later start waits for the running program: connecting, and the answer
// that it took the arguments.
constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 5000;
// An argument list larger than this is not read (nobody sends one; a stray client
// must not make the program buffer without end).
constexpr qint64 kMaxMessageBytes = 64 * 1024;
// The answer: "1" alone (taken, nothing to say), or "2", the length of a text (4 bytes,
// big-endian) and the text in UTF-8. Earlier versions answer "1" only.
constexpr char kAnswer = '1';
constexpr char kAnswerWithText = '2';
constexpr qint64 kMaxReplyBytes = 4096;

}  // namespace

// The message: the payload's length (4 bytes, big-endian), then the arguments in UTF-8,
// each ended by a NUL (a command-line argument holds none).
QByteArray encodeArguments(const QStringList& arguments) {
  QByteArray payload;
  for (const QString& a : arguments) {
    payload += a.toUtf8();
    payload += '\0';
  }
  QByteArray message(4, '\0');
  qToBigEndian(static_cast<quint32>(payload.size()), message.data());
  return message + payload;
}

std::optional<QStringList> decodeArguments(const QByteArray& message) {
  if (message.size() < 4) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(message.constData());
  if (static_cast<quint32>(message.size() - 4) < length) return std::nullopt;
  QStringList arguments;
  const QByteArray payload = message.mid(4, length);
  qsizetype start = 0;
  for (qsizetype end = payload.indexOf('\0'); end >= 0; end = payload.indexOf('\0', start)) {
    arguments << QString::fromUtf8(payload.mid(start, end - start));
    start = end + 1;
  }
  return arguments;
}

namespace {
}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();  // removes the socket file
}

QString SingleInstance::socketPathFor(const QString& settingsFile) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  const QByteArray digest =
      QCryptographicHash::hash(QDir::cleanPath(QFileInfo(settingsFile).absoluteFilePath()).toUtf8(),
                               QCryptographicHash::Sha256);
  return folder + QStringLiteral("/turnavi-") + QString::fromLatin1(digest.toHex().left(16));
}

bool SingleInstance::forward(const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(path_);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(encodeArguments(arguments));
  if (!socket.waitForBytesWritten(kConnectMs)) return false;
  // The running program answers once it has the arguments. A program that listens but
  // does not answer in time still runs: this start ends all the same.
  QByteArray answer;
  QElapsedTimer waited;
  waited.start();
  auto whole = [&answer] {
    if (answer.isEmpty() || answer[0] != kAnswerWithText) return !answer.isEmpty();
    if (answer.size() < 5) return false;
    return answer.size() - 5 >= qint64(std::min<quint32>(qFromBigEndian<quint32>(answer.constData() + 1), kMaxReplyBytes));
  };
  while (!whole() && waited.elapsed() < kAnswerMs) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(kAnswerMs - waited.elapsed()))) break;
    answer += socket.read(5 + kMaxReplyBytes - answer.size());
  }
  if (whole() && answer[0] == kAnswerWithText) {
    const quint32 length = std::min<quint32>(qFromBigEndian<quint32>(answer.constData() + 1), kMaxReplyBytes);
    received_ = QString::fromUtf8(answer.mid(5, length));
  }
  socket.disconnectFromServer();
  return true;
}

SingleInstance::Role SingleInstance::claim(const QStringList& arguments) {
  if (path_.isEmpty()) return Role::Alone;
  // Two starts at the same moment: the lock lets one of them look and listen first.
  QLockFile lock(path_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(10000);
  if (!lock.tryLock(kConnectMs + kAnswerMs)) {
    // The other start holds the lock while it looks: it is, or is becoming, the
    // running program.
    return forward(arguments) ? Role::Forwarded : Role::Alone;
  }
  if (forward(arguments)) return Role::Forwarded;

  // Nobody answers. A socket file left by a program that ended without closing it
  // would make listen fail: remove it.
  QLocalServer::removeServer(path_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path_)) {
    delete server_;
    server_ = nullptr;
    return Role::Alone;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
  return Role::First;
}

void SingleInstance::onNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // The message may come in pieces: read what is there, without taking it.
      const QByteArray pending = socket->peek(4 + kMaxMessageBytes);
      if (pending.size() >= 4 && qFromBigEndian<quint32>(pending.constData()) > kMaxMessageBytes) {
        socket->abort();
        return;
      }
      const std::optional<QStringList> arguments = decodeArguments(pending);
      if (!arguments) return;  // the rest is still on its way
      socket->readAll();
      const QByteArray text = reply_ ? reply_(*arguments).toUtf8().left(kMaxReplyBytes) : QByteArray();
      if (text.isEmpty()) {
        socket->write(&kAnswer, 1);
      } else {
        QByteArray answer(5, '\0');
        answer[0] = kAnswerWithText;
        qToBigEndian(static_cast<quint32>(text.size()), answer.data() + 1);
        socket->write(answer + text);
      }
      socket->flush();
      emit activationRequested(*arguments);
    });
  }
}

}  // namespace turnavi::app
