// Whole-file text reading and writing.
#include "core/text_files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/turkish_text.h"

namespace turnavi {

QByteArray ReadRegularFile(const QString& path, qint64 maxBytes, FileReadProblem* problem) {
  FileReadProblem dummy;
  FileReadProblem& why = problem ? *problem : dummy;
  why = FileReadProblem::None;
  if (path.isEmpty()) {
    why = FileReadProblem::Missing;
    return {};
  }
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK: opening a named pipe with no writer would otherwise wait for one.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? FileReadProblem::Missing : FileReadProblem::Unreadable;
    return {};
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = FileReadProblem::Unreadable;
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    why = FileReadProblem::NotRegular;
    return {};
  }
  if (st.st_size > maxBytes) {
    why = FileReadProblem::TooLarge;
    return {};
  }
  QByteArray bytes;
  bytes.resize(qsizetype(st.st_size));
  qint64 have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // The file may have grown since fstat: read on, up to one byte past the limit.
      if (have > maxBytes) {
        why = FileReadProblem::TooLarge;
        return {};
      }
      bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, have + 64 * 1024)));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, std::size_t(bytes.size() - have));
    if (n < 0) {
      if (errno == EINTR) continue;
      why = FileReadProblem::Unreadable;
      return {};
    }
    if (n == 0) break;
    have += n;
  }
  if (have > maxBytes) {
    why = FileReadProblem::TooLarge;
    return {};
  }
  bytes.truncate(qsizetype(have));
  return bytes;
}

QString ReadWholeFile(const QString& path) {
  // Only regular files: a folder has no text, and a device or a named pipe could block
  // the caller or never end.
  FileReadProblem problem;
  const QByteArray bytes = ReadRegularFile(path, kMaxWholeFileBytes, &problem);
  if (problem != FileReadProblem::None) return QString();
  return decodeTurkishBytes(bytes);
}

QString WriteTextFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  const QByteArray bytes = text.toUtf8() + QByteArrayLiteral("\r\n");
  if (file.write(bytes) != bytes.size() || !file.flush()) return QString();
  file.close();
  if (file.error() != QFileDevice::NoError) return QString();
  return QStringLiteral("OK");
}

void WriteBinaryFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return;
  file.write(data);
}

}  // namespace turnavi
