// The occurrence bypass viewer: its tree, and the routine it opens for edit
// or to look at.
#include <gtest/gtest.h>

#include "support/gen_site.h"
#include "generation/frmBypassOrg.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"
#include "ui/testing.h"

namespace {

using test::Add;
using Strings = std::vector<std::string>;

// Task 000001 has a rule and three routines (one with a blank count, one
// with a seven-digit number); task 000002 a rule and no routine.
struct BypassSite : test::GenSite {
  BypassSite() {
    Task("000001");
    Task("000002");
    Add(site, test::BypassOC{.TaskNum = "000001", .BypCount = "3", .AssocTask = "000002"});
    Add(site, test::BypassOC{.TaskNum = "000002", .BypCount = "2", .AssocTask = ""});
    Routine("000010", "000001", "03/06/2025", {.LastCount = "2"});
    Routine("000020", "000001", "03/06/2025", {.LastCount = ""});
    Routine("1000030", "000001", "03/06/2025", {.LastCount = "1"});
  }
  // Opens the viewer from the Routine Manager and runs `use` on it.
  void Open(bool editAllowed, std::function<void(frmBypassOrg&)> use) {
    driver.OnModalOnce<frmBypassOrg>(std::move(use));
    routines::BypassViewerOpening opening;
    opening.editAllowed = editAllowed;
    p().Get<routines::RoutineHooks>().showBypassViewer(opening);
  }
};

Strings Texts(frmBypassOrg& w) {
  Strings texts;
  for (const ui::NodePtr& n : w.TV1.Nodes) texts.push_back(n->Text());
  return texts;
}

TEST(BypassViewer, ListsEachTaskWithRoutinesOnceWithItsRoutines) {
  BypassSite f;
  f.Open(false, [&](frmBypassOrg& w) {
    EXPECT_EQ(Texts(w),
              (Strings{"Task #000001 - TASK 000001 - Associated Task: #000002",
                       "Routine #000010 - Bypass: [3] - Last Count: [2] - PUMP-000010",
                       "Routine #000020 - Bypass: [3] - Last Count: [0] - PUMP-000020",
                       "Routine #1000030 - Bypass: [3] - Last Count: [1] - PUMP-1000030"}));
    EXPECT_EQ(w.TV1.Nodes(1)->Children(), 3);
    EXPECT_EQ(w.lblMode.Caption(), "0");
    ui::testing::Click(w.Command2);
  });
}

TEST(BypassViewer, ARoutineNodeOpensTheRoutineAsTheManagerAllows) {
  for (bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "edit" : "view");
    BypassSite f;
    std::string opened;
    bool saveEnabled = !edit;
    f.driver.OnModal<frmAddRoutine>([&](frmAddRoutine& r) {
      opened = r.Text1.Text();
      saveEnabled = r.Command4.Enabled();
      ui::Unload(r);
    });
    f.Open(edit, [&](frmBypassOrg& w) {
      // A task node does nothing.
      w.TV1.SetSelectedItem(w.TV1.Nodes(1));
      w.TV1.Fire(w.TV1.DblClick);
      EXPECT_TRUE(opened.empty());
      w.TV1.SetSelectedItem(w.TV1.Nodes(4));
      w.TV1.Fire(w.TV1.DblClick);
      ui::testing::Click(w.Command2);
    });
    EXPECT_EQ(opened, "1000030");
    EXPECT_EQ(saveEnabled, edit);
  }
}

}  // namespace
