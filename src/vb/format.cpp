// The Format function: renders a value with a parsed pattern (see
// format_pattern.h), choosing among the positive, negative, zero and Null
// sections. Numbers are formatted from their 15-digit decimal form, so 2.675
// rounds to 2.68 as a reader of the value expects.
#include "vb/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format_pattern.h"
#include "vb/strings.h"
#include "vb/variant_internal.h"

namespace vb {
namespace {

using namespace format_detail;

// --- Values ---

// A non-negative number with leading zeros up to minDigits.
void AppendInt(std::string& out, int value, int minDigits = 1) {
  char buf[16];
  char* p = std::end(buf);
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (std::end(buf) - p < minDigits) *--p = '0';
  out.append(p, std::end(buf));
}

// --- Dates ---

void RenderDate(const Section& sec, Date d, int fdow, int fwoy, std::string& out);

// Renders one of the locale's patterns. A locale pattern that names a locale
// pattern itself ("ddddd" as the short date) would recurse without end, so
// such nesting stops at the second level.
void RenderLocalePattern(const std::string& pattern, Date d, int fdow, int fwoy, std::string& out) {
  thread_local int depth = 0;
  if (depth >= 2) return;
  struct Nest {
    Nest() { ++depth; }
    ~Nest() { --depth; }
  } nest;
  const auto parsed = Lookup(pattern);
  if (!parsed->sections.empty() && parsed->sections[0].kind == Kind::Date)
    RenderDate(parsed->sections[0], d, fdow, fwoy, out);
}

void RenderGeneralDate(Date d, std::string& out) {
  const DateParts p = SplitDate(d);
  const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
  const bool hasDate = std::trunc(d.serial) != 0;
  const Locale& locale = CurrentLocale();
  if (hasDate) RenderLocalePattern(locale.shortDate, d, 1, 1, out);
  if (hasDate && hasTime) out += ' ';
  if (hasTime || !hasDate) RenderLocalePattern(locale.longTime, d, 1, 1, out);
}

void RenderDate(const Section& sec, Date d, int fdow, int fwoy, std::string& out) {
  const DateParts p = SplitDate(d);
  const Locale& locale = CurrentLocale();
  for (const DateToken& t : sec.date) {
    switch (t.kind) {
      case DT::Literal:
        out += t.text;
        break;
      case DT::Day:
        AppendInt(out, p.day);
        break;
      case DT::Day2:
        AppendInt(out, p.day, 2);
        break;
      case DT::DayAbbr:
      case DT::DayName:
        out += WeekdayName(Weekday(d), t.kind == DT::DayAbbr);
        break;
      case DT::ShortDate:
        RenderLocalePattern(locale.shortDate, d, fdow, fwoy, out);
        break;
      case DT::LongDate:
        RenderLocalePattern(locale.longDate, d, fdow, fwoy, out);
        break;
      case DT::LongTime:
        RenderLocalePattern(locale.longTime, d, fdow, fwoy, out);
        break;
      case DT::GeneralDate:
        RenderGeneralDate(d, out);
        break;
      case DT::Weekday:
        AppendInt(out, Weekday(d, fdow));
        break;
      case DT::Week:
        AppendInt(out, DatePart("ww", d, fdow, fwoy));
        break;
      case DT::Month:
        AppendInt(out, p.month);
        break;
      case DT::Month2:
        AppendInt(out, p.month, 2);
        break;
      case DT::MonthAbbr:
      case DT::MonthName:
        out += MonthName(p.month, t.kind == DT::MonthAbbr);
        break;
      case DT::Quarter:
        AppendInt(out, (p.month - 1) / 3 + 1);
        break;
      case DT::DayOfYear:
        AppendInt(out, DatePart("y", d));
        break;
      case DT::Year2:
        AppendInt(out, p.year % 100, 2);
        break;
      case DT::Year4:
        AppendInt(out, p.year);
        break;
      case DT::Hour:
      case DT::Hour2: {
        int h = p.hour;
        if (sec.twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        AppendInt(out, h, t.kind == DT::Hour2 ? 2 : 1);
        break;
      }
      case DT::Minute:
        AppendInt(out, p.minute);
        break;
      case DT::Minute2:
        AppendInt(out, p.minute, 2);
        break;
      case DT::Second:
        AppendInt(out, p.second);
        break;
      case DT::Second2:
        AppendInt(out, p.second, 2);
        break;
      case DT::AmPm:
        out += p.hour < 12 ? t.text : t.pm;
        break;
    }
  }
}

// --- Numbers ---

// A non-negative finite number as up to 15 significant decimal digits:
// value = 0.d1d2d3... * 10^(exp + 1), i.e. d1 is the digit of 10^exp.
struct Decimal {
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exp = 0;
};

Decimal ToDecimal(double x) {
  Decimal dec;
  if (x == 0) return dec;
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  *res.ptr = '\0';
  dec.digits.reserve(16);
  dec.digits += buf[0];
  const char* p = buf + 2;
  while (*p != 'e') dec.digits += *p++;
  dec.exp = std::atoi(p + 1);
  while (!dec.digits.empty() && dec.digits.back() == '0') dec.digits.pop_back();
  return dec;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundDigits(Decimal& dec, int keep) {
  if (keep >= static_cast<int>(dec.digits.size())) return;
  if (keep < 0) {
    dec.digits.clear();
    return;
  }
  const bool up = dec.digits[static_cast<size_t>(keep)] >= '5';
  dec.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && dec.digits[static_cast<size_t>(i)] == '9')
      dec.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++dec.digits[static_cast<size_t>(i)];
    } else {
      dec.digits.insert(dec.digits.begin(), '1');
      ++dec.exp;
    }
  }
  while (!dec.digits.empty() && dec.digits.back() == '0') dec.digits.pop_back();
}

char DigitAt(const Decimal& dec, int pos) {  // pos 0 is the digit of 10^exp
  return pos >= 0 && pos < static_cast<int>(dec.digits.size())
             ? dec.digits[static_cast<size_t>(pos)]
             : '0';
}

// Digits right to left into the placeholders; the leftmost placeholder takes
// every digit that has no placeholder of its own.
void EmitDigits(const std::vector<NumToken>& toks, int placeholders, std::string_view digits,
                bool grouping, std::string& out) {
  const int len = static_cast<int>(digits.size());
  auto emit = [&](int i) {
    out += digits[static_cast<size_t>(i)];
    if (grouping && i + 1 < len && (len - 1 - i) % 3 == 0) out += ',';
  };
  int k = 0;
  for (const NumToken& t : toks) {
    if (t.k == NumToken::Literal) {
      out += t.text;
      continue;
    }
    if (k == 0) {
      for (int i = 0; i <= len - placeholders; ++i) emit(i);
    } else if (const int i = len - placeholders + k; i >= 0) {
      emit(i);
    }
    ++k;
  }
  if (placeholders == 0)
    for (int i = 0; i < len; ++i) emit(i);
}

// Formats |x| with a number section; `zero` tells whether it showed as zero.
std::string RenderNumber(const NumberSection& num, double x, bool& zero) {
  Decimal dec = ToDecimal(std::fabs(x));
  if (!dec.digits.empty()) dec.exp += num.shift;
  const int decimals = num.fracPlaceholders;
  std::string intDigits, frac;
  int exponent = 0;
  if (num.scientific) {
    const int lead = std::max(1, num.minIntDigits);
    RoundDigits(dec, lead + decimals);
    if (!dec.digits.empty()) exponent = dec.exp - (lead - 1);
    for (int i = 0; i < lead; ++i) intDigits += DigitAt(dec, i);
    for (int i = 0; i < decimals; ++i) frac += DigitAt(dec, lead + i);
    const size_t nz = intDigits.find_first_not_of('0');
    intDigits.erase(0, nz == std::string::npos ? intDigits.size() : nz);
  } else {
    RoundDigits(dec, dec.exp + 1 + decimals);
    for (int i = 0; i <= dec.exp && !dec.digits.empty(); ++i) intDigits += DigitAt(dec, i);
    for (int i = 0; i < decimals; ++i) frac += DigitAt(dec, dec.exp + 1 + i);
  }
  zero = dec.digits.empty();
  if (static_cast<int>(intDigits.size()) < num.minIntDigits)
    intDigits.insert(0, static_cast<size_t>(num.minIntDigits) - intDigits.size(), '0');

  std::string out;
  out.reserve(intDigits.size() + decimals + 8);
  EmitDigits(num.intPart, num.intPlaceholders, intDigits, num.grouping, out);
  if (num.hasPoint) out += '.';
  // Trailing zeros under '#' placeholders are left out.
  int shown = decimals;
  {
    int idx = static_cast<int>(num.fracPart.size());
    int pos = decimals;
    while (pos > 0 && idx > 0) {
      const NumToken& t = num.fracPart[static_cast<size_t>(--idx)];
      if (t.k == NumToken::Literal) continue;
      if (t.k != NumToken::Hash || frac[static_cast<size_t>(pos - 1)] != '0') break;
      shown = --pos;
    }
  }
  int k = 0;
  for (const NumToken& t : num.fracPart) {
    if (t.k == NumToken::Literal) {
      out += t.text;
    } else {
      if (k < shown) out += frac[static_cast<size_t>(k)];
      ++k;
    }
  }
  if (num.scientific) {
    out += num.expLetter;
    if (exponent < 0) {
      out += '-';
    } else if (num.expPlus) {
      out += '+';
    }
    std::string e = std::to_string(std::abs(exponent));
    if (e == "0" && num.expMinDigits == 0) e.clear();
    if (static_cast<int>(e.size()) < num.expMinDigits)
      e.insert(0, static_cast<size_t>(num.expMinDigits) - e.size(), '0');
    EmitDigits(num.expPart, num.expPlaceholders, e, false, out);
  }
  return out;
}

// --- Texts ---

std::string RenderText(const TextSection& sec, std::string_view value) {
  std::string s = sec.letterCase > 0   ? UCase(value)
                  : sec.letterCase < 0 ? LCase(value)
                                       : std::string(value);
  std::vector<size_t> starts;  // byte offset of each character, plus the end
  starts.reserve(s.size() + 1);
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  const int len = static_cast<int>(starts.size());
  starts.push_back(s.size());
  auto chars = [&](int from, int to, std::string& out) {  // characters [from, to)
    if (from < to)
      out.append(s, starts[static_cast<size_t>(from)],
                 starts[static_cast<size_t>(to)] - starts[static_cast<size_t>(from)]);
  };

  std::string out;
  out.reserve(s.size() + 8);
  const int n = sec.placeholders;
  int k = 0;
  for (const TextToken& t : sec.tokens) {
    if (!t.placeholder) {
      out += t.text;
      continue;
    }
    int at;
    if (sec.leftToRight) {
      at = k;
    } else {
      at = len - n + k;
      if (k == 0 && at > 0) {
        chars(0, at, out);
      }
    }
    if (at >= 0 && at < len) {
      chars(at, at + 1, out);
    } else if (t.fill) {
      out += ' ';
    }
    if (sec.leftToRight && k == n - 1 && len > n) chars(n, len, out);
    ++k;
  }
  if (n == 0) out += s;
  return out;
}

// --- Dispatch ---

// Format without a pattern: the text CStr gives, a date as "General Date",
// and "" for Null.
std::string General(const Variant& v) {
  if (v.isNull()) return {};
  if (v.isDate()) {
    std::string out;
    RenderGeneralDate(v.asDate(), out);
    return out;
  }
  return CStr(v);
}

std::string RenderSection(const Section& sec, double x, int fdow, int fwoy, bool& zero) {
  zero = false;
  switch (sec.kind) {
    case Kind::Date: {
      std::string out;
      RenderDate(sec, Date{x}, fdow, fwoy, out);
      return out;
    }
    case Kind::Text:
      return RenderText(sec.text, NumberToString(x));
    case Kind::Number:
      break;
  }
  return RenderNumber(sec.number, x, zero);
}

std::string FormatParsedNumber(const Parsed& p, double x, int fdow, int fwoy) {
  if (!std::isfinite(x)) throw Error(kErrInvalidCall);
  const auto& secs = p.sections;
  auto has = [&](size_t i) { return secs.size() > i && !secs[i].empty; };
  bool zero = false;
  if (x < 0) {
    const bool own = has(1);
    const Section& sec = own ? secs[1] : secs[0];
    std::string out =
        RenderSection(sec, sec.kind == Kind::Date ? x : (own ? -x : x), fdow, fwoy, zero);
    // A negative number that rounds away to nothing is shown as zero, never "-0".
    if (!zero) {
      if (!own && sec.kind == Kind::Number) out.insert(0, 1, '-');
      return out;
    }
    x = 0;
  }
  if (x == 0 && has(2)) return RenderSection(secs[2], 0, fdow, fwoy, zero);
  return RenderSection(secs[0], x, fdow, fwoy, zero);
}

// x rounded to `decimals` places, half away from zero, from its exact binary
// value rather than from its 15-digit decimal text: 0.01005 * 100 is a shade
// under 1.005 and rounds to 1.00.
double RoundFromBinary(double x, int decimals) {
  if (!std::isfinite(x)) throw Error(kErrInvalidCall);
  char buf[400];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, decimals + 25);
  if (res.ec != std::errc()) return x;
  std::string digits(buf, res.ptr);
  const size_t point = digits.find('.');
  const size_t cut = point + 1 + static_cast<size_t>(decimals);
  const bool up = digits[cut] >= '5';
  digits.resize(cut);
  double r = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), r);
  if (up) r += std::pow(10.0, -decimals);
  // The sum is read back through its decimal text so that it carries no
  // binary remainder into the pattern's own rounding.
  r = std::stod(NumberToString(r));
  return x < 0 ? -r : r;
}

// x as a percentage with a number pattern: x * 100 rounded from the double.
std::string PercentText(double x, int decimals, std::string_view pattern) {
  return Format(Variant(RoundFromBinary(x * 100, decimals)), pattern) + "%";
}

// The number a text reads as, as IsNumeric and CDbl read it; nullopt when it
// reads as none.
std::optional<double> NumberInText(const std::string& s) {
  double d;
  if (detail::ParseNumericText(s, d) && !std::isinf(d)) return d;
  return std::nullopt;
}

std::string FormatSpecial(Special special, const Variant& value) {
  if (value.isNull()) return {};
  double x;
  if (value.isString()) {
    const std::optional<double> n = NumberInText(value.asString());
    if (!n) return value.asString();
    x = *n;
  } else {
    x = CDbl(value);
  }
  switch (special) {
    case Special::GeneralNumber:
      return value.type() == VarType::Single ? NumberToString(x, 7) : NumberToString(x);
    case Special::Percent:
      return PercentText(x, 2, "0.00");
    case Special::YesNo:
      return x != 0 ? "Yes" : "No";
    case Special::TrueFalse:
      return x != 0 ? "True" : "False";
    case Special::OnOff:
      return x != 0 ? "On" : "Off";
    case Special::None:
      break;
  }
  return {};
}

// Format with a pattern read already.
std::string FormatParsed(const Parsed& parsed, const Variant& value, int firstDayOfWeek,
                         int firstWeekOfYear) {
  if (parsed.special != Special::None) return FormatSpecial(parsed.special, value);
  const auto& secs = parsed.sections;
  const Section& first = secs[0];

  if (first.kind == Kind::Text) {
    // A second section is for Null and empty texts.
    const bool blank =
        value.isNull() || value.isEmpty() || (value.isString() && value.asString().empty());
    if (blank && secs.size() > 1) return RenderText(secs[1].text, {});
    if (value.isNull()) return {};
    return RenderText(first.text, General(value));
  }
  if (value.isNull()) {
    if (secs.size() < 4) return {};
    bool zero = false;
    return RenderSection(secs[3], 0, firstDayOfWeek, firstWeekOfYear, zero);
  }
  double x;
  if (value.isString()) {
    const std::string& s = value.asString();
    // A text that reads as a number is that number of days, even under a
    // date pattern ("3.9" is 1 January 1900 21:36); other texts are read
    // as dates there.
    std::optional<Date> d;
    if (const std::optional<double> n = NumberInText(s)) {
      x = *n;
    } else if (first.kind == Kind::Date && (d = ParseDate(s))) {
      x = d->serial;
    } else {
      return s;
    }
  } else {
    x = CDbl(value);
  }
  return FormatParsedNumber(parsed, x, firstDayOfWeek, firstWeekOfYear);
}

}  // namespace

std::string Format(const Variant& value, std::string_view pattern, int firstDayOfWeek,
                   int firstWeekOfYear) {
  if (pattern.empty()) return General(value);
  return FormatParsed(*Lookup(pattern), value, firstDayOfWeek, firstWeekOfYear);
}

namespace {

// A tri-state argument: -2 (use the default), -1 (true) or 0 (false).
bool TriState(int value, bool fallback) {
  if (value == -2) return fallback;
  if (value == -1) return true;
  if (value == 0) return false;
  throw Error(kErrInvalidCall);
}

// The number pattern of FormatNumber and its kin: `prefix` before the
// digits, the negative in parentheses or after a minus sign.
std::string NumberFunctionPattern(std::string_view prefix, int decimals, int leadingDigit,
                                  int parensForNegative, int groupDigits, bool parensByDefault) {
  if (decimals == -1) decimals = 2;
  if (decimals < 0 || decimals > 99) throw Error(kErrInvalidCall);
  std::string digits = TriState(groupDigits, true) ? "#,##" : "#";
  digits += TriState(leadingDigit, true) ? "0" : "#";
  if (decimals > 0) digits += "." + std::string(static_cast<size_t>(decimals), '0');
  const std::string body = std::string(prefix) + digits;
  return body + (TriState(parensForNegative, parensByDefault) ? ";(" + body + ")" : ";-" + body);
}

double NumberArgument(const Variant& v) {
  if (v.isString() && !IsNumeric(v)) throw Error(kErrTypeMismatch);
  return CDbl(v);
}

}  // namespace

std::string FormatNumber(const Variant& value, int decimals, int leadingDigit,
                         int parensForNegative, int groupDigits) {
  return Format(
      Variant(NumberArgument(value)),
      NumberFunctionPattern("", decimals, leadingDigit, parensForNegative, groupDigits, false));
}

std::string FormatCurrency(const Variant& value, int decimals, int leadingDigit,
                           int parensForNegative, int groupDigits) {
  return Format(
      Variant(NumberArgument(value)),
      NumberFunctionPattern("$", decimals, leadingDigit, parensForNegative, groupDigits, true));
}

std::string FormatPercent(const Variant& value, int decimals, int leadingDigit,
                          int parensForNegative, int groupDigits) {
  const std::string pattern =
      NumberFunctionPattern("", decimals, leadingDigit, parensForNegative, groupDigits, false);
  const double x = NumberArgument(value);
  std::string text = PercentText(x, decimals == -1 ? 2 : decimals, pattern);
  // The sign's parentheses close after the percent sign.
  if (text.size() > 2 && text.front() == '(' && text[text.size() - 2] == ')')
    text = text.substr(0, text.size() - 2) + "%)";
  return text;
}

std::string FormatDateTime(const Variant& value, int namedFormat) {
  static constexpr std::string_view kNames[] = {"General Date", "Long Date", "Short Date",
                                                "Long Time", "Short Time"};
  if (namedFormat < 0 || namedFormat > 4) throw Error(kErrInvalidCall);
  return Format(Variant(CDate(value)), kNames[namedFormat]);
}

FormatPattern::FormatPattern(std::string_view pattern)
    : parsed_(pattern.empty() ? nullptr : Lookup(pattern)) {}

std::string FormatPattern::Apply(const Variant& value, int firstDayOfWeek,
                                 int firstWeekOfYear) const {
  if (!parsed_) return General(value);
  return FormatParsed(*parsed_, value, firstDayOfWeek, firstWeekOfYear);
}

bool FormatPattern::ReadsTextsAsDates() const {
  return parsed_ && parsed_->special == format_detail::Special::None &&
         !parsed_->sections.empty() && parsed_->sections[0].kind == format_detail::Kind::Date;
}

}  // namespace vb
