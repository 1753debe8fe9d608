// The per-user settings store: text values addressed by section and key under an
// application name, read with a default. Backed by QSettings in its native format,
// which on Linux is an INI file in the user's config folder:
//   ~/.config/Turnavi/Turnavi.conf   (the application "Turnavi")
// ($XDG_CONFIG_HOME is honoured; with QStandardPaths' test mode on, tests get a
// throw-away folder instead.) Sections are INI groups, keys their entries; nothing is
// ever deleted.
#pragma once

#include <QString>

#include <memory>

#include "core/settings_keys.h"

class QSettings;

namespace turnavi {

class SettingsStore {
 public:
  // The store of the application "Turnavi".
  SettingsStore();
  // The store of another application name. The name is both the QSettings
  // organisation and application, so each application name gets its own folder and
  // file: ~/.config/<name>/<name>.conf.
  explicit SettingsStore(const QString& applicationName);
  // The store of the running executable's file name without extension, where the
  // tip-of-the-day flag lives.
  static SettingsStore forExecutable();
  // A store kept in the INI file at `path` (tests and tools).
  static SettingsStore atFile(const QString& path);

  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;
  ~SettingsStore();

  // The value under section/key, or `defaultValue` when the key does not exist. A
  // missing or unreadable file reads as all defaults.
  QString read(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
  // Creates or replaces the value. Written to disk at the latest when the store is
  // dropped; sync() forces it.
  void write(const QString& section, const QString& key, const QString& value);

  QString read(const settings::TextKey& key) const;
  void write(const settings::TextKey& key, const QString& value);

  // A number value (settings_number.h: "5997.9", or an earlier version's "5997,9"). A
  // missing key gives `defaultValue`; so does a stored text that is not a number (a
  // hand-edited or damaged file must not keep the program from starting).
  double readNumber(const settings::NumberKey& key, double defaultValue) const;
  // Writes the number as single-precision text in one form for every locale ("5997.9").
  void writeNumber(const settings::NumberKey& key, double value);

  void sync();
  // Where the values are kept.
  QString fileName() const;

 private:
  explicit SettingsStore(std::unique_ptr<QSettings> settings);
  std::unique_ptr<QSettings> settings_;
};

}  // namespace turnavi
