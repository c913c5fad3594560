// The multi-item close from the activity log: one history row per logged
// item line with its own log rows, estimate, totals, responsibility and
// wages; a failing item or an order without logged items changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "history/close_from_log.h"
#include "jet/error.h"
#include "transfer_site.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

// Part of the inventory call expected below, between the order number and the user's name.
const std::string kKey = test::kReservationKey;

// Order 000041 of routine 000012: items FAN-2 (in-house, with a class),
// PUMP-7 logged in-house and contracted, and VALVE-1 without a routine
// line; the order's own two log rows name no item.
struct MultiSite : TransferSite {
  MultiSite() {
    Order("000041");
    S().IndLogging = true;
    p().InvResvDLOC = "inv";
    // A value set on the open order itself; each history row must carry it over.
    test::Exec(site.qtasks(), "UPDATE OpenWO SET NWOProj = '1' WHERE WONum = '000041'");
    struct Logged {
      const char *item, *resp, *minutes, *down;
    };
    // PUMP-7 is logged under both responsibilities, so item and miResp together make a line: four
    // log rows, three items, four history rows. The rows are added out of item order on purpose
    // for the numbering check.
    for (const Logged& l : {Logged{"PUMP-7", "0", "60", "5"}, Logged{"PUMP-7", "1", "30", "0"},
                            Logged{"FAN-2", "0", "90", "0"}, Logged{"VALVE-1", "0", "45", "0"}})
      Add(site, test::Ind_Audit{.WONum = "000041",
                                .AccountID = "E7",
                                .LogDate = "03/20/2025 09:00:00 am",
                                .CmpMin = l.minutes,
                                .Downtime = l.down,
                                .AuditTrail = std::string("Work on ") + l.item,
                                .miRoutItem = l.item,
                                .miRoutType = "EQUIPMENT",
                                .miResp = l.resp});
    Add(site, test::rMultiItem{.miRoutNum = "000012",
                               .miRoutType = "EQUIPMENT",
                               .miRoutItem = "PUMP-7",
                               .miResp = "0",
                               .miClass = "",
                               .miAssignTo = "LEE PARK",
                               .miIHCostC = "CC1",
                               .miStaffQty = "2",
                               .miEstTime = "120"});
    // Same routine, type and item as the line above; only miResp tells them apart. A lookup by
    // item alone could give the contracted work the in-house estimate of 120 instead of 30.
    Add(site, test::rMultiItem{.miRoutNum = "000012",
                               .miRoutType = "EQUIPMENT",
                               .miRoutItem = "PUMP-7",
                               .miResp = "1",
                               .miContractor = "ACME",
                               .miRateHR = "55",
                               .miConCostC = "CC9",
                               .miEstTime = "30"});
    Add(site, test::rMultiItem{.miRoutNum = "000012",
                               .miRoutType = "EQUIPMENT",
                               .miRoutItem = "FAN-2",
                               .miResp = "0",
                               .miClass = "MECH",
                               .miAssignTo = "",
                               .miEstTime = "60"});
  }
  // The hook is set through a free function and not on the site, so it would outlive the test.
  // Clearing it keeps a throwing hook, with its reference to a local counter, out of the next
  // test.
  ~MultiSite() { history::SetMoveStatementHook({}); }

  history::LogCloseResult Close(history::LogClosing c = {}) {
    return history::CloseWOFromLog(p(), "000041", c);
  }
  // Everything the close may change, in both files.
  Strings Snapshot() {
    // Each row from the history tables and oMultiItem is tagged with its table's name, so a failed
    // comparison tells where the change was.
    Strings out = Open("000041");
    for (const char* t : {"WOC", "cParts", "cAudit", "cAttach"})
      for (const std::string& r : Rows(site.qwoc(), std::string("SELECT * FROM ") + t))
        out.push_back(std::string(t) + ": " + r);
    for (const std::string& r : Rows(site.qtasks(), "SELECT * FROM oMultiItem"))
      out.push_back("oMultiItem: " + r);
    return out;
  }
};

TEST(CloseFromLog, EachLoggedItemLineBecomesAHistoryRow) {
  MultiSite f;
  f.driver.ExpectMsgBox("Work Order successfully closed.");
  history::LogClosing c;
  // The panel's date becomes the CloseDate, although the work was logged on 20 March.
  c.panelDate = f.Day(2025, 3, 14);
  c.user = "LEE PARK";
  EXPECT_EQ(f.Close(c), history::LogCloseResult::Closed);

  // Suffixes follow item and then responsibility, not the order of logging. PerComp is minutes
  // against the estimate: 90 of 60 gives 150, 60 of 120 gives 50. VALVE-1 has no routine line, so
  // its estimate is 0 and PerComp stays 0 instead of dividing by zero. The contracted row has a
  // blank IndWage. The spaces around some wages are part of the comparison.
  EXPECT_EQ(Rows(f.site.qwoc(),
                 "SELECT WONum, RoutItem, Resp, Class, Contractor, EstTime, CmpMin, Downtime, "
                 "PerComp, ClassWage, IndWage, NWOProj, CloseType, CloseDate, ClosedBy FROM WOC "
                 "ORDER BY WONum"),
            (Strings{
                "000041-1|FAN-2|0|MECH||60|90|0|150|12.5| 31.5 |1|0|03/14/2025|LEE PARK",
                "000041-2|PUMP-7|0|||120|60|5|50|12.50|31.5|1|0|03/14/2025|LEE PARK",
                "000041-3|PUMP-7|1|MECH|ACME|30|30|0|100|12.50| |1|0|03/14/2025|LEE PARK",
                "000041-4|VALVE-1|0|MECH||0|45|0|0|12.50| 31.5 |1|0|03/14/2025|LEE PARK",
            }));
  // Each number its own log row and text, and every attachment; no parts.
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT WONum, AuditTrail, miResp FROM cAudit ORDER BY WONum"),
            (Strings{"000041-1|Work on FAN-2|0", "000041-2|Work on PUMP-7|0",
                     "000041-3|Work on PUMP-7|1", "000041-4|Work on VALVE-1|0"}));
  // The log text is also kept in the history row's own AuditTrail, not only in cAudit.
  EXPECT_NE(f.WOCColumn("000041-3", "AuditTrail").at(0).find("Work on PUMP-7"), std::string::npos);
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT WONum, AttachTitle FROM cAttach ORDER BY WONum"),
            (Strings{"000041-1|Manual", "000041-2|Manual", "000041-3|Manual", "000041-4|Manual"}));
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM cParts"), Strings{"0"});
  // The open order is gone, its reservations released, one notice per row.
  EXPECT_EQ(f.Open("000041"), Strings{});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM oMultiItem"), Strings{"0"});
  // Reservations are released once, under the open order's number and not under the suffixed ones.
  EXPECT_EQ(f.inventory->calls, (Strings{"DeleteReserved 000041 " + kKey + " Dana Reyes", "Drop"}));
  // The refill comes once, after the notices for all four rows.
  EXPECT_EQ(f.events, (Strings{"closed 000041-1", "closed 000041-2", "closed 000041-3",
                               "closed 000041-4", "refill"}));
}

TEST(CloseFromLog, AFailingItemLeavesEverythingAsItWas) {
  MultiSite f;
  f.p().RetryLimit = 2;
  const Strings before = f.Snapshot();
  int inserts = 0;
  // The hook sees each statement of the move and counts only inserts into WOC. Throwing on every
  // second one lets the first item's row go in before the attempt fails, so there is something to
  // roll back.
  history::SetMoveStatementHook([&](const char* move, int, std::string_view sql) {
    if (std::string(move) == "close from log" && sql.find("Insert into WOC") == 0 &&
        ++inserts % 2 == 0)
      throw jet::Error(3218, "Could not update; currently locked.");
  });
  f.driver.ExpectMsgBox("PV363 : Update Failed");
  EXPECT_EQ(f.Close(), history::LogCloseResult::Failed);
  // Two attempts of two inserts each: the retry starts again from the first item instead of
  // resuming at the one that failed.
  EXPECT_EQ(inserts, 4);
  EXPECT_EQ(f.Snapshot(), before);
  // Inventory is not called and no notice goes out for a close that failed, so nothing beyond the
  // two files has to be undone.
  EXPECT_EQ(f.inventory->calls, Strings{});
  EXPECT_EQ(f.events, Strings{});
}

TEST(CloseFromLog, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Each case changes a fresh site before the close. The lambdas capture nothing, which lets
    // them convert to this plain function pointer.
    void (*arrange)(MultiSite&);
    history::LogCloseResult result;
    const char* message;
  } cases[] = {
      {"no logged item",
       [](MultiSite& f) {
         // Only rows that name an item go. The order's own two log rows remain, which shows that
         // logged work without an item is not enough to close.
         test::Exec(f.site.qtasks(), "DELETE FROM Ind_Audit WHERE miRoutItem <> ''");
       },
       history::LogCloseResult::NoItems, "No logged item of this work order can be closed."},
      {"failure mode missing", [](MultiSite& f) { f.S().FailModeReq = true; },
       history::LogCloseResult::MissingFailMode,
       "You must select a failure mode before closing the work order."},
      {"failure mode missing, quiet",
       [](MultiSite& f) {
         // The setting is enough to cause the refusal, because Close is called with a default
         // LogClosing that names no failure mode.
         f.S().FailModeReq = true;
         f.S().QuietMode = true;
       },
       history::LogCloseResult::MissingFailMode, ""},
      {"closed elsewhere", [](MultiSite& f) { test::Exec(f.site.qtasks(), "DELETE FROM OpenWO"); },
       history::LogCloseResult::Removed,
       "Another user has already closed this work order. Cannot close work order."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiSite f;
    c.arrange(f);
    // Taken after arrange, so the rows a case deletes itself do not count as a change.
    const Strings before = f.Snapshot();
    // An empty message stands for a refusal without a box: quiet mode changes the notice but not
    // the result.
    if (*c.message) f.driver.ExpectMsgBox(c.message);
    EXPECT_EQ(f.Close(), c.result);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Snapshot(), before);
    EXPECT_EQ(f.events, Strings{});
  }
}

}  // namespace
