// The expression functions that people's own SQL calls beyond the program's
// needs (number and date texts, types, codes, mathematics, finance), run on
// the values of a small table as a custom report runs them.
#include <gtest/gtest.h>

#include <string>

#include "jet/sql_test_util.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

// Runs expressions through SQL against a one-row table and compares the text of the first column
// with the expected string. SetUp pins the vb locale and builds Loan, and Check wraps each
// expression in a SELECT from Loan, so a column name inside an expression reads that row. The
// refusal test queries without Check because it needs the exception itself: it takes the error
// number out of the message, or straight from a jet::Error when the function is unknown.
class JetExpressionFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale is set outside the fixture and outlives it, so it is reset before and after each
    // test; expected texts such as "$1,234.50" depend on it.
    vb::SetLocale(vb::Locale{});
    db_.Exec(
        "CREATE TABLE Loan (ID LONG, Amount DOUBLE, Rate DOUBLE, Years LONG, Title TEXT(50), "
        "Opened DATETIME, Spare TEXT(10))");
    // Spare is Null so that expressions can be given a Null argument from a column, and Opened has
    // seconds so that a format which drops them shows.
    db_.Exec("INSERT INTO Loan VALUES (1, 1234.5, 0.125, 2, 'abc def', #3/4/2025 14:05:09#, Null)");
  }
  void TearDown() override { vb::SetLocale(vb::Locale{}); }

  struct Case {
    const char* expr;
    const char* result;
  };
  // Each expression as a column of "SELECT ... FROM Loan".
  void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      // The catch sits inside the loop so that one expression that throws is reported by name and
      // the rest still run.
      try {
        EXPECT_EQ(db_.Query(std::string("SELECT ") + c.expr + " FROM Loan").at(0).at(0), c.result)
            << c.expr;
      } catch (const std::exception& e) {
        ADD_FAILURE() << c.expr << ": " << e.what();
      }
    }
  }
  SqlDb db_;
};

TEST_F(JetExpressionFunctions, NumberAndDateTexts) {
  // The digits after the value pick decimals, leading zero, parentheses and grouping, with -2
  // meaning the locale's default: 1, -2, -1, 0 turns -1234.5 into (1234.5). Serial 3.9 is 2
  // January 1900 plus 0.9 of a day, or 21:36. In -0.25 the fraction counts as a positive time,
  // hence 6:00 AM.
  Check({
      {"FormatNumber(Amount)", "1,234.50"},
      {"FormatNumber(-Amount, 1, -2, -1, 0)", "(1234.5)"},
      {"FormatNumber(Rate, 2, 0)", ".13"},
      {"FormatCurrency(-5)", "($5.00)"},
      {"FormatCurrency(Amount, 0)", "$1,235"},
      {"FormatCurrency(-5, 2, -2, 0)", "-$5.00"},
      {"FormatPercent(Rate)", "12.50%"},
      {"FormatPercent(0.01005)", "1.00%"},
      {"FormatPercent(Spare) Is Null", "-1"},
      {"FormatDateTime(Opened)", "3/4/2025 2:05:09 PM"},
      {"FormatDateTime(Opened, 1)", "Tuesday, March 04, 2025"},
      {"FormatDateTime(Opened, 2)", "3/4/2025"},
      {"FormatDateTime(Opened, 3)", "2:05:09 PM"},
      {"FormatDateTime(Opened, 4)", "14:05"},
      {"WeekdayName(Weekday(Opened))", "Tuesday"},
      {"WeekdayName(1, True, 2)", "Mon"},
      // Format's named formats and patterns.
      {"Format(Rate, 'Percent')", "12.50%"},
      {"Format(0.01005, 'Percent')", "1.00%"},
      {"Format(Amount, 'Scientific')", "1.23E+3"},
      {"Format(Opened, 'Long Date')", "Tuesday, March 04, 2025"},
      {"Format(Amount, 'Currency') & '|' & Format(Amount, 'Fixed') & '|' & Format(Amount, "
       "'Standard')",
       "$1,234.50|1234.50|1,234.50"},
      {"Format(Years, '0 \"\"\"years\"\"\"')", "2 \"years\""},
      {"Format('3.9', 'mm/dd/yyyy hh:nn')", "01/02/1900 21:36"},
      {"CStr(CDate(-0.25))", "6:00:00 AM"},
  });
}

TEST_F(JetExpressionFunctions, TextsTypesAndCodes) {
  // Joined results are read piece by piece: 85317 is text 8, double 5, long 3, Null 1 and date 7.
  // CByte rounds 246.9 to 247. Hex of Null adds nothing to the joined text.
  Check({
      {"StrConv(Title, 3)", "Abc Def"},
      {"StrConv(Title, 1)", "ABC DEF"},
      {"StrReverse(Title)", "fed cba"},
      {"VarType(Title) & VarType(Amount) & VarType(ID) & VarType(Spare) & VarType(Now())", "85317"},
      {"TypeName(Amount) & TypeName(Title) & TypeName(Spare)", "DoubleStringNull"},
      {"CByte(Amount / 5)", "247"},
      {"CDec('1.5') * 2", "3"},
      {"AscW('€') & ChrW(8364) & ChrW(65)", "8364€A"},
      {"Hex(255) & '|' & Hex(-1) & '|' & Oct(8) & '|' & Hex(Spare)", "FF|FFFFFFFF|10|"},
  });
}

TEST_F(JetExpressionFunctions, Mathematics) {
  Check({
      {"Atn(1) * 4", "3.14159265358979"},
      {"Sin(0) & Cos(0) & Tan(0)", "010"},
      {"Exp(1)", "2.71828182845905"},
      {"Log(Exp(Years))", "2"},
      {"Sin(Spare) Is Null", "-1"},
  });
}

TEST_F(JetExpressionFunctions, Finance) {
  // Rates are per period, so yearly ones are divided by 12, and money paid out has the opposite
  // sign to money received. The first interest part is 1000 * 0.1 / 12 = 8.3333, which with the
  // principal part 37.8116 makes the payment 46.1449.
  Check({
      {"Round(Pmt(0.1 / 12, Years * 12, -1000), 4)", "46.1449"},
      {"Round(IPmt(0.1 / 12, 1, Years * 12, -1000), 4)", "8.3333"},
      {"Round(PPmt(0.1 / 12, 1, Years * 12, -1000), 4)", "37.8116"},
      {"Round(FV(0.06 / 12, 10, -200, -500, 1), 4)", "2581.4034"},
      {"Round(PV(0.08 / 12, 12 * 20, 500), 4)", "-59777.1459"},
      {"Round(NPer(0.12 / 12, -100, -1000, 10000, 1), 4)", "59.6739"},
      {"Round(Rate(4 * 12, -200, 8000) * 12, 6)", "0.092418"},
      {"Round(DDB(2400, 300, 10 * 365, 1), 4)", "1.3151"},
      {"DDB(2400, 300, 10, 1) & '|' & SLN(30000, 7500, 10)", "480|2250"},
      {"Round(SYD(30000, 7500, 10, 1), 2)", "4090.91"},
  });
}

TEST_F(JetExpressionFunctions, BadArgumentsAndUnknownNamesAreRefused) {
  // Amount is 1234.5, past a byte's 255, hence overflow 6; a Null argument gives 94 and a value
  // outside a function's domain gives 5.
  const struct {
    const char* expr;
    long number;
  } cases[] = {
      {"Log(0)", 5},
      {"StrConv(Title, 4)", 5},
      {"CByte(Amount)", 6},
      {"Pmt(0.1, 0, 1000)", 5},
      {"FormatDateTime(Opened, 9)", 5},
      {"Pmt(Spare, 1, 1)", 94},
  };
  for (const auto& c : cases) {
    try {
      db_.Query(std::string("SELECT ") + c.expr + " FROM Loan");
      ADD_FAILURE() << c.expr;
    } catch (const std::runtime_error& e) {
      const auto err = FunctionErrorFromMessage(e.what());
      ASSERT_TRUE(err.has_value()) << e.what();
      EXPECT_EQ(err->number, c.number) << c.expr;
    }
  }
  // An unknown name arrives as a jet::Error that carries its number and description, so nothing is
  // parsed from the message here.
  try {
    db_.Query("SELECT NoSuchFunction(Amount) FROM Loan");
    ADD_FAILURE() << "an unknown function ran";
  } catch (const jet::Error& e) {
    EXPECT_EQ(e.number(), kErrUndefinedFunction);
    EXPECT_EQ(e.description(), "Undefined function 'NoSuchFunction' in expression.");
  }
}

}  // namespace
}  // namespace jet::test
