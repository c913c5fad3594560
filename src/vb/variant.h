// Variant: the dynamically typed value of the original language, with its
// conversion, comparison and arithmetic rules.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vb {

// Fixed point with four decimals, stored as value * 10000.
struct Currency {
  int64_t scaled = 0;
  static Currency FromDouble(double v);  // rounds half to even; error 6 when out of range
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
  friend bool operator==(Currency, Currency) = default;
};

// A date as serial days: day 0 is 30 December 1899, the fraction is the time
// of day (for negative serials the fraction still counts forward from midnight).
struct Date {
  double serial = 0;
  friend bool operator==(Date, Date) = default;
  friend auto operator<=>(Date a, Date b) { return a.serial <=> b.serial; }
};

enum class VarType : int {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Boolean = 11,
};

struct NullType {
  friend bool operator==(NullType, NullType) = default;
};
inline constexpr NullType Null{};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(NullType) : v_(NullType{}) {}
  Variant(bool b) : v_(b) {}
  Variant(int16_t i) : v_(i) {}
  Variant(int i) : v_(static_cast<int32_t>(i)) {}  // Long
  Variant(long i);                                 // Long when it fits, else Double
  Variant(long long i);                            // Long when it fits, else Double
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(Currency c) : v_(c) {}
  Variant(Date d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}

  VarType type() const;
  bool isEmpty() const { return v_.index() == 0; }
  bool isNull() const { return v_.index() == 1; }
  bool isString() const { return type() == VarType::String; }
  bool isDate() const { return type() == VarType::Date; }
  // True for the numeric types, Boolean and Date included (not for texts).
  bool isNumericType() const;

  // Direct access to the held value; throws Error(13) on another type.
  bool asBool() const;
  int16_t asInteger() const;
  int32_t asLong() const;
  float asSingle() const;
  double asDouble() const;
  Currency asCurrency() const;
  Date asDate() const;
  const std::string& asString() const;

  // Exact sameness of type and value (not the language's `=`).
  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  template <class T>
  const T& held() const;  // the held T, or Error(13)

  std::variant<std::monostate, NullType, bool, int16_t, int32_t, float, double, Currency, Date,
               std::string>
      v_;
};

// Name of a type as TypeName gives it ("Empty", "Null", "Integer", "Long",
// "Single", "Double", "Currency", "Date", "String", "Boolean").
std::string TypeName(const Variant& v);

// --- Tests ---
bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
// True for numbers, Booleans, Empty, and texts that read fully as a number
// (with spaces, sign, thousands separators, currency sign, &H/&O forms).
bool IsNumeric(const Variant& v);
// True for dates and for texts that CDate accepts.
bool IsDate(const Variant& v);

// --- Conversions (error 13 on a text that doesn't convert, 94 on Null, 6 on overflow) ---
std::string CStr(const Variant& v);
int16_t CInt(const Variant& v);  // rounds half to even
int32_t CLng(const Variant& v);  // rounds half to even
double CDbl(const Variant& v);
float CSng(const Variant& v);
bool CBool(const Variant& v);
Date CDate(const Variant& v);  // texts follow the current date order
Currency CCur(const Variant& v);
// Converts to the given type (used by the database layer's typed fields).
Variant CVar(const Variant& v, VarType to);

// --- Operators with the language's coercions; Null propagates where the language does ---
Variant Add(const Variant& a, const Variant& b);  // `+`: joins two texts, adds numbers and dates
Variant Sub(const Variant& a, const Variant& b);
Variant Mul(const Variant& a, const Variant& b);
Variant Div(const Variant& a, const Variant& b);     // `/`: always Double (or Null)
Variant IntDiv(const Variant& a, const Variant& b);  // `\`
Variant Mod(const Variant& a, const Variant& b);
Variant Pow(const Variant& a, const Variant& b);  // `^`
Variant Neg(const Variant& a);
// `&`: text join, Null as empty (Null & Null is Null)
Variant Concat(const Variant& a, const Variant& b);
Variant Not(const Variant& a);                    // bitwise on integers, Null stays Null
Variant And(const Variant& a, const Variant& b);  // three-valued with Null
Variant Or(const Variant& a, const Variant& b);

enum class CompareMethod { Binary = 0, Text = 1 };
// Compares as the language's comparison operators do (number with numeric
// text compares as numbers, Empty as 0 or ""); nullopt when either is Null.
std::optional<std::strong_ordering> Compare(const Variant& a, const Variant& b,
                                            CompareMethod method = CompareMethod::Binary);
// `=`, `<>`, `<`... giving Boolean or Null.
Variant Eq(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);
Variant Ne(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);
Variant Lt(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);
Variant Le(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);
Variant Gt(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);
Variant Ge(const Variant& a, const Variant& b, CompareMethod m = CompareMethod::Binary);

// --- Numeric functions ---
Variant Int(const Variant& v);  // floor, keeping the type
Variant Fix(const Variant& v);  // toward zero, keeping the type
Variant Abs(const Variant& v);
Variant Sgn(const Variant& v);
Variant Round(const Variant& v, int digits = 0);  // half to even
// The value's Nz: `fallback` when Null (Empty when no fallback is given).
Variant Nz(const Variant& v, const Variant& fallback = Variant());

// Number to text as CStr writes it: up to 15 significant digits for Double
// (7 for Single), no trailing zeros, exponent form "1E+20" / "1E-05" outside
// the plain range.
std::string NumberToString(double d, int significantDigits = 15);

}  // namespace vb
