// Due dates by frequency type, the n-th weekday of a month and the
// seasonal suspension, as tables of dates.
#include "generation/due_dates.h"

#include <gtest/gtest.h>

#include "vb/datetime.h"
#include "vb/error.h"

namespace {

using generation::InSeason;
using generation::NextDueDate;
using generation::NthWeekdayDate;
using generation::StoredDateText;

vb::Date D(int y, int m, int d) {
  return vb::DateSerial(y, m, d);
}

TEST(GenerationDueDates, NextDueDateByFrequencyType) {
  struct Case {
    vb::Date start;
    const char* type;
    const char* amount;
    const char* due;
  };
  const Case cases[] = {
      {D(2025, 3, 1), "1", "7", "03/08/2025"},
      {D(2025, 3, 1), "1", "7 days", "03/08/2025"},  // the number the amount begins with
      {D(2025, 12, 28), "1", "5", "01/02/2026"},
      {D(2025, 1, 10), "2", "15", "01/15/2025"},
      {D(2025, 1, 20), "2", "15", "02/15/2025"},
      {D(2025, 1, 31), "2", "31", "02/28/2025"},
      {D(2025, 4, 30), "2", "31", "05/31/2025"},
      {D(2025, 11, 15), "2", "31", "12/31/2025"},
      {D(2025, 1, 30), "2", "30", "02/28/2025"},
      {D(2024, 1, 30), "2", "30", "02/29/2024"},
      {D(2025, 12, 20), "2", "5", "01/05/2026"},
      {D(2024, 2, 29), "3", "1", "02/28/2025"},
      {D(2025, 6, 1), "3", "2", "06/01/2027"},
      {D(2025, 3, 20), "6", "2|3", "04/08/2025"},  // the second Tuesday of April
      {D(2025, 1, 15), "6", "5|2", "03/03/2025"},  // February has four Mondays
      {D(2025, 3, 20), "6", " 1 | 7 ", "04/05/2025"},
      {D(2025, 3, 20), "6", "0|3", "04/20/2025"},  // no such week: one month on
      {D(2025, 3, 20), "6", "2|8", "04/20/2025"},  // no such weekday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.amount + " from " + StoredDateText(c.start));
    EXPECT_EQ(StoredDateText(NextDueDate(c.start, c.type, c.amount)), c.due);
  }
}

// Amounts the date arithmetic cannot work with fail instead of looping or
// guessing.
TEST(GenerationDueDates, AmountsThatGiveNoDateFail) {
  struct Case {
    const char* type;
    const char* amount;
  };
  const Case cases[] = {{"2", "0"},   {"2", ""},    {"2", "32"},    {"6", "2"},
                        {"6", "a|3"}, {"6", "2|x"}, {"6", "1|2|3"}, {"4", "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.amount);
    EXPECT_THROW(NextDueDate(D(2025, 3, 1), c.type, c.amount), vb::Error);
  }
}

TEST(GenerationDueDates, NthWeekdayOfTheMonth) {
  EXPECT_EQ(StoredDateText(NthWeekdayDate(D(2025, 4, 20), 1, 1)), "04/06/2025");
  EXPECT_EQ(StoredDateText(NthWeekdayDate(D(2025, 4, 20), 4, 6)), "04/25/2025");
  EXPECT_EQ(StoredDateText(NthWeekdayDate(D(2025, 4, 20), 5, 6)), "05/02/2025");
  EXPECT_EQ(StoredDateText(NthWeekdayDate(D(2025, 4, 20), 2, 0)), "04/20/2025");
}

// A season is the days of every year from its start to its end; one whose
// end comes first runs over the new year, in January as in December.
TEST(GenerationDueDates, SeasonsByMonthAndDay) {
  struct Case {
    vb::Date day;
    const char* start;
    const char* end;
    bool in;
  };
  const Case cases[] = {
      {D(2025, 7, 4), "06/01", "08/31", true},    {D(2025, 6, 1), "06/01", "08/31", true},
      {D(2025, 8, 31), "06/01", "08/31", true},   {D(2025, 9, 1), "06/01", "08/31", false},
      {D(2025, 12, 15), "11/01", "02/28", true},  {D(2025, 1, 15), "11/01", "02/28", true},
      {D(2026, 2, 28), "11/01", "02/28", true},   {D(2025, 3, 1), "11/01", "02/28", false},
      {D(2025, 10, 31), "11/01", "02/28", false}, {D(2024, 2, 29), "02/29", "03/01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StoredDateText(c.day) + " in " + c.start + "-" + c.end);
    EXPECT_EQ(InSeason(c.day, c.start, c.end), c.in);
  }
  EXPECT_THROW(InSeason(D(2025, 1, 1), "11/01", ""), vb::Error);
  EXPECT_THROW(InSeason(D(2025, 1, 1), "13/01", "02/28"), vb::Error);
}

}  // namespace
