// Format: date/time, number and text patterns, named formats, sections, and
// texts handed to date and number patterns.
#include "vb/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vb/datetime.h"
#include "vb_test_util.h"

using namespace vb;

namespace {

// The whole part of a serial counts days and the fraction is the time of day: 5 August 2024
// 14:05:09 is 45509 + 0.5869. Plain addition holds only from day zero on. Before it the fraction
// still counts forward from midnight, so -1.25 is 06:00 on day -1, while -1 + 0.25 would give
// 18:00 on day 0.
Date FormatTestDT(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return Date{DateSerial(y, m, d).serial + TimeSerial(h, n, s).serial};
}

struct Case {
  Variant value;
  const char* pattern;
  const char* expected;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace names the
// value and pattern of the row that failed.
void Check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.value) + " with \"" + c.pattern + "\"");
    EXPECT_EQ(Format(c.value, c.pattern), c.expected);
  }
}

// Locale and clock are shared by the whole process, so they are set before each test and put back
// after it. A test that changes the short date format needs this fixture, because the plain
// VbFormat tests expect the default locale.
class VbFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLocale(Locale{});
    SetClock([] { return Date{45823.4375}; });  // 15 June 2025 10:30
  }
  void TearDown() override {
    ResetClock();
    SetLocale(Locale{});
  }
};

// Monday 5 August 2024, 14:05:09.
const Date kAfternoon = FormatTestDT(2024, 8, 5, 14, 5, 9);

TEST_F(VbFormatTest, DateAndTimeTokens) {
  const Variant d = kAfternoon;
  // Weeks start on Sunday by default and week 1 is the one holding 1 January. In 2024 it starts on
  // 31 December 2023, and 5 August is 218 days later: 218 / 7 gives 31 full weeks, hence "32". The
  // same Monday is weekday 2. An AM/PM marker anywhere in the pattern switches the hour to the
  // 12-hour clock, where both midnight and noon show as 12.
  Check({
      {d, "mm/dd/yyyy", "08/05/2024"},
      {d, "MM/DD/YYYY", "08/05/2024"},
      {d, "m/d/yy", "8/5/24"},
      {d, "dd-mm-yyyy", "05-08-2024"},
      {d, "DD-MMM-YYYY", "05-Aug-2024"},
      {d, "dd mmmm yyyy", "05 August 2024"},
      {d, "d", "5"},
      {d, "ddd", "Mon"},
      {d, "dddd", "Monday"},
      {d, "ddddd", "8/5/2024"},
      {d, "dddddd", "Monday, August 05, 2024"},
      {d, "w", "2"},
      {d, "ww", "32"},
      {d, "q", "3"},
      {d, "y", "218"},
      {d, "yyyy/mm", "2024/08"},
      {d, "YYYY-MM", "2024-08"},
      {d, "h:n:s", "14:5:9"},
      {d, "hh:nn:ss", "14:05:09"},
      {d, "hh:mm", "14:05"},  // m after an hour is the minute
      {d, "mm:ss", "08:09"},  // but not before seconds: that is still the month
      {d, "MM/DD/YYYY HH:MM:SS", "08/05/2024 14:05:09"},
      {d, "h:mm AM/PM", "2:05 PM"},
      {d, "hh:mm am/pm", "02:05 pm"},
      {d, "h A/P", "2 P"},
      {d, "h a/p", "2 p"},
      {d, "hh:mm AMPM", "02:05 PM"},
      {d, "HHMMSSAMPM", "020509PM"},
      {d, "ttttt", "2:05:09 PM"},
      {d, "c", "8/5/2024 2:05:09 PM"},
      {d, "\\W\\e\\e\\k ww", "Week 32"},
      {d, "\"Due\" mmm d", "Due Aug 5"},
      {d, "yyyy.mm.dd", "2024.08.05"},
      {FormatTestDT(2024, 1, 1, 0, 30), "h:mm AM/PM", "12:30 AM"},
      {FormatTestDT(2024, 1, 1, 12, 0), "h:mm AM/PM", "12:00 PM"},
      {FormatTestDT(2024, 1, 1, 23, 59, 59), "hh:mm:ss AMPM", "11:59:59 PM"},
      {Date{-1.25}, "mm/dd/yyyy hh:nn", "12/29/1899 06:00"},
      {45292, "mm/dd/yyyy", "01/01/2024"},  // numbers are serial dates
      {45292.5, "hh:mm", "12:00"},
  });
}

TEST_F(VbFormatTest, WeekArguments) {
  // The arguments 2, 1 mean weeks from Monday, with week 1 holding 1 January. That day is a Sunday
  // in 2023, so week 1 is one day long and 2 January opens week 2. With the default Sunday start
  // both days share week 1.
  EXPECT_EQ(Format(FormatTestDT(2023, 1, 1), "YYYY-WW", 2, 1), "2023-1");
  EXPECT_EQ(Format(FormatTestDT(2023, 1, 2), "YYYY-WW", 2, 1), "2023-2");
  EXPECT_EQ(Format(FormatTestDT(2023, 1, 2), "YYYY-WW"), "2023-1");
  // The last argument 2 asks for the first week with at least four days in the year. The week from
  // Monday 30 December 2024 has five days in 2025, so it is week 1. 1 January 2021 is a Friday
  // with only three days left in its week, so it still belongs to week 53 of 2020.
  EXPECT_EQ(Format(FormatTestDT(2024, 12, 31), "ww", 2, 2), "1");
  EXPECT_EQ(Format(FormatTestDT(2021, 1, 1), "ww", 2, 2), "53");
  EXPECT_EQ(Format(kAfternoon, "w", 2), "1");
}

TEST_F(VbFormatTest, NamedDateFormatsFollowTheLocale) {
  const Date dateOnly = FormatTestDT(2024, 8, 5);
  // General Date leaves out the part that is zero: midnight shows the date alone and day zero
  // shows the time alone. When both are zero the time is written, so the result is never blank.
  Check({
      {dateOnly, "General Date", "8/5/2024"},
      {Date{0.25}, "General Date", "6:00:00 AM"},
      {Date{0}, "General Date", "12:00:00 AM"},
      {kAfternoon, "General Date", "8/5/2024 2:05:09 PM"},
      {kAfternoon, "Long Date", "Monday, August 05, 2024"},
      {kAfternoon, "Medium Date", "05-Aug-24"},
      {kAfternoon, "Short Date", "8/5/2024"},
      {kAfternoon, "short date", "8/5/2024"},
      {kAfternoon, "Long Time", "2:05:09 PM"},
      {kAfternoon, "Medium Time", "02:05 PM"},
      {kAfternoon, "Short Time", "14:05"},
  });

  SetShortDateFormat("dd/MM/yyyy");
  // "ddddd", General Date and the empty pattern all go through the locale's short date, so the one
  // setting changes all four rows. The time part keeps its own pattern.
  Check({
      {kAfternoon, "Short Date", "05/08/2024"},
      {kAfternoon, "ddddd", "05/08/2024"},
      {kAfternoon, "General Date", "05/08/2024 2:05:09 PM"},
      {kAfternoon, "", "05/08/2024 2:05:09 PM"},
  });
}

TEST_F(VbFormatTest, TextsGivenToDatePatternsAreReadAsDates) {
  // A text that is no date comes back as it was instead of raising an error, and Null gives an
  // empty text. For "3.9", day 3 after 30 December 1899 is 2 January 1900, and 0.9 of a day is
  // 21:36.
  Check({
      {"12/31/2024", "yyyy-mm-dd", "2024-12-31"},
      {"2024-12-31", "MM/DD/YYYY", "12/31/2024"},
      {"12/31/2024 10:30 PM", "MM/DD/YYYY HH:MM:SS", "12/31/2024 22:30:00"},
      {"45292", "mm/dd/yyyy", "01/01/2024"},
      {"not a date", "mm/dd/yyyy", "not a date"},
      {"", "mm/dd/yyyy", ""},
      {Null, "mm/dd/yyyy", ""},
      {"12/31/2024", "Short Date", "12/31/2024"},
      {"soon", "Long Date", "soon"},
      // A text that reads as a number is that many days after day zero.
      {"3.9", "mm/dd/yyyy hh:nn", "01/02/1900 21:36"},
      {"-1.25", "mm/dd/yyyy hh:nn", "12/29/1899 06:00"},
      {" 0.5 ", "hh:nn AMPM", "12:00 PM"},
  });

  // Day-first systems read stored month-first texts day first where they can.
  SetShortDateFormat("dd/MM/yyyy");
  // "01/02/2024" is valid either way, so it is read as 1 February and written month first as
  // 02/01/2024. "12/31/2024" has no month 31, so it falls back to month first.
  Check({
      {"12/31/2024", "DD/MM/YYYY", "31/12/2024"},
      {"01/02/2024", "MM/DD/YYYY", "02/01/2024"},
      {"31/12/2024", "mm/dd/yyyy", "12/31/2024"},
  });
}

TEST(VbFormat, NumberPatterns) {
  // Scaling comes before rounding: "%" turns 0.125 into 12.5 and then 13, and each comma after the
  // last digit place divides by 1000, so 1234567 becomes 1234.567 and then 1,235. Surplus leading
  // digits are never cut, only padded with zeros. In scientific patterns a mantissa that rounds up
  // to 10 moves the exponent: 9.999 becomes 1.00E+01. "E+" writes the exponent's sign always, "E-"
  // only when it is negative.
  Check({
      {5, "0", "5"},
      {5.5, "0", "6"},
      {2.5, "0", "3"},  // half away from zero, not to even
      {-2.5, "0", "-3"},
      {7, "00", "07"},
      {123, "000000", "000123"},
      {1234567, "000000", "1234567"},
      {3.14159, "0.0", "3.1"},
      {2.675, "0.00", "2.68"},  // rounds the decimal value, not the binary one
      {0.075, "0.00", "0.08"},
      {1.005, "0.00", "1.01"},
      {1234567.891, "#,##0", "1,234,568"},
      {0, "#,##0", "0"},
      {999.5, "#,##0", "1,000"},
      {12, "0,000", "0,012"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {1234.5, "#,##0.0#", "1,234.5"},
      {1234.567, "#,##0.0#", "1,234.57"},
      {1234, "#,##0.0#", "1,234.0"},
      {0.125, "#0%", "13%"},
      {0.125, "0.0%", "12.5%"},
      {1.5, "##0.00%", "150.00%"},
      {-0.05, "0%", "-5%"},
      {1234, "0,000 Bytes", "1,234 Bytes"},
      {5, "Day 0", "Day 5"},  // letters around digit placeholders are text
      {1234.5, "$#,##0.00", "$1,234.50"},
      {-1234.5, "$#,##0.00", "-$1,234.50"},
      {0.5, "#.##", ".5"},
      {5, "#.##", "5."},
      {0, "#", ""},
      {0, "0.##", "0."},
      {1234567, "#,##0,", "1,235"},
      {1234567, "0.0,,", "1.2"},
      {123456789, "000-00-0000", "123-45-6789"},
      {1e20, "0", "100000000000000000000"},
      {123456789012345678.0, "0", "123456789012346000"},  // 15 significant digits
      {1234.5, "0.00E+00", "1.23E+03"},
      {0.000123, "0.00E+00", "1.23E-04"},
      {0, "0.00E+00", "0.00E+00"},
      {9.999, "0.00E+00", "1.00E+01"},
      {-1234.5, "0.00E-00", "-1.23E03"},
      {1234.5, "0.0e+0", "1.2e+3"},
  });
}

TEST(VbFormat, NumbersFromOtherTypes) {
  // Values become numbers first: a date gives its serial, True gives -1, and Currency counts
  // ten-thousandths, so 12345000 is 1234.5. A text that is not a number is returned untouched,
  // even when it would read as a date.
  Check({
      {FormatTestDT(2024, 1, 1, 12), "0.00", "45292.50"},
      {true, "0", "-1"},
      {Variant(int16_t{-7}), "000", "-007"},
      {Currency{12345000}, "#,##0.00", "1,234.50"},
      {1.5f, "0.0", "1.5"},
      {"1234.5", "#,##0.00", "1,234.50"},
      {" -3 ", "0.0", "-3.0"},
      {"abc", "0.00", "abc"},
      {"12/31/2024", "0", "12/31/2024"},
      {"", "0.00", ""},
      {Null, "0.00", ""},
  });
}

// One section: "-" in front. Two: the second for negatives, without a sign.
// Three: the third for zero. Four: the fourth for Null. An empty section
// falls back to the first.
TEST(VbFormat, Sections) {
  const char* three = "0.0;(0.0);\\Z\\e\\r\\o";
  // Falling back to the first section also brings back the automatic sign, so -5 with an empty
  // second section is "-5". A filled second section has to write its own minus, as "-0" does. Null
  // without a fourth section gives an empty text.
  Check({
      {5, three, "5.0"},
      {-5, three, "(5.0)"},
      {0, three, "Zero"},
      {Null, three, ""},
      {Null, "0;(0);\\Z\\e\\r\\o;\\N\\o\\n\\e", "None"},
      {-5, "0;;\\Z\\e\\r\\o", "-5"},
      {0, "0.00;;", "0.00"},
      {-5, "0;-0 \"CR\"", "-5 CR"},
      {5, "\";\"0", ";5"},  // a quoted ';' doesn't split
  });
}

// A negative number that rounds to zero shows as zero, in the zero section
// when there is one.
TEST(VbFormat, NoNegativeZero) {
  // The section is chosen by the rounded value: -0.001 at two decimals is zero, so it skips the
  // bracketed section. Percent scales first, so -0.0001 becomes -0.01, which isn't zero and keeps
  // its sign.
  Check({
      {-0.001, "0.00", "0.00"},
      {-0.4, "0", "0"},
      {-0.4, "#,##0", "0"},
      {-0.001, "0.00;(0.00)", "0.00"},
      {-0.001, "0.00;(0.00);\\Z\\e\\r\\o", "Zero"},
      {-0.004, "Currency", "$0.00"},
      {-0.0001, "0.00%", "-0.01%"},
  });
}

TEST(VbFormat, NamedNumberFormats) {
  // Percent multiplies as a double and rounds afterwards, which is why 0.01005 ends at 1.00%
  // although 1.005 itself rounds to 1.01. The Yes/No family asks only whether the number is
  // nonzero, and a text that isn't a number passes through.
  Check({
      {1234.5, "Currency", "$1,234.50"},
      {-1234.5, "Currency", "($1,234.50)"},
      {0, "currency", "$0.00"},
      {Null, "Currency", ""},
      {-1234.5, "Fixed", "-1234.50"},
      {0.5, "Fixed", "0.50"},
      {1234567.891, "Standard", "1,234,567.89"},
      {"1,234.5", "Standard", "1,234.50"},
      {0.1234, "Percent", "12.34%"},
      {0.125, "Percent", "12.50%"},
      {-0.125, "Percent", "-12.50%"},
      {0.01005, "Percent", "1.00%"},  // 0.01005 * 100 is a shade under 1.005
      {0.00125, "Percent", "0.13%"},
      {"0.5", "Percent", "50.00%"},
      {1234.5, "Scientific", "1.23E+3"},
      {0.000123, "Scientific", "1.23E-4"},
      {0, "Scientific", "0.00E+0"},
      {1234.5, "Euro", "\u20AC1,234.50"},
      {-1234.5, "euro", "(\u20AC1,234.50)"},
      {1234567.891, "General Number", "1234567.891"},
      {FormatTestDT(2024, 1, 1), "General Number", "45292"},
      {"x", "General Number", "x"},
      {0, "Yes/No", "No"},
      {5, "Yes/No", "Yes"},
      {"0", "Yes/No", "No"},
      {"abc", "Yes/No", "abc"},
      {true, "True/False", "True"},
      {0, "On/Off", "Off"},
      {-1, "on/off", "On"},
  });
}

TEST(VbFormat, DoubledQuotesInAQuotedLiteralStandForOne) {
  // A doubled quote adds one quote and leaves the literal open, so splitting into sections must
  // follow the same rule. In the second section of the third pattern the ';' after b"" is still
  // inside the literal, which gives 5b";c for -5.
  Check({
      {5, "0 \"in\"\"\"", "5 in\""},
      {5, "\"say \"\"\"0\"\"\"\"", "say \"5\""},
      {5, "0\"a\";0\"b\"\";\"c\"", "5a"},
      {-5, "0\"a\";0\"b\"\";\"c\"", "5b\";c"},
      {kAfternoon, "yyyy \"is \"\"y\"\"\"", "2024 is \"y\""},
  });
}

TEST(VbFormat, TextPatterns) {
  // Placeholders fill from the right unless "!" is present; an unused "@" leaves a space and an
  // unused "&" nothing. Six digits in ten places leave the first four blank: "(   )  55-5123".
  // Longer texts are not cut. Width counts characters, not UTF-8 bytes: "été" takes five bytes but
  // still gets two spaces. The second section serves both empty text and Null.
  Check({
      {"abc", "@@@@@", "  abc"},
      {"abc", "!@@@@@", "abc  "},
      {"abcdef", "@@@", "abcdef"},
      {"abcdef", "!@@@", "abcdef"},
      {"abc", "&&&&&", "abc"},
      {"Hello", ">", "HELLO"},
      {"Hello", "<", "hello"},
      {"ab", ">@@@@", "  AB"},
      {"5551234567", "(@@@) @@@-@@@@", "(555) 123-4567"},
      {"555123", "(@@@) @@@-@@@@", "(   )  55-5123"},
      {"555123", "!(@@@) @@@-@@@@", "(555) 123-    "},
      {123, "@@@@@", "  123"},
      {"été", "@@@@@", "  été"},
      {"été", ">", "ÉTÉ"},
      {"", "@@@", "   "},
      {"", "@;\\E\\m\\p\\t\\y", "Empty"},
      {Null, "@;\\N\\o\\n\\e", "None"},
      {Null, "@", ""},
  });
}

TEST_F(VbFormatTest, EmptyPatternWritesAsCStr) {
  Check({
      {Null, "", ""},
      {Variant(), "", ""},
      {1234.5, "", "1234.5"},
      {true, "", "True"},
      {"abc", "", "abc"},
      {FormatTestDT(2024, 1, 1), "", "1/1/2024"},
      {FormatTestDT(2024, 1, 1, 12), "", "1/1/2024 12:00:00 PM"},
      {Date{0.25}, "", "6:00:00 AM"},
  });
}

// A locale whose patterns name each other must not recurse without end.
TEST_F(VbFormatTest, SelfReferringLocalePatterns) {
  Locale locale;
  // "ddddd" itself stands for the short date, so this pattern refers to itself. The inner
  // reference yields nothing, which leaves General Date with just the space and the time.
  locale.shortDate = "ddddd";
  locale.longDate = "dddddd mm";
  SetLocale(locale);
  EXPECT_EQ(Format(kAfternoon, "Short Date"), "");
  EXPECT_NO_THROW(Format(kAfternoon, "Long Date"));
  EXPECT_EQ(Format(kAfternoon, "General Date"), " 2:05:09 PM");
}

TEST(VbFormat, DatesOutsideTheCalendarAreRefused) {
  // Three million days lie beyond the year 9999, whose last day is 2958465. 1e300 doesn't even fit
  // an integer, so the range has to be checked before any conversion to a day count.
  EXPECT_EQ(ErrorOf([] { Format(Date{3e6}, "mm/dd/yyyy"); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Format(1e300, "yyyy"); }), kErrInvalidCall);
}

// The locale's patterns come from the same cache as the caller's; pushing many
// patterns through it must leave every result intact.
TEST_F(VbFormatTest, ManyPatternsInTurn) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i <= 40; ++i) {
      // The length runs from 1 to 12 zeros, so the number patterns keep coming round again: i = 40
      // gives 5 zeros and "00007". The date patterns between them look up the locale's patterns
      // while their own is still in use.
      const std::string zeros(static_cast<size_t>(i % 12 + 1), '0');
      EXPECT_EQ(Format(7, zeros), std::string(zeros.size() - 1, '0') + "7");
      EXPECT_EQ(Format(kAfternoon, i % 2 ? "General Date" : "dddddd ttttt"),
                i % 2 ? "8/5/2024 2:05:09 PM" : "Monday, August 05, 2024 2:05:09 PM");
    }
  }
}

TEST(VbFormat, NumberFunctions) {
  struct NumberCase {
    std::string got, expected;
  };
  // After the digit count come the leading zero, brackets for negatives and grouping, where -1 is
  // on, 0 is off and -2 takes the default. That default brackets negatives for currency but not
  // for plain numbers or percentages.
  const NumberCase cases[] = {
      {FormatNumber(1234.5), "1,234.50"},
      {FormatNumber(-1234.5), "-1,234.50"},
      {FormatNumber("1234.567", 1), "1,234.6"},
      {FormatNumber(0.5, 0), "1"},
      {FormatNumber(0.5, 2, 0), ".50"},
      {FormatNumber(-1234.5, 2, -2, -1), "(1,234.50)"},
      {FormatNumber(1234.5, 2, -2, -2, 0), "1234.50"},
      {FormatNumber(-0.001), "0.00"},
      {FormatCurrency(1234.5), "$1,234.50"},
      {FormatCurrency(-5), "($5.00)"},
      {FormatCurrency(-5, 2, -2, 0), "-$5.00"},
      {FormatCurrency(0.125, 0), "$0"},
      {FormatPercent(0.125), "12.50%"},
      {FormatPercent(-0.125), "-12.50%"},
      {FormatPercent(-0.125, 1, -2, -1), "(12.5%)"},
      {FormatPercent(12.345, 0), "1,235%"},
      {FormatPercent(0.01005), "1.00%"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_EQ(ErrorOf([] { FormatNumber("abc"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { FormatNumber(1, -2); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { FormatCurrency(1, 2, 5); }), kErrInvalidCall);
}

TEST_F(VbFormatTest, FormatDateTimeNamedFormats) {
  // The second argument picks general date, long date, short date, long time or short time, from 0
  // to 4, with 0 as the default. A text is converted to a date first, and without a time it shows
  // the date alone.
  EXPECT_EQ(FormatDateTime(kAfternoon), "8/5/2024 2:05:09 PM");
  EXPECT_EQ(FormatDateTime(kAfternoon, 1), "Monday, August 05, 2024");
  EXPECT_EQ(FormatDateTime(kAfternoon, 2), "8/5/2024");
  EXPECT_EQ(FormatDateTime(kAfternoon, 3), "2:05:09 PM");
  EXPECT_EQ(FormatDateTime(kAfternoon, 4), "14:05");
  EXPECT_EQ(FormatDateTime("12/31/2024"), "12/31/2024");
  EXPECT_EQ(ErrorOf([] { FormatDateTime(kAfternoon, 5); }), kErrInvalidCall);
}

}  // namespace
