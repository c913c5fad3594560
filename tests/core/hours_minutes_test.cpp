// Stored minutes as the whole hours and minutes that windows show: the
// total rounded first, then split, so that the parts join to it again.
#include "core/hours_minutes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vb/strings.h"

namespace {

TEST(CoreHoursMinutes, TheTotalIsRoundedBeforeItIsSplit) {
  struct Case {
    const char* stored;
    long long hours, minutes;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"59.4", 0, 59},
      {"59.5", 1, 0},    // not 0 h 0 min
      {"119.6", 2, 0},   // not 1 h 0 min
      {"60", 1, 0},
      {"125", 2, 5},
      {"30.5", 0, 30},   // halves to the even neighbour
      {"31.5", 0, 32},
      {" 60 ", 1, 0},
      {"", 0, 0},
      {"abc", 0, 0},
      {"90 min", 1, 30},  // the number it starts with, as Val reads it
      {"-0.4", 0, 0},
      {"-30", 0, -30},   // negative: parts of the total's sign
      {"-90", -1, -30},
      {"-119.6", -2, 0},
      {"1e300", 0, 0},   // no whole number of minutes
      {"1e9", 16666666, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const core::HoursMinutes t = core::SplitStoredMinutes(c.stored);
    EXPECT_EQ(t.hours, c.hours);
    EXPECT_EQ(t.minutes, c.minutes);
    // What a window joins from the boxes is the rounded total.
    const double total = std::nearbyint(vb::Val(c.stored));
    if (std::fabs(total) < 1e15) {
      EXPECT_EQ(t.hours * 60 + t.minutes, total);
    }
  }
}

}  // namespace
