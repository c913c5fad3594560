// Tags of a custom report's text into bound values, and the one-SELECT
// check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jet/error.h"
#include "reports/custom_sql.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/variant.h"

namespace {

// Builds a fresh set of tag values for the expansion tests, so a test can append another tag
// without affecting the rest. {INPUT} holds quotes and an OR, which would change the query if it
// were pasted instead of bound. {SELUSER} is a plain number, so it may also stand outside a
// literal.
reports::TagValues Values() {
  reports::TagValues t;
  t.values = {{"_!DF_", "MM/DD/YYYY"},          {"_!CU_", "JSMITH"},
              {"{SELITEM}", "PUMP-1"},          {"{INPUT}", "X\" OR \"1\"=\"1"},
              {"{SELDATESTART}", "01/15/2026"}, {"{SELUSER}", "42"}};
  t.qtask = "[;database=/d/QTASKS.MDB]";
  t.qhist = "[;database=/d/QWOC.MDB]";
  // Both tags are eight characters long, hence the 8 in the replace calls. The loops end because
  // neither replacement contains the tag being searched for.
  t.prefVars = [](const std::string& s) {
    std::string out = s;
    for (size_t at; (at = out.find("->{AREA}")) != std::string::npos;) out.replace(at, 8, "NORTH");
    for (size_t at; (at = out.find("->{COND}")) != std::string::npos;)
      out.replace(at, 8, "RESP = '0'");
    return out;
  };
  return t;
}

// Turning the values into text makes them easy to compare but hides their type, so the date tests
// look at the Variant itself.
std::vector<std::string> Texts(const jet::Params& params) {
  std::vector<std::string> out;
  for (const vb::Variant& v : params) out.push_back(vb::CStr(v));
  return out;
}

TEST(ReportsCustomSql, TagsInLiteralsBecomeBoundValues) {
  struct Case {
    std::string text, sql;
    std::vector<std::string> params;
  };
  // Wildcards inside a literal move into the bound value with the tag: '%{INPUT}%' leaves a bare ?
  // in the SQL and puts both percent signs in the parameter.
  const std::vector<Case> cases = {
      // Both quote forms, twice, any capitals; the whole literal is bound.
      {"SELECT * FROM WOC WHERE A = \"{SELITEM}\" OR B = '{selitem}'",
       "SELECT * FROM WOC WHERE A = ? OR B = ?",
       {"PUMP-1", "PUMP-1"}},
      {"SELECT * FROM WOC WHERE PART LIKE '%{INPUT}%'",
       "SELECT * FROM WOC WHERE PART LIKE ?",
       {"%X\" OR \"1\"=\"1%"}},
      {"SELECT FORMAT(DUEON, \"_!DF_\") FROM OPENWO",
       "SELECT FORMAT(DUEON, ?) FROM OPENWO",
       {"MM/DD/YYYY"}},
      {"SELECT 'BY _!cu_ FOR ->{AREA}' FROM OPENWO",
       "SELECT ? FROM OPENWO",
       {"BY JSMITH FOR NORTH"}},
      // Literals without tags and bracketed names stay as written.
      {"SELECT 'it''s' AS [O'NEIL], \"0\" FROM OPENWO WHERE X = {SELUSER}",
       "SELECT 'it''s' AS [O'NEIL], \"0\" FROM OPENWO WHERE X = 42",
       {}},
      // The file references outside literals; preference variables pasted.
      {"SELECT * FROM _&QTASK_.OPENWO, _&qhist_.WOC WHERE ->{COND}",
       "SELECT * FROM [;database=/d/QTASKS.MDB].OPENWO, [;database=/d/QWOC.MDB].WOC WHERE "
       "RESP = '0'",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const reports::FinishedSql done = reports::ExpandTags(c.text, Values());
    EXPECT_EQ(done.sql, c.sql);
    EXPECT_EQ(Texts(done.params), c.params);
  }
}

TEST(ReportsCustomSql, DateLiteralIsBoundAsDate) {
  // The # marks go with the literal, and CDate(?) takes their place around the bound value.
  const reports::FinishedSql done =
      reports::ExpandTags("SELECT * FROM WOC WHERE D >= #{SELDATESTART}#", Values());
  EXPECT_EQ(done.sql, "SELECT * FROM WOC WHERE D >= CDate(?)");
  ASSERT_EQ(done.params.size(), 1u);
  EXPECT_TRUE(done.params[0].isDate());
}

// A day-first workstation reads the bound date month first, as the
// database layer reads a #...# literal.
TEST(ReportsCustomSql, DateLiteralIsReadMonthFirst) {
  // The order is set for the whole process, not for one call, so it has to be put back below.
  vb::SetDateOrder(vb::DateOrder::DayFirst);
  reports::TagValues tags = Values();
  tags.values.emplace_back("{SELDATEEND}", "03/04/2025");
  const reports::FinishedSql done =
      reports::ExpandTags("SELECT * FROM WOC WHERE D <= #{SELDATEEND} 10:30#", tags);
  // Restored ahead of the checks, because a failing ASSERT leaves the test at once and later tests
  // would then run day first.
  vb::SetDateOrder(vb::DateOrder::MonthFirst);
  ASSERT_EQ(done.params.size(), 1u);
  // 03/04/2025 must come out as March 4; read day first it would be April 3. The time is added as
  // a fraction of a day, 10:30 being 0.4375.
  EXPECT_EQ(done.params[0], vb::Variant(vb::Date{vb::DateSerial(2025, 3, 4).serial +
                                                 vb::TimeSerial(10, 30, 0).serial}));
}

// A tag in a bracketed name becomes part of the name, whatever its value
// (a text too); a value that would close the brackets is refused.
TEST(ReportsCustomSql, TagsInBracketedNamesJoinTheName) {
  const reports::FinishedSql done = reports::ExpandTags(
      "SELECT COUNT(*) AS [Closed by _!CU_], MAX(D) AS [{selitem} (->{AREA})] FROM WOC", Values());
  EXPECT_EQ(done.sql, "SELECT COUNT(*) AS [Closed by JSMITH], MAX(D) AS [PUMP-1 (NORTH)] FROM WOC");
  EXPECT_TRUE(done.params.empty());

  reports::TagValues tags = Values();
  // Pasted as it is, this value would give [X], 1 AS [Y], which is two columns instead of one
  // name.
  tags.values.emplace_back("{SELPROJECT}", "X], 1 AS [Y");
  EXPECT_THROW(reports::ExpandTags("SELECT 1 AS [{SELPROJECT}] FROM WOC", tags), vb::Error);
  // The file reference expands to text with its own brackets, so it is refused inside a name as
  // well.
  EXPECT_THROW(reports::ExpandTags("SELECT 1 AS [_&QTASK_] FROM WOC", tags), vb::Error);
}

TEST(ReportsCustomSql, CapitalsLeaveLiteralsAsTyped) {
  // Names in brackets are raised to capitals, but their apostrophe opens no literal. In the last
  // case the quote before the a is never closed, so it starts no literal either and the a becomes
  // A.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"select 'Done by' as [Who] from woc", "SELECT 'Done by' AS [WHO] FROM WOC"},
      {"select \"it's\" & 'say \"x\"', 'o''k' from t",
       "SELECT \"it's\" & 'say \"x\"', 'o''k' FROM T"},
      {"select format(d, 'hh am/pm') from t where d > #1-jan-2025#",
       "SELECT FORMAT(D, 'hh am/pm') FROM T WHERE D > #1-jan-2025#"},
      {"select [o'neil], {selitem} from t where x = 'a",
       "SELECT [O'NEIL], {SELITEM} FROM T WHERE X = 'A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reports::CapitalsOutsideLiterals(c.text), c.expected) << c.text;
}

TEST(ReportsCustomSql, ValueOutsideLiteralMustBeANumber) {
  // PUMP-1, the {INPUT} text and the date format are not numbers, and PUMP-1 between # marks is
  // not a date. {SELUSER} with 42 passes in the first test.
  for (const char* text :
       {"SELECT * FROM WOC WHERE X = {SELITEM}", "SELECT * FROM WOC WHERE X = {INPUT}",
        "SELECT _!DF_ FROM WOC", "SELECT * FROM WOC WHERE D = #{SELITEM}#"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(reports::ExpandTags(text, Values()), vb::Error);
  }
}

TEST(ReportsCustomSql, OnlyOneSelectPasses) {
  // One trailing semicolon, a UNION of bracketed selects and a ? placeholder are accepted, so SQL
  // that already has its values bound can be checked.
  for (const char* ok : {"SELECT * FROM WOC", "SELECT * FROM WOC;",
                         "(SELECT A FROM T1) UNION ALL (SELECT A FROM T2)",
                         "SELECT A FROM T1 UNION SELECT A FROM T2 WHERE B = ?"}) {
    SCOPED_TRACE(ok);
    EXPECT_NO_THROW(reports::RequireOneSelect(ok));
  }
  // Starting with SELECT is not enough: SELECT INTO creates a table, and text after a semicolon is
  // a second statement.
  for (const char* bad :
       {"DELETE FROM WOC", "UPDATE WOC SET A = 1", "SELECT * INTO T FROM WOC",
        "SELECT 1; DELETE FROM WOC", "DROP TABLE WOC", "WOC", "INSERT INTO WOC (A) VALUES (1)"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(reports::RequireOneSelect(bad), vb::Error);
  }
}

}  // namespace
