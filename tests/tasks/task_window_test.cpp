// The task window: every demo task loaded and saved as it is, a demo task
// edited as a user does, what the load shows and refuses, the class and
// individual rule, the multi-item box, the keys, the lookups, and a
// read-only opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frmDataZoom.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "support/demo_program.h"
#include "support/save_fills.h"
#include "support/table_dump.h"
#include "tasks/frmOccurrence.h"
#include "tasks/hooks.h"
#include "tasks/task_site.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/woparts.h"

namespace {

using test::Rows;
using test::TaskSite;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// A task's fields that a copy keeps, with its lines and bypass rule.
Strings TaskRows(const std::filesystem::path& qtasks, const std::string& task) {
  Strings out;
  for (const char* sql :
       {"SELECT TaskDesc, TaskType, Project, Priority, EstTime, TaskNotes, TaskStatus, Resp, "
        "WorkInst, FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, "
        "SuspendEnd, SafetyInst, TaxOpt, MultiItem FROM qTasks WHERE TaskNum = ?",
        "SELECT Part, PartQty, PartCost, Inventoried FROM Parts WHERE TaskNum = ?",
        "SELECT UCase(AttachTitle), UCase(AttachPath), AttachPic FROM Attach WHERE TaskNum = ?",
        "SELECT BypCount, AssocTask, Message FROM BypassOC WHERE TaskNum = ?"}) {
    for (std::string row : Rows(qtasks, sql, {task})) out.push_back(std::move(row));
    out.push_back("--");
  }
  return out;
}

// The rows a task's save may touch: the task with its lines and bypass
// rule, its routines' counts and its open orders' estimates. Who saved the
// task and when is stamped by every save.
test::TableDump TaskTables(const std::filesystem::path& qtasks) {
  return test::DumpTables(qtasks, {"qTasks", "Parts", "Attach", "BypassOC", "rTasks", "OpenWO"},
                          {"qTasks.UpdatedOn", "qTasks.UpdatedBy"});
}

// Opening every task of the small demo site, and of the old one, in the
// window and saving it as it is changes no stored field or line but what
// the window fills in where a task stores a blank (test::ExpectedTaskFills).
class TasksSavedAsTheyAre : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, TasksSavedAsTheyAre, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, TasksSavedAsTheyAre, testing::Values(host::DemoSize::Old));

TEST_P(TasksSavedAsTheyAre, EveryTaskOfTheDemoSiteChangesNothing) {
  test::DemoProgramFixture f({.demo = GetParam()});
  f.p().Get<core::Settings>().QuietMode = true;
  const Strings tasks = Rows(f.site.qtasks(), "SELECT TaskNum FROM qTasks ORDER BY TaskNum");
  ASSERT_EQ(tasks.size(), GetParam() == host::DemoSize::Old ? 57u : 60u);
  const test::TableDump before = TaskTables(f.site.qtasks());
  const test::TableDump expected = test::ExpectedTaskFills(f.site.qtasks(), before);
  for (const std::string& task : tasks) {
    f.driver.OnModalOnce<frmWOSetup>([](frmWOSetup& w) {
      Click(w.Command1);
      if (w.IsLoaded()) ADD_FAILURE() << "not saved: " << w.Text1.Text();
    });
    EXPECT_TRUE(tasks::OpenTask(f.p(), task, true)) << task;
  }
  EXPECT_EQ(test::Differences(expected, TaskTables(f.site.qtasks())), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

TEST(TaskWindow, ADemoTaskGetsANewEstimateOnItsOpenOrders) {
  test::DemoProgramFixture f;
  const Strings withOrders =
      Rows(f.site.qtasks(),
           "SELECT b.TaskNum FROM BypassOC b WHERE (SELECT count(*) FROM OpenWO o WHERE o.TaskNum "
           "= b.TaskNum) > 0 ORDER BY b.TaskNum");
  ASSERT_FALSE(withOrders.empty());
  const std::string task = withOrders.front();
  const Strings before = TaskRows(f.site.qtasks(), task);
  f.driver.ExpectMsgBox("Task Successfully updated.");
  f.driver.OnModalOnce<frmWOSetup>([](frmWOSetup& w) {
    Type(w.Text9, "1");
    Type(w.Text10, "\b30");
    Click(w.Check1);
    Click(w.Command1);
  });
  ASSERT_TRUE(tasks::OpenTask(f.p(), task, true));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT EstTime FROM qTasks WHERE TaskNum = ?", {task}),
            Strings{"90"});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT DISTINCT EstTime FROM OpenWO WHERE TaskNum = ?", {task}),
            Strings{"90"});
  // Only the estimate (the row's fifth field) changed.
  Strings expected = before;
  std::vector<std::string> fields = vb::Split(expected[0], "|");
  fields[4] = "90";
  expected[0] = vb::Join(fields, "|");
  EXPECT_EQ(TaskRows(f.site.qtasks(), task), expected);
}

TEST(TaskWindow, WhatTheLoadShows) {
  TaskSite f;
  test::Exec(f.site.qtasks(),
             "UPDATE qTasks SET TaskType = 'OLD TYPE', Priority = '(9) GONE', Project = "
             "'OLD PROJECT', IHCostC = 'OLD CC', AssignTo = 'BO CHEN', EstTime = '135', TaxOpt = "
             "'2', StaffQty = '02', Contractor = 'TYPED CO'");
  test::Exec(f.site.qtasks(),
             "INSERT INTO BypassOC (TaskNum, BypCount, AssocTask, Message) VALUES ('000045', "
             "'4', '000046', 'Done in `monthly` work')");
  f.Edit("000045", [&](frmWOSetup& w) {
    EXPECT_EQ(w.Text1.Text(), "000045");
    EXPECT_EQ(w.Combo1.Text(), "OLD TYPE");
    EXPECT_GE(w.Combo1.FindExact("PREVENTIVE"), 0);
    EXPECT_EQ(w.Combo4.Text(), "(3) NORMAL");
    EXPECT_EQ(w.Combo2.Text(), "OLD PROJECT");
    EXPECT_EQ(w.Combo5.Text(), "OLD CC");
    // The class and the individual both show as stored.
    EXPECT_EQ(w.Combo7.Text(), "BO CHEN");
    EXPECT_EQ(w.Combo6.Text(), "MECHANIC");
    EXPECT_EQ(w.Text7.Text(), "2");
    EXPECT_EQ(w.Combo8.Text(), "TYPED CO");
    EXPECT_EQ(w.Text9.Text() + ":" + w.Text10.Text(), "2:15");
    EXPECT_EQ(w.chkTaxLabor.Value(), ui::vbChecked);
    EXPECT_EQ(w.chkTaxParts.Value(), ui::vbUnchecked);
    EXPECT_TRUE(w.Option1.Value());
    EXPECT_TRUE(w.Option4.Value());
    EXPECT_TRUE(w.FRAME4.Enabled());
    EXPECT_FALSE(w.FRAME5.Enabled());
    EXPECT_EQ(w.chkOC.Value(), ui::vbChecked);
    EXPECT_EQ(w.lblOCCount.Caption() + "|" + w.lblOCTask.Caption(), "4|000046");
    EXPECT_TRUE(w.Picture24.Visible());
    EXPECT_EQ(w.Command5.GetPicture(), w.Picture14.GetPicture());
    EXPECT_EQ(f.p().Get<workorders::PartArrays>().PartCount, 1);
    Click(w.Command2);
  });
}

TEST(TaskWindow, ATaskMissingOrNotWhollyReadOpensNothing) {
  TaskSite f;
  f.driver.ExpectMsgBox(
      "Task information could not be retrieved or information no longer "
      "exists.");
  EXPECT_FALSE(tasks::OpenTask(f.p(), "000099", true));
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Task");
  // Its parts cannot be read: their loader reports, and no window opens over
  // a partial list that its save would then store.
  test::RawSql(f.site.qtasks(), "ALTER TABLE Parts RENAME TO PartsAway");
  f.driver.ExpectMsgBox("PV189 : Retrieval Failure");
  EXPECT_FALSE(tasks::OpenTask(f.p(), "000045", true));
  EXPECT_TRUE(std::none_of(f.driver.Shown().begin(), f.driver.Shown().end(),
                           [](const ui::ShownForm& s) { return s.Name == "frmWOSetup"; }));
  EXPECT_EQ(f.p().IfLoaded<frmWOSetup>(), nullptr);
}

TEST(TaskWindow, WithoutAddInsOrEmployeesTheListsHoldTheirDefaults) {
  TaskSite f({.addIns = false});
  test::Exec(f.users(), "DELETE FROM EMPS");
  test::Exec(f.site.qtasks(), "UPDATE qTasks SET IHCostC = '', ConCostC = ''");
  f.Edit("000045", [&](frmWOSetup& w) {
    EXPECT_EQ(w.Combo5.ListCount(), 1);
    EXPECT_EQ(w.Combo5.List(0), "NONE");
    EXPECT_EQ(w.Combo9.List(0), "NONE");
    EXPECT_EQ(w.Combo8.ListCount(), 0);
    EXPECT_EQ(w.Combo7.ListCount(), 1);
    EXPECT_EQ(w.Combo7.List(0), "SYSTEM");
    f.driver.ExpectMsgBox("You must have the Quenmar add-in installed\r\nto modify Cost Centers.");
    PressKey(w.Combo5, ui::vbKeyF2);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Add-In");
    Click(w.Command2);
  });
}

TEST(TaskWindow, AClassOrAnIndividual) {
  TaskSite f;
  f.Edit("000045", [&](frmWOSetup& w) {
    Pick(w.Combo7, "CARL DIAZ");
    EXPECT_EQ(w.Combo6.Text(), "");
    EXPECT_EQ(w.Text7.Text(), "1");
    Type(w.Text7, "5");  // no class: the quantity takes no keys
    EXPECT_EQ(w.Text7.Text(), "1");
    Pick(w.Combo6, "ELECTRICIAN");
    EXPECT_EQ(w.Combo7.Text(), "");
    EXPECT_EQ(w.Combo7.ListCount(), 3);
    Type(w.Text7, "\b3");
    EXPECT_EQ(w.Text7.Text(), "3");
    PressKey(w.Combo6, ui::vbKeyDelete);
    EXPECT_EQ(w.Combo6.Text(), "");
    EXPECT_EQ(w.Combo6.ListCount(), 3);
    Click(w.Command2);
  });
}

TEST(TaskWindow, AMultiItemTaskNeedsIndividualLogging) {
  TaskSite f;
  f.Edit("000045", [&](frmWOSetup& w) {
    Click(w.chkMulti);
    EXPECT_TRUE(w.Label25.Visible());
    EXPECT_FALSE(w.Combo6.Enabled());
    EXPECT_FALSE(w.Command7.Enabled());
    EXPECT_EQ(w.Check1.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w.Check1.Enabled());
    EXPECT_EQ(w.Text9.BackColor(), ui::RGB(224, 224, 224));
    Click(w.chkMulti);
    EXPECT_TRUE(w.Combo6.Enabled());
    EXPECT_EQ(w.Text9.BackColor(), ui::RGB(255, 255, 255));
    Click(w.Command2);
  });
  // A multi-item task loaded while individual logging is off.
  f.p().Get<core::Settings>().IndLogging = false;
  test::Exec(f.site.qtasks(), "UPDATE qTasks SET MultiItem = 'Y'");
  f.driver.ExpectMsgBox(
      "This task has been designated as a multi-item task. Since you have the "
      "Individual Activity Log Recording option disabled, saving this task will "
      "make it a single-item task.");
  f.Edit("000045", [&](frmWOSetup& w) {
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Option");
    EXPECT_EQ(w.chkMulti.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w.chkMulti.Enabled());
    EXPECT_FALSE(w.Label25.Visible());
    Click(w.Command2);
  });
}

TEST(TaskWindow, KeyFilters) {
  TaskSite f;
  f.Edit("000045", [&](frmWOSetup& w) {
    const struct {
      ui::TextBox& box;
      const char* typed;
      const char* shows;
    } cases[] = {
        {w.Text10, "69", "6"},  // minutes: no second digit after a 6
        {w.Text10, "59", "59"},      {w.Text9, "1a.2", "12"}, {w.Text5, "oil|can's", "OILCAN'S"},
        {w.Text8, "1.5.2x", "1.52"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      c.box.SetText("");
      Type(c.box, c.typed);
      EXPECT_EQ(c.box.Text(), c.shows);
    }
    Click(w.Option3);
    Type(w.Combo8, "o'hara|co");
    EXPECT_EQ(w.Combo8.Text(), "OHARACO");
    Click(w.Command2);
  });
}

// The lookup window (administration) adds a value and leaves its pick; the
// list is filled again and shows the pick; the other cost-centre list keeps
// its choice.
TEST(TaskWindow, LookupsRefillTheirListAndChooseThePick) {
  TaskSite f;
  core::Pickers& answers = f.p().Get<core::Pickers>();
  f.Edit("000045", [&](frmWOSetup& w) {
    // A lookup closed without a pick: the list is only filled again.
    f.p().Get<core::AdminLookupHooks>().showLookup = [] {};
    PressKey(w.Combo1, ui::vbKeyF2);
    EXPECT_EQ(answers.LookupType, "TY");
    EXPECT_EQ(answers.LookupPrev, "PREVENTIVE");
    EXPECT_EQ(w.Combo1.Text(), "PREVENTIVE");
    f.p().Get<core::AdminLookupHooks>().showLookup = [&] {
      test::Exec(f.equip(), "INSERT INTO CostCenters (Account) VALUES ('7000-NEW')");
      answers.LookupPick = "7000-new";
    };
    w.Combo9.SetText("9100-CONTRACT");  // as a contracted task had it
    Click(w.Command9);
    EXPECT_EQ(answers.LookupType, "CC");
    EXPECT_EQ(w.Combo5.Text(), "7000-NEW");
    EXPECT_EQ(w.Combo9.Text(), "9100-CONTRACT");
    Click(w.Command2);
  });
}

// Opened without the right to save, the window and the bypass editor it
// opens change nothing.
TEST(TaskWindow, AReadOnlyOpening) {
  TaskSite f;
  bool editorShown = false;
  f.driver.OnModalOnce<frmOccurrence>([&](frmOccurrence& o) {
    editorShown = true;
    EXPECT_FALSE(o.Command1.Enabled());
    Click(o.Command2);
  });
  f.Edit(
      "000045",
      [&](frmWOSetup& w) {
        EXPECT_FALSE(w.Command1.Enabled());
        Click(w.Command13);
        Click(w.Command2);
      },
      false);
  EXPECT_TRUE(editorShown);
}

TEST(TaskWindow, LinksFromTheWindow) {
  TaskSite f({.accessLevel = "1"});
  std::string history;
  f.p().Get<tasks::TaskHooks>().showTaskHistory = [&](const std::string& task) { history = task; };
  core::ItemLinkHooks& links = f.p().Get<core::ItemLinkHooks>();
  f.driver.OnModalOnce<frmDataZoom>([](frmDataZoom& z) {
    EXPECT_EQ(z.Text1.Text(), "CHECK PUMP");
    Click(z.cmdCancel);
  });
  f.Edit("000045", [&](frmWOSetup& w) {
    Click(w.Picture21);  // a regular account without right 15
    EXPECT_EQ(history, "");
    f.p().SysRights[15] = "1";
    Click(w.Picture21);
    EXPECT_EQ(history, "000045");
    Click(w.Label9);
    Click(w.Option3);
    Pick(w.Combo8, "ACME LIFTS");
    EXPECT_EQ(links.Find(core::ItemKind::Contact), "ACME LIFTS");
    Click(w.Command2);
  });
  EXPECT_NE(links.Find(core::ItemKind::Contact), "ACME LIFTS");
}

TEST(TaskWindow, ANewTaskAndACopy) {
  TaskSite f;
  test::Exec(f.site.qtasks(), "UPDATE Counters SET TaskNum = '000045'");
  f.p().Get<core::Settings>().DefTaxLabor = 1;
  f.p().Get<workorders::PartArrays>().Add("0", "LEFT OVER", "1", "1");
  f.Edit("000045", [](frmWOSetup& w) { Click(w.Command2); });  // a field filled before
  f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    EXPECT_EQ(w.Text1.Text(), "000046");
    EXPECT_EQ(w.Text5.Text(), "");
    EXPECT_EQ(w.Combo4.Text(), "(3) NORMAL");
    EXPECT_EQ(w.Combo5.Text(), "");
    EXPECT_EQ(w.chkTaxLabor.Value(), ui::vbChecked);
    EXPECT_EQ(w.chkTaxParts.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w.Command16.Enabled());
    EXPECT_EQ(w.Command5.GetPicture(), w.Picture13.GetPicture());
    EXPECT_EQ(f.p().Get<workorders::PartArrays>().PartCount, 0);
    Click(w.Command2);
  });
  tasks::OpenNewTask(f.p());

  f.driver.ExpectMsgBox("Task Successfully created.");
  f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    EXPECT_EQ(w.Text1.Text(), "000046");
    EXPECT_EQ(w.Text5.Text(), "CHECK PUMP");
    Click(w.Command1);
  });
  tasks::OpenTaskCopy(f.p(), "000045");
  EXPECT_EQ(TaskRows(f.site.qtasks(), "000046"), TaskRows(f.site.qtasks(), "000045"));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskNum FROM Counters"), Strings{"000047"});
}

}  // namespace
