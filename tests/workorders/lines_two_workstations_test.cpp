// Two workstations editing the lines of the same open order (its parts, its
// miscellaneous costs, its attachments) from the edit window: what one saved
// stays unless the other changed or removed the same line, and then the
// other is refused with the line named and its window kept open. The
// inventory reservations follow the lines really added and removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/processes.h"
#include "host/addins.h"
#include "lines_site.h"
#include "support/gated_inventory.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmCosts.h"

namespace max_test {
namespace {

// Each case starts on a fresh site, and SaveOnBoth runs the first act in the other workstation's
// process and the second in this one. A refused save must leave exactly what the first workstation
// stored, in the order's lines and in the reservations.
TEST(LinesTwoWorkstations, PartsAreMergedAndTheirReservationsFollowTheLinesTouched) {
  // The seeded reservations as they read while no save has touched them. A reservation made again
  // comes back with an empty last column, so "BOLT-9|5|" proves that it was renewed for 5, while
  // this string proves that it was left alone.
  const std::string kEarlierBolt = "BOLT-9|2|EARLIER", kEarlierSeal = "SEAL-9|1|EARLIER";
  struct Case {
    const char* name;
    // The acts are built from the site because some must queue a modal handler on its driver, and
    // each case makes its own site only inside the loop.
    std::function<ToolsAct(LinesSite&)> first, second;
    const char* refused;
    // Lines read part|quantity|downtime. A quantity written by a save has two decimals and a
    // seeded one has none, so "BOLT-9|5.00|45" is a changed line that kept its 45 minutes, and
    // "GEAR-9|1.00|" is an added one without downtime.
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
         // RAGS is still listed here because this window was filled before the other workstation
         // removed it. The PIN-9 line clashes with nothing, yet it must be neither stored nor
         // reserved: a refusal holds back the whole save, not just the clashing line.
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
    // Miscellaneous costs share the WOParts table with the parts, told apart by Inventoried = 2,
    // so a parts save that rewrote all of the order's rows would show here.
    EXPECT_EQ(f.Lines("Inventoried = 2"), (Strings{"CRANE|1|20", "FREIGHT|1|10"}));
  }
}

// --- Two saves of one part and the inventory add-in ---

// What the test and its programs A and B do in turn. The waits for B are
// bounded: B may rightly wait for A, and the test then goes on.
enum class Step {
  kCloseA,    // A's add-in will wait at its gate
  kHold,      // another program holds the add-in's file busy
  kSaveA,     // A adds 2 of GEAR-9 and saves
  kSaveB,     // B adds 5 of GEAR-9 and saves
  kAAtAddIn,  // until A's add-in waits at its gate
  kAStored,   // until A's line is stored
  kBStored,   // until B's line is stored, or a moment has passed
  kBEnded,    // until B's save has ended, or a moment has passed
  kOpenA,     // A's add-in goes on
  kFree,      // the other program lets the add-in's file go
};

// Two child processes each add a GEAR-9 line to the same order while the steps steer which of them
// gets to the add-in first. The reservation must end at 2 + 5 = 7 in each case; a total of 2
// worked out before B's line was stored and applied last would lose B's 5.
TEST(LinesTwoWorkstations, TheAddInKeepsTheSumOfTheLinesOfTwoSavesInAnyOrder) {
  test_processes::GenerousLockWait wait;
  // kMoment bounds the waits for B, whose outcome is ignored since B may be blocked behind A.
  // kLong bounds the waits for what has to happen, and when one of those asserted below runs out
  // the test fails.
  constexpr int kMoment = 1000, kLong = 60000;
  using S = Step;
  const struct Case {
    const char* name;
    // A sequence needs both kSaveA and kSaveB, as both processes are waited for at the end, and
    // kBEnded only after kSaveB, as it uses b. A gate closed by kCloseA or kHold has to be opened
    // by a later step, or the program waiting there holds up the end of the case.
    std::vector<Step> steps;
  } cases[] = {
      {"the first save's total reaches the add-in after the second's",
       {S::kCloseA, S::kSaveA, S::kAAtAddIn, S::kSaveB, S::kBEnded, S::kOpenA}},
      {"both wait for the add-in's file, held busy by another program",
       {S::kHold, S::kSaveA, S::kAStored, S::kSaveB, S::kBStored, S::kFree}},
      {"the add-in's file let go as the second save starts",
       {S::kHold, S::kSaveA, S::kAStored, S::kSaveB, S::kFree}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesSite f;
    test::Gates gates(f.site.root() / "gates");
    std::string who;
    // The factory passes the address of the name, not its value, because the name is set only
    // later, inside each child process, where it tells A's add-in from B's.
    f.p().Automation().Register(host::kInventoryProgId, [&] {
      return std::make_unique<test::GatedInventory>(f.site.sharedProfile(), gates, &who);
    });
    // Looks among all GEAR-9 lines, since A's and B's are separate rows. The quantity has to be
    // given as the save writes it, "2.00" and not "2", and the closing bar stands before the empty
    // downtime of an added line.
    auto stored = [&](const char* qty) {
      const Strings lines = f.Lines("Part = 'GEAR-9'");
      return std::find(lines.begin(), lines.end(), std::string("GEAR-9|") + qty + "|") !=
             lines.end();
    };
    f.Edit(kInHouse, [&](frmMax& w) {
      f.driver.OnModalOnce<frmTools>([&](frmTools& t) {
        auto save = [&](const char* name, const char* qty) {
          // The name and quantity are copied into the process's act, as they are parameters of
          // this lambda. The exit code is 0 only if the save closed the window and no message box
          // came up, so a refusal or an error shows when the process is waited for.
          return std::make_unique<test_processes::ChildProcess>([&, name, qty] {
            who = name;
            AddItem("GEAR-9", qty)(t);
            Click(t.Command1);
            return f.p().Visible<frmTools>() || !f.driver.MsgBoxes().empty() ? 1 : 0;
          });
        };
        std::unique_ptr<test_processes::ChildProcess> a, b, holder;
        for (const Step step : c.steps) {
          switch (step) {
            case S::kCloseA:
              gates.Close("A");
              break;
            case S::kHold:
              // Closed before the process starts; otherwise the holder could find its gate open
              // and let the file go at once.
              gates.Close("holder");
              holder = std::make_unique<test_processes::ChildProcess>([&] {
                jet::Database inv(f.inv().string());
                inv.BeginTrans();
                // Matches no row, so no reservation changes; it is there to make the open
                // transaction a writing one, which keeps other writers out until the rollback.
                inv.Execute("UPDATE Reserved SET Qty = Qty WHERE 1 = 0");
                // Arrives only after the update, so that once the test sees the holder at its gate
                // the file is already busy and A's save is sure to meet it.
                gates.Arrive("holder");
                test::Gates::Await([&] { return !gates.Closed("holder"); }, kLong);
                inv.Rollback();
                return 0;
              });
              ASSERT_TRUE(gates.Reached("holder", kLong));
              break;
            case S::kSaveA:
              a = save("A", "2");
              break;
            case S::kSaveB:
              b = save("B", "5");
              break;
            case S::kAAtAddIn:
              ASSERT_TRUE(gates.Reached("A", kLong));
              break;
            case S::kAStored:
              ASSERT_TRUE(test::Gates::Await([&] { return stored("2.00"); }, kLong));
              break;
            case S::kBStored:
              test::Gates::Await([&] { return stored("5.00"); }, kMoment);
              break;
            case S::kBEnded:
              test::Gates::Await([&] { return b->Ended(); }, kMoment);
              break;
            case S::kOpenA:
              gates.Open("A");
              break;
            case S::kFree:
              gates.Open("holder");
              break;
          }
        }
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);
        if (holder) {
          EXPECT_EQ(holder->Wait(), 0);
        }
        // This process's own window only served as the starting state of A and B. It is closed
        // with Command2 instead of being saved with Command1, so no third save takes part.
        Click(t.Command2);
      });
      Click(w.Command14);
    });
    // The two additions stay two lines and are not joined into one of 7; only the reservation
    // below holds the sum.
    EXPECT_EQ(f.Lines("Part = 'GEAR-9'"), (Strings{"GEAR-9|2.00|", "GEAR-9|5.00|"}));
    EXPECT_EQ(f.Reservations(), (Strings{"BOLT-9|2|EARLIER", "GEAR-9|7|", "SEAL-9|1|EARLIER"}));
  }
}

// --- The costs window's miscellaneous lines ---

using CostsAct = std::function<void(frmCosts&)>;

CostsAct AddCost(LinesSite& f, const char* item) {
  // The handler for the dialog is queued before the click, because the dialog opens and is
  // answered within that click.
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
      // List3 holds the item names and List2 is the list acted on; the two run in parallel, so the
      // index found in one selects the same line in the other.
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
    // Here a changed quantity is expected just as it was typed, "2", unlike the "2.00" form of the
    // parts editor.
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
    // The counterpart of the check in the parts test: saving the costs must leave the inventory
    // and free parts in the same table untouched.
    EXPECT_EQ(f.Lines("Inventoried <> 2"), (Strings{"BOLT-9|2|45", "RAGS|3|5", "SEAL-9|1|30"}));
  }
}

// --- The attachment window ---

using AttachAct = std::function<void(frmAttach&)>;

AttachAct Attach(LinesSite& f, const char* title) {
  return [&f, title](frmAttach& w) {
    // The file dialog and the title prompt are both prepared before the click that raises them.
    // The path given in mixed case is expected back in capitals, "/docs/PLAN.pdf" as
    // "/DOCS/PLAN.PDF".
    f.driver.ExpectFileDialog("/docs/" + std::string(title) + ".pdf");
    f.driver.OnModalOnce<frmAttachName>(
        [&](frmAttachName& n) { Type(n.Text2, title + std::string("\n")); });
    Click(w.Command10);
  };
}
AttachAct Detach(const std::string& title) {
  return [title](frmAttach& w) {
    // Nodes count from 1, and the title only has to begin the node's text, so a title that begins
    // another one would match whichever comes first.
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
         // The new SKETCH must not be stored either, although only MANUAL clashes, so PHOTO alone
         // is left.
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
