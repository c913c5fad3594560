// The log totals and the activity text of an order, open or closed, on the
// caller's connection to either data file.
#include "activity/log_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "support/lookup_site.h"
#include "vb/datetime.h"

namespace {

using test::Rows;
using Strings = std::vector<std::string>;

// Puts order 000041 into both data files with the same start values, 7 minutes worked, 7 down and
// the text "typed". A test can then tell a rewritten order from an untouched one: "7|7||typed"
// means nothing was written.
struct LogTotalsTestLogSite : test::LookupSite {
  LogTotalsTestLogSite() {
    p().Get<core::Settings>().IndLogging = true;
    // The blanks around the name must not reach the text, where the heading reads "[LEE PARK - ".
    Add(site, test::EMPS{.EmpNo = "E7", .EmpName = " LEE PARK "});
    Add(site, test::EMPS{.EmpNo = "E8", .EmpName = "O'NEIL"});
    Add(site, test::OpenWO{.WONum = "000041",
                           .EstTime = "180",
                           .AuditTrail = "typed",
                           .CmpMin = "7",
                           .Downtime = "7"});
    Add(site, test::WOC{.WONum = "000041",
                        .EstTime = "180",
                        .AuditTrail = "typed",
                        .CmpMin = "7",
                        .ReqApproval = "0",
                        .Downtime = "7"});
  }
  // A log row of the open order and the same of the closed one.
  void Row(const std::string& account, const std::string& date, const std::string& worked,
           const std::string& down, const std::string& text) {
    // The same row goes into Ind_Audit and cAudit, so one expected result serves both values of
    // the closed flag.
    Add(site, test::Ind_Audit{.WONum = "000041",
                              .AccountID = account,
                              .LogDate = date,
                              .CmpMin = worked,
                              .Downtime = down,
                              .AuditTrail = text});
    Add(site, test::cAudit{.WONum = "000041",
                           .AccountID = account,
                           .LogDate = date,
                           .CmpMin = worked,
                           .Downtime = down,
                           .AuditTrail = text});
  }
  // Gives the order's four columns as one string joined with "|". There is no WHERE, so the
  // one-element lists expected by the tests also require that the table holds no second order.
  // PerComp is not set by the fixture and reads as empty until a sync writes it.
  Strings Order(int closed) {
    return Rows(closed ? site.qwoc() : site.qtasks(),
                std::string("SELECT CmpMin, Downtime, PerComp, AuditTrail FROM ") +
                    (closed ? "WOC" : "OpenWO"));
  }
};

// The newer visit stands first although the test adds it second. Minutes are split into hours and
// rest: 90 gives 1H 30M and 45 gives 0H 45M. The comma after the hours belongs to the DT part
// only.
const std::string kExample =
    "[LEE PARK - 03/20/2025 10:00:00 am (TW: 0H 45M, DT: 0H, 30M)]: \r\nSecond visit\r\n\r\n"
    "[O'NEIL - 03/19/2025 04:30:00 pm (TW: 1H 30M, DT: 0H, 0M)]: \r\nFirst visit\r\n\r\n";

TEST(ActivityLogTotals, TotalsAndTextOfOpenAndClosedOrders) {
  // Each flag through a connection to its own file and to the other one.
  for (int closed : {0, 1}) {
    for (bool ownFile : {true, false}) {
      SCOPED_TRACE(std::to_string(closed) + (ownFile ? " own file" : " other file"));
      LogTotalsTestLogSite f;
      f.Row("E8", "03/19/2025 04:30:00 pm", "90", "0", " First visit ");
      f.Row("E7", "03/20/2025 10:00:00 am", "45", "30", "Second visit");
      // Picks the connection: for closed 0 the own file is kQTasks and the other one kQWoc, for
      // closed 1 the reverse. The flag, not the connection, must decide which order is written.
      jet::Database db = f.p().OpenData((closed != 0) == ownFile ? core::kQWoc : core::kQTasks);
      EXPECT_TRUE(activity::SyncWOFromLog(f.p(), db, "000041", closed));
      // Worked time is 90 + 45 = 135 and downtime 0 + 30 = 30. PerComp is 135 of the estimated 180
      // minutes, which is 75 percent.
      EXPECT_EQ(f.Order(closed), Strings{"135|30|75|" + kExample});
      // The order of the same number in the other file keeps its start values.
      EXPECT_EQ(f.Order(1 - closed), Strings{"7|7||typed"});
      EXPECT_TRUE(activity::HasLogEntries(f.p(), db, "000041", closed));
    }
  }
}

TEST(ActivityLogTotals, AccountsWithoutAnEmployeeAndDatesThatAreNone) {
  LogTotalsTestLogSite f;
  // No EMPS row exists for SYSTEM or E9, so the text shows the account itself, trimmed and marked
  // with "**".
  f.Row("SYSTEM", "03/18/2025 08:00:00 am", "0", "0", "Created");
  // "someday" cannot be read as a date: the row is listed after the dated ones with its stamp as
  // typed. 125 minutes down give 2H, 5M.
  f.Row("E9 ", "someday", "61", "125", "Undated");
  f.Row("E7", "03/19/2025 08:00:00 am", "1", "0", "Newest");
  jet::Database db = f.p().OpenData(core::kQTasks);
  EXPECT_TRUE(activity::BuildAuditTrail(f.p(), db, "000041", 0));
  EXPECT_EQ(
      Rows(f.site.qtasks(), "SELECT AuditTrail FROM OpenWO"),
      Strings{"[LEE PARK - 03/19/2025 08:00:00 am (TW: 0H 1M, DT: 0H, 0M)]: \r\nNewest\r\n\r\n"
              "[SYSTEM** - 03/18/2025 08:00:00 am (TW: 0H 0M, DT: 0H, 0M)]: \r\nCreated\r\n\r\n"
              "[E9** - someday (TW: 1H 1M, DT: 2H, 5M)]: \r\nUndated\r\n\r\n"});
}

// The stamps are kept month first: the text lists them newest first on a
// workstation of either date order.
TEST(ActivityLogTotals, NewestFirstOnEitherWorkstation) {
  for (const bool dayFirst : {false, true}) {
    SCOPED_TRACE(dayFirst ? "day first" : "month first");
    LogTotalsTestLogSite f;
    vb::SetDateOrder(dayFirst ? vb::DateOrder::DayFirst : vb::DateOrder::MonthFirst);
    // Read day first, 02/12 would be 2 December and 03/05 would be 3 May, which would put the
    // February row on top. Rows are added out of order so that insertion order cannot pass either.
    f.Row("E7", "02/12/2025 08:00:00 am", "1", "0", "12 February");
    f.Row("E7", "03/05/2025 08:00:00 am", "1", "0", "5 March");
    f.Row("E7", "03/04/2025 08:00:00 am", "1", "0", "4 March");
    jet::Database db = f.p().OpenData(core::kQTasks);
    EXPECT_TRUE(activity::BuildAuditTrail(f.p(), db, "000041", 0));
    const std::string text = Rows(f.site.qtasks(), "SELECT AuditTrail FROM OpenWO").at(0);
    // Set back before the checks, because a failing ASSERT leaves the test at once and the date
    // order is not part of the fixture.
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    const size_t fifth = text.find("5 March"), fourth = text.find("4 March"),
                 twelfth = text.find("12 February");
    // Only this position needs its own check: npos is the largest size_t, so a missing "12
    // February" would pass the comparison below, while a missing March text fails one of them.
    ASSERT_NE(twelfth, std::string::npos);
    EXPECT_LT(fifth, fourth);
    EXPECT_LT(fourth, twelfth);
  }
}

TEST(ActivityLogTotals, NoRowsLoggingOffAndMinutesThatAreNoNumber) {
  {
    LogTotalsTestLogSite f;  // the last row deleted
    jet::Database db = f.p().OpenData(core::kQTasks);
    // An order without log rows is still written: the sync succeeds and replaces the 7s with zeros
    // and the typed text with an empty one.
    EXPECT_TRUE(activity::SyncWOFromLog(f.p(), db, "000041", 0));
    EXPECT_EQ(f.Order(0), Strings{"0|0|0|"});
    EXPECT_FALSE(activity::HasLogEntries(f.p(), db, "000041", 0));
  }
  {
    LogTotalsTestLogSite f;
    f.Row("E7", "03/19/2025 08:00:00 am", "5", "0", "x");
    f.p().Get<core::Settings>().IndLogging = false;
    jet::Database db = f.p().OpenData(core::kQTasks);
    // With logging off the three writing functions return false and leave the order alone, even
    // though a log row exists. HasLogEntries does not depend on the switch and still finds that
    // row.
    EXPECT_FALSE(activity::SyncWOFromLog(f.p(), db, "000041", 0));
    EXPECT_FALSE(activity::UpdateLogTotals(f.p(), db, "000041", 0));
    EXPECT_FALSE(activity::BuildAuditTrail(f.p(), db, "000041", 0));
    EXPECT_EQ(f.Order(0), Strings{"7|7||typed"});
    EXPECT_TRUE(activity::HasLogEntries(f.p(), db, "000041", 0));
  }
  {
    LogTotalsTestLogSite f;
    f.Row("E7", "03/19/2025 08:00:00 am", "5", "0", "x");
    f.Row("E7", "03/19/2025 09:00:00 am", "a while", "0", "y");
    jet::Database db = f.p().OpenData(core::kQTasks);
    // One unreadable number fails the whole sync. The 5 minutes of the good row are not written,
    // and neither is the text, so totals and text cannot drift apart.
    EXPECT_FALSE(activity::SyncWOFromLog(f.p(), db, "000041", 0));
    EXPECT_EQ(f.Order(0), Strings{"7|7||typed"});
  }
}

}  // namespace
