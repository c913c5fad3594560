// The priority editor on the demo site: adding through the free-value
// dialog, deleting, the save's checks, its one transaction and the levels
// it loads, and the one-column tPrior of older databases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmPriorEditor.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "jet/database.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;

// Opens the editor and lets `act` work in it; closed afterwards when `act`
// left it open.
void InEditor(test::DemoProgramFixture& f, const std::function<void(frmPriorEditor&)>& act) {
  f.driver.OnModalOnce<frmPriorEditor>([&](frmPriorEditor& w) {
    act(w);
    if (!w.IsUnloaded()) Click(w.cmdExit);
  });
  admin::ShowPriorEditor(f.p());
}

Strings Classes(const test::Site& s) {
  return test::Rows(s.qtasks(),
                    "SELECT tPrior, KeyClass, DaysOut FROM tPrior WHERE KeyClass <> '' ORDER BY "
                    "KeyClass");
}

const Strings kDemoClasses = {"(1) EMERGENCY|1|0", "(2) HIGH|2|0", "(3) NORMAL|3|0", "(4) LOW|4|0"};

// The free-value dialog, standing in until its window lands: it answers
// the next of `answers` as the dialog does (trimmed, in capitals), a blank
// one as Cancel, and records how it was prepared.
struct InputDialog {
  explicit InputDialog(core::Program& p) : p(p) {
    p.Get<core::PickerHooks>().showInputDialog = [this] {
      core::Pickers& a = this->p.Get<core::Pickers>();
      setups.push_back(a.InputDialog);
      const std::string answer = answers.at(next++);
      a.SelValue = answer.empty() ? " " : vb::UCase(vb::Trim(answer));
      a.SelOK = answer.empty() ? " " : "x";
      a.SelType = answer.empty() ? " " : "";
    };
  }
  core::Program& p;
  Strings answers;
  size_t next = 0;
  std::vector<core::Pickers::InputSetup> setups;
};

TEST(AdminPriorityEditor, AddsAndDeletesPriorities) {
  test::DemoProgramFixture f;
  InputDialog dialog(f.p());
  dialog.answers = {" (5) routine ", "(2) high", ""};
  // The administration window's PRIORITY EDITOR opens it.
  f.driver.OnModalOnce<frmAdmin>([&](frmAdmin& a) {
    f.driver.OnModalOnce<frmPriorEditor>([&](frmPriorEditor& w) {
      EXPECT_EQ(w.Label20.Caption(), "4");
      EXPECT_EQ(w.cbo3.Text(), "(3) NORMAL");
      Click(w.Command14);
      ASSERT_EQ(dialog.setups.size(), 1u);
      EXPECT_EQ(dialog.setups[0].maxLength, 15);
      EXPECT_EQ(dialog.setups[0].caption, "Priority Entry");
      EXPECT_EQ(dialog.setups[0].heading, "New Priority Entry");
      EXPECT_EQ(dialog.setups[0].prompt, "Enter new priority code:");
      EXPECT_EQ(f.p().Get<core::Pickers>().InputDialog.caption, "");  // for that call only
      EXPECT_EQ(w.Label20.Caption(), "5");
      EXPECT_NE(w.cbo4.FindExact("(5) ROUTINE"), -1);
      // The engine compares names without regard to case.
      f.driver.ExpectMsgBox("Invalid Value. This priority already exists.");
      Click(w.Command14);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Entry");
      Click(w.Command14);  // cancelled
      EXPECT_EQ(w.Label20.Caption(), "5");

      // An unsaved NORMAL choice protects its priority.
      Pick(w.cbo3, "(5) ROUTINE");
      Pick(w.List1, "(5) ROUTINE");
      f.driver.ExpectMsgBox(
          "This priority is currently set as one of the required priority levels.\r\nPlease "
          "re-assign and save the new required priorities before deleting this priority.");
      Click(w.Command13);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "In-Use Priority");
      Pick(w.cbo3, "(3) NORMAL");
      Pick(w.List1, "(5) ROUTINE");
      f.driver.ExpectMsgBox("Are you sure you want to delete (5) ROUTINE?", ui::vbNo);
      Click(w.Command13);
      EXPECT_EQ(w.Label20.Caption(), "5");
      Pick(w.List1, "(5) ROUTINE");
      f.driver.ExpectMsgBox("Are you sure you want to delete (5) ROUTINE?", ui::vbYes);
      Click(w.Command13);
      EXPECT_EQ(w.Label20.Caption(), "4");
      EXPECT_EQ(w.cbo3.Text(), "(3) NORMAL");
      Click(w.cmdExit);
    });
    Click(a.Command12);
    ui::testing::Close(a);
  });
  f.p().Get<core::MainCommandHooks>().showAdministration();
  EXPECT_TRUE(test::Rows(f.site.qtasks(), "SELECT * FROM tPrior WHERE tPrior LIKE '(5)*'").empty());
}

TEST(AdminPriorityEditor, TheSaveChecksInOrder) {
  test::DemoProgramFixture f;
  InEditor(f, [&](frmPriorEditor& w) {
    // Days: digits only, three at most, Enter moves down to the next list.
    w.Text1.SetText("");
    Type(w.Text1, "1a2b34\n");
    EXPECT_EQ(w.Text1.Text(), "123");
    EXPECT_TRUE(w.cbo2.HasFocus());
    Type(w.Text4, "\n");
    EXPECT_TRUE(w.List1.HasFocus());

    w.Text3.SetText(" ");
    Click(w.Command1);
    EXPECT_TRUE(w.Text3.HasFocus());
    w.Text3.SetText("5");
    Pick(w.cbo4, "(2) HIGH");
    f.driver.ExpectMsgBox("You cannot set the same values for different priority levels.");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Error");
    EXPECT_TRUE(w.cbo2.HasFocus());
    EXPECT_FALSE(w.IsUnloaded());
  });
  EXPECT_EQ(Classes(f.site), kDemoClasses);
}

TEST(AdminPriorityEditor, ASaveIsWholeOrNothing) {
  test::DemoProgramFixture f;
  f.p().Get<core::Settings>().QuietMode = true;
  test::Exec(f.site.qtasks(), "INSERT INTO tPrior (tPrior, KeyClass, DaysOut) VALUES (?, '', '0')",
             {vb::Variant("(0) SAFETY")});
  auto choose = [](frmPriorEditor& w) {
    Pick(w.cbo1, "(0) SAFETY");
    Pick(w.cbo4, "(1) EMERGENCY");
    for (auto [box, days] :
         {std::pair{&w.Text1, "1"}, {&w.Text2, "3"}, {&w.Text3, "7"}, {&w.Text4, "14"}})
      box->SetText(days);
  };
  // A failure after the classes were cleared keeps the old levels.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE OF DaysOut ON tPrior BEGIN SELECT "
                "RAISE(ABORT, 'refused'); END;");
  InEditor(f, [&](frmPriorEditor& w) {
    choose(w);
    f.driver.ExpectMsgBox("PV322 : Update Failed");
    Click(w.Command1);
    EXPECT_FALSE(w.IsUnloaded());
  });
  EXPECT_EQ(Classes(f.site), kDemoClasses);
  const core::Settings& s = f.p().Get<core::Settings>();
  EXPECT_EQ(s.PriorityName1, "(1) EMERGENCY");
  EXPECT_EQ(f.site.HostLogText().find("Priority settings were updated/saved."), std::string::npos);

  test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse;");
  InEditor(f, [&](frmPriorEditor& w) {
    choose(w);
    Click(w.Command1);  // no success box under QuietMode
    EXPECT_TRUE(w.IsUnloaded());
  });
  EXPECT_EQ(Classes(f.site),
            (Strings{"(0) SAFETY|1|1", "(2) HIGH|2|3", "(3) NORMAL|3|7", "(1) EMERGENCY|4|14"}));
  EXPECT_EQ(s.PriorityName1, "(0) SAFETY");
  EXPECT_EQ(s.PriorityName4, "(1) EMERGENCY");
  EXPECT_EQ(s.PriorityDays4, 14);
  EXPECT_NE(f.site.HostLogText().find("Priority settings were updated/saved."), std::string::npos);
}

// The one-column tPrior of a database not yet upgraded: listed, no level
// shown, and the defaults for the rest of the program.
TEST(AdminPriorityEditor, TheOldOneColumnTable) {
  test::DemoProgramFixture f;
  jet::CloseAllCached();
  test::ExecRaw(f.site.qtasks(),
                "DROP TABLE tPrior; CREATE TABLE tPrior (tPrior TEXT COLLATE NOCASE); INSERT INTO "
                "tPrior VALUES ('HIGH'), ('LOW');");
  jet::CloseAllCached();
  InEditor(f, [&](frmPriorEditor& w) {
    EXPECT_EQ(w.Label20.Caption(), "2");
    EXPECT_EQ(w.cbo1.Text(), "");
    EXPECT_EQ(w.Text1.Text(), "");
  });
  core::Settings& s = f.p().Get<core::Settings>();
  s.PriorityName1.clear();
  core::LoadPriorityLevels(f.p());
  EXPECT_EQ(s.PriorityName1, "(1) EMERGENCY");
  EXPECT_EQ(s.PriorityName4, "(4) LOW");
  EXPECT_EQ(s.PriorityDays1, 0);
}

}  // namespace
