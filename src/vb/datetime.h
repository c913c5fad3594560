// Dates and times as serial days, the date functions of the language, the
// clock, and the reading of date texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace vb {

// Whether texts such as "03/04/2025" read month first or day first. The
// program sets it once from the system's short-date format.
enum class DateOrder { MonthFirst, DayFirst, YearFirst };

// The regional settings the runtime formats and reads dates with.
struct Locale {
  DateOrder order = DateOrder::MonthFirst;
  std::string shortDate = "m/d/yyyy";           // a Format pattern
  std::string longDate = "dddd, mmmm dd, yyyy";  // a Format pattern
  std::string longTime = "h:mm:ss AMPM";        // a Format pattern
};
const Locale& CurrentLocale();
void SetLocale(const Locale& locale);
// Sets the order and the short-date pattern from a system short-date format
// such as "M/d/yyyy", "dd/MM/yyyy" or "yyyy-MM-dd".
void SetShortDateFormat(std::string_view systemFormat);
void SetDateOrder(DateOrder order);
DateOrder CurrentDateOrder();

// The clock behind Now, Today and TimeOfDay. Tests set a fixed or stepping
// clock; ResetClock goes back to the system clock (local time).
void SetClock(std::function<Date()> clock);
void ResetClock();

Date Now();
Date Today();      // the language's Date: today at midnight
Date TimeOfDay();  // the language's Time: the fraction only
double Timer();    // seconds since midnight

// Calendar parts. Years run 100 to 9999; out-of-range results raise error 5.
Date DateSerial(int year, int month,
                int day);  // normalises month 13, day 0...; years 0-29 are 2000+, 30-99 are 1900+
Date TimeSerial(int hour, int minute, int second);  // normalises as well
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
// Sunday = 1 with the default first day of week (1 = Sunday ... 7 = Saturday,
// 0 = the system's, which is Sunday).
int Weekday(Date d, int firstDayOfWeek = 1);
std::string MonthName(int month, bool abbreviate = false);
std::string WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = 1);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case).
// A month step keeps the day or clamps it to the month's end. An unknown
// interval raises error 5.
Date DateAdd(std::string_view interval, double number, Date d);
// firstWeekOfYear: 1 the week of 1 January, 2 the first with four days,
// 3 the first full week (0 = system, which is 1).
int64_t DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek = 1,
                 int firstWeekOfYear = 1);
int DatePart(std::string_view interval, Date d, int firstDayOfWeek = 1, int firstWeekOfYear = 1);

// Reads a date and/or time text as CDate does: numeric dates in the current
// order (a first number above 12 that can only be a day is taken as one),
// month names, ISO "yyyy-mm-dd", two-part dates in the current year, times
// with ":" and optional seconds and AM/PM (or A/P). nullopt when it isn't one.
std::optional<Date> ParseDate(std::string_view text);
std::optional<Date> ParseDate(std::string_view text, DateOrder order);

// DateValue keeps the date part, TimeValue the time part (error 13 on bad text).
Date DateValue(const Variant& v);
Date TimeValue(const Variant& v);

// Serial days to and from calendar fields.
struct DateParts {
  int year, month, day, hour, minute, second;
};
DateParts SplitDate(Date d);
// True when y/m/d is a real calendar date between years 100 and 9999.
bool IsValidYMD(int year, int month, int day);

}  // namespace vb
