// Variant conversions, operators, comparison and numeric functions, checked
// against the results the original language gives.
#include "vb/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vb/datetime.h"
#include "vb_test_util.h"

using namespace vb;

namespace {

// These short makers pin the subtype, which many cases depend on: a bare 5 would become a Long, so
// an Integer has to be built from int16_t.
Variant I(int16_t v) {
  return Variant(v);
}
Variant L(int32_t v) {
  return Variant(v);
}
Variant S(float v) {
  return Variant(v);
}
// Goes through a double, so the amount is held as a whole number of ten-thousandths; Cur(1.5) is
// 15000 of them.
Variant Cur(double v) {
  return Currency::FromDouble(v);
}
// The serial counts days, with the time of day as the fraction: 45000.5 is noon on 3/15/2023.
Variant D(double serial) {
  return Date{serial};
}
// A default-built Variant is Empty, which is distinct from Null: Empty acts as 0 or "" in the
// operators, while Null mostly passes through them.
const Variant kEmpty;

// The result is a callable rather than a value so that the operation runs inside CheckAll, where
// an error can be tied to its row, and not while the table is being built.
struct VariantTestCase {
  const char* what;
  std::function<Variant()> got;
  Variant want;
};

// Runs each row under its label. A row that raises Error is recorded as a failure with the error
// number, and the loop goes on to the rows after it.
void CheckAll(const std::vector<VariantTestCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      EXPECT_EQ(c.got(), c.want);
    } catch (const Error& e) {
      ADD_FAILURE() << "raised error " << e.number();
    }
  }
}

// The counterpart for operations that must fail; the callable returns void because a result, if
// one came back, would be of no interest.
struct ErrCase {
  const char* what;
  std::function<void()> call;
  long number;
};

void CheckErrors(const std::vector<ErrCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.number) << c.what;
}

}  // namespace

TEST(VbVariant, ConstructorsPickTheNarrowestType) {
  // Subtypes follow the value's range rather than the C++ type: a long of 5 is a Long on platforms
  // with 64-bit long too, 2^40 no longer fits and equals a Double, and the lowest 32-bit value
  // still fits.
  EXPECT_EQ(Variant(5L).type(), VarType::Long);
  EXPECT_EQ(Variant(int64_t{1} << 40), Variant(1099511627776.0));
  EXPECT_EQ(Variant(-2147483648LL).type(), VarType::Long);
  EXPECT_EQ(Variant(int16_t{1}).type(), VarType::Integer);
  EXPECT_EQ(Variant(1).type(), VarType::Long);
  EXPECT_EQ(Variant("x").type(), VarType::String);
  EXPECT_TRUE(Variant(Null).isNull());
  EXPECT_TRUE(kEmpty.isEmpty());
  // A Date counts as a numeric type here, although IsNumeric says False for one; the two tests are
  // not interchangeable.
  EXPECT_TRUE(D(1).isNumericType());
  EXPECT_FALSE(Variant("1").isNumericType());
  // The as... accessors demand the exact subtype and do not convert. A Long of 1 would fit an
  // Integer, yet asInteger raises; CInt is the converting route.
  EXPECT_EQ(ErrorOf([] { L(1).asInteger(); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant("1").asDouble(); }), kErrTypeMismatch);

  const std::vector<std::pair<Variant, std::string>> names = {
      {kEmpty, "Empty"}, {Null, "Null"},   {I(1), "Integer"},    {L(1), "Long"},
      {S(1), "Single"},  {1.0, "Double"},  {Cur(1), "Currency"}, {D(1), "Date"},
      {"", "String"},    {true, "Boolean"}};
  for (const auto& [v, name] : names) EXPECT_EQ(TypeName(v), name);
}

TEST(VbVariant, CIntAndCLngRoundHalfToEven) {
  // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, for text, Currency and Date as
  // well. -32768.5 stays in range because its even neighbour is -32768. True converts to -1.
  const std::vector<std::pair<Variant, int>> cases = {
      {2.5, 2},     {3.5, 4},    {-2.5, -2},       {-3.5, -4},        {0.5, 0},
      {1.5, 2},     {2.4999, 2}, {-0.5, 0},        {S(2.5f), 2},      {"2.5", 2},
      {" 3.5 ", 4}, {true, -1},  {Cur(2.5), 2},    {Cur(3.5), 4},     {Cur(-2.5), -2},
      {kEmpty, 0},  {D(1.5), 2}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const auto& [v, want] : cases) {
    // Puts the value into the failure message, since the two expectations below would otherwise
    // show just the numbers.
    SCOPED_TRACE(::testing::PrintToString(v));
    EXPECT_EQ(CInt(v), want);
    EXPECT_EQ(CLng(v), want);
  }
  // Rounding comes before the range check: this tie falls to the even 2147483646, while
  // 2147483647.5 would round up to 2147483648 and overflow.
  EXPECT_EQ(CLng(2147483646.5), 2147483646);
  EXPECT_EQ(CLng(-2147483648.5), INT32_MIN);
}

TEST(VbVariant, ConversionErrors) {
  // The range is tested on the rounded value, so 32767.5 becomes 32768 and fails where 32767.4
  // passes. Empty text is a type mismatch even though Empty converts to 0, and Null has an error
  // number of its own.
  CheckErrors({
      {"CInt 32767.5 rounds past the range", [] { CInt(32767.5); }, kErrOverflow},
      {"CInt of a Long too big", [] { CInt(L(32768)); }, kErrOverflow},
      {"CLng 2147483647.5", [] { CLng(2147483647.5); }, kErrOverflow},
      {"CLng 1e10", [] { CLng(1e10); }, kErrOverflow},
      {"CInt text", [] { CInt("abc"); }, kErrTypeMismatch},
      {"CLng empty text", [] { CLng(""); }, kErrTypeMismatch},
      {"CInt Null", [] { CInt(Null); }, kErrInvalidNull},
      {"CStr Null", [] { CStr(Null); }, kErrInvalidNull},
      {"CDbl 1e400", [] { CDbl("1e400"); }, kErrOverflow},
      {"CSng 1e39", [] { CSng(1e39); }, kErrOverflow},
      {"CCur 1e15", [] { CCur(1e15); }, kErrOverflow},
      {"CDate past 9999", [] { CDate(3e6); }, kErrOverflow},
      {"CDate before 100", [] { CDate(-700000.0); }, kErrOverflow},
      {"CBool text", [] { CBool("yes"); }, kErrTypeMismatch},
      {"CBool Null", [] { CBool(Null); }, kErrInvalidNull},
  });
}

TEST(VbVariant, CStrWritesNumbersAsTheLanguageDoes) {
  // A Double is written with up to 15 significant digits, which hides binary noise: 0.1 + 0.2
  // gives 0.3. 999999999999999 has 15 digits and stays plain, while 1e15 needs 16 and switches to
  // an exponent of at least two digits. A Single follows the same pattern with 7 digits, so
  // 1234567 is plain and 1e7 becomes 1E+07. On the small side, 0.0001 is still plain and 1e-5 is
  // not.
  const std::vector<std::pair<Variant, std::string>> cases = {
      {1e20, "1E+20"},
      {1e-5, "1E-05"},
      {1.5e-5, "1.5E-05"},
      {0.0001, "0.0001"},
      {-0.0001, "-0.0001"},
      {1e15, "1E+15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {-1.5, "-1.5"},
      {100.0, "100"},
      {1e100, "1E+100"},
      {0.0, "0"},
      {S(1.1f), "1.1"},
      {S(1.0f / 3), "0.3333333"},
      {S(1234567.0f), "1234567"},
      {S(1e7f), "1E+07"},
      {Cur(1.5), "1.5"},
      {Cur(-0.0001), "-0.0001"},
      {Cur(100), "100"},
      {I(-5), "-5"},
      {L(2147483647), "2147483647"},
      {true, "True"},
      {false, "False"},
      {kEmpty, ""},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(CStr(v), want) << ::testing::PrintToString(v);
}

TEST(VbVariant, IsNumericAndNumericTexts) {
  // The whole text must be a number, so "12abc" and "1 2" fail although Val reads a number from
  // such texts. "1e400" fails because it exceeds a Double. Empty counts as numeric; Null and dates
  // do not.
  const std::vector<std::pair<Variant, bool>> isNumeric = {
      {" 12 ", true}, {"-3.5", true},   {"+3", true},     {"1,000.50", true}, {"$12", true},
      {"-$5", true},  {"&H1F", true},   {"&O17", true},   {"1e3", true},      {"1.5E-3", true},
      {".5", true},   {"5.", true},     {"", false},      {"abc", false},     {"1e", false},
      {".", false},   {"12abc", false}, {"1 2", false},   {"&H", false},      {"1e400", false},
      {"-", false},   {"1.2.3", false}, {kEmpty, true},   {Null, false},      {true, true},
      {L(3), true},   {Cur(1), true},   {D(45000), false}};
  for (const auto& [v, want] : isNumeric)
    EXPECT_EQ(IsNumeric(v), want) << ::testing::PrintToString(v);

  // Hex of up to four digits is a signed 16-bit value, so &HFFFF is -1; a trailing & or a fifth
  // digit makes it a Long. Parentheses and a trailing minus both mean negative.
  const std::vector<std::pair<const char*, double>> values = {
      {"&H1F", 31}, {"&HFFFF", -1},        {"&HFFFF&", 65535}, {"&H10000", 65536},
      {"&O17", 15}, {"$1,234.50", 1234.5}, {"(5)", -5},        {"5-", -5},
      {"1D2", 100}, {" 1e3 ", 1000},       {".5", 0.5},        {"-0", 0}};
  for (const auto& [text, want] : values) EXPECT_EQ(CDbl(text), want) << text;
}

TEST(VbVariant, CBoolCCurAndCVar) {
  // A number is compared with zero without rounding first: 0.5 is True, though CInt would make it
  // 0. The words are accepted in either case, and numeric text goes by its value.
  const std::vector<std::pair<Variant, bool>> bools = {
      {"true", true}, {"FALSE", false}, {"0", false},    {"-1", true}, {" 2 ", true},
      {0.5, true},    {kEmpty, false},  {Cur(0), false}, {D(0), false}};
  for (const auto& [v, want] : bools) EXPECT_EQ(CBool(v), want) << ::testing::PrintToString(v);

  // `scaled` counts ten-thousandths: 1.23456 is 12345.6 of them and rounds to 12346.
  EXPECT_EQ(CCur(1.23456).scaled, 12346);
  EXPECT_EQ(CCur(0.00005).scaled, 0);  // half to even
  EXPECT_EQ(CCur("1,234.5").scaled, 12345000);

  // CVar lets Null through unchanged, whereas CLng and CStr raise an error for it. Otherwise it
  // follows the single conversions, including 2.5 to 2.
  CheckAll({
      {"text to Integer", [] { return CVar("12", VarType::Integer); }, I(12)},
      {"2.5 to Long", [] { return CVar(2.5, VarType::Long); }, L(2)},
      {"Null stays Null", [] { return CVar(Null, VarType::Long); }, Null},
      {"1 to Boolean", [] { return CVar(L(1), VarType::Boolean); }, true},
      {"5 to String", [] { return CVar(L(5), VarType::String); }, "5"},
      {"text to Currency", [] { return CVar("1.5", VarType::Currency); }, Cur(1.5)},
      {"2 to Date", [] { return CVar(L(2), VarType::Date); }, D(2)},
      {"Single", [] { return CVar(0.5, VarType::Single); }, S(0.5f)},
  });
}

TEST(VbVariant, AddWidensAndJoins) {
  // Integer results that do not fit widen to Long, and Long ones to Double, instead of
  // overflowing. Two texts join even if both look numeric, but a number with numeric text adds as
  // Double: 1 + "2" is 3. Single with Long goes to Double, since a float cannot hold each 32-bit
  // integer exactly. Currency and Date keep their subtype, and Null wins over both numbers and
  // text.
  CheckAll({
      {"Integer + Integer", [] { return Add(I(2), I(3)); }, I(5)},
      {"Integer overflow goes to Long", [] { return Add(I(32767), I(1)); }, L(32768)},
      {"Long overflow goes to Double", [] { return Add(L(2147483647), L(1)); }, 2147483648.0},
      {"Integer + Long", [] { return Add(I(1), L(1)); }, L(2)},
      {"True + True", [] { return Add(true, true); }, I(-2)},
      {"text + text joins", [] { return Add("a", "b"); }, "ab"},
      {"number + numeric text adds", [] { return Add(L(1), "2"); }, 3.0},
      {"numeric texts join", [] { return Add("1", "2"); }, "12"},
      {"Empty + Empty", [] { return Add(kEmpty, kEmpty); }, I(0)},
      {"Empty + text", [] { return Add(kEmpty, "a"); }, "a"},
      {"text + Empty", [] { return Add("a", kEmpty); }, "a"},
      {"Empty + Long", [] { return Add(kEmpty, L(5)); }, L(5)},
      {"Single + Integer", [] { return Add(S(1.5f), I(1)); }, S(2.5f)},
      {"Single + Long is Double", [] { return Add(S(1.5f), L(1)); }, 2.5},
      {"Double + Integer", [] { return Add(1.5, I(1)); }, 2.5},
      {"Currency + Double", [] { return Add(Cur(1.5), 0.25); }, Cur(1.75)},
      {"Currency + Long", [] { return Add(Cur(1.5), L(1)); }, Cur(2.5)},
      {"Date + number", [] { return Add(D(45000), L(1)); }, D(45001)},
      {"number + Date", [] { return Add(0.5, D(45000)); }, D(45000.5)},
      {"Null + number", [] { return Add(Null, L(1)); }, Null},
      {"text + Null", [] { return Add("a", Null); }, Null},
  });
}

TEST(VbVariant, SubMulDivAndNeg) {
  // Two dates subtract to a plain number of days, while a date less a number stays a date;
  // multiplying a date gives up the subtype. Currency products round half to even at four
  // decimals: 0.0005 * 0.5 is 0.00025, or 2.5 ten-thousandths, giving 0.0002. / yields a Double
  // even for two Integers. True is -1, so negating it gives Integer 1, and -(-32768) has to widen
  // to Long.
  CheckAll({
      {"Date - Date", [] { return Sub(D(45001.5), D(45000)); }, 1.5},
      {"Date - number", [] { return Sub(D(45001), L(1)); }, D(45000)},
      {"Integer underflow", [] { return Sub(I(-32768), I(1)); }, L(-32769)},
      {"texts subtract", [] { return Sub("5", "3"); }, 2.0},
      {"Null - number", [] { return Sub(Null, L(1)); }, Null},
      {"Integer * Integer overflow", [] { return Mul(I(200), I(200)); }, L(40000)},
      {"Long * Long overflow", [] { return Mul(L(100000), L(100000)); }, 1e10},
      {"Currency * Long", [] { return Mul(Cur(1.5), L(2)); }, Cur(3)},
      {"Currency * Currency rounds", [] { return Mul(Cur(0.0005), Cur(0.5)); }, Cur(0.0002)},
      {"Single * Long", [] { return Mul(S(2), L(3)); }, 6.0},
      {"Date * number", [] { return Mul(D(2), L(2)); }, 4.0},
      {"Null * number", [] { return Mul(L(2), Null); }, Null},
      {"Long / Long", [] { return Div(L(7), L(2)); }, 3.5},
      {"Integer / Integer", [] { return Div(I(1), I(4)); }, 0.25},
      {"number / numeric text", [] { return Div(L(6), "3"); }, 2.0},
      {"Null / number", [] { return Div(Null, L(2)); }, Null},
      {"number / Null", [] { return Div(L(2), Null); }, Null},
      {"2 ^ 10", [] { return Pow(L(2), L(10)); }, 1024.0},
      {"2 ^ -1", [] { return Pow(I(2), I(-1)); }, 0.5},
      {"(-2) ^ 3", [] { return Pow(L(-2), L(3)); }, -8.0},
      {"-Integer min", [] { return Neg(I(-32768)); }, L(32768)},
      {"-Integer", [] { return Neg(I(5)); }, I(-5)},
      {"-True", [] { return Neg(true); }, I(1)},
      {"-text", [] { return Neg("3"); }, -3.0},
      {"-Currency", [] { return Neg(Cur(1.5)); }, Cur(-1.5)},
      {"-Null", [] { return Neg(Null); }, Null},
  });
  // Zero over zero raises overflow, not division by zero, and Empty stands in for a zero here.
  // Serial 2958465 is the last valid date, so one more day is out of range. Widening ends at
  // Double and Currency, where a result too large is an error. A negative base with a fractional
  // exponent is refused, even for a cube root.
  CheckErrors({
      {"1 / 0", [] { Div(L(1), L(0)); }, kErrDivByZero},
      {"0 / 0", [] { Div(L(0), kEmpty); }, kErrOverflow},
      {"text + number", [] { Add("x", L(1)); }, kErrTypeMismatch},
      {"number - text", [] { Sub(L(1), "x"); }, kErrTypeMismatch},
      {"Date out of range", [] { Add(D(2958465), L(1)); }, kErrOverflow},
      {"Currency overflow", [] { Mul(Cur(900000000000000), L(100)); }, kErrOverflow},
      {"Double overflow", [] { Mul(1e300, 1e300); }, kErrOverflow},
      {"negative root", [] { Pow(L(-8), 1.0 / 3); }, kErrInvalidCall},
  });
}

TEST(VbVariant, IntDivAndModRoundOperandsFirst) {
  CheckAll({
      {"7 \\ 2 Long", [] { return IntDiv(L(7), L(2)); }, L(3)},
      {"7 \\ 2 Integer", [] { return IntDiv(I(7), I(2)); }, I(3)},
      {"-7 \\ 2", [] { return IntDiv(L(-7), L(2)); }, L(-3)},
      {"6.5 \\ 2: 6.5 rounds to 6", [] { return IntDiv(6.5, I(2)); }, L(3)},
      {"7.5 \\ 2: 7.5 rounds to 8", [] { return IntDiv(7.5, I(2)); }, L(4)},
      {"text \\ number", [] { return IntDiv("9", I(2)); }, L(4)},
      {"7 Mod 3", [] { return Mod(I(7), I(3)); }, I(1)},
      {"-7 Mod 3 keeps the dividend's sign", [] { return Mod(I(-7), I(3)); }, I(-1)},
      {"7 Mod -3", [] { return Mod(I(7), I(-3)); }, I(1)},
      {"5.5 Mod 2: 6 Mod 2", [] { return Mod(5.5, I(2)); }, L(0)},
      {"4.5 Mod 2: 4 Mod 2", [] { return Mod(4.5, I(2)); }, L(0)},
      {"6.4 Mod 4", [] { return Mod(6.4, I(4)); }, L(2)},
      {"10 Mod 2.5: 10 Mod 2", [] { return Mod(L(10), 2.5); }, L(0)},
      {"Null Mod 2", [] { return Mod(Null, I(2)); }, Null},
      {"2 \\ Null", [] { return IntDiv(I(2), Null); }, Null},
  });
  // The zero check has to follow the rounding, since 0.4 turns into 0. The lowest Long divided by
  // -1 would be 2147483648, one past the range, and in C++ the bare division is undefined, so it
  // must be caught beforehand.
  CheckErrors({
      {"\\ 0", [] { IntDiv(L(1), L(0)); }, kErrDivByZero},
      {"Mod 0", [] { Mod(L(1), kEmpty); }, kErrDivByZero},
      {"Mod 0.4 rounds to 0", [] { Mod(L(1), 0.4); }, kErrDivByZero},
      {"Long min \\ -1", [] { IntDiv(L(INT32_MIN), L(-1)); }, kErrOverflow},
      {"operand past Long", [] { Mod(1e10, L(3)); }, kErrOverflow},
  });
}

TEST(VbVariant, ConcatTreatsNullAsEmptyText) {
  // A single Null acts as empty text, and the result is Null just when both sides are. Add
  // differs: there one Null is enough. Two Empty values give empty text, not Empty.
  CheckAll({
      {"Null & text", [] { return Concat(Null, "a"); }, "a"},
      {"text & Null", [] { return Concat("a", Null); }, "a"},
      {"Null & Null", [] { return Concat(Null, Null); }, Null},
      {"numbers", [] { return Concat(L(1), L(2)); }, "12"},
      {"Double", [] { return Concat(1.5, "x"); }, "1.5x"},
      {"Boolean", [] { return Concat(true, ""); }, "True"},
      {"Empty", [] { return Concat(kEmpty, kEmpty); }, ""},
  });
}

TEST(VbVariant, LogicalOperatorsAreBitwiseAndThreeValued) {
  // True is -1, all bits set, so True And 3 gives 3 and Not 5 gives -6. Null stands for unknown
  // bits, and the result is known when the other side settles it: 0 or False does so for And, -1
  // or True for Or. Null Or 4 stays Null because 4 leaves the remaining bits open. Two Booleans
  // give a Boolean.
  CheckAll({
      {"Not True", [] { return Not(true); }, false},
      {"Not False", [] { return Not(false); }, true},
      {"Not 0", [] { return Not(I(0)); }, I(-1)},
      {"Not 5 Long", [] { return Not(L(5)); }, L(-6)},
      {"Not 2.5 rounds to 2", [] { return Not(2.5); }, L(-3)},
      {"Not Empty", [] { return Not(kEmpty); }, I(-1)},
      {"Not Null", [] { return Not(Null); }, Null},
      {"True And False", [] { return And(true, false); }, false},
      {"5 And 3", [] { return And(I(5), I(3)); }, I(1)},
      {"12 And 10 Long", [] { return And(L(12), I(10)); }, L(8)},
      {"True And 3", [] { return And(true, I(3)); }, I(3)},
      {"Null And False", [] { return And(Null, false); }, false},
      {"False And Null", [] { return And(false, Null); }, false},
      {"Null And True", [] { return And(Null, true); }, Null},
      {"Null And 0", [] { return And(Null, I(0)); }, I(0)},
      {"Null And Null", [] { return And(Null, Null); }, Null},
      {"5 Or 3", [] { return Or(I(5), I(3)); }, I(7)},
      {"False Or True", [] { return Or(false, true); }, true},
      {"Null Or True", [] { return Or(Null, true); }, true},
      {"True Or Null", [] { return Or(true, Null); }, true},
      {"Null Or False", [] { return Or(Null, false); }, Null},
      {"Null Or -1", [] { return Or(Null, I(-1)); }, I(-1)},
      {"Null Or 4", [] { return Or(Null, I(4)); }, Null},
  });
  EXPECT_EQ(ErrorOf([] { And("x", true); }), kErrTypeMismatch);
}

TEST(VbVariant, CompareFollowsVariantRules) {
  struct C {
    Variant a, b;
    CompareMethod m;
    int want;
  };
  // Short names keep the table readable; T is used again for Lt after the loop.
  const auto B = CompareMethod::Binary, T = CompareMethod::Text;
  // A number against numeric text compares by value, so 10 is above "9", while text that is no
  // number ranks above numbers, even 1e9. Two texts compare as texts, putting "2" after "10".
  // Empty acts as 0 beside a number and as "" beside text. The last row must be compared as
  // Double: rounding 2147483647.5 to a Long would overflow.
  const std::vector<C> cases = {{L(1), L(2), B, -1},
                                {I(2), 2.0, B, 0},
                                {"10", L(9), B, 1},
                                {L(10), "9", B, 1},
                                {L(9), "abc", B, -1},
                                {"abc", L(9), B, 1},
                                {1e9, "x", B, -1},
                                {"abc", "ABC", B, 1},
                                {"abc", "ABC", T, 0},
                                {"a", "B", T, -1},
                                {"a", "B", B, 1},
                                {"é", "É", T, 0},
                                {"é", "É", B, 1},
                                {"", "a", B, -1},
                                {"2", "10", B, 1},
                                {kEmpty, L(0), B, 0},
                                {kEmpty, "", B, 0},
                                {kEmpty, "a", B, -1},
                                {"a", kEmpty, B, 1},
                                {kEmpty, L(-1), B, 1},
                                {kEmpty, kEmpty, B, 0},
                                {true, L(-1), B, 0},
                                {D(45000), L(45000), B, 0},
                                {Cur(1.5), 1.5, B, 0},
                                {Cur(1.5), Cur(1.5001), B, -1},
                                {L(2147483647), 2147483647.5, B, -1}};
  for (const auto& c : cases) {
    auto got = Compare(c.a, c.b, c.m);
    // Compare returns no value when an operand is Null. The ASSERT leaves the test at that point,
    // so the dereference below is not reached without a value.
    ASSERT_TRUE(got.has_value());
    // Reduced to the sign, so the table does not depend on how large a result Compare returns.
    int g = *got < 0 ? -1 : *got > 0 ? 1 : 0;
    EXPECT_EQ(g, c.want) << ::testing::PrintToString(c.a) << " vs "
                         << ::testing::PrintToString(c.b);
  }

  EXPECT_FALSE(Compare(Null, L(1)).has_value());
  EXPECT_FALSE(Compare(kEmpty, Null).has_value());
  // Null is not equal even to itself: the operators turn a missing result into Null, neither True
  // nor False. EXPECT_EQ therefore compares against a Variant holding Null.
  EXPECT_EQ(Eq(Null, Null), Variant(Null));
  EXPECT_EQ(Eq(L(1), "1"), Variant(true));
  EXPECT_EQ(Ne(L(1), "1"), Variant(false));
  EXPECT_EQ(Lt("a", "B", T), Variant(true));
  EXPECT_EQ(Le(L(2), I(2)), Variant(true));
  EXPECT_EQ(Gt(L(2), Null), Variant(Null));
  EXPECT_EQ(Ge(kEmpty, L(0)), Variant(true));
}

TEST(VbVariant, NumericFunctions) {
  // Int goes down and Fix goes toward zero, so -2.5 gives -3 and -2; both keep the operand's
  // numeric subtype. Round sends ties to even, and 0.125 and 0.375 are exact in binary, so they
  // are true ties: 0.12 and 0.38. Currency holds 2.345 exactly and gives 2.34. Nz replaces Null
  // but not empty text, and without a replacement it returns Empty.
  CheckAll({
      {"Int(-2.5)", [] { return Int(-2.5); }, -3.0},
      {"Fix(-2.5)", [] { return Fix(-2.5); }, -2.0},
      {"Int(2.7)", [] { return Int(2.7); }, 2.0},
      {"Int(Single)", [] { return Int(S(-2.5f)); }, S(-3.0f)},
      {"Int(Long)", [] { return Int(L(5)); }, L(5)},
      {"Int(Currency)", [] { return Int(Cur(-1.5)); }, Cur(-2)},
      {"Fix(Currency)", [] { return Fix(Cur(-1.5)); }, Cur(-1)},
      {"Int(Date)", [] { return Int(D(45000.75)); }, D(45000)},
      {"Int(text)", [] { return Int("3.7"); }, 3.0},
      {"Int(Null)", [] { return Int(Null); }, Null},
      {"Abs(Integer min)", [] { return Abs(I(-32768)); }, L(32768)},
      {"Abs(Double)", [] { return Abs(-2.5); }, 2.5},
      {"Abs(Currency)", [] { return Abs(Cur(-1.5)); }, Cur(1.5)},
      {"Abs(Null)", [] { return Abs(Null); }, Null},
      {"Sgn(-3.2)", [] { return Sgn(-3.2); }, I(-1)},
      {"Sgn(0)", [] { return Sgn(L(0)); }, I(0)},
      {"Sgn(Currency)", [] { return Sgn(Cur(0.0001)); }, I(1)},
      {"Round(2.5)", [] { return Round(2.5); }, 2.0},
      {"Round(3.5)", [] { return Round(3.5); }, 4.0},
      {"Round(-2.5)", [] { return Round(-2.5); }, -2.0},
      {"Round(0.125, 2)", [] { return Round(0.125, 2); }, 0.12},
      {"Round(0.375, 2)", [] { return Round(0.375, 2); }, 0.38},
      {"Round(1.5, 20) unchanged", [] { return Round(1.5, 20); }, 1.5},
      {"Round(Currency 2.345, 2)", [] { return Round(Cur(2.345), 2); }, Cur(2.34)},
      {"Round(Currency 2.355, 2)", [] { return Round(Cur(2.355), 2); }, Cur(2.36)},
      {"Round(Long)", [] { return Round(L(7)); }, L(7)},
      {"Round(text)", [] { return Round("2.5"); }, 2.0},
      {"Round(Null)", [] { return Round(Null); }, Null},
      {"Nz(Null, 0)", [] { return Nz(Null, L(0)); }, L(0)},
      {"Nz(5, 0)", [] { return Nz(L(5), L(0)); }, L(5)},
      {"Nz(Null)", [] { return Nz(Null); }, kEmpty},
      {"Nz(empty text)", [] { return Nz("", "x"); }, ""},
  });
  // Sgn raises an error for Null, while Int, Abs and Round hand it back.
  CheckErrors({
      {"Round with negative digits", [] { Round(1.5, -1); }, kErrInvalidCall},
      {"Sgn(Null)", [] { Sgn(Null); }, kErrInvalidNull},
      {"Int of text", [] { Int("x"); }, kErrTypeMismatch},
  });
}

// These go through the date reader and Format.
TEST(VbVariant, DatesAsTextAndBack) {
  // CStr takes no locale argument and reads the one in force, so the default is set first; the
  // month-first texts below would otherwise depend on what ran earlier.
  SetLocale(Locale{});
  EXPECT_EQ(CStr(D(45000)), "3/15/2023");
  // Half a day is noon. A whole serial prints no time, and a serial between 0 and 1, as on the
  // next line, prints no date: 0.75 * 24 is 18 hours, or 6 PM.
  EXPECT_EQ(CStr(D(45000.5)), "3/15/2023 12:00:00 PM");
  EXPECT_EQ(CStr(D(0.75)), "6:00:00 PM");
  EXPECT_EQ(Concat("Due ", D(45000)), Variant("Due 3/15/2023"));

  EXPECT_EQ(CDate("2023-03-15"), Date{45000});
  EXPECT_EQ(CDate(L(45000)), Date{45000});
  EXPECT_EQ(CDate(kEmpty), Date{0});
  EXPECT_EQ(ErrorOf([] { CDate("not a date"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { CDate(Null); }), kErrInvalidNull);

  EXPECT_TRUE(IsDate("3/15/2023"));
  EXPECT_TRUE(IsDate(D(1)));
  EXPECT_FALSE(IsDate("hello"));
  // IsDate is narrower than CDate: 45000 as a Long converts to a date above but is not reported as
  // one here. Null gives False rather than an error.
  EXPECT_FALSE(IsDate(L(45000)));
  EXPECT_FALSE(IsDate(Null));
}
