// Editing a closed order through the viewer opened as the report
// catalogue's first report: the load, the checks, the save and its
// failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/settings.h"
#include "history/frmEditHistory.h"
#include "history/frmSelWO.h"
#include "history/viewer_details.h"
#include "history_site.h"
#include "ui/testing.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;
using Strings = std::vector<std::string>;

// Drives the closed-order edit window through the viewer and checks what the load shows, what a
// save writes and when a save is refused. EditSite stores a single order, 000701, with values that
// are awkward to load: a date that is no date, codes missing from their tables and a name with an
// apostrophe. Edit opens the viewer and the window and runs a test's steps inside it, and Row then
// reads the stored columns back. Row must wait until Edit returns to see the final state.
struct EditSite : HistorySite {
  EditSite() {
    p().Get<core::Settings>().QuietMode = true;
    Add(site, WOC{.WONum = "000701",
                  .DueOn = "",
                  .RoutNum = "N/A",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "PUMP-1",
                  .WOGenDate = "not a date",
                  .TaskNum = "N/A",
                  .TaskDesc = "FIX LEAK",
                  .TaskType = "GONE TYPE",
                  .Priority = "9",
                  .EstTime = "60",
                  .WorkInst = "check it",
                  .ReqBy = "O'NEIL",
                  .CmpMin = "30",
                  .CloseType = "0",
                  .CloseDate = "03/04/2024",
                  .Downtime = "0",
                  .FailCode = "OLDCODE",
                  .NWOProj = "0"});
  }
  // Opens the viewer as report [01] does, shows the order, opens the edit
  // window and runs `edit` in it.
  void Edit(const std::function<void(frmEditHistory&)>& edit) {
    // Both handlers are registered before the call that opens their window, because a modal window
    // runs its handler before that call returns. The edit window's handler is therefore set inside
    // the viewer's, just before Command11 is clicked.
    driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
      EXPECT_TRUE(v.Command11.Enabled());
      ui::testing::Pick(v.List1, 0);
      driver.OnModalOnce<frmEditHistory>([&](frmEditHistory& e) {
        edit(e);
        // A save that goes through unloads the window, while a refused one leaves it open, so only
        // the latter still has to be closed here.
        if (!e.IsUnloaded() && e.Visible()) ui::testing::Click(e.cmdExit);
      });
      ui::testing::Click(v.Command11);
      ui::testing::Click(v.Command2);
    });
    history::OpenViewerForReport01(p());
  }
  // Joins the columns with '|' and shows an empty field as nothing between the bars. If the order
  // is gone, at(0) throws.
  std::string Row(const std::string& columns) {
    return test::Rows(site.qwoc(), "SELECT " + columns + " FROM WOC WHERE WONum = '000701'").at(0);
  }
};

// Each time is a pair of boxes, hours then minutes. For the downtime the hours are in Text11 and
// the minutes in Text10, the reverse of the numbering of the other pairs.
void SetTimes(frmEditHistory& e, const char* est, const char* estMin, const char* worked,
              const char* workedMin, const char* down, const char* downMin) {
  e.Text15.SetText(est);
  e.Text16.SetText(estMin);
  e.Text4.SetText(worked);
  e.Text5.SetText(workedMin);
  e.Text11.SetText(down);
  e.Text10.SetText(downMin);
}

TEST(HistoryEdit, TheLoadShowsTheRowAndTheSaveWritesTimesTextsAndCodes) {
  EditSite f;
  f.Edit([&](frmEditHistory& e) {
    EXPECT_EQ(e.lblWO.Caption(), "000701");
    // Dates that are empty or no date show as stored, so the row can be
    // edited at all.
    EXPECT_EQ(e.Label57.Caption(), "");
    EXPECT_EQ(e.Label6.Caption(), "not a date");
    EXPECT_EQ(e.Label50.Caption(), "03/04/2024");
    // Values no longer in their tables are added and shown.
    EXPECT_EQ(e.Combo1.Text(), "GONE TYPE");
    EXPECT_EQ(e.Combo4.Text(), "OLDCODE");
    EXPECT_EQ(e.Combo11.Text(), "O'NEIL");
    // The stored minutes are split for display: EstTime 60 gives 1 in the hours box, and CmpMin 30
    // gives 30 in the minutes box.
    EXPECT_EQ(e.Text15.Text(), "1");
    EXPECT_EQ(e.Text5.Text(), "30");
    EXPECT_TRUE(e.Option1.Value());

    // The save turns each pair into minutes: 2 h 0 is 120, 1 h 30 is 90 and 1 h 75 is 135, so
    // downtime minutes may pass 59. PerComp is worked over estimate, 90 / 120 = 75.
    SetTimes(e, "2", "0", "1", "30", "1", "75");
    e.Text9.SetText("don't force it");
    ui::testing::Click(e.Picture30);
    ui::testing::Click(e.Option2);
    ui::testing::Click(e.Command21);
    // The apostrophe typed into the instructions becomes a backquote, in the box as well as in the
    // row, while the one in the stored O'NEIL is kept.
    EXPECT_EQ(e.Text9.Text(), "don`t force it");
  });
  EXPECT_EQ(f.Row("EstTime, CmpMin, PerComp, Downtime, CloseType, WorkInst, ReqBy, TaskType, "
                  "FailCode"),
            "120|90|75|135|1|don`t force it|O'NEIL|GONE TYPE|OLDCODE");
  EXPECT_EQ(f.p().LastErrText, "");

  // The reverse, with an estimate of 0.
  f.Edit([&](frmEditHistory& e) {
    EXPECT_TRUE(e.Option2.Value());
    // With no estimate there is nothing to divide the 60 worked minutes by, and PerComp is stored
    // as 0.
    SetTimes(e, "0", "0", "1", "0", "0", "0");
    ui::testing::Click(e.Picture30);
    ui::testing::Click(e.Option1);
    ui::testing::Click(e.Command21);
  });
  EXPECT_EQ(f.Row("EstTime, CmpMin, PerComp, CloseType"), "0|60|0|0");
}

TEST(HistoryEdit, TheChecksRefuseInTheirOrderAndWriteNothing) {
  EditSite f;
  // Every column is compared, so a refused save that had written even one field would show.
  const std::string before = f.Row("*");
  struct Case {
    const char* name;
    std::function<void(frmEditHistory&)> set;
    const char* message;
    const char* title;
    ui::Control* (*focus)(frmEditHistory&);
  };
  // Each case names the message, its title and the box that gets the focus. The two messages for
  // negative values differ only in the final full stop. In the downtime case both hours and
  // minutes are -1, and the focus goes to the minutes.
  const Case cases[] = {
      {"worked minutes above 59",
       [](frmEditHistory& e) { SetTimes(e, "2", "0", "2", "75", "0", "0"); },
       "Worked MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
       [](frmEditHistory& e) -> ui::Control* { return &e.Text5; }},
      {"negative worked hours",
       [](frmEditHistory& e) { SetTimes(e, "0", "0", "-1", "0", "0", "0"); },
       "Invalid value-- must be >= 0", "Invalid Value",
       [](frmEditHistory& e) -> ui::Control* { return &e.Text4; }},
      {"negative downtime minutes",
       [](frmEditHistory& e) { SetTimes(e, "0", "0", "0", "0", "-1", "-1"); },
       "Invalid value-- must be >= 0.", "Invalid Value",
       [](frmEditHistory& e) -> ui::Control* { return &e.Text10; }},
      {"PROJECT without a project",
       [](frmEditHistory& e) {
         e.Combo1.AddItem("PROJECT");
         e.Combo1.SetText("PROJECT");
         e.Combo3.SetText("");
       },
       "You must select a PROJECT NAME since your task type is set to PROJECT.", "Missing Field",
       [](frmEditHistory& e) -> ui::Control* { return &e.Combo3; }},
  };
  for (const Case& c : cases) {
    f.Edit([&](frmEditHistory& e) {
      c.set(e);
      f.driver.ExpectMsgBox(c.message);
      ui::testing::Click(e.Command21);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, c.title) << c.name;
      EXPECT_TRUE(c.focus(e)->HasFocus()) << c.name;
      EXPECT_TRUE(e.Visible()) << c.name;
    });
    EXPECT_EQ(f.Row("*"), before) << c.name;
  }
}

TEST(HistoryEdit, ARowGoneMeanwhileIsReportedNotConfirmed) {
  EditSite f;
  // The other tests save in quiet mode without expecting a message. It is turned off here so that
  // the check for a missing confirmation means something.
  f.p().Get<core::Settings>().QuietMode = false;
  f.Edit([&](frmEditHistory& e) {
    test::Exec(f.site.qwoc(), "DELETE FROM WOC");
    f.driver.ExpectMsgBox("Could not retrieve information for this work order.");
    ui::testing::Click(e.Command21);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing / Invalid Data");
  });
  for (const ui::MsgBoxCall& m : f.driver.MsgBoxes())
    EXPECT_NE(m.Prompt, "Work Order successfully updated.");
}

// Two workstations have the closed order open; the first saves in another
// process, then this one: each keeps what the other changed, and a field
// changed by both refuses the later save, which keeps its window.
TEST(HistoryEdit, TwoWorkstationsKeepEachOthersChanges) {
  using Edit = std::function<void(frmEditHistory&)>;
  auto priority = [](const char* level) -> Edit {
    return [=](frmEditHistory& e) {
      e.ShowTab(e.Picture13);
      ui::testing::Pick(e.Combo2, level);
    };
  };
  auto instructions = [](const char* text) -> Edit {
    return [=](frmEditHistory& e) { e.Text9.SetText(text); };
  };
  const Edit estimate = [](frmEditHistory& e) { e.Text15.SetText("2"); };
  struct Case {
    const char* name;
    Edit first, second;
    const char* row;      // Priority, WorkInst, EstTime and PerComp afterwards
    const char* clashes;  // "" when the second save goes through
  };
  // In the second case the first save stores 30 / 120 = 25 percent, and the later save must not
  // put back a figure from its older estimate of 60. In the first case nobody touches the times,
  // so PerComp stays empty instead of becoming 50.
  const Case cases[] = {
      {"priority, then instructions", priority("(1) EMERGENCY"), instructions("new seal"),
       "(1) EMERGENCY|new seal|60|", ""},
      {"estimate, then instructions", estimate, instructions("new seal"), "9|new seal|120|25", ""},
      {"priority, then priority", priority("(1) EMERGENCY"), priority("(2) HIGH"),
       "(1) EMERGENCY|check it|60|", "Priority"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditSite f;
    f.Edit([&](frmEditHistory& e) {
      // The other process saves and closes its own copy of the window, and its result 0 means that
      // the window closed. The window in this process stays open with the values it loaded before
      // that save.
      ASSERT_EQ(test_processes::AsAnotherWorkstation([&] {
                  c.first(e);
                  ui::testing::Click(e.Command21);
                  return e.IsUnloaded() ? 0 : 1;
                }),
                0);
      c.second(e);
      if (*c.clashes)
        f.driver.ExpectMsgBox("Another user changed this closed work order after you opened it: " +
                              std::string(c.clashes) +
                              ". Close the window and open the order again to see the changes.");
      ui::testing::Click(e.Command21);
      EXPECT_EQ(e.IsUnloaded(), !*c.clashes);
      if (*c.clashes) {
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Changed");
      }
    });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Row("Priority, WorkInst, EstTime, PerComp"), c.row);
  }
}

TEST(HistoryEdit, IndividualLoggingLocksTheTimesAndTheActivityText) {
  EditSite f;
  f.p().Get<core::Settings>().IndLogging = true;
  f.Edit([&](frmEditHistory& e) {
    EXPECT_TRUE(e.picAuditHist.Visible());
    // These are the worked and downtime boxes; the estimate is not among those checked.
    for (ui::TextBox* t : {&e.Text4, &e.Text5, &e.Text10, &e.Text11}) {
      EXPECT_TRUE(t->Locked()) << t->Name();
      EXPECT_EQ(t->BackColor(), ui::RGB(224, 224, 224)) << t->Name();
    }
    EXPECT_TRUE(e.Text6.Locked());
    f.driver.ExpectMsgBox("No activity logs exist.");
    ui::testing::PressKey(e, 'K', ui::vbAltMask);
  });
}

}  // namespace
}  // namespace history_test
