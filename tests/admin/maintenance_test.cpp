// The administrator's maintenance functions but backup and restore: the
// data clean-up and its edge cases, the deletion of every open order, the
// history-size notice, the summary counts, and compact and repair with the
// compact copies an earlier repair left and a writer of another
// workstation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmFunctions.h"
#include "admin/frmSummary.h"
#include "admin/maintenance.h"
#include "common/processes.h"
#include "core/activity_hooks.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/startup.h"
#include "jet/database.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "support/rows.h"
#include "support/upgraded_site.h"
#include "ui/testing.h"

namespace {

// The administration window as the user has it open.
frmAdmin& MaintenanceTestAdmin(core::Program& p) {
  // Show is skipped when the window is already visible, so a test may ask for the window several
  // times, as the second deletion test does after its refused confirmation.
  frmAdmin& a = p.Form<frmAdmin>();
  if (!a.Visible()) a.Show();
  return a;
}

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;
using test::Add;
using ui::testing::Click;

// Takes the first column of the first row. An empty result gives -1, which no Count(*) can return,
// so a query without rows is not mistaken for a count of 0. std::stol throws if the text is not a
// number.
long MaintenanceTestCount(const fs::path& file, const std::string& sql) {
  const Rows rows = test::Rows(file, sql);
  return rows.empty() ? -1 : std::stol(rows[0]);
}

// Inserts one closed order for each number from `from` to `to`, both included: 1 to 9997 gives
// C000001 to C009997. The padded numbers never meet the fixture's C1, C2 and C3. The recursion
// yields its first row before it tests the limit, so 300001 to 300001 adds exactly one order.
void AddClosedOrders(const fs::path& qwoc, long from, long to) {
  test::ExecRaw(qwoc, "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(from) +
                          " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) +
                          ") INSERT INTO WOC (WONum, RoutNum, NWOProj) SELECT printf('C%06d', i), "
                          "'R1', '0' FROM n");
}

// Every irregularity the clean-up mends, with a regular row beside each.
struct CleanupSite : test::LookupSite {
  // The five orders of the loop start out alike and regular. The updates after it give them the
  // items and flags that make some of them irregular, and the rows added later are mostly orphans,
  // each naming a parent that does not exist.
  CleanupSite() {
    using namespace test;
    for (const char* n : {"A1", "A2", "Y1", "Y2", "B1"}) {
      Add(site, OpenWO{.WONum = n,
                       .RoutNum = "N/A",
                       .EstTime = "5",
                       .CmpMin = "1",
                       .Downtime = "1",
                       .ScheduleDate = "01/02/2026",
                       .TSActive = "N"});
    }
    // PUMP gets an 'A' order (A1) without any 'Y' order, while FAN gets an 'A' (A2) together with
    // its 'Y' (Y1). So A1 must fall back to 'N' and A2 must keep its flag, which shows that the
    // clean-up judges by item and not by order.
    Exec(site.qtasks(), "UPDATE OpenWO SET RoutItem = 'PUMP', TSActive = 'A' WHERE WONum = 'A1'");
    Exec(site.qtasks(), "UPDATE OpenWO SET RoutItem = 'PUMP' WHERE WONum = 'B1'");
    Exec(site.qtasks(), "UPDATE OpenWO SET RoutItem = 'FAN', TSActive = 'A' WHERE WONum = 'A2'");
    Exec(site.qtasks(), "UPDATE OpenWO SET RoutItem = 'FAN', TSActive = 'Y' WHERE WONum = 'Y1'");
    Exec(site.qtasks(), "UPDATE OpenWO SET RoutItem = 'BELT', TSActive = 'Y' WHERE WONum = 'Y2'");
    // This order and the next two must be deleted: one is given no route number, one has a route
    // of hash signs and one has hash signs for its own number. None of them is in the expected
    // OpenWO list.
    Add(site, OpenWO{.WONum = "NULLROUT"});
    Add(site, OpenWO{.WONum = "HASH", .RoutNum = "#####"});
    Add(site, OpenWO{.WONum = "################", .RoutNum = "N/A"});
    // Downtime, CmpMin and EstTime are left out here, and the clean-up must fill them with 0. The
    // row itself stays, because its route number is a regular one.
    Add(site, OpenWO{.WONum = "BLANKS", .RoutNum = "N/A", .TSActive = " "});
    // Y1's START row names a span, so both the row and the order's 'Y' survive. Y2's names only a
    // blank, so its row is deleted and the order goes back to 'N'.
    Add(site, Ind_Audit{.WONum = "Y1", .TimeMark = "START", .TimeSpan = "TS1"});
    Add(site, Ind_Audit{.WONum = "Y2", .TimeMark = "START", .TimeSpan = " "});
    Add(site, WOParts{.WONum = "A1", .Part = "KEPT"});
    // No order is numbered GONE, so this part and the attachment and item rows after it are
    // orphans. A1's part in the same table must stay.
    Add(site, WOParts{.WONum = "GONE", .Part = "ORPHAN"});
    Add(site, WOAttach{.WONum = "GONE", .AttachTitle = "ORPHAN"});
    Add(site, oMultiItem{.miWONum = "GONE"});
    Add(site, Parts{.TaskNum = "NOTASK", .Part = "ORPHAN"});
    Add(site, rMultiItem{.miRoutNum = "NOROUT"});
    // C1 is given no project flag and C2 an empty one; both must end as '0'. C3 is removed for its
    // route number.
    Add(site, WOC{.WONum = "C1", .RoutNum = "R1"});
    Add(site, WOC{.WONum = "C2", .RoutNum = "R1", .NWOProj = ""});
    Add(site, WOC{.WONum = "C3", .RoutNum = "#####"});
    Add(site, cAudit{.WONum = "C1", .TimeMark = "LOG"});
    Add(site, cAudit{.WONum = "CGONE", .TimeMark = "LOG"});
    Add(site, EMPS{.EmpNo = "1", .EmpName = "Ann Smith", .Role = "1"});
    Add(site, EMPS{.EmpNo = "2", .EmpName = "O'NEIL", .Role = "1"});
    // ANN SMITH must match the employee Ann Smith whatever the case. The two names with an
    // apostrophe check that the quote does not upset the lookup in either direction: O'NEIL is
    // found and keeps its rule, O'BRIEN is not found and loses it.
    for (const char* account : {"ANN SMITH", "O'NEIL", "GONE AWAY", "O'BRIEN"})
      Add(site, NotifyRules{.Account = account, .Rule = "CREATED"});
  }
};

TEST(Cleanup, MendsEachIrregularityAndKeepsTheRegularRows) {
  CleanupSite f;
  f.driver.ExpectMsgBox("Data cleanup complete.");
  admin::CleanupDatabase(f.p());
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());

  struct Case {
    fs::path file;
    const char* sql;
    Rows rows;
  };
  // The lists hold whole results, or counts of 0 for tables that must end empty, so a leftover
  // irregular row fails the test just as a lost regular row does. Rows joins the columns of a row
  // with '|'; in "BLANKS|0|0|0|" the empty last part is the schedule date.
  const Case cases[] = {
      {f.site.qtasks(),
       "SELECT WONum, TSActive FROM OpenWO ORDER BY WONum",
       // A1 and B1: their item's 'A' has no 'Y' order; Y2's only START row
       // names no span; BLANKS: timespans are off.
       {"A1|N", "A2|A", "B1|N", "BLANKS|N", "Y1|Y", "Y2|N"}},
      {f.site.qtasks(),
       "SELECT WONum, Downtime, CmpMin, EstTime, ScheduleDate FROM OpenWO "
       "WHERE WONum = 'BLANKS'",
       {"BLANKS|0|0|0|"}},
      {f.site.qtasks(), "SELECT WONum, TimeSpan FROM Ind_Audit", {"Y1|TS1"}},
      {f.site.qtasks(), "SELECT WONum, Part FROM WOParts", {"A1|KEPT"}},
      {f.site.qtasks(), "SELECT Count(*) FROM WOAttach", {"0"}},
      {f.site.qtasks(), "SELECT Count(*) FROM oMultiItem", {"0"}},
      {f.site.qtasks(), "SELECT Count(*) FROM Parts", {"0"}},
      {f.site.qtasks(), "SELECT Count(*) FROM rMultiItem", {"0"}},
      {f.site.qwoc(), "SELECT WONum, NWOProj FROM WOC ORDER BY WONum", {"C1|0", "C2|0"}},
      {f.site.qwoc(), "SELECT WONum FROM cAudit", {"C1"}},
      {f.site.qtasks(),
       "SELECT Account FROM NotifyRules ORDER BY Account",
       {"ANN SMITH", "O'NEIL"}},
  };
  for (const Case& c : cases) EXPECT_EQ(test::Rows(c.file, c.sql), c.rows) << c.sql;
  EXPECT_NE(f.site.HostLogText().find("Data cleanup function was performed. (Palveron)"),
            std::string::npos);
}

TEST(Cleanup, TimespansOnKeepBlankFlags) {
  CleanupSite f;
  // The first test runs with this option off and sees the blank flag of BLANKS turned into 'N'.
  // With it on, the same blank must be left alone.
  f.p().Get<core::OptionStore>().SetValue(core::kBoxTimespans, ui::vbChecked);
  f.p().Get<core::Settings>().QuietMode = true;
  f.driver.ExpectMsgBox("Data cleanup complete.");  // shown with confirmations bypassed too
  admin::CleanupDatabase(f.p());
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT TSActive FROM OpenWO WHERE WONum = 'BLANKS'"),
            Rows{" "});
}

// A rule goes only when the lookup ran and found no employee.
TEST(Cleanup, UnreadableUsersDeleteNoRule) {
  CleanupSite f;
  test::Broken users(f.users());
  f.driver.ExpectMsgBox("Data cleanup complete.");
  admin::CleanupDatabase(f.p());
  // All four rules remain, even those of GONE AWAY and O'BRIEN, which the first test sees deleted.
  // A lookup that fails must not be taken for an employee who was not found.
  EXPECT_EQ(MaintenanceTestCount(f.site.qtasks(), "SELECT Count(*) FROM NotifyRules"), 4);
}

TEST(Cleanup, AsksFirstAboveTenThousandClosedOrders) {
  CleanupSite f;
  AddClosedOrders(f.site.qwoc(), 1, 9997);  // 10,000 with the fixture's three
  f.driver.ExpectMsgBox("Data cleanup complete.");
  admin::CleanupDatabase(f.p());
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // The one box is the completion message, so exactly 10,000 closed orders do not bring up the
  // question. The limit itself still counts as small.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);

  // The first run left 10,000 - 1 = 9,999 orders, and these two bring the table to 10,001, the
  // lowest count that must ask.
  AddClosedOrders(f.site.qwoc(), 20000, 20001);  // 10,001 once the clean-up removed C3
  // This orphan shows whether the clean-up ran. A run would delete it, so finding it afterwards
  // proves that the answer No stopped everything.
  test::Add(f.site, test::WOParts{.WONum = "GONE"});
  f.driver.ExpectMsgBox("Notice", ui::vbNo);
  admin::CleanupDatabase(f.p());
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // The second button, No, is the default, so pressing Enter without reading the question does not
  // start the clean-up.
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons,
            ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
  EXPECT_EQ(
      MaintenanceTestCount(f.site.qtasks(), "SELECT Count(*) FROM WOParts WHERE WONum = 'GONE'"),
      1);

  // An unreadable count asks too.
  test::Broken history(f.site.qwoc());
  f.driver.ExpectMsgBox("Notice", ui::vbNo);
  admin::CleanupDatabase(f.p());
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

TEST(HistorySize, EachLevelFromTheOrderPastIt) {
  struct Case {
    long orders;
    const char* title;  // nullptr: no notice
    int icon;
  };
  // Each limit is tested on both sides, since the limit itself belongs to the level below: 600,000
  // still gives the notification and 600,001 the alert.
  const Case cases[] = {{0, nullptr, 0},
                        {300000, nullptr, 0},
                        {300001, "Size Notice Notification", ui::vbInformation},
                        {600000, "Size Notice Notification", ui::vbInformation},
                        {600001, "Size Notice Alert", ui::vbExclamation},
                        {1000000, "Size Notice Alert", ui::vbExclamation},
                        {1000001, "Size Notice Warning", ui::vbCritical}};
  for (const Case& c : cases) {
    const admin::HistorySizeNotice n = admin::HistorySizeNoticeFor(c.orders);
    // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the rows without a
    // notice need no branch of their own.
    EXPECT_STREQ(n.title, c.title) << c.orders;
    EXPECT_EQ(n.icon, c.icon) << c.orders;
  }
}

TEST(HistorySize, AdministratorsAreToldWhenTheHistoryPassesTheFirstLevel) {
  test::LookupSite f;
  // The rows go in quickly without the indexes; the count reads the table
  // either way.
  for (const char* index : {"WOC_WONum", "WOC_RoutNum_TaskNum", "WOC_RoutType_RoutItem",
                            "WOC_Project", "WOC_CloseDateKey"})
    test::ExecRaw(f.site.qwoc(), std::string("DROP INDEX IF EXISTS ") + index);
  // Exactly the first limit, which must stay silent; the single order added next takes the count
  // past it.
  AddClosedOrders(f.site.qwoc(), 1, 300000);
  admin::CheckHistorySize(f.p());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());

  AddClosedOrders(f.site.qwoc(), 300001, 300001);
  f.driver.ExpectMsgBox("Size Notice Notification");
  admin::CheckHistorySize(f.p());
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, admin::HistorySizeNoticeFor(300001).text);
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation);

  // The history is still over the limit, so only the access level can keep the notice away. The
  // number of boxes stays at the one already shown.
  for (const char* level : {"0", "1"}) {
    f.p().UserInfo.AccessLevel = level;
    admin::CheckHistorySize(f.p());
    EXPECT_EQ(f.driver.MsgBoxes().size(), 1u) << level;
  }
}

TEST(Summary, CountsBothDatabasesTables) {
  test::DemoProgramFixture f;
  test::WritePictures(f.site.appFolder());
  // The handler has to be registered before the click that opens the window, because the checks
  // run while the window is up. It ends by pressing Command15 on the summary itself.
  f.driver.OnModalOnce<frmSummary>([&](frmSummary& s) {
    const Rows counts = {s.Label8.Caption(),  s.Label9.Caption(), s.Label10.Caption(),
                         s.Label11.Caption(), s.Label6.Caption(), s.Label7.Caption()};
    const Rows expected = {test::Rows(f.site.qtasks(), "SELECT Count(*) FROM OpenWO")[0],
                           test::Rows(f.site.qtasks(), "SELECT Count(*) FROM WOAttach")[0],
                           test::Rows(f.site.qtasks(), "SELECT Count(*) FROM WOParts")[0],
                           test::Rows(f.site.qwoc(), "SELECT Count(*) FROM WOC")[0],
                           test::Rows(f.site.qwoc(), "SELECT Count(*) FROM cAttach")[0],
                           test::Rows(f.site.qwoc(), "SELECT Count(*) FROM cParts")[0]};
    EXPECT_EQ(counts, expected);
    // Guards against an empty comparison: with no open orders in the demonstration data, a label
    // that merely shows 0 would pass the check above.
    EXPECT_NE(counts[0], "0");
    EXPECT_FALSE(s.picHealthHot.Visible());
    EXPECT_FALSE(s.picHealthHot.GetPicture().IsNothing());
    ui::testing::Click(s.Command15);
  });
  ui::testing::Click(MaintenanceTestAdmin(f.p()).Command18);
  EXPECT_EQ(f.driver.Shown().back().Name, "frmSummary");
}

// --- Additional functions ---------------------------------------------------------

TEST(Functions, BulkSwitchesAndTheAuditTrailRebuild) {
  test::LookupSite f;
  using test::Add;
  // P1 starts with its project flag on and W1 with it off, so Command5 has one order to change and
  // one to leave as it is.
  Add(f.site, test::OpenWO{.WONum = "P1", .RoutNum = "N/A", .NWOProj = "1"});
  Add(f.site, test::OpenWO{.WONum = "W1", .RoutNum = "N/A", .NWOProj = "0"});
  test::Exec(f.site.qtasks(), "INSERT INTO rTasks (RoutNum, RProj) VALUES ('R1', '0')");
  frmFunctions& w = f.p().Form<frmFunctions>();
  w.Show();
  struct Case {
    ui::CommandButton* button;
    const char* sql;
    Rows after;
  };
  // The order of the cases matters, since each starts from what the one before it left. Command1
  // turns the route's '0' into '1', and Command3 then has a '1' to turn back.
  const Case cases[] = {
      {&w.Command1, "SELECT RProj FROM rTasks", {"1"}},
      {&w.Command3, "SELECT RProj FROM rTasks", {"0"}},
      {&w.Command5, "SELECT NWOProj FROM OpenWO ORDER BY WONum", {"0", "0"}},
  };
  for (const Case& c : cases) {
    f.driver.ExpectMsgBox("Warning!", ui::vbYes);
    f.driver.ExpectMsgBox("Function execution complete.");
    Click(*c.button);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed()) << c.sql;
    EXPECT_EQ(test::Rows(f.site.qtasks(), c.sql), c.after) << c.sql;
  }
  // The flag is '0' at this point and Command1 would make it '1', so an unchanged '0' proves that
  // a No to the warning runs nothing.
  f.driver.ExpectMsgBox("Warning!", ui::vbNo);
  Click(w.Command1);
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT RProj FROM rTasks"), Rows{"0"});

  // Each open order's trail rebuilt on the one connection; a failure ends
  // it with PV397 and the error.
  Rows rebuilt;
  // Replaces the real rebuild with a recorder, so the test sees which orders the button passes on,
  // and that each comes with `closed` as 0. Returning true reports success.
  f.p().Get<core::ActivityHooks>().buildAuditTrail = [&](jet::Database&, const std::string& n,
                                                         int closed) {
    EXPECT_EQ(closed, 0);
    rebuilt.push_back(n);
    return true;
  };
  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("This function has been successfully completed.");
  Click(w.Command4);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // Sorted because the test does not depend on the order in which the orders are visited, only on
  // each being visited once.
  std::sort(rebuilt.begin(), rebuilt.end());
  EXPECT_EQ(rebuilt, (Rows{"P1", "W1"}));
  EXPECT_EQ(f.driver.ScreenMousePointer(), ui::vbDefault);

  f.p().Get<core::ActivityHooks>().buildAuditTrail = [&](jet::Database&, const std::string&,
                                                         int) -> bool {
    throw jet::Error(3051, "The trail could not be written.");
  };
  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("PV397 : Retrieval Failure");
  Click(w.Command4);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find(
                "Could not regenerate audit trails for the following reason:\r\n("),
            std::string::npos);
  EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("The trail could not be written."),
            std::string::npos);
  // The pointer must return to its default after an error as well, or the user would be left with
  // a busy pointer.
  EXPECT_EQ(f.driver.ScreenMousePointer(), ui::vbDefault);
}

// --- Delete all ----------------------------------------------------------------

const char* const kOpenTables[] = {"OpenWO", "WOAttach", "WOParts", "Ind_Audit", "oMultiItem"};

// The counts come in the order of kOpenTables, so index 4 is oMultiItem. Whole vectors can be
// compared to check all five tables at once.
std::vector<long> OpenTableCounts(const fs::path& qtasks) {
  std::vector<long> counts;
  for (const char* t : kOpenTables)
    counts.push_back(MaintenanceTestCount(qtasks, std::string("SELECT Count(*) FROM ") + t));
  return counts;
}

TEST(DeleteAll, AFailingDeleteLeavesAllFiveTables) {
  test::DemoProgramFixture f;
  const std::vector<long> before = OpenTableCounts(f.site.qtasks());
  // The trigger below fires once for each deleted row, so with an empty oMultiItem the delete
  // would not fail and the test would prove nothing.
  ASSERT_GT(before[4], 0);
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE DELETE ON oMultiItem BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.driver.ExpectMsgBox("Confirmation", ui::vbYes);
  f.driver.ExpectMsgBox("2nd Confirmation", ui::vbYes);
  f.driver.ExpectMsgBox("PV205 : Update Failed");
  ui::testing::Click(MaintenanceTestAdmin(f.p()).Command25);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // Only oMultiItem refuses the delete, yet the other four tables must be unchanged too: the five
  // deletes succeed or fail together.
  EXPECT_EQ(OpenTableCounts(f.site.qtasks()), before);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV205 : Update Failed"), std::string::npos);
}

TEST(DeleteAll, EmptiesTheOpenTablesThenGeneratesAndShowsTheWindowAgain) {
  test::DemoProgramFixture f;
  const std::vector<long> before = OpenTableCounts(f.site.qtasks());
  // A No to the first question must end the deletion without the second question being asked.
  f.driver.ExpectMsgBox("Confirmation", ui::vbNo);
  ui::testing::Click(MaintenanceTestAdmin(f.p()).Command25);
  EXPECT_EQ(OpenTableCounts(f.site.qtasks()), before);

  int generated = 0;
  // Stands in for the generation of new orders. It checks the tables at the moment of the call,
  // because a check after the click could not tell whether generation came before or after the
  // deletes.
  f.p().Get<core::StartUpHooks>().runScheduler = [&] {
    // What generation finds: every open table empty.
    EXPECT_EQ(OpenTableCounts(f.site.qtasks()), std::vector<long>(5, 0));
    ++generated;
  };
  f.driver.ExpectMsgBox("Confirmation", ui::vbYes);
  f.driver.ExpectMsgBox("2nd Confirmation", ui::vbYes);
  f.driver.ExpectMsgBox("Successful Deletion");
  bool shownAgain = false;
  // The administration window is expected to come up again as a modal window after the deletion.
  // The handler notes this and closes it.
  f.driver.OnModalOnce<frmAdmin>([&](frmAdmin& a) {
    shownAgain = true;
    ui::testing::Close(a);
  });
  ui::testing::Click(MaintenanceTestAdmin(f.p()).Command25);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(generated, 1);
  EXPECT_TRUE(shownAgain);
  EXPECT_NE(f.site.HostLogText().find("Deleted ALL open work orders. (Palveron)"),
            std::string::npos);
}

// --- Compact and repair ----------------------------------------------------------

void ExpectRepaired(test::DemoProgramFixture& f) {
  // The message has to be expected before the click, because the repair runs and reports within
  // it.
  f.driver.ExpectMsgBox("Databases succesfully compacted & repaired.");
  ui::testing::Click(MaintenanceTestAdmin(f.p()).Command5);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

TEST(Repair, CompactsInPlaceAndClearsStaleCompactCopies) {
  test::DemoProgramFixture f;
  const Rows orders = test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum");
  // The compacted file takes the place of the old one, so it must be given the old one's
  // permissions or other accounts could lose their access.
  const auto permissions = fs::status(f.site.qtasks()).permissions();
  // Copies of a repair that stopped after its compaction: beside sound
  // databases they are stale.
  fs::copy_file(f.site.qwoc(), f.site.dataFolder() / "QWOCX.MDB");
  // A compact copy is named after its database with an X added: QWOC.MDB has QWOCX.MDB. This one
  // is written in lower case and must be cleared as well.
  fs::copy_file(f.site.appFolder() / "FMAIN.MDB", f.site.appFolder() / "fmainx.mdb");
  ExpectRepaired(f);
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum"), orders);
  EXPECT_EQ(fs::status(f.site.qtasks()).permissions(), permissions);
  EXPECT_FALSE(fs::exists(f.site.dataFolder() / "QWOCX.MDB"));
  EXPECT_FALSE(fs::exists(f.site.appFolder() / "fmainx.mdb"));
}

// Beside a missing or damaged database, the copy may be the only good one:
// the repair names it and touches nothing.
TEST(Repair, StopsAtACompactCopyThatMayBeTheOnlyGoodOne) {
  for (bool missing : {true, false}) {
    test::DemoProgramFixture f;
    const fs::path copy = f.site.dataFolder() / "QMPARMX.MDB";
    // The copy is made before the database is removed or damaged, so in both rounds it is a sound
    // one.
    fs::copy_file(f.site.qmparm(), copy);
    if (missing) {
      fs::remove(f.site.qmparm());
    } else {
      // Opening for both input and output keeps the file's contents, so only the first bytes are
      // overwritten. The file keeps its size and fails by its header alone.
      std::fstream damage(f.site.qmparm(), std::ios::in | std::ios::out | std::ios::binary);
      damage.seekp(0);
      damage << "no database header here";
    }
    // QWOC has nothing wrong with it. Its unchanged write time at the end shows that the repair
    // stopped before it replaced any part of the sound databases too.
    const auto qwocTime = fs::last_write_time(f.site.qwoc());
    f.driver.ExpectMsgBox("PV049 : Repair Failed");
    ui::testing::Click(MaintenanceTestAdmin(f.p()).Command5);
    // ASSERT rather than EXPECT, because the next line takes the last message box and there may be
    // none if the expected one never came.
    ASSERT_TRUE(f.driver.VerifyAllExpectationsUsed());
    const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
    EXPECT_EQ(box.Prompt.find("Could not repair database(s).\r\n("), 0u);
    EXPECT_NE(box.Prompt.find("QMPARMX.MDB"), std::string::npos) << box.Prompt;
    EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbInformation);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::last_write_time(f.site.qwoc()), qwocTime);
  }
}

// Another workstation in the middle of a write keeps the file: the repair
// fails after the lock timeout and the file stays as it was.
TEST(Repair, AWorkstationMidWriteMakesItFailAndKeepsTheFile) {
  test::DemoProgramFixture f;
  // Shortens the wait for the lock, so the repair that must fail does so quickly. The value is
  // process-wide and is set to 3000 again after the block.
  jet::SetLockTimeout(200);
  {
    // The inner block closes this connection before the last repair, which must find the file
    // free.
    jet::Database writer(f.site.qwoc().string());
    // The update inside an open transaction holds the write lock without committing, which is the
    // state the repair has to respect.
    writer.BeginTrans();
    writer.Execute(
        "UPDATE WOC SET TaskNotes = 'mid-write' WHERE WONum = (SELECT Min(WONum) "
        "FROM WOC)");
    f.driver.ExpectMsgBox("PV049 : Repair Failed");
    ui::testing::Click(MaintenanceTestAdmin(f.p()).Command5);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("already in use"), std::string::npos);
    // The commit comes after the failed repair. The row counted below proves that the writer's
    // file was still the one in place and was not swapped for a compacted copy.
    writer.CommitTrans();
  }
  jet::SetLockTimeout(3000);
  EXPECT_EQ(
      MaintenanceTestCount(f.site.qwoc(), "SELECT Count(*) FROM WOC WHERE TaskNotes = 'mid-write'"),
      1);
  // The failed attempt must leave nothing behind that blocks the next one.
  ExpectRepaired(f);
}

// A workstation writing during the repair loses no committed row: each
// write it saw committed is in the compacted file.
TEST(Repair, AWriterInAnotherProcessLosesNoCommittedRow) {
  test::DemoProgramFixture f;
  test_processes::GenerousLockWait wait;
  // An open SQLite connection must not be carried across a fork, so the cached ones are closed
  // before the child process is made.
  jet::CloseAllCached();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string qtasks = f.site.qtasks().string();
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(pipeFds[0]);
    // The exit code tells the parent what went wrong: 0 is success, 2 a failed write to the pipe
    // and 3 a database error other than a refused lock.
    int status = 0;
    for (int i = 0; i < 400 && status == 0; ++i) {
      try {
        // Opened anew for each row, so that after the repair has replaced the file the next row
        // goes into the new one.
        jet::Database db(qtasks);
        db.Execute("INSERT INTO OpenWO (WONum, RoutNum) VALUES (?, 'N/A')",
                   {"K" + std::to_string(i)});
        // The number is sent only after Execute has returned, so the pipe names committed rows
        // alone. At most 400 numbers of 4 bytes, 1,600 bytes, are sent; they fit in a Linux pipe's
        // buffer, so the child does not stall while the parent is busy with the repair.
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) status = 2;
      } catch (const vb::Error& e) {
        // A refused lock is allowed during the repair. That row is neither stored nor reported,
        // and the loop goes on with the next number.
        if (e.number() != jet::kErrCouldNotLock) status = 3;
      }
    }
    ::_exit(status);
  }
  ::close(pipeFds[1]);
  int first = -1;
  // Blocks until the child has committed its first row, so the repair is sure to begin with the
  // writer at work.
  ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
  ExpectRepaired(f);
  std::set<std::string> committed = {"K" + std::to_string(first)};
  // The loop ends at end of file, which comes once the child has exited and no write end is open.
  // This is why the parent closed its own write end first.
  for (int i; ::read(pipeFds[0], &i, sizeof i) == sizeof i;)
    committed.insert("K" + std::to_string(i));
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const Rows rows = test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE WONum LIKE 'K*'");
  // Equality works both ways: a reported row missing from the file is a lost one, and a stored row
  // that was not reported also fails.
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), committed);
  EXPECT_GT(committed.size(), 1u);
}

}  // namespace
