// Trigonometry and logarithms, Hex and Oct, the narrow conversions, and the
// financial functions against the documented worked examples.
#include "vb/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vb_test_util.h"

using namespace vb;

// EXPECT_DOUBLE_EQ allows four units in the last place, because M_PI and the library results are
// themselves rounded.
TEST(VbMaths, TrigonometryAndLogarithms) {
  EXPECT_DOUBLE_EQ(Atn(1) * 4, M_PI);
  EXPECT_DOUBLE_EQ(Sin(M_PI / 2), 1);
  EXPECT_DOUBLE_EQ(Cos(0), 1);
  EXPECT_DOUBLE_EQ(Tan(M_PI / 4), Sin(M_PI / 4) / Cos(M_PI / 4));
  EXPECT_DOUBLE_EQ(Exp(1), M_E);
  EXPECT_DOUBLE_EQ(Log(Exp(2.5)), 2.5);
  EXPECT_EQ(ErrorOf([] { Log(0); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Log(-1); }), kErrInvalidCall);
  // The largest double is about e to the 709.78, so 710 would give infinity. It must surface as an
  // overflow error instead.
  EXPECT_EQ(ErrorOf([] { Exp(710); }), kErrOverflow);
}

TEST(VbMaths, HexOctAndNarrowConversions) {
  // The width of a negative number follows its type: a plain int -1 has 32 bits and gives
  // FFFFFFFF, while int16_t -1 and True, which is stored as -1, have 16 bits and give FFFF.
  const struct {
    Variant value;
    const char* hex;
    const char* oct;
  } cases[] = {
      {255, "FF", "377"},
      {8, "8", "10"},
      {0, "0", "0"},
      {-1, "FFFFFFFF", "37777777777"},
      {int16_t{-1}, "FFFF", "177777"},
      {true, "FFFF", "177777"},
      {2.5, "2", "2"},  // rounded half to even
      {3.5, "4", "4"},
      {"4096", "1000", "10000"},
      {Variant(), "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.value));
    EXPECT_EQ(Hex(c.value), c.hex);
    EXPECT_EQ(Oct(c.value), c.oct);
  }
  // This is 2 to the 32nd, one more than 32 bits can hold.
  EXPECT_EQ(ErrorOf([] { Hex(4294967296.0); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { Hex(Null); }), kErrInvalidNull);

  // Rounding, half to even, comes before the range check. 254.5 becomes 254 and fits, while 255.5
  // becomes 256 and overflows.
  EXPECT_EQ(CByte(254.5), 254);
  EXPECT_EQ(CByte("7"), 7);
  EXPECT_EQ(ErrorOf([] { CByte(255.5); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CByte(-1); }), kErrOverflow);
  EXPECT_DOUBLE_EQ(CDec("1.25"), 1.25);
  EXPECT_EQ(ErrorOf([] { CDec("x"); }), kErrTypeMismatch);
}

// The figures of the documented examples, to the cent or better.
TEST(VbMaths, FinancialFunctions) {
  // Money received is positive and money paid is negative, so a loan of 10000 gives a negative
  // payment. A final 1 puts payments at the start of each period, so no interest is due in period
  // 1. A rate of zero needs its own path, since the annuity formula would divide by zero: 1000
  // over 10 periods is simply -100. DDB never goes below the salvage value: for 1000 down to 900,
  // year 1 would take 400 but is held to 100, which leaves 0 for year 2.
  const struct {
    const char* call;
    double got, expected;
  } cases[] = {
      {"Pmt(10%/12, 24, -1000)", Pmt(0.1 / 12, 24, -1000), 46.1449263375},
      {"Pmt(8%/12, 10, 10000)", Pmt(0.08 / 12, 10, 10000), -1037.0320893},
      {"Pmt(8%/12, 10, 10000, 0, 1)", Pmt(0.08 / 12, 10, 10000, 0, 1), -1030.1643271},
      {"Pmt(6%/12, 18*12, 0, 50000)", Pmt(0.06 / 12, 18 * 12, 0, 50000), -129.0811609},
      {"Pmt(0, 10, 1000)", Pmt(0, 10, 1000), -100},
      {"IPmt(10%/12, 1, 24, -1000)", IPmt(0.1 / 12, 1, 24, -1000), 8.3333333333},
      {"IPmt(10%/12, 3, 3, 8000)", IPmt(0.1 / 12, 3, 3, 8000), -22.4068930},
      {"IPmt(10%, 3, 3, 8000)", IPmt(0.1, 3, 3, 8000), -292.4471299},
      {"IPmt(10%, 1, 3, 8000, 0, 1)", IPmt(0.1, 1, 3, 8000, 0, 1), 0},
      {"IPmt(10%, 2, 3, 8000, 0, 1)", IPmt(0.1, 2, 3, 8000, 0, 1), -507.5528701},
      {"PPmt(10%/12, 1, 2*12, 2000)", PPmt(0.1 / 12, 1, 2 * 12, 2000), -75.6231860},
      {"PPmt(8%, 10, 10, 200000)", PPmt(0.08, 10, 10, 200000), -27598.0534624},
      {"FV(6%/12, 10, -200, -500, 1)", FV(0.06 / 12, 10, -200, -500, 1), 2581.4033741},
      {"FV(12%/12, 12, -1000)", FV(0.12 / 12, 12, -1000), 12682.5030131},
      {"FV(0, 12, -100, -50)", FV(0, 12, -100, -50), 1250},
      {"PV(8%/12, 12*20, 500)", PV(0.08 / 12, 12 * 20, 500), -59777.1458512},
      {"PV(0, 10, -100)", PV(0, 10, -100), 1000},
      {"NPer(12%/12, -100, -1000, 10000, 1)", NPer(0.12 / 12, -100, -1000, 10000, 1), 59.6738657},
      {"NPer(1%, -100, -1000)", NPer(0.01, -100, -1000), -9.5785940},
      {"NPer(0, -100, 1000)", NPer(0, -100, 1000), 10},
      {"Rate(4*12, -200, 8000)", Rate(4 * 12, -200, 8000), 0.0077014725},
      {"Rate(24, Pmt(10%/12, 24, -1000), -1000)", Rate(24, Pmt(0.1 / 12, 24, -1000), -1000),
       0.1 / 12},
      {"Rate(10, 0, -100, 200)", Rate(10, 0, -100, 200), 0.0717734625},
      {"DDB(2400, 300, 10*365, 1)", DDB(2400, 300, 10 * 365, 1), 1.3150685},
      {"DDB(2400, 300, 10*12, 1)", DDB(2400, 300, 10 * 12, 1), 40},
      {"DDB(2400, 300, 10, 1)", DDB(2400, 300, 10, 1), 480},
      {"DDB(2400, 300, 10, 1, 1.5)", DDB(2400, 300, 10, 1, 1.5), 360},
      {"DDB(2400, 300, 10, 10)", DDB(2400, 300, 10, 10), 22.1225472},
      {"DDB(1000, 900, 5, 2)", DDB(1000, 900, 5, 2), 0},
      {"SLN(30000, 7500, 10)", SLN(30000, 7500, 10), 2250},
      {"SYD(30000, 7500, 10, 1)", SYD(30000, 7500, 10, 1), 4090.9090909},
      {"SYD(30000, 7500, 10, 10)", SYD(30000, 7500, 10, 10), 409.0909091},
  };
  // The expected figures are rounded, hence a tolerance instead of equality. The call text
  // identifies the row on failure.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-6) << c.call;

  // These inputs have no finite answer or lie outside the asset's or loan's life. At 10%, a debt
  // of 1000 grows by 100 a period, so paying 50 never clears it. Rate(10, 100, 100) has money
  // flowing one way only, so no rate balances it.
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"Pmt with no periods", [] { Pmt(0.1, 0, 1000); }},
      {"IPmt of period 0", [] { IPmt(0.1, 0, 3, 8000); }},
      {"IPmt past the last period", [] { IPmt(0.1, 4.5, 3, 8000); }},
      {"NPer of nothing paid", [] { NPer(0, 0, 1000); }},
      {"NPer that never pays off", [] { NPer(0.1, -50, 1000); }},
      {"Rate with no periods", [] { Rate(0, -200, 8000); }},
      {"Rate with no answer", [] { Rate(10, 100, 100); }},
      {"DDB past the life", [] { DDB(2400, 300, 10, 11); }},
      {"DDB with a negative cost", [] { DDB(-1, 0, 10, 1); }},
      {"SLN over no life", [] { SLN(1000, 0, 0); }},
      {"SYD of period 0", [] { SYD(1000, 0, 10, 0); }},
  };
  // std::function gives the lambdas, each of its own type, one common type, so a single loop can
  // run them all.
  for (const auto& [what, call] : refused) EXPECT_EQ(ErrorOf(call), kErrInvalidCall) << what;
}
