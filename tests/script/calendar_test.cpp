// Calendar arithmetic of the date built-ins, checked directly on serial numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "script/builtins.h"
#include "script/calendar.h"
#include "script/value.h"

namespace cal = turnavi::script::calendar;

namespace {

// On a rejected date this fails the test but returns 0, so the caller can continue and report more
// cases.
double serial(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  cal::DateParts p{y, m, d, hh, mm, ss};
  auto s = cal::serialFromParts(p);
  EXPECT_TRUE(s.has_value()) << y << "-" << m << "-" << d;
  return s.value_or(0);
}

// The parts are printed as fixed-width text, so comparisons and failure messages show the whole
// date and time at once.
std::string iso(double s) {
  const cal::DateParts p = cal::partsFromSerial(s);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

// Day 0 is 1899-12-30, and the fraction is the time of day. The -1.25 case has day part -1 and a
// time of 0.25 of a day, which is 06:00, so the fraction still counts forward from midnight. The
// valid range runs from 100-01-01 at -657434 to 9999-12-31 at 2958465.
TEST(Calendar, SerialNumbersMatchTheLanguagesEpochAndNegativeDates) {
  struct Case {
    double serial;
    const char* text;
  } cases[] = {
      {0, "1899-12-30 00:00:00"},
      {1, "1899-12-31 00:00:00"},
      {2, "1900-01-01 00:00:00"},
      {36955, "2001-03-05 00:00:00"},
      {36955.5, "2001-03-05 12:00:00"},
      {-1, "1899-12-29 00:00:00"},
      // Before the epoch the fraction still counts forward from midnight.
      {-1.25, "1899-12-29 06:00:00"},
      {-657434, "0100-01-01 00:00:00"},
      {2958465, "9999-12-31 00:00:00"},
      // A time a hair before midnight rounds to the next day.
      {0.999999999, "1899-12-31 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(iso(c.serial), c.text) << c.serial;
  EXPECT_DOUBLE_EQ(serial(1899, 12, 29, 6), -1.25);
  // serialFromParts checks real calendar dates, so 2001 has no 29 February. Year 99 is taken
  // literally and lies below the range; it is not widened as a two-digit year.
  EXPECT_FALSE(cal::serialFromParts({2001, 2, 29, 0, 0, 0}).has_value());
  EXPECT_FALSE(cal::serialFromParts({99, 1, 1, 0, 0, 0}).has_value());
}

// Month 0 is December of the year before, and day 0 is the last day of the month before. Month -1
// with day 31 becomes 31 November 1999, which carries to 1 December.
TEST(Calendar, DateSerialCarriesOutOfRangeMonthsAndDays) {
  struct Case {
    double y, m, d;
    const char* text;
  } cases[] = {
      {2000, 1, 0, "1999-12-31 00:00:00"},
      {2000, 13, 1, "2001-01-01 00:00:00"},
      {2000, 0, 1, "1999-12-01 00:00:00"},
      {2000, -1, 31, "1999-12-01 00:00:00"},  // 31 Nov 1999 is 1 Dec
      {2000, 2, 30, "2000-03-01 00:00:00"},
      {1990 - 10, 8 - 2, 1 - 1, "1980-05-31 00:00:00"},
      {5, 3, 1, "2005-03-01 00:00:00"},   // two-digit years below 30 are 20xx
      {45, 3, 1, "1945-03-01 00:00:00"},  // from 30 on they are 19xx
  };
  for (const Case& c : cases) {
    auto s = cal::dateSerial(c.y, c.m, c.d);
    ASSERT_TRUE(s) << c.text;
    EXPECT_EQ(iso(*s), c.text);
  }
  // A result past 9999-12-31 gives no value rather than wrapping.
  EXPECT_FALSE(cal::dateSerial(10000, 1, 1));
  EXPECT_FALSE(cal::dateSerial(9999, 12, 32));

  // 25 hours minus 30 minutes is 24.5 hours, which is day 1 at 00:30.
  auto t = cal::timeSerial(25, -30, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(iso(*t), "1899-12-31 00:30:00");
  // The expected text is the moment one hour before 1899-12-30 00:00. In this encoding that is day
  // part -1 with time 23:00.
  t = cal::timeSerial(-1, 0, 0);  // an hour before midnight of day 0
  ASSERT_TRUE(t);
  EXPECT_EQ(iso(*t), "1899-12-29 23:00:00");
}

// Sunday 31 January 2010 at 08:50 is the base. Year, quarter and month steps clamp to the end of
// the target month, so one month on gives 28 February. DayOfYear, Day and Weekday all move by
// plain days in these cases. Hour 16 rolls past midnight to 00:50 the next day.
TEST(Calendar, DateAddClampsToMonthEndAndKeepsTheTime) {
  using I = cal::Interval;
  const double jan31 = serial(2010, 1, 31, 8, 50);
  struct Case {
    I iv;
    double n;
    const char* text;
  } cases[] = {
      {I::Year, 1, "2011-01-31 08:50:00"},
      {I::Quarter, 1, "2010-04-30 08:50:00"},
      {I::Month, 1, "2010-02-28 08:50:00"},
      {I::Month, -1, "2009-12-31 08:50:00"},
      {I::Month, 13, "2011-02-28 08:50:00"},
      {I::DayOfYear, 1, "2010-02-01 08:50:00"},
      {I::Day, -31, "2009-12-31 08:50:00"},
      {I::Weekday, 1, "2010-02-01 08:50:00"},
      {I::Week, 1, "2010-02-07 08:50:00"},
      {I::Hour, 16, "2010-02-01 00:50:00"},
      {I::Minute, -51, "2010-01-31 07:59:00"},
      {I::Second, 1, "2010-01-31 08:50:01"},
      {I::Day, 1.9, "2010-02-01 08:50:00"},  // fractions are dropped
  };
  for (const Case& c : cases) {
    auto s = cal::dateAdd(c.iv, c.n, jan31);
    ASSERT_TRUE(s) << c.text;
    EXPECT_EQ(iso(*s), c.text);
  }
  // Leap day plus a year.
  EXPECT_EQ(iso(*cal::dateAdd(I::Year, 1, serial(2000, 2, 29))), "2001-02-28 00:00:00");
  // Across the epoch, where serials change their sign rule.
  EXPECT_EQ(iso(*cal::dateAdd(I::Hour, -12, serial(1899, 12, 30, 6))), "1899-12-29 18:00:00");
  // Steps that leave the range from 100-01-01 to 9999-12-31 give no value.
  EXPECT_FALSE(cal::dateAdd(I::Year, 1, serial(9999, 6, 1)));
  EXPECT_FALSE(cal::dateAdd(I::Day, -1, serial(100, 1, 1)));
}

// From 31 Jan 2009 at 00:00 to 31 Jan 2010 at 23:59 is 365 days and 23:59. That gives 365*24+23 =
// 8783 hours, 525600+1439 = 527039 minutes and 31536000+86340 = 31622340 seconds. Weekday counts
// whole 7-day spans, so 365/7 gives 52. Week counts the Sundays crossed, and the 365 days starting
// Sunday 1 Feb 2009 hold 53 of them.
TEST(Calendar, DateDiffCountsBoundariesCrossed) {
  using I = cal::Interval;
  const double from = serial(2009, 1, 31);
  const double to = serial(2010, 1, 31, 23, 59);
  struct Case {
    I iv;
    int64_t expected;
  } cases[] = {
      {I::Year, 1},        {I::Quarter, 4},       {I::Month, 12},       {I::DayOfYear, 365},
      {I::Day, 365},       {I::Weekday, 52},      {I::Week, 53},        {I::Hour, 8783},
      {I::Minute, 527039}, {I::Second, 31622340},
  };
  for (const Case& c : cases) EXPECT_EQ(cal::dateDiff(c.iv, from, to, 1, 1), c.expected) << int(c.iv);
  // Swapping the two dates flips the sign.
  EXPECT_EQ(cal::dateDiff(I::Day, to, from, 1, 1), -365);
  // Boundaries, not elapsed time: one second apart across New Year is a year.
  EXPECT_EQ(cal::dateDiff(I::Year, serial(2000, 12, 31, 23, 59, 59), serial(2001, 1, 1), 1, 1), 1);
  // Hour counts the 02:00 boundary crossed, not the one second that elapsed.
  EXPECT_EQ(cal::dateDiff(I::Hour, serial(2000, 1, 1, 1, 59, 59), serial(2000, 1, 1, 2), 1, 1), 1);
  // Weeks counted by their first day: Sat 2 Jan 2010 to Mon 4 Jan 2010.
  EXPECT_EQ(cal::dateDiff(I::Week, serial(2010, 1, 2), serial(2010, 1, 4), 1, 1), 1);  // a Sunday
  EXPECT_EQ(cal::dateDiff(I::Week, serial(2010, 1, 2), serial(2010, 1, 4), 2, 1), 1);  // a Monday
  // A first day of 3 means Tuesday, and Sat 2 to Mon 4 January crosses no Tuesday, so the count is
  // 0.
  EXPECT_EQ(cal::dateDiff(I::Week, serial(2010, 1, 2), serial(2010, 1, 4), 3, 1), 0);  // no Tuesday
}

TEST(Calendar, WeekdaysAndWeeksOfTheYear) {
  // 5 March 2001 was a Monday.
  const double mon = serial(2001, 3, 5);
  // With the default first day of Sunday, Monday is 2. With Monday first it is 1, and with
  // Saturday first it is 3.
  EXPECT_EQ(cal::weekday(mon), 2);
  EXPECT_EQ(cal::weekday(mon, 2), 1);
  EXPECT_EQ(cal::weekday(mon, 7), 3);
  EXPECT_EQ(cal::weekday(0), 7);   // 30 Dec 1899, a Saturday
  EXPECT_EQ(cal::weekday(-1), 6);  // and the Friday before it

  // 1 Jan 2010 was a Friday; 3 Jan a Sunday, 4 Jan a Monday.
  struct Case {
    // fwoy 1 starts week 1 at the week holding 1 January. fwoy 2 needs at least four days of the
    // new year in that week. fwoy 3 needs a full week.
    int y, m, d, fdow, fwoy, week;
  } cases[] = {
      {2010, 1, 1, 1, 1, 1},   {2010, 1, 3, 1, 1, 2},   {2010, 1, 4, 2, 1, 2},
      {2010, 1, 1, 2, 2, 53},  // the week of 1 Jan has only 3 days of 2010
      {2010, 1, 4, 2, 2, 1},   {2010, 1, 3, 1, 3, 1},   // first full week starts on Sunday the 3rd
      {2010, 1, 2, 1, 3, 52},  {2010, 12, 31, 1, 1, 53},
      {2008, 12, 29, 2, 2, 1},  // ISO week 1 of 2009 starts on Monday 29 Dec 2008
  };
  for (const Case& c : cases)
    EXPECT_EQ(cal::weekOfYear(serial(c.y, c.m, c.d), c.fdow, c.fwoy), c.week)
        << c.y << "-" << c.m << "-" << c.d << " fdow " << c.fdow << " fwoy " << c.fwoy;

  // 2000 is a leap year, so 31 December is day 366; July falls in quarter 3.
  EXPECT_EQ(cal::datePart(cal::Interval::DayOfYear, serial(2000, 12, 31), 1, 1), 366);
  EXPECT_EQ(cal::datePart(cal::Interval::Quarter, serial(2000, 7, 1), 1, 1), 3);
}

// Invariants over many dates across the whole range, both sides of the epoch.
TEST(Calendar, PartsAndIntervalsAgreeAcrossTheRange) {
  using I = cal::Interval;
  // The fixed seed makes every run test the same 5000 dates.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 5000; ++i) {
    // 3615899 is the number of days from -657434 to 2958465. The day offsets therefore spread over
    // the whole range, on both sides of day 0.
    const double day = std::floor(cal::kMinSerial + double(next() % 3615899u));
    const int secs = int(next() % 86400u);
    // joinSerial joins a day number and seconds past midnight. The checks require the parts to
    // rebuild exactly the same serial and to give back the same seconds.
    const double s = cal::joinSerial(std::int64_t(day), secs);
    const cal::DateParts p = cal::partsFromSerial(s);
    auto back = cal::serialFromParts(p);
    ASSERT_TRUE(back) << s;
    ASSERT_DOUBLE_EQ(*back, s) << iso(s);
    ASSERT_EQ(p.hour * 3600 + p.minute * 60 + p.second, secs) << iso(s);

    // n lies in [-1000, 999]. Moves that would leave the range give no value and are skipped by
    // the ifs below.
    const int n = int(next() % 2000u) - 1000;
    if (auto moved = cal::dateAdd(I::Day, n, s)) {
      ASSERT_EQ(cal::dateDiff(I::Day, s, *moved, 1, 1), n) << iso(s);
      // Moving n days shifts the weekday by n mod 7, normalised to be non-negative. For example,
      // Saturday (7) with n = -1 gives (6+6)%7+1 = 6, which is Friday.
      ASSERT_EQ(cal::weekday(*moved), (cal::weekday(s) - 1 + ((n % 7) + 7)) % 7 + 1) << iso(s);
    }
    if (auto moved = cal::dateAdd(I::Month, n, s)) {
      ASSERT_EQ(cal::dateDiff(I::Month, s, *moved, 1, 1), n) << iso(s);
      // Because month steps clamp to the end of the month, the day of month can only stay the same
      // or shrink.
      ASSERT_LE(cal::partsFromSerial(*moved).day, p.day) << iso(s);
    }
    if (auto moved = cal::dateAdd(I::Second, n * 37, s)) {
      ASSERT_EQ(cal::dateDiff(I::Second, s, *moved, 1, 1), n * 37) << iso(s);
    }
  }
}

// The styles come from the locale: US reads month first and Turkish reads day first. The last
// argument, 2020, is the year used when the text leaves it out.
TEST(Calendar, ParsesDatesAsPeopleWriteThem) {
  const cal::DateStyle us = cal::dateStyleForLocale(QStringLiteral("en_US"));
  const cal::DateStyle tr = cal::dateStyleForLocale(QStringLiteral("tr_TR"));
  struct Case {
    const char* text;
    bool turkish;
    const char* expected;  // nullptr: not a date
  } cases[] = {
      {"3/5/2001", false, "2001-03-05 00:00:00"},
      {"3/5/2001", true, "2001-05-03 00:00:00"},
      {"05.03.2001 14:07:09", true, "2001-03-05 14:07:09"},
      {"13/1/2000", false, "2000-01-13 00:00:00"},  // no 13th month: read day first
      {"2001-03-05", false, "2001-03-05 00:00:00"},
      {"2001-03-05", true, "2001-03-05 00:00:00"},
      {"31-Jan-10", false, "2010-01-31 00:00:00"},
      {"5 March 2001", false, "2001-03-05 00:00:00"},
      {"March 5, 2001 10:30 PM", false, "2001-03-05 22:30:00"},
      {"Monday, March 05, 2001", false, "2001-03-05 00:00:00"},
      {"5 Mart 2001", true, "2001-03-05 00:00:00"},
      // Names in capitals, small letters by the Turkish rules (KASIM is kasım).
      {"5 KASIM 2001", true, "2001-11-05 00:00:00"},
      {"1 EKİM 2001", true, "2001-10-01 00:00:00"},
      {"SALI, 3 ARALIK 2002", true, "2002-12-03 00:00:00"},
      {"APRIL 5, 2001", false, "2001-04-05 00:00:00"},
      {"12:00:01 AM", false, "1899-12-30 00:00:01"},
      {"14:05", false, "1899-12-30 14:05:00"},
      {"3/5/45", false, "1945-03-05 00:00:00"},
      {"2/29/2001", false, nullptr},
      {"25:00", false, nullptr},
      {"hello", false, nullptr},
      {"", false, nullptr},
      {"1/2/3/4", false, nullptr},
      {"13 PM", false, nullptr},
  };
  // A null expected value means the text must be rejected. Impossible days, hours past 23, too
  // many fields and a 13 with PM all fall here.
  for (const Case& c : cases) {
    auto s = cal::parseDateTime(QString::fromUtf8(c.text), c.turkish ? tr : us, 2020);
    if (!c.expected) {
      EXPECT_FALSE(s.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(s.has_value()) << c.text;
    EXPECT_EQ(iso(*s), c.expected) << c.text;
  }
  // A missing year is the current one.
  EXPECT_EQ(iso(*cal::parseDateTime(QStringLiteral("3/5"), us, 2020)), "2020-03-05 00:00:00");
}

// US uses month-first dates and a 12-hour clock; Turkish uses dotted day-first dates and a 24-hour
// clock. formatGeneral leaves out the time when it is midnight and leaves out the date on day 0.
// So 0.5 prints only the time, while -1 prints only the date.
TEST(Calendar, FormatsFollowTheLocaleStyle) {
  const cal::DateStyle us = cal::dateStyleForLocale(QStringLiteral("en_US"));
  const cal::DateStyle tr = cal::dateStyleForLocale(QStringLiteral("tr_TR"));
  const double d = serial(2001, 3, 5, 14, 7, 9);
  EXPECT_EQ(cal::formatShortDate(d, us), QStringLiteral("3/5/2001"));
  EXPECT_EQ(cal::formatShortDate(d, tr), QStringLiteral("05.03.2001"));
  EXPECT_EQ(cal::formatLongTime(d, us), QStringLiteral("2:07:09 PM"));
  EXPECT_EQ(cal::formatLongTime(d, tr), QStringLiteral("14:07:09"));
  EXPECT_EQ(cal::formatShortTime(d), QStringLiteral("14:07"));
  EXPECT_EQ(cal::formatLongDate(d, us), QStringLiteral("Monday, March 05, 2001"));
  EXPECT_EQ(cal::formatLongDate(d, tr), QStringLiteral("5 Mart 2001 Pazartesi"));
  EXPECT_EQ(cal::formatGeneral(d, us), QStringLiteral("3/5/2001 2:07:09 PM"));
  EXPECT_EQ(cal::formatGeneral(serial(2001, 3, 5), us), QStringLiteral("3/5/2001"));
  EXPECT_EQ(cal::formatGeneral(0.5, us), QStringLiteral("12:00:00 PM"));
  EXPECT_EQ(cal::formatGeneral(0, tr), QStringLiteral("00:00:00"));
  EXPECT_EQ(cal::formatGeneral(-1, tr), QStringLiteral("29.12.1899"));
}


// The one calendar, seen through the built-ins: over the whole valid range, in both
// locale styles, CStr of a date is its general FormatDateTime form and CDate reads it back
// to the same second.
class CalendarRoundTrip : public ::testing::TestWithParam<char16_t> {};

// The parameter is the global decimal separator, which is saved here and restored after the loop.
// Samples cover both ends of the range and days -1, 0 and 1. Each is tried at seconds 0, 1, noon
// and the last second of the day, plus 20000 random days and times.
TEST_P(CalendarRoundTrip, CStrIsGeneralDateAndCDateReadsItBack) {
  namespace s = turnavi::script;
  const QChar saved = s::decimalSeparator();
  s::setDecimalSeparator(QChar(GetParam()));
  const s::BuiltinTable& t = s::BuiltinTable::standard();
  const s::BuiltinEntry* cstr = t.find(QStringLiteral("cstr"));
  const s::BuiltinEntry* format = t.find(QStringLiteral("formatdatetime"));
  const s::BuiltinEntry* cdate = t.find(QStringLiteral("cdate"));
  ASSERT_TRUE(cstr && format && cdate);
  s::BuiltinContext ctx;
  const std::int64_t first = std::int64_t(cal::kMinSerial), last = std::int64_t(cal::kMaxSerial);
  std::vector<std::pair<std::int64_t, int>> samples;
  for (std::int64_t day : {first, first + 1, std::int64_t(-1), std::int64_t(0), std::int64_t(1), last - 1, last})
    for (int sec : {0, 1, 43200, 86399}) samples.emplace_back(day, sec);
  std::uint64_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    // This is a 64-bit linear congruential step. The shifts take higher bits for the day and the
    // seconds.
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    const std::int64_t day = first + std::int64_t((x >> 16) % std::uint64_t(last - first + 1));
    samples.emplace_back(day, int((x >> 40) % 86400));
  }
  int failures = 0;
  for (const auto& [day, sec] : samples) {
    const double serial = cal::joinSerial(day, sec);
    s::Value d[1] = {s::Value::fromDate(serial)};
    const QString text = cstr->fn(ctx, std::span<s::Value>(d)).asString();
    // Format code 0 selects the general date form that CStr is compared against.
    s::Value fa[2] = {s::Value::fromDate(serial), s::Value::fromInteger(0)};
    const QString general = format->fn(ctx, std::span<s::Value>(fa)).asString();
    s::Value ta[1] = {s::Value::fromString(text)};
    const double back = cdate->fn(ctx, std::span<s::Value>(ta)).asDouble();
    // The read-back is compared through iso, so it must match to the second rather than bit for
    // bit.
    const bool same = text == general && iso(back) == iso(serial);
    // Every failure is counted, but only the first five are printed, so a broken build does not
    // flood the log.
    if (!same && ++failures <= 5)
      ADD_FAILURE() << iso(serial) << ": CStr '" << text.toStdString() << "', general '" << general.toStdString()
                    << "', read back " << iso(back);
  }
  s::setDecimalSeparator(saved);
  EXPECT_EQ(failures, 0);
}

// The comma run is named Turkish and the point run US.
INSTANTIATE_TEST_SUITE_P(Locales, CalendarRoundTrip, ::testing::Values(u'.', u','),
                         [](const auto& i) { return i.param == u',' ? std::string("Turkish") : std::string("US"); });

}  // namespace
