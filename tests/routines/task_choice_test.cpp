// The routine window's task choice: the sections each kind of task calls
// for, the multi-item notice, the bypass fields, the forecast button by
// mode, a meter task in an open window, and failures.
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_site.h"
#include "ui/constants.h"

namespace {

using test::RoutineSite;

TEST(RoutineTaskChoice, EachKindOfTaskGetsItsSections) {
  struct Case {
    const char* task;
    bool meter;      // Frame1 enabled, Picture9 shown, readings "0"
    bool cascade;    // Picture8 enabled, Picture10 shown
    bool variable;   // Check4 ticked and enabled, chkPhantom enabled
    bool multiItem;  // Picture18 shown instead of the item lists
    bool bypass;     // txtOC shown with the routine's place in the cycle
  };
  const Case cases[] = {
      {test::kDayTask, false, false, true, false, false},
      {test::kMonthDayTask, false, false, false, false, false},
      {test::kYearTask, false, false, false, false, false},
      {test::kWeekdayTask, false, false, false, false, false},
      {test::kMeterTask, true, false, false, false, false},
      {test::kCascadeTask, false, true, false, false, false},
      {test::kMultiItemTask, false, false, true, true, false},
      {test::kBypassTask, false, false, false, false, true},
  };
  RoutineSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    frmAddRoutine& w = f.Filled();
    w.Text1.SetText("000050");
    w.Text2.SetText("03/01/2024");
    w.chkPhantom.SetValue(ui::vbChecked);
    if (c.multiItem) f.driver.ExpectMsgBox("Multi-Item Task Notice");
    w.Combo3.SetText(c.task);

    const bool dated = !c.meter && !c.cascade;
    EXPECT_EQ(w.Frame1.Enabled(), c.meter);
    EXPECT_EQ(w.Picture9.Visible(), c.meter);
    EXPECT_EQ(w.Picture8.Enabled(), c.cascade);
    EXPECT_EQ(w.Picture10.Visible(), c.cascade);
    EXPECT_EQ(w.Text2.Enabled(), dated);
    EXPECT_EQ(w.Command3.Enabled(), dated);
    EXPECT_EQ(w.Command29.Enabled(), dated);
    EXPECT_EQ(w.Text2.Text(), dated ? "03/01/2024" : "");
    EXPECT_EQ(w.Text3.Text(), c.meter ? "0" : "N/A");
    EXPECT_EQ(w.Label13.Caption(), c.meter ? "HOURS" : "N/A");
    EXPECT_EQ(w.Check4.Value(), c.variable ? ui::vbChecked : ui::vbUnchecked);
    EXPECT_EQ(w.Check4.Enabled(), c.variable);
    EXPECT_EQ(w.chkPhantom.Enabled(), c.variable && !c.multiItem);
    // Phantom stays ticked only where it is offered.
    EXPECT_EQ(w.chkPhantom.Value(), c.variable && !c.multiItem ? ui::vbChecked : ui::vbUnchecked);
    EXPECT_EQ(w.Picture18.Visible(), c.multiItem);
    EXPECT_EQ(w.Combo1.Visible(), !c.multiItem);
    EXPECT_EQ(w.Combo2.Visible(), !c.multiItem);
    EXPECT_EQ(w.Command5.Enabled(), !c.multiItem);
    EXPECT_EQ(w.txtOC.Visible(), c.bypass);
    EXPECT_EQ(w.Label33.Visible(), !c.bypass);
    EXPECT_EQ(w.lblBypCount.Caption(), c.bypass ? "3" : "0");
    if (c.bypass) {
      EXPECT_EQ(w.txtOC.Text(), "2");
    }

    // The openers set the mode after the load chose the task: the forecast
    // is for a stored routine of a date-based task.
    EXPECT_FALSE(w.Command13.Enabled());
    w.SetModes("EDIT", "EDIT");
    EXPECT_EQ(w.Command13.Enabled(), dated);
    EXPECT_EQ(f.p().Get<core::WindowModes>().EditMode, "EDIT");
    w.SetModes("NEW", "EDIT");
    EXPECT_FALSE(w.Command13.Enabled());
    // A task chosen in a stored routine's open window decides it at once.
    w.SetModes("EDIT", "EDIT");
    w.Combo3.SetText(test::kCascadeTask);
    EXPECT_FALSE(w.Command13.Enabled());
    w.Combo3.SetText(test::kYearTask);
    EXPECT_TRUE(w.Command13.Enabled());
    ui::Unload(w);
  }
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
}

TEST(RoutineTaskChoice, TheMultiItemNoticeShowsOnlyWithoutIndividualLogging) {
  for (bool logging : {false, true}) {
    RoutineSite f;
    f.p().Get<core::Settings>().IndLogging = logging;
    frmAddRoutine& w = f.Filled();
    if (!logging) f.driver.ExpectMsgBox("Multi-Item Task Notice");
    w.Combo3.SetText(test::kMultiItemTask);
    EXPECT_TRUE(w.Picture18.Visible());
    ASSERT_EQ(f.driver.MsgBoxes().size(), logging ? 0u : 1u);
    if (!logging) {
      const ui::MsgBoxCall& box = f.driver.MsgBoxes()[0];
      EXPECT_EQ(box.Prompt,
                "Your system is not utilizing the Individual Activity Log Recording option. Any "
                "multi-item task work order generated cannot be closed. Either enable this option "
                "or delete this routine.");
      EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbInformation);
    }
  }
}

// In an open window a meter task empties the meter type; the meter type
// then shows the readings its routines share; a date task puts "N/A" back.
TEST(RoutineTaskChoice, AMeterTaskInAnOpenWindow) {
  RoutineSite f;
  Add(f.site, test::MetTypes{.MeterType = "hourmeter"});
  Add(f.site, test::MetTypes{.MeterType = "ODOMETER"});
  for (const char* n : {"000060", "000061"}) {
    Add(f.site, test::rTasks{.RoutNum = n,
                             .metCurr = " 500 ",
                             .metRollover = "9999",
                             .metRollStart = "10",
                             .metType = "HOURMETER",
                             .TaskNum = "000004"});
  }
  frmAddRoutine& w = f.Filled();
  w.Show();
  w.Combo4.SetText("ODOMETER");
  w.Combo3.SetText(test::kMeterTask);
  EXPECT_EQ(w.Combo4.ListCount(), 2);
  EXPECT_EQ(w.Combo4.ListIndex(), -1);
  EXPECT_EQ(w.Text3.Text() + w.Text4.Text() + w.Text5.Text(), "000");

  w.Combo4.SetText("HOURMETER");
  EXPECT_EQ(w.Text3.Text(), "500");
  EXPECT_EQ(w.Text4.Text(), "9999");
  EXPECT_EQ(w.Text5.Text(), "10");
  EXPECT_TRUE(w.Picture14.Visible());
  w.Combo4.SetText("ODOMETER");
  EXPECT_EQ(w.Text3.Text() + w.Text4.Text() + w.Text5.Text(), "000");
  EXPECT_FALSE(w.Picture14.Visible());

  w.Combo3.SetText(test::kDayTask);
  EXPECT_EQ(w.Combo4.ListCount(), 0);
  EXPECT_EQ(w.Text3.Text() + w.Text4.Text() + w.Text5.Text(), "N/AN/AN/A");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(RoutineTaskChoice, FailuresAreReportedByTheirCodes) {
  RoutineSite f;
  frmAddRoutine& w = f.Filled();
  // A task gone since the list was filled: one box, no log line.
  test::Exec(f.site.qtasks(), "DELETE FROM qTasks WHERE TaskNum = '000002'");
  f.driver.ExpectMsgBox("PV107: Retrieval Failure");
  w.Combo3.SetText(test::kMonthDayTask);
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt, "Could not retrieve data from database.");
  EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(f.LogText().find("PV107"), std::string::npos);

  // A later step that fails is retried and reported with the log line.
  test::Exec(f.site.qtasks(), "DROP TABLE BypassOC");
  f.driver.ExpectMsgBox("PV102 : Retrieval Failure");
  w.Combo3.SetText(test::kDayTask);
  EXPECT_NE(f.LogText().find("ERROR: PV102 : Retrieval Failure"), std::string::npos);
}

// The task window's save runs the choice again while the window shows.
TEST(RoutineTaskChoice, TheTaskWindowsSaveChoosesTheTaskAgain) {
  RoutineSite f;
  frmAddRoutine& w = f.Filled();
  w.Combo3.SetText(test::kDayTask);
  test::Exec(f.site.qtasks(), "UPDATE qTasks SET FreqType = '5' WHERE TaskNum = '000001'");
  routines::ChooseTaskAgain(f.p());
  EXPECT_FALSE(w.Picture10.Visible());  // not shown: nothing happens
  w.Show();
  routines::ChooseTaskAgain(f.p());
  EXPECT_TRUE(w.Picture10.Visible());
}

}  // namespace
