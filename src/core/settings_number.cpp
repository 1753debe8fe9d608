// Numbers kept as text in the settings store; see settings_number.h.
#include "core/settings_number.h"

#include <cmath>

namespace turnavi {

QString formatSettingsNumber(double value) {
  QLocale writer = QLocale::c();
  writer.setNumberOptions(QLocale::OmitGroupSeparator);
  return writer.toString(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

std::optional<double> parseSettingsNumber(const QString& text, const QLocale& oldLocale) {
  QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // An earlier version's decimal comma; the C form has no comma at all.
  if (trimmed.count(u',') == 1 && !trimmed.contains(u'.')) trimmed.replace(u',', u'.');
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double value = c.toDouble(trimmed, &ok);
  if (!ok) {
    QLocale old = oldLocale;
    old.setNumberOptions(old.numberOptions() | QLocale::RejectGroupSeparator);
    value = old.toDouble(trimmed, &ok);
  }
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace turnavi
