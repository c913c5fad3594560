// The language's Format function.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace vb {

// Formats a value with a pattern: named formats ("General Date", "Short
// Date", "Long Date", "Medium Date", "Long Time", "Short Time", "Currency",
// "Fixed", "Standard", "Percent", "General Number", "Scientific", "Yes/No",
// "True/False", "On/Off", "Euro"), user date/time patterns ("mm/dd/yyyy", "dddd",
// "hh:mm AMPM", "ww"...), number patterns ("0.00", "#,##0", "0%", up to four
// ;-separated sections) and text patterns ("@", "!", "<", ">"). A text that
// reads as a number is formatted as that number, under a date pattern too; a
// date pattern reads other texts as dates in the current date order; a text
// that reads as neither is returned as it is.
std::string Format(const Variant& value, std::string_view pattern = {}, int firstDayOfWeek = 1,
                   int firstWeekOfYear = 1);

// FormatNumber, FormatCurrency and FormatPercent: `decimals` -1 is the
// default two; the other three are tri-states, -2 for the default, -1 for
// true and 0 for false (defaults: a leading zero, grouped thousands, and a
// minus sign, except for currency, whose negatives are in parentheses).
// FormatPercent rounds the value times 100 as the double it is.
std::string FormatNumber(const Variant& value, int decimals = -1, int leadingDigit = -2,
                         int parensForNegative = -2, int groupDigits = -2);
std::string FormatCurrency(const Variant& value, int decimals = -1, int leadingDigit = -2,
                           int parensForNegative = -2, int groupDigits = -2);
std::string FormatPercent(const Variant& value, int decimals = -1, int leadingDigit = -2,
                          int parensForNegative = -2, int groupDigits = -2);
// 0 general date, 1 long date, 2 short date, 3 long time, 4 short time (hh:mm).
std::string FormatDateTime(const Variant& value, int namedFormat = 0);

namespace format_detail {
struct Parsed;
}

// A pattern read once, for formatting many values with it (every row of a
// query): Apply gives what Format gives for the same value and pattern.
class FormatPattern {
 public:
  explicit FormatPattern(std::string_view pattern);
  std::string Apply(const Variant& value, int firstDayOfWeek = 1, int firstWeekOfYear = 1) const;
  // Whether Apply reads a text that is no number as a date (a date or time
  // pattern; named date formats included).
  bool ReadsTextsAsDates() const;

 private:
  std::shared_ptr<const format_detail::Parsed> parsed_;  // null for the empty pattern
};

}  // namespace vb
