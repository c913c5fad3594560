// Skipping an order into history and deleting one without a trace: where
// they differ from a close, the running timespan, the reservations and the
// notices.
#include <gtest/gtest.h>

#include <string>

#include "core/approval_hooks.h"
#include "core/shared.h"
#include "transfer_site.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

const std::string kSkipDeleteTestKey = test::kReservationKey;

// Order 000041 started the running timespan of PUMP-7; 000043 is linked to
// it, 000044 runs on another item.
struct TimespanSite : TransferSite {
  TimespanSite() {
    S().TimespanOn = true;
    S().IndLogging = true;
    Order("000041");
    test::Exec(site.qtasks(), "UPDATE OpenWO SET TSActive = 'Y', Resp = '' WHERE WONum = '000041'");
    Add(site, test::Ind_Audit{.WONum = "000041",
                              .AccountID = "E7",
                              .LogDate = "03/20/2025 08:00:00 am",
                              .CmpMin = "0",
                              .Downtime = "0",
                              .AuditTrail = "Down",
                              .TimeMark = "START",
                              .TimeSpan = "03/20/2025 08:00:00"});
    Add(site,
        test::OpenWO{
            .WONum = "000043", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-7", .TSActive = "A"});
    Add(site,
        test::OpenWO{
            .WONum = "000044", .RoutType = "EQUIPMENT", .RoutItem = "FAN-2", .TSActive = "A"});
  }
  Strings Flags() {
    return Rows(site.qtasks(), "SELECT WONum, TSActive FROM OpenWO ORDER BY WONum");
  }
};

TEST(TransferSkip, FilesTheOrderAsSkipped) {
  TimespanSite f;
  f.driver.ExpectMsgBox("Work Order successfully skipped.");
  history::SkipWO(f.p(), " 000041 ", "PAT KIM", f.Day(2025, 3, 14));

  // Skipped, by and on what was passed, no class wage, a blank
  // responsibility taken as in-house with the rate trimmed, and the totals
  // and text rebuilt from the filed rows.
  EXPECT_EQ(f.WOCColumn("000041",
                        "CloseType, CloseDate, ClosedBy, ClassWage, IndWage, CmpMin, Downtime, "
                        "PerComp"),
            Strings{"1|03/14/2025|PAT KIM| |31.5|30|5|50"});
  const Strings trail = f.WOCColumn("000041", "AuditTrail");
  EXPECT_EQ(trail.at(0).rfind("[SYSTEM** - 03/19/2025 10:00:00 am (TW: 0H 10M, DT: 0H, 0M)]", 0),
            0u);
  // No start mark is filed; the running span ends on every order of the item.
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT AuditTrail FROM cAudit"), (Strings{"Greased", "Checked"}));
  EXPECT_EQ(f.Flags(), (Strings{"000043|N", "000044|A"}));
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM cParts WHERE WONum = '000041'"),
            Strings{"3"});
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM cAttach WHERE WONum = '000041'"),
            Strings{"1"});
  EXPECT_EQ(f.Open("000041"), Strings{});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM oMultiItem"), Strings{"0"});
  // Reservations released, nothing consumed; one notice.
  EXPECT_EQ(f.inventory->calls,
            (Strings{"DeleteReserved 000041 " + kSkipDeleteTestKey + " Dana Reyes", "Drop"}));
  EXPECT_EQ(f.events, (Strings{"refill", "skipped 000041", "unload frmMax"}));
}

TEST(TransferSkip, TheUserAndTheDateWhenNoneIsPassed) {
  TransferSite f;
  f.Order("000041");
  Add(f.site,
      test::WOC{.WONum = "000041", .TaskDesc = "earlier", .CloseType = "0", .ReqApproval = "0"});
  Add(f.site, test::cParts{.WONum = "000041", .Part = "OLD", .Inventoried = 0});
  f.p().InvResvDLOC.clear();
  f.p().Get<core::ApprovalHooks>().bypassConfirmations = [] { return true; };
  history::SkipWO(f.p(), "000041", "", f.Day(2025, 3, 20));
  // Beside the number's earlier history rows.
  EXPECT_EQ(Rows(f.site.qwoc(),
                 "SELECT TaskDesc, CloseType, CloseDate, ClosedBy, AuditTrail FROM WOC ORDER BY "
                 "CloseType"),
            (Strings{"earlier|0|||", "Grease the feed pump|1|03/20/2025|Dana Reyes|old text"}));
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM cParts"), Strings{"4"});
  // Without timespans the start marks stay with the order's log rows.
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT TimeMark FROM cAudit"), (Strings{"_START1", ""}));
  EXPECT_EQ(f.inventory->calls, Strings{});
}

TEST(TransferSkip, AnOrderNoLongerOpenIsLocatedNowhere) {
  TransferSite f;
  f.driver.ExpectMsgBox("Invalid Work Order");
  history::SkipWO(f.p(), "000041", "", f.Day(2025, 3, 20));
  EXPECT_EQ(f.History("000041"), Strings{});
  EXPECT_EQ(f.events, Strings{});
  EXPECT_EQ(f.inventory->calls, Strings{});
}

TEST(TransferDelete, RemovesTheOrderWithoutHistory) {
  TimespanSite f;
  Add(f.site, test::oMultiItem{.miWONum = "000043", .miRoutNum = "000012"});
  // The notice reads the open row: it goes out while the row is there.
  f.p().Get<core::ApprovalHooks>().notifyWODeleted = [&f](const std::string& wo) {
    f.events.push_back("deleted " + wo + ", open rows " + std::to_string(f.Open(wo).size()));
  };
  f.driver.ExpectMsgBox("Work Order successfully deleted.");
  history::DeleteWO(f.p(), "000041");

  EXPECT_EQ(f.Open("000041"), Strings{});
  EXPECT_EQ(f.History("000041"), Strings{});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT miWONum FROM oMultiItem"), Strings{"000043"});
  EXPECT_EQ(f.Flags(), (Strings{"000043|N", "000044|A"}));
  EXPECT_EQ(f.inventory->calls,
            (Strings{"DeleteReserved 000041 " + kSkipDeleteTestKey + " Dana Reyes", "Drop"}));
  EXPECT_EQ(f.events, (Strings{"deleted 000041, open rows 8", "refill", "unload frmMax"}));
  EXPECT_NE(f.LogText().find("Deleted work order #000041 (Palveron)"), std::string::npos);
}

TEST(TransferDelete, AMultiSelectionDeleteOnlyLogs) {
  TransferSite f;
  f.Order("000041");
  f.Order("000042");
  f.p().InvResvDLOC.clear();
  f.p().Get<core::QueueState>().MultiDeleteOn = true;
  for (const char* wo : {"000041", "000042"}) history::DeleteWO(f.p(), wo);
  EXPECT_EQ(f.events, (Strings{"deleted 000041", "deleted 000042"}));
  EXPECT_NE(f.LogText().find("Deleted work order #000041 (Palveron)"), std::string::npos);
  EXPECT_NE(f.LogText().find("Deleted work order #000042 (Palveron)"), std::string::npos);
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM OpenWO"), Strings{"0"});
}

}  // namespace
