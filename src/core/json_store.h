// A store file in JSON that several Turnavi processes may change at once (the saved
// searches, the newspapers' seen articles): read whole; changed under a lock file, read
// again inside the lock, and written atomically; a damaged file is kept aside under a
// free name instead of being overwritten, since the user may want what is left of it.
//
//   JsonStoreFile file{path, QLatin1String("searches"), QStringLiteral("kayıtlı arama listesi yok")};
//   const JsonStoreRead r = file.read();           // r.root, r.exists, r.damage
//   file.update(texts, [](const JsonStoreRead& now, QJsonObject& next) { ...; return true; }, &message);
#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

#include <functional>

namespace turnavi {

// What reading a store file gave: its top object when it read well, whether the file
// exists, and why it is damaged (empty when it read well or is missing).
struct JsonStoreRead {
  QJsonObject root;
  bool exists = false;
  QString damage;
};

// The texts a store shows the user (Turkish; the file's and folder's names are added).
struct JsonStoreTexts {
  QString folderNotMade;  // %1: the folder
  QString busy;           // %1: the file
  QString notWritten;     // %1: the problem, %2: the file
  // The text for a damaged file, `why` being what is wrong with it.
  std::function<QString(const QString& why)> damaged;
};

struct JsonStoreFile {
  QString path;
  // The top object must hold an array under this key, else the file is damaged with
  // `noListWhy` as the reason.
  QLatin1String listKey;
  QString noListWhy;

  JsonStoreRead read() const;
  // Reads the file under its lock, keeps a damaged one aside, lets `change` make the
  // new top object from what was read (false: nothing to write) and writes it. False
  // when the folder cannot be made, another process holds the lock too long, a damaged
  // file cannot be put aside, or the write fails; `message` says why, or after success
  // that a damaged file was kept aside (empty otherwise).
  bool update(const JsonStoreTexts& texts,
              const std::function<bool(const JsonStoreRead& current, QJsonObject& next)>& change,
              QString* message) const;
};

// A free name for a damaged store file kept aside: <path>.damaged, else .damaged-2, ...
QString damagedCopyPath(const QString& path);

}  // namespace turnavi
