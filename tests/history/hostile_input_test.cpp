// What users type into the filtering menu: a query clause may narrow the
// list and do nothing else; anything beyond one SELECT over the history
// tables ends in "Query Clause Failed" and changes nothing.
#include <gtest/gtest.h>

#include "core/user_sql.h"
#include "history_site.h"
#include "jet/database.h"
#include "support/site.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;

// Checks that a query clause typed into the viewer's filter either narrows the list of closed
// orders or is refused with a message, leaving the data as it was. AddOrders gives each test the
// same three orders, and the tests put a clause into txtQuery and load the list directly or
// through the menu's button. They then compare the listed numbers, the failure flag and the
// message shown. Expected messages are registered before the load that raises them.
void AddOrders(const test::Site& site) {
  Add(site, WOC{.WONum = "000301",
                .RoutType = "EQUIPMENT",
                .TaskDesc = "A",
                .TaskType = "PM",
                .CloseType = "0",
                .NWOProj = "0"});
  Add(site, WOC{.WONum = "000302",
                .RoutType = "EQUIPMENT",
                .TaskDesc = "B",
                .TaskType = "CM",
                .CloseType = "0",
                .NWOProj = "0"});
  Add(site, WOC{.WONum = "000303",
                .RoutType = "EQUIPMENT",
                .TaskDesc = "C",
                .TaskType = "PM",
                .CloseType = "0",
                .NWOProj = "0"});
  Add(site, test::cParts{.WONum = "000303", .Part = "X", .PartQty = "1", .PartCost = "2"});
  // The employee number equals an order number on purpose: a clause that managed to read this
  // table in the user database would list 000301 instead of failing.
  Add(site, test::EMPS{.EmpNo = "000301", .EmpName = "ADA"});
}

TEST(HistoryQueryClause, NarrowsTheListOrFailsAndChangesNothing) {
  struct Case {
    std::string clause;
    std::vector<std::string> listed;  // empty: "Query Clause Failed"
  };
  HistorySite s;
  AddOrders(s.site);
  const std::string users = (s.site.userDbFolder() / "q_udat.mdb").string();
  // The first three clauses only narrow the list, which runs from the highest number down. The
  // other nine must fail: second statements, a union, two ways into another database, a system
  // table, a sort, an unknown column and a parameter.
  const std::vector<Case> cases = {
      {"and TaskType = 'PM'", {"000303", "000301"}},
      {"and WONum in (select WONum from cParts where Part = 'X')", {"000303"}},
      {"AND NOT WONum IN (SELECT WONum FROM CPARTS)", {"000302", "000301"}},
      {"; DELETE FROM WOC", {}},
      {"and 1 = 1; DELETE FROM WOC", {}},
      {"or 1=1 union select WONum, TaskDesc, CloseType, CmpMin, Downtime, PerComp from WOC", {}},
      {"and WONum in (select EmpNo from [;database=" + users + "].EMPS)", {}},
      {"and WONum in (select EmpNo from EMPS in '" + users + "')", {}},
      {"and 0 < (select count(*) from sqlite_master)", {}},
      {"order by 1", {}},
      {"and NoSuchColumn = 1", {}},
      {"and TaskType = ?", {}},
  };
  // With retries allowed, a clause that was wrongly tried again would raise more than the nine
  // messages counted at the end.
  s.p().RetryLimit = 3;
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    f.txtQuery.SetText(c.clause);
    if (c.listed.empty()) s.driver.ExpectMsgBox("Query Clause Failed");
    f.LoadHistoryList();
    EXPECT_EQ(f.QueryClauseFailed, c.listed.empty());
    if (!c.listed.empty()) {
      EXPECT_EQ(Listed(f), c.listed);
    }
    EXPECT_TRUE(f.List1.Visible());
    EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(test::Rows(s.site.qwoc(), "SELECT count(*) FROM WOC"), std::vector<std::string>{"3"});
  }
  // One message per failure, no retry and no host-log line.
  EXPECT_EQ(s.driver.MsgBoxes().size(), 9u);
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
            "Your query clause has caused the query to fail. Please correct or remove the query "
            "clause to continue.");
  EXPECT_EQ(s.site.HostLogText(), "");
  EXPECT_EQ(test::Rows(users, "SELECT EmpName FROM EMPS"), std::vector<std::string>{"ADA"});
}

TEST(HistoryQueryClause, AFailedClauseKeepsTheMenuOpenOnTheClause) {
  HistorySite s;
  AddOrders(s.site);
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  f.cmdShowFilterOptions_Click();
  EXPECT_TRUE(f.Picture14.Visible());
  EXPECT_FALSE(f.Command3.Enabled());
  f.txtQuery.SetText("  ; DROP TABLE WOC  ");
  s.driver.ExpectMsgBox("Query Clause Failed");
  f.Command23_Click();
  EXPECT_TRUE(f.Picture14.Visible());
  EXPECT_FALSE(f.picFilterRefresh.Visible());
  EXPECT_EQ(f.txtQuery.SelStart(), 0);
  // "; DROP TABLE WOC" has 16 characters, so the whole clause is selected and typing replaces it.
  EXPECT_EQ(f.txtQuery.SelLength(), 16);  // the clause without its blanks

  f.txtQuery.SetText("and TaskType = 'CM'");
  f.Command23_Click();
  EXPECT_FALSE(f.Picture14.Visible());
  EXPECT_TRUE(f.Command3.Enabled());
  EXPECT_TRUE(f.Command2.Cancel());
  EXPECT_EQ(Listed(f), std::vector<std::string>{"000302"});
  EXPECT_EQ(f.List1.ListIndex(), 0);
}

// A clause stopped at a limit of the SQL users type says which instead of
// blaming the clause; the list without a clause is the program's own and
// keeps no budget.
TEST(HistoryQueryClause, AClauseStoppedAtALimitSaysWhich) {
  HistorySite s;
  AddOrders(s.site);
  // 1,024 part lines: a join of three of them takes minutes.
  for (int i = 0; i < 10; ++i) {
    // Each pass copies the table into itself and doubles it, so the one part line becomes 2, 4 and
    // finally 1,024.
    test::Exec(s.site.qwoc(),
               "INSERT INTO cParts (WONum, Part, PartQty, PartCost) SELECT WONum, Part, PartQty, "
               "PartCost FROM cParts");
  }
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  const jet::QueryLimits before = jet::GetQueryLimits();
  jet::SetQueryLimits({.userMilliseconds = 300});
  f.txtQuery.SetText("and (select count(*) from cParts a, cParts b, cParts c) > 0");
  s.driver.ExpectMsgBox("Query Clause Failed");
  f.LoadHistoryList();
  // The limits are set outside this site and would outlast the test, so they are restored before
  // the first ASSERT, which could leave the function early.
  jet::SetQueryLimits(before);
  ASSERT_TRUE(s.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
            "The query took too long and was stopped after 300 milliseconds. Narrow its "
            "conditions and run it again.");

  // All three orders have a description, so the clause matches 3 rows and passes the limit of 2.
  s.p().Get<core::UserSqlBudget>().read = {.rows = 2};
  f.txtQuery.SetText("and TaskDesc <> ''");
  s.driver.ExpectMsgBox("Query Clause Failed");
  f.LoadHistoryList();
  ASSERT_TRUE(s.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
            "The report is too large to show: it passed 2 rows. Narrow its conditions.");
  EXPECT_TRUE(f.QueryClauseFailed);
  // The limit of 2 rows is still set here, yet the load without a clause lists all three orders.
  f.txtQuery.SetText("");
  f.LoadHistoryList();
  EXPECT_EQ(Listed(f), (std::vector<std::string>{"000303", "000302", "000301"}));
}

}  // namespace
}  // namespace history_test
