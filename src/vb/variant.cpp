// Variant values: construction, type names, numbers as text, numeric texts,
// and the conversion functions (CStr, CInt, CDate...). The operators are in
// operators.cpp.
#include "vb/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant_internal.h"

namespace vb {

using namespace detail;

// Throws and never returns, and callers lean on that: held() and the conversion switches have no
// return value after a call to it, and a `case` that ends in it does not fall through.
void detail::Fail(long number) {
  throw Error(number);
}

namespace {

// Index of each alternative in Variant's storage.
enum Slot { kEmpty, kNull, kBool, kInt, kLong, kSingle, kDouble, kCur, kDate, kStr };

constexpr double kMinDate = -657434.0;     // 1 January 100
constexpr double kMaxDateEnd = 2958466.0;  // midnight after 31 December 9999

}  // namespace

// Gives a tie to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 goes to 4, and -2.5 has
// floor -3, which is odd, so it becomes -2. NaN and the infinities come back as they are, so
// callers test the range afterwards.
double detail::RoundHalfEven(double x) {
  double r = std::floor(x);
  double diff = x - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

// RoundHalfEven for whole numbers, with no detour through a double that would lose digits. `unit`
// must be positive.
__int128 detail::DivideHalfEven(__int128 x, int64_t unit) {
  __int128 q = x / unit, r = x % unit;
  // C++ division cuts toward zero; this turns it into a floor, so that the remainder is 0..unit-1
  // and one tie rule serves both signs. -25000 by 10000 gives q -2, r -5000, then q -3, r 5000: a
  // tie with odd q, so the result is -2.
  if (r < 0) {
    q -= 1;
    r += unit;
  }
  if (2 * r > unit || (2 * r == unit && (q & 1))) ++q;
  return q;
}

Date detail::CheckedDate(double serial) {
  // Written as a negated range test so that NaN fails too. The end is exclusive because the
  // fraction is the time of day: 2958465.75 is still within the last day.
  if (!(serial >= kMinDate && serial < kMaxDateEnd)) Fail(kErrOverflow);
  return Date{serial};
}

namespace {

// --- Numeric texts ---------------------------------------------------------

bool IsBlank(char c) {
  // Line breaks are not blanks here, so a number followed by one is refused by ParseNumericText.
  return c == ' ' || c == '\t';
}

// Reads "&H1F" / "&O17" (optionally ending in the Long marker "&"). Values
// of up to 16 bits read as an Integer's bit pattern, up to 32 bits as a
// Long's, as the language's hex literals do.
bool ParseRadix(std::string_view s, size_t& i, double& out, bool allowTrailing) {
  // `i` and `out` change only on success, so the caller can go on from the same place after a
  // false.
  if (i + 1 >= s.size() || s[i] != '&') return false;
  char r = s[i + 1];
  int base = (r == 'h' || r == 'H') ? 16 : (r == 'o' || r == 'O') ? 8 : 0;
  if (base == 0) return false;
  size_t j = i + 2;
  uint64_t v = 0;
  bool any = false, big = false;
  for (; j < s.size(); ++j) {
    char c = s[j];
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : 99;
    // Letters get values 10 to 15 whatever the base, so this test also ends an octal number at 8,
    // 9 or a letter.
    if (d >= base) break;
    any = true;
    v = v * base + d;
    // Once set it stays set, so it does not matter that `v` may wrap around on a very long row of
    // digits.
    if (v > 0xFFFFFFFFull) big = true;
  }
  if (!any) return false;
  bool longMark = j < s.size() && s[j] == '&';
  if (longMark) ++j;
  if (!allowTrailing) {
    while (j < s.size() && IsBlank(s[j])) ++j;
    if (j != s.size()) return false;
  }
  i = j;
  // The casts through the signed types give the bit pattern's value: &HFFFF is -1, &HFFFF& is
  // 65535 because the marker skips the 16-bit reading, and &HFFFFFFFF is -1 again. More than 32
  // bits becomes infinity, which TextToDouble reports as an overflow.
  if (big)
    out = std::numeric_limits<double>::infinity();
  else if (v <= 0xFFFF && !longMark)
    out = static_cast<int16_t>(static_cast<uint16_t>(v));
  else
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

}  // namespace

// `magnitude` is the decimal exponent of the value written as 0.ddd; it is needed only when
// from_chars finds the number out of range.
double NumberText::ToDouble(int magnitude) const {
  const char* p = large_.empty() ? small_ : large_.data();
  double v = 0;
  auto res = std::from_chars(p, p + n_, v);
  // from_chars gives the same error for too large and too small and leaves `v` alone, so the
  // magnitude decides: 1e400 has 401 and becomes infinity, 1e-400 has -399 and becomes 0.
  if (res.ec == std::errc::result_out_of_range)
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return v;
}

// A whole text read as a number the way the language's conversions read
// it: blanks around, a sign (leading, trailing or as parentheses), "$",
// thousands separators in the whole part, a decimal point, an E or D
// exponent, or the &H/&O forms. Returns false when the text is not a number;
// an overflowing value comes back as infinity.
bool detail::ParseNumericText(std::string_view s, double& out) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  // Must come before the sign loop: these forms take no sign or "$", and a leading "&" would end
  // the decimal reading without a digit.
  if (ParseRadix(s, i, out, false)) return true;

  bool neg = false, sign = false, paren = false, cur = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsBlank(c)) continue;
    // One "$" is allowed in the whole text, before or after the digits. A sign and an opening
    // parenthesis exclude each other, so "-(5)" and "(-5)" are not numbers.
    if (c == '$' && !cur)
      cur = true;
    else if ((c == '-' || c == '+') && !sign && !paren) {
      sign = true;
      neg = c == '-';
    } else if (c == '(' && !paren && !sign) {
      paren = true;
      neg = true;
    } else
      break;
  }

  NumberText text;
  bool digits = false, point = false, nonzero = false;
  int magnitude = 0;  // decimal position of the first non-zero digit
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      // Set before the two counts below, so that the first non-zero digit counts itself in the
      // whole part but not in the fraction: 123.4 gives 3, 0.001 gives -2.
      if (c != '0' && !nonzero) nonzero = true;
      if (!point && nonzero) ++magnitude;
      if (point && !nonzero) --magnitude;
      digits = true;
      text.Put(c);
    } else if (c == ',' && digits && !point) {
      continue;
    } else if (c == '.' && !point) {
      point = true;
      text.Put(c);
    } else {
      break;
    }
  }
  if (!digits) return false;
  // The exponent must follow the digits directly. D is stored as "e", the only letter from_chars
  // knows.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    bool expNeg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
    size_t start = j;
    int exp = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      // The cap keeps `exp` below a million and so clear of int overflow; `text` still receives
      // every digit.
      if (exp < 100000) exp = exp * 10 + (s[j] - '0');
      ++j;
    }
    // An "e" without digits makes the whole text no number: "1e" is refused, not read as 1.
    if (j == start) return false;
    text.Put('e');
    if (expNeg) text.Put('-');
    for (size_t k = start; k < j; ++k) text.Put(s[k]);
    magnitude += expNeg ? -exp : exp;
    i = j;
  }
  // After the number only blanks, a "$" or sign not yet used, and the closing parenthesis may
  // follow. A digit after a blank fails, so "1 2" is no number here, while Val reads it as 12.
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsBlank(c)) continue;
    if (c == '$' && !cur)
      cur = true;
    else if ((c == '-' || c == '+') && !sign && !paren) {
      sign = true;
      neg = c == '-';
    } else if (c == ')' && paren) {
      paren = false;
    } else
      return false;
  }
  // Still set when the parenthesis was never closed, as in "(5".
  if (paren) return false;

  double v = text.ToDouble(magnitude);
  // A zero stays zero whatever its exponent: "0e999" has a large magnitude and must not end as
  // infinity.
  if (!nonzero) v = 0;
  out = neg ? -v : v;
  return true;
}

// Tells the two failures apart: a text that is no number is a type mismatch, a number too large
// for a Double an overflow.
double detail::TextToDouble(const std::string& s) {
  double d;
  if (!ParseNumericText(s, d)) Fail(kErrTypeMismatch);
  if (std::isinf(d)) Fail(kErrOverflow);
  return d;
}

// --- Variant ----------------------------------------------------------------

Variant::Variant(long i) : Variant(static_cast<long long>(i)) {}

// Takes the narrower Long where the value fits, else a Double: 3000000000 is held as a Double, and
// beyond 2^53 the last digits may be lost.
Variant::Variant(long long i) {
  if (i >= INT32_MIN && i <= INT32_MAX)
    v_ = static_cast<int32_t>(i);
  else
    v_ = static_cast<double>(i);
}

VarType Variant::type() const {
  // The type held in each Slot.
  static constexpr VarType kTypes[] = {
      VarType::Empty,  VarType::Null,   VarType::Boolean,  VarType::Integer, VarType::Long,
      VarType::Single, VarType::Double, VarType::Currency, VarType::Date,    VarType::String};
  // Guards only the count. The order of kTypes must follow the order of the alternatives by hand,
  // as must Slot.
  static_assert(std::size(kTypes) == std::variant_size_v<decltype(v_)>);
  const size_t i = v_.index();
  // The index lies outside the table only when the storage holds no value after an exception.
  return i < std::size(kTypes) ? kTypes[i] : VarType::String;
}

bool Variant::isNumericType() const {
  size_t i = v_.index();
  // Relies on kBool to kDate standing together in Slot. Boolean and Date count as numeric here,
  // whereas IsNumeric refuses a Date.
  return i >= kBool && i <= kDate;
}

template <class T>
const T& Variant::held() const {
  // No conversion takes place: asLong() on an Integer is a type mismatch. CLng and its like are
  // for converting. The reference points into this Variant and lasts only until its value changes.
  if (auto p = std::get_if<T>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}

bool Variant::asBool() const {
  return held<bool>();
}
int16_t Variant::asInteger() const {
  return held<int16_t>();
}
int32_t Variant::asLong() const {
  return held<int32_t>();
}
float Variant::asSingle() const {
  return held<float>();
}
double Variant::asDouble() const {
  return held<double>();
}
Currency Variant::asCurrency() const {
  return held<Currency>();
}
Date Variant::asDate() const {
  return held<Date>();
}
const std::string& Variant::asString() const {
  return held<std::string>();
}

Currency Currency::FromDouble(double v) {
  double x = v * 10000.0;
  // Checked before the cast, which is undefined for a double outside int64_t; NaN fails as well.
  // Ties go to even: 0.03125 scales to 312.5 and is kept as 312, that is 0.0312.
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) Fail(kErrOverflow);
  x = RoundHalfEven(x);
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) Fail(kErrOverflow);
  return Currency{static_cast<int64_t>(x)};
}

std::string TypeName(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::Integer:
      return "Integer";
    case VarType::Long:
      return "Long";
    case VarType::Single:
      return "Single";
    case VarType::Double:
      return "Double";
    case VarType::Currency:
      return "Currency";
    case VarType::Date:
      return "Date";
    case VarType::String:
      return "String";
    case VarType::Boolean:
      return "Boolean";
  }
  return "Variant";
}

// Rounds to the wanted number of digits in scientific form, then lays those digits out as plain or
// exponent notation.
std::string NumberToString(double d, int significantDigits) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
  if (d == 0) return "0";
  int sig = significantDigits < 1 ? 1 : significantDigits > 17 ? 17 : significantDigits;
  char buf[48];
  // Rounding comes first, so the exponent already belongs to the rounded value: 9.99999999 at 7
  // digits becomes 1.000000e+01 and prints as "10".
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, sig - 1);
  std::string_view sci(buf, res.ptr - buf);

  bool neg = sci[0] == '-';
  if (neg) sci.remove_prefix(1);
  size_t e = sci.find('e');
  // Room enough, as `sig` is at most 17.
  char digits[20];
  int nd = 0;
  for (size_t k = 0; k < e; ++k)
    if (sci[k] != '.') digits[nd++] = sci[k];
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  int exp = 0;
  // from_chars refuses a leading plus, so it is skipped; a minus is left for it to read.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);

  std::string out;
  out.reserve(32);
  if (neg) out.push_back('-');
  // At 15 digits, 1E+15 is the first power of ten in exponent form. At the small end 0.0001 (exp
  // -4) is still plain and 0.00001 becomes "1E-05", the exponent padded to two digits.
  if (exp >= sig || exp < -4) {
    out.push_back(digits[0]);
    if (nd > 1) {
      out.push_back('.');
      out.append(digits + 1, nd - 1);
    }
    out.push_back('E');
    out.push_back(exp < 0 ? '-' : '+');
    int a = exp < 0 ? -exp : exp;
    if (a < 10) out.push_back('0');
    out += std::to_string(a);
  } else if (exp >= 0) {
    // Trailing zeros were cut from `digits`, so they are put back up to the units: 100 has the one
    // digit "1" and exp 2. 1234.5 has exp 3, so four digits stand before the point.
    for (int k = 0; k <= exp; ++k) out.push_back(k < nd ? digits[k] : '0');
    if (nd > exp + 1) {
      out.push_back('.');
      out.append(digits + exp + 1, nd - exp - 1);
    }
  } else {
    out += "0.";
    // exp -4 gives three zeros after the point: 1.2e-4 prints as "0.00012".
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(digits, nd);
  }
  return out;
}

namespace {

std::string CurrencyToString(Currency c) {
  bool neg = c.scaled < 0;
  // Negated as unsigned, since the smallest int64_t has no positive counterpart. The sign is
  // written apart, or -0.5 would lose it with its whole part of 0.
  uint64_t a = neg ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
  std::string out = neg ? "-" : "";
  out += std::to_string(a / 10000);
  unsigned frac = static_cast<unsigned>(a % 10000);
  if (frac) {
    // Four places with leading zeros, then the trailing ones cut: scaled -12500 leaves 2500 and
    // prints as "-1.25". The cutting stops before the point because `frac` is not 0.
    char f[6] = {'.',
                 char('0' + frac / 1000),
                 char('0' + frac / 100 % 10),
                 char('0' + frac / 10 % 10),
                 char('0' + frac % 10),
                 0};
    int len = 5;
    while (f[len - 1] == '0') --len;
    out.append(f, len);
  }
  return out;
}

}  // namespace

// --- Tests ------------------------------------------------------------------

bool IsNull(const Variant& v) {
  return v.isNull();
}
bool IsEmpty(const Variant& v) {
  return v.isEmpty();
}

bool IsNumeric(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      return true;
    case VarType::String: {
      double d;
      // Infinity marks an overflow, so a text counts as numeric only if TextToDouble would accept
      // it.
      return ParseNumericText(v.asString(), d) && !std::isinf(d);
    }
    default:
      return false;
  }
}

// Asks whether the value is a date or reads as one, not whether CDate would take it: a plain
// number gives false here, yet CDate converts it.
bool IsDate(const Variant& v) {
  if (v.isDate()) return true;
  if (v.isString()) return ParseDate(v.asString()).has_value();
  return false;
}

// --- Conversions ------------------------------------------------------------

std::string CStr(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return {};
    case VarType::Null:
      Fail(kErrInvalidNull);
    case VarType::Boolean:
      return v.asBool() ? "True" : "False";
    case VarType::Integer:
      return std::to_string(v.asInteger());
    case VarType::Long:
      return std::to_string(v.asLong());
    case VarType::Single:
      // 7 and 15 digits hide the binary remainder: a Double of 0.1 + 0.2 prints as "0.3".
      return NumberToString(v.asSingle(), 7);
    case VarType::Double:
      return NumberToString(v.asDouble(), 15);
    case VarType::Currency:
      return CurrencyToString(v.asCurrency());
    case VarType::Date:
      return Format(v, "General Date");
    case VarType::String:
      return v.asString();
  }
  Fail(kErrTypeMismatch);
}

double CDbl(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return 0;
    case VarType::Null:
      Fail(kErrInvalidNull);
    case VarType::Boolean:
      // True is -1 in the language, here as in ToWhole and CCur.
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
    case VarType::String:
      return TextToDouble(v.asString());
  }
  Fail(kErrTypeMismatch);
}

namespace {

// Rounds half to even to a whole number within [lo, hi]; error 6 outside.
int64_t ToWhole(const Variant& v, int64_t lo, int64_t hi) {
  int64_t r;
  switch (v.type()) {
    case VarType::Boolean:
      r = v.asBool() ? -1 : 0;
      break;
    case VarType::Integer:
      r = v.asInteger();
      break;
    case VarType::Long:
      r = v.asLong();
      break;
    case VarType::Currency:
      // Stays in whole numbers, so a large amount keeps all its digits: scaled 25000 is a tie and
      // gives 2.
      r = static_cast<int64_t>(DivideHalfEven(v.asCurrency().scaled, 10000));
      break;
    default: {
      double d = RoundHalfEven(CDbl(v));
      // Tested after rounding and before the cast: for CInt 32767.4 passes as 32767, while 32767.5
      // rounds to 32768 and overflows. NaN fails too. The bounds must be exact as doubles, as the
      // 16-bit and 32-bit ones are.
      if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) Fail(kErrOverflow);
      return static_cast<int64_t>(d);
    }
  }
  if (r < lo || r > hi) Fail(kErrOverflow);
  return r;
}

}  // namespace

int16_t CInt(const Variant& v) {
  return static_cast<int16_t>(ToWhole(v, INT16_MIN, INT16_MAX));
}
int32_t CLng(const Variant& v) {
  return static_cast<int32_t>(ToWhole(v, INT32_MIN, INT32_MAX));
}

float CSng(const Variant& v) {
  // Returned as held, so an infinite Single passes without the overflow check below.
  if (v.type() == VarType::Single) return v.asSingle();
  double d = CDbl(v);
  if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(kErrOverflow);
  return static_cast<float>(d);
}

bool CBool(const Variant& v) {
  if (v.isString()) {
    const std::string& s = v.asString();
    // The words must match in full apart from letter case; all else has to be a number, so "" is a
    // type mismatch, not False.
    if (EqualsNoCase(s, "True")) return true;
    if (EqualsNoCase(s, "False")) return false;
    return TextToDouble(s) != 0;
  }
  if (v.type() == VarType::Boolean) return v.asBool();
  // Tests the scaled whole number, so even 0.0001 is True.
  if (v.type() == VarType::Currency) return v.asCurrency().scaled != 0;
  return CDbl(v) != 0;
}

Date CDate(const Variant& v) {
  switch (v.type()) {
    case VarType::Null:
      Fail(kErrInvalidNull);
    case VarType::Date:
      return v.asDate();
    case VarType::String: {
      auto d = ParseDate(v.asString());
      if (!d) Fail(kErrTypeMismatch);
      return *d;
    }
    default:
      // Empty becomes serial 0 and True serial -1. Texts do not come this way; they are left to
      // ParseDate.
      return CheckedDate(CDbl(v));
  }
}

Currency CCur(const Variant& v) {
  switch (v.type()) {
    case VarType::Currency:
      return v.asCurrency();
    case VarType::Boolean:
      return Currency{v.asBool() ? -10000 : 0};
    case VarType::Integer:
      // Widened before the multiplication, which would overflow 32 bits for large Longs in the
      // case below.
      return Currency{int64_t{v.asInteger()} * 10000};
    case VarType::Long:
      return Currency{int64_t{v.asLong()} * 10000};
    default:
      // Texts pass through a Double, so an amount with more digits than that holds is rounded
      // before it is scaled.
      return Currency::FromDouble(CDbl(v));
  }
}

Variant CVar(const Variant& v, VarType to) {
  // Must precede the switch: Null stays Null for these targets, where CInt or CStr called directly
  // would raise an error. Only the target Empty discards it.
  if (v.isNull() && to != VarType::Empty) return Null;
  switch (to) {
    case VarType::Empty:
      return Variant();
    case VarType::Null:
      return Null;
    case VarType::Integer:
      return CInt(v);
    case VarType::Long:
      return CLng(v);
    case VarType::Single:
      return CSng(v);
    case VarType::Double:
      return CDbl(v);
    case VarType::Currency:
      return CCur(v);
    case VarType::Date:
      return CDate(v);
    case VarType::String:
      return CStr(v);
    case VarType::Boolean:
      return CBool(v);
  }
  Fail(kErrTypeMismatch);
}

}  // namespace vb
