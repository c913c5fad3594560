// Variant values: construction, conversions, the arithmetic, logical and
// comparison operators, and the numeric functions, with the coercion and
// widening rules of the original language.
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

namespace vb {

namespace {

[[noreturn]] void Fail(long number) {
  throw Error(number);
}

// Index of each alternative in Variant's storage.
enum Slot { kEmpty, kNull, kBool, kInt, kLong, kSingle, kDouble, kCur, kDate, kStr };

constexpr double kMinDate = -657434.0;     // 1 January 100
constexpr double kMaxDateEnd = 2958466.0;  // midnight after 31 December 9999

double RoundHalfEven(double x) {
  double r = std::floor(x);
  double diff = x - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

// Rounds half to even from value * 10000 to whole units.
int64_t CurrencyToWhole(Currency c) {
  int64_t q = c.scaled / 10000, r = c.scaled % 10000;
  if (r < 0) {
    q -= 1;
    r += 10000;
  }
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  return q;
}

Date CheckedDate(double serial) {
  if (!(serial >= kMinDate && serial < kMaxDateEnd)) Fail(kErrOverflow);
  return Date{serial};
}

// --- Numeric texts ---------------------------------------------------------

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads "&H1F" / "&O17" (optionally ending in the Long marker "&"). Values
// of up to 16 bits read as an Integer's bit pattern, up to 32 bits as a
// Long's, as the language's hex literals do.
bool ParseRadix(std::string_view s, size_t& i, double& out, bool allowTrailing) {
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
    if (d >= base) break;
    any = true;
    v = v * base + d;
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
  if (big)
    out = std::numeric_limits<double>::infinity();
  else if (v <= 0xFFFF && !longMark)
    out = static_cast<int16_t>(static_cast<uint16_t>(v));
  else
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

// Converts the digits gathered in buf (plain "123.45e-6" form) to a double;
// infinity when it overflows, 0 when it underflows.
double DigitsToDouble(const char* buf, size_t n, int magnitude) {
  double v = 0;
  auto res = std::from_chars(buf, buf + n, v);
  if (res.ec == std::errc::result_out_of_range)
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return v;
}

// A whole text read as a number the way the language's conversions read
// it: blanks around, a sign (leading, trailing or as parentheses), "$",
// thousands separators in the whole part, a decimal point, an E or D
// exponent, or the &H/&O forms. Returns false when the text is not a number;
// an overflowing value comes back as infinity.
bool ParseNumericText(std::string_view s, double& out) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  if (ParseRadix(s, i, out, false)) return true;

  bool neg = false, sign = false, paren = false, cur = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsBlank(c)) continue;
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

  char small[64];
  std::string large;
  size_t n = 0;
  auto put = [&](char c) {
    if (n < sizeof small) {
      small[n++] = c;
      return;
    }
    if (large.empty()) large.assign(small, n);
    large.push_back(c);
    ++n;
  };

  bool digits = false, point = false, nonzero = false;
  int magnitude = 0;  // decimal position of the first non-zero digit
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      if (c != '0' && !nonzero) nonzero = true;
      if (!point && nonzero) ++magnitude;
      if (point && !nonzero) --magnitude;
      digits = true;
      put(c);
    } else if (c == ',' && digits && !point) {
      continue;
    } else if (c == '.' && !point) {
      point = true;
      put(c);
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    bool expNeg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
    size_t start = j;
    int exp = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      if (exp < 100000) exp = exp * 10 + (s[j] - '0');
      ++j;
    }
    if (j == start) return false;
    put('e');
    if (expNeg) put('-');
    for (size_t k = start; k < j; ++k) put(s[k]);
    magnitude += expNeg ? -exp : exp;
    i = j;
  }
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
  if (paren) return false;

  double v = large.empty() ? DigitsToDouble(small, n, magnitude)
                           : DigitsToDouble(large.data(), large.size(), magnitude);
  if (!nonzero) v = 0;
  out = neg ? -v : v;
  return true;
}

double TextToDouble(const std::string& s) {
  double d;
  if (!ParseNumericText(s, d)) Fail(kErrTypeMismatch);
  if (std::isinf(d)) Fail(kErrOverflow);
  return d;
}

}  // namespace

// --- Variant ----------------------------------------------------------------

Variant::Variant(long i) {
  if (i >= INT32_MIN && i <= INT32_MAX)
    v_ = static_cast<int32_t>(i);
  else
    v_ = static_cast<double>(i);
}

Variant::Variant(long long i) {
  if (i >= INT32_MIN && i <= INT32_MAX)
    v_ = static_cast<int32_t>(i);
  else
    v_ = static_cast<double>(i);
}

VarType Variant::type() const {
  switch (v_.index()) {
    case kEmpty:
      return VarType::Empty;
    case kNull:
      return VarType::Null;
    case kBool:
      return VarType::Boolean;
    case kInt:
      return VarType::Integer;
    case kLong:
      return VarType::Long;
    case kSingle:
      return VarType::Single;
    case kDouble:
      return VarType::Double;
    case kCur:
      return VarType::Currency;
    case kDate:
      return VarType::Date;
    default:
      return VarType::String;
  }
}

bool Variant::isNumericType() const {
  size_t i = v_.index();
  return i >= kBool && i <= kDate;
}

bool Variant::asBool() const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
int16_t Variant::asInteger() const {
  if (auto p = std::get_if<int16_t>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
int32_t Variant::asLong() const {
  if (auto p = std::get_if<int32_t>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
float Variant::asSingle() const {
  if (auto p = std::get_if<float>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
double Variant::asDouble() const {
  if (auto p = std::get_if<double>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
Currency Variant::asCurrency() const {
  if (auto p = std::get_if<Currency>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
Date Variant::asDate() const {
  if (auto p = std::get_if<Date>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}
const std::string& Variant::asString() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  Fail(kErrTypeMismatch);
}

Currency Currency::FromDouble(double v) {
  double x = v * 10000.0;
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

std::string NumberToString(double d, int significantDigits) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
  if (d == 0) return "0";
  int sig = significantDigits < 1 ? 1 : significantDigits > 17 ? 17 : significantDigits;
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, sig - 1);
  std::string_view sci(buf, res.ptr - buf);

  bool neg = sci[0] == '-';
  if (neg) sci.remove_prefix(1);
  size_t e = sci.find('e');
  char digits[20];
  int nd = 0;
  for (size_t k = 0; k < e; ++k)
    if (sci[k] != '.') digits[nd++] = sci[k];
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  int exp = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);

  std::string out;
  out.reserve(32);
  if (neg) out.push_back('-');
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
    for (int k = 0; k <= exp; ++k) out.push_back(k < nd ? digits[k] : '0');
    if (nd > exp + 1) {
      out.push_back('.');
      out.append(digits + exp + 1, nd - exp - 1);
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(digits, nd);
  }
  return out;
}

namespace {

std::string CurrencyToString(Currency c) {
  bool neg = c.scaled < 0;
  uint64_t a = neg ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
  std::string out = neg ? "-" : "";
  out += std::to_string(a / 10000);
  unsigned frac = static_cast<unsigned>(a % 10000);
  if (frac) {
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
      return ParseNumericText(v.asString(), d) && !std::isinf(d);
    }
    default:
      return false;
  }
}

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
      r = CurrencyToWhole(v.asCurrency());
      break;
    default: {
      double d = RoundHalfEven(CDbl(v));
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
  if (v.type() == VarType::Single) return v.asSingle();
  double d = CDbl(v);
  if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(kErrOverflow);
  return static_cast<float>(d);
}

bool CBool(const Variant& v) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if (EqualsNoCase(s, "True")) return true;
    if (EqualsNoCase(s, "False")) return false;
    return TextToDouble(s) != 0;
  }
  if (v.type() == VarType::Boolean) return v.asBool();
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
      return Currency{int64_t{v.asInteger()} * 10000};
    case VarType::Long:
      return Currency{int64_t{v.asLong()} * 10000};
    default:
      return Currency::FromDouble(CDbl(v));
  }
}

Variant CVar(const Variant& v, VarType to) {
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

// --- Arithmetic -------------------------------------------------------------

namespace {

// An operand reduced to a numeric kind, ordered by how the language widens.
enum class Kind { Bool, Int, Long, Single, Double, Cur, Date };

struct Num {
  Kind kind;
  int64_t i = 0;  // Bool, Int, Long
  double d = 0;   // Single, Double, Date
  Currency c{};   // Cur

  double AsDouble() const {
    switch (kind) {
      case Kind::Bool:
      case Kind::Int:
      case Kind::Long:
        return static_cast<double>(i);
      case Kind::Cur:
        return c.ToDouble();
      default:
        return d;
    }
  }
  Currency AsCurrency() const {
    switch (kind) {
      case Kind::Bool:
      case Kind::Int:
      case Kind::Long:
        return Currency{i * 10000};
      case Kind::Cur:
        return c;
      default:
        return Currency::FromDouble(d);
    }
  }
  bool Integral() const { return kind <= Kind::Long; }
};

// Empty counts as Integer 0, a text as the Double it reads as.
Num ToNum(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return Num{Kind::Int};
    case VarType::Boolean:
      return Num{Kind::Bool, v.asBool() ? -1 : 0};
    case VarType::Integer:
      return Num{Kind::Int, v.asInteger()};
    case VarType::Long:
      return Num{Kind::Long, v.asLong()};
    case VarType::Single:
      return Num{Kind::Single, 0, v.asSingle()};
    case VarType::Double:
      return Num{Kind::Double, 0, v.asDouble()};
    case VarType::Currency:
      return Num{Kind::Cur, 0, 0, v.asCurrency()};
    case VarType::Date:
      return Num{Kind::Date, 0, v.asDate().serial};
    case VarType::String:
      return Num{Kind::Double, 0, TextToDouble(v.asString())};
    case VarType::Null:
      break;
  }
  Fail(kErrInvalidNull);
}

Variant DoubleResult(double d) {
  if (!std::isfinite(d)) Fail(kErrOverflow);
  return d;
}

// Integer results widen Integer -> Long -> Double instead of overflowing.
Variant WholeResult(int64_t r, Kind kind) {
  if (kind <= Kind::Int && r >= INT16_MIN && r <= INT16_MAX) return static_cast<int16_t>(r);
  if (r >= INT32_MIN && r <= INT32_MAX) return static_cast<int32_t>(r);
  return static_cast<double>(r);
}

Variant SingleResult(double d) {
  if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  return DoubleResult(d);
}

Variant CurrencyResult(__int128 scaled) {
  if (scaled < INT64_MIN || scaled > INT64_MAX) Fail(kErrOverflow);
  return Currency{static_cast<int64_t>(scaled)};
}

enum class Op { Add, Sub, Mul };

// The result kind of + and - (Currency outranks Double) or of *
// (Double outranks Currency); Single with Long needs a Double.
Kind ResultKind(Kind a, Kind b, Op op) {
  if (op == Op::Mul && (a == Kind::Double || b == Kind::Double)) return Kind::Double;
  if (a == Kind::Cur || b == Kind::Cur) return Kind::Cur;
  if (a == Kind::Double || b == Kind::Double) return Kind::Double;
  if (a == Kind::Single || b == Kind::Single)
    return (a == Kind::Long || b == Kind::Long) ? Kind::Double : Kind::Single;
  if (a == Kind::Long || b == Kind::Long) return Kind::Long;
  return Kind::Int;
}

Variant Arith(const Num& a, const Num& b, Op op) {
  auto apply = [op](auto x, auto y) {
    return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
  };
  switch (ResultKind(a.kind, b.kind, op)) {
    case Kind::Int:
    case Kind::Long: {
      Kind k = (a.kind == Kind::Long || b.kind == Kind::Long) ? Kind::Long : Kind::Int;
      return WholeResult(apply(a.i, b.i), k);
    }
    case Kind::Single:
      return SingleResult(apply(a.AsDouble(), b.AsDouble()));
    case Kind::Cur: {
      __int128 x = a.AsCurrency().scaled, y = b.AsCurrency().scaled;
      if (op != Op::Mul) return CurrencyResult(apply(x, y));
      // Round the product of two scaled values back to four decimals, half to even.
      __int128 p = x * y, q = p / 10000, r = p % 10000;
      if (r < 0) {
        q -= 1;
        r += 10000;
      }
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      return CurrencyResult(q);
    }
    default:
      return DoubleResult(apply(a.AsDouble(), b.AsDouble()));
  }
}

}  // namespace

Variant Add(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  if (a.isString() && (b.isString() || b.isEmpty())) return a.asString() + CStr(b);
  if (b.isString() && a.isEmpty()) return b;
  if (a.isEmpty() && b.isEmpty()) return int16_t{0};
  Num x = ToNum(a), y = ToNum(b);
  if (x.kind == Kind::Date || y.kind == Kind::Date) return CheckedDate(x.AsDouble() + y.AsDouble());
  return Arith(x, y, Op::Add);
}

Variant Sub(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  if (a.isEmpty() && b.isEmpty()) return int16_t{0};
  Num x = ToNum(a), y = ToNum(b);
  if (x.kind == Kind::Date && y.kind == Kind::Date) return DoubleResult(x.d - y.d);
  if (x.kind == Kind::Date || y.kind == Kind::Date) return CheckedDate(x.AsDouble() - y.AsDouble());
  return Arith(x, y, Op::Sub);
}

Variant Mul(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  Num x = ToNum(a), y = ToNum(b);
  if (x.kind == Kind::Date) x.kind = Kind::Double;
  if (y.kind == Kind::Date) y.kind = Kind::Double;
  return Arith(x, y, Op::Mul);
}

Variant Div(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  double x = ToNum(a).AsDouble(), y = ToNum(b).AsDouble();
  if (y == 0) Fail(x == 0 ? kErrOverflow : kErrDivByZero);
  return DoubleResult(x / y);
}

namespace {

// Operands of \ and Mod: whole numbers, rounded half to even to a Long.
struct Whole {
  int64_t v;
  bool isInt;  // Integer, Boolean or Empty
};

Whole ToWholeOperand(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return {0, true};
    case VarType::Boolean:
      return {v.asBool() ? -1 : 0, true};
    case VarType::Integer:
      return {v.asInteger(), true};
    default:
      return {CLng(v), false};
  }
}

Variant IntegerResult(int64_t r, bool isInt) {
  if (isInt && r >= INT16_MIN && r <= INT16_MAX) return static_cast<int16_t>(r);
  if (r < INT32_MIN || r > INT32_MAX) Fail(kErrOverflow);
  return static_cast<int32_t>(r);
}

}  // namespace

Variant IntDiv(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  Whole x = ToWholeOperand(a), y = ToWholeOperand(b);
  if (y.v == 0) Fail(kErrDivByZero);
  return IntegerResult(x.v / y.v, x.isInt && y.isInt);
}

Variant Mod(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  Whole x = ToWholeOperand(a), y = ToWholeOperand(b);
  if (y.v == 0) Fail(kErrDivByZero);
  return IntegerResult(x.v % y.v, x.isInt && y.isInt);
}

Variant Pow(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  double x = ToNum(a).AsDouble(), y = ToNum(b).AsDouble();
  if (x < 0 && y != std::floor(y)) Fail(kErrInvalidCall);
  if (x == 0 && y < 0) Fail(kErrInvalidCall);
  return DoubleResult(std::pow(x, y));
}

Variant Neg(const Variant& a) {
  if (a.isNull()) return Null;
  Num x = ToNum(a);
  switch (x.kind) {
    case Kind::Bool:
    case Kind::Int:
      return WholeResult(-x.i, Kind::Int);
    case Kind::Long:
      return WholeResult(-x.i, Kind::Long);
    case Kind::Single:
      return static_cast<float>(-x.d);
    case Kind::Cur:
      return CurrencyResult(-static_cast<__int128>(x.c.scaled));
    case Kind::Date:
      return CheckedDate(-x.d);
    default:
      return -x.d;
  }
}

Variant Concat(const Variant& a, const Variant& b) {
  if (a.isNull() && b.isNull()) return Null;
  std::string out = a.isNull() ? std::string() : CStr(a);
  if (!b.isNull()) out += CStr(b);
  return out;
}

// --- Logical ----------------------------------------------------------------

namespace {

// Operand of Not/And/Or: Booleans stay Boolean, Integers Integer, everything
// else rounds to a Long.
struct Bits {
  enum { Bool, Int, Long } kind;
  int32_t v;
};

Bits ToBits(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return {Bits::Int, 0};
    case VarType::Boolean:
      return {Bits::Bool, v.asBool() ? -1 : 0};
    case VarType::Integer:
      return {Bits::Int, v.asInteger()};
    case VarType::String:
      if (EqualsNoCase(v.asString(), "True")) return {Bits::Bool, -1};
      if (EqualsNoCase(v.asString(), "False")) return {Bits::Bool, 0};
      return {Bits::Long, CLng(v)};
    default:
      return {Bits::Long, CLng(v)};
  }
}

Variant FromBits(int32_t v, int kind) {
  if (kind == Bits::Bool) return v != 0;
  if (kind == Bits::Int) return static_cast<int16_t>(v);
  return v;
}

}  // namespace

Variant Not(const Variant& a) {
  if (a.isNull()) return Null;
  Bits x = ToBits(a);
  return FromBits(~x.v, x.kind);
}

Variant And(const Variant& a, const Variant& b) {
  if (a.isNull() && b.isNull()) return Null;
  if (a.isNull() || b.isNull()) {
    // Null And 0 is known to be 0; any other bit stays unknown.
    Bits x = ToBits(a.isNull() ? b : a);
    return x.v == 0 ? FromBits(0, x.kind) : Variant(Null);
  }
  Bits x = ToBits(a), y = ToBits(b);
  return FromBits(x.v & y.v, std::max(x.kind, y.kind));
}

Variant Or(const Variant& a, const Variant& b) {
  if (a.isNull() && b.isNull()) return Null;
  if (a.isNull() || b.isNull()) {
    // Null Or True (all bits set) is known; otherwise the result is unknown.
    Bits x = ToBits(a.isNull() ? b : a);
    return x.v == -1 ? FromBits(-1, x.kind) : Variant(Null);
  }
  Bits x = ToBits(a), y = ToBits(b);
  return FromBits(x.v | y.v, std::max(x.kind, y.kind));
}

// --- Comparison -------------------------------------------------------------

namespace {

std::strong_ordering OrderOf(int c) {
  return c < 0   ? std::strong_ordering::less
         : c > 0 ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

std::strong_ordering CompareText(std::string_view a, std::string_view b, CompareMethod m) {
  if (m == CompareMethod::Text) return OrderOf(CompareNoCase(a, b));
  return OrderOf(a.compare(b));
}

std::strong_ordering CompareNum(const Num& a, const Num& b) {
  if (a.Integral() && b.Integral()) return a.i <=> b.i;
  if (a.kind == Kind::Cur && b.kind == Kind::Cur) return a.c.scaled <=> b.c.scaled;
  double x = a.AsDouble(), y = b.AsDouble();
  return x < y   ? std::strong_ordering::less
         : x > y ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

}  // namespace

std::optional<std::strong_ordering> Compare(const Variant& a, const Variant& b,
                                            CompareMethod method) {
  if (a.isNull() || b.isNull()) return std::nullopt;
  bool sa = a.isString(), sb = b.isString();
  if (sa && sb) return CompareText(a.asString(), b.asString(), method);
  if (sa || sb) {
    const Variant& other = sa ? b : a;
    const std::string& text = sa ? a.asString() : b.asString();
    auto textVsOther = std::strong_ordering::greater;
    if (other.isEmpty()) {
      textVsOther = text.empty() ? std::strong_ordering::equal : std::strong_ordering::greater;
    } else {
      // A number is less than a text, unless the text reads as a number.
      double d;
      if (ParseNumericText(text, d) && !std::isinf(d))
        textVsOther = CompareNum(Num{Kind::Double, 0, d}, ToNum(other));
    }
    return sa ? textVsOther : 0 <=> textVsOther;
  }
  return CompareNum(ToNum(a), ToNum(b));
}

namespace {

template <class Pred>
Variant Relation(const Variant& a, const Variant& b, CompareMethod m, Pred pred) {
  auto c = Compare(a, b, m);
  if (!c) return Null;
  return pred(*c);
}

}  // namespace

Variant Eq(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c == 0; });
}
Variant Ne(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c != 0; });
}
Variant Lt(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c < 0; });
}
Variant Le(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c <= 0; });
}
Variant Gt(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c > 0; });
}
Variant Ge(const Variant& a, const Variant& b, CompareMethod m) {
  return Relation(a, b, m, [](auto c) { return c >= 0; });
}

// --- Numeric functions ------------------------------------------------------

namespace {

// Applies a rounding of whole units, keeping the operand's type.
template <class F>
Variant RoundKeepingType(const Variant& v, F f, int64_t (*cur)(int64_t)) {
  switch (v.type()) {
    case VarType::Null:
      return Null;
    case VarType::Empty:
      return int16_t{0};
    case VarType::Boolean:
      return static_cast<int16_t>(v.asBool() ? -1 : 0);
    case VarType::Integer:
    case VarType::Long:
      return v;
    case VarType::Single:
      return static_cast<float>(f(v.asSingle()));
    case VarType::Double:
      return f(v.asDouble());
    case VarType::Currency:
      return Currency{cur(v.asCurrency().scaled) * 10000};
    case VarType::Date:
      return Date{f(v.asDate().serial)};
    case VarType::String:
      return f(TextToDouble(v.asString()));
  }
  Fail(kErrTypeMismatch);
}

int64_t FloorCur(int64_t s) {
  int64_t q = s / 10000;
  return (s % 10000 < 0) ? q - 1 : q;
}
int64_t TruncCur(int64_t s) {
  return s / 10000;
}

double RoundDigits(double x, int digits) {
  if (digits == 0) return RoundHalfEven(x);
  if (digits > 22) return x;
  double factor = std::pow(10.0, digits);
  double scaled = x * factor;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return x;
  return RoundHalfEven(scaled) / factor;
}

}  // namespace

Variant Int(const Variant& v) {
  return RoundKeepingType(
      v, [](double d) { return std::floor(d); }, FloorCur);
}

Variant Fix(const Variant& v) {
  return RoundKeepingType(
      v, [](double d) { return std::trunc(d); }, TruncCur);
}

Variant Abs(const Variant& v) {
  switch (v.type()) {
    case VarType::Null:
      return Null;
    case VarType::Empty:
      return int16_t{0};
    case VarType::Boolean:
      return int16_t(v.asBool() ? 1 : 0);
    case VarType::Integer:
      return WholeResult(std::abs(int64_t{v.asInteger()}), Kind::Int);
    case VarType::Long:
      return WholeResult(std::abs(int64_t{v.asLong()}), Kind::Long);
    case VarType::Single:
      return std::fabs(v.asSingle());
    case VarType::Currency: {
      int64_t s = v.asCurrency().scaled;
      return s < 0 ? CurrencyResult(-static_cast<__int128>(s)) : v;
    }
    case VarType::Date:
      return std::fabs(v.asDate().serial);
    default:
      return std::fabs(CDbl(v));
  }
}

Variant Sgn(const Variant& v) {
  if (v.isNull()) Fail(kErrInvalidNull);
  double d = v.type() == VarType::Currency ? static_cast<double>(v.asCurrency().scaled) : CDbl(v);
  return static_cast<int16_t>(d > 0 ? 1 : d < 0 ? -1 : 0);
}

Variant Round(const Variant& v, int digits) {
  if (v.isNull()) return Null;
  if (digits < 0) Fail(kErrInvalidCall);
  if (v.type() == VarType::Currency) {
    if (digits >= 4) return v;
    int64_t unit = 1;
    for (int k = digits; k < 4; ++k) unit *= 10;
    int64_t s = v.asCurrency().scaled, q = s / unit, r = s % unit;
    if (r < 0) {
      q -= 1;
      r += unit;
    }
    if (2 * r > unit || (2 * r == unit && (q & 1))) ++q;
    return CurrencyResult(static_cast<__int128>(q) * unit);
  }
  return RoundKeepingType(
      v, [digits](double d) { return RoundDigits(d, digits); },
      [](int64_t s) { return s / 10000; });
}

Variant Nz(const Variant& v, const Variant& fallback) {
  return v.isNull() ? fallback : v;
}

}  // namespace vb
