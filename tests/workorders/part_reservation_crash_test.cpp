// A part save killed at every point of its file work (each write,
// truncation and deletion), then the program started again: afterwards the
// inventory add-in holds, for each part of the order, the sum of its stored
// lines, and no reservation is left waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kill_points.h"
#include "common/processes.h"
#include "core/frmMain.h"
#include "host/siblings.h"
#include "support/lookup_site.h"
#include "support/reservations.h"
#include "support/saved_files.h"
#include "support/start_site.h"
#include "workorders/woparts.h"

namespace {

using test::Add;
using test::Rows;
using Strings = std::vector<std::string>;

const std::string kDot = "\xC2\xB7";

// Order 000041 with 2 of OIL, reserved; the program knows the add-ins as a
// start leaves them, and a start generates nothing (its own step hands the
// reservations over). Commits wait until the files are on disk, as the
// program's always do.
struct SaveCrashSite : test::StartSite {
  SaveCrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
    test::KnowSite(p(), site, true);
    SetKey("REFSTART", "0");
    Add(site,
        test::OpenWO{.WONum = "000041", .RoutNum = "N/A", .TaskNum = "N/A", .ReqApproval = "0"});
    Add(site, test::WOParts{.WONum = "000041",
                            .TaskNum = "N/A",
                            .Part = "OIL",
                            .PartQty = "2",
                            .PartCost = "1",
                            .Inventoried = 1});
    for (const char* item : {"OIL", "BELT"}) {
      Add(site, test::qItems{.Item = item, .Active = "YES"});
      Add(site, test::Inventory{.Item = item, .QtyOnHand = 1000.0});
    }
    host::InventoryStandIn inv(site.sharedProfile(), nullptr);
    std::vector<std::string> lines{"000041" + kDot + "OIL" + kDot + "2"};
    bool monthFirst = true;
    EXPECT_TRUE(inv.AddReserved(lines, monthFirst, site.profile().constants.reservationKey));
    jet::CloseAllCached();
  }
  ~SaveCrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }

  // OIL raised to 5, 3 of BELT and a plain part added.
  bool Save() {
    workorders::PartArrays& a = p().Get<workorders::PartArrays>();
    a.Clear();
    a.Add("1", "OIL", "5", "1");
    a.Add("1", "BELT", "3", "2");
    a.Add("0", "RAG", "1", "0.5");
    return workorders::SaveWOParts(p(), "000041", "N/A");
  }
  // The program started on another workstation.
  bool StartElsewhere() {
    return test_processes::AsAnotherWorkstation([&] {
             Start();
             return p().Visible<frmMain>() && driver.MsgBoxes().empty() ? 0 : 1;
           }) == 0;
  }

  Strings Needed() { return test::NeededReservations(site); }
  Strings Reserved() { return test::HeldReservations(site); }
  Strings Waiting() { return Rows(site.qtasks(), "SELECT WONum, Part FROM ResvPending"); }
};

TEST(PartReservationCrash, AKilledSaveIsReservedAfterTheNextStart) {
  SaveCrashSite f;
  test::SavedFiles saved(test::ReservationFiles(f.site), f.site.root() / "saved");
  kill_points::Runner runner([&] { return f.Save(); });
  const kill_points::Points points = kill_points::PointsOfThisProcess();
  long point = points.first;
  for (;; point += points.step) {
    saved.Restore();
    const auto outcome = runner.RunKilledAt(point);
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    jet::SetDurableWrites(false);
    ASSERT_TRUE(f.StartElsewhere()) << "point " << point;
    jet::SetDurableWrites(true);
    const Strings needed = f.Needed();
    ASSERT_TRUE(needed == Strings{"000041|OIL|2"} ||
                needed == (Strings{"000041|BELT|3", "000041|OIL|5"}))
        << "point " << point;
    ASSERT_EQ(f.Reserved(), needed) << "point " << point;
    ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
  }
  EXPECT_EQ(f.Reserved(), (Strings{"000041|BELT|3", "000041|OIL|5"}));
  EXPECT_EQ(f.Waiting(), Strings{});
  RecordProperty("points", static_cast<int>(point - 1));
  EXPECT_GT(point, 10);
}

}  // namespace
