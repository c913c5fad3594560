// Two workstations editing the lines of the same open order (its parts, its
// miscellaneous costs, its attachments) from the edit window: what one saved
// stays unless the other changed or removed the same line, and then the
// other is refused with the line named and its window kept open. The
// inventory reservations follow the lines really added and removed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/processes.h"
#include "max_site.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmCosts.h"
#include "workorders/frmTools.h"
#include "workorders/frmToolsEdit.h"

namespace max_test {
namespace {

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

// --- The parts editor ---

long RowOf(frmTools& t, const std::string& part) {
  for (long r = 1; r < t.Flx1.Rows(); ++r)
    if (t.Flx1.TextMatrix(r, 1).rfind(part, 0) == 0) return r;
  ADD_FAILURE() << part << " is not listed";
  return 1;
}

using ToolsAct = std::function<void(frmTools&)>;

ToolsAct AddItem(const std::string& item, const char* qty) {
  return [item, qty](frmTools& t) {
    Pick(t.Combo1, item + " : PART");
    Type(t.Text1, qty);
    Click(t.Command10);
  };
}
ToolsAct Quantity(LinesSite& f, const std::string& part, const std::string& qty) {
  return [&f, part, qty](frmTools& t) {
    f.driver.OnModalOnce<frmToolsEdit>([&](frmToolsEdit& e) {
      Type(e.txtQty, qty + "\n");
      Type(e.txtCost, "\n");
    });
    ClickCell(t.Flx1, RowOf(t, part), 1);
    DblClick(t.Flx1);
  };
}
ToolsAct Remove(const std::string& part) {
  return [part](frmTools& t) {
    ClickCell(t.Flx1, RowOf(t, part), 1);
    Click(t.Command8);
  };
}

TEST(LinesTwoWorkstations, PartsAreMergedAndTheirReservationsFollowTheLinesTouched) {
  const std::string kEarlierBolt = "BOLT-9|2|EARLIER", kEarlierSeal = "SEAL-9|1|EARLIER";
  struct Case {
    const char* name;
    std::function<ToolsAct(LinesSite&)> first, second;
    const char* refused;
    Strings lines, reserved;
  } cases[] = {
      {"both add a line",
       [](LinesSite&) { return AddItem("GEAR-9", "1"); },
       [](LinesSite&) { return AddItem("PIN-9", "2"); },
       "",
       {"BOLT-9|2|45", "GEAR-9|1.00|", "PIN-9|2.00|", "RAGS|3|5", "SEAL-9|1|30"},
       {kEarlierBolt, "GEAR-9|1|", "PIN-9|2|", kEarlierSeal}},
      {"each changes another line",
       [](LinesSite& f) { return Quantity(f, "BOLT-9", "5"); },
       [](LinesSite& f) { return Quantity(f, "SEAL-9", "3"); },
       "",
       {"BOLT-9|5.00|45", "RAGS|3|5", "SEAL-9|3.00|30"},
       {"BOLT-9|5|", "SEAL-9|3|"}},
      {"an inventory line removed there, a line added here",
       [](LinesSite&) { return Remove("SEAL-9"); },
       [](LinesSite&) { return AddItem("GEAR-9", "1"); },
       "",
       {"BOLT-9|2|45", "GEAR-9|1.00|", "RAGS|3|5"},
       {kEarlierBolt, "GEAR-9|1|"}},
      {"both change the same line",
       [](LinesSite& f) { return Quantity(f, "BOLT-9", "5"); },
       [](LinesSite& f) { return Quantity(f, "BOLT-9", "4"); },
       "BOLT-9",
       {"BOLT-9|5.00|45", "RAGS|3|5", "SEAL-9|1|30"},
       {"BOLT-9|5|", kEarlierSeal}},
      {"removed there, changed here, with a line added",
       [](LinesSite&) { return Remove("RAGS"); },
       [](LinesSite& f) {
         return [&f](frmTools& t) {
           Quantity(f, "RAGS", "4")(t);
           AddItem("PIN-9", "1")(t);
         };
       },
       "RAGS",
       {"BOLT-9|2|45", "SEAL-9|1|30"},
       {kEarlierBolt, kEarlierSeal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesSite f;
    f.SaveOnBoth<frmTools>([](frmMax& w) { Click(w.Command14); }, &frmTools::Command1, c.first(f),
                           c.second(f), "the parts of this work order", c.refused);
    EXPECT_EQ(f.Lines("Inventoried <> 2"), c.lines);
    EXPECT_EQ(f.Reservations(), c.reserved);
    EXPECT_EQ(f.Lines("Inventoried = 2"), (Strings{"CRANE|1|20", "FREIGHT|1|10"}));
  }
}

// --- The costs window's miscellaneous lines ---

using CostsAct = std::function<void(frmCosts&)>;

CostsAct AddCost(LinesSite& f, const char* item) {
  return [&f, item](frmCosts& c) {
    f.driver.OnModalOnce<frmAddMiscCost>([&](frmAddMiscCost& d) {
      Type(d.txtItem, item);
      Type(d.txtQty, "1");
      Type(d.txtCost, "10");
      Click(d.Command4);
    });
    Click(c.Command10);
  };
}
CostsAct CostQuantity(LinesSite& f, const std::string& item, const char* qty) {
  return [&f, item, qty](frmCosts& c) {
    for (int i = 0; i < c.List3.ListCount(); ++i) {
      if (c.List3.List(i) != item) continue;
      c.List2.SetListIndex(i);
      f.driver.OnModalOnce<frmAddMiscCost>([&](frmAddMiscCost& d) {
        d.txtQty.SetText(qty);
        Click(d.Command4);
      });
      DblClick(c.List2);
      return;
    }
    ADD_FAILURE() << item << " is not listed";
  };
}

TEST(LinesTwoWorkstations, MiscellaneousCostLinesAreMerged) {
  struct Case {
    const char* name;
    std::function<CostsAct(LinesSite&)> first, second;
    const char* refused;
    Strings lines;
  } cases[] = {
      {"both add a line",
       [](LinesSite& f) { return AddCost(f, "PERMIT"); },
       [](LinesSite& f) { return AddCost(f, "SCAFFOLD"); },
       "",
       {"CRANE|1|20", "FREIGHT|1|10", "PERMIT|1|", "SCAFFOLD|1|"}},
      {"each changes another line",
       [](LinesSite& f) { return CostQuantity(f, "CRANE", "2"); },
       [](LinesSite& f) { return CostQuantity(f, "FREIGHT", "3"); },
       "",
       {"CRANE|2|20", "FREIGHT|3|10"}},
      {"both change the same line",
       [](LinesSite& f) { return CostQuantity(f, "CRANE", "2"); },
       [](LinesSite& f) { return CostQuantity(f, "CRANE", "4"); },
       "CRANE",
       {"CRANE|2|20", "FREIGHT|1|10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesSite f;
    f.SaveOnBoth<frmCosts>([](frmMax& w) { Click(w.Command15); }, &frmCosts::Command21, c.first(f),
                           c.second(f), "the miscellaneous costs of this work order", c.refused);
    EXPECT_EQ(f.Lines("Inventoried = 2"), c.lines);
    EXPECT_EQ(f.Lines("Inventoried <> 2"), (Strings{"BOLT-9|2|45", "RAGS|3|5", "SEAL-9|1|30"}));
  }
}

// --- The attachment window ---

using AttachAct = std::function<void(frmAttach&)>;

AttachAct Attach(LinesSite& f, const char* title) {
  return [&f, title](frmAttach& w) {
    f.driver.ExpectFileDialog("/docs/" + std::string(title) + ".pdf");
    f.driver.OnModalOnce<frmAttachName>(
        [&](frmAttachName& n) { Type(n.Text2, title + std::string("\n")); });
    Click(w.Command10);
  };
}
AttachAct Detach(const std::string& title) {
  return [title](frmAttach& w) {
    for (int i = 1; i <= w.TV1.Nodes.Count(); ++i) {
      if (w.TV1.Nodes(i)->Text().rfind(title, 0) != 0) continue;
      w.TV1.SetSelectedItem(w.TV1.Nodes(i));
      Click(w.Command8);
      return;
    }
    ADD_FAILURE() << title << " is not listed";
  };
}

TEST(LinesTwoWorkstations, AttachmentsAreMerged) {
  struct Case {
    const char* name;
    std::function<AttachAct(LinesSite&)> first, second;
    const char* refused;
    Strings rows;
  } cases[] = {
      {"both attach a file",
       [](LinesSite& f) { return Attach(f, "PLAN"); },
       [](LinesSite& f) { return Attach(f, "SKETCH"); },
       "",
       {"MANUAL|/DOCS/M.PDF", "PHOTO|/P/1.JPG", "PLAN|/DOCS/PLAN.PDF", "SKETCH|/DOCS/SKETCH.PDF"}},
      {"each removes another",
       [](LinesSite&) { return Detach("MANUAL"); },
       [](LinesSite&) { return Detach("PHOTO"); },
       "",
       {}},
      {"both remove the same",
       [](LinesSite&) { return Detach("MANUAL"); },
       [](LinesSite& f) {
         return [&f](frmAttach& w) {
           Detach("MANUAL")(w);
           Attach(f, "SKETCH")(w);
         };
       },
       "MANUAL",
       {"PHOTO|/P/1.JPG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesSite f;
    f.SaveOnBoth<frmAttach>([](frmMax& w) { Click(w.Command13); }, &frmAttach::Command1, c.first(f),
                            c.second(f), "the attachments of this work order", c.refused);
    EXPECT_EQ(test::Rows(f.site.qtasks(),
                         "SELECT AttachTitle, AttachPath FROM WOAttach WHERE WONum = ? ORDER BY "
                         "AttachTitle",
                         {kInHouse}),
              c.rows);
  }
}

}  // namespace
}  // namespace max_test
