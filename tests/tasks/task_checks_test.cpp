// The save button's checks, in their order: each refusal with its message,
// title, icon and focus and nothing written; the silent defaults; and the
// windows that checks 15 and 16 open instead of saving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tasks/hooks.h"
#include "tasks/task_site.h"

namespace {

using test::TaskSite;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// One refusal: `state` spoils a freshly opened task window, the save must then answer with
// `message` under `title`, and `focus` picks the control that must have the focus afterwards.
struct Check {
  const char* what;
  std::function<void(frmWOSetup&)> state;
  const char* message;
  const char* title;
  // A function rather than a control, because each case opens the task window anew and the control
  // can only be looked up once that window exists.
  ui::Control& (*focus)(frmWOSetup&);
};

template <ui::Control frmWOSetup::*Member>
ui::Control& At(frmWOSetup& w) {
  return w.*Member;
}

// Fills in just enough for a contracted task to get past the contractor and rate checks, so that a
// case can go on to test a later field.
void Contracted(frmWOSetup& w) {
  Click(w.Option3);
  Pick(w.Combo8, "ACME LIFTS");
  Type(w.Text2, "60");
}

TEST(TaskChecks, EachRefusalHasItsMessageTitleAndFocus) {
  // Task 000045 can be saved as it stands, so a case changes only what its own check needs. Where
  // several checks would fail, the expected message also fixes which one comes first.
  const Check checks[] = {
      {"no number", [](frmWOSetup& w) { w.Text1.SetText(""); },
       "A TASK NUMBER must be entered prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Text1; }},
      {"no description", [](frmWOSetup& w) { w.Text5.SetText("  "); },
       "You must enter a TASK DESCRIPTION prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Text5; }},
      {"no type", [](frmWOSetup& w) { w.Combo1.SetListIndex(-1); },
       "You must enter a TASK TYPE prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Combo1; }},
      {"no priority", [](frmWOSetup& w) { w.Combo4.SetListIndex(-1); },
       "You must enter a TASK PRIORITY prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Combo4; }},
      {"project type without project", [](frmWOSetup& w) { Pick(w.Combo1, "PROJECT"); },
       "You must enter a PROJECT NAME since your task type is set to PROJECT.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Combo2; }},
      {"60 minutes", [](frmWOSetup& w) { w.Text10.SetText("60"); },
       "MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
       [](frmWOSetup& w) -> ui::Control& { return w.Text10; }},
      {"no contractor", [](frmWOSetup& w) { Click(w.Option3); },
       "A CONTRACTOR must be selected prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Combo8; }},
      {"no rate",
       [](frmWOSetup& w) {
         // With Option3 alone the contractor is asked for, as in the case above; once one is
         // picked, the check moves on to the missing rate.
         Click(w.Option3);
         Pick(w.Combo8, "ACME LIFTS");
       },
       "You must enter a RATE (PER HOUR) value prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Text2; }},
      {"contracted tax above 100",
       [](frmWOSetup& w) {
         // 100.5 lies just above the limit. The other side, exactly 100, is saved in
         // SilentDefaultsAndWhatPasses.
         Contracted(w);
         Type(w.Text3, "100.5");
       },
       "Invalid TAX RATE percentage. Valid range is from 0 to 100.", "Invalid Value",
       [](frmWOSetup& w) -> ui::Control& { return w.Text3; }},
      {"neither class nor individual", [](frmWOSetup& w) { w.Combo6.SetListIndex(-1); },
       "You must either select a CLASS or an INDIVIDUAL prior to saving task.", "Missing Field",
       [](frmWOSetup& w) -> ui::Control& { return w.Combo6; }},
      {"staff below zero", [](frmWOSetup& w) { w.Text7.SetText("-1"); },
       "Staff QUANTITY cannot be less than zero.", "Invalid Value",
       [](frmWOSetup& w) -> ui::Control& { return w.Text7; }},
      {"hours below zero", [](frmWOSetup& w) { w.Text9.SetText("-1"); },
       "Invalid value-- must be >= 0", "Invalid Value",
       [](frmWOSetup& w) -> ui::Control& { return w.Text9; }},
      {"minutes below zero",
       [](frmWOSetup& w) {
         // Both values are negative here, and the focus must go to the minutes. With only the
         // hours negative, as in the case above, it goes to the hours.
         w.Text9.SetText("-1");
         w.Text10.SetText("-5");
       },
       "Invalid value-- must be >= 0", "Invalid Value",
       [](frmWOSetup& w) -> ui::Control& { return w.Text10; }},
  };
  // All cases share one site and one snapshot, so a write by any refused save would show in the
  // comparison at the end.
  TaskSite f;
  const Strings before = f.Snapshot("000045");
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    f.Edit("000045", [&](frmWOSetup& w) {
      c.state(w);
      // Has to be set before the click, because the message box appears while Command1 is being
      // handled.
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command1);
      const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
      EXPECT_EQ(box.Title, c.title);
      EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
      EXPECT_TRUE(c.focus(w).HasFocus());
      // A refused save leaves the window open for the user to correct the entry.
      EXPECT_TRUE(w.Visible());
      // Leaves without saving, so the spoiled fields are dropped and the next case starts again
      // from the stored task.
      Click(w.Command2);
    });
  }
  EXPECT_EQ(f.Snapshot("000045"), before);
}

// Work instructions and frequency are entered in their own windows, which
// these checks open; the save waits for the next press.
TEST(TaskChecks, MissingInstructionsOrFrequencyOpenTheirWindows) {
  TaskSite f;
  Strings opened;
  // Taken by reference: the hooks assigned below replace those the program itself will call, so no
  // real window opens.
  tasks::TaskHooks& h = f.p().Get<tasks::TaskHooks>();
  h.showWorkInstructions = [&](frmWOSetup& w) {
    opened.push_back("instructions");
    w.Text6.SetText("1. Look.");
  };
  h.showFrequency = [&](frmWOSetup& w) {
    opened.push_back("frequency");
    w.Text12.SetText("14");
  };
  f.Edit("000045", [&](frmWOSetup& w) {
    // Both fields are blank from the start, yet the first press speaks only of the instructions,
    // which shows that they are checked before the frequency.
    w.Text6.SetText("");
    w.Text12.SetText("");
    f.driver.ExpectMsgBox("No WORK INSTRUCTIONS have been entered.");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Information");
    f.driver.ExpectMsgBox("The FREQUENCY for this task has not been set up.");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Information");
    // The window already holds 14, but the database still has 30: neither of the first two presses
    // saved anything.
    EXPECT_EQ(f.Column("000045", "FreqAmount"), "30");
    // Only the third press finds both fields filled and saves.
    f.driver.ExpectMsgBox("Task Successfully updated.");
    Click(w.Command1);
  });
  EXPECT_EQ(opened, (Strings{"instructions", "frequency"}));
  EXPECT_EQ(f.Column("000045", "WorkInst, FreqAmount"), "1. Look.|14");
}

TEST(TaskChecks, SilentDefaultsAndWhatPasses) {
  struct Case {
    const char* what;
    std::function<void(frmWOSetup&)> state;
    const char* columns;  // their values joined by "|"
    const char* stored;
  };
  // Each case leaves a field blank or at an unusual value that the save must accept without a
  // question; `stored` is what the database then holds.
  const Case cases[] = {
      {"in-house without cost centre or staff",
       [](frmWOSetup& w) {
         // A missing cost centre is stored as NONE and a blank staff quantity as 1, whereas a
         // quantity of -1 is refused.
         w.Combo5.SetListIndex(-1);
         w.Text7.SetText("");
       },
       "IHCostC, StaffQty", "NONE|1"},
      {"contracted without cost centre",
       [](frmWOSetup& w) {
         Contracted(w);
         w.Combo9.SetListIndex(-1);
         // 100 is the highest contracted tax rate that passes. The in-house rate in the next case
         // has no such limit and is stored as 150.
         Type(w.Text3, "100");
       },
       "Resp, Contractor, RateHR, ConCostC, ConTax", "1|ACME LIFTS|60|NONE|100"},
      {"in-house tax of 150", [](frmWOSetup& w) { Type(w.Text8, "150"); }, "IHTax", "150"},
      {"empty hours and minutes",
       [](frmWOSetup& w) {
         w.Text9.SetText("");
         w.Text10.SetText("");
       },
       "EstTime", "0"},
      {"multi-item task",
       [](frmWOSetup& w) {
         // For a multi-item task the class, assignment, cost centre, staff and contractor columns
         // are stored empty, although the task had been filled in as an in-house one.
         Click(w.chkMulti);
         w.Text9.SetText("0");
         // The limit of 59 minutes does not hold for a multi-item task: 0 hours and 75 minutes are
         // stored as an EstTime of 75.
         w.Text10.SetText("75");
       },
       "MultiItem, Class, AssignTo, IHCostC, StaffQty, Contractor, RateHR, ConCostC, EstTime",
       "Y||||||||75"},
      {"suspended, parts taxed only",
       [](frmWOSetup& w) {
         Click(w.Option2);
         Click(w.chkTaxLabor);
       },
       "TaskStatus, TaxOpt", "1|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case here really saves over task 000045, so each needs a site of its own to start from
    // the same stored values.
    TaskSite f;
    f.driver.ExpectMsgBox("Task Successfully updated.");
    f.EditAndSave("000045", c.state);
    // The values come back in the order of the listed columns, joined by "|", so an empty column
    // shows as nothing between two bars.
    EXPECT_EQ(f.Column("000045", c.columns), c.stored);
  }
}

}  // namespace
