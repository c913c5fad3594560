// Serial dates: calendar normalisation, parts, arithmetic, week numbers, the
// clock, the regional order and the reading of date texts.
#include "vb/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vb_test_util.h"

using namespace vb;

namespace {

// "yyyy-mm-dd hh:nn:ss", built from SplitDate alone so that these tests do
// not depend on Format.
std::string Str(Date d) {
  const DateParts p = SplitDate(d);
  char buf[40];
  // The year is padded to four digits, so the year 100 reads 0100.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

std::string Str(std::optional<Date> d) {
  // Lets the tables list texts that are no date beside those that are, with "none" as the expected
  // result.
  return d ? Str(*d) : "none";
}

Date D(int y, int m, int d) {
  return DateSerial(y, m, d);
}
// Adding the two serials is right only from day 0 on. Before it the time is subtracted from the
// day: -1 + 0.25 gives -0.75, which reads as 18:00 on 30 December and not 06:00 on the 29th.
Date DT(int y, int m, int d, int h, int n, int s = 0) {
  return Date{DateSerial(y, m, d).serial + TimeSerial(h, n, s).serial};
}

// Serials count days, so a second is this fraction of one.
constexpr double kSecond = 1.0 / 86400;

// A fixed clock (Sunday 15 June 2025, 10:30) and the default locale.
class VbDateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLocale(Locale{});
    // The whole part is the day and .4375 of 24 hours is 10.5, so 10:30.
    SetClock([] { return Date{45823.4375}; });
  }
  void TearDown() override {
    // The clock and the locale are set through free functions and outlive the test object, so they
    // are put back here for the tests that follow.
    ResetClock();
    SetLocale(Locale{});
  }
};

TEST(VbDateSerial, NormalisesAndMapsTwoDigitYears) {
  struct Case {
    int y, m, d;
    const char* expected;
  };
  // Months and days outside their range carry over: month 25 of 2024 is January 2026, and day 400
  // of that is 4 February 2027. Day 0 is the last day of the month before. Years 0 to 29 become
  // 2000 to 2029 and 30 to 99 become 1930 to 1999, before any carrying: year 99 with month 13 is
  // January 2000, not January of the year 100.
  const std::vector<Case> cases = {
      {2024, 1, 1, "2024-01-01 00:00:00"},    {2024, 13, 1, "2025-01-01 00:00:00"},
      {2024, 3, 0, "2024-02-29 00:00:00"},    {2023, 3, 0, "2023-02-28 00:00:00"},
      {2024, 0, 1, "2023-12-01 00:00:00"},    {2024, -1, 15, "2023-11-15 00:00:00"},
      {2024, 1, -1, "2023-12-30 00:00:00"},   {2024, 2, 30, "2024-03-01 00:00:00"},
      {2024, 25, 400, "2027-02-04 00:00:00"}, {0, 6, 1, "2000-06-01 00:00:00"},
      {24, 1, 1, "2024-01-01 00:00:00"},      {29, 12, 31, "2029-12-31 00:00:00"},
      {30, 1, 1, "1930-01-01 00:00:00"},      {99, 13, 1, "2000-01-01 00:00:00"},
      {100, 1, 1, "0100-01-01 00:00:00"},     {9999, 12, 31, "9999-12-31 00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(DateSerial(c.y, c.m, c.d)), c.expected) << c.y << "/" << c.m << "/" << c.d;

  // Serials count days from 30 December 1899, so earlier dates are negative. The next lines pin
  // both ends of the range, the years 100 and 9999.
  EXPECT_EQ(DateSerial(1899, 12, 30).serial, 0);
  EXPECT_EQ(DateSerial(2024, 1, 1).serial, 45292);
  EXPECT_EQ(DateSerial(100, 1, 1).serial, -657434);
  EXPECT_EQ(DateSerial(9999, 12, 31).serial, 2958465);
  EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), kErrInvalidCall);
  // The range holds for the date after carrying: day 32 is one past the last date, and day 0 in
  // the next line one before the first. A negative year is refused, not mapped.
  EXPECT_EQ(ErrorOf([] { DateSerial(9999, 12, 32); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateSerial(100, 1, 0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateSerial(-1, 1, 1); }), kErrInvalidCall);
}

TEST(VbDateSerial, TimeSerialCarriesIntoDays) {
  // 10 * 3600 + 30 * 60 + 15 = 37815 seconds. The comparison is exact, and adding up three rounded
  // fractions of a day could miss it in the last bit.
  EXPECT_EQ(TimeSerial(10, 30, 15).serial, 37815.0 / 86400);
  EXPECT_EQ(TimeSerial(6, -15, 0).serial, TimeSerial(5, 45, 0).serial);
  EXPECT_EQ(TimeSerial(0, 0, 90).serial, TimeSerial(0, 1, 30).serial);
  EXPECT_EQ(Str(TimeSerial(25, 0, 0)), "1899-12-31 01:00:00");
  // Before midnight of day 0 is the evening of 29 December 1899.
  EXPECT_EQ(Str(TimeSerial(0, -1, 0)), "1899-12-29 23:59:00");
  // One minute before day 0 is day -1 at 23:59, which is 86340 seconds. The time is taken off the
  // negative day, which gives about -1.9993.
  EXPECT_NEAR(TimeSerial(0, -1, 0).serial, -1 - 86340 * kSecond, 1e-12);
}

TEST(VbDateParts, RoundToTheSecondAndReadNegativeSerials) {
  struct Case {
    double serial;
    const char* expected;
  };
  // Rounding works on the whole date, so 23:59:59.6 moves the day on too. For a negative serial
  // the part before the point is the day and the rest the time after its midnight: -1.25 is day -1
  // at 06:00. Rounding down to -2 would give 18:00 on the 28th. It also follows that -0.5 and 0.5
  // are the same noon.
  const std::vector<Case> cases = {
      {45292.75, "2024-01-01 18:00:00"},
      {45292 + 86399.6 * kSecond, "2024-01-02 00:00:00"},  // rounds into the next day
      {45292 + 59.6 * kSecond, "2024-01-01 00:01:00"},
      {45292 + 0.4 * kSecond, "2024-01-01 00:00:00"},
      {0, "1899-12-30 00:00:00"},
      {-0.5, "1899-12-30 12:00:00"},  // the fraction counts forward from midnight
      {-1.25, "1899-12-29 06:00:00"},
      {-1.75, "1899-12-29 18:00:00"},
      {-657434, "0100-01-01 00:00:00"},
      {2958465.5, "9999-12-31 12:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Date{c.serial}), c.expected) << c.serial;

  const Date d = DT(2024, 8, 15, 14, 5, 9);
  EXPECT_EQ(Year(d), 2024);
  EXPECT_EQ(Month(d), 8);
  EXPECT_EQ(Day(d), 15);
  EXPECT_EQ(Hour(d), 14);
  EXPECT_EQ(Minute(d), 5);
  EXPECT_EQ(Second(d), 9);
  // The single parts must round as the full reading does, or Day would say 1 here while the text
  // above shows the 2nd.
  EXPECT_EQ(Day(Date{45292 + 86399.6 * kSecond}), 2);
  EXPECT_EQ(Hour(Date{-1.75}), 18);

  // The first two are one day outside each end. Comparisons with NaN are false, so a test for too
  // small or too large alone would let it through.
  for (double bad : {2958466.0, -657435.0, double(NAN), double(INFINITY)})
    EXPECT_EQ(ErrorOf([&] { Year(Date{bad}); }), kErrInvalidCall) << bad;
}

TEST(VbDateParts, ValidCalendarDates) {
  // A year divisible by 100 is a leap year only when 400 divides it too, so 2000 has a 29 February
  // and 1900 has none. Nothing is carried or mapped here, unlike in DateSerial: 99 is not 1999,
  // and day 0 is refused.
  EXPECT_TRUE(IsValidYMD(2024, 2, 29));
  EXPECT_TRUE(IsValidYMD(2000, 2, 29));
  EXPECT_FALSE(IsValidYMD(2023, 2, 29));
  EXPECT_FALSE(IsValidYMD(1900, 2, 29));
  EXPECT_FALSE(IsValidYMD(2024, 4, 31));
  EXPECT_FALSE(IsValidYMD(2024, 13, 1));
  EXPECT_FALSE(IsValidYMD(2024, 1, 0));
  EXPECT_FALSE(IsValidYMD(99, 1, 1));
  EXPECT_FALSE(IsValidYMD(10000, 1, 1));
}

TEST(VbDateNames, WeekdaysAndNames) {
  const Date monday = D(2024, 1, 1);
  // The second argument names the day that counts as 1, from Sunday = 1 to Saturday = 7. A Monday
  // is therefore 2 by default, 1 when weeks start on Monday, and 3 when they start on Saturday.
  EXPECT_EQ(Weekday(monday), 2);
  EXPECT_EQ(Weekday(monday, 0), 2);  // the system's first day is Sunday
  EXPECT_EQ(Weekday(monday, 2), 1);
  EXPECT_EQ(Weekday(monday, 7), 3);
  EXPECT_EQ(Weekday(Date{0}), 7);        // 30 December 1899 was a Saturday
  EXPECT_EQ(Weekday(Date{-1.25}), 6);    // and the 29th a Friday
  // In C++ the remainder of a negative number is not positive, so a weekday worked out from such a
  // serial has to be brought back into 1 to 7.
  EXPECT_EQ(Weekday(Date{-657434}), 6);  // 1 January 100, a Friday
  EXPECT_EQ(ErrorOf([&] { Weekday(monday, 8); }), kErrInvalidCall);

  EXPECT_EQ(MonthName(2), "February");
  EXPECT_EQ(MonthName(12, true), "Dec");
  EXPECT_EQ(WeekdayName(1), "Sunday");
  // The number counts from the first day given: with Monday first, 1 is Monday and 7 is Sunday.
  EXPECT_EQ(WeekdayName(1, true, 2), "Mon");
  EXPECT_EQ(WeekdayName(7, false, 2), "Sunday");
  EXPECT_EQ(ErrorOf([] { MonthName(13); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { WeekdayName(0); }), kErrInvalidCall);
}

TEST(VbDateAdd, CalendarStepsClampToMonthEnd) {
  struct Case {
    const char* interval;
    double number;
    Date from;
    const char* expected;
  };
  // Months, quarters and years keep the day where the target month has it and take its last day
  // otherwise, leaving the time alone: 30 November plus a quarter is 29 February 2024. The
  // interval's case does not matter. Both "y" and "w" step by single days, and only "ww" by seven.
  const std::vector<Case> cases = {
      {"m", 1, D(2024, 1, 31), "2024-02-29 00:00:00"},
      {"m", 1, D(2023, 1, 31), "2023-02-28 00:00:00"},
      {"m", -1, D(2024, 3, 31), "2024-02-29 00:00:00"},
      {"m", -13, D(2024, 1, 15), "2022-12-15 00:00:00"},
      {"M", 1, DT(2024, 1, 31, 10, 30), "2024-02-29 10:30:00"},
      {"q", 1, D(2023, 11, 30), "2024-02-29 00:00:00"},
      {"yyyy", 1, D(2024, 2, 29), "2025-02-28 00:00:00"},
      {"yyyy", 4, D(2024, 2, 29), "2028-02-29 00:00:00"},
      {"d", 1, D(2024, 12, 31), "2025-01-01 00:00:00"},
      {"d", 1.9, D(2024, 1, 1), "2024-01-02 00:00:00"},  // the count is truncated
      {"d", -1.9, D(2024, 1, 1), "2023-12-31 00:00:00"},
      {"y", -1, D(2024, 1, 1), "2023-12-31 00:00:00"},
      {"w", 3, D(2024, 1, 5), "2024-01-08 00:00:00"},  // plain days, weekend included
      {"ww", 2, D(2024, 1, 1), "2024-01-15 00:00:00"},
      {"h", 25, DT(2024, 1, 1, 10, 0), "2024-01-02 11:00:00"},
      {"n", -30, DT(2024, 1, 1, 0, 15), "2023-12-31 23:45:00"},
      {"s", 45, DT(2024, 1, 1, 10, 30, 15), "2024-01-01 10:31:00"},
      {"h", 1, Date{-1.25}, "1899-12-29 07:00:00"},
      {"h", -7, Date{5.0 / 24}, "1899-12-29 22:00:00"},
  };
  // The last two cases cross or lie before day 0, where adding to the serial itself goes wrong:
  // -1.25 plus 1/24 is about -1.208, which reads as 05:00 and not 07:00.
  for (const auto& c : cases)
    EXPECT_EQ(Str(DateAdd(c.interval, c.number, c.from)), c.expected)
        << c.interval << " " << c.number << " " << c.from.serial;

  // Whole seconds land on the same serial as the date written directly.
  EXPECT_EQ(DateAdd("n", 30, D(2024, 1, 1)), DT(2024, 1, 1, 0, 30));
  EXPECT_EQ(DateAdd("h", 12, D(2024, 1, 1)).serial, 45292.5);

  EXPECT_EQ(ErrorOf([] { DateAdd("x", 1, Date{0}); }), kErrInvalidCall);
  // A step past either end of the range raises an error; it is not clamped to the last valid date.
  EXPECT_EQ(ErrorOf([] { DateAdd("yyyy", 1, D(9999, 12, 31)); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateAdd("d", -1, D(100, 1, 1)); }), kErrInvalidCall);
  // 1e15 seconds are over 11 billion days, more than a 32-bit integer holds, so the range has to
  // be checked before any narrowing.
  EXPECT_EQ(ErrorOf([] { DateAdd("s", 1e15, D(2024, 1, 1)); }), kErrInvalidCall);
}

TEST(VbDateDiff, CountsBoundariesCrossed) {
  struct Case {
    const char* interval;
    Date a, b;
    int firstDay;
    int64_t expected;
  };
  // What counts is the boundaries passed, not the time between: one day over New Year is a year,
  // while 1 January to 31 December is none. The exception is "w", which counts whole weeks and
  // drops the rest towards zero, so 13 days are 1 and -13 are -1. With "ww" the starts of weeks
  // are counted: going back from Sunday the 14th to Saturday the 6th passes two Sundays, so -2.
  const std::vector<Case> cases = {
      {"yyyy", D(2023, 12, 31), D(2024, 1, 1), 1, 1},
      {"yyyy", D(2024, 1, 1), D(2024, 12, 31), 1, 0},
      {"yyyy", D(2024, 1, 1), D(2021, 12, 31), 1, -3},
      {"q", D(2024, 3, 31), D(2024, 4, 1), 1, 1},
      {"m", D(2024, 1, 31), D(2024, 2, 1), 1, 1},
      {"m", D(2024, 2, 1), D(2023, 1, 31), 1, -13},
      {"d", DT(2024, 1, 1, 23, 0), DT(2024, 1, 2, 1, 0), 1, 1},
      {"d", D(2023, 12, 31), D(2025, 1, 1), 1, 367},
      {"y", D(2024, 1, 1), D(2024, 3, 1), 1, 60},
      {"w", D(2024, 1, 1), D(2024, 1, 14), 1, 1},  // 13 days: one whole week
      {"w", D(2024, 1, 1), D(2024, 1, 15), 1, 2},
      {"w", D(2024, 1, 14), D(2024, 1, 1), 1, -1},
      {"ww", D(2024, 1, 6), D(2024, 1, 7), 1, 1},   // Saturday to Sunday
      {"ww", D(2024, 1, 7), D(2024, 1, 13), 1, 0},  // Sunday to Saturday
      {"ww", D(2024, 1, 7), D(2024, 1, 14), 1, 1},
      {"ww", D(2024, 1, 7), D(2024, 1, 8), 2, 1},  // Monday-first weeks
      {"ww", D(2024, 1, 14), D(2024, 1, 6), 1, -2},
      {"h", DT(2024, 1, 1, 10, 59), DT(2024, 1, 1, 11, 0), 1, 1},
      {"h", DT(2024, 1, 1, 10, 0), DT(2024, 1, 1, 10, 59), 1, 0},
      {"n", DT(2024, 1, 1, 10, 0, 59), DT(2024, 1, 1, 10, 1, 0), 1, 1},
      {"s", DT(2024, 1, 1, 10, 0, 0), DT(2024, 1, 1, 10, 1, 30), 1, 90},
      {"h", Date{-1 - 23.0 / 24}, Date{1.0 / 24}, 1, 2},  // 29 Dec 23:00 to 30 Dec 01:00
  };
  // In the last case the plain difference of the serials, 1/24 - (-1 - 23/24), is 2 days or 48
  // hours, though only 2 hours lie between the two times.
  for (const auto& c : cases)
    EXPECT_EQ(DateDiff(c.interval, c.a, c.b, c.firstDay), c.expected)
        << c.interval << " " << c.a.serial << " " << c.b.serial;

  EXPECT_EQ(ErrorOf([] { DateDiff("z", Date{0}, Date{1}); }), kErrInvalidCall);
}

TEST(VbDatePart, FieldsAndWeekNumbers) {
  const Date d = DT(2024, 8, 15, 14, 5, 9);
  const std::vector<std::pair<const char*, int>> fields = {
      {"yyyy", 2024}, {"q", 3},  {"m", 8}, {"y", 228}, {"d", 15},
      {"w", 5},       {"h", 14}, {"n", 5}, {"s", 9},
  };
  for (const auto& [interval, expected] : fields)
    EXPECT_EQ(DatePart(interval, d), expected) << interval;
  EXPECT_EQ(DatePart("y", D(2024, 12, 31)), 366);
  // 15 August 2024 is a Thursday: fifth day from Sunday, fourth from Monday.
  EXPECT_EQ(DatePart("w", d, 2), 4);

  struct Week {
    Date d;
    int firstDay, firstWeek, expected;
  };
  // 1 January 2000 was a Saturday, so with Sunday first week 1 had one day, week 2 began on the
  // 2nd, and 31 December began week 54. With four-day weeks, Friday 1 January 2021 has only three
  // days of its week in the new year and stays in week 53, while 31 December 2024 is already in
  // week 1 of 2025. With full weeks, Sunday 1 January 2023 still ends week 52 of 2022.
  const std::vector<Week> weeks = {
      // The week of 1 January is week 1; a year can reach week 54.
      {D(2024, 1, 1), 1, 1, 1},
      {D(2024, 12, 31), 1, 1, 53},
      {D(2000, 12, 31), 1, 1, 54},
      {D(2023, 1, 1), 2, 1, 1},
      {D(2023, 1, 2), 2, 1, 2},
      // First four-day week, Monday first: the ISO numbering, both year ends.
      {D(2021, 1, 1), 2, 2, 53},
      {D(2021, 1, 4), 2, 2, 1},
      {D(2020, 12, 28), 2, 2, 53},
      {D(2024, 12, 31), 2, 2, 1},
      // First full week.
      {D(2024, 1, 1), 2, 3, 1},
      {D(2023, 1, 1), 2, 3, 52},
      {D(2023, 1, 2), 2, 3, 1},
  };
  for (const auto& w : weeks)
    EXPECT_EQ(DatePart("ww", w.d, w.firstDay, w.firstWeek), w.expected)
        << Str(w.d) << " " << w.firstDay << "/" << w.firstWeek;

  EXPECT_EQ(ErrorOf([&] { DatePart("ww", d, 9); }), kErrInvalidCall);
  // The rule for the first week goes up to 3 and the first day up to 7; values beyond are refused,
  // not wrapped round.
  EXPECT_EQ(ErrorOf([&] { DatePart("ww", d, 1, 4); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([&] { DatePart("mm", d); }), kErrInvalidCall);
}

TEST_F(VbDateTest, ClockCanBeFixedAndReset) {
  EXPECT_EQ(Now().serial, 45823.4375);
  EXPECT_EQ(Today().serial, 45823);
  EXPECT_EQ(TimeOfDay().serial, 0.4375);
  // Seconds since midnight: 0.4375 * 86400 = 37800.
  EXPECT_EQ(Timer(), 37800);

  ResetClock();
  const Date now = Now();
  EXPECT_GE(Year(now), 2024);
  const double sec = (now.serial - std::floor(now.serial)) * 86400;
  // Near 45,000 neighbouring doubles lie about 6e-7 seconds apart, so a whole second comes back
  // slightly off and cannot be compared exactly.
  EXPECT_NEAR(sec, std::round(sec), 1e-6);  // whole seconds
  EXPECT_GE(Timer(), 0);
  EXPECT_LT(Timer(), 86400);
}

TEST_F(VbDateTest, ReadsDateTexts) {
  struct Case {
    const char* text;
    DateOrder order;
    const char* expected;
  };
  const auto M = DateOrder::MonthFirst, F = DateOrder::DayFirst, Y = DateOrder::YearFirst;
  // The order decides only where the text leaves a choice: a 31 can only be the day, and a leading
  // four-digit number is the year. Two-digit years map as in DateSerial. A missing year comes from
  // the clock, a missing day is the 1st, and a time alone falls on day 0. In 12-hour times 12 AM
  // is hour 0 and 12 PM stays 12.
  const std::vector<Case> cases = {
      {"12/31/2024", M, "2024-12-31 00:00:00"},
      {"  12/31/2024  ", M, "2024-12-31 00:00:00"},
      {"31/12/2024", M, "2024-12-31 00:00:00"},  // 31 can only be the day
      {"1/2/24", M, "2024-01-02 00:00:00"},
      {"1/2/30", M, "1930-01-02 00:00:00"},
      {"12-31-2024", M, "2024-12-31 00:00:00"},
      {"12.31.2024", M, "2024-12-31 00:00:00"},
      {"2024-12-31", M, "2024-12-31 00:00:00"},
      {"2024/12/31", M, "2024-12-31 00:00:00"},
      {"2/29/2024", M, "2024-02-29 00:00:00"},
      {"31 Dec 2024", M, "2024-12-31 00:00:00"},
      {"Dec 31, 2024", M, "2024-12-31 00:00:00"},
      {"December 31 2024", M, "2024-12-31 00:00:00"},
      {"31-dec-24", M, "2024-12-31 00:00:00"},
      {"Tuesday, December 31, 2024", M, "2024-12-31 00:00:00"},
      {"Dec 2024", M, "2024-12-01 00:00:00"},
      {"12/31", M, "2025-12-31 00:00:00"},  // the clock's year
      {"10:30", M, "1899-12-30 10:30:00"},
      {"10:30:15", M, "1899-12-30 10:30:15"},
      {"10:30 PM", M, "1899-12-30 22:30:00"},
      {"10:30:15 am", M, "1899-12-30 10:30:15"},
      {"10:30p", M, "1899-12-30 22:30:00"},
      {"12:00 AM", M, "1899-12-30 00:00:00"},
      {"12:15 PM", M, "1899-12-30 12:15:00"},
      {"22:05", M, "1899-12-30 22:05:00"},
      {"10 PM", M, "1899-12-30 22:00:00"},
      {"12/31/2024 10:30 PM", M, "2024-12-31 22:30:00"},
      {"2024-12-31 23:59:59", M, "2024-12-31 23:59:59"},
      {"31/12/2024", F, "2024-12-31 00:00:00"},
      {"01/02/2024", F, "2024-02-01 00:00:00"},
      {"12/31/2024", F, "2024-12-31 00:00:00"},  // 31 can only be the day
      {"1/2", F, "2025-02-01 00:00:00"},
      {"2024-12-31", F, "2024-12-31 00:00:00"},
      {"31.12.2024 08:15", F, "2024-12-31 08:15:00"},
      {"24/12/31", Y, "2024-12-31 00:00:00"},
      {"12/31/2024", Y, "2024-12-31 00:00:00"},
      // Not dates.
      {"", M, "none"},
      {"   ", M, "none"},
      {"abc", M, "none"},
      {"13/13/2024", M, "none"},
      {"2/30/2024", M, "none"},
      {"2/29/2023", M, "none"},
      {"2024-13-01", M, "none"},
      {"1/1/99", M, "1999-01-01 00:00:00"},
      {"1/1/10000", M, "none"},
      {"1/2/3/4", M, "none"},
      {"12", M, "none"},
      {"Dec", M, "none"},
      {"12/31/2024 xyz", M, "none"},
      {"12/31/2024 25:00", M, "none"},
      {"10:61", M, "none"},
      {"13:00 PM", M, "none"},
      {"10:30:15:20", M, "none"},
      {"PM 10:30", M, "none"},
      {"12/31/2024 +", M, "none"},
  };
  // Unlike in DateSerial nothing is carried, so 2/30/2024 is no date. One part that cannot be read
  // fails the whole text: a rest such as "xyz", an hour of 25, or PM after 13:00.
  for (const auto& c : cases) EXPECT_EQ(Str(ParseDate(c.text, c.order)), c.expected) << c.text;

  // The same serial as the date built from its parts.
  EXPECT_EQ(ParseDate("1/1/2024 10:30:00")->serial, 45292.4375);
  EXPECT_EQ(ParseDate("10:30:15")->serial, TimeSerial(10, 30, 15).serial);
  // Without an order, the current one.
  SetDateOrder(DateOrder::DayFirst);
  // Month first would make this 2 January.
  EXPECT_EQ(Str(ParseDate("01/02/2024")), "2024-02-01 00:00:00");
}

// The stored form "MM/DD/YYYY" has a quicker reading of its own; it reads
// every such text as the general reading does (a leading blank takes that).
TEST_F(VbDateTest, TheStoredFormReadsAsAnyOtherText) {
  char text[32];
  for (DateOrder order : {DateOrder::MonthFirst, DateOrder::DayFirst, DateOrder::YearFirst}) {
    // The year 99 prints as 0099 here, so it has four digits like the others.
    for (int year : {99, 1899, 2024, 2025, 9999}) {
      // Running from 0 to 32 passes both ends of the valid months and days, so texts that are no
      // date are compared as well and must give "none" in both readings.
      for (int a = 0; a <= 32; ++a) {
        for (int b = 0; b <= 32; ++b) {
          // The forms without padding differ from the stored one only where a number is below 10.
          // A quick reading that relies on fixed positions must not misread those shorter texts.
          for (const char* form : {"%02d/%02d/%04d", "%d/%d/%04d", "%d/%02d/%04d"}) {
            std::snprintf(text, sizeof text, form, a, b, year);
            EXPECT_EQ(Str(ParseDate(text, order)), Str(ParseDate(std::string(" ") + text, order)))
                << text;
          }
        }
      }
    }
  }
}

TEST_F(VbDateTest, ShortDateFormatSetsOrderAndPattern) {
  struct Case {
    const char* system;
    DateOrder order;
    const char* pattern;
  };
  // The first field decides the order. The system writes months as a capital M and literal text in
  // single quotes; the pattern has small letters and double quotes.
  const std::vector<Case> cases = {
      {"M/d/yyyy", DateOrder::MonthFirst, "m/d/yyyy"},
      {"dd/MM/yyyy", DateOrder::DayFirst, "dd/mm/yyyy"},
      {"yyyy-MM-dd", DateOrder::YearFirst, "yyyy-mm-dd"},
      {"d.M.yyyy", DateOrder::DayFirst, "d.m.yyyy"},
      {"dd-MMM-yy", DateOrder::DayFirst, "dd-mmm-yy"},
      {"d 'de' MMMM", DateOrder::DayFirst, "d \"de\" mmmm"},
  };
  for (const auto& c : cases) {
    SetShortDateFormat(c.system);
    EXPECT_EQ(CurrentDateOrder(), c.order) << c.system;
    EXPECT_EQ(CurrentLocale().shortDate, c.pattern) << c.system;
  }
  // The system value can carry fill characters after the format.
  SetShortDateFormat(std::string_view("MM/dd/yy\0\0 ", 11));
  // The length of 11 covers the eight characters of the format, two NULs and a blank. The pattern
  // must stop at the first NUL, or the fill would end up in formatted dates.
  EXPECT_EQ(CurrentLocale().shortDate, "mm/dd/yy");
  EXPECT_EQ(CurrentDateOrder(), DateOrder::MonthFirst);
  EXPECT_EQ(CurrentLocale().longDate, Locale{}.longDate);
}

TEST_F(VbDateTest, DateValueAndTimeValue) {
  EXPECT_EQ(DateValue("12/31/2024 10:30 PM").serial, 45657);
  EXPECT_EQ(TimeValue("12/31/2024 10:30 PM").serial, TimeSerial(22, 30, 0).serial);
  EXPECT_EQ(TimeValue("10:30").serial, 0.4375);
  // A date without a time counts as midnight and is no error.
  EXPECT_EQ(TimeValue("12/31/2024").serial, 0);
  // The day is cut towards zero, not rounded down to -2, and the time in the next line is
  // positive. The two therefore do not add up to the serial before day 0: -1 + 0.25 is not -1.25.
  EXPECT_EQ(DateValue(Date{-1.25}).serial, -1);
  EXPECT_EQ(TimeValue(Date{-1.25}).serial, 0.25);
  EXPECT_EQ(DateValue(45292.75).serial, 45292);
  // Where ParseDate returns no date, these raise a type mismatch. Null has an error of its own.
  EXPECT_EQ(ErrorOf([] { DateValue("abc"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { TimeValue("25:00"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { DateValue(Null); }), kErrInvalidNull);
}

}  // namespace
