// Store files in JSON; see json_store.h.
#include "core/json_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QSaveFile>

#include "core/file_problem.h"
#include "core/text_files.h"

namespace turnavi {
namespace {

// Largest store file read; a larger one is taken as damaged.
constexpr qint64 kMaxStoreBytes = qint64(32) * 1024 * 1024;
// How long a writer waits for another to finish.
constexpr int kLockWaitMs = 10'000;

void setMessage(QString* message, const QString& text) {
  if (message) *message = text;
}

}  // namespace

QString damagedCopyPath(const QString& path) {
  QString candidate = path + QStringLiteral(".damaged");
  for (int n = 2; QFileInfo::exists(candidate); ++n) candidate = path + QStringLiteral(".damaged-%1").arg(n);
  return candidate;
}

JsonStoreRead JsonStoreFile::read() const {
  JsonStoreRead r;
  if (!QFileInfo::exists(path)) return r;
  r.exists = true;
  FileReadProblem problem = FileReadProblem::None;
  const QByteArray bytes = ReadRegularFile(path, kMaxStoreBytes, &problem);
  if (problem == FileReadProblem::Missing) {
    r.exists = false;
    return r;
  }
  if (problem != FileReadProblem::None) {
    r.damage = problem == FileReadProblem::TooLarge ? QStringLiteral("dosya çok büyük") : fileReadProblemText(path);
    return r;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    r.damage = QStringLiteral("%1. baytta okunamayan içerik").arg(error.offset + 1);
    return r;
  }
  if (!doc.isObject() || !doc.object().value(listKey).isArray()) {
    r.damage = noListWhy;
    return r;
  }
  r.root = doc.object();
  return r;
}

bool JsonStoreFile::update(const JsonStoreTexts& texts,
                           const std::function<bool(const JsonStoreRead& current, QJsonObject& next)>& change,
                           QString* message) const {
  setMessage(message, QString());
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) {
    setMessage(message, texts.folderNotMade.arg(QDir::toNativeSeparators(info.absolutePath())));
    return false;
  }
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    setMessage(message, texts.busy.arg(QDir::toNativeSeparators(path)));
    return false;
  }
  const JsonStoreRead current = read();
  QString notice;
  if (!current.damage.isEmpty()) {
    const QString aside = damagedCopyPath(path);
    if (!QFile::rename(path, aside)) {
      setMessage(message, texts.damaged(current.damage) + QStringLiteral(" Dosya kenara alınamadığı için değiştirilmedi."));
      return false;
    }
    notice = texts.damaged(current.damage) +
             QStringLiteral(" Bozuk dosya %1 olarak saklandı.").arg(QDir::toNativeSeparators(aside));
  }
  QJsonObject next;
  if (!change(current, next)) {
    setMessage(message, notice);
    return true;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(next).toJson(QJsonDocument::Indented)) < 0 ||
      !file.commit()) {
    setMessage(message, texts.notWritten.arg(fileProblemText(path, file.error()), QDir::toNativeSeparators(path)));
    return false;
  }
  setMessage(message, notice);
  return true;
}

}  // namespace turnavi
