// Numbers kept as text in the user's locale.
#include "core/locale_number.h"

#include <cmath>

namespace turnavi {

QString formatLocaleNumber(double value, const QLocale& locale) {
  QLocale writer = locale;
  writer.setNumberOptions(writer.numberOptions() | QLocale::OmitGroupSeparator);
  return writer.toString(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

std::optional<double> parseLocaleNumber(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  double value = locale.toDouble(trimmed, &ok);
  if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace turnavi
