// Reading Format patterns: named formats, sections split at ';', and each
// section's tokens as a date, number or text section.
#include "vb/format_pattern.h"

#include <algorithm>
#include <array>

#include "vb/strings.h"

namespace vb::format_detail {
namespace {

// Turns a Format pattern into token lists that can be applied to many values. Lookup is the way
// in: it tries a per-thread cache, then ParsePattern, which replaces a named format by its
// pattern, splits the text at ';', picks one kind for all the sections and hands each to the date,
// number or text reader. The splitter, the classifier and the readers share ReadLiteral, so they
// agree on where quoted and escaped text ends. Tokens own their strings, so the result doesn't
// depend on the caller's pattern buffer.
char FormatPatternLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasNoCase(std::string_view s, size_t i, std::string_view lit) {
  return i + lit.size() <= s.size() && EqualsNoCase(s.substr(i, lit.size()), lit);
}

// Counts from s[i] in either letter case; `lower` must be given in lower case, since only the
// pattern's side is folded.
size_t RunLength(std::string_view s, size_t i, char lower) {
  size_t n = 0;
  while (i + n < s.size() && FormatPatternLower(s[i + n]) == lower) ++n;
  return n;
}

// Reads one literal at s[i] (quoted text, in which two quotes stand for one,
// a backslash escape or a plain character, whole UTF-8 sequences kept
// together); advances i.
std::string ReadLiteral(std::string_view s, size_t& i) {
  // An unclosed quote runs to the end of s. The caller guarantees i < s.size(), and i moves by at
  // least one, which the callers' loops need to end.
  if (s[i] == '"') {
    std::string text;
    ++i;
    while (i < s.size()) {
      if (s[i] != '"') {
        text += s[i++];
      } else if (i + 1 < s.size() && s[i + 1] == '"') {
        text += '"';
        i += 2;
      } else {
        ++i;
        break;
      }
    }
    return text;
  }
  if (s[i] == '\\') {
    ++i;
    // A backslash at the very end gives no text, so callers must cope with an empty literal.
    if (i >= s.size()) return {};
  }
  const size_t start = i;
  // The first byte is taken whatever it is; bytes of the form 10xxxxxx after it are UTF-8
  // continuations and belong to the same character.
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return std::string(s.substr(start, i - start));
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
      // Read only to move i past the literal, so a quoted 'd' or '0' doesn't count as a
      // placeholder.
      ReadLiteral(s, i);
      continue;
    }
    switch (FormatPatternLower(c)) {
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
        // Fewer than five t's are plain text, just as ParseDateSection reads them.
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
  // A section of nothing but literals counts as a number section without placeholders.
  return textOnly ? Kind::Text : Kind::Number;
}

// Joins neighbouring literals into one token; empty text adds none.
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
  // Only add() changes this, so literals and AM/PM markers keep it: in "hh:mm" the colon doesn't
  // stop mm from being minutes. A second mm after those minutes is a month again.
  bool afterHour = false;  // m and mm read as minutes right after an hour
  auto add = [&](DT kind) {
    toks.push_back({kind, {}, {}});
    afterHour = kind == DT::Hour || kind == DT::Hour2;
  };
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    const char l = FormatPatternLower(c);
    if (c == '"' || c == '\\') {
      AddDateLiteral(toks, ReadLiteral(s, i));
      continue;
    }
    if (l == 'a' && IsAmPmAt(s, i)) {
      // Set for the whole section, so it also covers hours that stand before the marker.
      sec.twelveHour = true;
      if (HasNoCase(s, i, "am/pm")) {
        // The designators keep the case they are written in: "am/pm" gives "am" and "pm", while
        // "ampm" below gives capitals in either case.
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
    // Pattern characters taken by a token; zero after the switch means the character is literal
    // text.
    size_t run = 0;
    switch (l) {
      case 'd': {
        // A longer run is cut at six and the rest is read anew: seven d's give a long date
        // followed by a day.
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
        // Three or four m's name a month even right after an hour.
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
        // Three y's count as two, and the one left over is read next as the day of the year.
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
  // The region only moves forward, from Int to Frac or Exp and from Frac to Exp; part() gives the
  // list that belongs to it.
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
      // A later decimal placeholder cancels the commas before it: "0.0,0" doesn't scale, but
      // "0.00," divides by a thousand.
      if (region == Frac) fracCommas = 0;
      ++i;
    } else if (c == '.' && region == Int) {
      num.hasPoint = true;
      region = Frac;
      ++i;
    } else if (c == ',') {
      // Kept as a token for now, because its meaning depends on the placeholders on both sides,
      // which aren't all read yet.
      if (region == Int) num.intPart.push_back({NumToken::Comma, {}});
      if (region == Frac) ++fracCommas;
      ++i;
    } else if (c == '%') {
      // The sign is both shown where it stands and counted for the shift.
      ++percent;
      AddNumLiteral(part(), "%");
      ++i;
    } else if ((c == 'E' || c == 'e') && region != Exp && i + 1 < s.size() &&
               (s[i + 1] == '+' || s[i + 1] == '-')) {
      // An E without a sign right after it stays literal text.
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
    // Earlier tokens may have been moved into `ints` already; that empties their text at most, and
    // k, the part read here, stays valid.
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
  // "0%" gives 2. In "#,##0," the first comma groups and the last scales, which gives -3.
  num.shift = 2 * percent - 3 * scale;

  // Digits are mandatory from the first '0' on, including any '#' after it: "#0##" has four
  // placeholders and three mandatory digits.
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

// Case marks and '!' apply to the whole section and leave no token, so literals on both sides of
// one still join. Of several case marks the last one wins.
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
      const std::string lit = ReadLiteral(s, i);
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
  // The views point into s. There is at least one, even for an empty s, and empty sections are
  // kept so that their positions still count: "0;;" gives three.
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
      {"Euro", "\u20AC#,##0.00;(\u20AC#,##0.00)"},
      {"Fixed", "0.00"},
      {"Standard", "#,##0.00"},
      {"Scientific", "0.00E+0"},
  };
  for (const auto& [n, p] : kNamed)
    if (EqualsNoCase(name, n)) return p;
  static constexpr std::pair<std::string_view, Special> kSpecial[] = {
      {"General Number", Special::GeneralNumber},
      {"Percent", Special::Percent},
      {"Yes/No", Special::YesNo},
      {"True/False", Special::TrueFalse},
      {"On/Off", Special::OnOff},
  };
  for (const auto& [n, sp] : kSpecial)
    if (EqualsNoCase(name, n)) special = sp;
  return name;
}

std::shared_ptr<const Parsed> ParsePattern(std::string_view pattern) {
  auto parsed = std::make_shared<Parsed>();
  parsed->pattern = std::string(pattern);
  const std::string_view body = NamedPattern(pattern, parsed->special);
  // Special formats carry no sections, so users of the result must look at `special` first.
  if (parsed->special != Special::None) return parsed;
  // Every section is read as the kind of the first one that isn't empty, so
  // "@;\N\o\n\e" keeps a text section for Null and "0;;;\N\o\n\e" a number one.
  const std::vector<std::string_view> texts = SplitSections(body);
  // Stays Number when all sections are empty.
  Kind kind = Kind::Number;
  for (std::string_view text : texts) {
    if (!text.empty()) {
      kind = ClassifySection(text);
      break;
    }
  }
  for (std::string_view text : texts) {
    // The reference is good only until the next emplace_back, which may move the sections.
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

}  // namespace

// The key is the pattern exactly as given, so "Fixed" and "fixed" take separate entries. Being per
// thread, the cache needs no lock.
std::shared_ptr<const Parsed> Lookup(std::string_view pattern) {
  struct Cache {
    std::array<std::shared_ptr<const Parsed>, 16> entries;
    size_t next = 0;
  };
  thread_local Cache cache;
  for (const auto& e : cache.entries)
    if (e && e->pattern == pattern) return e;
  auto parsed = ParsePattern(pattern);
  // Replaces entries in turn, the oldest first; a result still held by a caller lives on through
  // its shared_ptr.
  cache.entries[cache.next] = parsed;
  cache.next = (cache.next + 1) % cache.entries.size();
  return parsed;
}

}  // namespace vb::format_detail
