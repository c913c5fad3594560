// The parsed form of Format patterns, shared by the pattern reader and the
// formatter. Internal to src/vb.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vb::format_detail {

// What a section formats: every section of a pattern has the kind of its
// first non-empty section.
enum class Kind : uint8_t { Number, Date, Text };

// Date tokens; ShortDate, LongDate, LongTime and GeneralDate expand to the
// locale's patterns when shown.
enum class DT : uint8_t {
  Literal,
  Day,
  Day2,
  DayAbbr,
  DayName,
  ShortDate,
  LongDate,
  Weekday,
  Week,
  Month,
  Month2,
  MonthAbbr,
  MonthName,
  Quarter,
  DayOfYear,
  Year2,
  Year4,
  Hour,
  Hour2,
  Minute,
  Minute2,
  Second,
  Second2,
  LongTime,
  AmPm,
  GeneralDate,
};

struct DateToken {
  DT kind;
  std::string text;  // a literal, or the morning designator
  std::string pm;    // the afternoon designator
};

// Digit placeholders and text of a number section, split into the integer
// part, the decimals and the exponent.
struct NumToken {
  enum K : uint8_t { Zero, Hash, Literal, Comma } k;
  std::string text;
};

struct NumberSection {
  std::vector<NumToken> intPart, fracPart, expPart;
  bool hasPoint = false, grouping = false, scientific = false, expPlus = false;
  char expLetter = 'E';
  int intPlaceholders = 0, minIntDigits = 0, fracPlaceholders = 0;
  int expPlaceholders = 0, expMinDigits = 0;
  int shift = 0;  // powers of ten from % (+2 each) and scaling commas (-3 each)
};

struct TextToken {
  bool placeholder;  // '@' or '&'
  bool fill;         // '@' shows a space where no character is left
  std::string text;
};

struct TextSection {
  std::vector<TextToken> tokens;
  int placeholders = 0;
  bool leftToRight = false;
  int letterCase = 0;  // -1 lower, 1 upper
};

struct Section {
  Kind kind = Kind::Number;
  bool empty = true;
  bool twelveHour = false;
  std::vector<DateToken> date;
  NumberSection number;
  TextSection text;
};

// Named formats that aren't patterns.
enum class Special : uint8_t { None, GeneralNumber, Percent, YesNo, TrueFalse, OnOff };

struct Parsed {
  std::string pattern;
  Special special = Special::None;
  std::vector<Section> sections;
};

// The parsed pattern, from a small per-thread cache: the database layer
// formats every row of a query with the same pattern.
std::shared_ptr<const Parsed> Lookup(std::string_view pattern);

}  // namespace vb::format_detail
