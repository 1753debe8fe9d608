// The script language's one calendar: serial <-> parts, date arithmetic, and reading
// and writing dates as text.
//
// A script date is a double: whole days since 30 December 1899, plus the time of
// day as a fraction. Before that day the sign applies to the day count only: -1.25
// is 29 December 1899 at 06:00, not 28 December at 18:00. Everything here works on
// a "calendar day index" (trunc of the serial, so -1 is 29 Dec 1899) and a count of
// seconds within the day, which keeps that quirk in one place.
//
// Nothing here knows the Variant; the built-in wrappers convert arguments and map
// the failures reported here to run-time errors.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace turnavi::script::calendar {

// Valid dates run from 1 January 100 to 31 December 9999.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr double kMinSerial = -657434.0;  // 1 Jan 100
constexpr double kMaxSerial = 2958465.99999;  // 31 Dec 9999 23:59:59

struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Days since 30 Dec 1899 for a proleptic Gregorian date (month and day in range).
std::int64_t dayIndexFromCivil(int year, int month, int day);
DateParts civilFromDayIndex(std::int64_t dayIndex);

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Splits a serial into day index and seconds of day (rounded to the second).
void splitSerial(double serial, std::int64_t& dayIndex, int& secondsOfDay);
// Builds the serial back, applying the sign rule for days before 30 Dec 1899.
double joinSerial(std::int64_t dayIndex, double secondsOfDay);

DateParts partsFromSerial(double serial);
// Fails (nullopt) when the date is outside the valid range.
std::optional<double> serialFromParts(const DateParts& p);

bool serialInRange(double serial);

// Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
int expandYear(int year);

// DateSerial: months and days outside their ranges carry into the neighbours.
std::optional<double> dateSerial(double year, double month, double day);
// TimeSerial: any hour/minute/second counts, carried into whole days.
std::optional<double> timeSerial(double hour, double minute, double second);

// Intervals understood by DateAdd, DateDiff and DatePart ("yyyy", "q", "m", "y",
// "d", "w", "ww", "h", "n", "s"; case-insensitive).
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
std::optional<Interval> parseInterval(const QString& text);

// firstDayOfWeek: 1 (Sunday) .. 7 (Saturday). firstWeekOfYear: 1 week of 1 January,
// 2 first week with four days, 3 first full week.
std::optional<double> dateAdd(Interval iv, double number, double serial);
std::int64_t dateDiff(Interval iv, double serial1, double serial2, int firstDayOfWeek,
                      int firstWeekOfYear);
int datePart(Interval iv, double serial, int firstDayOfWeek, int firstWeekOfYear);

// 1..7, counted from firstDayOfWeek.
int weekday(double serial, int firstDayOfWeek = 1);
int weekOfYear(double serial, int firstDayOfWeek, int firstWeekOfYear);

// How dates are written and read in the current locale.
struct DateStyle {
  enum class Order { MDY, DMY, YMD };
  Order order = Order::MDY;
  QChar separator = u'/';
  bool padDayMonth = false;   // 05.03.2001 rather than 5/3/2001
  bool twelveHour = true;     // 1:05:09 PM rather than 13:05:09
  bool turkishNames = false;  // month and day names for the long date
};
DateStyle dateStyleForLocale(const QString& localeName);

QString formatShortDate(double serial, const DateStyle& st);
QString formatLongDate(double serial, const DateStyle& st);
QString formatLongTime(double serial, const DateStyle& st);
QString formatShortTime(double serial);
// The general form a date takes as text: the time alone when the date is 30 Dec 1899
// (day zero, so plain times print as times), the date alone when there is no time of
// day, both otherwise.
QString formatGeneral(double serial, const DateStyle& st);

// Reads a date and/or time written as people write them: "3/5/2001", "2001-03-05",
// "5 March 2001", "Mar 5, 2001 10:30 PM", "14:05:09". Numeric dates follow the
// locale's order, falling back to the other order when that gives no valid date.
// currentYear fills in a missing year.
std::optional<double> parseDateTime(const QString& text, const DateStyle& st, int currentYear);

// The style of the running program: Turkish (day first, 24-hour clock) when numbers use
// the decimal comma, US otherwise. Every reading and writing of dates as text goes
// through this module with this style: CStr, FormatDateTime, CDate, IsDate, DateValue,
// the lexer's #...# literals and implicit conversions.
DateStyle currentStyle();
// parseDateTime with the current style and this year for a missing year.
std::optional<double> parseScriptDate(const QString& text);
// A #...# literal: always read month first (US style), whatever the locale.
std::optional<double> parseDateLiteral(const QString& text);

QString monthName(int month, bool abbreviate, bool turkish = false);
QString weekdayName(int weekday, bool abbreviate, bool turkish = false);  // 1 = Sunday

}  // namespace turnavi::script::calendar
