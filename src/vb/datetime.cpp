// Dates as serial days: calendar arithmetic, the clock, the regional date
// settings, and the reading of date texts.
//
// A serial's integer part counts days from 30 December 1899; its fraction is
// the time of day and counts forward from midnight even when the serial is
// negative (-1.25 is 29 December 1899 at 06:00). Calendar fields are read
// after rounding the time to the nearest second, so 23:59:59.7 is already
// the next day.
#include "vb/datetime.h"

#include <time.h>

#include <array>
#include <cmath>

#include "vb/error.h"

namespace vb {

namespace {

// Turns serials into calendar fields and back, and builds the date functions on that. Raw splits a
// serial into day and fraction and refuses values outside the calendar; Rounded adds rounding to
// whole seconds; Join is the way back. Fields and differences are read through Rounded, while
// DateAdd, Today and DateValue use Raw so that rounding cannot move the day. ParseDate sorts a
// text into date numbers and a time, and ResolveDate picks day, month and year. Locale and clock
// are process-wide state that decide how ambiguous texts are read and which year is filled in.
constexpr int64_t kMinDay = -657434;      // 1 January 100
constexpr int64_t kMaxDay = 2958465;      // 31 December 9999
constexpr int64_t kUnixEpochDay = 25569;  // 1 January 1970
constexpr int64_t kSecondsPerDay = 86400;

// Rounds towards minus infinity, where C++ division cuts towards zero: -1 / 7 is 0, but
// FloorDiv(-1, 7) is -1. Days and months before the starting point need this to land in the right
// block.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// Stays in 0..b-1 for a positive b even when a is negative: FloorMod(-1, 7) is 6.
int64_t FloorMod(int64_t a, int64_t b) {
  return a - FloorDiv(a, b) * b;
}

// Proleptic Gregorian calendar, days relative to 1 January 1970.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years run from March here, so the leap day comes last and January and February count towards
  // the year before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // (153 * k + 2) / 5 is the number of days before month k counted from March: 0, 31, 61 and so
  // on. For 1 January 1970 the year is 1969 and k is 10, which gives doy 306 and in the end 719468
  // - 719468 = 0.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: it finds the 400-year block of 146097 days, then the year in it,
// then the month counted from March.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes the leap days out of doe first, so that dividing by 365 does not run into the next year
  // near a year's end.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t DayNumber(int64_t y, int64_t m, int64_t d) {
  return DaysFromCivil(y, m, d) + kUnixEpochDay;
}

bool IsLeap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

void CheckDay(int64_t day) {
  if (day < kMinDay || day > kMaxDay) throw Error(kErrInvalidCall);
}

// The calendar day and the time fraction of a serial, unrounded.
struct RawParts {
  int64_t day;
  double frac;
};

// Splits by cutting towards zero, so -1.25 gives day -1 and fraction 0.25, and the fraction is
// never negative. The range is tested while the value is still a double, because converting one
// that does not fit an int64_t is undefined.
RawParts Raw(Date d) {
  if (!std::isfinite(d.serial)) throw Error(kErrInvalidCall);
  const double t = std::trunc(d.serial);
  if (t < static_cast<double>(kMinDay) || t > static_cast<double>(kMaxDay))
    throw Error(kErrInvalidCall);
  return {static_cast<int64_t>(t), std::fabs(d.serial - t)};
}

// The calendar day and the second of the day, rounded to the nearest second.
struct DayTime {
  int64_t day;
  int64_t sec;
  int64_t Linear() const { return day * kSecondsPerDay + sec; }
};

DayTime Rounded(Date d) {
  const RawParts r = Raw(d);
  DayTime dt{r.day, static_cast<int64_t>(std::llround(r.frac * kSecondsPerDay))};
  // A time within half a second of midnight rounds to 86400, which is not a second of any day; it
  // becomes second 0 of the next day.
  if (dt.sec >= kSecondsPerDay) {
    dt.day += 1;
    dt.sec -= kSecondsPerDay;
  }
  return dt;
}

// Puts day and fraction together again as Raw took them apart. Below zero the fraction is
// subtracted: day -1 at 06:00 is -1.25, while adding would give -0.75, which reads as day 0 at
// 18:00.
double Join(int64_t day, double frac) {
  const double dd = static_cast<double>(day);
  return day >= 0 ? dd + frac : dd - frac;
}

// Seconds of the day to a fraction; whole seconds give the same double however
// the date was built.
double SecondsToFrac(double sec) {
  return sec / static_cast<double>(kSecondsPerDay);
}

// Accepts 0 to 7 and turns 0 into 1, Sunday. The weekday helpers expect the value returned here,
// not the caller's.
int CheckFirstDayOfWeek(int fdow) {
  if (fdow < 0 || fdow > 7) throw Error(kErrInvalidCall);
  return fdow == 0 ? 1 : fdow;
}

int CheckFirstWeekOfYear(int fwoy) {
  if (fwoy < 0 || fwoy > 3) throw Error(kErrInvalidCall);
  return fwoy == 0 ? 1 : fwoy;
}

// 1 for the first day of the week ... 7.
int WeekdayOfDay(int64_t day, int fdow) {
  // Day 25569 gives 25568 mod 7 = 4, a Thursday; with weeks from Monday (fdow 2) the result is 4.
  const int64_t sundayBased = FloorMod(day - 1, 7);  // 0 = Sunday; day 1 was a Sunday
  return static_cast<int>(FloorMod(sundayBased - (fdow - 1), 7)) + 1;
}

int64_t WeekStart(int64_t day, int fdow) {
  return day - (WeekdayOfDay(day, fdow) - 1);
}

// Day number on which week 1 of the year starts; it can lie in the December before. 1 January 2021
// was a Friday, so with Monday weeks `start` is 28 December 2020. Only three days of that week
// fall in 2021, so rule 2 moves on to 4 January.
int64_t FirstWeekStart(int year, int fdow, int fwoy) {
  const int64_t jan1 = DayNumber(year, 1, 1);
  const int64_t start = WeekStart(jan1, fdow);
  switch (fwoy) {
    case 2:  // the first week with at least four days in the year
      return 7 - (jan1 - start) >= 4 ? start : start + 7;
    case 3:  // the first full week
      return start == jan1 ? start : start + 7;
    default:  // the week of 1 January
      return start;
  }
}

int WeekOfYear(int64_t day, int year, int fdow, int fwoy) {
  int64_t start = FirstWeekStart(year, fdow, fwoy);
  // Days before week 1 belong to the last week of the previous year: under rule 2 with Monday
  // weeks, 1 January 2021 is 368 days after 30 December 2019, so week 53.
  if (day < start) {
    start = FirstWeekStart(year - 1, fdow, fwoy);
  } else if (fwoy == 2 && day >= FirstWeekStart(year + 1, fdow, fwoy)) {
    // The last days of December can already lie in week 1 of the next year, as 31 December 2024
    // does with Monday weeks. Only rule 2 moves them there; the other rules go on counting in the
    // old year.
    return 1;
  }
  return static_cast<int>((day - start) / 7) + 1;
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsLower(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != lower[i]) return false;
  return true;
}

// Codes match whole and without regard to case. "m" is months and "n" minutes; an unknown code is
// an invalid call. The names in the table must stay in lower case, since EqualsLower folds only
// its first argument.
Interval ParseInterval(std::string_view s) {
  static constexpr std::pair<std::string_view, Interval> kNames[] = {
      {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
      {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
      {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
      {"s", Interval::Second},
  };
  for (const auto& [name, iv] : kNames)
    if (EqualsLower(s, name)) return iv;
  throw Error(kErrInvalidCall);
}

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// --- Locale and clock (process-wide settings, set once at start-up) ---

Locale& MutableLocale() {
  // Created on the first call and shared from then on, so a later SetLocale also shows through
  // references handed out earlier.
  static Locale locale;
  return locale;
}

// An empty function means the system clock is used.
std::function<Date()>& ClockFunction() {
  static std::function<Date()> clock;
  return clock;
}

// Local wall-clock time as a serial; whole seconds unless `precise`.
Date SystemNow(bool precise) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // localtime_r counts years from 1900 and months from 0, hence the two offsets.
  const int64_t day = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  double sec = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  if (precise) sec += static_cast<double>(ts.tv_nsec) / 1e9;
  return Date{Join(day, SecondsToFrac(sec))};
}

// --- Reading date texts ---

struct Token {
  enum Kind : uint8_t { Number, MonthName, AmPm, Colon, Separator } kind;
  // How many digits the number was written with. The year rules need it: "24" is a short year,
  // "0024" is not.
  uint8_t digits = 0;
  bool pm = false;
  int value = 0;
};

constexpr int kMaxTokens = 24;

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Month 1-12 for a full or three-letter English month name, 0 when not one.
int MatchMonth(std::string_view w) {
  for (size_t i = 0; i < kMonthNames.size(); ++i) {
    const std::string_view name = kMonthNames[i];
    if ((w.size() == 3 || w.size() == name.size()) && w.size() <= name.size()) {
      bool same = true;
      for (size_t k = 0; k < w.size() && same; ++k) same = Lower(w[k]) == Lower(name[k]);
      if (same) return static_cast<int>(i) + 1;
    }
  }
  // The four-letter "sept" is neither the three-letter form nor the full name, so the loop misses
  // it.
  return EqualsLower(w, "sept") ? 9 : 0;
}

bool IsWeekdayWord(std::string_view w) {
  for (std::string_view name : kWeekdayNames) {
    if (w.size() != 3 && w.size() != name.size()) continue;
    if (w.size() > name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < w.size() && same; ++k) same = Lower(w[k]) == Lower(name[k]);
    if (same) return true;
  }
  return false;
}

// Returns the number of tokens, 0 for an empty text, or -1 when a character, word or number is not
// accepted or the tokens do not fit. Each separator character takes a token of its own. A weekday
// name is accepted but leaves no token, so it is not compared with the date.
int TokenizeDate(std::string_view s, std::array<Token, kMaxTokens>& out) {
  int n = 0;
  size_t i = 0;
  auto push = [&](Token t) {
    if (n == kMaxTokens) return false;
    out[n++] = t;
    return true;
  };
  while (i < s.size()) {
    const char c = s[i];
    if (IsDigit(c)) {
      int value = 0;
      uint8_t digits = 0;
      while (i < s.size() && IsDigit(s[i])) {
        // More than four digits are refused, which also keeps `value` far from overflow;
        // "20240115" is therefore no date here.
        if (++digits > 4) return -1;
        value = value * 10 + (s[i] - '0');
        ++i;
      }
      if (!push({Token::Number, digits, false, value})) return -1;
    } else if (IsAlpha(c)) {
      const size_t start = i;
      while (i < s.size() && IsAlpha(s[i])) ++i;
      const std::string_view w = s.substr(start, i - start);
      if (const int m = MatchMonth(w)) {
        if (!push({Token::MonthName, 0, false, m})) return -1;
      } else if (EqualsLower(w, "am") || EqualsLower(w, "a")) {
        if (!push({Token::AmPm, 0, false, 0})) return -1;
      } else if (EqualsLower(w, "pm") || EqualsLower(w, "p")) {
        if (!push({Token::AmPm, 0, true, 0})) return -1;
      } else if (!IsWeekdayWord(w)) {
        return -1;
      }
    } else if (c == ':') {
      if (!push({Token::Colon})) return -1;
      ++i;
    } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == '\t') {
      if (!push({Token::Separator})) return -1;
      ++i;
    } else {
      return -1;
    }
  }
  return n;
}

// One or two digits fall in 1930 to 2029: 29 gives 2029 and 30 gives 1930. Longer numbers are
// taken as written, so "0024" stays 24 and IsValidYMD later refuses it.
int TwoDigitYear(const Token& t) {
  if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// True for a number that cannot be a day: three or more digits, or a value above 31.
bool IsYearLike(const Token& t) {
  return t.digits >= 3 || t.value > 31;
}

// Goes through Now(), so a clock set with SetClock also decides the year of texts without one.
int CurrentYear() {
  return Year(Now());
}

// Resolves the numbers and month name of a date text to a day number.
bool ResolveDate(const Token* nums, int count, int monthName, DateOrder order, int64_t& dayOut) {
  int y = 0, m = 0, d = 0;
  // Stores the three values only when they form a real date, so a reading that fails leaves
  // nothing behind for the next one tried.
  auto accept = [&](int yy, int mm, int dd) {
    if (!IsValidYMD(yy, mm, dd)) return false;
    y = yy, m = mm, d = dd;
    return true;
  };
  bool ok = false;
  if (monthName != 0) {
    if (count == 1) {
      // With a month name, a lone number is a year or a day: "May 2024" is 1 May 2024, "May 5" is
      // 5 May of the current year.
      ok = IsYearLike(nums[0]) ? accept(TwoDigitYear(nums[0]), monthName, 1)
                               : accept(CurrentYear(), monthName, nums[0].value);
    } else if (count == 2) {
      const bool firstYear = IsYearLike(nums[0]);
      // Two year-like numbers leave none for the day.
      if (firstYear && IsYearLike(nums[1])) return false;
      const Token& dayTok = firstYear ? nums[1] : nums[0];
      const Token& yearTok = firstYear ? nums[0] : nums[1];
      ok = accept(TwoDigitYear(yearTok), monthName, dayTok.value);
    }
  } else if (count == 2) {
    const int a = nums[0].value, b = nums[1].value, year = CurrentYear();
    // Tries the order asked for first and the swapped one when that is no real date: "13/5" is 13
    // May even with the month first. A text such as "5/2024" fails both ways.
    ok = order == DateOrder::DayFirst ? (accept(year, b, a) || accept(year, a, b))
                                      : (accept(year, a, b) || accept(year, b, a));
  } else if (count == 3) {
    const Token &p = nums[0], &q = nums[1], &r = nums[2];
    // A leading year fixes the order as year, month, day whatever the setting, with no swapped
    // second try.
    if (IsYearLike(p)) {
      ok = accept(TwoDigitYear(p), q.value, r.value);
    } else if (order == DateOrder::YearFirst && r.digits <= 2) {
      // "24-05-13" is 13 May 2024 under YearFirst. If the last number has three or more digits,
      // this branch is passed over and the year is read from the end, month first.
      ok = accept(TwoDigitYear(p), q.value, r.value);
    } else if (order == DateOrder::DayFirst) {
      ok = accept(TwoDigitYear(r), q.value, p.value) || accept(TwoDigitYear(r), p.value, q.value);
    } else {
      ok = accept(TwoDigitYear(r), p.value, q.value) || accept(TwoDigitYear(r), q.value, p.value);
    }
  }
  if (ok) dayOut = DayNumber(y, m, d);
  return ok;
}

}  // namespace

// --- Locale ---

const Locale& CurrentLocale() {
  return MutableLocale();
}

void SetLocale(const Locale& locale) {
  MutableLocale() = locale;
}

// Takes over a system date pattern: the first m, d or y outside quotes sets the order, those
// letters become lower case, and single quotes become double quotes. "M/d/yyyy" gives MonthFirst
// and "m/d/yyyy".
void SetShortDateFormat(std::string_view systemFormat) {
  // The system value may carry fill characters after the format itself.
  while (!systemFormat.empty() &&
         (systemFormat.back() == '\0' || systemFormat.back() == ' ' || systemFormat.back() == '\t'))
    systemFormat.remove_suffix(1);
  std::string pattern;
  pattern.reserve(systemFormat.size() + 4);
  std::optional<DateOrder> order;
  bool quoted = false;
  for (char c : systemFormat) {
    if (c == '\'') {
      pattern += '"';
      quoted = !quoted;
      continue;
    }
    if (quoted) {
      pattern += c;
      continue;
    }
    const char l = Lower(c);
    if (!order) {
      if (l == 'm') order = DateOrder::MonthFirst;
      if (l == 'd') order = DateOrder::DayFirst;
      if (l == 'y') order = DateOrder::YearFirst;
    }
    pattern += (l == 'm' || l == 'd' || l == 'y') ? l : c;
  }
  // Closes a quote the system text left open, so the stored pattern has balanced quotes.
  if (quoted) pattern += '"';
  // A pattern without day, month or year letters changes nothing, so the previous settings stay in
  // force.
  if (!order) return;
  // Starts from a copy of the current locale so that only the order and the pattern change.
  Locale locale = CurrentLocale();
  locale.order = *order;
  locale.shortDate = std::move(pattern);
  SetLocale(locale);
}

void SetDateOrder(DateOrder order) {
  Locale locale = CurrentLocale();
  locale.order = order;
  SetLocale(locale);
}

DateOrder CurrentDateOrder() {
  return CurrentLocale().order;
}

// --- Clock ---

void SetClock(std::function<Date()> clock) {
  ClockFunction() = std::move(clock);
}
void ResetClock() {
  ClockFunction() = nullptr;
}

Date Now() {
  const auto& clock = ClockFunction();
  return clock ? clock() : SystemNow(false);
}

// Uses the unrounded day, so a clock that returns fractions of a second does not reach tomorrow
// just before midnight. Today and TimeOfDay each read the clock; a caller that needs a matching
// pair must split one Now() value.
Date Today() {
  return Date{static_cast<double>(Raw(Now()).day)};
}

Date TimeOfDay() {
  return Date{Raw(Now()).frac};
}

// Seconds since midnight, starting again at 0 each day. The system clock is read with its fraction
// of a second here, unlike in Now().
double Timer() {
  const auto& clock = ClockFunction();
  const Date now = clock ? clock() : SystemNow(true);
  return Raw(now).frac * static_cast<double>(kSecondsPerDay);
}

// --- Calendar parts ---

Date DateSerial(int year, int month, int day) {
  int64_t y = year;
  // Short years are widened before the month is carried over, with the same limit as in date
  // texts: 29 is 2029, 30 is 1930.
  if (y >= 0 && y <= 29)
    y += 2000;
  else if (y >= 30 && y <= 99)
    y += 1900;
  // Month and day may lie outside their usual ranges and carry over. Month 14 of 2024 gives 24301
  // months, which is February 2025; day 0 of March 2024 is one day before 1 March, so 29 February.
  const int64_t months = y * 12 + (static_cast<int64_t>(month) - 1);
  const int64_t n = DayNumber(FloorDiv(months, 12), FloorMod(months, 12) + 1, 1) +
                    (static_cast<int64_t>(day) - 1);
  CheckDay(n);
  return Date{static_cast<double>(n)};
}

Date TimeSerial(int hour, int minute, int second) {
  // Summed in 64 bits so that large arguments do not overflow. Parts may exceed their ranges: 25
  // hours 30 minutes is 91800 seconds, day 1 plus 5400 seconds, serial 1.0625.
  const int64_t total =
      static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  const int64_t day = FloorDiv(total, kSecondsPerDay);
  CheckDay(day);
  return Date{Join(day, SecondsToFrac(static_cast<double>(FloorMod(total, kSecondsPerDay))))};
}

// All fields come from one rounded value, so a time that rounds up to midnight also moves day,
// month and year along.
DateParts SplitDate(Date d) {
  const DayTime dt = Rounded(d);
  DateParts p{};
  CivilFromDays(dt.day - kUnixEpochDay, p.year, p.month, p.day);
  p.hour = static_cast<int>(dt.sec / 3600);
  p.minute = static_cast<int>(dt.sec / 60 % 60);
  p.second = static_cast<int>(dt.sec % 60);
  return p;
}

// The month is tested before DaysInMonth is called, because that function indexes a table of
// twelve with it.
bool IsValidYMD(int year, int month, int day) {
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int Year(Date d) {
  return SplitDate(d).year;
}
int Month(Date d) {
  return SplitDate(d).month;
}
int Day(Date d) {
  return SplitDate(d).day;
}
int Hour(Date d) {
  return static_cast<int>(Rounded(d).sec / 3600);
}
int Minute(Date d) {
  return static_cast<int>(Rounded(d).sec / 60 % 60);
}
int Second(Date d) {
  return static_cast<int>(Rounded(d).sec % 60);
}

int Weekday(Date d, int firstDayOfWeek) {
  const int fdow = CheckFirstDayOfWeek(firstDayOfWeek);
  return WeekdayOfDay(Rounded(d).day, fdow);
}

std::string MonthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) throw Error(kErrInvalidCall);
  const std::string_view name = kMonthNames[month - 1];
  return std::string(abbreviate ? name.substr(0, 3) : name);
}

std::string WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
  if (weekday < 1 || weekday > 7) throw Error(kErrInvalidCall);
  const int fdow = CheckFirstDayOfWeek(firstDayOfWeek);
  // `weekday` counts from the chosen first day: weekday 1 with fdow 2 gives index 1, Monday.
  const std::string_view name = kWeekdayNames[(weekday - 1 + fdow - 1) % 7];
  return std::string(abbreviate ? name.substr(0, 3) : name);
}

// --- Arithmetic ---

Date DateAdd(std::string_view interval, double number, Date d) {
  const Interval iv = ParseInterval(interval);
  if (!std::isfinite(number)) throw Error(kErrInvalidCall);
  // The count is truncated to a whole number of intervals.
  const double count = std::trunc(number);
  // Bounds the count before the cast, since a double too large for int64_t has no defined
  // conversion.
  if (std::fabs(count) > 1e12) throw Error(kErrInvalidCall);
  const auto n = static_cast<int64_t>(count);
  // The time stays unrounded, so adding days or months keeps fractions of a second.
  const RawParts r = Raw(d);
  switch (iv) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
      const int64_t step = iv == Interval::Year ? 12 : iv == Interval::Quarter ? 3 : 1;
      if (std::fabs(count) > 1e6) throw Error(kErrInvalidCall);
      int y, m, dd;
      CivilFromDays(r.day - kUnixEpochDay, y, m, dd);
      const int64_t months = static_cast<int64_t>(y) * 12 + (m - 1) + n * step;
      const int64_t ny = FloorDiv(months, 12);
      const int nm = static_cast<int>(FloorMod(months, 12)) + 1;
      if (ny < 100 || ny > 9999) throw Error(kErrInvalidCall);
      // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
      // February.
      const int nd = std::min(dd, DaysInMonth(ny, nm));
      const int64_t day = DayNumber(ny, nm, nd);
      CheckDay(day);
      return Date{Join(day, r.frac)};
    }
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
    case Interval::Week: {
      const int64_t step = iv == Interval::Week ? 7 : 1;
      if (std::fabs(count) > 1e8) throw Error(kErrInvalidCall);
      const int64_t day = r.day + n * step;
      CheckDay(day);
      return Date{Join(day, r.frac)};
    }
    case Interval::Hour:
    case Interval::Minute:
    case Interval::Second: {
      const double unit = iv == Interval::Hour ? 3600.0 : iv == Interval::Minute ? 60.0 : 1.0;
      double sec = r.frac * static_cast<double>(kSecondsPerDay);
      const double whole = std::round(sec);
      // A time stored as a fraction of a day is seldom exact in binary. Snapping to the whole
      // second when it is this close keeps errors from building up over repeated additions.
      if (std::fabs(sec - whole) < 1e-6) sec = whole;
      const double total = sec + count * unit;
      // Whole days are carried by floor, so going back works too: 18:00 plus 8 hours is 93600
      // seconds, one day and 02:00, while 02:00 minus 8 hours is day shift -1 and 18:00.
      const double dayShift = std::floor(total / static_cast<double>(kSecondsPerDay));
      if (std::fabs(dayShift) > 1e8) throw Error(kErrInvalidCall);
      const int64_t day = r.day + static_cast<int64_t>(dayShift);
      CheckDay(day);
      const double rest = total - dayShift * static_cast<double>(kSecondsPerDay);
      return Date{Join(day, SecondsToFrac(rest))};
    }
  }
  throw Error(kErrInvalidCall);
}

// Counts boundaries crossed rather than time elapsed, except for "w", and is negative when d2 is
// earlier. From 31 December 2023 to 1 January 2024 is one year, and from 10:59 to 11:00 one hour.
int64_t DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek,
                 int firstWeekOfYear) {
  const Interval iv = ParseInterval(interval);
  const int fdow = CheckFirstDayOfWeek(firstDayOfWeek);
  // Called only to refuse a bad value; no interval's result depends on it.
  CheckFirstWeekOfYear(firstWeekOfYear);
  const DayTime a = Rounded(d1), b = Rounded(d2);
  switch (iv) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
      const DateParts pa = SplitDate(d1), pb = SplitDate(d2);
      if (iv == Interval::Year) return pb.year - pa.year;
      if (iv == Interval::Quarter)
        return (pb.year * 4LL + (pb.month - 1) / 3) - (pa.year * 4LL + (pa.month - 1) / 3);
      return (pb.year * 12LL + pb.month) - (pa.year * 12LL + pa.month);
    }
    case Interval::DayOfYear:
    case Interval::Day:
      return b.day - a.day;
    case Interval::Weekday:  // whole weeks
      // Cut towards zero: 13 days apart is 1, and -13 is -1.
      return (b.day - a.day) / 7;
    case Interval::Week:  // first days of the week crossed
      // From a Saturday to the next day this gives 1 with Sunday weeks, where "w" gives 0.
      return (WeekStart(b.day, fdow) - WeekStart(a.day, fdow)) / 7;
    case Interval::Hour:
      // Linear() rises steadily across day 0, because the seconds count forward from midnight on
      // negative days too; floor division then keeps the hour boundaries evenly spaced.
      return FloorDiv(b.Linear(), 3600) - FloorDiv(a.Linear(), 3600);
    case Interval::Minute:
      return FloorDiv(b.Linear(), 60) - FloorDiv(a.Linear(), 60);
    case Interval::Second:
      return b.Linear() - a.Linear();
  }
  throw Error(kErrInvalidCall);
}

int DatePart(std::string_view interval, Date d, int firstDayOfWeek, int firstWeekOfYear) {
  const Interval iv = ParseInterval(interval);
  const int fdow = CheckFirstDayOfWeek(firstDayOfWeek);
  const int fwoy = CheckFirstWeekOfYear(firstWeekOfYear);
  const DayTime dt = Rounded(d);
  const DateParts p = SplitDate(d);
  switch (iv) {
    case Interval::Year:
      return p.year;
    case Interval::Quarter:
      return (p.month - 1) / 3 + 1;
    case Interval::Month:
      return p.month;
    case Interval::DayOfYear:
      return static_cast<int>(dt.day - DayNumber(p.year, 1, 1)) + 1;
    case Interval::Day:
      return p.day;
    case Interval::Weekday:
      return WeekdayOfDay(dt.day, fdow);
    case Interval::Week:
      // dt.day and p.year come from the same rounding, so the day always lies in the year passed
      // along.
      return WeekOfYear(dt.day, p.year, fdow, fwoy);
    case Interval::Hour:
      return p.hour;
    case Interval::Minute:
      return p.minute;
    case Interval::Second:
      return p.second;
  }
  throw Error(kErrInvalidCall);
}

// --- Reading texts ---

std::optional<Date> ParseDate(std::string_view text) {
  return ParseDate(text, CurrentDateOrder());
}

std::optional<Date> ParseDate(std::string_view text, DateOrder order) {
  // The form the host's date columns hold, "MM/DD/YYYY" (and "M/D/YYYY"),
  // read without the tokenizer: three numbers, resolved as below.
  if (text.size() >= 8 && text.size() <= 10) {
    std::array<Token, 3> nums;
    size_t i = 0;
    int n = 0;
    for (; n < 3 && i < text.size(); ++n) {
      Token t{Token::Number};
      while (i < text.size() && IsDigit(text[i]) && t.digits < 4) {
        t.value = t.value * 10 + (text[i] - '0');
        ++t.digits;
        ++i;
      }
      const bool last = n == 2;
      // A text that breaks the pattern is not refused here; it leaves the loop and goes to the
      // tokenizer below.
      if (t.digits == 0 || (last ? t.digits != 4 : t.digits > 2)) break;
      if (!last && (i >= text.size() || text[i] != '/')) break;
      nums[n] = t;
      if (!last) ++i;
    }
    if (n == 3 && i == text.size()) {
      int64_t day = 0;
      // Final even on failure: the tokenizer would hand ResolveDate the same three numbers.
      if (!ResolveDate(nums.data(), 3, 0, order, day)) return std::nullopt;
      return Date{Join(day, 0)};
    }
  }
  std::array<Token, kMaxTokens> toks;
  const int n = TokenizeDate(text, toks);
  if (n <= 0) return std::nullopt;

  std::array<Token, 3> nums;
  int numCount = 0, monthName = 0;
  int timeParts[3] = {0, 0, 0};
  bool hasTime = false, hasAmPm = false, pm = false;
  int lastTimeTok = -1;  // index of the token that ends the time

  for (int i = 0; i < n; ++i) {
    const Token& t = toks[i];
    switch (t.kind) {
      case Token::Number:
        // A number, a colon and a number start a time, which takes up to three parts; a fourth
        // part or a second time refuses the text. Setting i to k makes the loop go on after the
        // last part.
        if (i + 2 < n && toks[i + 1].kind == Token::Colon && toks[i + 2].kind == Token::Number) {
          if (hasTime) return std::nullopt;
          hasTime = true;
          int parts = 0;
          int k = i;
          while (true) {
            if (parts == 3) return std::nullopt;
            timeParts[parts++] = toks[k].value;
            if (k + 2 < n && toks[k + 1].kind == Token::Colon &&
                toks[k + 2].kind == Token::Number) {
              k += 2;
            } else {
              break;
            }
          }
          lastTimeTok = k;
          i = k;
        } else {
          // A lone number just before AM/PM is an hour ("10 PM").
          int j = i + 1;
          while (j < n && toks[j].kind == Token::Separator) ++j;
          // In "May 5, 10 PM" the 5 is kept as a date number because no AM/PM follows it directly,
          // and the 10 becomes the hour.
          if (!hasTime && j < n && toks[j].kind == Token::AmPm) {
            hasTime = true;
            timeParts[0] = t.value;
            lastTimeTok = i;
          } else {
            if (numCount == 3) return std::nullopt;
            nums[numCount++] = t;
          }
        }
        break;
      case Token::MonthName:
        if (monthName != 0) return std::nullopt;
        monthName = t.value;
        break;
      case Token::AmPm: {
        if (!hasTime || hasAmPm) return std::nullopt;
        // It must follow the time, with at most blanks between.
        for (int k = lastTimeTok + 1; k < i; ++k)
          if (toks[k].kind != Token::Separator) return std::nullopt;
        hasAmPm = true;
        pm = t.pm;
        break;
      }
      case Token::Colon:
        // Colons inside a time were consumed with it, so one met here is stray, as in "10 :30".
        return std::nullopt;
      case Token::Separator:
        break;
    }
  }

  int64_t day = 0;
  // With a time alone `day` stays 0, so "10:30" gives 0.4375. A text with neither date nor time,
  // such as a lone weekday name, is refused.
  if (numCount > 0 || monthName != 0) {
    if (!ResolveDate(nums.data(), numCount, monthName, order, day)) return std::nullopt;
  } else if (!hasTime) {
    return std::nullopt;
  }

  double frac = 0;
  if (hasTime) {
    int h = timeParts[0];
    const int m = timeParts[1], s = timeParts[2];
    if (m > 59 || s > 59) return std::nullopt;
    if (hasAmPm) {
      if (h > 12) return std::nullopt;
      // 12 is the odd hour out: 12 AM becomes 0 and 12 PM stays 12, while 1 to 11 PM gain twelve.
      if (pm && h < 12) h += 12;
      if (!pm && h == 12) h = 0;
    } else if (h > 23) {
      return std::nullopt;
    }
    frac = SecondsToFrac(h * 3600.0 + m * 60.0 + s);
  }
  return Date{Join(day, frac)};
}

// CDate's reading of the value (Null is error 94, a text that is not a date
// error 13), then its day or its time.
Date DateValue(const Variant& v) {
  // Cut, not rounded, so 23:59:59.7 keeps its own day here, although Day() already reports the
  // next one.
  return Date{static_cast<double>(Raw(CDate(v)).day)};
}

Date TimeValue(const Variant& v) {
  // The time comes back on day 0 and is never negative: -1.25 gives 0.25.
  return Date{Raw(CDate(v)).frac};
}

}  // namespace vb
