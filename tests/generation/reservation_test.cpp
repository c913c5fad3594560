// The part reservations of a live run when another workstation changes a
// part line of an order the run made, after that order's commit and before
// the run's end: the inventory add-in ends up holding the sum of the lines
// stored, not what the run saw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/processes.h"
#include "host/addins.h"
#include "support/gen_site.h"
#include "support/reservations.h"
#include "support/versioned_inventory.h"
#include "workorders/woparts.h"

namespace {

using test::Add;
using test::Rows;
using Strings = std::vector<std::string>;

// A routine of a task with 1 of OIL, due once; the inventory add-in's own
// stand-in keeps the reservations in its file.
struct ResvSite : test::GenSite {
  ResvSite() {
    p().Automation().Register(host::kInventoryProgId, [profile = site.sharedProfile()] {
      return std::make_unique<test::VersionedInventory>(profile, "Version 2.0");
    });
    Task("000001", "1", "30");
    Add(site, test::Parts{.TaskNum = "000001", .Part = "OIL", .PartQty = "1", .Inventoried = 1});
    Add(site, test::qItems{.Item = "OIL"});
    Add(site, test::Inventory{.Item = "OIL", .QtyOnHand = 1000});
    Routine("10", "000001", "02/12/2025");
  }
  Strings Made() { return Rows(site.qtasks(), "SELECT WONum FROM OpenWO"); }
  Strings Needed() { return test::NeededReservations(site); }
  Strings Reserved() { return test::HeldReservations(site); }
};

TEST(GenerationReservations, AnEditOfAMadeOrderBeforeTheRunEndsIsWhatTheAddInKeeps) {
  const struct Case {
    const char* name;
    std::vector<std::string> lines;  // the order's OIL lines as the other workstation saves them
    Strings reserved;                // "WONum|Item|Qty" without the number
  } cases[] = {
      {"its line raised to 8", {"8"}, {"OIL|8"}},
      {"a second line of 7 added", {"1", "7"}, {"OIL|8"}},
      {"its line removed", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResvSite f;
    bool edited = false;
    f.driver.OnDoEvents([&] {
      const Strings made = f.Made();
      if (edited || made.empty()) return;
      edited = true;
      const int other = test_processes::AsAnotherWorkstation([&] {
        workorders::PartArrays& a = f.p().Get<workorders::PartArrays>();
        a.Clear();
        for (const std::string& qty : c.lines) a.Add("1", "OIL", qty, "");
        return workorders::SaveWOParts(f.p(), made[0], "000001") ? 0 : 1;
      });
      EXPECT_EQ(other, 0);
    });
    f.Run();
    ASSERT_TRUE(edited);
    const std::string wo = f.Made().at(0);
    Strings reserved;
    for (const std::string& r : c.reserved) reserved.push_back(wo + "|" + r);
    EXPECT_EQ(f.Needed(), reserved);
    EXPECT_EQ(f.Reserved(), reserved);
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
  }
}

}  // namespace

namespace {

// A task of an older site with an inventory line without a part name
// beside its 1 of OIL: the run makes the order with all its lines and
// reserves what can be reserved.
TEST(GenerationReservations, ALineWithoutAPartNameStopsNoRun) {
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(std::string("part '") + blank + "'");
    ResvSite f;
    Add(f.site, test::Parts{.TaskNum = "000001", .Part = blank, .PartQty = "2", .Inventoried = 1});
    f.Run();
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
    ASSERT_EQ(f.Made().size(), 1u);
    const std::string wo = f.Made()[0];
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM WOParts WHERE WONum = ?", {wo}),
              Strings{"2"});
    EXPECT_EQ(f.Reserved(), Strings{wo + "|OIL|1"});
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
  }
}

}  // namespace
