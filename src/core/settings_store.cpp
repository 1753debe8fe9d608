// The per-user settings store over QSettings.
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include "core/settings_number.h"

namespace turnavi {

namespace {

QString groupKey(const QString& section, const QString& key) { return section + u'/' + key; }

// QSettings reads an unquoted value with commas from a hand-edited INI file as a list;
// the store only knows texts, so such a value reads back as the text it was.
QString asText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
  return value.toString();
}

QString str(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(str(settings::kApplicationName)) {}

// NativeFormat on Linux is the INI format with the ".conf" extension; the user scope
// puts it in the config folder: <config>/<organisation>/<application>.conf.
SettingsStore::SettingsStore(const QString& applicationName)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, applicationName,
                                            applicationName)) {}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

SettingsStore SettingsStore::forExecutable() {
  QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (name.isEmpty()) name = QCoreApplication::applicationName();
  return SettingsStore(name);
}

SettingsStore SettingsStore::atFile(const QString& path) {
  return SettingsStore(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const {
  const QVariant value = settings_->value(groupKey(section, key));
  if (!value.isValid()) return defaultValue;
  return asText(value);
}

void SettingsStore::write(const QString& section, const QString& key, const QString& value) {
  settings_->setValue(groupKey(section, key), value);
}

QString SettingsStore::read(const settings::TextKey& key) const {
  return read(str(key.section), str(key.key), str(key.defaultValue));
}

void SettingsStore::write(const settings::TextKey& key, const QString& value) {
  write(str(key.section), str(key.key), value);
}

double SettingsStore::readNumber(const settings::NumberKey& key, double defaultValue) const {
  const QVariant value = settings_->value(groupKey(str(key.section), str(key.key)));
  if (!value.isValid()) return defaultValue;
  return parseSettingsNumber(asText(value)).value_or(defaultValue);
}

void SettingsStore::writeNumber(const settings::NumberKey& key, double value) {
  write(str(key.section), str(key.key), formatSettingsNumber(value));
}

void SettingsStore::sync() { settings_->sync(); }

QString SettingsStore::fileName() const { return settings_->fileName(); }

}  // namespace turnavi
