// The script language's one calendar (see calendar.h).
#include "script/calendar.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <cmath>

#include "core/turkish_text.h"
#include "script/conversions.h"

namespace turnavi::script::calendar {

namespace {

constexpr int kSecondsPerDay = 86400;

// Days from 1970-01-01 for a proleptic Gregorian date (era-based, exact for any year).
std::int64_t daysFromEpoch(std::int64_t y, int m, int d) {
  // January and February count as the end of the previous year, so the leap day falls last. The
  // result is 0 for 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080
  // - 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  // The integer division is made to floor for negative years: y = -1 gives (-400) / 400 = -1, the
  // era before year 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Month index counted from March (March 0 … February 11); (153 * index + 2) / 5 is the number of
  // days before that month in a March-based year.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Day index 0 is 30 Dec 1899: dayIndexFromCivil subtracts this offset, so that date maps to 0 and
// 31 Dec 1899 to 1.
const std::int64_t kEpochOffset = daysFromEpoch(1899, 12, 30);

// Rounds toward negative infinity, unlike C++ division: floorDiv(-1, 7) is -1, and floorMod(-1, 7)
// is 6.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// A moment as whole seconds on one straight time line (day index * 86400 + seconds).
std::int64_t absoluteSeconds(double serial) {
  std::int64_t day = 0;
  int secs = 0;
  splitSerial(serial, day, secs);
  return day * kSecondsPerDay + secs;
}

// Inverse of absoluteSeconds: -64800 gives day -1 and 21600 seconds, and joinSerial turns that
// back into -1.25.
double serialFromAbsolute(std::int64_t abs) {
  return joinSerial(floorDiv(abs, kSecondsPerDay), double(floorMod(abs, kSecondsPerDay)));
}

std::int64_t dayIndexOf(double serial) {
  std::int64_t day = 0;
  int secs = 0;
  splitSerial(serial, day, secs);
  return day;
}

// Months added with the day clamped to the end of the target month; time kept.
std::optional<double> addMonths(double serial, std::int64_t months) {
  DateParts p = partsFromSerial(serial);
  std::int64_t total = std::int64_t(p.year) * 12 + (p.month - 1) + months;
  std::int64_t year = floorDiv(total, 12);
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  p.year = int(year);
  p.month = int(floorMod(total, 12)) + 1;
  p.day = std::min(p.day, daysInMonth(p.year, p.month));
  return serialFromParts(p);
}

// Day index of the first day of week 1 of the given year.
std::int64_t firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear) {
  const std::int64_t jan1 = dayIndexFromCivil(year, 1, 1);
  // 0-based position of 1 January within its week.
  const int offset = (weekday(double(jan1), firstDayOfWeek) - 1);
  const std::int64_t weekOfJan1 = jan1 - offset;
  switch (firstWeekOfYear) {
    case 2:  // first week with at least four days in the new year
      return offset <= 3 ? weekOfJan1 : weekOfJan1 + 7;
    case 3:  // first full week
      return offset == 0 ? weekOfJan1 : weekOfJan1 + 7;
    default:
      return weekOfJan1;
  }
}

const std::array<const char16_t*, 12> kMonthsEn = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};
const std::array<const char16_t*, 12> kMonthsTr = {
    u"Ocak",   u"Şubat", u"Mart",  u"Nisan",  u"Mayıs", u"Haziran",
    u"Temmuz", u"Ağustos", u"Eylül", u"Ekim", u"Kasım", u"Aralık"};
const std::array<const char16_t*, 7> kDaysEn = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                u"Thursday", u"Friday", u"Saturday"};
const std::array<const char16_t*, 7> kDaysTr = {u"Pazar",    u"Pazartesi", u"Salı", u"Çarşamba",
                                                u"Perşembe", u"Cuma",      u"Cumartesi"};

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1..12: the table is indexed by month - 1.
int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[std::size_t(month - 1)];
}

std::int64_t dayIndexFromCivil(int year, int month, int day) {
  return daysFromEpoch(year, month, day) - kEpochOffset;
}

// Inverse of daysFromEpoch. The computed months 0..9 are March..December and 10..11 are January
// and February. January and February belong to the next civil year, hence the +1 on the year.
DateParts civilFromDayIndex(std::int64_t dayIndex) {
  const std::int64_t z = dayIndex + kEpochOffset + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  DateParts p;
  p.day = int(doy - (153 * mp + 2) / 5 + 1);
  p.month = int(mp < 10 ? mp + 3 : mp - 9);
  p.year = int(yoe + era * 400 + (p.month <= 2 ? 1 : 0));
  return p;
}

void splitSerial(double serial, std::int64_t& dayIndex, int& secondsOfDay) {
  const double whole = std::trunc(serial);
  dayIndex = std::int64_t(whole);
  // Rounded to the millisecond first, so 0.99999999 of a day still rounds up.
  const double frac = std::fabs(serial - whole);
  // Rounds the fraction to whole seconds. A fraction that rounds to a full 86400 becomes second 0
  // with the day index incremented, so 0.99999999 lands on day 1 at 00:00:00.
  auto secs = std::int64_t(std::llround(frac * kSecondsPerDay));
  if (secs >= kSecondsPerDay) {
    secs -= kSecondsPerDay;
    ++dayIndex;
  }
  secondsOfDay = int(secs);
}

double joinSerial(std::int64_t dayIndex, double secondsOfDay) {
  const double frac = secondsOfDay / kSecondsPerDay;
  // Mirrors splitSerial for negative days: the time fraction is subtracted, so (-1, 21600) gives
  // -1.25.
  return dayIndex >= 0 ? double(dayIndex) + frac : double(dayIndex) - frac;
}

DateParts partsFromSerial(double serial) {
  std::int64_t day = 0;
  int secs = 0;
  splitSerial(serial, day, secs);
  DateParts p = civilFromDayIndex(day);
  p.hour = secs / 3600;
  p.minute = secs / 60 % 60;
  p.second = secs % 60;
  return p;
}

bool serialInRange(double serial) {
  // The lower bound allows a time of day on the first day, whose serial extends below kMinSerial
  // by up to almost one.
  return std::isfinite(serial) && serial >= kMinSerial - 0.99999 && serial < 2958466.0;
}

std::optional<double> serialFromParts(const DateParts& p) {
  // Only the date fields are validated here; hour, minute and second are joined as given.
  if (p.year < kMinYear || p.year > kMaxYear || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > daysInMonth(p.year, p.month))
    return std::nullopt;
  return joinSerial(dayIndexFromCivil(p.year, p.month, p.day),
                    double(p.hour * 3600 + p.minute * 60 + p.second));
}

int expandYear(int year) {
  // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930. Other values are left alone.
  if (year >= 0 && year < 30) return 2000 + year;
  if (year >= 30 && year < 100) return 1900 + year;
  return year;
}

std::optional<double> dateSerial(double year, double month, double day) {
  if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(day)) return std::nullopt;
  // These bounds keep the month and day arithmetic below well inside int64.
  if (std::fabs(year) > 1e6 || std::fabs(month) > 1e8 || std::fabs(day) > 1e9) return std::nullopt;
  const std::int64_t y = expandYear(int(year));
  // Month and day may overflow and roll over. (2001, 14, 1) gives month total 2001 * 12 + 13,
  // which is 1 Feb 2002. A day of 0 lands on the last day of the previous month. Fractions are
  // dropped by the casts.
  const std::int64_t totalMonths = y * 12 + std::int64_t(month) - 1;
  const std::int64_t ny = floorDiv(totalMonths, 12);
  const int nm = int(floorMod(totalMonths, 12)) + 1;
  // Allows one year beyond each limit, since the day offset can still bring the date back inside;
  // the final year is checked after adding the days.
  if (ny < kMinYear - 1 || ny > kMaxYear + 1) return std::nullopt;
  const std::int64_t idx = dayIndexFromCivil(int(ny), nm, 1) + std::int64_t(day) - 1;
  const DateParts p = civilFromDayIndex(idx);
  if (p.year < kMinYear || p.year > kMaxYear) return std::nullopt;
  return double(idx);
}

std::optional<double> timeSerial(double hour, double minute, double second) {
  if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second)) return std::nullopt;
  // Each part is truncated before summing. 25 hours gives 90000 s, which is serial 1 plus 1/24. -1
  // hour gives -3600 s, which becomes day -1 at 82800 s, serial -1.9583….
  const double total = std::trunc(hour) * 3600 + std::trunc(minute) * 60 + std::trunc(second);
  if (std::fabs(total) > 1e11) return std::nullopt;
  const double serial = serialFromAbsolute(std::int64_t(total));
  if (!serialInRange(serial)) return std::nullopt;
  return serial;
}

std::optional<Interval> parseInterval(const QString& text) {
  const QString t = text.toLower();
  if (t == u"yyyy") return Interval::Year;
  if (t == u"q") return Interval::Quarter;
  if (t == u"m") return Interval::Month;
  if (t == u"y") return Interval::DayOfYear;
  if (t == u"d") return Interval::Day;
  if (t == u"w") return Interval::Weekday;
  if (t == u"ww") return Interval::Week;
  if (t == u"h") return Interval::Hour;
  if (t == u"n") return Interval::Minute;
  if (t == u"s") return Interval::Second;
  return std::nullopt;
}

// The number is truncated. DayOfYear, Day and Weekday all step whole days. Time steps go through
// absolute seconds so that crossing serial 0 stays continuous. Any result out of range gives
// nullopt.
std::optional<double> dateAdd(Interval iv, double number, double serial) {
  if (!std::isfinite(number) || std::fabs(number) > 1e12) return std::nullopt;
  const auto n = std::int64_t(std::trunc(number));
  std::optional<double> out;
  switch (iv) {
    case Interval::Year: out = addMonths(serial, n * 12); break;
    case Interval::Quarter: out = addMonths(serial, n * 3); break;
    case Interval::Month: out = addMonths(serial, n); break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: out = serialFromAbsolute(absoluteSeconds(serial) + n * kSecondsPerDay); break;
    case Interval::Week: out = serialFromAbsolute(absoluteSeconds(serial) + n * 7 * kSecondsPerDay); break;
    case Interval::Hour: out = serialFromAbsolute(absoluteSeconds(serial) + n * 3600); break;
    case Interval::Minute: out = serialFromAbsolute(absoluteSeconds(serial) + n * 60); break;
    case Interval::Second: out = serialFromAbsolute(absoluteSeconds(serial) + n); break;
  }
  if (out && !serialInRange(*out)) return std::nullopt;
  return out;
}

// Counts calendar boundaries crossed, not elapsed time: Year from 31 Dec 2000 to 1 Jan 2001 is 1.
// Weekday counts whole 7-day spans with C++ truncation toward zero.
std::int64_t dateDiff(Interval iv, double serial1, double serial2, int firstDayOfWeek,
                      int /*firstWeekOfYear*/) {
  const DateParts a = partsFromSerial(serial1);
  const DateParts b = partsFromSerial(serial2);
  switch (iv) {
    case Interval::Year: return b.year - a.year;
    case Interval::Quarter:
      return (std::int64_t(b.year) * 4 + (b.month - 1) / 3) - (std::int64_t(a.year) * 4 + (a.month - 1) / 3);
    case Interval::Month: return (std::int64_t(b.year) * 12 + b.month) - (std::int64_t(a.year) * 12 + a.month);
    case Interval::DayOfYear:
    case Interval::Day: return dayIndexOf(serial2) - dayIndexOf(serial1);
    case Interval::Weekday: return (dayIndexOf(serial2) - dayIndexOf(serial1)) / 7;
    case Interval::Week: {
      // Counts the week starts (firstDayOfWeek) crossed going from date1 to date2.
      // Day index 1 (31 Dec 1899) is a Sunday, so shift by the chosen first day.
      const std::int64_t shift = 1 + (firstDayOfWeek - 1);
      return floorDiv(dayIndexOf(serial2) - shift, 7) - floorDiv(dayIndexOf(serial1) - shift, 7);
    }
    // Flooring makes hour and minute differences count boundaries crossed, also on negative
    // absolute seconds.
    case Interval::Hour: return floorDiv(absoluteSeconds(serial2), 3600) - floorDiv(absoluteSeconds(serial1), 3600);
    case Interval::Minute: return floorDiv(absoluteSeconds(serial2), 60) - floorDiv(absoluteSeconds(serial1), 60);
    case Interval::Second: return absoluteSeconds(serial2) - absoluteSeconds(serial1);
  }
  return 0;
}

int weekday(double serial, int firstDayOfWeek) {
  // Day index 0 (30 Dec 1899) was a Saturday; Sunday-based weekday 7.
  const std::int64_t sundayBased = floorMod(dayIndexOf(serial) + 6, 7);  // 0 = Sunday
  // Day 0 gives floorMod(6, 7) = 6, which is Saturday. With firstDayOfWeek 1 that returns 7; with
  // 2 (Monday) it returns 6.
  return int(floorMod(sundayBased - (firstDayOfWeek - 1), 7)) + 1;
}

int weekOfYear(double serial, int firstDayOfWeek, int firstWeekOfYear) {
  const std::int64_t day = dayIndexOf(serial);
  int year = civilFromDayIndex(day).year;
  std::int64_t start = firstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
  // A day before this year's week 1 is numbered within the previous year's weeks. In modes other
  // than 1, a day on or after the next year's week-1 start reports week 1.
  if (day < start) {
    // Belongs to the last week of the year before.
    --year;
    start = firstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
  } else if (firstWeekOfYear != 1 && year < kMaxYear) {
    const std::int64_t next = firstWeekStart(year + 1, firstDayOfWeek, firstWeekOfYear);
    if (day >= next) return 1;
  }
  return int((day - start) / 7) + 1;
}

int datePart(Interval iv, double serial, int firstDayOfWeek, int firstWeekOfYear) {
  const DateParts p = partsFromSerial(serial);
  switch (iv) {
    case Interval::Year: return p.year;
    case Interval::Quarter: return (p.month - 1) / 3 + 1;
    case Interval::Month: return p.month;
    // 1 January gives 1.
    case Interval::DayOfYear: return int(dayIndexOf(serial) - dayIndexFromCivil(p.year, 1, 1)) + 1;
    case Interval::Day: return p.day;
    case Interval::Weekday: return weekday(serial, firstDayOfWeek);
    case Interval::Week: return weekOfYear(serial, firstDayOfWeek, firstWeekOfYear);
    case Interval::Hour: return p.hour;
    case Interval::Minute: return p.minute;
    case Interval::Second: return p.second;
  }
  return 0;
}

QString monthName(int month, bool abbreviate, bool turkish) {
  if (month < 1 || month > 12) return {};
  const QString full = QString::fromUtf16((turkish ? kMonthsTr : kMonthsEn)[std::size_t(month - 1)]);
  // Abbreviation takes the first three letters of the full name, e.g. "Şubat" gives "Şub".
  return abbreviate ? full.left(3) : full;
}

QString weekdayName(int wd, bool abbreviate, bool turkish) {
  if (wd < 1 || wd > 7) return {};
  const QString full = QString::fromUtf16((turkish ? kDaysTr : kDaysEn)[std::size_t(wd - 1)]);
  return abbreviate ? full.left(3) : full;
}

DateStyle currentStyle() {
  // Built once per style: formatting a date is on the path of every CStr of a Date.
  static const DateStyle us = dateStyleForLocale(QStringLiteral("en_US"));
  static const DateStyle turkish = dateStyleForLocale(QStringLiteral("tr_TR"));
  // The style follows the decimal separator alone: a comma selects the Turkish style, anything
  // else the US one.
  return decimalSeparator() == u',' ? turkish : us;
}

std::optional<double> parseScriptDate(const QString& text) {
  return parseDateTime(text, currentStyle(), QDate::currentDate().year());
}

// Date literals are always read in US order, whatever the locale.
std::optional<double> parseDateLiteral(const QString& text) {
  static const DateStyle us = dateStyleForLocale(QStringLiteral("en_US"));
  return parseDateTime(text, us, QDate::currentDate().year());
}

DateStyle dateStyleForLocale(const QString& localeName) {
  DateStyle st;
  // The language is the part before '_', '.' or '-', lowercased: "en_GB.UTF-8" gives "en".
  const QString lang = localeName.section(u'_', 0, 0).section(u'.', 0, 0).section(u'-', 0, 0).toLower();
  if (lang.isEmpty() || lang == u"c" || lang == u"posix" || localeName.startsWith(u"en_US") ||
      lang == u"en") {
    // English outside en_US with a region, such as "en_GB", switches to padded day-month-year with
    // a 24-hour clock. Plain "en", "C" and "POSIX" keep the defaults.
    if (lang == u"en" && !localeName.startsWith(u"en_US") && localeName.contains(u'_')) {
      st.order = DateStyle::Order::DMY;  // en_GB and the like
      st.padDayMonth = true;
      st.twelveHour = false;
    }
    return st;
  }
  // Continental European style: day first, dotted, 24-hour clock.
  st.order = DateStyle::Order::DMY;
  st.separator = u'.';
  st.padDayMonth = true;
  st.twelveHour = false;
  st.turkishNames = lang == u"tr";
  // Swedish, Lithuanian and the East Asian languages listed use year-month-day with dashes; other
  // non-English locales such as "de_DE" keep "dd.mm.yyyy".
  if (lang == u"ja" || lang == u"zh" || lang == u"ko" || lang == u"sv" || lang == u"lt") {
    st.order = DateStyle::Order::YMD;
    st.separator = u'-';
  }
  return st;
}

QString formatShortDate(double serial, const DateStyle& st) {
  const DateParts p = partsFromSerial(serial);
  const QString d = st.padDayMonth ? two(p.day) : QString::number(p.day);
  const QString m = st.padDayMonth ? two(p.month) : QString::number(p.month);
  const QString y = QString::number(p.year);
  switch (st.order) {
    case DateStyle::Order::MDY: return m + st.separator + d + st.separator + y;
    case DateStyle::Order::DMY: return d + st.separator + m + st.separator + y;
    // Year-first order always pads month and day, whatever padDayMonth says.
    case DateStyle::Order::YMD: return y + st.separator + two(p.month) + st.separator + two(p.day);
  }
  return {};
}

QString formatLongDate(double serial, const DateStyle& st) {
  const DateParts p = partsFromSerial(serial);
  const int wd = weekday(serial, 1);
  // Turkish gives "day month year weekday". The US order gives "Weekday, Month dd, yyyy" with the
  // day padded. Everything else gives "day month year" without the weekday.
  if (st.turkishNames)
    return QString::number(p.day) + u' ' + monthName(p.month, false, true) + u' ' +
           QString::number(p.year) + u' ' + weekdayName(wd, false, true);
  if (st.order == DateStyle::Order::MDY)
    return weekdayName(wd, false) + QStringLiteral(", ") + monthName(p.month, false) + u' ' + two(p.day) + QStringLiteral(", ") +
           QString::number(p.year);
  return QString::number(p.day) + u' ' + monthName(p.month, false) + u' ' + QString::number(p.year);
}

QString formatLongTime(double serial, const DateStyle& st) {
  const DateParts p = partsFromSerial(serial);
  if (!st.twelveHour) return two(p.hour) + u':' + two(p.minute) + u':' + two(p.second);
  // Hour 0 shows as 12 AM and hour 13 as 1 PM. The hour is not padded in this form.
  const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  return QString::number(h12) + u':' + two(p.minute) + u':' + two(p.second) +
         (p.hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString formatShortTime(double serial) {
  const DateParts p = partsFromSerial(serial);
  return two(p.hour) + u':' + two(p.minute);
}

QString formatGeneral(double serial, const DateStyle& st) {
  std::int64_t day = 0;
  int secs = 0;
  splitSerial(serial, day, secs);
  // Day 0 shows the time only; an exact midnight shows the date only.
  if (day == 0) return formatLongTime(serial, st);
  if (secs == 0) return formatShortDate(serial, st);
  return formatShortDate(serial, st) + u' ' + formatLongTime(serial, st);
}

namespace {

// `value` and `digits` are set only for Number tokens. The digit count lets "0005" act as a
// four-digit year.
struct Token {
  enum Kind { Number, Word, Colon, Slash, Dash, Dot, Comma } kind;
  QString text;
  int value = 0;
  int digits = 0;
};

// Turkish names are compared in small letters by the Turkish rules ("KASIM" is
// "kasım", "EKİM" is "ekim"), English ones by the usual rules ("APRIL" is "april").
QString smallLetters(const QString& w, bool turkish) { return turkish ? turkishLower(w) : w.toLower(); }

int monthFromWord(const QString& w) {
  if (w.size() < 3) return 0;
  // The word is lowered by both English and Turkish rules. Each is then compared with month names
  // lowered the same way. A prefix of at least three letters matches, as in "Sep" or "Eyl".
  const QString small[2] = {smallLetters(w, false), smallLetters(w, true)};
  for (int m = 1; m <= 12; ++m) {
    for (bool tr : {false, true}) {
      const QString& lw = small[tr];
      const QString name = smallLetters(monthName(m, false, tr), tr);
      if (name == lw || (name.startsWith(lw) && lw.size() >= 3)) return m;
    }
  }
  return 0;
}

bool isWeekdayWord(const QString& w) {
  const QString small[2] = {smallLetters(w, false), smallLetters(w, true)};
  for (int d = 1; d <= 7; ++d)
    for (bool tr : {false, true}) {
      const QString& lw = small[tr];
      const QString name = smallLetters(weekdayName(d, false, tr), tr);
      if (name == lw || (lw.size() >= 3 && name.startsWith(lw))) return true;
    }
  return false;
}

// Any character other than a space, digit, letter or one of ":/-.," makes the whole text invalid.
std::optional<QList<Token>> tokenize(const QString& text) {
  QList<Token> out;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c.isSpace()) {
      ++i;
    } else if (c.isDigit()) {
      qsizetype j = i;
      while (j < text.size() && text[j].isDigit()) ++j;
      // More than nine digits is rejected, so toInt always fits in an int.
      if (j - i > 9) return std::nullopt;
      out.append({Token::Number, text.mid(i, j - i), text.mid(i, j - i).toInt(), int(j - i)});
      i = j;
    } else if (c.isLetter()) {
      qsizetype j = i;
      while (j < text.size() && text[j].isLetter()) ++j;
      out.append({Token::Word, text.mid(i, j - i)});
      i = j;
    } else {
      Token::Kind k;
      if (c == u':') k = Token::Colon;
      else if (c == u'/') k = Token::Slash;
      else if (c == u'-') k = Token::Dash;
      else if (c == u'.') k = Token::Dot;
      else if (c == u',') k = Token::Comma;
      else return std::nullopt;
      out.append({k, QString(c)});
      ++i;
    }
  }
  return out;
}

// The year is checked before expansion. February's length uses the expanded year, so "29/2/00" is
// tested against 2000.
bool validDate(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && y >= 0 && y <= kMaxYear && d <= daysInMonth(expandYear(y), m); }

}  // namespace

// Runs in two passes. The first finds and removes a time of day. The second reads the remaining
// tokens as a date.
std::optional<double> parseDateTime(const QString& text, const DateStyle& st, int currentYear) {
  auto toks = tokenize(text.trimmed());
  if (!toks || toks->isEmpty()) return std::nullopt;
  QList<Token>& t = *toks;

  // Time of day: n:n[:n] with an optional AM/PM, or n AM/PM.
  bool haveTime = false;
  int hh = 0, mm = 0, ss = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i].kind != Token::Number) continue;
    qsizetype end = i + 1;
    bool colon = i + 2 < t.size() && t[i + 1].kind == Token::Colon &&
                 t[i + 2].kind == Token::Number;
    bool ampmOnly = !colon && i + 1 < t.size() && t[i + 1].kind == Token::Word &&
                    (t[i + 1].text.compare(u"am", Qt::CaseInsensitive) == 0 ||
                     t[i + 1].text.compare(u"pm", Qt::CaseInsensitive) == 0);
    // A number starts a time only when followed by ":number" or by "am"/"pm". After a colon form,
    // a bare "a" or "p" is also accepted.
    if (!colon && !ampmOnly) continue;
    hh = t[i].value;
    if (colon) {
      mm = t[i + 2].value;
      end = i + 3;
      if (end + 1 < t.size() && t[end].kind == Token::Colon &&
          t[end + 1].kind == Token::Number) {
        ss = t[end + 1].value;
        end += 2;
      }
    }
    if (end < t.size() && t[end].kind == Token::Word) {
      const QString w = t[end].text.toLower();
      if (w == u"am" || w == u"a" || w == u"pm" || w == u"p") {
        if (hh < 1 || hh > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15. An hour outside 1..12 with a
        // marker fails.
        if (w.startsWith(u'a')) hh = hh == 12 ? 0 : hh;
        else hh = hh == 12 ? 12 : hh + 12;
        ++end;
      }
    }
    if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    haveTime = true;
    // Only the first time found is taken; any colon left behind makes the date pass fail.
    t.remove(i, end - i);
    break;
  }

  // Date: what is left, ignoring weekday names and commas.
  QList<int> nums;
  QList<int> digits;
  int monthWord = 0;
  QChar sep;
  for (const Token& tok : t) {
    switch (tok.kind) {
      case Token::Number:
        nums.append(tok.value);
        digits.append(tok.digits);
        break;
      case Token::Word:
        // Only the first month word counts. A later word must be a weekday name, or the text is no
        // date.
        if (int m = monthFromWord(tok.text); m && !monthWord) {
          monthWord = m;
        } else if (!isWeekdayWord(tok.text)) {
          return std::nullopt;
        }
        break;
      case Token::Slash:
      case Token::Dash:
      case Token::Dot:
        // Mixed separators such as "1/2-2001" are rejected unless a month word is present.
        if (!sep.isNull() && sep != tok.text[0] && !monthWord) return std::nullopt;
        sep = tok.text[0];
        break;
      case Token::Comma: break;
      case Token::Colon: return std::nullopt;
    }
  }

  std::optional<double> date;
  // A time alone gets date 0, the day index of 30 Dec 1899.
  if (nums.isEmpty() && !monthWord) {
    if (!haveTime) return std::nullopt;
    date = 0.0;
  } else {
    int y = -1, m = 0, d = 0;
    if (monthWord) {
      m = monthWord;
      if (nums.size() == 2) {
        // "5 March 2001", "March 5, 2001"; a leading 3-4 digit number is the year.
        if (digits[0] >= 3) { y = nums[0]; d = nums[1]; }
        else { d = nums[0]; y = nums[1]; }
      } else if (nums.size() == 1) {
        // "March 2001" means the 1st. "March 5" takes the current year.
        if (nums[0] > 31 || digits[0] >= 3) { y = nums[0]; d = 1; }
        else { d = nums[0]; y = currentYear; }
      } else {
        return std::nullopt;
      }
    } else if (nums.size() == 3) {
      const int a = nums[0], b = nums[1], c = nums[2];
      // A three- or four-digit first number or one above 31 means year-first, as in "2001-03-05".
      if (digits[0] >= 3 || a > 31) {
        y = a; m = b; d = c;
      } else {
        const bool dmy = st.order == DateStyle::Order::DMY;
        if (dmy) { d = a; m = b; y = c; } else { m = a; d = b; y = c; }
        // If the locale's order gives an invalid date, day and month are swapped. In month-first
        // order, "13/5/2001" becomes 13 May.
        if (!validDate(y, m, d)) std::swap(m, d);
      }
    } else if (nums.size() == 2) {
      const bool dmy = st.order == DateStyle::Order::DMY;
      const int a = nums[0], b = nums[1];
      // "2001/3" reads as 1 March 2001, and "3/2001" as month 3 of 2001. Two small numbers take
      // the current year.
      if (digits[0] >= 3 || (a > 31 && b <= 12)) { y = a; m = b; d = 1; }
      else if (b > 31 || digits[1] >= 3) { m = a; d = 1; y = b; }
      else {
        y = currentYear;
        if (dmy) { d = a; m = b; } else { m = a; d = b; }
        if (!validDate(y, m, d)) std::swap(m, d);
      }
    } else {
      return std::nullopt;
    }
    if (!validDate(y, m, d)) return std::nullopt;
    DateParts p;
    p.year = expandYear(y);
    p.month = m;
    p.day = d;
    date = serialFromParts(p);
    if (!date) return std::nullopt;
  }
  const double secs = hh * 3600 + mm * 60 + ss;
  return joinSerial(std::int64_t(*date), secs);
}

}  // namespace turnavi::script::calendar
