// The part reservations of a generation run killed at every point of its
// file work (each write, truncation and deletion), its hand-overs carried
// out a row a pass, each pass in a turn of its own: after the next run every
// inventoried part line of an open order is reserved exactly once, and no
// reservation line is left waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/addins.h"
#include "jet/database.h"
#include "support/gen_site.h"
#include "support/kill_every_point.h"
#include "support/reservations.h"
#include "support/saved_files.h"
#include "support/versioned_inventory.h"
#include "workorders/part_reservations.h"

namespace {

using test::Add;
using test::Rows;
using Strings = std::vector<std::string>;

// Two routines of a task with two inventoried parts and a plain one, each
// due once, so that a run commits two batches; the inventory add-in's own
// stand-in keeps the reservations in its file. Commits wait until the files
// are on disk, as the program's always do.
struct ResvCrashSite : test::GenSite {
  ResvCrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
    p().Automation().Register(host::kInventoryProgId, [profile = site.sharedProfile()] {
      return std::make_unique<test::VersionedInventory>(profile, "Version 2.0");
    });
    Task("000001", "1", "30");
    Add(site, test::Parts{.TaskNum = "000001", .Part = "OIL", .PartQty = "2", .Inventoried = 1});
    Add(site, test::Parts{.TaskNum = "000001", .Part = "BELT", .PartQty = "1", .Inventoried = 1});
    Add(site, test::Parts{.TaskNum = "000001", .Part = "RAG", .PartQty = "5", .Inventoried = 0});
    for (const char* item : {"OIL", "BELT"}) {
      Add(site, test::qItems{.Item = item});
      Add(site, test::Inventory{.Item = item, .QtyOnHand = 1000});
    }
    for (const char* r : {"10", "11"}) Routine(r, "000001", "02/12/2025");
    workorders::HandOverPasses& passes = p().Get<workorders::HandOverPasses>();
    passes.rowsPerPass = passes.rowsPerPassAtMost = 1;
    jet::CloseAllCached();
  }
  ~ResvCrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }

  // What must be reserved: each order's inventoried parts; and what is.
  Strings Needed() { return test::NeededReservations(site); }
  Strings Reserved() { return test::HeldReservations(site); }
  Strings Waiting() { return Rows(site.qtasks(), "SELECT ResvLine FROM ResvPending"); }
};

TEST(GenerationReservationCrash, AKilledRunLeavesEveryPartReservedOnceAfterTheNext) {
  ResvCrashSite f;
  test::SavedFiles saved(test::ReservationFiles(f.site), f.site.root() / "saved");
  f.Run();
  const Strings orders = f.Orders();
  ASSERT_EQ(orders.size(), 2u);
  ASSERT_EQ(f.Needed().size(), 4u);
  EXPECT_EQ(f.Reserved(), f.Needed());
  EXPECT_EQ(f.Waiting(), Strings{});

  saved.Restore();
  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] {
        f.Run();
        return true;
      },
      [&] { saved.Restore(); }, 20,
      [&](long point) {
        // The next run, here without waiting for the disk.
        jet::CloseAllCached();
        jet::SetDurableWrites(false);
        f.Run();
        jet::CloseAllCached();
        jet::SetDurableWrites(true);
        ASSERT_EQ(f.Orders(), orders) << "point " << point;
        ASSERT_EQ(f.Reserved(), f.Needed()) << "point " << point;
        ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
      }));
}

}  // namespace
