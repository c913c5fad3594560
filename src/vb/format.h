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
// "True/False", "On/Off"), user date/time patterns ("mm/dd/yyyy", "dddd",
// "hh:mm AMPM", "ww"...), number patterns ("0.00", "#,##0", "0%", up to four
// ;-separated sections) and text patterns ("@", "!", "<", ">"). A text given
// to a date pattern is first read as a date in the current date order; a text
// that reads as neither a date nor a number is returned as it is.
std::string Format(const Variant& value, std::string_view pattern = {}, int firstDayOfWeek = 1,
                   int firstWeekOfYear = 1);

namespace format_detail {
struct Parsed;
}

// A pattern read once, for formatting many values with it (every row of a
// query): Apply gives what Format gives for the same value and pattern.
class FormatPattern {
 public:
  explicit FormatPattern(std::string_view pattern);
  std::string Apply(const Variant& value, int firstDayOfWeek = 1, int firstWeekOfYear = 1) const;

 private:
  std::shared_ptr<const format_detail::Parsed> parsed_;  // null for the empty pattern
};

}  // namespace vb
