// The routine and task hierarchy view and the item and task picker: the
// trees, their clipboard texts, the edit from a node, and the equipment
// tree's duplicate keys and non-working marks.
#include <gtest/gtest.h>

#include "support/gen_site.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmGenericHier.h"
#include "routines/frmHeirView.h"
#include "routines/hooks.h"
#include "routines/routine_lists.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "ui/testing.h"
#include "workorders/request_hooks.h"

namespace {

using test::Add;
using Strings = std::vector<std::string>;
// The UTF-8 bytes of the middle dot, U+00B7, as escapes, so that the expected texts do not depend
// on the encoding of the source.
const std::string kHierarchyTestDot = "\xC2\xB7";

// Walks the siblings from the first root and never descends, so the result holds the top nodes
// alone, in the order the tree shows them.
Strings TopTexts(const ui::TreeView& tv) {
  Strings out;
  for (ui::NodePtr n = tv.FirstRoot(); n; n = n->Next()) out.push_back(n->Text());
  return out;
}

// One task with four routines, two on equipment and two on contacts, which gives the counts of 2
// in the type tree. PUMP-2 gets no equipment row, so its description comes out empty; its routine
// 000011 is also the suspended one and the one without a starting date.
struct HierarchySite : test::GenSite {
  HierarchySite() {
    Add(site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump"});
    Task("000045", "1", "7");
    Routine("000010", "000045", "12/01/2024", {.RoutItem = "PUMP-1"});
    Routine("000011", "000045", "", {.RoutItem = "PUMP-2", .RoutSuspend = "1"});
    Routine("000012", "000045", "03/02/2024", {.RoutType = "CONTACT", .RoutItem = "ACME"});
    Routine("000013", "000045", "01/15/2025", {.RoutType = "CONTACT", .RoutItem = "BOLT CO"});
  }
  // Runs `act` in the routine hierarchy as the Routine Manager opens it.
  void InRoutineTree(const std::function<void(frmHeirView&)>& act) {
    // The handler has to be in place before the hook below shows the window, since the modal show
    // runs it. It unloads the window only if act has not done so already.
    driver.OnModalOnce<frmHeirView>([&](frmHeirView& w) {
      act(w);
      if (!w.IsUnloaded()) ui::Unload(w);
    });
    p().Get<routines::RoutineHooks>().showRoutineHierarchy(true);
  }
  // Expects the confirmation before the click that raises it, then returns what the click left on
  // the driver's clipboard.
  std::string Copy(frmHeirView& w) {
    driver.ExpectMsgBox("Hierarchy structure has been copied to your clipboard.");
    ui::testing::Click(w.cmdClip);
    return driver.ClipboardGetText();
  }
};

TEST(RoutineHierarchy, ByTypeWithOneGroupExpanded) {
  HierarchySite f;
  f.InRoutineTree([&](frmHeirView& w) {
    EXPECT_EQ(w.Caption(), "Routine Hierarchy");
    // A type node's key is the type with an X after it. The copied text lists children of expanded
    // groups only, so CONTACT, left closed, gives just its count.
    w.TV1.Nodes.Item("EQUIPMENTX")->SetExpanded(true);
    EXPECT_EQ(f.Copy(w),
              "TYPE HIERARCHY\r\n"
              "\r\n[]-- CONTACT (2)\r\n"
              "\r\n[]-- EQUIPMENT (2)\r\n"
              "      |-- PUMP-1 : Feed pump (" +
                  kHierarchyTestDot +
                  "R#000010)\r\n"
                  "      |-- PUMP-2 :  (" +
                  kHierarchyTestDot + "R#000011)\r\n");
    // The key has two spaces after the colon because the empty description stands between them.
    // 000011 is stored with RoutSuspend 1, hence the inactive picture.
    EXPECT_EQ(w.TV1.Nodes.Item("PUMP-2 :  (000011)")->Image().key, "CHILDINACTIVE");
  });
}

// The routine tree is built under the wait pointer, which is back by the
// time the hierarchy shows; the task tree leaves the pointer alone.
TEST(RoutineHierarchy, TheRoutineTreeIsBuiltUnderTheWaitPointer) {
  HierarchySite f;
  f.p().RetryLimit = 1;
  // Without its table the routine tree cannot load, and the error box comes up in the middle of
  // the build, which gives the test a moment to read the pointer.
  test::ExecRaw(f.site.qtasks(), "DROP TABLE rTasks");
  std::vector<int> pointers;
  f.driver.OnMsgBox([&](const ui::MsgBoxCall& c) -> std::optional<int> {
    if (c.Title != "PV264 : Retrieval Error") return std::nullopt;
    pointers.push_back(f.driver.ScreenMousePointer());
    return ui::vbOK;
  });
  f.InRoutineTree([&](frmHeirView&) { pointers.push_back(f.driver.ScreenMousePointer()); });
  f.driver.OnModalOnce<frmHeirView>([&](frmHeirView& w) { ui::Unload(w); });
  test::ExecRaw(f.site.qtasks(), "DROP TABLE qTasks");
  f.p().Get<tasks::TaskManagerHooks>().showTaskHierarchy(true);
  // In order: the error while the routine tree is built, the routine hierarchy once shown, and the
  // error while the task tree is built.
  EXPECT_EQ(pointers, (std::vector<int>{ui::vbHourglass, ui::vbDefault, ui::vbDefault}));
}

// Each grouping's heading; an empty tree copies its heading alone; after
// Expand all a new grouping shows expanded.
TEST(RoutineHierarchy, HeadingsOfEveryGroupingAndRegroupingKeepsExpandAll) {
  HierarchySite f;
  f.InRoutineTree([&](frmHeirView& w) {
    // Clicked once, before any regrouping; the routine under ACME below is listed only if the new
    // grouping comes up expanded.
    ui::testing::Click(w.cmdExpandAll);
    struct Case {
      ui::OptionButton& option;
      std::string text;
    } cases[] = {
        {w.optItem, "ITEM HIERARCHY\r\n\r\n[]-- ACME (1)\r\n      |-- 000045 (" +
                        kHierarchyTestDot + "R#000012)\r\n"},
        {w.optCascade, "CASCADE HIERARCHY\r\n"},
    };
    for (Case& c : cases) {
      ui::testing::Click(c.option);
      // Compares just the opening of the copied text, as long as the expected one, so later groups
      // such as BOLT CO need not be spelled out.
      EXPECT_EQ(f.Copy(w).substr(0, c.text.size()), c.text);
    }
    ui::testing::Click(w.Option1);
    // 25 is the heading's 23 characters plus the carriage return and line feed.
    EXPECT_EQ(f.Copy(w).substr(0, 25), "STARTING DATE HIERARCHY\r\n");
  });
  // The task strip's two headings of their own.
  f.driver.OnModalOnce<frmHeirView>([&](frmHeirView& w) {
    EXPECT_EQ(w.Caption(), "Task Hierarchy");
    ui::testing::Click(w.optFreq);
    EXPECT_EQ(f.Copy(w), "FREQUENCY HIERARCHY\r\n\r\n[]-- DAY - EVERY 7 DAYS (1)\r\n");
    ui::testing::Click(w.optStatus);
    EXPECT_EQ(f.Copy(w), "STATUS HIERARCHY\r\n\r\n[]-- ACTIVE (1)\r\n");
    ui::Unload(w);
  });
  f.p().Get<tasks::TaskManagerHooks>().showTaskHierarchy(true);
}

TEST(RoutineHierarchy, StartingDatesGroupInDateOrderBlanksFirst) {
  HierarchySite f;
  f.InRoutineTree([&](frmHeirView& w) {
    ui::testing::Click(w.Option1);
    // Sorted as text, 01/15/2025 would come first; by date it is last. The first entry is 000011,
    // whose date is blank, so only its count shows.
    EXPECT_EQ(TopTexts(w.TV1),
              (Strings{" (1)", "03/02/2024 (1)", "12/01/2024 (1)", "01/15/2025 (1)"}));
  });
}

// The number read back from a node runs to its closing bracket, however
// long; without the edit right nothing opens.
TEST(RoutineHierarchy, EditFromANodeOpensItsTaskOrRoutine) {
  HierarchySite f;
  // A two-digit number beside the six-digit 000045, so a fixed-width cut from the node's text
  // would not give 45.
  Add(f.site, test::qTasks{.TaskNum = "45", .TaskDesc = "Short number", .TaskType = "PM",
                           .TaskStatus = "0", .FreqType = "1", .FreqAmount = "7"});
  std::string opened;
  f.driver.OnModal<frmWOSetup>([&](frmWOSetup& t) {
    opened = t.Text1.Text();
    ui::Unload(t);
  });
  f.driver.OnModalOnce<frmHeirView>([&](frmHeirView& w) {
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("Short number (45)"));
    ui::testing::Click(w.cmdEdit);
    // PMX is a task type's node and has no number to open; a task window opened from it would
    // overwrite the 45 in opened.
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("PMX"));
    ui::testing::Click(w.cmdEdit);
    ui::Unload(w);
  });
  f.p().Get<tasks::TaskManagerHooks>().showTaskHierarchy(true);
  EXPECT_EQ(opened, "45");

  // Cleared so that the last check can tell that nothing opened. The double click is tried as well
  // as the button, being a second way to the edit.
  opened.clear();
  f.driver.OnModalOnce<frmHeirView>([&](frmHeirView& w) {
    EXPECT_FALSE(w.cmdEdit.Enabled());
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("Short number (45)"));
    w.TV1.UserDblClick();
    ui::Unload(w);
  });
  f.p().Get<tasks::TaskManagerHooks>().showTaskHierarchy(false);
  EXPECT_EQ(opened, "");
}

// Replaces the equipment with three top items, A, B and C. b1 and B1 differ only in case, so in
// capitals both become B1 : FAN and clash under B. X names a parent that does not exist and is not
// among the top nodes. State 0 makes DOWN the non-working status, which marks A1.
struct PickerSite : HierarchySite {
  PickerSite() {
    test::Exec(equip(), "DELETE FROM Equip");
    test::Exec(equip(), "DELETE FROM OpStatus");
    Add(site, test::Equip{.e_ID = "A", .e_Desc = "Line A", .e_Status = "UP", .ParentItem = ""});
    Add(site, test::Equip{.e_ID = "A1", .e_Desc = "Motor", .e_Status = "DOWN", .ParentItem = "A"});
    Add(site, test::Equip{.e_ID = "A2", .e_Desc = "Belt", .e_Status = "UP", .ParentItem = "A"});
    Add(site, test::Equip{.e_ID = "B", .e_Desc = "Line B", .e_Status = "UP", .ParentItem = ""});
    Add(site, test::Equip{.e_ID = "b1", .e_Desc = "fan", .ParentItem = "B"});
    Add(site, test::Equip{.e_ID = "B1", .e_Desc = "FAN", .ParentItem = "B"});
    Add(site, test::Equip{.e_ID = "C", .e_Desc = "Line C", .e_Status = "UP", .ParentItem = ""});
    Add(site, test::Equip{.e_ID = "X", .e_Desc = "Orphan", .ParentItem = "NOWHERE"});
    test::Exec(equip(), "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('DOWN', '0')");
    test::Exec(equip(), "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('UP', '1')");
  }
};

TEST(HierarchyPicker, EquipmentTreeMarksEachItemAndSurvivesADuplicateKey) {
  PickerSite f;
  f.driver.ExpectMsgBox("PV285 : Recursive Cycle");
  std::string picked;
  f.driver.OnModalOnce<frmGenericHier>([&](frmGenericHier& w) {
    EXPECT_EQ(w.Label7.Caption(), "Equipment Hierarchy (By Parent Item):");
    EXPECT_EQ(TopTexts(w.TV1), (Strings{"A : LINE A", "B : LINE B", "C : LINE C"}));
    EXPECT_EQ(w.TV1.Nodes.Item("A1 : MOTOR")->Text(),
              "A1 : MOTOR " + kHierarchyTestDot + " Non-working asset");
    EXPECT_EQ(w.TV1.Nodes.Item("A2 : BELT")->Text(), "A2 : BELT");
    // Of the two clashing children one stays, and C is still listed after B, so the duplicate does
    // not stop the build.
    EXPECT_EQ(w.TV1.Nodes.Item("B : LINE B")->Children(), 1);
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("A1 : MOTOR"));
    w.TV1.UserDblClick();
  });
  picked = f.p().Get<workorders::RequestHooks>().showHierarchy("1");
  // The pick returns the node's key, without the non-working mark that its shown text carries.
  EXPECT_EQ(picked, "A1 : MOTOR");
  EXPECT_NE(f.LogText().find("ERROR: PV285 : B : LINE B creating recursive hierarchy."),
            std::string::npos);
}

TEST(HierarchyPicker, TaskPickGoesToTheRoutineWindowAndTypesStayOpen) {
  PickerSite f;
  frmAddRoutine& r = f.p().Form<frmAddRoutine>();
  routines::LoadRoutineTaskList(f.p(), r);
  f.driver.OnModalOnce<frmGenericHier>([&](frmGenericHier& w) {
    // Double-clicking a type leaves the picker open; only the task below it counts as a pick and
    // closes the window.
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("PMX"));
    w.TV1.UserDblClick();
    EXPECT_FALSE(w.IsUnloaded());
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("TASK 000045 (000045)"));
    w.TV1.UserDblClick();
    EXPECT_TRUE(w.IsUnloaded());
  });
  routines::ShowPicker(f.p(), "3", "3");
  // The node puts the description first and the number in brackets; the routine window receives
  // the task list's form, number first.
  EXPECT_EQ(r.Combo3.Text(), "000045 : TASK 000045");
  // A contact from the request builds nothing.
  f.driver.OnModalOnce<frmGenericHier>([&](frmGenericHier& w) {
    EXPECT_EQ(w.TV1.Nodes.Count(), 0);
    ui::Unload(w);
  });
  EXPECT_EQ(f.p().Get<workorders::RequestHooks>().showHierarchy("3"), "");
}

}  // namespace
