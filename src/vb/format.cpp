// The Format function: named formats, and user patterns of up to four
// ;-separated sections (positive, negative, zero, Null) whose kind - date,
// number or text - is set by the first placeholder a section holds.
//
// Patterns are parsed once into token lists and kept in a small per-thread
// cache, since the database layer formats every row of a query with the same
// pattern. Numbers are formatted from their 15-digit decimal form, so 2.675
// rounds to 2.68 as a reader of the value expects.
#include "vb/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace vb {
namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool HasNoCase(std::string_view s, size_t i, std::string_view lit) {
  return i + lit.size() <= s.size() && EqualsNoCaseAscii(s.substr(i, lit.size()), lit);
}

size_t RunLength(std::string_view s, size_t i, char lower) {
  size_t n = 0;
  while (i + n < s.size() && Lower(s[i + n]) == lower) ++n;
  return n;
}

// --- Pattern model ---

enum class Kind : uint8_t { Number, Date, Text };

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

enum class Special : uint8_t { None, GeneralNumber, YesNo, TrueFalse, OnOff };

struct Parsed {
  std::string pattern;
  Special special = Special::None;
  std::vector<Section> sections;
};

// Reads one literal at s[i] (quoted text, a backslash escape or a plain
// character, whole UTF-8 sequences kept together); advances i.
std::string_view ReadLiteral(std::string_view s, size_t& i) {
  if (s[i] == '"') {
    const size_t start = i + 1;
    size_t end = s.find('"', start);
    if (end == std::string_view::npos) end = s.size();
    i = end < s.size() ? end + 1 : end;
    return s.substr(start, end - start);
  }
  if (s[i] == '\\') {
    ++i;
    if (i >= s.size()) return {};
  }
  const size_t start = i;
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return s.substr(start, i - start);
}

bool IsAmPmAt(std::string_view s, size_t i) {
  return HasNoCase(s, i, "am/pm") || HasNoCase(s, i, "ampm") || HasNoCase(s, i, "a/p");
}

// Character placeholders make a text section and digit placeholders a number
// section, whatever letters stand around them as text ("0,000 Bytes"); a
// section with neither is a date section when it holds a date token.
Kind ClassifySection(std::string_view s) {
  bool digits = false, date = false, textOnly = false;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"' || c == '\\') {
      ReadLiteral(s, i);
      continue;
    }
    switch (Lower(c)) {
      case '@':
      case '&':
        return Kind::Text;
      case '0':
      case '#':
        digits = true;
        break;
      case 'd':
      case 'm':
      case 'y':
      case 'h':
      case 'n':
      case 's':
      case 'w':
      case 'q':
      case 'c':
        date = true;
        break;
      case 't':
        date |= RunLength(s, i, 't') >= 5;
        break;
      case 'a':
        date |= IsAmPmAt(s, i);
        break;
      case '<':
      case '>':
      case '!':
        textOnly = true;
        break;
      default:
        break;
    }
    ++i;
  }
  if (digits) return Kind::Number;
  if (date) return Kind::Date;
  return textOnly ? Kind::Text : Kind::Number;
}

void AddDateLiteral(std::vector<DateToken>& toks, std::string_view text) {
  if (text.empty()) return;
  if (!toks.empty() && toks.back().kind == DT::Literal) {
    toks.back().text.append(text);
  } else {
    toks.push_back({DT::Literal, std::string(text), {}});
  }
}

void ParseDateSection(std::string_view s, Section& sec) {
  auto& toks = sec.date;
  bool afterHour = false;  // m and mm read as minutes right after an hour
  auto add = [&](DT kind) {
    toks.push_back({kind, {}, {}});
    afterHour = kind == DT::Hour || kind == DT::Hour2;
  };
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    const char l = Lower(c);
    if (c == '"' || c == '\\') {
      AddDateLiteral(toks, ReadLiteral(s, i));
      continue;
    }
    if (l == 'a' && IsAmPmAt(s, i)) {
      sec.twelveHour = true;
      if (HasNoCase(s, i, "am/pm")) {
        toks.push_back({DT::AmPm, std::string(s.substr(i, 2)), std::string(s.substr(i + 3, 2))});
        i += 5;
      } else if (HasNoCase(s, i, "ampm")) {
        toks.push_back({DT::AmPm, "AM", "PM"});
        i += 4;
      } else {
        toks.push_back({DT::AmPm, std::string(1, s[i]), std::string(1, s[i + 2])});
        i += 3;
      }
      continue;
    }
    size_t run = 0;
    switch (l) {
      case 'd': {
        run = std::min<size_t>(RunLength(s, i, 'd'), 6);
        static constexpr DT kDays[] = {DT::Day,     DT::Day2,      DT::DayAbbr,
                                       DT::DayName, DT::ShortDate, DT::LongDate};
        add(kDays[run - 1]);
        break;
      }
      case 'w':
        run = std::min<size_t>(RunLength(s, i, 'w'), 2);
        add(run == 1 ? DT::Weekday : DT::Week);
        break;
      case 'm':
        run = std::min<size_t>(RunLength(s, i, 'm'), 4);
        if (run <= 2 && afterHour) {
          add(run == 1 ? DT::Minute : DT::Minute2);
        } else {
          static constexpr DT kMonths[] = {DT::Month, DT::Month2, DT::MonthAbbr, DT::MonthName};
          add(kMonths[run - 1]);
        }
        break;
      case 'q':
        run = 1;
        add(DT::Quarter);
        break;
      case 'y':
        run = RunLength(s, i, 'y');
        run = run >= 4 ? 4 : run >= 2 ? 2 : 1;
        add(run == 4 ? DT::Year4 : run == 2 ? DT::Year2 : DT::DayOfYear);
        break;
      case 'h':
        run = std::min<size_t>(RunLength(s, i, 'h'), 2);
        add(run == 1 ? DT::Hour : DT::Hour2);
        break;
      case 'n':
        run = std::min<size_t>(RunLength(s, i, 'n'), 2);
        add(run == 1 ? DT::Minute : DT::Minute2);
        break;
      case 's':
        run = std::min<size_t>(RunLength(s, i, 's'), 2);
        add(run == 1 ? DT::Second : DT::Second2);
        break;
      case 'c':
        run = 1;
        add(DT::GeneralDate);
        break;
      case 't':
        if (RunLength(s, i, 't') >= 5) {
          run = 5;
          add(DT::LongTime);
        }
        break;
      default:
        break;
    }
    if (run > 0) {
      i += run;
    } else {
      AddDateLiteral(toks, ReadLiteral(s, i));
    }
  }
}

void AddNumLiteral(std::vector<NumToken>& toks, std::string_view text) {
  if (text.empty()) return;
  if (!toks.empty() && toks.back().k == NumToken::Literal) {
    toks.back().text.append(text);
  } else {
    toks.push_back({NumToken::Literal, std::string(text)});
  }
}

void ParseNumberSection(std::string_view s, NumberSection& num) {
  enum { Int, Frac, Exp } region = Int;
  auto part = [&]() -> std::vector<NumToken>& {
    return region == Int ? num.intPart : region == Frac ? num.fracPart : num.expPart;
  };
  int percent = 0;
  int fracCommas = 0;  // commas after the last decimal placeholder scale too
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '0' || c == '#') {
      part().push_back({c == '0' ? NumToken::Zero : NumToken::Hash, {}});
      if (region == Frac) fracCommas = 0;
      ++i;
    } else if (c == '.' && region == Int) {
      num.hasPoint = true;
      region = Frac;
      ++i;
    } else if (c == ',') {
      if (region == Int) num.intPart.push_back({NumToken::Comma, {}});
      if (region == Frac) ++fracCommas;
      ++i;
    } else if (c == '%') {
      ++percent;
      AddNumLiteral(part(), "%");
      ++i;
    } else if ((c == 'E' || c == 'e') && region != Exp && i + 1 < s.size() &&
               (s[i + 1] == '+' || s[i + 1] == '-')) {
      num.scientific = true;
      num.expLetter = c;
      num.expPlus = s[i + 1] == '+';
      region = Exp;
      i += 2;
    } else {
      AddNumLiteral(part(), ReadLiteral(s, i));
    }
  }

  // A comma between digit placeholders groups thousands; commas after the
  // last integer placeholder divide by a thousand each; others are text.
  std::vector<NumToken> ints;
  ints.reserve(num.intPart.size());
  int scale = fracCommas;
  for (size_t k = 0; k < num.intPart.size(); ++k) {
    NumToken& t = num.intPart[k];
    if (t.k != NumToken::Comma) {
      ints.push_back(std::move(t));
      continue;
    }
    bool before = false, after = false;
    for (size_t j = 0; j < k; ++j)
      before |= num.intPart[j].k == NumToken::Zero || num.intPart[j].k == NumToken::Hash;
    for (size_t j = k + 1; j < num.intPart.size(); ++j)
      after |= num.intPart[j].k == NumToken::Zero || num.intPart[j].k == NumToken::Hash;
    if (before && after) {
      num.grouping = true;
    } else if (before) {
      ++scale;
    } else {
      AddNumLiteral(ints, ",");
    }
  }
  num.intPart = std::move(ints);
  num.shift = 2 * percent - 3 * scale;

  auto count = [](const std::vector<NumToken>& toks, int& placeholders, int& mandatory) {
    placeholders = 0;
    mandatory = 0;
    bool seenZero = false;
    for (const NumToken& t : toks) {
      if (t.k != NumToken::Zero && t.k != NumToken::Hash) continue;
      ++placeholders;
      seenZero |= t.k == NumToken::Zero;
      if (seenZero) ++mandatory;
    }
  };
  int unused = 0;
  count(num.intPart, num.intPlaceholders, num.minIntDigits);
  count(num.fracPart, num.fracPlaceholders, unused);
  count(num.expPart, num.expPlaceholders, num.expMinDigits);
}

void ParseTextSection(std::string_view s, TextSection& text) {
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '@' || c == '&') {
      text.tokens.push_back({true, c == '@', {}});
      ++text.placeholders;
      ++i;
    } else if (c == '<' || c == '>') {
      text.letterCase = c == '<' ? -1 : 1;
      ++i;
    } else if (c == '!') {
      text.leftToRight = true;
      ++i;
    } else {
      const std::string_view lit = ReadLiteral(s, i);
      if (lit.empty()) continue;
      if (!text.tokens.empty() && !text.tokens.back().placeholder) {
        text.tokens.back().text.append(lit);
      } else {
        text.tokens.push_back({false, false, std::string(lit)});
      }
    }
  }
}

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '"' || s[i] == '\\') {
      ReadLiteral(s, i);
    } else if (s[i] == ';') {
      out.push_back(s.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  out.push_back(s.substr(start));
  return out;
}

// The named formats that are patterns in disguise; the locale-dependent ones
// expand when they are shown, so a change of locale needs no new parse.
std::string_view NamedPattern(std::string_view name, Special& special) {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"General Date", "c"},
      {"Long Date", "dddddd"},
      {"Medium Date", "dd-mmm-yy"},
      {"Short Date", "ddddd"},
      {"Long Time", "ttttt"},
      {"Medium Time", "hh:mm AMPM"},
      {"Short Time", "hh:mm"},
      {"Currency", "$#,##0.00;($#,##0.00)"},
      {"Fixed", "0.00"},
      {"Standard", "#,##0.00"},
      {"Percent", "0.00%"},
      {"Scientific", "0.00E+00"},
  };
  for (const auto& [n, p] : kNamed)
    if (EqualsNoCaseAscii(name, n)) return p;
  static constexpr std::pair<std::string_view, Special> kSpecial[] = {
      {"General Number", Special::GeneralNumber},
      {"Yes/No", Special::YesNo},
      {"True/False", Special::TrueFalse},
      {"On/Off", Special::OnOff},
  };
  for (const auto& [n, sp] : kSpecial)
    if (EqualsNoCaseAscii(name, n)) special = sp;
  return name;
}

std::shared_ptr<const Parsed> ParsePattern(std::string_view pattern) {
  auto parsed = std::make_shared<Parsed>();
  parsed->pattern = std::string(pattern);
  const std::string_view body = NamedPattern(pattern, parsed->special);
  if (parsed->special != Special::None) return parsed;
  // Every section is read as the kind of the first one that isn't empty, so
  // "@;\N\o\n\e" keeps a text section for Null and "0;;;\N\o\n\e" a number one.
  const std::vector<std::string_view> texts = SplitSections(body);
  Kind kind = Kind::Number;
  for (std::string_view text : texts) {
    if (!text.empty()) {
      kind = ClassifySection(text);
      break;
    }
  }
  for (std::string_view text : texts) {
    Section& sec = parsed->sections.emplace_back();
    sec.empty = text.empty();
    sec.kind = kind;
    switch (sec.kind) {
      case Kind::Date:
        ParseDateSection(text, sec);
        break;
      case Kind::Number:
        ParseNumberSection(text, sec.number);
        break;
      case Kind::Text:
        ParseTextSection(text, sec.text);
        break;
    }
  }
  return parsed;
}

std::shared_ptr<const Parsed> Lookup(std::string_view pattern) {
  struct Cache {
    std::array<std::shared_ptr<const Parsed>, 16> entries;
    size_t next = 0;
  };
  thread_local Cache cache;
  for (const auto& e : cache.entries)
    if (e && e->pattern == pattern) return e;
  auto parsed = ParsePattern(pattern);
  cache.entries[cache.next] = parsed;
  cache.next = (cache.next + 1) % cache.entries.size();
  return parsed;
}

// --- Values ---

double NumericValue(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return 0;
    case VarType::Boolean:
      return v.asBool() ? -1 : 0;
    case VarType::Integer:
      return v.asInteger();
    case VarType::Long:
      return v.asLong();
    case VarType::Single:
      return v.asSingle();
    case VarType::Double:
      return v.asDouble();
    case VarType::Currency:
      return v.asCurrency().ToDouble();
    case VarType::Date:
      return v.asDate().serial;
    default:
      return CDbl(v);
  }
}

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

std::string FormatNumber(const Parsed& p, double x, int fdow, int fwoy) {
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

std::string FormatSpecial(Special special, const Variant& value) {
  if (value.isNull()) return {};
  double x;
  if (value.isString()) {
    if (!IsNumeric(value)) return value.asString();
    x = CDbl(value);
  } else {
    x = NumericValue(value);
  }
  switch (special) {
    case Special::GeneralNumber:
      return value.type() == VarType::Single ? NumberToString(x, 7) : NumberToString(x);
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

}  // namespace

std::string Format(const Variant& value, std::string_view pattern, int firstDayOfWeek,
                   int firstWeekOfYear) {
  if (pattern.empty()) return General(value);
  const auto parsed = Lookup(pattern);
  if (parsed->special != Special::None) return FormatSpecial(parsed->special, value);
  const auto& secs = parsed->sections;
  const Section& first = secs[0];

  if (first.kind == Kind::Text) {
    const bool blank =
        value.isNull() || value.isEmpty() || (value.isString() && value.asString().empty());
    if (blank) return secs.size() > 1 ? RenderText(secs[1].text, {}) : std::string();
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
    std::optional<Date> d;
    if (first.kind == Kind::Date) d = ParseDate(s);
    if (d) {
      x = d->serial;
    } else if (IsNumeric(value)) {
      x = CDbl(value);
    } else {
      return s;
    }
  } else {
    x = NumericValue(value);
  }
  return FormatNumber(*parsed, x, firstDayOfWeek, firstWeekOfYear);
}

}  // namespace vb
