// The Jet functions, Like and the text collation, called from translated SQL.
#include <gtest/gtest.h>

#include <atomic>

#include "jet/sql_test_util.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

// Evaluates expressions and small statements through the SQL layer and compares the texts that
// come back. SetUp pins the date order and the clock, which live outside the fixture, and TearDown
// puts them back, so a test may change them freely. Eval serves the single-value checks, while
// tests of grouping, sorting and indexes build their own tables in db_. Failures are checked by
// catching the exception and decoding the number and description from its message. The last test
// also lowers the connection's length limit and records allocation sizes through process-wide
// hooks.
class JetFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    // 0.75 of a day is 18:00, so Now gives 03/15/2024 18:00, Date the same day at 00:00 and Time
    // 18:00.
    vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  }
  void TearDown() override {
    vb::ResetClock();
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
  }
  // The single value of "SELECT <expr>".
  std::string Eval(const std::string& expr) {
    // Every value comes back as text, a Null as "NULL" and True as "-1". An empty result makes
    // at() throw instead of reading past the end.
    Rows r = db_.Query("SELECT " + expr);
    return r.at(0).at(0);
  }
  SqlDb db_;
};

struct Value {
  const char* expr;
  const char* result;
};

TEST_F(JetFunctions, GiveTheRuntimesResults) {
  // Several calls are joined in one case, so read the result in pieces: CInt('2.5'), CInt(3.5) and
  // CLng('7') give 2, 4 and 7, because halves round to the even number. InStr ignores case unless
  // its compare argument is 0. A month added to 31 January stops at 29 February. DateDiff by weeks
  // starting on Monday counts the Mondays after 1 January 2024: 8, 15, 22 and 29, so 4.
  const Value cases[] = {
      // Texts.
      {"Left('PUMP-100', 4)", "PUMP"},
      {"Right('PUMP-100', 3)", "100"},
      {"Mid('PUMP-100', 6)", "100"},
      {"Mid('PUMP-100', 2, 2)", "UM"},
      {"Left$('abc', 10)", "abc"},
      {"Len('héllo')", "5"},
      {"Trim('  a b  ') & '|' & LTrim('  a') & '|' & RTrim('a  ') & '|'", "a b|a|a|"},
      {"'[' & Trim('   ') & '|' & Trim(12) & '|' & LTrim(' ' & Chr(9) & 'a ') & ']'", "[|12|\ta ]"},
      {"UCase('ärger') & LCase('ÄB')", "ÄRGERäb"},
      {"InStr('abcabc', 'C')", "3"},
      {"InStr(4, 'abcabc', 'c')", "6"},
      {"InStr(1, 'abC', 'c', 0) & InStr(1, 'abC', 'c')", "03"},
      {"InStrRev('abcabc', 'b')", "5"},
      {"Replace('a-b-c', '-', '/')", "a/b/c"},
      {"Space(3) & 'x'", "   x"},
      {"String(3, '*') & String(2, 65)", "***AA"},
      {"StrComp('abc', 'ABC')", "0"},
      {"StrComp('abc', 'ABC', 0)", "1"},
      {"Asc('A') & Chr(66)", "65B"},
      {"Nz(Null, 'x') & Nz('y', 'x')", "xy"},
      {"'a' & 1 & 'b' & 2 & 'c' & 3 & 'd' & 4 & 'e' & 5 & Null & 6", "a1b2c3d4e56"},
      // Conversions.
      {"Val('12abc') + Val('  -3.5')", "8.5"},
      {"Str(12) & '|' & Str(-3)", " 12|-3"},
      {"CStr(1.5) & CStr(-2)", "1.5-2"},
      {"CInt('2.5') & CInt(3.5) & CLng('7')", "247"},
      {"CDbl('1.25') * 2", "2.5"},
      {"CBool('1') & CBool(0)", "-10"},
      {"CCur('1.23456')", "1.2346"},
      {"CSng('0.5')", "0.5"},
      {"IsNumeric('12') & IsNumeric('x') & IsDate('1/2/2024') & IsDate('x')", "-10-10"},
      // Numbers.
      {"Abs(-3) & Int(-2.5) & Fix(-2.5) & Sgn(-7)", "3-3-2-1"},
      {"Round(2.5) & '|' & Round(0.125, 2) & '|' & Round(-1.5)", "2|0.12|-2"},
      {"Sqr(16)", "4"},
      // Dates as Jet computes them.
      {"Format(CDate('3/4/2024'), 'yyyy-mm-dd')", "2024-03-04"},
      {"Format(CVDate('2024-12-31 13:45'), 'dd/mm/yyyy hh:nn')", "31/12/2024 13:45"},
      {"Format(DateValue('3/4/2024 10:30'), 'mm/dd/yyyy hh:nn')", "03/04/2024 00:00"},
      {"Format(TimeValue('3/4/2024 10:30'), 'hh:nn')", "10:30"},
      {"Format(DateAdd('m', 1, #1/31/2024#), 'mm/dd/yyyy')", "02/29/2024"},
      {"Format(DateAdd('d', -1, '3/1/2024'), 'mm/dd/yyyy')", "02/29/2024"},
      {"DateDiff('n', #1/1/2024 10:00#, #1/1/2024 11:30#)", "90"},
      {"DateDiff('ww', #1/1/2024#, #1/31/2024#, 2)", "4"},
      {"DatePart('q', #8/1/2024#) & DatePart('ww', #1/8/2024#)", "32"},
      {"Format(DateSerial(2024, 13, 1), 'mm/dd/yyyy')", "01/01/2025"},
      {"Format(TimeSerial(25, 0, 0), 'hh')", "01"},
      {"Year(#7/4/2024#) & Month(#7/4/2024#) & Day(#7/4/2024#)", "202474"},
      {"Hour(#7/4/2024 13:14:15#) & Minute(#7/4/2024 13:14:15#) & Second(#7/4/2024 13:14:15#)",
       "131415"},
      {"Weekday(#3/15/2024#) & Weekday(#3/15/2024#, 2)", "65"},
      {"MonthName(3) & MonthName(3, True)", "MarchMar"},
      {"Format(Now(), 'mm/dd/yyyy hh:nn') & '|' & Format(Date(), 'mm/dd/yyyy hh:nn') & '|' &"
       " Format(Time(), 'hh:nn')",
       "03/15/2024 18:00|03/15/2024 00:00|18:00"},
      {"Format(Now, 'ww', 2, 2)", "11"},
      {"Format(1234.5, '#,##0.00') & '|' & Format(7, '000000')", "1,234.50|000007"},
      {"Format('12/31/2024', 'yyyy/mm')", "2024/12"},
      {"CStr(CDate('1/2/2024')) & '|' & #1/2/2024# & '|' & (#1/2/2024# + 1)",
       "1/2/2024|1/2/2024|1/3/2024"},
      {"Format(Null, 'mm/dd/yyyy') Is Null", "-1"},
      // Branches.
      {"IIf(1 > 2, 'a', 'b') & IIf(Null, 'a', 'b')", "bb"},
      {"Switch(1 = 2, 'a', 2 = 2, 'b') & Choose(2, 'x', 'y', 'z')", "by"},
      {"Switch(1 = 2, 'a') Is Null", "-1"},
  };
  for (const Value& c : cases) {
    try {
      EXPECT_EQ(Eval(c.expr), c.result) << c.expr;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.expr << ": " << e.what();
    }
  }
}

TEST_F(JetFunctions, NullPassesThroughWhereJetPassesIt) {
  // The & operator gives Null only when both sides are Null; with one text side it treats Null as
  // empty, whereas + gives Null as soon as either side is.
  const char* const nulls[] = {
      "Left(Null, 2)",
      "Trim(Null)",
      "Len(Null)",
      "InStr(Null, 'a')",
      "Year(Null)",
      "Val(Null)",
      "Format(Null, '0')",
      "DateAdd('d', 1, Null)",
      "DateDiff('d', Null, #1/1/2024#)",
      "Null & Null",
      "Null + 1",
      "Null + 'a'",
      "Abs(Null)",
      "UCase(Null)",
      "1 / Null",
  };
  for (const char* e : nulls) EXPECT_EQ(Eval(e), "NULL") << e;
}

TEST_F(JetFunctions, DatesFollowTheDateOrderSetting) {
  // With the day first, 03/04 is 3 April, both for CDate and for the text that Format converts by
  // itself.
  vb::SetDateOrder(vb::DateOrder::DayFirst);
  EXPECT_EQ(Eval("Format(CDate('03/04/2024'), 'yyyy-mm-dd')"), "2024-04-03");
  EXPECT_EQ(Eval("Format('03/04/2024', 'mmm')"), "Apr");
  // A #date# literal is month first whatever the setting.
  EXPECT_EQ(Eval("Format(#03/04/2024#, 'yyyy-mm-dd')"), "2024-03-04");
}

// StoredDate reads the host's stored date texts month first whatever the
// setting, and gives Null for what is not one, where CDate would fail.
TEST_F(JetFunctions, StoredDateReadsStoredTextsMonthFirst) {
  for (vb::DateOrder order : {vb::DateOrder::MonthFirst, vb::DateOrder::DayFirst}) {
    vb::SetDateOrder(order);
    EXPECT_EQ(Eval("Format(StoredDate('03/04/2024'), 'yyyy-mm-dd')"), "2024-03-04");
    EXPECT_EQ(Eval("Format(StoredDate('3/4/2024'), 'yyyy-mm-dd')"), "2024-03-04");
    EXPECT_EQ(Eval("StoredDate(#03/04/2024#) = #03/04/2024#"), "-1");
    // Neither an empty text, an impossible date, a word nor a plain number counts as a stored
    // date; '31/31/2024' fails in either order.
    for (const char* e : {"StoredDate('')", "StoredDate(' ')", "StoredDate('31/31/2024')",
                          "StoredDate('soon')", "StoredDate(Null)", "StoredDate(12)"}) {
      EXPECT_EQ(Eval(e), "NULL") << e;
    }
  }
  // Rows whose date is no date fall out of every range and sort apart.
  db_.TextTable("WOC", {{"WONum", 6}, {"CloseDate", 50}});
  db_.Raw(
      "INSERT INTO WOC VALUES ('1', '03/04/2024'), ('2', ''), ('3', '12/31/2023'),"
      " ('4', 'n/a'), ('5', '03/05/2024')");
  // Null >= a date is not true, so rows 2 and 4 drop out without an error, and row 3 falls before
  // the range.
  const Rows rows = db_.Query(
      "SELECT WONum FROM WOC WHERE StoredDate(CloseDate) >= #01/01/2024# ORDER BY"
      " StoredDate(CloseDate) DESC");
  EXPECT_EQ(rows, (Rows{{"5"}, {"1"}}));
  // Nulls sort lowest, so in descending order they come last, and WONum settles the tie between 2
  // and 4.
  const Rows sorted =
      db_.Query("SELECT WONum FROM WOC ORDER BY StoredDate(CloseDate) DESC, WONum");
  EXPECT_EQ(sorted, (Rows{{"5"}, {"1"}, {"3"}, {"2"}, {"4"}}));
}

// A runtime error in a function fails the statement with DAO's number.
TEST_F(JetFunctions, RuntimeErrorsCarryDaosNumber) {
  // Text that cannot be converted is a type mismatch, 3464, while Null given to a conversion is
  // 94. Division by zero must raise 11 here, although SQLite's own division would yield Null.
  struct {
    const char* expr;
    long number;
    const char* description;
  } cases[] = {
      {"CDate('not a date')", 3464, "Data type mismatch in criteria expression."},
      {"CLng('abc')", 3464, "Data type mismatch in criteria expression."},
      {"CInt(Null)", 94, "Invalid use of Null"},
      {"1 / 0", 11, "Division by zero"},
      {"CInt(99999)", 6, "Overflow"},
      {"Left('abc', -1)", 5, "Invalid procedure call or argument"},
  };
  for (const auto& c : cases) {
    try {
      Eval(c.expr);
      ADD_FAILURE() << c.expr;
    } catch (const std::runtime_error& e) {
      auto err = FunctionErrorFromMessage(e.what());
      ASSERT_TRUE(err.has_value()) << e.what();
      EXPECT_EQ(err->number, c.number) << c.expr;
      EXPECT_EQ(err->description, c.description) << c.expr;
    }
  }
  // A message without the marker, or with a marker that holds no number, must give no error value,
  // so ordinary SQL errors are not mistaken for function errors.
  EXPECT_FALSE(FunctionErrorFromMessage("no such column: x").has_value());
  EXPECT_FALSE(FunctionErrorFromMessage("[DAO x] y").has_value());
}

TEST_F(JetFunctions, AggregatesReadTextsAsJetDoes) {
  // Sum and Avg read the texts as numbers and leave out Null and '': group a gives 10 + 2.5 = 12.5
  // over two values, 6.25. Count(V) still counts the empty text, hence 3. Min and Max compare as
  // text, so '1,000' comes before '7' even though Sum reads it as 1000.
  db_.TextTable("T", {{"G", 5}, {"V", 20}});
  for (const char* row : {"('a', '10')", "('a', ' 2.5 ')", "('a', Null)", "('a', '')", "('b', '7')",
                          "('b', '1,000')", "('c', Null)"})
    db_.Exec(std::string("INSERT INTO T VALUES ") + row);
  EXPECT_EQ(db_.Query("SELECT G, Sum(V), Avg(V), Count(V), Count(*), Min(V), Max(V) FROM T GROUP"
                      " BY G ORDER BY G"),
            (Rows{{"a", "12.5", "6.25", "3", "4", "", "10"},
                  {"b", "1007", "503.5", "2", "2", "1,000", "7"},
                  {"c", "NULL", "NULL", "0", "1", "NULL", "NULL"}}));
  // A text that is no number fails the whole statement; it is not taken as zero.
  db_.Exec("INSERT INTO T VALUES ('d', 'lots')");
  EXPECT_THROW(db_.Query("SELECT Sum(V) FROM T WHERE G = 'd'"), std::runtime_error);
  // Whole numbers sum as whole numbers.
  EXPECT_EQ(db_.Query("SELECT Sum(L) FROM (SELECT 3000000000 AS L UNION ALL SELECT 4000000000)"),
            (Rows{{"7000000000"}}));
}

// Gives the Like tests a suite name of their own with the same set-up and Eval.
class JetLike : public JetFunctions {};

TEST_F(JetLike, MatchesJetPatterns) {
  // Only *, ?, # and brackets are special. The % and _ of SQL's own Like must match themselves, so
  // '500' does not match '50%'. A bracketed star is a plain star, and an empty pattern does not
  // match 'abc'.
  struct {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"PUMP-100", "PUMP*", true}, {"pump-100", "PUMP*", true},    {"PUMP-100", "*100", true},
      {"PUMP-100", "P?MP*", true}, {"PUMP-100", "PUMP-###", true}, {"PUMP-10A", "PUMP-###", false},
      {"B", "[A-C]", true},        {"D", "[A-C]", false},          {"D", "[!A-C]", true},
      {"50%", "50%", true},        {"500", "50%", false},          {"a_b", "a_b", true},
      {"axb", "a_b", false},       {"ÉTÉ", "été", true},           {"", "*", true},
      {"abc", "", false},          {"a*c", "a[*]c", true},         {"abc", "a[*]c", false},
  };
  for (const auto& c : cases) {
    // Both forms run in one row to prove that they are opposites. The texts are pasted between
    // single quotes, so a case must not contain an apostrophe.
    std::string sql = std::string("SELECT '") + c.text + "' Like '" + c.pattern + "', '" + c.text +
                      "' Not Like '" + c.pattern + "'";
    Rows r = db_.Query(sql);
    EXPECT_EQ(r[0][0], c.match ? "-1" : "0") << c.text << " Like " << c.pattern;
    EXPECT_EQ(r[0][1], c.match ? "0" : "-1") << c.text << " Not Like " << c.pattern;
  }
  EXPECT_EQ(Eval("Null Like 'a*'"), "NULL");
  // A number is matched as its text, here '123'.
  EXPECT_EQ(Eval("123 Like '1#3'"), "-1");
}

// Text columns compare and sort without letter case, beyond ASCII too.
TEST_F(JetFunctions, TextCollationIgnoresCase) {
  db_.Exec("CREATE TABLE N (Name TEXT(20))");
  // The unique index follows the column's collation, which is why 'éLAN' is refused later as a
  // duplicate of 'Élan'.
  db_.Exec("CREATE UNIQUE INDEX ByName ON N (Name)");
  for (const char* n : {"'zeta'", "'Élan'", "'alpha'", "'ÄRGER'", "'Beta'"})
    db_.Exec(std::string("INSERT INTO N VALUES (") + n + ")");
  EXPECT_EQ(db_.Query("SELECT Name FROM N WHERE Name = 'élan'"), (Rows{{"Élan"}}));
  EXPECT_EQ(db_.Query("SELECT Name FROM N WHERE Name = 'ärger'"), (Rows{{"ÄRGER"}}));
  // Case is folded but accents are kept, so the accented letters sort after z, with Ä before É.
  EXPECT_EQ(db_.Query("SELECT Name FROM N ORDER BY Name"),
            (Rows{{"alpha"}, {"Beta"}, {"zeta"}, {"ÄRGER"}, {"Élan"}}));
  EXPECT_THROW(db_.Exec("INSERT INTO N VALUES ('éLAN')"), std::runtime_error);
  // The check reads the index order back through the collation, so a comparison that is not
  // consistent would show up here.
  EXPECT_EQ(db_.Raw("PRAGMA integrity_check"), (Rows{{"ok"}}));
  // Expressions, not only columns, compare without case.
  EXPECT_EQ(Eval("UCase('abc') = 'abc'"), "-1");
  EXPECT_EQ(Eval("Format('x', '>') = 'x'"), "-1");
}

// The largest single allocation made while a watch lives, as the address
// sanitizer's allocator sees it; unknown (-1) in a build without it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

// The hooks are plain function pointers that cannot capture anything, so they reach the watch
// through these two globals. Atomics are needed because allocations may come from several threads.
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

// Records the largest allocation between its construction and destruction. Keep only one alive at
// a time: instances share the globals, and a new one resets the maximum.
class AllocationWatch {
 public:
  AllocationWatch() {
    // A static local installs the hooks once per process, however many watches are made. The weak
    // symbol is null in a build without the sanitizer, so it is tested before the call.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks &&
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, size_t size) {
              if (!gWatching.load(std::memory_order_relaxed)) return;
              size_t seen = gLargest.load(std::memory_order_relaxed);
              // A failed exchange reloads seen, so the loop ends once this size is stored or
              // another thread has stored one at least as large.
              while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
              }
            },
            [](const volatile void*) {}) != 0;
    installed_ = installed;
    // Cleared before watching starts, so that no size recorded by this watch is wiped out.
    gLargest = 0;
    gWatching = true;
  }
  // The hooks stay installed; lowering the flag makes them return at once.
  ~AllocationWatch() { gWatching = false; }
  long long Largest() const { return installed_ ? static_cast<long long>(gLargest.load()) : -1; }

 private:
  bool installed_ = false;
};

// Space, String and & compare the size asked for with the connection's
// length limit before they build the text: a query asking for gigabytes
// fails at once with the language's error 14 instead of taking the memory.
TEST_F(JetFunctions, TextsPastTheLengthLimitAreRefusedBeforeTheyAreBuilt) {
  constexpr int kLimit = 1 << 20;
  // The limit belongs to this connection alone, so it goes away with the fixture's database.
  sqlite3_limit(db_.handle(), SQLITE_LIMIT_LENGTH, kLimit);
  // The first two cases reach the limit exactly: String repeats only the first letter of its text,
  // and 524288 times two bytes is 1048576.
  const Value fits[] = {
      {"Len(Space(1048576))", "1048576"},
      {"Len(String(524288, '\xC3\xA9t\xC3\xA9'))", "524288"},  // two bytes each
      {"Len(Space(600000) & Null & String(3, 65))", "600003"},
      {"Null & Null", "NULL"},
  };
  // One more é makes 1048578 bytes, two over the limit. In the last case each half fits by itself
  // and only their sum of 1200000 is too long.
  const char* tooLong[] = {
      "Len(Space(900000000) & Space(900000000))",
      "Len(Space(100000000))",
      "Len(String(100000000, 'x'))",
      "Len(String(524289, '\xC3\xA9'))",
      "Len(Space(600000) & Space(600000))",
  };
  // Starts before both lists, so the largest allocation of the accepted texts counts towards the
  // bound as well.
  AllocationWatch watch;
  for (const Value& c : fits) EXPECT_EQ(Eval(c.expr), c.result) << c.expr;
  for (const char* expr : tooLong) {
    try {
      Eval(expr);
      ADD_FAILURE() << expr;
    } catch (const std::runtime_error& e) {
      auto err = FunctionErrorFromMessage(e.what());
      ASSERT_TRUE(err.has_value()) << expr << ": " << e.what();
      EXPECT_EQ(err->number, 14) << expr;
      EXPECT_EQ(err->description, "Out of string space") << expr;
    }
  }
  // The skip comes after the loops, so a build without the hooks still checks every result and
  // error and misses only the memory bound.
  if (watch.Largest() < 0) GTEST_SKIP() << "no allocator hooks in this build";
  // Three times the limit, 3145728 bytes, leaves room for working buffers, yet building a text of
  // 100000000 characters would go far past it.
  EXPECT_LE(watch.Largest(), 3 * kLimit);
}

}  // namespace
}  // namespace jet::test
