// Numbers kept as text in the settings store (window measures): written in one form
// whatever the user's locale, "5997.9", so a value written under a Turkish locale is
// read under any other. Earlier versions wrote them with the user's locale ("5997,9"
// under a Turkish or German one); those values are still read.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace turnavi {

// `value` rounded to single precision and written with up to 7 significant digits in
// the C locale's form, without group separators: 8400 → "8400", 2520.5 → "2520.5",
// -15 → "-15".
QString formatSettingsNumber(double value);

// The number `text` holds (blanks at both ends ignored): the C locale's form; a text
// with one comma and no dot is an earlier version's decimal comma ("5997,9" is 5997.9);
// otherwise what `oldLocale` (the system locale by default) reads without group
// separators, for values an earlier version wrote in a locale with other signs.
// Nothing when it is not a finite number.
std::optional<double> parseSettingsNumber(const QString& text, const QLocale& oldLocale = QLocale::system());

}  // namespace turnavi
