// The values start-up derives from the settings and the build: the per-installation
// user id, whether this run made it, the version tag sent with banner requests, and
// the module code naming the tab in use.
#pragma once

#include <QDateTime>
#include <QString>

namespace turnavi {

class SettingsStore;

// Module codes sent with banner requests: the search tab and the newspapers tab.
inline constexpr const char16_t* kModuleSearch = u"a";
inline constexpr const char16_t* kModuleNewspapers = u"g";

// The 17-digit user id: year, then month, day, hour (0-23) and minute as two digits
// each, then five digits of round(r × 99999) with halves going to the even neighbour
// and leading zeros kept. `r` is a random number in [0, 1); values outside are
// clamped. Made on 7 March 2001 at 09:05 with r = 0.5 (49999.5, whose even
// neighbour is 50000) it is "20010307090550000".
QString makeUserId(const QDateTime& when, double r);

// "ver=" + major and minor as two digits + "." ... + revision as four digits, each
// left-padded with zeros and cut to its last digits: 1.0.23 gives "ver=01.00.0023".
QString makeVersionTag(int major, int minor, int revision);
// The tag of this build's version (set once in the project's CMake file).
QString versionTag();

// Values produced once per run from the settings.
struct SessionValues {
  QString userId;
  bool firstRun = false;  // true only in the run that made userId
  QString versionTag;
  QString moduleCode = QString::fromUtf16(kModuleSearch);
};

// Reads the stored user id; when there is none, makes one from `now` and `r`, stores
// it and marks the run as the first. Fills in the version tag and module code "a".
SessionValues loadSessionValues(SettingsStore& store, const QDateTime& now, double r);
// The same with the current local time and a random number from the system's
// generator.
SessionValues loadSessionValues(SettingsStore& store);

}  // namespace turnavi
