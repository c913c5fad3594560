// The task window's editors opened from its buttons on the demo site: a new
// task made through every one of them and saved, and a task window that
// may not save giving read-only editors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_program.h"
#include "support/site.h"
#include "tasks/frmFreq.h"
#include "tasks/frmSafety.h"
#include "tasks/frmSaveTemp.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "tasks/tasks.h"
#include "ui/testing.h"
#include "vb/strings.h"
#include "workorders/frmTools.h"
#include "workorders/woparts.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// Each editor is modal, so the handler that plays the user is registered just before the click
// that opens it, and the handlers nest as the windows do. Nothing runs until OpenNewTask shows the
// task window. The checks after it read the database, not the controls.
TEST(TaskEditors, ANewTaskThroughEveryEditor) {
  test::DemoProgramFixture f;
  // The tools window's list shows a part as number, colon and description, so the text to pick is
  // built the same way by the query.
  const std::string item =
      Rows(f.site.addInDataFolder("Inventory") / "qInvm.mdb",
           "SELECT Top 1 UCase(Item) & ' : ' & Trim([Desc]) FROM qItems WHERE Active = 'YES' "
           "ORDER BY Item")
          .front();
  const std::string ppe =
      Rows(f.site.qtasks(), "SELECT details FROM Safety WHERE template = 'GENERAL PPE'").front();
  std::string number;
  f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    // Kept now because the later queries need the number after the window has gone.
    number = w.Text1.Text();
    Type(w.Text5, "inspect boiler");
    Pick(w.Combo1, 0);
    Pick(w.Combo6, 0);

    // The second Tuesday of each month, not from December to February.
    f.driver.OnModalOnce<frmFreq>([](frmFreq& q) {
      Click(q.Option6);
      Pick(q.Combo1, "Second");
      Pick(q.Combo2, "Tuesday");
      Click(q.Check1);
      Type(q.Text5, "12/01");
      Type(q.Text6, "02/28");
      Click(q.Command1);
    });
    // This click blocks until the frequency handler has finished, so the next editor opens with
    // the schedule already entered.
    Click(w.Command4);

    f.driver.OnModalOnce<frmWKInst>([](frmWKInst& k) {
      Type(k.Text1, "Check the burner.");
      Click(k.Command1);
    });
    Click(w.Command6);

    // A template appended to the text, and the whole saved as a new one.
    f.driver.OnModalOnce<frmSafety>([&](frmSafety& s) {
      // Typed before the template is added, so the result shows an append and not a replacement:
      // the typed line, a line break, then the template's text.
      Type(s.Text1, "Permit first.");
      Pick(s.List1, "GENERAL PPE");
      Click(s.Command10);
      f.driver.OnModalOnce<frmSaveTemp>([](frmSaveTemp& t) {
        Type(t.Text5, "boiler work");
        Click(t.Command3);
      });
      f.driver.ExpectMsgBox("Template successfully saved.");
      Click(s.Command4);
      Click(s.Command3);
    });
    Click(w.Command8);

    f.driver.OnModalOnce<frmTools>([&](frmTools& t) {
      Pick(t.Combo1, item);
      Type(t.Text1, "2\n");
      // The colon is deliberate. A listed part is split at its colon, but a typed one must be
      // stored whole, as PIPE 1:2.
      Type(t.txtItem, "pipe 1:2\n");
      Type(t.txtQty, "1\n");
      Type(t.txtCost, "3.25\n");
      Click(t.Command1);
    });
    Click(w.Command7);

    f.driver.ExpectMsgBox("Task Successfully created.");
    Click(w.Command1);
  });
  tasks::OpenNewTask(f.p());

  // Stops here if the task window's handler never ran; an empty number would make the queries
  // below fail with less telling results.
  ASSERT_EQ(number.size(), 6u);
  // Rows joins columns with bars. Nine columns give ten pieces here, so one of the values before
  // the dates holds a bar itself.
  EXPECT_EQ(
      Rows(f.site.qtasks(),
           "SELECT TaskDesc, FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, "
           "SuspendEnd, WorkInst, SafetyInst FROM qTasks WHERE TaskNum = ?",
           {number}),
      Strings{"INSPECT BOILER|6|2|3||1|12/01|02/28|Check the burner.|Permit first.\r\n" + ppe});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT details FROM Safety WHERE template = 'BOILER WORK'"),
            Strings{"Permit first.\r\n" + ppe});
  const std::string itemNumber = vb::Trim(item.substr(0, item.find(':')));
  // The format gives at least two decimals and at most seven, so 3.5 becomes 3.50 and 3.125 stays
  // as it is.
  const std::string cost =
      Rows(f.site.addInDataFolder("Inventory") / "qInvm.mdb",
           "SELECT Format(Val(Cost), '#####0.00#####') FROM qItems WHERE Item = ?", {itemNumber})
          .front();
  // The descending order puts the inventoried part, marked 1, before the typed one, marked 0,
  // whatever order they were saved in.
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT Part, PartQty, PartCost, Inventoried FROM Parts WHERE TaskNum = ? "
                 "ORDER BY Inventoried DESC",
                 {number}),
            (Strings{itemNumber + "|2.00|" + cost + "|1", "PIPE 1:2|1.00|3.25|0"}));
}

// A task opened without the right to save shows every editor without its
// editing commands.
TEST(TaskEditors, AReadOnlyTaskWindowGivesReadOnlyEditors) {
  test::DemoProgramFixture f;
  // A task with parts is chosen so that the tools grid has lines to show.
  const std::string task = Rows(f.site.qtasks(),
                                "SELECT TaskNum FROM qTasks WHERE TaskNum IN (SELECT TaskNum FROM "
                                "Parts) ORDER BY TaskNum")
                               .front();
  // The whole row is kept, so a change to any column by opening and closing the editors shows at
  // the end.
  const Strings before = Rows(f.site.qtasks(), "SELECT * FROM qTasks WHERE TaskNum = ?", {task});
  f.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    f.driver.OnModalOnce<frmFreq>([](frmFreq& q) {
      EXPECT_FALSE(q.Command1.Enabled());
      Click(q.Command2);
    });
    Click(w.Command4);
    f.driver.OnModalOnce<frmWKInst>([](frmWKInst& k) {
      EXPECT_FALSE(k.Command1.Enabled());
      Click(k.Command2);
    });
    Click(w.Command6);
    f.driver.OnModalOnce<frmSafety>([](frmSafety& s) {
      for (ui::CommandButton* b :
           {&s.Command8, &s.Command3, &s.Command4, &s.Command10, &s.cmdClear})
        EXPECT_FALSE(b->Enabled()) << b->Name();
      EXPECT_TRUE(s.cmdPreview.Enabled());
      Click(s.Command2);
    });
    Click(w.Command8);
    const int lines = f.p().Get<workorders::PartArrays>().PartCount;
    f.driver.OnModalOnce<frmTools>([&](frmTools& t) {
      for (ui::CommandButton* b : {&t.Command1, &t.Command10, &t.Command8, &t.cmdNonInv})
        EXPECT_FALSE(b->Enabled()) << b->Name();
      // The grid has two rows more than the task has parts.
      EXPECT_EQ(t.Flx1.Rows(), lines + 2);
      Click(t.Command2);
    });
    Click(w.Command7);
    Click(w.Command2);
  });
  // The false argument is what withholds the right to save; the editors take it over from the task
  // window.
  ASSERT_TRUE(tasks::OpenTask(f.p(), task, false));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM qTasks WHERE TaskNum = ?", {task}), before);
}

}  // namespace
