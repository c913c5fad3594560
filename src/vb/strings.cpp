// The language's text functions over UTF-8. Positions count characters.
// Several of these run once per row inside SQL functions, so the compare,
// search and Like paths work on the input in place without building folded
// copies.
#include "vb/strings.h"

#include <cmath>

#include "vb/error.h"
#include "vb/utf8.h"
#include "vb/variant_internal.h"

namespace vb {

using detail::Fail;
using detail::NumberText;

namespace {

// Byte offset of the character n places from the start (clamped to the end).
size_t ByteOffset(std::string_view s, long n) {
  // A count of zero or less gives offset 0, and one past the end gives s.size(). Callers rely on
  // that clamp to pass the result straight to substr, which throws for a start beyond the end.
  size_t i = 0;
  while (n > 0 && i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80)
      ++i;
    else
      utf8::Next(s, i);
    --n;
  }
  return i;
}

// Needs i < s.size(), and moves i past the character it read. ASCII is folded inline, without the
// calls to decode and map it.
inline char32_t NextFolded(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  }
  return utf8::ToLower(utf8::Next(s, i));
}

// When `find` matches s at byte i ignoring case, the byte offset just past
// the match; otherwise npos.
size_t MatchNoCaseAt(std::string_view s, size_t i, std::string_view find) {
  // Returns the end of the match because the caller cannot derive it: upper and lower case of a
  // letter may take different numbers of bytes, so the match need not be as long as `find`.
  size_t j = 0;
  while (j < find.size()) {
    if (i >= s.size()) return std::string_view::npos;
    if (NextFolded(s, i) != NextFolded(find, j)) return std::string_view::npos;
  }
  return i;
}

// Byte offset of the first match of `find` at or after byte `from`, and the
// offset past it.
size_t FindFrom(std::string_view s, std::string_view find, size_t from, CompareMethod m,
                size_t* end) {
  // `*end` is written only on a match. Callers rule out an empty `find` beforehand, since an empty
  // match would not move them forward.
  if (m == CompareMethod::Binary) {
    size_t pos = s.find(find, from);
    if (pos != std::string_view::npos) *end = pos + find.size();
    return pos;
  }
  for (size_t i = from; i < s.size();) {
    size_t e = MatchNoCaseAt(s, i, find);
    if (e != std::string_view::npos) {
      *end = e;
      return i;
    }
    // Steps by whole characters, so a match is tried only where a character starts.
    if (static_cast<unsigned char>(s[i]) < 0x80)
      ++i;
    else
      utf8::Next(s, i);
  }
  return std::string_view::npos;
}

// One-based, and `byteOffset` must lie on a character boundary. Offset 0 is position 1.
long CharPosition(std::string_view s, size_t byteOffset) {
  return utf8::Count(s.substr(0, byteOffset)) + 1;
}

template <char32_t (*Map)(char32_t)>
std::string MapCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // One byte is written for an ASCII character, so Map must keep ASCII within ASCII. Other
      // characters may change their encoded length, which makes the reserve above only an
      // estimate.
      out.push_back(static_cast<char>(Map(c)));
      ++i;
    } else {
      utf8::Append(out, Map(utf8::Next(s, i)));
    }
  }
  return out;
}

bool IsValSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// True for empty text as well. Only the space character counts here and in the trim functions; a
// tab or line break is content.
bool Blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string LTrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Left(std::string_view s, long n) {
  if (n < 0) Fail(kErrInvalidCall);
  return std::string(s.substr(0, ByteOffset(s, n)));
}

// Characters have varying byte lengths, so the start is found from the front: with 5 characters
// and n = 2, it is the offset after the first 3.
std::string Right(std::string_view s, long n) {
  if (n < 0) Fail(kErrInvalidCall);
  long len = utf8::Count(s);
  if (n >= len) return std::string(s);
  return std::string(s.substr(ByteOffset(s, len - n)));
}

// A length of -1 means up to the end. Mid("hello", 2, 3) skips one character and takes three from
// "ello", giving "ell"; a start past the end gives empty text.
std::string Mid(std::string_view s, long start, long length) {
  if (start < 1 || length < -1) Fail(kErrInvalidCall);
  size_t b = ByteOffset(s, start - 1);
  std::string_view rest = s.substr(b);
  if (length == -1) return std::string(rest);
  return std::string(rest.substr(0, ByteOffset(rest, length)));
}

long Len(std::string_view s) {
  return utf8::Count(s);
}

long InStr(std::string_view s, std::string_view find, CompareMethod m) {
  return InStr(1, s, find, m);
}

long InStr(long start, std::string_view s, std::string_view find, CompareMethod m) {
  if (start < 1) Fail(kErrInvalidCall);
  size_t from = ByteOffset(s, start - 1);
  // Must come before the test for an empty `find`: a start past the end, or an empty `s`, answers
  // 0 even when there is nothing to look for.
  if (from >= s.size()) return 0;
  if (find.empty()) return start;
  size_t end;
  size_t pos = FindFrom(s, find, from, m, &end);
  return pos == std::string_view::npos ? 0 : CharPosition(s, pos);
}

// `start` is the last character a match may cover, and -1 stands for the end of the text.
// InStrRev("abcabc", "bc", 4) searches "abca" and returns 2, since the later match runs past
// position 4.
long InStrRev(std::string_view s, std::string_view find, long start, CompareMethod m) {
  if (start == 0 || start < -1) Fail(kErrInvalidCall);
  long len = utf8::Count(s);
  if (start == -1) start = len;
  if (start > len || len == 0) return 0;
  if (find.empty()) return start;
  size_t limit = ByteOffset(s, start);
  std::string_view head = s.substr(0, limit);
  if (m == CompareMethod::Binary) {
    size_t pos = head.rfind(find);
    // `head` is a prefix of `s`, so an offset in one is the same offset in the other.
    return pos == std::string_view::npos ? 0 : CharPosition(s, pos);
  }
  // Ignoring case, the scan runs forward and keeps the last hit, with `position` counting
  // characters alongside the byte offset.
  long found = 0, position = 1;
  for (size_t i = 0; i < head.size(); ++position) {
    if (MatchNoCaseAt(head, i, find) != std::string_view::npos) found = position;
    if (static_cast<unsigned char>(head[i]) < 0x80)
      ++i;
    else
      utf8::Next(head, i);
  }
  return found;
}

std::string UCase(std::string_view s) {
  return MapCase<utf8::ToUpper>(s);
}
std::string LCase(std::string_view s) {
  return MapCase<utf8::ToLower>(s);
}
std::string FoldCase(std::string_view s) {
  // NextFolded's folding, each code point written back as UTF-8, which
  // keeps the code points' order.
  return MapCase<utf8::ToLower>(s);
}

// The result begins at `start`; what precedes it is dropped. Replace("aXbX", "X", "-", 3) works on
// "bX" and returns "b-".
std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start,
                    long count, CompareMethod m) {
  if (start < 1 || count < -1) Fail(kErrInvalidCall);
  std::string_view rest = s.substr(ByteOffset(s, start - 1));
  if (find.empty() || count == 0) return std::string(rest);
  std::string out;
  out.reserve(rest.size());
  size_t from = 0, end = 0;
  // A count of -1 is not decremented, so that loop ends only when no match is left.
  while (count != 0) {
    size_t pos = FindFrom(rest, find, from, m, &end);
    if (pos == std::string_view::npos) break;
    out.append(rest.substr(from, pos - from));
    out.append(with);
    // The search goes on after the match in the source, so inserted text is not searched again;
    // replacing "a" with "aa" comes to an end.
    from = end;
    if (count > 0) --count;
  }
  out.append(rest.substr(from));
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit,
                               CompareMethod m) {
  if (limit < -1) Fail(kErrInvalidCall);
  std::vector<std::string> parts;
  // Empty text gives no parts at all, not one empty part.
  if (s.empty() || limit == 0) return parts;
  if (delimiter.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  size_t from = 0, end = 0;
  // Stops with one part still allowed, which takes the whole remainder: Split("a,b,c", ",", 2)
  // gives "a" and "b,c". A delimiter at the very end leaves an empty last part.
  while (limit == -1 || static_cast<long>(parts.size()) + 1 < limit) {
    size_t pos = FindFrom(s, delimiter, from, m, &end);
    if (pos == std::string_view::npos) break;
    parts.emplace_back(s.substr(from, pos - from));
    from = end;
  }
  parts.emplace_back(s.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  size_t total = 0;
  for (const auto& p : parts) total += p.size() + delimiter.size();
  std::string out;
  out.reserve(total);
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out.append(delimiter);
    out.append(parts[k]);
  }
  return out;
}

std::string Space(long n) {
  if (n < 0) Fail(kErrInvalidCall);
  return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view character) {
  if (n < 0 || character.empty()) Fail(kErrInvalidCall);
  // Only the first character is repeated, and it may be several bytes long. An empty `character`
  // is an error even when n is 0.
  std::string_view first = character.substr(0, ByteOffset(character, 1));
  std::string out;
  out.reserve(first.size() * static_cast<size_t>(n));
  for (long k = 0; k < n; ++k) out.append(first);
  return out;
}

std::string StrReverse(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t end = s.size();
  while (end > 0) {
    size_t b = end - 1;
    // Step back to the start of the character (at most three continuation bytes).
    while (b > 0 && end - b < 4 && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80) --b;
    size_t probe = b;
    // The bytes from b count as one character only if decoding them ends exactly at `end`.
    // Otherwise a single byte is moved, so the loop advances on malformed input too and keeps all
    // its bytes.
    utf8::Next(s, probe);
    if (probe != end) b = end - 1;  // malformed: take the lone byte
    out.append(s.substr(b, end - b));
    end = b;
  }
  return out;
}

int StrComp(std::string_view a, std::string_view b, CompareMethod m) {
  int c = m == CompareMethod::Text ? CompareNoCase(a, b) : a.compare(b);
  // Both comparisons promise only a sign, which is reduced here to -1, 0 or 1.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The byte lengths are not compared first, because texts equal but for case can differ in length.
// Equality needs both to run out together.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (NextFolded(a, i) != NextFolded(b, j)) return false;
  }
  return i == a.size() && j == b.size();
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = NextFolded(a, i), y = NextFolded(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  // All shared characters were equal, so the longer text is the greater: "ab" comes before "abc".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Reads as much of the front as forms a number and ignores the rest; text without a number gives
// 0. Since `peek` skips white space before each character, "1 2.5" reads as 12.5.
double Val(std::string_view s) {
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && IsValSpace(s[i])) ++i;
  };
  // Returns '\0' at the end, which stops the loops below; a NUL character within the text stops
  // them the same way.
  auto peek = [&]() -> char {
    skip();
    return i < s.size() ? s[i] : '\0';
  };

  // The call to `peek` has already moved i onto the '&', so the letter after it can be read
  // directly.
  if (peek() == '&' && i + 1 < s.size()) {
    char r = s[i + 1];
    int base = (r == 'h' || r == 'H') ? 16 : (r == 'o' || r == 'O') ? 8 : 0;
    if (base) {
      i += 2;
      uint64_t v = 0;
      bool longMark = false;
      for (char c = peek(); c; c = peek()) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : 99;
        if (d >= base) {
          // A closing '&' asks for a Long and matters only for values that fit in 16 bits; see the
          // return below.
          longMark = c == '&';
          break;
        }
        v = v * base + d;
        // Tested after each digit, so v is caught just past 32 bits and cannot wrap.
        if (v > 0xFFFFFFFFull) Fail(kErrOverflow);
        ++i;
      }
      // Up to 16 bits are read as a signed Integer: "&HFFFF" is -1, but "&HFFFF&" is 65535. Longer
      // values are read as a signed Long, so "&HFFFFFFFF" is -1 too.
      if (v <= 0xFFFF && !longMark) return static_cast<int16_t>(static_cast<uint16_t>(v));
      return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
  }

  bool neg = false;
  if (char c = peek(); c == '-' || c == '+') {
    neg = c == '-';
    ++i;
  }
  NumberText text;

  bool digits = false, point = false, nonzero = false;
  // The power of ten for the digits read as 0.ddd: "123.4" gives 3 and "0.005" gives -2. Leading
  // zeros before the point do not count; an exponent is added later.
  int magnitude = 0;
  for (char c = peek(); c; c = peek()) {
    if (c >= '0' && c <= '9') {
      if (c != '0') nonzero = true;
      if (!point && nonzero) ++magnitude;
      if (point && !nonzero) --magnitude;
      digits = true;
      text.Put(c);
    } else if (c == '.' && !point) {
      point = true;
      text.Put(c);
    } else {
      break;
    }
    ++i;
  }
  // Zero returns before the sign and the exponent are looked at, so "-0" gives plain 0.
  if (!digits || !nonzero) return 0;
  if (char c = peek(); c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    // Remembers the state before the letter. In "5 east" no digits follow the e, so the text is
    // cut back to "5" and the number ends there.
    size_t keep = text.size(), at = i;
    ++i;
    text.Put('e');
    bool expNeg = false;
    if (char sc = peek(); sc == '-' || sc == '+') {
      expNeg = sc == '-';
      if (expNeg) text.Put('-');
      ++i;
    }
    int exp = 0;
    bool expDigits = false;
    for (char d = peek(); d >= '0' && d <= '9'; d = peek()) {
      // Stops growing once it reaches six digits, so a very long exponent cannot overflow the int.
      if (exp < 100000) exp = exp * 10 + (d - '0');
      text.Put(d);
      expDigits = true;
      ++i;
    }
    if (expDigits) {
      magnitude += expNeg ? -exp : exp;
    } else {
      text.Truncate(keep);
      i = at;
    }
  }
  double v = text.ToDouble(magnitude);
  if (std::isinf(v)) Fail(kErrOverflow);
  return neg ? -v : v;
}

std::string Str(const Variant& v) {
  switch (v.type()) {
    case VarType::Null:
      Fail(kErrInvalidNull);
    case VarType::Boolean:
    case VarType::Date:
      // Booleans and dates are returned as CStr writes them, without the leading space that
      // numbers get.
      return CStr(v);
    default:
      break;
  }
  // A text is read as a number first and written back in the form of a number; Empty is written as
  // 0.
  std::string s = v.isString() ? CStr(CDbl(v)) : CStr(v.isEmpty() ? Variant(int16_t{0}) : v);
  // The language writes fractions below one without the leading zero.
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  if (s.size() > 2 && s[0] == '-' && s[1] == '0' && s[2] == '.') s.erase(1, 1);
  // The space holds the place of the sign: 5 gives " 5" and 0.5 gives " .5", while -0.5 gives
  // "-.5".
  if (s[0] != '-') s.insert(s.begin(), ' ');
  return s;
}

namespace {

// Windows-1252 characters 0x80-0x9F; the five unassigned codes map to
// themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

int Asc(std::string_view s) {
  if (s.empty()) Fail(kErrInvalidCall);
  size_t i = 0;
  char32_t c = utf8::Next(s, i);
  // ASCII and 0xA0 to 0xFF have the same code in both sets. The rest is looked up in the table, so
  // U+20AC gives 128; a character not found there keeps its code point.
  if (c >= 0x80 && (c < 0xA0 || c > 0xFF)) {
    for (int k = 0; k < 32; ++k)
      if (kCp1252High[k] == c) return 0x80 + k;
  }
  return static_cast<int>(c);
}

std::string Chr(long code) {
  // Surrogates are refused because they are not characters and have no valid UTF-8 form. Codes
  // above 255 are taken as code points.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail(kErrInvalidCall);
  char32_t c = static_cast<char32_t>(code);
  if (c >= 0x80 && c < 0xA0) c = kCp1252High[c - 0x80];
  std::string out;
  utf8::Append(out, c);
  return out;
}

int AscW(std::string_view s) {
  if (s.empty()) Fail(kErrInvalidCall);
  size_t i = 0;
  char32_t c = utf8::Next(s, i);
  // Only the first of the two UTF-16 units is reported: U+1F600 gives 0xD83D, which the next line
  // returns as -10179.
  if (c > 0xFFFF) c = 0xD800 + ((c - 0x10000) >> 10);  // the high surrogate
  // The result is a signed 16-bit number, so codes from 0x8000 up come out negative: U+FFFD is -3.
  // ChrW accepts such values and adds 65536 back.
  return c >= 0x8000 ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
}

std::string ChrW(long code) {
  if (code < -32768 || code > 65535) Fail(kErrInvalidCall);
  char32_t c = static_cast<char32_t>(code < 0 ? code + 65536 : code);
  // Half of a surrogate pair cannot stand alone in UTF-8, so the replacement character takes its
  // place; Chr raises an error instead.
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  std::string out;
  utf8::Append(out, c);
  return out;
}

std::string StrConv(std::string_view s, int conversion) {
  switch (conversion) {
    case 1:
      return UCase(s);
    case 2:
      return LCase(s);
    case 3: {
      std::string out;
      out.reserve(s.size());
      bool wordStart = true;
      for (size_t i = 0; i < s.size();) {
        const char32_t c = utf8::Next(s, i);
        utf8::Append(out, wordStart ? utf8::ToUpper(c) : utf8::ToLower(c));
        // Only white space and NUL start a new word, so "o'neil-smith" becomes "O'neil-smith".
        wordStart =
            c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0;
      }
      return out;
    }
    default:
      Fail(kErrInvalidCall);
  }
}

// --- Like -------------------------------------------------------------------

namespace {

// Checks brackets and ranges once, so a bad pattern fails the same way
// whatever text it meets: "[a" and "[z-a]" are error 93.
void ValidateLikePattern(std::string_view p) {
  size_t i = 0;
  while (i < p.size()) {
    if (p[i] != '[') {
      ++i;
      continue;
    }
    ++i;
    if (i < p.size() && p[i] == '!') ++i;
    char32_t prev = 0;
    bool havePrev = false;
    while (true) {
      if (i >= p.size()) throw Error(93);
      if (p[i] == ']') {
        ++i;
        break;
      }
      char32_t c = utf8::Next(p, i);
      // A '-' forms a range only between two characters; first or last in the brackets it stands
      // for itself. MatchToken reads brackets by the same rule, so the two must change together.
      if (c == '-' && havePrev && i < p.size() && p[i] != ']') {
        char32_t hi = utf8::Next(p, i);
        if (hi < prev) throw Error(93);
        // The end of a range cannot start another: in "[a-c-e]" the second '-' is a plain
        // character.
        havePrev = false;
        continue;
      }
      prev = c;
      havePrev = true;
    }
  }
}

// Matches one text character against the pattern token at p (not `*`),
// advancing p past the token.
bool MatchToken(std::string_view pat, size_t& p, char32_t tc, bool fold) {
  char pc = pat[p];
  if (pc == '?') {
    ++p;
    return true;
  }
  if (pc == '#') {
    ++p;
    return tc >= '0' && tc <= '9';
  }
  if (fold) tc = utf8::ToLower(tc);
  if (pc != '[') {
    char32_t c = utf8::Next(pat, p);
    return (fold ? utf8::ToLower(c) : c) == tc;
  }
  ++p;
  bool negate = p < pat.size() && pat[p] == '!';
  if (negate) ++p;
  bool hit = false;
  char32_t prev = 0;
  bool havePrev = false;
  // Has no bounds check; the validated pattern is known to have its closing bracket.
  while (pat[p] != ']') {
    char32_t c = utf8::Next(pat, p);
    if (fold) c = utf8::ToLower(c);
    if (c == '-' && havePrev && pat[p] != ']') {
      char32_t hi = utf8::Next(pat, p);
      // Both ends are folded like the text character, so "[A-C]" matches "b" when case is ignored.
      if (fold) hi = utf8::ToLower(hi);
      if (tc >= prev && tc <= hi) hit = true;
      havePrev = false;
      continue;
    }
    if (c == tc) hit = true;
    prev = c;
    havePrev = true;
  }
  ++p;  // past ']'
  return hit != negate;
}

}  // namespace

// The whole text must match. Going back to the latest `*` is enough, because the earlier ones
// already matched as early as they could. With "a*c" on "abcc", the first c matches too soon, so
// the star takes another character and the last c fits.
bool Like(std::string_view text, std::string_view pattern, CompareMethod m) {
  ValidateLikePattern(pattern);
  const bool fold = m == CompareMethod::Text;
  constexpr size_t npos = std::string_view::npos;
  size_t t = 0, p = 0;
  // `starP` is the pattern position after the latest `*`, and `starT` the text position where the
  // part after it was last tried.
  size_t starP = npos, starT = 0;
  while (true) {
    if (p < pattern.size()) {
      if (pattern[p] == '*') {
        ++p;
        starP = p;
        starT = t;
        continue;
      }
      if (pattern[p] == '[' && p + 1 < pattern.size() && pattern[p + 1] == ']') {
        p += 2;  // "[]" matches the empty string
        continue;
      }
      if (t < text.size()) {
        // Works on copies, so a token that fails leaves t and p as they were.
        size_t t2 = t, p2 = p;
        char32_t tc = utf8::Next(text, t2);
        if (MatchToken(pattern, p2, tc, fold)) {
          t = t2;
          p = p2;
          continue;
        }
      }
    } else if (t == text.size()) {
      return true;
    }
    // Mismatch: let the last `*` swallow one more character and retry.
    if (starP == npos || starT >= text.size()) return false;
    // `starT` only moves forward for a given star, which guarantees that the loop ends.
    utf8::Next(text, starT);
    t = starT;
    p = starP;
  }
}

}  // namespace vb
