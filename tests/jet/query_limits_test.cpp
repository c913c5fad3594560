// How far one statement may go: a text longer than the connection's limit
// is refused before it is built, and on a read-only connection (the SQL
// users type) a statement that runs past its time is stopped.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "dao_fixture.h"
#include "jet/recordset.h"

namespace jet::test {
namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

class JetQueryLimits : public DaoTest {
 protected:
  void TearDown() override {
    SetQueryLimits(before_);
    DaoTest::TearDown();
  }
  std::string Sites() {
    std::string path = NewDb("limits.mdb", {"CREATE TABLE T (N LONG)"});
    Database db(path);
    db.Execute("INSERT INTO T (N) VALUES (1)");
    return path;
  }
  std::string Value(Database& db, const std::string& sql) {
    Recordset rs = db.OpenRecordset(sql);
    return vb::CStr(rs.Value(0));
  }
  const QueryLimits before_ = GetQueryLimits();
};

TEST_F(JetQueryLimits, AGigabyteOfTextFailsAtOnceOnEveryConnection) {
  const std::string path = Sites();
  for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
    SCOPED_TRACE(mode == OpenMode::ReadOnly ? "read-only" : "read-write");
    Database db(path, {}, mode);
    const long peak = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    ExpectDaoError([&] { Value(db, "SELECT Len(Space(1000000000)) FROM T"); }, 14,
                   "Out of string space");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(PeakKb() - peak, 256 * 1024);
  }
}

TEST_F(JetQueryLimits, UserSqlHasTheLowerTextLimit) {
  const std::string path = Sites();
  const QueryLimits limits = GetQueryLimits();
  ASSERT_LT(limits.userTextBytes, limits.textBytes);
  // The longest text the program keeps fits both.
  ASSERT_GE(limits.userTextBytes, 1 << 20);
  const std::string between = std::to_string(limits.userTextBytes + 1);
  Database writer(path);
  EXPECT_EQ(Value(writer, "SELECT Len(Space(" + between + ")) FROM T"), between);
  Database user(path, {}, OpenMode::ReadOnly);
  ExpectDaoError([&] { Value(user, "SELECT Len(Space(" + between + ")) FROM T"); }, 14);
  EXPECT_EQ(Value(user, "SELECT Len(Space(1048576)) FROM T"), "1048576");
}

TEST_F(JetQueryLimits, AUserQueryIsStoppedAtItsTimeLimit) {
  const std::string path = NewDb("slow.mdb", {"CREATE TABLE T (N LONG)"});
  {
    Database db(path);
    db.Execute("INSERT INTO T (N) VALUES (1)");
    for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO T (N) SELECT N + 1 FROM T");  // 1024 rows
  }
  SetQueryLimits({.userMilliseconds = 300});
  Database user(path, {}, OpenMode::ReadOnly);
  const auto start = std::chrono::steady_clock::now();
  ExpectDaoError([&] { Value(user, "SELECT Count(*) FROM T AS a, T AS b, T AS c"); }, 3234,
                 "The query took too long and was stopped after 300 milliseconds. Narrow its "
                 "conditions and run it again.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The connection is fit for the next query, and a quick one is not timed
  // by the one before.
  EXPECT_EQ(Value(user, "SELECT Count(*) FROM T"), "1024");
}

// Long work's tick runs inside a statement: what it throws stops the
// statement and comes out of the read, and the connection reads on.
TEST_F(JetQueryLimits, WhatALongWorksTickThrowsStopsTheStatementAndComesOut) {
  const std::string path = NewDb("ticks.mdb", {"CREATE TABLE T (N LONG)"});
  Database db(path);
  db.Execute("INSERT INTO T (N) VALUES (1)");
  for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO T (N) SELECT N + 1 FROM T");
  int ticks = 0;
  {
    StatementTicks failing([&]() -> bool {
      if (++ticks == 3) throw std::runtime_error("the windows failed");
      return true;
    });
    try {
      Value(db, "SELECT Count(*) FROM T AS a, T AS b, T AS c");
      ADD_FAILURE() << "the statement ran to its end";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "the windows failed");
    }
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(Value(db, "SELECT Count(*) FROM T"), "1024");
}

// While a statement steps, the tick can tell which one it is and what it
// reads; between statements nothing is under way, and each run of a
// statement is told from the next.
TEST_F(JetQueryLimits, ATickKnowsTheStatementUnderWayAndWhatItReads) {
  const std::string path =
      NewDb("underway.mdb", {"CREATE TABLE T (N LONG)", "CREATE TABLE U (N LONG)"});
  Database db(path);
  db.Execute("INSERT INTO T (N) VALUES (1)");
  for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO T (N) SELECT N + 1 FROM T");
  db.Execute("INSERT INTO U (N) VALUES (0)");
  std::vector<StatementUnderWay> seen;
  {
    StatementTicks ticks([&] {
      if (auto s = StatementUnderWayNow()) seen.push_back(*s);
      return true;
    });
    for (int run = 0; run < 2; ++run)
      Value(db, "SELECT Count(*) FROM T AS a INNER JOIN U ON a.N <> U.N, T AS c WHERE a.N > 0");
  }
  EXPECT_FALSE(StatementUnderWayNow());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().tables, (std::vector<std::string>{"T", "U", "T"}));
  EXPECT_NE(seen.front().serial, seen.back().serial);
}

TEST(JetTablesRead, NamesTheTablesOfFromAndJoin) {
  struct Case {
    const char* sql;
    std::vector<std::string> tables;
  };
  const std::vector<Case> cases = {
      {"SELECT 1", {}},
      {"select N from T", {"T"}},
      {"Select w.WONum from Ind_Audit w inner join OpenWO t on w.WONum = t.WONum "
       "where w.AuditTrail <> 'from Z' and t.Desc = \"x\"",
       {"Ind_Audit", "OpenWO"}},
      {"SELECT * FROM main.[WOC] AS c, \"OpenWO\" o, `cAudit` WHERE 1",
       {"WOC", "OpenWO", "cAudit"}},
      {"SELECT (SELECT Count(*) FROM cAudit), Max(N) FROM rTasks GROUP BY N", {"cAudit", "rTasks"}},
      {"INSERT INTO T SELECT * FROM (SELECT N FROM U) ORDER BY 1", {"U"}},
      {"SELECT a FROM attached_1.WOC LEFT OUTER JOIN qTasks ON 1 LIMIT 3", {"WOC", "qTasks"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(TablesRead(c.sql), c.tables);
  }
}

// A bounded read stops as soon as its rows pass the budget, before it
// copies the value that would pass it, and names the limit it passed; a
// result within the budget, to its last row, reads whole.
TEST_F(JetQueryLimits, ABoundedReadStopsAtItsBudget) {
  const std::string path = NewDb("budget.mdb", {"CREATE TABLE T (N LONG)"});
  {
    Database db(path);
    db.Execute("INSERT INTO T (N) VALUES (1)");
    for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO T (N) SELECT N + 1 FROM T");  // 1024 rows
  }
  struct Case {
    ReadBudget budget;
    std::string sql;
    std::string passed;  // "" when the result fits
  };
  const std::vector<Case> cases = {
      {{.rows = 1024}, "SELECT N FROM T", ""},
      {{.rows = 1023}, "SELECT N FROM T", "1023 rows"},
      {{.rows = 10}, "SELECT a.N, b.N FROM T AS a, T AS b", "10 rows"},
      {{.bytes = 2 << 20}, "SELECT N, Space(1000) FROM T", ""},
      {{.bytes = 512 << 10}, "SELECT N, Space(1000) FROM T", "0.5 MB"},
      {{.bytes = 1 << 20}, "SELECT Space(100000) FROM T", "1 MB"},
      {{.rows = 1000, .bytes = 1 << 20}, "SELECT Space(2000000) FROM T", "1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql + " / " + c.passed);
    Database db(path, {}, OpenMode::ReadOnly);
    db.SetReadBudget(c.budget);
    if (c.passed.empty()) {
      Recordset rs = db.OpenRecordset(c.sql);
      rs.MoveLast();
      EXPECT_EQ(rs.RecordCount(), 1024);
    } else {
      ExpectDaoError(
          [&] { db.OpenRecordset(c.sql); }, kErrTooLarge,
          "The report is too large to show: it passed " + c.passed + ". Narrow its conditions.");
    }
    // The stop leaves the database fit for the next read.
    EXPECT_EQ(Value(db, "SELECT Count(*) FROM T"), "1024");
  }
}

// The rows of a bounded read come under one deadline: a query whose rows
// each come well within the time limit is still stopped once the whole
// read has taken longer.
TEST_F(JetQueryLimits, ABoundedReadIsTimedAsAWhole) {
  const std::string path = NewDb("trickle.mdb", {"CREATE TABLE T (N LONG)"});
  {
    Database db(path);
    db.Execute("INSERT INTO T (N) VALUES (1)");
    for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO T (N) SELECT N + 1 FROM T");  // 1024 rows
  }
  SetQueryLimits({.userMilliseconds = 300});
  Database user(path, {}, OpenMode::ReadOnly);
  user.SetReadBudget({.rows = 1000});
  // Each row counts a million pairs: about ten milliseconds apiece, a
  // second or more in all.
  const std::string trickle =
      "SELECT TOP 100 a.N FROM T AS a WHERE (SELECT Count(*) FROM T AS b, T AS c WHERE b.N <> "
      "a.N) > 0";
  const auto start = std::chrono::steady_clock::now();
  ExpectDaoError([&] { user.OpenRecordset(trickle); }, kErrQueryTooLong,
                 "The query took too long and was stopped after 300 milliseconds. Narrow its "
                 "conditions and run it again.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Value(user, "SELECT Count(*) FROM T"), "1024");
}

}  // namespace
}  // namespace jet::test
