// Jet statements run through the translator on a small fixture database and
// checked by their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "jet/sql_test_util.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

// Work orders, history, parts and an activity log, the shapes the program's
// queries read. Texts hold codes, numbers and dates, as the host files do.
void FillFixture(SqlDb& db) {
  // TextTable is used because these columns must take empty texts, which fields made by Jet's DDL
  // refuse. Column order matters too: the inserts below give values by position.
  db.TextTable("OpenWO", {{"WONum", 16},
                          {"DueOn", 30},
                          {"RoutItem", 40},
                          {"RoutType", 20},
                          {"TaskType", 20},
                          {"Priority", 10},
                          {"EstTime", 10},
                          {"CmpMin", 10},
                          {"ReqApproval", 1},
                          {"TSActive", 1}});
  // The order here is also the order in which the cases expect WOC.* to return its columns.
  db.TextTable("WOC", {{"WONum", 16},
                       {"RoutItem", 40},
                       {"TaskType", 20},
                       {"CloseDate", 255},
                       {"WOGenDate", 255},
                       {"CmpMin", 10},
                       {"Downtime", 10},
                       {"ClosedBy", 30},
                       {"CloseType", 1}});
  db.TextTable("cParts", {{"WONum", 16}, {"Part", 30}, {"PartQty", 10}, {"PartCost", 10}});
  db.TextTable("Keys", {{"Key", 50}, {"Value", 50}});
  db.TextTable("Picked", {{"WONum", 16}});
  // The rows differ in ways the cases rely on: 'pump-1', 'pm' and 'joe' in small letters, an empty
  // CmpMin beside a Null TSActive, and a Null Downtime. The dates do not sort as text, since
  // '12/31/2023' is the earliest DueOn but the last in text order. A changed or added row shifts
  // counts and sums in many expected results.
  const char* const inserts[] = {
      "INSERT INTO OpenWO VALUES ('000101', '01/15/2024', 'PUMP-1', 'EQUIPMENT', 'PM', '1', '60',"
      " '30', '0', 'Y')",
      "INSERT INTO OpenWO VALUES ('000102', '02/03/2024', 'PUMP-2', 'EQUIPMENT', 'REPAIR', '2',"
      " '120', '', '0', 'N')",
      "INSERT INTO OpenWO VALUES ('000103', '12/31/2023', 'FAN-1', 'EQUIPMENT', 'PM', '1', '45',"
      " '45', '1', Null)",
      "INSERT INTO OpenWO VALUES ('000104', '02/20/2024', 'pump-1', 'EQUIPMENT', 'pm', '3', '30',"
      " '10', '0', 'Y')",
      "Insert Into WOC (WONum, RoutItem, TaskType, CloseDate, WOGenDate, CmpMin, Downtime, "
      "ClosedBy,"
      " CloseType) values ('000001','PUMP-1','PM','01/05/2024','01/01/2024','60','15','JOE','0')",
      "Insert Into WOC values ('000002','PUMP-1','REPAIR','01/20/2024','01/18/2024','90','120',"
      "'ANN','0')",
      "Insert Into WOC values ('000003','FAN-1','PM','02/02/2024','02/01/2024','30','0','JOE','1')",
      "Insert Into WOC values "
      "('000004','FAN-1','PM','12/15/2023','12/10/2023','30',Null,'joe','0')",
      "INSERT INTO cParts VALUES ('000001', 'BELT', '2', '10.5')",
      "INSERT INTO cParts VALUES ('000001', 'OIL', Null, '3')",
      "INSERT INTO cParts VALUES ('000002', 'BELT', '1', '10.5')",
      "INSERT INTO cParts VALUES ('000003', 'FILTER', '4', '2.25')",
      "INSERT INTO Keys ([Key], [Value]) VALUES ('Retry_Count', '5')",
      "INSERT INTO Picked (WONum) VALUES ('000104')",
  };
  // The inserts go through Exec, so they are translated as Jet SQL like the statements under test.
  for (const char* s : inserts) db.Exec(s);
}

// Gives each test a freshly filled database, a fixed reading of dates and a stopped clock. Tests
// may change or delete rows freely, because the next one gets a new fixture.
class JetTranslate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's dates are texts such as '02/03/2024', which has to read as 3 February for the
    // expected rows to hold.
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    // Stops the clock at noon on 15 March 2024. A serial counts whole days, so the added 0.5 is
    // twelve hours; Now - 30 then falls on 14 February and Time formats as 12:00.
    vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.5}; });
    FillFixture(db_);
  }
  // Puts the clock back so that tests run later in the same process do not keep the stopped time.
  void TearDown() override { vb::ResetClock(); }
  SqlDb db_;
};

// The rows are compared as SqlDb renders them: a Null is the text NULL, and a whole real prints
// without a decimal point, so 8.0 is expected as 8.
struct Case {
  const char* sql;
  Rows rows;
};

// Lets GoogleTest name a failing case by its statement; it has to be in the namespace of Case to
// be found.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.sql;
}

// JetTranslate already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class JetTranslateRows : public JetTranslate, public ::testing::WithParamInterface<Case> {};

TEST_P(JetTranslateRows, GivesJetsRows) {
  const Case& c = GetParam();
  // On a mismatch the generated SQLite text is printed as well, which shows whether the
  // translation or a registered function is at fault.
  EXPECT_EQ(db_.Query(c.sql), c.rows) << Translate(c.sql)->sql;
}

// Expected rows follow from the fixture. For 000103, EstTime + CmpMin joins the texts '45' and
// '45' to 4545, while the CLng sum is 90; '&' reads Null as empty where '+' gives Null. TOP 1 by
// Priority returns two rows because 000101 and 000103 both hold 1, but DISTINCT leaves one. StDev
// over 60 and 90 divides by n - 1 and gives 21.2132034355964; VarP over 2 and 1 divides by n and
// gives 0.25. PUMP-1's 2.92 is 135/60 from WOC plus 40/60 from OpenWO, where 'pump-1' counts too.
INSTANTIATE_TEST_SUITE_P(
    JetTranslate, JetTranslateRows,
    ::testing::Values(
        // Names, literals and letter case.
        Case{"Select WONum from OpenWO where WONum = '000102'", {{"000102"}}},
        Case{"select wonum FROM openwo WHERE RoutItem = 'pump-1' ORDER BY WONum",
             {{"000101"}, {"000104"}}},
        Case{"Select WONum from OpenWO where TaskType = \"REPAIR\"", {{"000102"}}},
        Case{"Select Value from Keys where Key = 'Retry_Count'", {{"5"}}},
        Case{"Select [Value] from [Keys] where [Keys].[Key] = 'retry_count';", {{"5"}}},
        Case{"Select count(*) as CNT from OpenWO where ReqApproval = '0'", {{"3"}}},
        Case{"SELECT True, False, Null, 'it''s', \"say \"\"hi\"\"\"",
             {{"-1", "0", "NULL", "it's", "say \"hi\""}}},
        // Operators.
        Case{"SELECT 7 / 2, 7 \\ 2, 7 Mod 3, 2 ^ 3, -2 ^ 2, 10 - 2 * 3, -(1 = 1), --2",
             {{"3.5", "3", "1", "8", "-4", "4", "1", "2"}}},
        Case{"SELECT WONum & '-' & TSActive, RoutItem + '/' + TaskType, TSActive + 'x',"
             " EstTime + CmpMin, CLng(EstTime) + CLng(CmpMin) FROM OpenWO WHERE WONum = '000103'",
             {{"000103-", "FAN-1/PM", "NULL", "4545", "90"}}},
        Case{"SELECT (1=1) Xor (1=2), (1=1) Eqv (1=2), Not (1=2), (1 < 2) And (2 < 1)",
             {{"-1", "0", "-1", "0"}}},
        Case{"SELECT WONum FROM OpenWO WHERE NOT TSActive Is Null AND TSActive <> 'Y'",
             {{"000102"}}},
        Case{"SELECT WONum FROM OpenWO WHERE IsNull(TSActive) = True", {{"000103"}}},
        Case{"SELECT IsNull$(TSActive), IsNull(WONum) FROM OpenWO WHERE WONum = '000103'",
             {{"-1", "0"}}},
        Case{"SELECT Count(*) FROM OpenWO WHERE IsNull(TSActive) = False", {{"3"}}},
        Case{"Select WONum from OpenWO where CLng(EstTime) Between 40 And 100 ORDER BY WONum",
             {{"000101"}, {"000103"}}},
        Case{"Select WONum from OpenWO where TaskType In ('repair', 'x')", {{"000102"}}},
        Case{"Select WONum from OpenWO where TaskType Not In ('PM') ", {{"000102"}}},
        Case{"SELECT WONum FROM OpenWO WHERE WONum In (Select * From Picked)", {{"000104"}}},
        Case{"SELECT WONum FROM OpenWO WHERE RoutItem Like 'pump*' ORDER BY WONum",
             {{"000101"}, {"000102"}, {"000104"}}},
        Case{"SELECT WONum FROM OpenWO WHERE Month(CDate(DueOn)) = '2' ORDER BY WONum",
             {{"000102"}, {"000104"}}},
        Case{"SELECT Format(DueOn, 'yyyy') = 2024, Len(WONum) = '6' FROM OpenWO WHERE WONum = "
             "'000101'",
             {{"-1", "-1"}}},
        // Dates: literals month first, arithmetic on serial days, the clock.
        Case{"Select WONum from OpenWO where CDate(DueOn) >= #2/1/2024# order by WONum",
             {{"000102"}, {"000104"}}},
        Case{"Select WONum from OpenWO where CDate(DueOn) < #2024-01-01# ", {{"000103"}}},
        Case{"SELECT Format(#1/31/2024# + 1, 'mm/dd/yyyy'), Format(Now - 30, 'yyyy-mm-dd'),"
             " DateDiff('d', #1/1/2024#, #3/1/2024#), Format(Date(), 'mm/dd/yyyy hh:nn')",
             {{"02/01/2024", "2024-02-14", "60", "03/15/2024 00:00"}}},
        Case{"SELECT Format(#12/31/2024 13:45#, 'yyyy-mm-dd hh:nn'), Year(#12/31/2024#)",
             {{"2024-12-31 13:45", "2024"}}},
        Case{"SELECT Count(*) FROM WOC WHERE cdate(FORMAT(Format(CDate(CloseDate),'MM/DD/YYYY'),"
             " 'mm/dd/yyyy')) >= cdate(FORMAT(FORMAT(cdate('01/10/2024'), 'MM/DD/YYYY'),"
             " 'MM/DD/YYYY')) and DateDiff('d', CDate(CloseDate), Now()) < 60",
             {{"2"}}},
        // Aggregates over texts, as Jet converts them.
        Case{"SELECT RoutItem, SUM(CmpMin) AS T, Avg(CmpMin) FROM WOC GROUP BY RoutItem ORDER BY"
             " RoutItem",
             {{"FAN-1", "60", "30"}, {"PUMP-1", "150", "75"}}},
        Case{"SELECT W.ROUTITEM AS [ITEM], SUM(CDBL(IIF(ISNULL(C.PARTQTY), 0, C.PARTQTY))) AS"
             " [QTY CONSUMED] FROM WOC W, CPARTS C WHERE C.WONUM = W.WONUM AND C.PART = 'BELT'"
             " GROUP BY W.ROUTITEM ORDER BY SUM(CDBL(IIF(ISNULL(C.PARTQTY), 0, C.PARTQTY))) DESC",
             {{"PUMP-1", "3"}}},
        Case{"SELECT FORMAT(WOGENDATE, 'YYYY/MM') AS [MONTH],COUNT(WOGENDATE) AS [TOTAL] From WOC"
             " GROUP BY FORMAT(WOGENDATE, 'YYYY/MM') ORDER BY FORMAT(WOGENDATE, 'YYYY/MM') DESC",
             {{"2024/02", "1"}, {"2024/01", "2"}, {"2023/12", "1"}}},
        Case{"SELECT Min(CLng(CmpMin)), Format(Max(CDate(CloseDate)), 'mm/dd/yyyy'),"
             " First(WONum), Last(WONum), Sum(Downtime), Count(Downtime) FROM WOC",
             {{"30", "02/02/2024", "000001", "000004", "135", "3"}}},
        Case{"SELECT StDev(CmpMin), StDevP(PartQty), Var(PartQty), VarP(PartQty) FROM"
             " (SELECT W.CmpMin, P.PartQty FROM WOC W INNER JOIN cParts P ON W.WONum = P.WONum"
             " WHERE P.Part = 'BELT')",
             {{"21.2132034355964", "0.5", "0.5", "0.25"}}},
        Case{"SELECT RoutItem, Count(*) AS N FROM WOC GROUP BY RoutItem HAVING Count(*) > 1 ORDER"
             " BY RoutItem",
             {{"FAN-1", "2"}, {"PUMP-1", "2"}}},
        Case{"SELECT DISTINCT ClosedBy FROM WOC ORDER BY ClosedBy", {{"ANN"}, {"JOE"}}},
        Case{"SELECT DISTINCTROW WONum FROM WOC WHERE RoutItem = 'FAN-1' ORDER BY WONum",
             {{"000003"}, {"000004"}}},
        // TOP keeps the rows that tie with the last one.
        Case{"Select TOP 1 Priority from OpenWO order by Priority", {{"1"}, {"1"}}},
        Case{"SELECT TOP 2 WONum, Priority FROM OpenWO ORDER BY Priority, WONum",
             {{"000101", "1"}, {"000103", "1"}}},
        Case{"SELECT TOP 2 Priority FROM OpenWO ORDER BY Priority DESC", {{"3"}, {"2"}}},
        Case{"SELECT TOP 50 PERCENT WONum FROM OpenWO ORDER BY WONum", {{"000101"}, {"000102"}}},
        Case{"SELECT TOP 1 P FROM (SELECT Priority AS P FROM OpenWO) ORDER BY 1", {{"1"}, {"1"}}},
        Case{"SELECT DISTINCT TOP 1 Priority FROM OpenWO ORDER BY Priority", {{"1"}}},
        Case{"Select top 1 CloseDate as MD from WOC where RoutItem = 'FAN-1'", {{"02/02/2024"}}},
        // Joins, Jet's parentheses, RIGHT JOIN.
        Case{"SELECT O.WONum, W.WONum FROM (OpenWO O INNER JOIN WOC W ON O.RoutItem = W.RoutItem)"
             " INNER JOIN cParts AS P ON P.WONum = W.WONum WHERE P.Part = 'FILTER'",
             {{"000103", "000003"}}},
        Case{"SELECT W.WONum FROM cParts P INNER JOIN (WOC W INNER JOIN OpenWO O ON O.RoutItem ="
             " W.RoutItem) ON P.WONum = W.WONum WHERE P.Part = 'OIL' ORDER BY O.WONum",
             {{"000001"}, {"000001"}}},
        Case{"SELECT W.WONum, P.Part FROM WOC W LEFT JOIN cParts P ON W.WONum = P.WONum WHERE"
             " P.Part Is Null",
             {{"000004", "NULL"}}},
        Case{"SELECT W.WONum, P.Part FROM cParts P RIGHT OUTER JOIN WOC W ON W.WONum = P.WONum"
             " WHERE P.Part Is Null",
             {{"000004", "NULL"}}},
        Case{"SELECT WOC.*, cParts.Part FROM WOC, cParts WHERE WOC.WONum = cParts.WONum AND"
             " cParts.Part = 'FILTER'",
             {{"000003", "FAN-1", "PM", "02/02/2024", "02/01/2024", "30", "0", "JOE", "1",
               "FILTER"}}},
        // Subqueries, derived tables, UNION.
        Case{"SELECT WONum, (SELECT Count(*) FROM cParts P WHERE P.WONum = W.WONum) AS N FROM"
             " WOC W ORDER BY WONum",
             {{"000001", "2"}, {"000002", "1"}, {"000003", "1"}, {"000004", "0"}}},
        Case{"SELECT WONum FROM WOC W WHERE Not Exists (SELECT * FROM cParts P WHERE P.WONum ="
             " W.WONum)",
             {{"000004"}}},
        Case{"Select RoutItem from OpenWO UNION Select RoutItem from WOC ORDER BY RoutItem",
             {{"FAN-1"}, {"PUMP-1"}, {"PUMP-2"}}},
        Case{"(SELECT WONUM, 'OPEN' AS [STATUS] FROM OpenWO WHERE ROUTITEM = 'FAN-1') UNION ALL"
             " (SELECT WONUM, 'CLOSED' AS [STATUS] FROM WOC WHERE ROUTITEM = 'FAN-1') ORDER BY"
             " WONum",
             {{"000003", "CLOSED"}, {"000004", "CLOSED"}, {"000103", "OPEN"}}},
        Case{"SELECT Q.WONUM, 'OPEN' AS [Stat], Q.DueOn AS LOGDATE From OpenWO Q Where"
             " Q.RoutItem = 'FAN-1' Union All SELECT W.WONUM, 'CLOSED' as [Stat], W.CloseDate"
             " From WOC W Where W.RoutItem = 'FAN-1' order by logdate desc",
             {{"000103", "OPEN", "12/31/2023"},
              {"000004", "CLOSED", "12/15/2023"},
              {"000003", "CLOSED", "02/02/2024"}}},
        Case{"select TOP 1 RoutItem, FORMAT(sum(Total), '0.00') from (Select WOC.RoutItem,"
             " SUM(CDBL(WOC.DOWNTIME))/60 as Total from WOC WHERE WOC.Downtime Is Not Null GROUP"
             " BY WOC.ROUTITEM UNION ALL Select OPENWO.RoutItem, SUM(CDBL(OPENWO.CmpMin))/60 as"
             " Total from OpenWO WHERE OPENWO.CmpMin <> '' GROUP BY OPENWO.ROUTITEM) group by"
             " RoutItem order by sum(Total) Desc",
             {{"PUMP-1", "2.92"}}},
        // Functions as the program's queries use them.
        Case{"SELECT format(cdate(DueOn), 'mm/dd/yyyy') AS mDate, iif((Sum(CLng(EstTime)) -"
             " sum(Clng(CmpMin))) < 0, 0, Sum(CLng(EstTime)) - sum(Clng(CmpMin))) AS mTime,"
             " Count(WONum) as TTL From OpenWO where ReqApproval = '0' AND CmpMin <> '' GROUP BY"
             " DueOn ORDER BY CDate(DueOn)",
             {{"01/15/2024", "30", "1"}, {"02/20/2024", "20", "1"}}},
        Case{"SELECT Nz(TSActive, 'N'), Nz(TSActive), Nz(TSActive, 0) + 1 FROM OpenWO WHERE WONum"
             " = '000103'",
             {{"N", "", "1"}}},
        Case{"SELECT TOP 20 UCase(left(TaskType,2)) as CT, count(WONum) as CNT from OpenWO where"
             " ReqApproval = '0' GROUP BY left(TaskType,2) ORDER BY count(WONum) DESC",
             {{"PM", "2"}, {"RE", "1"}}},
        Case{"Select sum(cdbl(downtime)) as DT, count(RoutItem) as CNT from WOC where"
             " cdate(FORMAT(CDate(closedate), 'mm/dd/yyyy')) >= cdate(FORMAT(FORMAT(cdate("
             "'01/01/2024'), 'mm/dd/yyyy'), 'mm/dd/yyyy')) and val(Downtime)>0",
             {{"135", "2"}}}));

TEST_F(JetTranslate, TopKeepsTiesOfGroups) {
  // FAN-1 and PUMP-1 both have two history rows, so they tie on the computed count and TOP 1 has
  // to return both.
  Rows rows = db_.Query(
      "SELECT TOP 1 RoutItem, Count(*) AS N FROM WOC GROUP BY RoutItem ORDER BY Count(*) DESC");
  // ORDER BY does not settle the order of tied groups, so the rows are sorted before they are
  // compared.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{"FAN-1", "2"}, {"PUMP-1", "2"}}));
}

// A computed text is sorted and grouped in the order and the groups of the
// case-ignoring collation that a text column brings, beyond ASCII too.
TEST_F(JetTranslate, ComputedTextsSortAndGroupAsTextColumnsDo) {
  db_.TextTable("Names", {{"N", 20}});
  // The list mixes pairs that differ in case alone, within ASCII and beyond it, with an empty
  // text, a digit and an underscore. Their order of insertion is deliberately not the sorted one,
  // so a missing sort would show.
  for (const char* n :
       {"b",       "A", "é", "É", "a",  "Zed", "zed", "_x", "Ω",          "ω",         "z",
        "2024/01", "",  "ÿ", "Ÿ", "ab", "AB",  "Éa",  "ea", "mixed Case", "MIXED case"}) {
    // Raw passes the text to SQLite as it stands; none of the names holds a quote, so plain
    // concatenation is enough.
    db_.Raw(std::string("INSERT INTO Names VALUES ('") + n + "')");
  }
  // Every distinct key comes in the collation's order, with its count.
  EXPECT_EQ(db_.Query("SELECT Count(*) FROM Names GROUP BY Trim(N) ORDER BY Trim(N)"),
            db_.Query("SELECT Count(*) FROM Names GROUP BY N ORDER BY N"));
  // Joining an empty text leaves the value as it was but makes it a computed one. Counts are
  // compared and not names, because which spelling stands for a group, 'Zed' or 'zed', is not
  // fixed.
  EXPECT_EQ(db_.Query("SELECT Count(*) FROM Names GROUP BY N & '' ORDER BY N & '' DESC"),
            db_.Query("SELECT Count(*) FROM Names GROUP BY N ORDER BY N DESC"));
  // The comparison with 'a' ignores case and so drops 'A' as well. In the expected order '_X'
  // comes before 'AB': the underscore lies between the capitals and the small letters in ASCII, so
  // the sort has to follow the small forms even though the result shows capitals.
  EXPECT_EQ(db_.Query("SELECT UCase(N) FROM Names WHERE N <> 'a' AND N <> 'b' GROUP BY UCase(N)"
                      " ORDER BY UCase(N)"),
            (Rows{{""},
                  {"2024/01"},
                  {"_X"},
                  {"AB"},
                  {"EA"},
                  {"MIXED CASE"},
                  {"Z"},
                  {"ZED"},
                  {"É"},
                  {"ÉA"},
                  {"Ÿ"},
                  {"Ω"}}))
      << "with each group's text in capitals";
  // Numbers stay numbers among texts: they sort first, by value.
  EXPECT_EQ(db_.Query("SELECT IIf(N = 'a', 10, IIf(N = 'b', 9, N)) AS K FROM Names WHERE N IN"
                      " ('a', 'b', 'z') ORDER BY IIf(N = 'a', 10, IIf(N = 'b', 9, N))"),
            (Rows{{"9"}, {"10"}, {"10"}, {"z"}}));
}

TEST_F(JetTranslate, NamesResultColumnsAsJetDoes) {
  // The number in an invented name counts the unnamed expressions, not the column positions:
  // Count(*) is Expr1000 and Len(WONum), the fifth column, is Expr1001. A plain column keeps its
  // name without the table qualifier.
  EXPECT_EQ(db_.ColumnNames("SELECT Count(*), WONum, O.RoutItem, Max(WONum) AS M, Len(WONum)"
                            " FROM OpenWO O GROUP BY WONum, O.RoutItem"),
            (std::vector<std::string>{"Expr1000", "WONum", "RoutItem", "M", "Expr1001"}));
  auto t = Translate("SELECT CDate(DueOn) AS D, DueOn, Now() FROM OpenWO");
  // A column is listed when its expression yields a date. DueOn by itself is a text column that
  // happens to hold dates, so it is left out, while Now() appears under its invented name.
  EXPECT_EQ(t->dateColumns, (std::vector<std::string>{"D", "Expr1000"}));
}

TEST_F(JetTranslate, ReportsWhatTheStatementReads) {
  // The single table is reported for a plain or DISTINCTROW select from one table. A join, an
  // aggregate, DISTINCT, GROUP BY or UNION leaves it empty, since a result row then no longer
  // stands for one record of one table. Statements that write report a target instead.
  struct {
    const char* sql;
    StatementKind kind;
    const char* single;
    const char* target;
  } cases[] = {
      {"Select * from OpenWO where WONum = '1'", StatementKind::Select, "OpenWO", ""},
      {"Select DISTINCTROW * from OpenWO", StatementKind::Select, "OpenWO", ""},
      {"Select * from OpenWO O, WOC W", StatementKind::Select, "", ""},
      {"Select count(*) from OpenWO", StatementKind::Select, "", ""},
      {"Select DISTINCT WONum from OpenWO", StatementKind::Select, "", ""},
      {"Select WONum from OpenWO GROUP BY WONum", StatementKind::Select, "", ""},
      {"Select WONum from OpenWO UNION Select WONum from WOC", StatementKind::Select, "", ""},
      {"Select * into Copy from OpenWO", StatementKind::SelectInto, "", "Copy"},
      {"Insert into WOC (WONum) values ('1')", StatementKind::Insert, "", "WOC"},
      {"Update qTasks set EstTime = '5'", StatementKind::Update, "", "qTasks"},
      {"Delete * from NoDay", StatementKind::Delete, "", "NoDay"},
      {"DROP TABLE Old", StatementKind::DropTable, "", "Old"},
  };
  for (const auto& c : cases) {
    auto t = Translate(c.sql);
    // The statement is added to each message because the loop would otherwise not tell which entry
    // failed.
    EXPECT_EQ(t->kind, c.kind) << c.sql;
    EXPECT_EQ(t->singleTable, c.single) << c.sql;
    EXPECT_EQ(t->targetTable, c.target) << c.sql;
  }
}

TEST_F(JetTranslate, CountsPositionalParametersAndLeavesUnknownNamesToSqlite) {
  auto t = Translate("SELECT WONum FROM OpenWO WHERE WONum = ? OR RoutItem = ?");
  // Question marks are counted here and do not show up in the list of named parameters, which
  // stays empty.
  EXPECT_EQ(t->positionalParameters, 2);
  EXPECT_TRUE(t->parameters.empty());
  sqlite3_stmt* st = nullptr;
  // The statement is prepared by hand because SqlDb has no way to bind values. A failure must end
  // the test, as the calls below need a valid statement.
  ASSERT_EQ(sqlite3_prepare_v2(db_.handle(), t->sql.c_str(), -1, &st, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_bind_parameter_count(st), 2);
  // SQLITE_STATIC makes SQLite keep the pointer without copying, which is fine for literals that
  // outlive the statement.
  sqlite3_bind_text(st, 1, "000102", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "fan-1", -1, SQLITE_STATIC);
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++n;
  // The statement has to be finalized before the fixture goes away, since sqlite3_close refuses to
  // close a connection with open statements.
  sqlite3_finalize(st);
  // 000102 matches by number and 000103 by 'fan-1', so a bound value is also compared without
  // regard to case.
  EXPECT_EQ(n, 2);

  // A name no table has is what Jet would ask for as a parameter; SQLite
  // names it, and the database layer reports "Too few parameters".
  try {
    db_.Query("SELECT WONum FROM OpenWO WHERE DueOn > [Enter the date]");
    // Reached when the unknown name is accepted, for instance read as a text or a Null.
    FAIL();
  } catch (const std::runtime_error& e) {
    // A search that may match at position 0 alone is a test of the beginning. The full text cannot
    // be compared because Raw adds the SQL after the message.
    EXPECT_EQ(std::string(e.what()).rfind("no such column: Enter the date", 0), 0u) << e.what();
  }
}

TEST_F(JetTranslate, CachesTranslationsByText) {
  const char* sql = "Select WONum from OpenWO where WONum = '000777'";
  auto a = Translate(sql);
  auto b = Translate(sql);
  // The same address shows that the second call returned the stored translation; equal contents
  // would not prove that.
  EXPECT_EQ(a.get(), b.get());
  // One digit in a literal makes a different text and so a different entry, because the key is the
  // whole statement.
  EXPECT_NE(Translate("Select WONum from OpenWO where WONum = '000778'").get(), a.get());
}

// Many threads translating, past the cache's capacity: each gets its own
// statement's translation.
TEST(JetTranslateCache, IsSafeAcrossThreads) {
  std::vector<std::thread> threads;
  // The threads share this counter, so it is atomic; the check on it is made in the main thread
  // after they end.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 1500; ++i) {
        // 7 has no factor in common with 3000, so one thread's 1500 steps give 1500 different
        // numbers. The threads' numbers overlap in part: 7 comes up in thread 0 at i = 1 and in
        // thread 1 at i = 858. The cache thus meets both new texts and texts another thread has
        // asked for.
        std::string n = std::to_string((i * 7 + t) % 3000);
        auto tr = Translate("SELECT a FROM T WHERE b = '" + n + "'");
        // The quotes belong to the search, or the number 12 would also be found in a translation
        // that holds 123.
        if (tr->sql.find("'" + n + "'") == std::string::npos) ++wrong;
      }
    });
  // The threads hold a reference to the counter, so they must be joined before it is read and goes
  // out of scope.
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
}

// Statements that write: each checked by the rows it leaves.
TEST_F(JetTranslate, InsertUpdateDeleteAsJetWritesThem) {
  db_.Exec("Update OpenWO set EstTime = '99', TSActive = 'N' where WONum = '000101'");
  EXPECT_EQ(db_.Query("Select EstTime, TSActive from OpenWO where WONum = '000101'"),
            (Rows{{"99", "N"}}));

  // Jet takes a star, a table's star or a field name after DELETE, and whole rows go in any of
  // these forms. The third statement matches nothing and must still run without an error, leaving
  // the one BELT row of 000002.
  db_.Exec("Delete * from cParts where WONum = '000001'");
  db_.Exec("DELETE cParts.* FROM cParts WHERE Part = 'FILTER'");
  db_.Exec("DELETE Part FROM cParts WHERE Part = 'nothing'");
  EXPECT_EQ(db_.Query("Select WONum, Part from cParts"), (Rows{{"000002", "BELT"}}));

  // FAN-1 has two rows in WOC, so two parts are added. The count below looks for 'seal' and finds
  // them as 'SEAL'.
  db_.Exec(
      "Insert Into cParts (WONum, Part, PartQty, PartCost) Select WONum, 'SEAL', '1', '7'"
      " From WOC Where RoutItem = 'FAN-1'");
  EXPECT_EQ(db_.Query("Select Count(*) from cParts where Part = 'seal'"), (Rows{{"2"}}));

  // 000003 is the one row with CloseType '1', so three of the four remain.
  db_.Exec("Delete from WOC where CloseType = '1'");
  EXPECT_EQ(db_.Query("Select Count(*) from WOC"), (Rows{{"3"}}));
}

// A number or a date written to a text column is stored as its text, as
// the engine converts it; numeric and date columns keep the value.
TEST_F(JetTranslate, NumbersAndDatesWrittenToTextColumnsAreStoredAsText) {
  // N and D keep numbers, T takes text. The last case writes one date to both D and T, where it
  // must come out as serial 45672 and as '1/15/2025'.
  db_.Exec("CREATE TABLE Nums (N DOUBLE, D DATETIME, T TEXT(10))");
  // The statements run in order on one database, so a case sees what the earlier ones wrote. A
  // date turns into the short form without leading zeros, whatever style the column held before,
  // and a true comparison becomes '-1'. In the second case '30' + 1 adds up to 31, as one operand
  // is a number. The joined update takes CmpMin 90 from 000002 and stores 180.
  struct {
    const char* sql;
    const char* query;
    Rows rows;
  } cases[] = {
      {"Update OpenWO set EstTime = CLng(EstTime) + 1 where WONum = '000101'",
       "Select EstTime from OpenWO where WONum = '000101'",
       {{"61"}}},
      {"Update OpenWO set CmpMin = CmpMin + 1, Priority = 7 / 2 where WONum = '000101'",
       "Select CmpMin, Priority from OpenWO where WONum = '000101'",
       {{"31", "3.5"}}},
      {"Update OpenWO set DueOn = #1/15/2025# where WONum = '000102'",
       "Select DueOn from OpenWO where WONum = '000102'",
       {{"1/15/2025"}}},
      {"Update OpenWO set DueOn = Date(), Priority = (1 = 1) where WONum = '000103'",
       "Select DueOn, Priority from OpenWO where WONum = '000103'",
       {{"3/15/2024", "-1"}}},
      {"Update OpenWO set DueOn = DateAdd('d', 1, Date) where WONum = '000104'",
       "Select DueOn from OpenWO where WONum = '000104'",
       {{"3/16/2024"}}},
      {"Insert into Keys ([Key], [Value]) values ('N', 2.5 * 2)",
       "Select [Value] from Keys where [Key] = 'N'",
       {{"5"}}},
      {"UPDATE OpenWO AS O INNER JOIN WOC AS W ON O.WONum = '000102' AND W.WONum = '000002' SET"
       " O.CmpMin = CLng(W.CmpMin) * 2",
       "Select CmpMin from OpenWO where WONum = '000102'",
       {{"180"}}},
      {"Insert into Nums (N, D, T) values (7 / 2, #1/15/2025#, #1/15/2025#)",
       "Select N, D, T from Nums",
       {{"3.5", "45672", "1/15/2025"}}},
  };
  for (const auto& c : cases) {
    db_.Exec(c.sql);
    // The value is read back by a separate query, so what is checked is what the column stored and
    // not what the expression returned.
    EXPECT_EQ(db_.Query(c.query), c.rows) << c.sql;
  }
}

TEST_F(JetTranslate, BareDateAndTimeAreTheFunctionsAndGroupCanNameAColumn) {
  // Without parentheses and with no such column in reach, Date, Time and Now are read as the
  // functions. The stopped clock makes both times 12:00.
  EXPECT_EQ(db_.Query("SELECT Format(Date, 'mm/dd/yyyy'), Format(Time, 'hh:nn'), Format(Now,"
                      " 'hh:nn')"),
            (Rows{{"03/15/2024", "12:00", "12:00"}}));
  // These column names are also a keyword and a function name. In brackets they have to mean the
  // columns, which the 'y' written to [Date] confirms.
  db_.TextTable("aGroups", {{"Group", 50}, {"Date", 10}});
  db_.Exec("INSERT INTO aGroups ([Group], [Date]) VALUES ('PUMPS', 'x')");
  db_.Exec("UPDATE aGroups SET [Date] = 'y'");
  // Group stands here without brackets in the select list, where it must not be taken for the
  // start of GROUP BY.
  EXPECT_EQ(db_.Query("SELECT DISTINCT Group, [Date] from aGroups"), (Rows{{"PUMPS", "y"}}));
  EXPECT_EQ(db_.Query("SELECT [Group], Count(*) FROM aGroups GROUP BY [Group]"),
            (Rows{{"PUMPS", "1"}}));
}

// SQLite has no RIGHT JOIN and reads the join the other way round; the
// columns of "*" still come in the order the statement names the tables.
TEST_F(JetTranslate, StarOverARightJoinKeepsTheStatementsTableOrder) {
  // 000004 has no parts, so the cParts half of the row is filled with Nulls and is easy to tell
  // from the WOC half.
  const char* sql =
      "SELECT * FROM cParts P RIGHT JOIN WOC W ON W.WONum = P.WONum WHERE W.WONum = '000004'";
  // WONum appears twice, once from each table, and the four cParts columns come first because the
  // statement names that table first.
  EXPECT_EQ(db_.ColumnNames(sql),
            (std::vector<std::string>{"WONum", "Part", "PartQty", "PartCost", "WONum", "RoutItem",
                                      "TaskType", "CloseDate", "WOGenDate", "CmpMin", "Downtime",
                                      "ClosedBy", "CloseType"}));
  EXPECT_EQ(db_.Query(sql), (Rows{{"NULL", "NULL", "NULL", "NULL", "000004", "FAN-1", "PM",
                                   "12/15/2023", "12/10/2023", "30", "NULL", "joe", "0"}}));
}

TEST_F(JetTranslate, UpdateThroughJoinsWritesTheNamedTable) {
  // Inner join: only the matched orders change.
  db_.Exec(
      "UPDATE OpenWO AS O INNER JOIN WOC AS W ON O.RoutItem = W.RoutItem SET O.CmpMin ="
      " W.CmpMin WHERE W.TaskType = 'REPAIR'");
  // The one REPAIR row in the history is PUMP-1 with CmpMin 90. It matches 000101 and, ignoring
  // case, the 'pump-1' of 000104; the other two orders keep their values, including the empty text
  // of 000102.
  EXPECT_EQ(db_.Query("Select WONum, CmpMin from OpenWO ORDER BY WONum"),
            (Rows{{"000101", "90"}, {"000102", ""}, {"000103", "45"}, {"000104", "90"}}));
  // Left join: an order without history takes Null, as Jet writes it.
  db_.Exec(
      "UPDATE OpenWO LEFT JOIN Picked ON OpenWO.WONum = Picked.WONum SET OpenWO.DueOn ="
      " Picked.WONum");
  // Picked holds 000104 alone, so that order gets its own number and the other three get Null. An
  // update limited to matched rows would have left their dates in place.
  EXPECT_EQ(
      db_.Query("Select WONum, DueOn from OpenWO ORDER BY WONum"),
      (Rows{{"000101", "NULL"}, {"000102", "NULL"}, {"000103", "NULL"}, {"000104", "000104"}}));
  // The table on the right of the join is the one written to.
  db_.Exec("UPDATE Picked RIGHT JOIN WOC ON Picked.WONum = WOC.WONum SET WOC.ClosedBy = 'X'");
  // Picked matches no row of WOC, yet the right join keeps all four, so all four are written.
  EXPECT_EQ(db_.Query("Select Count(*) from WOC where ClosedBy = 'X'"), (Rows{{"4"}}));
  // The table written to is again the second one named, this time through an inner join, which
  // limits the change to 000104.
  db_.Exec(
      "UPDATE Picked INNER JOIN OpenWO ON Picked.WONum = OpenWO.WONum SET OpenWO.Priority = '9'");
  EXPECT_EQ(db_.Query("Select WONum from OpenWO where Priority = '9'"), (Rows{{"000104"}}));
}

TEST_F(JetTranslate, DeleteThroughAJoinDeletesRowsOfOneTable) {
  // The PUMP-1 history rows are 000001 and 000002, which own both BELT rows and the OIL row.
  // FILTER belongs to 000003 and stays.
  db_.Exec(
      "DELETE cParts.* FROM cParts INNER JOIN WOC ON cParts.WONum = WOC.WONum WHERE"
      " WOC.RoutItem = 'PUMP-1'");
  EXPECT_EQ(db_.Query("Select Part from cParts"), (Rows{{"FILTER"}}));
  // The joined table only selects the rows to delete; its own four rows must be untouched.
  EXPECT_EQ(db_.Query("Select Count(*) from WOC"), (Rows{{"4"}}));
}

TEST_F(JetTranslate, SelectIntoMakesATable) {
  // The condition has to compare dates: as text, '12/15/2023' would sort after '01/01/2024' and
  // slip in. Three rows pass, and two of them are PUMP-1.
  db_.Exec("SELECT WONum, RoutItem INTO Closed2024 FROM WOC WHERE CDate(CloseDate) >= #1/1/2024#");
  EXPECT_EQ(db_.Query("Select Count(*) from Closed2024 where RoutItem = 'PUMP-1'"), (Rows{{"2"}}));
}

TEST_F(JetTranslate, ReachesTablesOfOtherFiles) {
  // The other database has to be a real file, because attaching ":memory:" would give a new empty
  // one. The directory is declared first so that it outlives its uses below.
  TempDir dir;
  std::string path = (dir / "QWOC.MDB").string();
  {
    // The inner scope closes this connection before the fixture's connection attaches the same
    // file.
    SqlDb other(path);
    other.Exec("CREATE TABLE CAUDIT (WONum TEXT(16), AccountID TEXT(20), CmpMin TEXT(10))");
    other.Exec("INSERT INTO CAUDIT VALUES ('000001', 'JOE', '60')");
    other.Exec("INSERT INTO CAUDIT VALUES ('000002', 'ANN', '90')");
  }
  // Jet's form for a table in another file, with the path and password inside the brackets. It is
  // used twice in the statement below, once for each side of the join.
  std::string ref = "[;database=" + path + ";PWD=s3cret]";
  std::string sql = "Select CAUDIT.AccountID, SUM(CAUDIT.CMPMIN)/60 as Total from " + ref +
                    ".CAUDIT LEFT JOIN " + ref +
                    ".WOC ON CAUDIT.WONUM = WOC.WONUM GROUP BY CAUDIT.ACCOUNTID ORDER BY 1";
  // WOC is not in that file: attach the fixture's table there too.
  {
    // Opening the path again adds to the existing file. WOC stays empty there, so the left join
    // must still return both CAUDIT rows.
    SqlDb other(path);
    other.Exec("CREATE TABLE WOC (WONum TEXT(16))");
  }
  auto t = Translate(sql);
  // Two references to the same file give one attachment. The check ends the test on failure, as
  // the lines below read the first element.
  ASSERT_EQ(t->attachments.size(), 1u);
  EXPECT_EQ(t->attachments[0].path, path);
  EXPECT_EQ(t->attachments[0].password, "s3cret");
  // The password is handed over beside the attachment and must not be part of the SQL, which SqlDb
  // repeats in its messages when a prepare fails.
  EXPECT_EQ(t->sql.find("s3cret"), std::string::npos);
  // The sums run over texts and the division keeps its fraction: 90 / 60 is 1.5 and 60 / 60 prints
  // as 1. ORDER BY 1 sorts by the account, so ANN comes first.
  EXPECT_EQ(db_.Query(sql), (Rows{{"ANN", "1.5"}, {"JOE", "1"}}));

  // The IN clause names the file after the table and carries no password here.
  EXPECT_EQ(db_.Query("SELECT AccountID FROM CAUDIT IN '" + path + "' WHERE WONum = '000002'"),
            (Rows{{"ANN"}}));
  // With an empty path after IN, the file comes from the bracketed connect text. The password
  // differs from the one above, but SqlDb attaches by path and schema name and does not use it.
  EXPECT_EQ(db_.Query("SELECT C.AccountID FROM CAUDIT AS C IN '' [;database=" + path +
                      ";PWD=x] WHERE C.WONum = '000001'"),
            (Rows{{"JOE"}}));
  // IN also works for the target of an insert, where it stands between the table and its column
  // list.
  db_.Exec("INSERT INTO CAUDIT IN '" + path + "' (WONum, AccountID) VALUES ('000009', 'SYS')");
  // Source and target lie in the same other file and are named in two different ways. The copy has
  // three rows: the two created above and the one just inserted.
  db_.Exec("SELECT * INTO OldAudit IN '" + path + "' FROM " + ref + ".CAUDIT");
  EXPECT_EQ(db_.Query("SELECT Count(*) FROM OldAudit IN '" + path + "'"), (Rows{{"3"}}));
}

}  // namespace
}  // namespace jet::test

namespace jet::test {
namespace {

// What a statement reads, for the check of SQL that users type.
TEST(JetDescribeReads, NamesKindUnionFilesAndEveryTable) {
  // Local to this test, so it hides the Case of rows declared earlier in the same namespace.
  struct Case {
    const char* sql;
    StatementKind kind;
    bool hasUnion;
    bool otherFiles;
    std::vector<std::string> tables;
  };
  // Tables are found wherever they are read: in an IN or EXISTS subquery, in a derived table and
  // in both halves of a nested UNION, which also sets the union flag. A table of another file is
  // listed by its bare name and sets otherFiles. SELECT INTO lists its target as well, after the
  // source.
  const Case cases[] = {
      {"Select WONum from WOC where WONum <> '0' and WONum in (select WONum from cParts where"
       " Part = 'X') order by WONum",
       StatementKind::Select,
       false,
       false,
       {"WOC", "cParts"}},
      {"Select * from WOC where exists (select * from CAUDIT a inner join cAttach b on"
       " a.WONum = b.WONum)",
       StatementKind::Select,
       false,
       false,
       {"WOC", "CAUDIT", "cAttach"}},
      {"Select * from (select WONum from WOC) as x", StatementKind::Select, false, false, {"WOC"}},
      {"Select * from WOC where 1=1 or WONum in (select EmpName from EMPS union select"
       " Part from cParts)",
       StatementKind::Select,
       true,
       false,
       {"WOC", "EMPS", "cParts"}},
      {"Select * from WOC where WONum in (select EmpNo from [;database=C:\\u\\q_udat.mdb].EMPS)",
       StatementKind::Select,
       false,
       true,
       {"WOC", "EMPS"}},
      {"Select * into Copy from WOC", StatementKind::SelectInto, false, false, {"WOC", "Copy"}},
      {"Delete * from WOC where WONum = '1'", StatementKind::Delete, false, false, {"WOC"}},
  };
  for (const Case& c : cases) {
    // Attaches the statement to any failure in this turn of the loop, so the checks below need no
    // message of their own.
    SCOPED_TRACE(c.sql);
    const StatementReads r = DescribeReads(c.sql);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.hasUnion, c.hasUnion);
    EXPECT_EQ(r.otherFiles, c.otherFiles);
    // The vectors are compared in order, so the tables must come in the order the cases list them,
    // with the outer statement's table before those of its subqueries.
    EXPECT_EQ(r.tables, c.tables);
  }
  // A second statement does not parse.
  EXPECT_THROW(DescribeReads("Select * from WOC; DELETE FROM WOC"), jet::Error);
}

}  // namespace
}  // namespace jet::test
