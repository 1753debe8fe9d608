// User id, version tag and the per-run session values.
#include "core/user_identity.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "core/settings_store.h"
#include "turnavi/version.h"

namespace turnavi {

namespace {

// The last `width` characters of `width` zeros followed by the number.
QString lastDigits(qint64 value, int width) { return (QString(width, u'0') + QString::number(value)).right(width); }

// Nearest whole number, halves to the even neighbour.
qint64 roundHalfEven(double x) {
  const double lower = std::floor(x);
  const double diff = x - lower;
  auto result = static_cast<qint64>(lower);
  if (diff > 0.5 || (diff == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace

QString makeUserId(const QDateTime& when, double r) {
  if (!(r >= 0.0)) r = 0.0;  // also catches NaN
  r = std::min(r, 1.0);
  const QDate date = when.date();
  const QTime time = when.time();
  return QString::number(date.year()) + lastDigits(date.month(), 2) + lastDigits(date.day(), 2) +
         lastDigits(time.hour(), 2) + lastDigits(time.minute(), 2) + lastDigits(roundHalfEven(r * 99999.0), 5);
}

QString makeVersionTag(int major, int minor, int revision) {
  return QStringLiteral("ver=") + lastDigits(major, 2) + u'.' + lastDigits(minor, 2) + u'.' + lastDigits(revision, 4);
}

QString versionTag() { return makeVersionTag(TURNAVI_VERSION_MAJOR, TURNAVI_VERSION_MINOR, TURNAVI_VERSION_PATCH); }

SessionValues loadSessionValues(SettingsStore& store, const QDateTime& now, double r) {
  SessionValues values;
  values.userId = store.read(settings::kUserId);
  if (values.userId.isEmpty()) {
    values.userId = makeUserId(now, r);
    store.write(settings::kUserId, values.userId);
    values.firstRun = true;
  }
  values.versionTag = versionTag();
  return values;
}

SessionValues loadSessionValues(SettingsStore& store) {
  return loadSessionValues(store, QDateTime::currentDateTime(), QRandomGenerator::system()->generateDouble());
}

}  // namespace turnavi
