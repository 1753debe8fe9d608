// User id, version tag and the session values made at start-up.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QTemporaryDir>

#include "core/settings_store.h"
#include "core/user_identity.h"
#include "turnavi/version.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Each case is a minute-precision time plus a random fraction. The id is yyyyMMddHHmm followed by
// the fraction times 99999, rounded and zero-padded to five digits. For 0.12345 that is
// 12344.87655, which rounds to 12345 and gives the tail of the second case.
TEST(MakeUserId, DateTimeThenFiveRoundedRandomDigits) {
  struct Case {
    int y, mo, d, h, mi;
    double r;
    const char* expected;
  };
  const Case cases[] = {
      {2001, 3, 7, 9, 5, 0.0, "20010307090500000"},
      {2001, 3, 7, 9, 5, 0.12345, "20010307090512345"},  // 12344.87655
      {2026, 12, 31, 23, 59, 0.999999, "20261231235999999"},
      {2026, 1, 1, 0, 0, 0.00001, "20260101000000001"},      // 0.99999 rounds up, zeros kept
      {2026, 1, 1, 0, 0, 0.5, "20260101000050000"},          // 49999.5: halves to the even neighbour
      {2026, 1, 1, 0, 0, 2.5 / 99999, "20260101000000002"},  // 2.5 → 2
      {2026, 1, 1, 0, 0, 3.5 / 99999, "20260101000000004"},  // 3.5 → 4
      {2026, 1, 1, 0, 0, -1.0, "20260101000000000"},         // out of range: clamped
      {2026, 1, 1, 0, 0, 7.0, "20260101000099999"},
  };
  for (const Case& c : cases) {
    // No seconds are given, because the id carries nothing finer than minutes.
    const QDateTime when(QDate(c.y, c.mo, c.d), QTime(c.h, c.mi));
    const QString id = makeUserId(when, c.r);
    EXPECT_EQ(id, u8(c.expected)) << c.r;
    // Twelve digits of date and time plus five random digits, whatever the fraction, including the
    // clamped ones.
    EXPECT_EQ(id.size(), 17);
  }
}

// Major and minor become two digits and patch becomes four. Larger numbers keep only their lowest
// digits, so 123 gives 23 and 123456 gives 3456.
TEST(VersionTag, PadsAndCutsEachPart) {
  EXPECT_EQ(makeVersionTag(1, 0, 23), u8("ver=01.00.0023"));
  EXPECT_EQ(makeVersionTag(2, 1, 5), u8("ver=02.01.0005"));
  EXPECT_EQ(makeVersionTag(123, 45, 123456), u8("ver=23.45.3456"));
  EXPECT_EQ(makeVersionTag(0, 0, 0), u8("ver=00.00.0000"));
  // The build's own tag comes from the project version and is stable.
  EXPECT_EQ(versionTag(), makeVersionTag(TURNAVI_VERSION_MAJOR, TURNAVI_VERSION_MINOR, TURNAVI_VERSION_PATCH));
  EXPECT_EQ(versionTag(), versionTag());
}

// The first load finds no stored id, so it makes one from the given time and fraction and reports
// a first run. A later load on the same file ignores its time and fraction and returns the stored
// id.
TEST(SessionValues, UserIdIsMadeOnceAndKept) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Turnavi.conf"));
  const QDateTime first(QDate(2001, 3, 7), QTime(9, 5));
  {
    SettingsStore store = SettingsStore::atFile(path);
    const SessionValues values = loadSessionValues(store, first, 0.25);
    EXPECT_EQ(values.userId, u8("20010307090525000"));  // 24999.75
    EXPECT_TRUE(values.firstRun);
    EXPECT_EQ(values.moduleCode, u8("a"));
    EXPECT_EQ(values.versionTag, versionTag());
  }
  SettingsStore store = SettingsStore::atFile(path);
  // This clock and fraction would give a different id if one were generated here.
  const SessionValues again = loadSessionValues(store, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), 0.9);
  EXPECT_EQ(again.userId, u8("20010307090525000"));
  EXPECT_FALSE(again.firstRun);
  EXPECT_EQ(store.read(settings::kUserId), again.userId);
}

// This overload reads the current clock. The minute may turn between the two readings around the
// call, so either stamp is accepted.
TEST(SessionValues, GeneratedIdUsesTheClockAndSeventeenDigits) {
  QTemporaryDir dir;
  SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Turnavi.conf")));
  const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
  const SessionValues values = loadSessionValues(store);
  const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
  ASSERT_EQ(values.userId.size(), 17);
  const QString stamp = values.userId.left(12);
  EXPECT_TRUE(stamp == before || stamp == after) << qPrintable(values.userId);
  for (const QChar c : values.userId) EXPECT_TRUE(c.isDigit());
}

}  // namespace
}  // namespace turnavi
