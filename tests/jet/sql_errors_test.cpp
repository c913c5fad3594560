// What Jet refuses, with DAO's numbers and descriptions.
#include <gtest/gtest.h>

#include "jet/error.h"
#include "jet/sql.h"

namespace jet {
namespace {

// Feeds the translator statements that Jet refuses and compares the number and description of the
// Error it throws. A table row pairs one statement with both values, and the parameterized test
// turns it into a case of its own, so a new refusal needs just a new row. No database is opened,
// so the refusal has to come from Translate itself. The two plain tests at the end check less:
// that an Error is thrown for a NUL, and that a password stays out of the description.
struct Refused {
  const char* sql;
  long number;
  const char* description;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.sql;
}

class JetTranslateErrors : public ::testing::TestWithParam<Refused> {};

TEST_P(JetTranslateErrors, ReportsAsDaoDoes) {
  const Refused& c = GetParam();
  try {
    Translate(c.sql);
    // Reached when Translate returns normally, so a statement that is wrongly accepted fails the
    // case instead of passing unnoticed.
    FAIL() << "translated: " << c.sql;
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), c.number);
    // The quoted fragment is part of the comparison, so its spelling and spacing must match the
    // statement.
    EXPECT_EQ(e.description(), c.description);
  }
}

// The quoted fragment shows where the parser took the expression to end. 'a b' stops at the comma,
// but an unclosed parenthesis or string runs on, so '(a = 1 ORDER BY a' takes in the ORDER BY. An
// unknown function has its own number, 3085, while a known one with too few arguments gives 3075.
// A TOP count too large for an integer is refused like TOP x, and field names that differ in case
// alone, a and A, are duplicates.
INSTANTIATE_TEST_SUITE_P(
    Statements, JetTranslateErrors,
    ::testing::Values(
        Refused{"SELEC * FROM T", 3129,
                "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                "'UPDATE'."},
        Refused{"", 3129,
                "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                "'UPDATE'."},
        Refused{"SELECT * FROM", 3131, "Syntax error in FROM clause."},
        Refused{"SELECT * FROM A INNER JOIN B", 3131, "Syntax error in FROM clause."},
        Refused{"SELECT * FROM A JOIN B ON A.x = B.x", 3131, "Syntax error in FROM clause."},
        Refused{"SELECT * FROM (A INNER JOIN B ON A.x = B.x", 3131, "Syntax error in FROM clause."},
        Refused{"SELECT * FROM T WHERE a = = 1", 3075,
                "Syntax error in query expression 'a = = 1'."},
        Refused{"SELECT * FROM T WHERE (a = 1 ORDER BY a", 3075,
                "Syntax error in query expression '(a = 1 ORDER BY a'."},
        Refused{"SELECT a b, c FROM T", 3075,
                "Syntax error (missing operator) in query expression 'a b'."},
        Refused{"Select * from T where WONum = '1' and RoutItem = 'X' 'Y'", 3075,
                "Syntax error (missing operator) in query expression 'WONum = '1' and RoutItem = "
                "'X' 'Y''."},
        Refused{"SELECT 'abc FROM T", 3075,
                "Syntax error in string in query expression ''abc FROM T'."},
        Refused{"SELECT #13/45/2024# FROM T", 3075,
                "Syntax error in date in query expression '#13/45/2024#'."},
        Refused{"SELECT [abc FROM T", 3126, "Invalid bracketing of name '[abc FROM T'."},
        Refused{"SELECT Foo(1) FROM T", 3085, "Undefined function 'Foo' in expression."},
        Refused{"SELECT Left('abc') FROM T", 3075,
                "Wrong number of arguments used with function in query expression 'Left('abc')'."},
        Refused{"SELECT * FROM T ORDER a", 3138, "Syntax error in ORDER BY clause."},
        Refused{"SELECT * FROM T; SELECT 1", 3142, "Characters found after end of SQL statement."},
        Refused{"SELECT TOP x * FROM T", 3141,
                "The SELECT statement includes a reserved word or an argument name that is "
                "misspelled or missing, or the punctuation is incorrect."},
        Refused{"SELECT TOP 99999999999999999999999 * FROM T", 3141,
                "The SELECT statement includes a reserved word or an argument name that is "
                "misspelled or missing, or the punctuation is incorrect."},
        Refused{"INSERT INTO T VALUES", 3134, "Syntax error in INSERT INTO statement."},
        Refused{"INSERT T (a) VALUES (1)", 3134, "Syntax error in INSERT INTO statement."},
        Refused{"INSERT INTO T (a, b) VALUES (1)", 3346,
                "Number of query values and destination fields are not the same."},
        Refused{"UPDATE T a = 1", 3144, "Syntax error in UPDATE statement."},
        Refused{"UPDATE T SET = 1", 3144, "Syntax error in UPDATE statement."},
        Refused{"DELETE * T", 3131, "Syntax error in FROM clause."},
        Refused{"CREATE TABLE T (a FOO)", 3290, "Syntax error in CREATE TABLE statement."},
        Refused{"CREATE TABLE T (a TEXT(300))", 3290, "Syntax error in CREATE TABLE statement."},
        Refused{"CREATE TABLE T (a LONG, A TEXT)", 3191, "Cannot define field more than once."},
        Refused{"CREATE INDEX i T (a)", 3291, "Syntax error in CREATE INDEX statement."},
        Refused{"ALTER TABLE T a TEXT", 3293, "Syntax error in ALTER TABLE statement."},
        Refused{"DROP T", 3295, "Syntax error in DROP TABLE or DROP INDEX."},
        Refused{"TRANSFORM Count(*) SELECT a FROM T GROUP BY a PIVOT b", 3251,
                "Crosstab and parameter queries (TRANSFORM, PARAMETERS) are not supported."}));

// A NUL would cut the statement short once handed on as C text.
TEST(JetTranslateErrorTexts, RefuseANulCharacter) {
  // The explicit length carries the view past the NUL; built from the pointer alone it would end
  // after SELECT 'a.
  EXPECT_THROW(Translate(std::string_view("SELECT 'a\0' FROM T", 19)), Error);
}

// A database password inside the statement never reaches an error text.
TEST(JetTranslateErrorTexts, NeverShowThePassword) {
  // The password sits in a column reference, a FROM source, an IN clause and a string literal.
  // Each statement also has a syntax error, some right beside the password, where a description
  // that quotes the expression would repeat it.
  const char* const bad[] = {
      "SELECT [;database=C:\\data\\QWOC.MDB;PWD=hunter2].x + FROM T",
      "SELECT * FROM [;database=C:\\data\\QWOC.MDB;PWD=hunter2].T WHERE ((",
      "SELECT * FROM T IN 'C:\\x.mdb' [;PWD=hunter2] WHERE a = = b",
      "SELECT * FROM T WHERE a = '[;PWD=hunter2]' 'b'",
  };
  for (const char* sql : bad) {
    try {
      Translate(sql);
      // Records the failure and goes on, so the remaining statements are still tried.
      ADD_FAILURE() << sql;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.description()).find("hunter2"), std::string::npos) << e.description();
    }
  }
}

}  // namespace
}  // namespace jet
