// The edit window's site for the tests of an open order's lines: the
// in-house order with its parts, miscellaneous costs and attachments, the
// inventory add-in's reservations of its parts, and what a test does in the
// parts editor.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/processes.h"
#include "max_site.h"
#include "workorders/frmTools.h"
#include "workorders/frmToolsEdit.h"

namespace max_test {

using ui::testing::ClickCell;
using ui::testing::DblClick;

// The in-house order with two inventory parts that the inventory add-in has
// reserved (by "EARLIER", so that a reservation made again shows), a free
// part, two miscellaneous cost lines and two attachments. Each part and cost
// line holds downtime minutes, a column that no window shows: a line
// changed keeps them, a line added has none.
struct LinesSite : MaxSite {
  LinesSite() {
    p().InvResvDLOC = p().InvDLOC;
    for (const char* item : {"BOLT-9", "SEAL-9", "GEAR-9", "PIN-9"}) {
      Add(site, test::qItems{.Item = item, .Desc = "PART", .Cost = "2", .Active = "YES"});
      Add(site,
          test::Inventory{.Item = item, .Warehouse = "MAIN", .StockLoc = "A1", .QtyOnHand = 20.0});
    }
    auto part = [&](const char* name, const char* qty, const char* cost, int kind,
                    const char* downtime) {
      Add(site, test::WOParts{.WONum = kInHouse,
                              .TaskNum = "N/A",
                              .Part = name,
                              .PartQty = qty,
                              .PartCost = cost,
                              .Downtime = downtime,
                              .Inventoried = kind});
    };
    part("BOLT-9", "2", "2", 1, "45");
    part("SEAL-9", "1", "2.5", 1, "30");
    part("RAGS", "3", "0.5", 0, "5");
    part("FREIGHT", "1", "30", 2, "10");
    part("CRANE", "1", "150", 2, "20");
    for (const char* item : {"BOLT-9", "SEAL-9"}) {
      test::Exec(inv(), "INSERT INTO Reserved (WONum, Item, Qty, ReservedBy) VALUES (?, ?, ?, ?)",
                 {kInHouse, item, item == std::string("BOLT-9") ? 2.0 : 1.0, "EARLIER"});
    }
    Add(site, test::WOAttach{.WONum = kInHouse,
                             .TaskNum = "N/A",
                             .AttachTitle = "MANUAL",
                             .AttachPath = "/DOCS/M.PDF",
                             .AttachPic = "6"});
    Add(site, test::WOAttach{.WONum = kInHouse,
                             .TaskNum = "N/A",
                             .AttachTitle = "PHOTO",
                             .AttachPath = "/P/1.JPG",
                             .AttachPic = "2"});
  }
  std::filesystem::path inv() const { return site.addInDataFolder("Inventory") / "qInvm.mdb"; }

  // The window `W` that `open` shows from the edit window is open on both
  // workstations: the other one does `first` and saves, then this one does
  // `second` and saves. `refused` names the lines of the refusal expected.
  template <class W>
  void SaveOnBoth(const std::function<void(frmMax&)>& open, ui::CommandButton W::*save,
                  const std::function<void(W&)>& first, const std::function<void(W&)>& second,
                  const std::string& what, const std::string& refused) {
    Edit(kInHouse, [&](frmMax& w) {
      driver.OnModalOnce<W>([&](W& window) {
        const size_t boxes = driver.MsgBoxes().size();
        const int other = test_processes::AsAnotherWorkstation([&] {
          first(window);
          Click(window.*save);
          return p().Visible<W>() || driver.MsgBoxes().size() != boxes ? 1 : 0;
        });
        ASSERT_EQ(other, 0);
        if (!refused.empty()) {
          driver.ExpectMsgBox("Another user changed " + what + " after you opened it: " + refused +
                              ". Close the window and open the order again to see the changes.");
        }
        second(window);
        Click(window.*save);
        EXPECT_EQ(p().Visible<W>(), !refused.empty());
        if (!p().Visible<W>()) return;
        EXPECT_EQ(driver.MsgBoxes().back().Title, "Work Order Changed");
        EXPECT_EQ(driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
        Click(window.Command2);
      });
      open(w);
    });
    EXPECT_TRUE(driver.VerifyAllExpectationsUsed());
  }

  // Each line as part, quantity and downtime.
  Strings Lines(const char* kinds) {
    return test::Rows(site.qtasks(),
                      std::string("SELECT Part, PartQty, Downtime FROM WOParts WHERE WONum = ? "
                                  "AND ") +
                          kinds + " ORDER BY Part, PartQty",
                      {kInHouse});
  }
  Strings Reservations() {
    return test::Rows(inv(),
                      "SELECT Item, Qty, ReservedBy FROM Reserved WHERE WONum = ? ORDER BY Item",
                      {kInHouse});
  }
};

// What a test does in the parts editor.

inline long RowOf(frmTools& t, const std::string& part) {
  for (long r = 1; r < t.Flx1.Rows(); ++r)
    if (t.Flx1.TextMatrix(r, 1).rfind(part, 0) == 0) return r;
  ADD_FAILURE() << part << " is not listed";
  return 1;
}

using ToolsAct = std::function<void(frmTools&)>;

inline ToolsAct AddItem(const std::string& item, const char* qty) {
  return [item, qty](frmTools& t) {
    Pick(t.Combo1, item + " : PART");
    Type(t.Text1, qty);
    Click(t.Command10);
  };
}
inline ToolsAct Quantity(LinesSite& f, const std::string& part, const std::string& qty) {
  return [&f, part, qty](frmTools& t) {
    f.driver.OnModalOnce<frmToolsEdit>([&](frmToolsEdit& e) {
      Type(e.txtQty, qty + "\n");
      Type(e.txtCost, "\n");
    });
    ClickCell(t.Flx1, RowOf(t, part), 1);
    DblClick(t.Flx1);
  };
}
inline ToolsAct Remove(const std::string& part) {
  return [part](frmTools& t) {
    ClickCell(t.Flx1, RowOf(t, part), 1);
    Click(t.Command8);
  };
}

}  // namespace max_test
