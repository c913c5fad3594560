// Save of the edit window on the demo site: the road a user takes (zoom,
// Edit, Save), the stored values of each kind of order, the values the
// edit and costs windows fill in, the nine checks, a failing write, an
// order removed before and during the save, and a contracted order whose
// task is gone.
#include <gtest/gtest.h>

#include "activity/frmLog.h"
#include "activity/install.h"
#include "core/rights.h"
#include "max_site.h"
#include "queue/queue_cells.h"
#include "support/workstations.h"
#include "workorders/frmCosts.h"
#include "workorders/zoom_window.h"

namespace max_test {
namespace {

constexpr const char* kStored =
    "CmpMin, EstTime, PerComp, Priority, Class, AssignTo, Contractor, StaffQty, Resp";

TEST(ZoomSave, ZoomEditAndSaveAsAUserDoes) {
  MaxSite f;
  ASSERT_TRUE(f.settings().IndLogging);
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Command11);
    // Worked time comes from the activity log only.
    EXPECT_TRUE(w.Text4.Locked());
    Click(w.Label13);
    Pick(w.Combo2, "(2) HIGH");
    Pick(w.Combo4, "VICTOR DELGADO");
    EXPECT_EQ(w.Combo1.Text(), " ");
    Click(w.Label32);
    Type(w.Text12, "2");
    Type(w.Text13, "0");
    Click(w.Command21);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_EQ(f.calls,
            (Strings{"unload close", "unload mi", "box Work Order updated successfully."}));
  EXPECT_EQ(f.Row(kInHouse, kStored), "90|120|75|(2) HIGH||VICTOR DELGADO||1|0");
  ui::FlexGrid& g = f.main().MF1;
  EXPECT_EQ(g.TextMatrix(g.Row(), 0), kInHouse);
  EXPECT_EQ(g.ColSel(), 3);
  g.SetCol(0);
  EXPECT_EQ(g.CellBackColor(), queue::PriorityColor(f.settings(), "(2) HIGH"));
  EXPECT_EQ(g.CellForeColor(), ui::RGB(0, 0, 0));
  // The pane shows the saved order.
  EXPECT_EQ(f.main().Label39.Caption(), "VICTOR DELGADO");
}

TEST(ZoomSave, WithoutIndividualLoggingTheWorkedTimeIsTyped) {
  MaxSite f;
  f.settings().IndLogging = false;
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET CmpMin = '0' WHERE WONum = ?", {kInHouse});
  f.Edit(kInHouse, [&](frmMax& w) {
    EXPECT_FALSE(w.Text4.Locked());
    Click(w.Label32);
    Type(w.Text4, "1");
    Type(w.Text5, "30");
    Type(w.Text12, "2");
    Pick(w.Combo2, "(1) EMERGENCY");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kInHouse, "CmpMin, EstTime, PerComp"), "90|120|75");
  ui::FlexGrid& g = f.main().MF1;
  g.SetCol(0);
  EXPECT_EQ(g.CellForeColor(), ui::RGB(255, 255, 255));
}

// Each case edits the window, then saves; the row's columns afterwards.
struct SaveCase {
  const char* name;
  const char* wo;
  std::function<void(MaxSite&, frmMax&)> edit;
  const char* columns;
  const char* expected;
};

TEST(ZoomSave, StoredValuesOfEachKind) {
  const SaveCase cases[] = {
      {"a zero estimate", kInHouse,
       [](MaxSite&, frmMax& w) {
         w.Text12.SetText("0");
         w.Text13.SetText("0");
       },
       "EstTime, PerComp", "0|0"},
      {"a cleared schedule date writes null", kInHouse,
       [](MaxSite&, frmMax& w) {
         w.menDate.SetVisible(true);
         ui::testing::ChooseMenu(w.menClear);
         EXPECT_EQ(w.Label50.Caption(), "");
       },
       "ScheduleDate Is Null, DueOn", "-1|03/14/2025"},
      {"in-house: AssignTo and Class, the contractor left alone", kInHouse,
       [](MaxSite&, frmMax& w) {
         Click(w.Label13);
         Pick(w.Combo1, "ELECTRICIAN");
       },
       "Class, AssignTo, Contractor, Resp, StaffQty", "ELECTRICIAN|||0|1"},
      // A new contractor takes the task's rate. The contractor without a
      // class counts as an assignee: one staff (over the pane's "N/A"),
      // written over the stored empty quantity.
      {"contracted: the contractor, one staff, the task's rate", kContracted,
       [](MaxSite&, frmMax& w) {
         Click(w.Label13);
         Type(w.Combo4, "\b\b\b\bharbor'view");
       },
       "Contractor, AssignTo, Class, StaffQty, Resp, RateHR", "CLEARFLOW HARBORVIEW|||1|1|110.00"},
      {"an assignee without a class gets one staff", kLongNumber,
       [](MaxSite&, frmMax& w) {
         w.Combo1.SetText(" ");
         w.Combo4.SetText("NORA GRANT");
         w.Text6.SetText("4");
       },
       "Class, AssignTo, StaffQty", "|NORA GRANT|1"},
      {"a generated order keeps item and requester", kGenerated,
       [](MaxSite&, frmMax& w) {
         w.Label26.SetCaption("P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR");
         w.Label41.SetCaption("SOMEONE");
       },
       "RoutType, RoutItem, ReqBy, ReqExt", "EQUIPMENT|P2L3-PRESS-03|SYSTEM|"},
      {"the editors' values, apostrophes bound", kInHouse,
       [](MaxSite&, frmMax& w) {
         w.Label26.SetCaption("P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR");
         w.Label41.SetCaption("PAT O'BRIEN");
         w.Label43.SetCaption("EXT. 7");
         w.Label35.SetCaption("INSPECTION");
         w.Label22.SetCaption("CHECK THE OPERATOR'S GUARD");
         w.Text1.SetText("Don't lean on it.");
       },
       "RoutItem, ReqBy, ReqExt, TaskType, TaskDesc, WorkInst",
       "P1L1-FORK-01|PAT O'BRIEN|EXT. 7|INSPECTION|CHECK THE OPERATOR'S GUARD|Don`t lean on it."},
      {"project requests off: the hidden box keeps the stored request", kProject,
       [](MaxSite&, frmMax& w) { EXPECT_FALSE(w.Check4.Visible()); }, "NWOProj, Project",
       "1|LINE AUTOMATION"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    if (std::string(c.wo) == kProject) {
      f.settings().ProjReqOn = false;
      queue::SwitchQueue(f.p());
    }
    f.Edit(c.wo, [&](frmMax& w) {
      c.edit(f, w);
      Click(w.Command21);
      EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(f.Row(c.wo, c.columns), c.expected);
    EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
  }
}

// An order opened and saved as it is, with its costs window: where it
// stores a blank or another value than the one a window fills in by its
// rules (one staff for an assignee without a class, the wage in the locked
// rate box of an in-house order), the save writes the window's value; where
// the window shows the stored value in a form of its own ("80.00" for "80",
// "03/14/2025" for "3/14/2025") or cannot show it (half a minute), the
// stored value stays; and a value another workstation stored after the
// windows opened stays, without a clash.
TEST(ZoomSave, AnOrderSavedAsItIsTakesTheValuesItsWindowsFillIn) {
  struct Case {
    const char* name;
    const char* wo;
    const char* stored;     // "Column = 'value', ..." set before the windows open
    const char* meanwhile;  // the same, by another workstation once they are open
    const char* columns;
    const char* expected;
  } cases[] = {
      {"in-house: one staff for an assignee without a class, the wage over an empty rate", kInHouse,
       "Class = '', StaffQty = '', RateHR = ''", "", "Class, StaffQty, RateHR", "|1|20.00"},
      {"in-house: the wage over another rate; half a minute, a date in a form of its own stay",
       kInHouse, "RateHR = '99.00', Downtime = '30.5', DueOn = '3/14/2025'", "",
       "RateHR, Downtime, DueOn", "20.00|30.5|3/14/2025"},
      {"contracted: one staff for the contractor; the rate in a form of its own stays", kContracted,
       "StaffQty = '3', RateHR = '80'", "", "StaffQty, RateHR", "1|80"},
      {"stored elsewhere meanwhile: the staff and the rate stay", kInHouse,
       "Class = '', StaffQty = '', RateHR = ''", "StaffQty = '3', RateHR = '55.00'",
       "StaffQty, RateHR", "3|55.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    auto set = [&](const char* values) {
      if (*values)
        test::Exec(f.site.qtasks(), std::string("UPDATE OpenWO SET ") + values + " WHERE WONum = ?",
                   {std::string(c.wo)});
    };
    set(c.stored);
    f.Edit(c.wo, [&](frmMax& w) {
      f.driver.OnModalOnce<frmCosts>([&](frmCosts& costs) {
        set(c.meanwhile);
        Click(costs.Command21);
        EXPECT_FALSE(costs.IsLoaded());
      });
      Click(w.Command15);
      Click(w.Command21);
      EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(f.Row(c.wo, c.columns), c.expected);
    EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
  }
}

// Fractions of a minute: the boxes show the rounded total split (119.6 is
// 2 h 0 min, 59.5 is 1 h 0 min), a time left as shown keeps its stored
// value, and one edited from what is shown is the time the user meant.
TEST(ZoomSave, TimesShowTheirRoundedTotalAndKeepTheStoredValueWhenLeft) {
  MaxSite f;
  f.settings().IndLogging = false;
  test::Exec(f.site.qtasks(),
             "UPDATE OpenWO SET CmpMin = '119.6', Downtime = '59.5', EstTime = '179.5' "
             "WHERE WONum = ?",
             {kInHouse});
  f.Edit(kInHouse, [&](frmMax& w) {
    EXPECT_EQ(w.Text4.Text() + ":" + w.Text5.Text(), "2:0");
    EXPECT_EQ(w.Text11.Text() + ":" + w.Text10.Text(), "1:0");
    EXPECT_EQ(w.Text12.Text() + ":" + w.Text13.Text(), "3:0");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kInHouse, "CmpMin, Downtime, EstTime"), "119.6|59.5|179.5");
  f.Edit(kInHouse, [&](frmMax& w) {
    Click(w.Label32);
    Type(w.Text5, "5");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kInHouse, "CmpMin, Downtime, EstTime"), "125|59.5|179.5");
}

TEST(ZoomSave, DueDatesAreStoredMonthFirstOnADayFirstWorkstation) {
  test::DayFirstWorkstation dayFirst;
  MaxSite f({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  f.p().MonthFirst = false;
  f.Edit(kInHouse, [&](frmMax& w) {
    EXPECT_EQ(w.Text9.Text(), "14/03/2025");
    EXPECT_EQ(w.Label28.Caption(), "14/03/2025");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kInHouse, "DueOn, ScheduleDate"), "03/14/2025|03/12/2025");
}

TEST(ZoomSave, QuietModeSavesWithoutAMessage) {
  MaxSite f;
  f.settings().QuietMode = true;
  f.Edit(kInHouse, [&](frmMax& w) {
    w.Text12.SetText("3");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kInHouse, "EstTime"), "180");
  EXPECT_EQ(f.calls, (Strings{"unload mi"}));
}

TEST(ZoomSave, EachCheckRefusesWithItsMessageAndFocus) {
  struct Check {
    ui::Label frmMax::*tab;
    std::function<void(frmMax&)> edit;
    const char* message;
    const char* title;
    const char* focus;
  };
  const Check checks[] = {
      {&frmMax::Label32, [](frmMax& w) { w.Text4.SetText("-1"); }, "Invalid value-- must be >= 0",
       "Invalid Value", "Text4"},
      {&frmMax::Label32,
       [](frmMax& w) {
         w.Text4.SetText("-1");
         w.Text5.SetText("-5");
       },
       "Invalid value-- must be >= 0", "Invalid Value", "Text5"},
      {&frmMax::Label32, [](frmMax& w) { w.Text5.SetText("60"); },
       "Worked MINUTES cannot exceed 59. Please adjust value.", "Invalid Value", "Text5"},
      {&frmMax::Label32, [](frmMax& w) { w.Text11.SetText("-2"); }, "Invalid value-- must be >= 0",
       "Invalid Value", "Text11"},
      {&frmMax::Label32, [](frmMax& w) { w.Text10.SetText("75"); },
       "Downtime MINUTES cannot exceed 59. Please adjust value.", "Invalid Value", "Text10"},
      {&frmMax::Label32, [](frmMax& w) { w.Text13.SetText("-1"); }, "Invalid value-- must be >= 0",
       "Invalid Value", "Text13"},
      {&frmMax::Label32, [](frmMax& w) { w.Text13.SetText("60"); },
       "Estimate MINUTES cannot exceed 59. Please adjust value.", "Invalid Value", "Text13"},
      {&frmMax::Label13, [](frmMax& w) { w.Text6.SetText("-1"); },
       "Staff QUANTITY cannot be less than zero.", "Invalid Value", "Text6"},
      {&frmMax::Label13,
       [](frmMax& w) {
         w.Combo1.SetText(" ");
         w.Combo4.SetText("");
       },
       "You must assign this work order to an individual or class.", "Missing Field", "Combo1"},
      {&frmMax::Label32,
       [](frmMax& w) {
         w.Label35.SetCaption("project");
         w.Combo3.SetListIndex(-1);
       },
       "You must select a PROJECT NAME since your task type is set to PROJECT.", "Missing Field",
       "Combo3"},
  };
  MaxSite f;
  const std::string before = f.Row(kInHouse, "*");
  for (const Check& c : checks) {
    SCOPED_TRACE(c.message);
    f.Edit(kInHouse, [&](frmMax& w) {
      Click(w.*c.tab);
      c.edit(w);
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command21);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, c.title);
      ASSERT_TRUE(w.ActiveControl());
      EXPECT_EQ(w.ActiveControl()->Name(), c.focus);
      EXPECT_TRUE(w.Visible());
    });
  }
  EXPECT_EQ(f.Row(kInHouse, "*"), before);
}

TEST(ZoomSave, AFailingWriteLeavesTheRowAsItWas) {
  MaxSite f;
  f.p().RetryLimit = 3;
  const std::string before = f.Row(kInHouse, "*");
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE OF PerComp ON OpenWO "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.Edit(kInHouse, [&](frmMax& w) {
    w.Text1.SetText("It's new.");
    w.Text12.SetText("2");
    f.driver.ExpectMsgBox("PV122: Update Failure");
    Click(w.Command21);
    // Still open in edit mode with the user's values.
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Text1.Text(), "It`s new.");
    EXPECT_TRUE(w.Command21.Enabled());
  });
  EXPECT_EQ(f.Row(kInHouse, "*"), before);
  const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
  EXPECT_EQ(box.Prompt.substr(0, 26), "Could not update database.");
  EXPECT_EQ(f.site.HostLogText().find("PV122"), std::string::npos);
}

TEST(ZoomSave, AnOrderRemovedByAnotherUserIsNeverReportedSaved) {
  MaxSite f;
  // Before the save: check 10.
  f.Edit(kInHouse, [&](frmMax& w) {
    test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kInHouse});
    f.driver.ExpectMsgBox(
        "Another user has already closed this work order. Cannot update work order.");
    Click(w.Command21);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
  });
  EXPECT_EQ(f.Row(kInHouse, "WONum"), "(none)");

  // During the save, after check 10: the update finds no row.
  workorders::SetBeforeOrderWrite(
      [&] { test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kGenerated}); });
  f.Zoom(kGenerated, [&](frmMax& w) {
    Click(w.Command11);
    f.driver.ExpectMsgBox(
        "Another user has already closed this work order. Cannot update work order.");
    Click(w.Command21);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
  });
  workorders::SetBeforeOrderWrite(nullptr);
  EXPECT_EQ(f.Row(kGenerated, "WONum"), "(none)");
  EXPECT_EQ(std::count(f.calls.begin(), f.calls.end(), "box Work Order updated successfully."), 0);
}

// Work logged from the zoom before its edit is this workstation's own: the
// zoom's texts and times after the log are what the save compares with.
TEST(ZoomSave, WorkLoggedFromTheZoomIsNoOtherUsersChange) {
  MaxSite f;
  activity::Install(f.p());  // the real activity log, not the recorded hook
  f.Zoom(kInHouse, [&](frmMax& w) {
    f.driver.OnModalOnce<frmLog>([&](frmLog& log) {
      log.txtWorkTrail.SetText("Re-seated the guard.");
      log.Text4.SetText("0");
      log.Text5.SetText("30");
      Click(log.cmdSave);
    });
    Click(w.Command2);
    Click(w.Command11);
    Pick(w.Combo2, "(2) HIGH");
    Click(w.Command21);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
  EXPECT_EQ(f.Row(kInHouse, "Priority"), "(2) HIGH");
  EXPECT_NE(f.Row(kInHouse, "AuditTrail").find("Re-seated the guard."), std::string::npos);
}

TEST(ZoomSave, AContractedOrderWhoseTaskIsGoneSavesAndKeepsItsRate) {
  MaxSite f;
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TaskNum = '777777' WHERE WONum = ?",
             {kContracted});
  f.Edit(kContracted, [&](frmMax& w) {
    w.Text12.SetText("4");
    Click(w.Command21);
  });
  EXPECT_EQ(f.Row(kContracted, "EstTime, RateHR"), "240|80.00");
  EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
}

}  // namespace
}  // namespace max_test
