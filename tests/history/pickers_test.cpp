// The viewer's pickers and the filtering menu's buttons: what each kind
// offers, pre-selection by key, select all and none, accepting and
// cancelling, and the labels' colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "history/frmSelectMany.h"
#include "history/frmSelectOne.h"
#include "history_site.h"
#include "ui/form.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;

// Five closed orders whose values are the edge cases for the lists below: an id padded with
// spaces, a contact in lower case, a blank task type, a blank project, and NONE as a cost center.
// The expected entries depend on these rows, so a change here must be carried into the table of
// EachKindOffersItsValues.
void PickersTestAddOrders(const test::Site& site) {
  Add(site, WOC{.WONum = "000701",
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-1",
                .TaskType = "PM",
                .Project = "ALPHA",
                .IHCostC = "CC1",
                .ConCostC = "NONE",
                .CloseType = "0"});
  // The padded id must come out as PUMP-2, both in the list and as the key. The blank task type
  // stays on offer as an empty entry, while the blank project and the cost center NONE are left
  // out.
  Add(site, WOC{.WONum = "000702",
                .RoutType = "EQUIPMENT",
                .RoutItem = " PUMP-2 ",
                .TaskType = "",
                .Project = " ",
                .IHCostC = "NONE",
                .ConCostC = "CC2",
                .CloseType = "0"});
  Add(site, WOC{.WONum = "000703",
                .RoutType = "CONTACT",
                .RoutItem = "acme",
                .TaskType = "CM",
                .CloseType = "0"});
  Add(site, WOC{.WONum = "000704",
                .RoutType = "INVENTORY",
                .RoutItem = "BOLT-9",
                .TaskType = "PM",
                .CloseType = "0"});
  // An id with a colon of its own, described with " : " inside.
  Add(site, WOC{.WONum = "000705",
                .RoutType = "EQUIPMENT",
                .RoutItem = "AB:1",
                .TaskType = "PM",
                .CloseType = "0"});
  // Only PUMP-1 and AB:1 get an equipment record. PUMP-2 has none and is therefore listed as
  // "PUMP-2 : ", with nothing after the separator.
  Add(site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "MAIN PUMP"});
  Add(site, test::Equip{.e_ID = "AB:1", .e_Desc = "LINE 2 : DRIVE"});
}

// Sorted, so that the comparison does not depend on the list's own order. Duplicates are kept and
// would show up as a mismatch: three orders have the task type PM, yet one entry is expected.
std::vector<std::string> Entries(const frmSelectMany& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.List1.ListCount(); ++i) out.push_back(m.List1.List(i));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(HistoryPickers, EachKindOffersItsValues) {
  struct Case {
    const char* kind;
    const char* itemType;
    const char* caption;
    const char* prompt;
    std::vector<std::string> entries;  // sorted
  };
  const Case cases[] = {
      {"ITEM",
       "EQUIPMENT",
       "Equipment Selection",
       "Select Items:",
       {"AB:1 : LINE 2 : DRIVE", "PUMP-1 : MAIN PUMP", "PUMP-2 : "}},
      {"ITEM", "CONTACT", "Contact Selection", "Select Items:", {"ACME"}},
      {"ITEM", "INVENTORY", "Inventory Selection", "Select Items:", {"BOLT-9 : "}},
      {"ITEM", "", "$DESCRIPTION", "$Description", {}},
      {"TASKTYPE", "", "Task Type Selection", "Select Task Types:", {"", "CM", "PM"}},
      {"PROJECT", "", "Project Selection", "Select Projects:", {"ALPHA"}},
      {"COSTCENTER", "", "Cost Center Selection", "Select Cost Centers:", {"CC1", "CC2"}},
      {"CLOSEDBY", "", "Closed By Selection", "Select Closed By:", {""}},
      {"ITEMTYPE", "", "$DESCRIPTION", "$Description", {}},
  };
  HistorySite s;
  PickersTestAddOrders(s.site);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.itemType);
    // Kind and item type go into the shared state before the form is asked for, because the picker
    // takes its captions and entries from them.
    s.state().HistSelKind = c.kind;
    s.state().HistSelItemType = c.itemType;
    frmSelectMany& m = s.p().Form<frmSelectMany>();
    EXPECT_EQ(m.Caption(), c.caption);
    EXPECT_EQ(m.Label2.Caption(), c.prompt);
    EXPECT_EQ(Entries(m), c.entries);
    EXPECT_EQ(m.Label51.Caption(), std::to_string(c.entries.size()));
    // Unloaded so that the next case starts from a newly loaded picker.
    ui::Unload(m);
  }
}

TEST(HistoryPickers, PreselectsByKeyAndAcceptsTheChosenKeys) {
  HistorySite s;
  PickersTestAddOrders(s.site);
  s.state().HistSelKind = "ITEM";
  s.state().HistSelItemType = "EQUIPMENT";
  // GONE matches none of the orders. It selects nothing, but it stays in the stored selection
  // until an accept replaces that selection as a whole.
  s.state().HistSelItem = {"PUMP-2", "GONE", "AB:1"};
  frmSelectMany& m = s.p().Form<frmSelectMany>();
  const int pump2 = m.List1.FindExact("PUMP-2 : ");
  const int pump1 = m.List1.FindExact("PUMP-1 : MAIN PUMP");
  const int ab1 = m.List1.FindExact("AB:1 : LINE 2 : DRIVE");
  EXPECT_TRUE(m.List1.Selected(pump2));
  EXPECT_TRUE(m.List1.Selected(ab1));
  EXPECT_FALSE(m.List1.Selected(pump1));
  // After the pre-selection the current entry is the first one, wherever the selected entries
  // stand.
  EXPECT_EQ(m.List1.ListIndex(), 0);

  // Select all and none keep the current entry.
  m.List1.SetListIndex(1);
  m.Command4_Click();
  EXPECT_EQ(m.List1.SelCount(), 3);
  EXPECT_EQ(m.List1.ListIndex(), 1);
  m.Command3_Click();
  EXPECT_EQ(m.List1.SelCount(), 0);
  EXPECT_EQ(m.List1.ListIndex(), 1);

  // Nothing chosen: the warning, and the picker stays.
  s.driver.ExpectMsgBox("No Selections Made");
  m.Command1_Click();
  EXPECT_TRUE(m.IsLoaded());
  // The refused accept leaves the old selection in place, GONE included.
  EXPECT_EQ(s.state().HistSelItem, (history::Selection{"PUMP-2", "GONE", "AB:1"}));

  m.List1.SetSelected(pump1, true);
  m.List1.SetSelected(pump2, true);
  m.List1.SetSelected(ab1, true);
  m.Command1_Click();
  EXPECT_FALSE(m.IsLoaded());
  history::Selection chosen = s.state().HistSelItem;
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (history::Selection{"AB:1", "PUMP-1", "PUMP-2"}));

  // Cancel keeps the selection; an empty value can be chosen.
  s.state().HistSelKind = "TASKTYPE";
  frmSelectMany& t = s.p().Form<frmSelectMany>();
  t.List1.SetSelected(t.List1.FindExact(""), true);
  t.Command15_Click();
  EXPECT_TRUE(s.state().HistSelTaskType.empty());
  frmSelectMany& t2 = s.p().Form<frmSelectMany>();
  t2.List1.SetSelected(t2.List1.FindExact(""), true);
  t2.Command1_Click();
  // One empty string is not the same as an empty selection: the first names the blank task type,
  // the second is what the cancel above left.
  EXPECT_EQ(s.state().HistSelTaskType, history::Selection{""});
}

TEST(HistoryPickers, TheItemTypePickerOffersTheInstalledAddIns) {
  HistorySite s;
  s.state().HistSelKind = "ITEMTYPE";
  s.state().HistSelItemType = "CONTACT";
  // The picker opens on the item type held in the state, here CONTACT, and an accept writes the
  // chosen text back to the same field.
  frmSelectOne& o = s.p().Form<frmSelectOne>();
  EXPECT_EQ(o.Caption(), "Item Type Selection");
  EXPECT_EQ(o.Label2.Caption(), "Select an Item Type:");
  ASSERT_EQ(o.cboSel.ListCount(), 3);
  EXPECT_EQ(o.cboSel.List(0), "EQUIPMENT");
  EXPECT_EQ(o.cboSel.List(2), "INVENTORY");
  EXPECT_EQ(o.cboSel.Text(), "CONTACT");
  o.cboSel.SetText("INVENTORY");
  o.Command1_Click();
  EXPECT_EQ(s.state().HistSelItemType, "INVENTORY");

  // The types on offer depend on these three values; with them cleared the list is empty.
  s.p().EquipDLOC.clear();
  s.p().InvDLOC.clear();
  s.p().ContactDLOC.clear();
  frmSelectOne& none = s.p().Form<frmSelectOne>();
  EXPECT_EQ(none.cboSel.ListCount(), 0);
  // The stored type is cleared as well, so the accept finds neither a choice nor an old value. The
  // window must then stay until it is cancelled.
  s.state().HistSelItemType.clear();
  none.Command1_Click();
  EXPECT_TRUE(none.IsLoaded());
  none.Command15_Click();
  EXPECT_FALSE(none.IsLoaded());
}

// Red marks a filter that is set, navy one that is not. The handlers are registered before each
// click, because the click itself opens the modal picker and the handler has to make the choice in
// it.
TEST(HistoryFilterMenu, ButtonsColourTheirLabelsAndClearButtonsEmptyThem) {
  HistorySite s;
  PickersTestAddOrders(s.site);
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  EXPECT_EQ(f.lblItemType.ForeColor(), kRed);
  EXPECT_EQ(f.lblTaskType.ForeColor(), kNavy);

  s.driver.OnModalOnce<frmSelectMany>([](frmSelectMany& m) {
    m.List1.SetSelected(m.List1.FindExact("PM"), true);
    m.Command1_Click();
  });
  f.cmdTaskType.Click();
  EXPECT_EQ(s.state().HistSelTaskType, history::Selection{"PM"});
  EXPECT_EQ(f.lblTaskType.ForeColor(), kRed);

  s.driver.OnModalOnce<frmSelectMany>([](frmSelectMany& m) {
    // Whichever item stands first will do, since later only the number of chosen items is checked.
    m.List1.SetSelected(0, true);
    m.Command1_Click();
  });
  f.cmdItem.Click();
  EXPECT_EQ(f.lblItem.ForeColor(), kRed);

  // The item type cleared: the item picker is off, the item stays.
  f.cmdItemTypeCancel.Click();
  EXPECT_TRUE(s.state().HistSelItemType.empty());
  EXPECT_FALSE(f.cmdItem.Enabled());
  EXPECT_EQ(s.state().HistSelItem.size(), 1u);
  s.driver.OnModalOnce<frmSelectOne>([](frmSelectOne& o) {
    o.cboSel.SetText("CONTACT");
    o.Command1_Click();
  });
  f.cmdItemType.Click();
  EXPECT_TRUE(f.cmdItem.Enabled());

  // Deselect all: every selection but the item type, and the dates.
  s.state().HistSelDates = history::ClosedDates{};
  // The dates were put straight into the state, so no button has coloured this label. Without the
  // red set by hand the navy check below would prove nothing.
  f.lblTimeframe.SetForeColor(kRed);
  f.txtSearchterm.SetText("pump");
  f.Command10_Click();
  EXPECT_TRUE(s.state().HistSelItem.empty());
  EXPECT_TRUE(s.state().HistSelTaskType.empty());
  EXPECT_FALSE(s.state().HistSelDates.has_value());
  EXPECT_EQ(f.lblTaskType.ForeColor(), kNavy);
  EXPECT_EQ(f.lblItem.ForeColor(), kNavy);
  EXPECT_EQ(f.lblTimeframe.ForeColor(), kNavy);
  EXPECT_EQ(s.state().HistSelItemType, "CONTACT");
  EXPECT_EQ(f.txtSearchterm.Text(), "pump");
}

}  // namespace
}  // namespace history_test
