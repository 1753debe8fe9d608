// Numbers kept as text in the user's locale: window measures in the settings store
// are written as single-precision numbers with the locale's decimal separator and read
// back the same way.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace turnavi {

// `value` rounded to single precision and written with up to 7 significant digits in
// `locale` (the system locale by default), without group separators: 8400 → "8400",
// 2.5 → "2,5" in a Turkish locale.
QString formatLocaleNumber(double value, const QLocale& locale = QLocale::system());

// The number `text` holds in `locale` (group separators allowed, blanks at both ends
// ignored); when the locale cannot read it, the C locale is tried, so a value written
// before the user changed their locale still reads. Nothing when it is not a finite
// number.
std::optional<double> parseLocaleNumber(const QString& text, const QLocale& locale = QLocale::system());

}  // namespace turnavi
