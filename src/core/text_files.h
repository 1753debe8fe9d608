// Whole-file text reading and writing. The escaping of Turkish letters that the
// engine definition file goes through before parsing is in turkish_text.h.
#pragma once

#include <QByteArray>
#include <QString>

namespace turnavi {

// The whole file as text: decoded as UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark is dropped), otherwise as Windows-1254, the Turkish single-byte code
// page older files are written in (decodeTurkishBytes, turkish_text.h). Line breaks
// are kept as they are. Never fails loudly: a missing, unreadable or empty file, a
// folder, a device or a named pipe gives the empty text, and so does a file larger
// than kMaxWholeFileBytes.
QString ReadWholeFile(const QString& path);

// Largest file ReadWholeFile reads.
inline constexpr qint64 kMaxWholeFileBytes = qint64(64) * 1024 * 1024;

// Why ReadRegularFile gave no bytes.
enum class FileReadProblem { None, Missing, NotRegular, TooLarge, Unreadable };

// The bytes of `path` when it is a regular file (after following links) of at most
// `maxBytes` bytes. The file is opened without blocking and checked on the open
// descriptor, so a link to a device (/dev/zero) or a named pipe is refused at once
// instead of being read without end or waiting for a writer, and a file that grows
// past the limit while it is read is refused too. `problem` (optional) says why not.
QByteArray ReadRegularFile(const QString& path, qint64 maxBytes, FileReadProblem* problem = nullptr);

// Writes `text` as UTF-8 followed by CR LF, replacing the file. "OK" on success, the
// empty text when the file cannot be opened or written.
QString WriteTextFile(const QString& path, const QString& text);

// Writes `data` at the start of the file, creating it when missing. An existing file
// is not truncated: bytes beyond the end of `data` stay as they were. Reports nothing.
void WriteBinaryFile(const QString& path, const QByteArray& data);

}  // namespace turnavi
