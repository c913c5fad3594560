// What surrounds the passes of a run: automatic approval and the notices,
// the busy window and its cancel, the part reservations and their failure
// report, and a forecast on a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/approval_hooks.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "support/gen_site.h"
#include "host/addins.h"
#include "support/recording_inventory.h"
#include "ui/testing.h"

namespace {

namespace fs = std::filesystem;
using test::Add;
using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Routines "10", "11"... of a task with an inventoried and a plain part,
// each due once, on Friday 03/14.
struct EndSite : test::GenSite {
  explicit EndSite(int routines) {
    p().Automation().Register(host::kInventoryProgId, [calls = inventory] {
      return std::make_unique<test::RecordingInventory>(calls);
    });
    Task("000001", "1", "30");
    Add(site, test::Parts{.TaskNum = "000001", .Part = " OIL ", .PartQty = "2", .Inventoried = 1});
    Add(site, test::Parts{.TaskNum = "000001", .Part = "RAG", .PartQty = "5", .Inventoried = 0});
    for (int i = 0; i < routines; ++i) Routine(std::to_string(10 + i), "000001", "02/12/2025");
  }
  Strings Numbers() { return Rows(site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum"); }
  std::shared_ptr<test::InventoryCalls> inventory = std::make_shared<test::InventoryCalls>();
};

std::string Line(const std::string& wo) {
  return wo + "\xC2\xB7OIL\xC2\xB7" + "2";
}

TEST(GenerationEnd, ApprovalsFirstNoticesAfterEachCommitQueuedNoticesLast) {
  EndSite f(2);
  f.SetKey("NOTIFYBYPWO", "0");
  Strings calls;
  core::ApprovalHooks& h = f.p().Get<core::ApprovalHooks>();
  h.applyAutoApproval = [&] { calls.push_back("approve"); };
  h.sendQueuedNotices = [&] { calls.push_back("queued"); };
  // Another workstation reads each order when its notice goes out.
  auto committed = [&](const std::string& wo) {
    return Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE WONum = ?", {wo}).size() == 1;
  };
  h.notifyNeedsApproval = [&](const std::string& wo) {
    calls.push_back("needs approval " + wo + (committed(wo) ? "" : " (not committed)"));
  };
  h.notifyWOCreated = [&](const std::string& wo) { calls.push_back("created " + wo); };
  f.Run();
  const Strings n = f.Numbers();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(calls, (Strings{"approve", "needs approval " + n[0], "created " + n[0],
                            "needs approval " + n[1], "created " + n[1], "queued"}));
  // NOTIFYBYPWO on (the default) and CREATEBYPSYS on leave them out.
  calls.clear();
  Exec(f.site.qtasks(), "DELETE FROM OpenWO");
  Exec(f.site.qtasks(), "UPDATE rTasks SET RoutStart = '02/12/2025'");
  f.SetKey("NOTIFYBYPWO", "1");
  f.SetKey("CREATEBYPSYS", "1");
  f.Run();
  EXPECT_EQ(calls, (Strings{"approve", "queued"}));
}

TEST(GenerationEnd, ACancelKeepsTheOrdersReservesTheirPartsAndRefillsTheQueue) {
  EndSite f(5);
  int yields = 0;
  std::string progress;
  f.driver.OnDoEvents([&] {
    // The pass, routine 1, routine 2: the user clicks while the second is due.
    if (++yields != 3) return;
    frmWOSplash& s = f.p().Form<frmWOSplash>();
    progress = s.lblProgress.Caption();
    ui::testing::Click(s.Label1);
  });
  f.Run();
  const Strings n = f.Numbers();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(f.inventory->calls, (Strings{"AddReserved [" + Line(n[0]) + "] [" + Line(n[1]) +
                                             "] month-first " + test::kReservationKey,
                                         "Drop"}));
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
  EXPECT_EQ(f.RoutineField("12", "RoutStart"), "02/12/2025");
  frmMain& m = f.p().Form<frmMain>();
  EXPECT_TRUE(m.Picture17.Visible());
  EXPECT_TRUE(m.Picture5.Visible());
  EXPECT_EQ(m.MF1.Rows(), 3);
  EXPECT_FALSE(f.p().Slot<frmWOSplash>().Loaded());
  // The busy window told how far the run had come.
  EXPECT_EQ(progress, "Pass 1 - routines checked: 1 of 5 - orders made: 1");
  EXPECT_EQ(f.p().Get<generation::RunReport>().routines, 2);
  EXPECT_TRUE(f.p().Get<generation::RunReport>().cancelled);
}

// Without the inventory add-in's reservations nothing is handed to it, and
// the list is emptied all the same.
TEST(GenerationEnd, NoReservationsWithoutTheAddIn) {
  EndSite f(1);
  f.p().InvResvDLOC = "";
  f.Run();
  EXPECT_EQ(f.inventory->calls, Strings{});
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
  EXPECT_EQ(f.Numbers().size(), 1u);
}

TEST(GenerationEnd, RefusedReservationsGoToTheReportFile) {
  EndSite f(1);
  f.inventory->answer = false;
  f.inventory->refusal = "\xC2\xB7No stock";
  f.Run();
  const std::string wo = f.Numbers().at(0);
  const fs::path file =
      f.site.appFolder() / "TransactionErrors" / "ReservationFailures_100000AM.txt";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(test::ReadFile(file),
            "Qivo CMMS - Palveron\r\nPart Reservation Failure Report\r\nGenerated on: " +
                vb::CStr(vb::Variant(vb::Now())) + "\r\nUser: " + f.p().UserInfo.FullName +
                "\r\n\r\nWO#\xC2\xB7Part Number\xC2\xB7Qty\xC2\xB7" +
                "Cost\r\n------------------------\r\n" + Line(wo) + "\xC2\xB7No stock\r\n");
  EXPECT_NE(f.LogText().find("ERROR: Part Reservation failed! Check reservation failure file for "
                             "details. (Palveron)"),
            std::string::npos);

  // Where the folder cannot be made, the log line says so, and why.
  fs::remove_all(f.site.appFolder() / "TransactionErrors");
  test::WriteFile(f.site.appFolder() / "TransactionErrors", "in the way");
  Exec(f.site.qtasks(), "UPDATE rTasks SET RoutStart = '02/12/2025'");
  f.Run();
  EXPECT_NE(
      f.LogText().find("ERROR: Part Reservation failed! The reservation failure file could "
                       "not be written in " +
                       (f.site.appFolder() / "TransactionErrors").string() + ". Cannot save \"" +
                       file.string() + "\": the folder does not exist. (Palveron)"),
      std::string::npos)
      << f.LogText();
}

// A forecast makes its orders in the copy only, with live numbers, and
// touches no notice, reservation, busy window or queue.
TEST(GenerationEnd, AForecastWorksOnItsCopyAndDrawsLiveNumbers) {
  EndSite f(1);
  Exec(f.site.qtasks(), "UPDATE rTasks SET RoutStart = '03/06/2025'");
  Exec(f.site.qtasks(), "UPDATE qTasks SET FreqAmount = '7'");
  const fs::path copy = f.site.dataFolder() / "QWOFORC123.MDB";
  fs::copy_file(f.site.qtasks(), copy);
  Exec(copy, "DELETE FROM OpenWO");
  generation::ForecastRequest& request = f.p().Get<generation::ForecastRequest>();
  request.ForecastPath = copy.string();
  request.ForecastDays = 30;
  int notices = 0;
  core::ApprovalHooks& h = f.p().Get<core::ApprovalHooks>();
  h.notifyWOCreated = [&](const std::string&) { ++notices; };
  h.sendQueuedNotices = [&] { ++notices; };
  h.applyAutoApproval = [&] { ++notices; };
  const long before = std::stol(f.Counter());
  ui::Form calendar(f.driver, "frmCalSched");
  ui::ProgressBar pb1(&calendar, "pb1");
  pb1.SetValue(40);

  generation::RunScheduler(f.p(), 1, &pb1);

  EXPECT_EQ(Rows(copy, "SELECT RoutNum, DueOn FROM OpenWO ORDER BY WONum"),
            (Strings{"10|03/13/2025", "10|03/20/2025", "10|03/27/2025", "10|04/03/2025"}));
  EXPECT_EQ(Rows(copy, "SELECT WONum FROM OpenWO ORDER BY WONum").back(),
            fmt::format("{:06}", before + 4));
  EXPECT_EQ(std::stol(f.Counter()), before + 4);
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("10", "RoutStart"), "03/06/2025");
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(f.inventory->calls.empty());
  EXPECT_FALSE(f.p().Get<generation::RunState>().ForecastMode);
  for (const ui::ShownForm& s : f.driver.Shown()) EXPECT_NE(s.Name, "frmWOSplash");
  // From 0, one step per routine examined: four passes with an order, one without.
  EXPECT_EQ(pb1.Value(), 5);
}

// A forecast whose copy cannot be opened fails with PV051 and leaves the
// mode live, so that the orders made afterwards (a meter recording's) count
// as live.
TEST(GenerationEnd, AFailedForecastLeavesTheModeLive) {
  EndSite f(1);
  generation::ForecastRequest& request = f.p().Get<generation::ForecastRequest>();
  request.ForecastPath = (f.site.dataFolder() / "QWOFORC404.MDB").string();
  request.ForecastDays = 30;
  f.driver.ExpectMsgBox("PV051 : Schedule Failure");
  generation::RunScheduler(f.p(), 1);
  EXPECT_TRUE(f.p().Get<generation::RunReport>().failed);
  EXPECT_FALSE(f.p().Get<generation::RunState>().ForecastMode);
  EXPECT_TRUE(f.Orders().empty());
}

// While the approvals window shows, the run shows no busy window and still
// goes through every routine.
TEST(GenerationEnd, UnderTheApprovalsWindowTheRunShowsNoBusyWindow) {
  EndSite f(3);
  f.p().Get<core::ApprovalHooks>().approvalsVisible = [] { return true; };
  f.Run();
  EXPECT_EQ(f.Numbers().size(), 3u);
  for (const ui::ShownForm& s : f.driver.Shown()) EXPECT_NE(s.Name, "frmWOSplash");
}

}  // namespace
