// Jet table definitions in SQLite: types, sizes, rules, keys and indexes.
#include <gtest/gtest.h>

#include "jet/sql_test_util.h"

namespace jet::test {
namespace {

// Runs Jet table definitions through the translator and checks both the parsed statement and what
// the resulting SQLite table accepts or refuses. Checks on the parse go through Translate, checks
// on the effect through Exec or Failure, and the stored schema is read with Raw, whose text
// reaches SQLite untranslated. GoogleTest builds the fixture anew for each test, so every test
// starts on an empty in-memory database. Within a test the order matters, since later statements
// use the tables, rows and indexes that earlier ones left.
class JetDdl : public ::testing::Test {
 protected:
  SqlDb db_;
  // SQLite's message for the statement, "" when it succeeds.
  std::string Failure(const std::string& jetSql) {
    try {
      db_.Exec(jetSql);
      return "";
    } catch (const std::runtime_error& e) {
      // A failure while the statement runs carries SQLite's bare message, but one at prepare time
      // has " in: " and the SQL added by Raw. Constraint failures can therefore be compared
      // exactly, while a refused index is only checked for a non-empty text.
      return e.what();
    }
  }
};

TEST_F(JetDdl, JetTypesSurviveTheRoundTrip) {
  auto t = Translate(
      "CREATE TABLE [All Types] (ID COUNTER, T TEXT(12) NOT NULL, T2 TEXT, C CHAR, V VARCHAR(40),"
      " M MEMO, LT LONGTEXT, L LONG, I INTEGER, S SHORT, SI SMALLINT, B BYTE, D DOUBLE, F FLOAT,"
      " SG SINGLE, R REAL, CU CURRENCY, MO MONEY, DT DATETIME, DA DATE, Y YESNO, BI BIT)");
  EXPECT_EQ(t->kind, StatementKind::CreateTable);
  EXPECT_EQ(t->targetTable, "All Types");
  // This has to stop the test, because the loop below indexes the 22 expected pairs by column
  // position and would read past their end.
  ASSERT_EQ(t->columns.size(), 22u);
  // Several spellings share one Jet type, and the names cross over: INTEGER is a LONG, whereas
  // SHORT and SMALLINT are INTEGER. FLOAT is a DOUBLE, but REAL is a SINGLE.
  const char* expected[][2] = {
      {"ID", "COUNTER"},  {"T", "TEXT"},      {"T2", "TEXT"},     {"C", "TEXT"},
      {"V", "TEXT"},      {"M", "MEMO"},      {"LT", "MEMO"},     {"L", "LONG"},
      {"I", "LONG"},      {"S", "INTEGER"},   {"SI", "INTEGER"},  {"B", "BYTE"},
      {"D", "DOUBLE"},    {"F", "DOUBLE"},    {"SG", "SINGLE"},   {"R", "SINGLE"},
      {"CU", "CURRENCY"}, {"MO", "CURRENCY"}, {"DT", "DATETIME"}, {"DA", "DATETIME"},
      {"Y", "YESNO"},     {"BI", "YESNO"},
  };
  for (size_t i = 0; i < t->columns.size(); ++i) {
    EXPECT_EQ(t->columns[i].name, expected[i][0]);
    EXPECT_EQ(t->columns[i].jetType, expected[i][1]) << expected[i][0];
  }
  EXPECT_EQ(t->columns[1].size, 12);
  EXPECT_TRUE(t->columns[1].notNull);
  // TEXT and CHAR without a size take 255.
  EXPECT_EQ(t->columns[2].size, 255);
  EXPECT_EQ(t->columns[3].size, 255);
  EXPECT_EQ(t->columns[4].size, 40);

  // Each column's declaration reads back as the same Jet column.
  for (ColumnDef c : t->columns) {
    std::string decl = SqliteColumnDecl(c);
    db_.Raw("CREATE TABLE x (" + decl + ")");
    // The declared type is what SQLite keeps of a column, so both the Jet type and the text size
    // must be recoverable from it.
    Rows info = db_.Raw("SELECT type FROM pragma_table_info('x')");
    ColumnDef back = JetColumnFromDecl(c.name, info.at(0).at(0));
    EXPECT_EQ(back.jetType, c.jetType) << decl;
    EXPECT_EQ(back.size, c.size) << decl;
    db_.Raw("DROP TABLE x");
  }
}

TEST_F(JetDdl, ColumnsStoreAsJetStoresThem) {
  // A table may hold one counter, whichever of the two spellings is used.
  EXPECT_THROW(Translate("CREATE TABLE Two (A COUNTER, B AUTOINCREMENT)"), Error);
  db_.Exec(
      "CREATE TABLE T (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Code TEXT(5), Qty LONG, Amt DOUBLE,"
      " Flag YESNO, Stamp DATETIME, Notes MEMO)");
  // Quoted numbers end up as numbers in numeric columns: '12' becomes an integer and '2.50' a
  // real. The date literal is month first, so it is 2 January, serial 45293.
  db_.Exec(
      "INSERT INTO T (Code, Qty, Amt, Flag, Stamp) VALUES ('007', '12', '2.50', True,"
      " #1/2/2024#)");
  // The reverse case: the number 7 becomes the text '7', and Null in a YESNO column reads back as
  // 0.
  db_.Exec("INSERT INTO T (Code, Qty, Amt, Flag, Stamp) VALUES (7, 3, 4, Null, 45000)");
  EXPECT_EQ(db_.Raw("SELECT ID, typeof(Code), Code, typeof(Qty), typeof(Amt), Flag,"
                    " typeof(Stamp), Stamp FROM T ORDER BY ID"),
            (Rows{{"1", "text", "007", "integer", "real", "-1", "real", "45293"},
                  {"2", "text", "7", "integer", "real", "0", "real", "45000"}}));
  // Text comparisons ignore case; a text past the field's size is refused
  // by the constraint named after the column.
  db_.Exec("INSERT INTO T (Code, Notes) VALUES ('abc', 'Memo')");
  EXPECT_EQ(db_.Query("SELECT Count(*) FROM T WHERE Code = 'ABC' AND Notes = 'MEMO'"),
            (Rows{{"1"}}));
  EXPECT_EQ(Failure("INSERT INTO T (Code) VALUES ('abcdef')"),
            "CHECK constraint failed: jet_size_Code");
  EXPECT_EQ(Failure("INSERT INTO T (Code) VALUES ('héllo')"), "");  // five characters
  EXPECT_EQ(Failure("INSERT INTO T (Code) VALUES ('')"), "CHECK constraint failed: jet_zls_Code");

  // The two rules of a required text are told apart by their messages: an empty text trips the
  // zero-length check, Null the NOT NULL.
  ColumnDef required{"Name", "TEXT", 10, true, false, false};
  db_.Raw("CREATE TABLE R (" + SqliteColumnDecl(required) + ")");
  EXPECT_EQ(Failure("INSERT INTO R (Name) VALUES ('')"), "CHECK constraint failed: jet_zls_Name");
  EXPECT_EQ(Failure("INSERT INTO R (Name) VALUES (Null)"), "NOT NULL constraint failed: R.Name");
}

TEST_F(JetDdl, KeysConstraintsAndIndexes) {
  db_.Exec(
      "CREATE TABLE P (A TEXT(10) NOT NULL, B LONG, C TEXT(10) CONSTRAINT u UNIQUE,"
      " CONSTRAINT pk PRIMARY KEY (A, B))");
  auto t = Translate("CREATE TABLE Q (A TEXT(10), CONSTRAINT pk PRIMARY KEY (A))");
  // A table-level key over a single column is recorded on the column itself.
  EXPECT_TRUE(t->columns[0].primaryKey);
  db_.Exec("INSERT INTO P (A, B, C) VALUES ('x', 1, 'c1')");
  // Keys ignore case, so ('X', 1) collides with ('x', 1). The next row has a fresh key but 'C1'
  // collides with 'c1'.
  EXPECT_NE(Failure("INSERT INTO P (A, B, C) VALUES ('X', 1, 'c2')"), "");
  EXPECT_NE(Failure("INSERT INTO P (A, B, C) VALUES ('y', 1, 'C1')"), "");

  // Index names are per table in Jet.
  db_.Exec("CREATE TABLE Q2 (A TEXT(10))");
  db_.Exec("CREATE UNIQUE INDEX ByA ON P (A DESC)");
  db_.Exec("CREATE INDEX ByA ON Q2 (A) WITH DISALLOW NULL");
  EXPECT_EQ(db_.Raw("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '*_ByA'"
                    " ORDER BY name"),
            (Rows{{SqliteIndexName("P", "ByA")}, {SqliteIndexName("Q2", "ByA")}}));
  // IF NOT EXISTS passes over an index the table has; without it a second
  // creation fails. An index may still be called "If".
  EXPECT_NE(Failure("CREATE INDEX ByA ON Q2 (A)"), "");
  EXPECT_EQ(Failure("CREATE INDEX IF NOT EXISTS ByA ON Q2 (A)"), "");
  EXPECT_EQ(Failure("CREATE INDEX IF NOT EXISTS ByB ON Q2 (A)"), "");
  EXPECT_EQ(Failure("CREATE INDEX If ON Q2 (A)"), "");
  // ByA, ByB and If make three; neither repeated creation of ByA added one.
  EXPECT_EQ(db_.Raw("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Q2'"),
            (Rows{{"3"}}));
  db_.Exec("DROP INDEX ByA ON P");
  EXPECT_EQ(db_.Raw("SELECT count(*) FROM sqlite_master WHERE name = 'P_ByA'"), (Rows{{"0"}}));
  EXPECT_NE(Failure("DROP INDEX ByA ON P"), "");
  EXPECT_EQ(Failure("DROP INDEX IF EXISTS ByA ON P"), "");

  db_.Exec("ALTER TABLE P ADD COLUMN D TEXT(3)");
  db_.Exec("ALTER TABLE P ADD E DATETIME");
  // The row inserted above is needed here, as an update that touches no row would not trip the
  // check.
  EXPECT_EQ(Failure("UPDATE P SET D = 'long'"), "CHECK constraint failed: jet_size_D");
  db_.Exec("ALTER TABLE P DROP COLUMN D");
  // This statement is translated but not run. COLUMN may be left out, and a dropped column has a
  // name and no type.
  auto drop = Translate("ALTER TABLE P DROP E");
  EXPECT_EQ(drop->kind, StatementKind::AlterTable);
  ASSERT_EQ(drop->columns.size(), 1u);
  EXPECT_EQ(drop->columns[0].name, "E");
  EXPECT_TRUE(drop->columns[0].jetType.empty());
  db_.Exec("DROP TABLE Q2");
  EXPECT_EQ(db_.Raw("SELECT count(*) FROM sqlite_master WHERE name = 'Q2'"), (Rows{{"0"}}));
}

}  // namespace
}  // namespace jet::test
