// The language's operators on Variants (+ - * / \ Mod ^ & Not And Or and
// the comparisons) and its numeric functions (Int, Fix, Abs, Sgn, Round,
// Nz), with the coercion and widening rules of the original language.
#include <algorithm>
#include <cmath>
#include <limits>

#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"
#include "vb/variant_internal.h"

namespace vb {

using namespace detail;

// --- Arithmetic -------------------------------------------------------------

namespace {

// An operand reduced to a numeric kind, ordered by how the language widens.
enum class NumKind { Bool, Int, Long, Single, Double, Cur, Date };

// Only the payload that belongs to `kind` is filled; the others stay zero. Code that changes
// `kind` must therefore stay within one payload, as Mul does when it turns a Date into a Double:
// both live in `d`.
struct Num {
  NumKind kind;
  int64_t i = 0;  // Bool, Int, Long
  double d = 0;   // Single, Double, Date
  Currency c{};   // Cur

  // Single, Double and Date share the default branch because all three keep their value in `d`.
  double AsDouble() const {
    switch (kind) {
      case NumKind::Bool:
      case NumKind::Int:
      case NumKind::Long:
        return static_cast<double>(i);
      case NumKind::Cur:
        return c.ToDouble();
      default:
        return d;
    }
  }
  // `i` comes from at most a 32-bit Long, so scaling it by 10000 fits easily in 64 bits.
  Currency AsCurrency() const {
    switch (kind) {
      case NumKind::Bool:
      case NumKind::Int:
      case NumKind::Long:
        return Currency{i * 10000};
      case NumKind::Cur:
        return c;
      default:
        return Currency::FromDouble(d);
    }
  }
  // Relies on the order of NumKind: Bool, Int and Long must stay in front of the fractional kinds.
  bool Integral() const { return kind <= NumKind::Long; }
};

// Empty counts as Integer 0, a text as the Double it reads as.
Num ToNum(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return Num{NumKind::Int};
    case VarType::Boolean:
      // True is -1, all bits set, so True + True is -2.
      return Num{NumKind::Bool, v.asBool() ? -1 : 0};
    case VarType::Integer:
      return Num{NumKind::Int, v.asInteger()};
    case VarType::Long:
      return Num{NumKind::Long, v.asLong()};
    case VarType::Single:
      return Num{NumKind::Single, 0, v.asSingle()};
    case VarType::Double:
      return Num{NumKind::Double, 0, v.asDouble()};
    case VarType::Currency:
      return Num{NumKind::Cur, 0, 0, v.asCurrency()};
    case VarType::Date:
      return Num{NumKind::Date, 0, v.asDate().serial};
    case VarType::String:
      return Num{NumKind::Double, 0, TextToDouble(v.asString())};
    case VarType::Null:
      break;
  }
  // Only Null gets here. The binary operators and Neg answer Null before they call ToNum, so they
  // propagate it instead of raising this error.
  Fail(kErrInvalidNull);
}

// Infinity and NaN both end as an overflow error, so no arithmetic result carries them on in a
// Variant.
Variant DoubleResult(double d) {
  if (!std::isfinite(d)) Fail(kErrOverflow);
  return d;
}

// Integer results widen Integer -> Long -> Double instead of overflowing.
Variant WholeResult(int64_t r, NumKind kind) {
  // Integer 32767 + 1 fails this range test and becomes Long 32768; Long 2147483647 + 1 fails the
  // next one too and becomes a Double. A Long operand skips this line, so its result stays a Long
  // even when it is small.
  if (kind <= NumKind::Int && r >= INT16_MIN && r <= INT16_MAX) return static_cast<int16_t>(r);
  if (r >= INT32_MIN && r <= INT32_MAX) return static_cast<int32_t>(r);
  return static_cast<double>(r);
}

// Takes the result computed in double precision. A magnitude too large for a Single is returned as
// a Double, and only one that is not finite is an error.
Variant SingleResult(double d) {
  if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  return DoubleResult(d);
}

// `scaled` counts ten-thousandths. It arrives in 128 bits so that the sum, product or negation is
// complete before its range is tested; in 64 bits it could already have wrapped.
Variant CurrencyResult(__int128 scaled) {
  if (scaled < INT64_MIN || scaled > INT64_MAX) Fail(kErrOverflow);
  return Currency{static_cast<int64_t>(scaled)};
}

enum class Op { Add, Sub, Mul };

// The result kind of + and - (Currency outranks Double) or of *
// (Double outranks Currency); Single with Long needs a Double.
NumKind ResultKind(NumKind a, NumKind b, Op op) {
  // The order of these tests is the ranking. Currency * Double stops here as a Double, while
  // Currency + Double falls to the next line and gives Currency.
  if (op == Op::Mul && (a == NumKind::Double || b == NumKind::Double)) return NumKind::Double;
  if (a == NumKind::Cur || b == NumKind::Cur) return NumKind::Cur;
  if (a == NumKind::Double || b == NumKind::Double) return NumKind::Double;
  // A float cannot hold every 32-bit whole number exactly, hence the Double when a Long is
  // involved.
  if (a == NumKind::Single || b == NumKind::Single)
    return (a == NumKind::Long || b == NumKind::Long) ? NumKind::Double : NumKind::Single;
  if (a == NumKind::Long || b == NumKind::Long) return NumKind::Long;
  return NumKind::Int;
}

// Neither operand may be a Date. ResultKind does not test for that kind, so a Date with an Integer
// would count as whole numbers and read the unset `i`. Add, Sub and Mul deal with dates first.
Variant Arith(const Num& a, const Num& b, Op op) {
  // Generic because it runs on int64_t, double and __int128 alike.
  auto apply = [op](auto x, auto y) {
    return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
  };
  switch (ResultKind(a.kind, b.kind, op)) {
    case NumKind::Int:
    case NumKind::Long: {
      NumKind k =
          (a.kind == NumKind::Long || b.kind == NumKind::Long) ? NumKind::Long : NumKind::Int;
      // Both values lie within 32 bits, so even their product fits in int64_t and WholeResult sees
      // the true value.
      return WholeResult(apply(a.i, b.i), k);
    }
    case NumKind::Single:
      return SingleResult(apply(a.AsDouble(), b.AsDouble()));
    case NumKind::Cur: {
      // 1.5 * 2.25 is 15000 * 22500 = 337500000, scaled twice; dividing by 10000 gives 33750,
      // which is 3.375.
      __int128 x = a.AsCurrency().scaled, y = b.AsCurrency().scaled;
      if (op != Op::Mul) return CurrencyResult(apply(x, y));
      // The product of two scaled values, back to four decimals.
      return CurrencyResult(DivideHalfEven(x * y, 10000));
    }
    default:
      return DoubleResult(apply(a.AsDouble(), b.AsDouble()));
  }
}

}  // namespace

// The text cases must come before ToNum, which would read the texts as numbers. "1" + "2" joins to
// "12", while "1" + 2 reaches Arith and gives the Double 3.
Variant Add(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  if (a.isString() && (b.isString() || b.isEmpty())) return a.asString() + CStr(b);
  if (b.isString() && a.isEmpty()) return b;
  if (a.isEmpty() && b.isEmpty()) return int16_t{0};
  Num x = ToNum(a), y = ToNum(b);
  // One Date operand is enough to make the sum a Date, whatever the other kind is.
  if (x.kind == NumKind::Date || y.kind == NumKind::Date)
    return CheckedDate(x.AsDouble() + y.AsDouble());
  return Arith(x, y, Op::Add);
}

// Has no text case, unlike Add: two texts are read as numbers, so "5" - "3" is 2.
Variant Sub(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  if (a.isEmpty() && b.isEmpty()) return int16_t{0};
  Num x = ToNum(a), y = ToNum(b);
  // The distance between two dates is a plain number. This test must precede the next one, which
  // would turn it into a Date.
  if (x.kind == NumKind::Date && y.kind == NumKind::Date) return DoubleResult(x.d - y.d);
  if (x.kind == NumKind::Date || y.kind == NumKind::Date)
    return CheckedDate(x.AsDouble() - y.AsDouble());
  return Arith(x, y, Op::Sub);
}

Variant Mul(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  Num x = ToNum(a), y = ToNum(b);
  // Arith cannot take a Date, and a product with one has no meaning as a date, so it counts as its
  // serial number.
  if (x.kind == NumKind::Date) x.kind = NumKind::Double;
  if (y.kind == NumKind::Date) y.kind = NumKind::Double;
  return Arith(x, y, Op::Mul);
}

// Works in Double whatever the operands are, so 6 / 3 gives the Double 2; IntDiv is the operator
// that keeps whole types.
Variant Div(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  double x = ToNum(a).AsDouble(), y = ToNum(b).AsDouble();
  // 0 / 0 reports overflow, any other division by zero its own error. Without this test both would
  // reach DoubleResult and report overflow.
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
  // The remainder takes the sign of the left operand: -7 Mod 3 is -1.
  return IntegerResult(x.v % y.v, x.isInt && y.isInt);
}

Variant Pow(const Variant& a, const Variant& b) {
  if (a.isNull() || b.isNull()) return Null;
  double x = ToNum(a).AsDouble(), y = ToNum(b).AsDouble();
  // A negative base needs a whole exponent. std::pow would return NaN here and infinity for the
  // case below, and DoubleResult would report both as overflow instead of an invalid call.
  if (x < 0 && y != std::floor(y)) Fail(kErrInvalidCall);
  if (x == 0 && y < 0) Fail(kErrInvalidCall);
  return DoubleResult(std::pow(x, y));
}

// Negation can widen: -32768 becomes Long 32768, and the lowest Long becomes a Double. A Boolean
// turns into an Integer, so -True is 1.
Variant Neg(const Variant& a) {
  if (a.isNull()) return Null;
  Num x = ToNum(a);
  switch (x.kind) {
    case NumKind::Bool:
    case NumKind::Int:
      return WholeResult(-x.i, NumKind::Int);
    case NumKind::Long:
      return WholeResult(-x.i, NumKind::Long);
    case NumKind::Single:
      return static_cast<float>(-x.d);
    case NumKind::Cur:
      // The lowest 64-bit value has no positive counterpart, so the sign is changed in 128 bits
      // and CurrencyResult raises the overflow.
      return CurrencyResult(-static_cast<__int128>(x.c.scaled));
    case NumKind::Date:
      return CheckedDate(-x.d);
    default:
      return -x.d;
  }
}

// Null counts as empty text unless both sides are Null. This differs from Add, where one Null
// makes the whole result Null.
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
  // Declared from narrow to wide: And and Or take the larger of two kinds as the kind of their
  // result.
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
      // The words True and False in any case act as Booleans; other text has to pass through CLng
      // and counts as a Long.
      if (EqualsNoCase(v.asString(), "True")) return {Bits::Bool, -1};
      if (EqualsNoCase(v.asString(), "False")) return {Bits::Bool, 0};
      return {Bits::Long, CLng(v)};
    default:
      return {Bits::Long, CLng(v)};
  }
}

Variant FromBits(int32_t v, int kind) {
  if (kind == Bits::Bool) return v != 0;
  // The cast loses nothing. Integer and Boolean operands are sign-extended to 32 bits, and ~, &
  // and | of such values still fit in 16.
  if (kind == Bits::Int) return static_cast<int16_t>(v);
  return v;
}

}  // namespace

Variant Not(const Variant& a) {
  if (a.isNull()) return Null;
  Bits x = ToBits(a);
  // Works on bits, not on truth: Not 5 is -6. For a Boolean, ~-1 is 0 and ~0 is -1, so the same
  // step swaps True and False.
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
  // True And 6 is -1 & 6 = 6, an Integer, because the wider of the two kinds wins.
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
  // Compares bytes as unsigned values, which for UTF-8 is the order of the code points.
  return OrderOf(a.compare(b));
}

// Whole numbers and pairs of Currency values are compared exactly as integers. Mixed kinds go
// through Double, where a large Currency can lose its last digits.
std::strong_ordering CompareNum(const Num& a, const Num& b) {
  if (a.Integral() && b.Integral()) return a.i <=> b.i;
  if (a.kind == NumKind::Cur && b.kind == NumKind::Cur) return a.c.scaled <=> b.c.scaled;
  double x = a.AsDouble(), y = b.AsDouble();
  return x < y   ? std::strong_ordering::less
         : x > y ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

}  // namespace

// Returns nullopt when either side is Null, which Relation turns into a Null result. `method`
// matters only when both sides are texts.
std::optional<std::strong_ordering> Compare(const Variant& a, const Variant& b,
                                            CompareMethod method) {
  if (a.isNull() || b.isNull()) return std::nullopt;
  bool sa = a.isString(), sb = b.isString();
  if (sa && sb) return CompareText(a.asString(), b.asString(), method);
  if (sa || sb) {
    const Variant& other = sa ? b : a;
    const std::string& text = sa ? a.asString() : b.asString();
    // Worked out from the side of the text and turned round at the end if the text is `b`. "abc"
    // stays greater than 5, while "10" against 9 is compared as 10 with 9.
    auto textVsOther = std::strong_ordering::greater;
    if (other.isEmpty()) {
      textVsOther = text.empty() ? std::strong_ordering::equal : std::strong_ordering::greater;
    } else {
      // A number is less than a text, unless the text reads as a number.
      double d;
      // A text whose number is too large for a Double is treated like one that is no number and
      // stays greater.
      if (ParseNumericText(text, d) && !std::isinf(d))
        textVsOther = CompareNum(Num{NumKind::Double, 0, d}, ToNum(other));
    }
    return sa ? textVsOther : 0 <=> textVsOther;
  }
  return CompareNum(ToNum(a), ToNum(b));
}

namespace {

template <class Pred>
Variant Relation(const Variant& a, const Variant& b, CompareMethod m, Pred pred) {
  auto c = Compare(a, b, m);
  // A comparison with Null is itself Null, neither True nor False; even Null = Null does not give
  // True.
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
  // `f` rounds the floating-point types. `cur` takes a scaled Currency and returns whole units, so
  // the Currency case has to scale its answer up again.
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
      // The product needs 128 bits: flooring the lowest Currency goes one unit below what 64 bits
      // can hold, and CurrencyResult reports that as overflow.
      return CurrencyResult(static_cast<__int128>(cur(v.asCurrency().scaled)) * 10000);
    case VarType::Date:
      return Date{f(v.asDate().serial)};
    case VarType::String:
      return f(TextToDouble(v.asString()));
  }
  Fail(kErrTypeMismatch);
}

// C++ division cuts toward zero, so a negative remainder means one more step down: -15000 gives
// quotient -1 and remainder -5000, hence -2. An exact -20000 stays -2.
int64_t FloorCur(int64_t s) {
  int64_t q = s / 10000;
  return (s % 10000 < 0) ? q - 1 : q;
}
int64_t TruncCur(int64_t s) {
  return s / 10000;
}

// 0.125 to two digits is scaled to 12.5, rounds half to even to 12 and returns as 0.12. `digits`
// must not be negative; Round checks that.
double OperatorsRoundDigits(double x, int digits) {
  if (digits == 0) return RoundHalfEven(x);
  // 10^22 is the last power of ten that a Double holds exactly.
  if (digits > 22) return x;
  double factor = std::pow(10.0, digits);
  double scaled = x * factor;
  // From 2^52 upward a Double has no fraction bits left to round, so x is returned as it came,
  // free of the error that scaling up and down would add.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return x;
  return RoundHalfEven(scaled) / factor;
}

}  // namespace

// Rounds down, so Int(-1.5) is -2, where Fix gives -1.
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
      // Taken in 64 bits so that -32768 has an absolute value; WholeResult returns it as Long
      // 32768.
      return WholeResult(std::abs(int64_t{v.asInteger()}), NumKind::Int);
    case VarType::Long:
      return WholeResult(std::abs(int64_t{v.asLong()}), NumKind::Long);
    case VarType::Single:
      return std::fabs(v.asSingle());
    case VarType::Currency: {
      int64_t s = v.asCurrency().scaled;
      return s < 0 ? CurrencyResult(-static_cast<__int128>(s)) : v;
    }
    case VarType::Date:
      // The result is a plain Double, no longer a Date.
      return std::fabs(v.asDate().serial);
    default:
      return std::fabs(CDbl(v));
  }
}

Variant Sgn(const Variant& v) {
  // There is no sign to report for Null, so it is an error here, while Int, Fix, Abs and Round
  // pass it through.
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
    // `unit` is the weight of the last kept digit in ten-thousandths. For two digits it is 100:
    // 1.2350 is 12350, which divides to 123.5, rounds to 124 and returns as 12400, or 1.24.
    for (int k = digits; k < 4; ++k) unit *= 10;
    return CurrencyResult(DivideHalfEven(v.asCurrency().scaled, unit) * unit);
  }
  return RoundKeepingType(
      v, [digits](double d) { return OperatorsRoundDigits(d, digits); },
      [](int64_t s) { return s / 10000; });
}

// Only Null is replaced; Empty, zero and empty text pass through unchanged.
Variant Nz(const Variant& v, const Variant& fallback) {
  return v.isNull() ? fallback : v;
}

}  // namespace vb
