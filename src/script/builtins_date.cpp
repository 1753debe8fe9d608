// Date built-ins: Now, Date, Time, Year, Month, Day, Hour, Minute, Second, Weekday,
// DateSerial, TimeSerial, DateAdd, DateDiff, DatePart, DateValue, TimeValue and
// FormatDateTime, with Timer, MonthName and WeekdayName. The calendar arithmetic lives in calendar.cpp.
//
// Dates written as text follow the same locale switch as numbers: with the Turkish
// decimal comma, dates read and print day first ("05.03.2001 14:07:09"); otherwise in
// the US form ("3/5/2001 2:07:09 PM").
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

#include "script/builtins.h"
#include "script/calendar.h"
#include "script/builtins_support.h"

namespace turnavi::script {

namespace {

using support::plain;
namespace cal = calendar;

// The decimal separator is also the locale switch. A comma selects the Turkish behaviour: Monday
// as the system first day of the week, and the Turkish forms of month and weekday names.
bool turkishLocale() { return decimalSeparator() == u','; }

using cal::currentStyle;

}  // namespace

// Wraps the calendar's text parser for use from other files. bIsDate relies on the nullopt result
// to test a text without raising an error.
std::optional<double> support::parseScriptDate(const QString& text) { return cal::parseScriptDate(text); }

// Turns any script value into a date serial, or raises an error. A text is tried as a date before
// it is tried as a number, so text that reads as a date is never taken as a serial number.
double support::scriptDate(const Value& v) {
  if (v.type() == Value::Type::Date) {
    // Date arithmetic can leave the calendar's range; such a value is no date.
    if (!cal::serialInRange(v.asDouble())) raiseError(err::Overflow);
    return v.asDouble();
  }
  if (v.isString()) {
    if (auto d = support::parseScriptDate(v.asString())) return *d;
    double n = 0;
    // A numeric text whose serial falls outside the calendar's range raises TypeMismatch here, not
    // Overflow as the Date and other branches do.
    if (parseNumber(v.asString(), n) && cal::serialInRange(n)) return n;
    raiseError(err::TypeMismatch);
  }
  // Any other type, Null included, goes through toDate, and its result is range-checked just like
  // a stored Date.
  const double d = toDate(v);
  if (!cal::serialInRange(d)) raiseError(err::Overflow);
  return d;
}

namespace {

double serialOf(const Value& v) { return support::scriptDate(v); }

// The date argument at i, or nullopt for Null.
std::optional<double> dateArg(std::span<Value> a, std::size_t i) {
  const Value& v = plain(a, i);
  // Null is the only case reported as nullopt, because every other failure raises inside
  // scriptDate. That leaves each caller to decide only what Null means: a Null result, or
  // InvalidNull.
  if (v.isNull()) return std::nullopt;
  return serialOf(v);
}

// Used where Null is an error rather than a value passed through: DateValue, TimeValue and
// FormatDateTime.
double requiredDate(std::span<Value> a, std::size_t i) {
  const auto d = dateArg(a, i);
  if (!d) raiseError(err::InvalidNull);
  return *d;
}

// Resolves firstdayofweek to 1..7, where 1 is the Sunday-based start that bWeekdayName's
// arithmetic assumes.
int firstDayOfWeekArg(std::span<Value> a, std::size_t i) {
  const int32_t f = support::longArg(a, i, 1);
  if (f == 0) return turkishLocale() ? 2 : 1;  // vbUseSystemDayOfWeek
  if (f < 1 || f > 7) raiseError(err::InvalidCall);
  return f;
}

// Resolves firstweekofyear to 1..3. Here 0 maps to 1 in both locales, unlike the day-of-week
// setting.
int firstWeekOfYearArg(std::span<Value> a, std::size_t i) {
  const int32_t f = support::longArg(a, i, 1);
  if (f == 0) return 1;  // vbUseSystem
  if (f < 1 || f > 3) raiseError(err::InvalidCall);
  return f;
}

cal::Interval intervalArg(std::span<Value> a, std::size_t i) {
  const Value& v = plain(a, i);
  if (v.isNull()) raiseError(err::InvalidNull);
  // The interval goes through toStr first, so a non-text argument is stringified before parsing.
  // An unknown interval raises InvalidCall.
  const auto iv = cal::parseInterval(toStr(v));
  if (!iv) raiseError(err::InvalidCall);
  return *iv;
}

// The calendar reports an unrepresentable result as nullopt, and that becomes InvalidCall here. So
// DateSerial, TimeSerial and DateAdd never return Null.
Value dateResult(std::optional<double> d) {
  if (!d) raiseError(err::InvalidCall);
  return Value::fromDate(*d);
}

// Reads the local wall-clock time as a day index plus whole seconds, so milliseconds are dropped.
// For example, 14:07:09 becomes 14*3600 + 7*60 + 9 = 50829 seconds.
double nowSerial() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return cal::joinSerial(cal::dayIndexFromCivil(d.year(), d.month(), d.day()),
                         t.hour() * 3600 + t.minute() * 60 + t.second());
}

Value bNow(BuiltinContext&, std::span<Value>) { return Value::fromDate(nowSerial()); }
// Date keeps the whole-day part of Now's serial. Time subtracts that part and keeps only the
// fraction of the day.
Value bDate(BuiltinContext&, std::span<Value>) { return Value::fromDate(std::trunc(nowSerial())); }
Value bTime(BuiltinContext&, std::span<Value>) {
  const double n = nowSerial();
  return Value::fromDate(n - std::trunc(n));
}

// Year, Month, ... : Integer parts of a date; Null gives Null.
template <int (*Part)(const cal::DateParts&)>
Value datePartFn(BuiltinContext&, std::span<Value> a) {
  // Part picks one field of the DateParts decomposed from the serial. Each registered name (Year,
  // Month, ...) is its own instance of this template.
  const auto d = dateArg(a, 0);
  if (!d) return Value::null();
  return Value::fromInteger(int16_t(Part(cal::partsFromSerial(*d))));
}
int yearOf(const cal::DateParts& p) { return p.year; }
int monthOf(const cal::DateParts& p) { return p.month; }
int dayOf(const cal::DateParts& p) { return p.day; }
int hourOf(const cal::DateParts& p) { return p.hour; }
int minuteOf(const cal::DateParts& p) { return p.minute; }
int secondOf(const cal::DateParts& p) { return p.second; }

Value bWeekday(BuiltinContext&, std::span<Value> a) {
  // firstdayofweek is resolved before the date, so an invalid value raises even when the date is
  // Null.
  const int fdow = firstDayOfWeekArg(a, 1);
  const auto d = dateArg(a, 0);
  if (!d) return Value::null();
  return Value::fromInteger(int16_t(cal::weekday(*d, fdow)));
}

// Whole-number arguments for DateSerial and TimeSerial: Null raises InvalidNull, and any other
// value is converted by toLong before it reaches the calendar as a double.
double wholeArg(std::span<Value> a, std::size_t i) {
  const Value& v = plain(a, i);
  if (v.isNull()) raiseError(err::InvalidNull);
  return double(toLong(v));
}

Value bDateSerial(BuiltinContext&, std::span<Value> a) {
  return dateResult(cal::dateSerial(wholeArg(a, 0), wholeArg(a, 1), wholeArg(a, 2)));
}

Value bTimeSerial(BuiltinContext&, std::span<Value> a) {
  return dateResult(cal::timeSerial(wholeArg(a, 0), wholeArg(a, 1), wholeArg(a, 2)));
}

Value bDateAdd(BuiltinContext&, std::span<Value> a) {
  // The interval and the number are both checked before the date. So a bad interval or a Null
  // number raises, and only a Null date gives Null.
  const cal::Interval iv = intervalArg(a, 0);
  const Value& n = plain(a, 1);
  if (n.isNull()) raiseError(err::InvalidNull);
  const double number = toDouble(n);
  const auto d = dateArg(a, 2);
  if (!d) return Value::null();
  return dateResult(cal::dateAdd(iv, number, *d));
}

Value bDateDiff(BuiltinContext&, std::span<Value> a) {
  const cal::Interval iv = intervalArg(a, 0);
  // The optional arguments at positions 3 and 4 are validated before the dates, so a bad value
  // raises even when a date is Null.
  const int fdow = firstDayOfWeekArg(a, 3);
  const int fwoy = firstWeekOfYearArg(a, 4);
  const auto d1 = dateArg(a, 1);
  const auto d2 = dateArg(a, 2);
  if (!d1 || !d2) return Value::null();
  const int64_t r = cal::dateDiff(iv, *d1, *d2, fdow, fwoy);
  // The count is computed in 64 bits and returned as a Double when it does not fit a Long. For
  // example, seconds across 100 years come to about 3 155 760 000, which is above INT32_MAX
  // (2147483647).
  if (r < INT32_MIN || r > INT32_MAX) return Value::fromDouble(double(r));
  return Value::fromLong(int32_t(r));
}

Value bDatePart(BuiltinContext&, std::span<Value> a) {
  const cal::Interval iv = intervalArg(a, 0);
  const int fdow = firstDayOfWeekArg(a, 2);
  const int fwoy = firstWeekOfYearArg(a, 3);
  const auto d = dateArg(a, 1);
  if (!d) return Value::null();
  return Value::fromInteger(int16_t(cal::datePart(iv, *d, fdow, fwoy)));
}

Value bDateValue(BuiltinContext&, std::span<Value> a) {
  // trunc drops the time of day.
  return Value::fromDate(std::trunc(requiredDate(a, 0)));
}

Value bTimeValue(BuiltinContext&, std::span<Value> a) {
  const double d = requiredDate(a, 0);
  std::int64_t day = 0;
  int secs = 0;
  // splitSerial separates the serial into a day and whole seconds, and only the seconds are kept,
  // as a fraction of a day. For example, 43200 seconds gives 0.5, which is noon on day zero.
  cal::splitSerial(d, day, secs);
  return Value::fromDate(secs / 86400.0);
}

Value bFormatDateTime(BuiltinContext& ctx, std::span<Value> a) {
  // FormatDateTime(date[, format]): 0 general, 1 long date, 2 short date, 3 long
  // time, 4 short time (hh:mm).
  const double d = requiredDate(a, 0);
  // The format defaults to 0 when it is omitted, and any value outside 0..4 raises InvalidCall.
  // The locale style is read again on each call.
  const int32_t format = support::longArg(a, 1, 0);
  const cal::DateStyle st = currentStyle();
  QString out;
  switch (format) {
    case 0: out = cal::formatGeneral(d, st); break;
    case 1: out = cal::formatLongDate(d, st); break;
    case 2: out = cal::formatShortDate(d, st); break;
    case 3: out = cal::formatLongTime(d, st); break;
    // The short time takes no style, so it is hh:mm in either locale.
    case 4: out = cal::formatShortTime(d); break;
    default: raiseError(err::InvalidCall);
  }
  // The result's length is checked against the context's string limit before a Value is made from
  // it.
  ctx.checkString(out.size());
  return Value::fromString(std::move(out));
}

// Seconds since midnight with hundredths, as a Single.
Value bTimer(BuiltinContext&, std::span<Value>) {
  const int ms = QTime::currentTime().msecsSinceStartOfDay();
  return Value::fromSingle(float(ms / 10) / 100.0f);
}

Value bMonthName(BuiltinContext&, std::span<Value> a) {
  const int32_t m = support::longArg(a, 0, 0);
  if (m < 1 || m > 12) raiseError(err::InvalidCall);
  const bool abbreviate = hasArg(a, 1) && toBool(plain(a, 1));
  return Value::fromString(cal::monthName(m, abbreviate, turkishLocale()));
}

// WeekdayName(weekday[, abbreviate[, firstdayofweek]]): weekday counts from firstdayofweek.
Value bWeekdayName(BuiltinContext&, std::span<Value> a) {
  const int32_t wd = support::longArg(a, 0, 0);
  if (wd < 1 || wd > 7) raiseError(err::InvalidCall);
  const bool abbreviate = hasArg(a, 1) && toBool(plain(a, 1));
  const int fdow = firstDayOfWeekArg(a, 2);
  const int sundayBased = (wd - 1 + fdow - 1) % 7 + 1;
  return Value::fromString(cal::weekdayName(sundayBased, abbreviate, turkishLocale()));
}

}  // namespace

void registerDateBuiltins(BuiltinTable& t) {
  t.add(QStringLiteral("Now"), bNow, 0, 0);
  t.add(QStringLiteral("Date"), bDate, 0, 0);
  t.add(QStringLiteral("Time"), bTime, 0, 0);
  t.add(QStringLiteral("Year"), datePartFn<yearOf>, 1, 1);
  t.add(QStringLiteral("Month"), datePartFn<monthOf>, 1, 1);
  t.add(QStringLiteral("Day"), datePartFn<dayOf>, 1, 1);
  t.add(QStringLiteral("Hour"), datePartFn<hourOf>, 1, 1);
  t.add(QStringLiteral("Minute"), datePartFn<minuteOf>, 1, 1);
  t.add(QStringLiteral("Second"), datePartFn<secondOf>, 1, 1);
  t.add(QStringLiteral("Weekday"), bWeekday, 1, 2);
  t.add(QStringLiteral("DateSerial"), bDateSerial, 3, 3);
  t.add(QStringLiteral("TimeSerial"), bTimeSerial, 3, 3);
  t.add(QStringLiteral("DateAdd"), bDateAdd, 3, 3);
  t.add(QStringLiteral("DateDiff"), bDateDiff, 3, 5);
  t.add(QStringLiteral("DatePart"), bDatePart, 2, 4);
  t.add(QStringLiteral("DateValue"), bDateValue, 1, 1);
  t.add(QStringLiteral("TimeValue"), bTimeValue, 1, 1);
  t.add(QStringLiteral("FormatDateTime"), bFormatDateTime, 1, 2);
  t.add(QStringLiteral("Timer"), bTimer, 0, 0);
  t.add(QStringLiteral("MonthName"), bMonthName, 1, 2);
  t.add(QStringLiteral("WeekdayName"), bWeekdayName, 1, 3);
}

}  // namespace turnavi::script
