// A part save, a close, a skip or a delete killed at every point of its file
// work (each write, truncation and deletion), then the reservations handed
// over on another workstation: afterwards the inventory add-in holds, for
// each part of an open order, the sum of its stored lines, a closed order's
// lines are consumed once, and no reservation is left waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/kill_points.h"
#include "common/processes.h"
#include "core/frmMain.h"
#include "core/startup.h"
#include "host/siblings.h"
#include "reservation_site.h"
#include "support/kill_every_point.h"
#include "support/lookup_site.h"
#include "support/reservations.h"
#include "support/saved_files.h"
#include "support/start_site.h"
#include "workorders/part_reservations.h"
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
  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] { return f.Save(); }, [&] { saved.Restore(); }, 10,
      [&](long point) {
        jet::SetDurableWrites(false);
        ASSERT_TRUE(f.StartElsewhere()) << "point " << point;
        jet::SetDurableWrites(true);
        const Strings needed = f.Needed();
        ASSERT_TRUE(needed == Strings{"000041|OIL|2"} ||
                    needed == (Strings{"000041|BELT|3", "000041|OIL|5"}))
            << "point " << point;
        ASSERT_EQ(f.Reserved(), needed) << "point " << point;
        ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
      }));
  EXPECT_EQ(f.Reserved(), (Strings{"000041|BELT|3", "000041|OIL|5"}));
  EXPECT_EQ(f.Waiting(), Strings{});
}

}  // namespace

namespace {

using reservation_test::BusyAddIn;
using reservation_test::ReservationSite;

// 000041 saved with its OIL raised to 5 and a RAG while the add-in is busy:
// the reservation of 5 waits.
void SaveOilWhileTheAddInIsBusy(ReservationSite& f) {
  const int timeout = jet::LockTimeout();
  BusyAddIn held(f.inv());
  jet::SetLockTimeout(100);
  f.driver.ExpectMsgBox("Parts Saved");
  ASSERT_TRUE(f.Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "1"}}));
  jet::SetLockTimeout(timeout);
}

// Order 000041 of the reservation site, its OIL raised from 2 to 5 while the
// add-in was busy (the reservation of 5 waits), moved out of the queue by
// `move` and killed at every point of the move and of its hand-over, then
// the start-up's hand-over run on another workstation: afterwards no order
// that left the queue holds a reservation, a closed order's consumption is
// its stored lines, taken once, and an open order's reservation is its
// lines.
void KillAtEveryPoint(const std::function<bool(ReservationSite&)>& move, bool consumes) {
  ReservationSite f;
  ASSERT_NO_FATAL_FAILURE(SaveOilWhileTheAddInIsBusy(f));
  test::SavedFiles saved(test::ReservationFiles(f.site), f.site.root() / "saved");
  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] { return move(f); }, [&] { saved.Restore(); }, 10,
      [&](long point) {
        jet::SetDurableWrites(false);
        f.p().Get<core::StartUpHooks>().handOverReservations();
        jet::SetDurableWrites(true);
        const bool moved = f.Open().front() != "000041";
        ASSERT_EQ(f.Reserved(), f.Needed()) << "point " << point;
        const Strings reserved =
            moved ? Strings{"000042|BELT|3"} : Strings{"000041|OIL|5", "000042|BELT|3"};
        ASSERT_EQ(f.Reserved(), reserved) << "point " << point;
        ASSERT_EQ(f.Consumed(), f.ClosedLines()) << "point " << point;
        const Strings consumed = moved && consumes ? Strings{"000041|OIL|5"} : Strings{};
        ASSERT_EQ(f.Consumed(), consumed) << "point " << point;
        ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
      }));
  EXPECT_EQ(f.Reserved(), Strings{"000042|BELT|3"});
  EXPECT_EQ(f.Waiting(), Strings{});
}

TEST(PartReservationCrash, AKilledCloseConsumesTheStoredLinesOnce) {
  KillAtEveryPoint([](ReservationSite& f) { return f.Close("000041"); }, true);
}

TEST(PartReservationCrash, AKilledSkipReleasesTheReservation) {
  KillAtEveryPoint(
      [](ReservationSite& f) {
        f.Skip("000041");
        return true;
      },
      false);
}

TEST(PartReservationCrash, AKilledDeleteReleasesTheReservation) {
  KillAtEveryPoint(
      [](ReservationSite& f) {
        f.Delete("000041");
        return true;
      },
      false);
}

}  // namespace

namespace {

using reservation_test::BusyAddIn;
using reservation_test::ReservationSite;

// The add-in's own stand-in, which before its first reservation of a run
// removes both of the turn's files, with `copy` copies QTASKS over itself
// (as a sync tool or a restore writes it), and lets another workstation (a
// copy of this program, whose kill points are off) raise 000041's OIL to 7,
// and before its second replaces both of the turn's files, as a sync tool
// writes them.
class DisturbedInventory : public host::InventoryStandIn {
 public:
  DisturbedInventory(ReservationSite& f, int& calls, bool copy)
      : InventoryStandIn(f.site.sharedProfile(), nullptr), f_(f), calls_(calls), copy_(copy) {}
  bool AddReserved(std::vector<std::string>& list, bool& monthFirst,
                   const std::string& key) override {
    const std::filesystem::path data = f_.site.dataFolder();
    if (++calls_ == 1) {
      std::filesystem::remove(data / "RESERVE.LOCK");
      std::filesystem::remove(data / "RESERVE.HOLDER");
      if (copy_) reservation_test::CopiedOver(data / "QTASKS.MDB");
      test_processes::ChildProcess b([&] {
        kill_points::gKillAt = -1;
        jet::SetLockTimeout(200);
        f_.driver.ExpectMsgBox("Parts Saved");
        return f_.Save("000041", {{"1", "OIL", "7"}, {"0", "RAG", "1"}}) ? 0 : 1;
      });
      b.Wait();
    } else if (calls_ == 2) {
      for (const char* file : {"RESERVE.LOCK", "RESERVE.HOLDER"}) {
        std::ofstream(data / "sync.tmp") << "PC9\nSomebody Else\n2020-01-01 00:00:00\n";
        std::filesystem::rename(data / "sync.tmp", data / file);
      }
    }
    return InventoryStandIn::AddReserved(list, monthFirst, key);
  }

 private:
  ReservationSite& f_;
  int& calls_;
  bool copy_;
};

// The start's own hand-over on `f` killed at every point (`calls` counts
// the add-in's reservations of a run), each run from the files as they are
// now; after each kill another workstation's start leaves the add-in
// holding the open orders' lines (000041's OIL 5 or 7, and `others`) and
// nothing waiting.
void KillStartAtEveryPoint(ReservationSite& f, int& calls, const Strings& others) {
  jet::CloseAllCached();
  test::SavedFiles saved(test::ReservationFiles(f.site), f.site.root() / "saved");
  const auto check = [&](long point) {
    ASSERT_EQ(f.Reserved(), f.Needed()) << "point " << point;
    Strings five{"000041|OIL|5"}, seven{"000041|OIL|7"};
    five.insert(five.end(), others.begin(), others.end());
    seven.insert(seven.end(), others.begin(), others.end());
    ASSERT_TRUE(f.Reserved() == five || f.Reserved() == seven) << "point " << point;
    ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
  };
  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] {
        calls = 0;
        f.p().Get<core::StartUpHooks>().handOverReservations();
        return true;
      },
      [&] {
        saved.Restore();
        for (const char* file : {"RESERVE.LOCK", "RESERVE.HOLDER"})
          std::filesystem::remove(f.site.dataFolder() / file);
      },
      10,
      [&](long point) {
        calls = 100;  // the other workstation's start is left alone
        jet::SetDurableWrites(false);
        ASSERT_TRUE(f.StartElsewhere()) << "point " << point;
        jet::SetDurableWrites(true);
        check(point);
      }));
}

// A start whose hand-over carries the rows out one at a time, each pass in
// a turn of its own (000041's OIL raised to 5 and 000042's BELT to 4 while
// the add-in was busy, then 000042 skipped), its turn's files removed and
// then replaced under it and another workstation raising OIL to 7 meanwhile,
// killed at every point: afterwards another workstation's start leaves the
// add-in holding the open orders' lines, 000042 released, and nothing
// waiting.
TEST(PartReservationCrash, AKilledStartInPassesWhoseFilesGoLeavesTheLinesReserved) {
  ReservationSite f;
  {
    const int timeout = jet::LockTimeout();
    BusyAddIn held(f.inv());
    jet::SetLockTimeout(100);
    f.driver.ExpectMsgBox("Parts Saved");
    f.driver.ExpectMsgBox("Parts Saved");
    ASSERT_TRUE(f.Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "1"}}));
    ASSERT_TRUE(f.Save("000042", {{"1", "BELT", "4"}}));
    f.Skip("000042");
    jet::SetLockTimeout(timeout);
  }
  ASSERT_EQ(f.Waiting(), (Strings{"000041|OIL", "000042|BELT", "000042|RELEASE"}));
  int calls = 0;
  f.p().Automation().Register(host::kInventoryProgId, [&] {
    return std::make_unique<DisturbedInventory>(f, calls, /*copy=*/false);
  });
  workorders::HandOverPasses& passes = f.p().Get<workorders::HandOverPasses>();
  passes.rowsPerPass = passes.rowsPerPassAtMost = passes.settlementsPerPass = 1;
  ASSERT_NO_FATAL_FAILURE(KillStartAtEveryPoint(f, calls, {}));
  // The run that finished: A's 5 went over, and the other workstation's 7
  // waits for the next start.
  EXPECT_EQ(f.Reserved(), Strings{"000041|OIL|5"});
  EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});
  calls = 100;
  EXPECT_TRUE(f.StartElsewhere());
  EXPECT_EQ(f.Reserved(), Strings{"000041|OIL|7"});
  EXPECT_EQ(f.Reserved(), f.Needed());
  EXPECT_EQ(f.Waiting(), Strings{});
}

// A start's hand-over (000041's OIL raised to 5 while the add-in was busy)
// whose database is copied over itself, with the turn's files removed,
// while it gives the add-in its 5, another workstation raising OIL to 7 in
// the copy meanwhile, and whose turn's files are then replaced, killed at
// every point: afterwards another workstation's start leaves the add-in
// holding the open orders' lines and nothing waiting. The run that finishes
// finds the file it read replaced once its 5 went over, asks for OIL again
// in the copy and starts over there, where it hands the 7 over.
TEST(PartReservationCrash, AKilledStartWhoseDatabaseIsCopiedOverItLeavesTheLinesReserved) {
  ReservationSite f;
  ASSERT_NO_FATAL_FAILURE(SaveOilWhileTheAddInIsBusy(f));
  ASSERT_EQ(f.Waiting(), Strings{"000041|OIL"});
  int calls = 0;
  f.p().Automation().Register(host::kInventoryProgId, [&] {
    return std::make_unique<DisturbedInventory>(f, calls, /*copy=*/true);
  });
  ASSERT_NO_FATAL_FAILURE(KillStartAtEveryPoint(f, calls, {"000042|BELT|3"}));
  EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|7", "000042|BELT|3"}));
  EXPECT_EQ(f.Needed(), f.Reserved());
  EXPECT_EQ(f.Waiting(), Strings{});
}

}  // namespace
