// Due dates by frequency type, the n-th weekday and the season test.
#include "generation/due_dates.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace generation {

namespace {

// A whole number written plainly (blanks around allowed), else nullopt.
std::optional<long> WholeNumber(std::string_view text) {
  const std::string t = vb::Trim(text);
  long n = 0;
  // from_chars takes no leading plus sign, so it is stepped over here.
  const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(begin, end, n);
  // The whole text must be used up: "12" gives 12, while "12a", a blank text or a number too large
  // for long gives nullopt.
  if (t.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

// "MM/DD" as month * 100 + day.
int MonthDayKey(std::string_view text) {
  // "03/15" becomes 315, so keys compare in calendar order. The day is checked against 2000, a
  // leap year, which lets 02/29 through as 229.
  const std::vector<std::string> parts = vb::Split(vb::Trim(text), "/");
  if (parts.size() == 2) {
    const auto m = WholeNumber(parts[0]), d = WholeNumber(parts[1]);
    if (m && d && vb::IsValidYMD(2000, static_cast<int>(*m), static_cast<int>(*d)))
      return static_cast<int>(*m * 100 + *d);
  }
  throw vb::Error(vb::kErrTypeMismatch, "'" + std::string(text) + "' is not a month and day.");
}

}  // namespace

vb::Date NthWeekdayDate(vb::Date d, long n, long w) {
  if (w < 1 || w > 7 || n < 1) return d;
  // Walks from the 1st to the first weekday w, then adds whole weeks. In a month that starts on a
  // Wednesday, w = 2 is first met on the 6th, and n = 3 adds 14 days to give the 20th.
  vb::Date day = vb::DateSerial(vb::Year(d), vb::Month(d), 1);
  while (vb::Weekday(day) != w) day.serial += 1;
  day.serial += 7.0 * static_cast<double>(n - 1);
  return day;
}

vb::Date NextDueDate(vb::Date routStart, std::string_view freqType, std::string_view freqAmount) {
  const long n = static_cast<long>(vb::Val(freqAmount));
  const std::string type = vb::Trim(freqType);
  if (type == "1") return vb::DateAdd("d", static_cast<double>(n), routStart);
  if (type == "3") return vb::DateAdd("yyyy", static_cast<double>(n), routStart);
  if (type == "2") {
    // The month search below relies on this check: no month has a day outside 1 to 31, so it would
    // find no valid date to stop at.
    if (n < 1 || n > 31)
      throw vb::Error(vb::kErrInvalidCall, fmt::format("Day {} of a month is no date.", n));
    int year = vb::Year(routStart), month = vb::Month(routStart);
    // December has 31 days, so the search ends within the year.
    while (!vb::IsValidYMD(year, month, static_cast<int>(n))) ++month;
    const vb::Date candidate = vb::DateSerial(year, month, static_cast<int>(n));
    // The result lies after the start, even in the same month. For day 15, a start of 03/10 gives
    // 03/15, while a start of 03/15 or 03/20 finds 03/15 not later and moves on to 04/15.
    if (candidate <= routStart) return vb::DateAdd("m", 1, candidate);
    return candidate;
  }
  if (type == "6") {
    const std::vector<std::string> parts = vb::Split(std::string(freqAmount), "|");
    std::optional<long> week, weekday;
    if (parts.size() == 2) {
      week = WholeNumber(parts[0]);
      weekday = WholeNumber(parts[1]);
    }
    if (!week || !weekday)
      throw vb::Error(vb::kErrTypeMismatch,
                      "'" + std::string(freqAmount) + "' is not a week and a weekday.");
    // Only the month of the shifted date counts: a start of 01/20 with "2|3" gives the second
    // Tuesday of February.
    return NthWeekdayDate(vb::DateAdd("m", 1, routStart), *week, *weekday);
  }
  throw vb::Error(vb::kErrInvalidCall, "Frequency type '" + type + "' has no due date.");
}

bool InSeason(vb::Date d, std::string_view start, std::string_view end) {
  const int from = MonthDayKey(start), to = MonthDayKey(end);
  const int day = vb::Month(d) * 100 + vb::Day(d);
  // A season within one year needs both bounds to hold, one over the new year only either of them.
  // From 11/01 to 02/28 the keys are 1101 and 228, so 12/15 (1215) is inside and 03/01 (301) is
  // outside.
  if (from <= to) return from <= day && day <= to;
  return day >= from || day <= to;
}

std::string StoredDateText(vb::Date d) {
  return fmt::format("{:02}/{:02}/{:04}", vb::Month(d), vb::Day(d), vb::Year(d));
}

std::string LogDateText(vb::Date d) {
  const int hour = vb::Hour(d);
  // Hours 0 and 12 both read 12, told apart by am and pm; hour 13 reads 01 pm.
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{} {:02}:{:02}:{:02} {}", StoredDateText(d), twelve, vb::Minute(d),
                     vb::Second(d), hour < 12 ? "am" : "pm");
}

}  // namespace generation
