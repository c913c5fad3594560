// The details panel of a calendar order with its links, and the calendar
// settings window.
#include <gtest/gtest.h>

#include <filesystem>

#include "calendar/frmCalSchedConfig.h"
#include "calendar_site.h"
#include "core/option_store.h"
#include "core/routine_links.h"
#include "workorders/max_hooks.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

// Opens the calendar on a site holding just the test's own orders, double-clicks their bars and
// checks what the details panel and its links show; the second half does the same for the settings
// window and its five stored keys. Bars are reached as lblWODesc[n], counted from 1. A
// double-click reads the order from the database again, so the tests can change or delete a row
// after the draw and see the effect without redrawing. Windows behind the links are replaced by
// hooks that record how they were called. The settings tests compare the stored rows before and
// after a save.
TEST(CalendarDetails, ThePanelOfAnOrder) {
  CalendarSite f;
  core::Settings& s = f.p().Get<core::Settings>();
  // The colour is kept as the decimal text of its RGB value; the priority label must turn it back
  // into a background.
  s.ColorNormal = std::to_string(ui::RGB(255, 255, 255));
  f.Order("000501", "03/12/2026",
          {.RoutNum = "000012",
           .RoutType = "CONTACT",
           .RoutItem = "ACME",
           .WOGenDate = "03/01/2026",
           .PerComp = "25",
           .TaskNum = "000077",
           .TaskDesc = "GREASE",
           .Priority = "NORMAL",
           .Resp = "0",
           .Class = "MECH",
           .StaffQty = "3",
           .WorkInst = "OPEN IT",
           .AuditTrail = "MADE",
           .ReqBy = "system"});
  // Resp "1" makes the panel name the contractor, where "0" on the first order names the class.
  f.Order("000502", "03/12/2026", {.Resp = "1", .Contractor = "ACME SERVICES"});
  f.WithCalendar([&](frmCalSched& w) {
    t::DblClick(w.lblWODesc[1]);
    ASSERT_TRUE(w.picWODetails.Visible());
    EXPECT_EQ(w.lblWONum.Caption(), "000501");
    // The class is followed by the staff quantity in brackets.
    EXPECT_EQ(w.lblAssign.Caption(), "MECH (3)");
    EXPECT_EQ(w.lblAssType.Caption(), "(Class)");
    EXPECT_EQ(w.lblPriority.Caption(), " NORMAL ");
    EXPECT_EQ(w.lblPriority.BackColor(), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.lblPriority.ForeColor(), ui::RGB(0, 0, 0));
    EXPECT_EQ(w.lblDueDate.Caption(), "03/12/2026");
    EXPECT_EQ(w.lblGenDate.Caption(), "03/01/2026");
    // A CONTACT item has no description to show. The same label carries an error text further
    // down, when an equipment item has no record.
    EXPECT_EQ(w.lblDesc.Caption(), "N/A");
    EXPECT_EQ(w.lblPerC.Caption(), "25%");
    EXPECT_EQ(w.txtWorkInst.Text(), "OPEN IT");
    // The picture follows ReqBy, which is "system" on this order.
    EXPECT_EQ(w.Picture22.GetPicture(), core::ProgramPicture(f.p(), core::kPicReqSystem));
    EXPECT_FALSE(w.picFC.Visible());
    EXPECT_TRUE(w.Command17.Visible());
    // Esc closes the panel first.
    t::PressKey(w, ui::vbKeyEscape);
    EXPECT_FALSE(w.picWODetails.Visible());
    // The key must stop at the panel; the calendar behind it stays open.
    EXPECT_TRUE(w.Visible());
    t::DblClick(w.lblWODesc[2]);
    EXPECT_EQ(w.lblAssign.Caption(), "ACME SERVICES");
    EXPECT_EQ(w.lblAssType.Caption(), "(Contractor)");
    // An equipment item without a record.
    test::Exec(f.site.qtasks(),
               "Update OpenWO set RoutType = 'EQUIPMENT', RoutItem = 'NO-SUCH' where WONum = "
               "'000502'");
    t::DblClick(w.lblWODesc[2]);
    EXPECT_EQ(w.lblDesc.Caption(),
              "*Could not obtain description. Check the associated equipment record.");
    EXPECT_EQ(w.lblDesc.ForeColor(), ui::RGB(150, 0, 0));
    // A class without a staff quantity: the class alone.
    for (const char* staff : {"''", "'  '", "NULL"}) {
      // An empty text, blanks and a null all count as no quantity, and none of them may leave
      // empty brackets behind "MECH".
      test::Exec(f.site.qtasks(),
                 std::string("Update OpenWO set Resp = '0', Class = 'MECH', StaffQty = ") + staff +
                     " where WONum = '000502'");
      // The panel is still open from the last pass, so this also checks that an open panel is
      // filled again.
      t::DblClick(w.lblWODesc[2]);
      EXPECT_EQ(w.lblAssign.Caption(), "MECH") << staff;
      EXPECT_EQ(w.lblAssType.Caption(), "(Class)");
    }
  });
}

TEST(CalendarDetails, AnOrderClosedSinceTheDrawHasNoPanel) {
  CalendarSite f;
  f.Order("000501", "03/12/2026");
  f.WithCalendar([&](frmCalSched& w) {
    // Deleted after the draw: the bar is still there to click, but its order is gone.
    test::Exec(f.site.qtasks(), "Delete from OpenWO");
    f.driver.ExpectMsgBox(
        "Work Order information doesn't exist. This work order may have been closed.");
    t::DblClick(w.lblWODesc[1]);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Information");
    EXPECT_FALSE(w.picWODetails.Visible());
    // Printing from the panel finds it gone; the preview option is kept.
    core::OptionStore& o = f.p().Get<core::OptionStore>();
    // Set to true beforehand, so that a failed print that cleared the option would be seen.
    o.SetChecked(core::kBoxNoPrintPreview, true);
    f.driver.ExpectMsgBox("Another user has removed this work order; details cannot be displayed.");
    // The event is fired directly, because the panel that holds the button is not showing.
    w.Command17.Fire(w.Command17.Click);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
    EXPECT_TRUE(o.IsChecked(core::kBoxNoPrintPreview));
  });
}

TEST(CalendarDetails, ForecastOrdersHaveNoLogAndNoPrint) {
  CalendarSite f;
  f.Order("000501", "03/12/2026");
  const std::filesystem::path copy = f.site.dataFolder() / "QWOFORC300.MDB";
  std::filesystem::copy_file(f.site.qtasks(), copy);
  // The copy gets another order number, so its bar cannot be taken for the one of the site's own
  // file.
  test::Exec(copy, "Update OpenWO set WONum = '000901'");
  f.WithCalendar([&](frmCalSched& w) {
    w.CalDataPath = copy.string();
    // The calendar was drawn before the path changed; without this redraw the bar would still be
    // the one from the site's file.
    w.DrawWorkOrderView();
    t::DblClick(w.lblWODesc[1]);
    ASSERT_TRUE(w.picWODetails.Visible());
    EXPECT_TRUE(w.picFC.Visible());
    EXPECT_FALSE(w.Command17.Visible());
    // Both answers are registered before the right click, since the menu and then the message
    // appear inside it.
    f.driver.ExpectPopup("View Activity Log");
    f.driver.ExpectMsgBox("Forecasted work orders do not have an audit history.");
    t::Click(w.lblWODesc[1], ui::vbRightButton);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Forecasted Work Order");
    EXPECT_EQ(w.menWODetail.Caption(), w.lblWODesc[1].Caption());
  });
}

TEST(CalendarDetails, ActivityLogIsViewOnlyOrNoRecords) {
  CalendarSite f;
  f.Order("000501", "03/12/2026");
  std::vector<workorders::ActivityHistoryOpening> opened;
  // The hook stands in for the log window and keeps what it was asked to open.
  f.p().Get<workorders::MaxHooks>().showActivityHistory =
      [&](const workorders::ActivityHistoryOpening& o) { opened.push_back(o); };
  f.WithCalendar([&](frmCalSched& w) {
    t::DblClick(w.lblWODesc[1]);
    f.driver.ExpectMsgBox("No activity logs exist.");
    t::Click(w.Picture14);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Records");
    // Added while the panel is open. The first attempt found no records, the second finds this
    // one, so the lookup is made again at each request.
    Add(f.site, test::Ind_Audit{.WONum = "000501", .AccountID = "ADA", .LogDate = "03/09/2026"});
    f.driver.ExpectPopup("View Activity Log");
    t::Click(w.lblWODesc[1], ui::vbRightButton);
  });
  // One opening means that the attempt without records did not reach the hook. It is an assertion
  // because the first element is read next.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].woNum, "000501");
  EXPECT_TRUE(opened[0].hideEditDelete);
  EXPECT_EQ(opened[0].lblMode, "0");
}

TEST(CalendarDetails, TaskAndRoutineLinksUnderDisabledLinks) {
  struct Case {
    const char* level;
    bool opens;
  };
  for (const Case& c : {Case{"1", false}, Case{"2", true}}) {
    SCOPED_TRACE(c.level);
    CalendarSite f;
    f.p().UserInfo.AccessLevel = c.level;
    // The box blocks the task link for level "1" but not for an administrator, which is the
    // difference between the two cases.
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxNoTaskLinks, true);
    f.Order("000501", "03/12/2026", {.RoutNum = "000012", .TaskNum = "000077"});
    Strings opened;
    // The second argument tells whether the task may be saved. The calendar passes false even for
    // an administrator, hence "view" in the expected text.
    f.p().Get<workorders::MaxHooks>().showTask = [&](const std::string& task, bool canSave) {
      opened.push_back("task " + task + (canSave ? " save" : " view"));
      return true;
    };
    f.p().Get<core::RoutineOpenerHooks>().openRoutine = [&](const std::string& r,
                                                            core::RoutineCaller caller) {
      // Recorded just when the calendar names itself as the caller, so a wrong caller would show
      // up as a missing entry.
      if (caller == core::RoutineCaller::Calendar) opened.push_back("routine " + r);
    };
    f.WithCalendar([&](frmCalSched& w) {
      t::DblClick(w.lblWODesc[1]);
      t::Click(w.lblTaskNo);
      t::Click(w.lblRoutineNo);
    });
    // The routine opener applies the same guard itself.
    EXPECT_EQ(opened, c.opens ? (Strings{"task 000077 view", "routine 000012"})
                              : (Strings{"routine 000012"}));
  }
}

// --- Settings ---

struct ConfigSite : CalendarSite {
  Strings Keys() {
    // Sorted by name, which fixes the positions: VSDFNT, VSDISP, VSHFNT, VSSEP, VSSTARTV. A later
    // test reads position 2 for the heading font.
    return test::Rows(site.qmparm(),
                      "Select Variable & '=' & [Value] from eKeys where Variable in ('VSSTARTV', "
                      "'VSDISP', 'VSHFNT', 'VSDFNT', 'VSSEP') order by Variable");
  }
  void Open(const std::function<void(frmCalSchedConfig&)>& body) {
    // Unlike WithCalendar, this does not close the window afterwards: the body has to end with a
    // successful save or with Command2.
    driver.OnModalOnce<frmCalSchedConfig>(body);
    calendar::ShowCalSchedConfig(p());
  }
};

TEST(CalendarSettings, SavesTheChoiceInTheFiveKeys) {
  ConfigSite f;
  f.Open([&](frmCalSchedConfig& w) {
    EXPECT_EQ(w.Combo1.ListCount(), 11);
    // The entries are padded to a fixed width, so just the first 13 characters are compared with
    // the text.
    EXPECT_EQ(w.Combo1.List(6).size(), 130u);
    EXPECT_EQ(w.Combo1.List(6).substr(0, 13), "Task # + Item");
    t::Click(w.Option2);
    t::Pick(w.Combo1, 6);
    // The font names stand for sizes: LARGE is stored as 8 and SMALL as 6, while the display
    // choice is stored as its position in the list, here 6.
    t::Pick(w.Combo2, "LARGE");
    t::Pick(w.Combo3, "SMALL");
    t::Click(w.Option5);
    f.driver.ExpectMsgBox("Visual Scheduler settings saved successfully.");
    t::Click(w.Command21);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_EQ(f.Keys(), (Strings{"VSDFNT=6", "VSDISP=6", "VSHFNT=8", "VSSEP=2", "VSSTARTV=1"}));
  const core::Settings& s = f.p().Get<core::Settings>();
  // The settings in memory must follow the save, so that the calendar can use them without a
  // restart.
  EXPECT_EQ(s.VSDisplay, "6");
  EXPECT_EQ(s.VSDataFont, "6");
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
}

TEST(CalendarSettings, AnEmptyListTakesTheFocusAndQuietModeSavesSilently) {
  ConfigSite f;
  // No entry stands for size 12, so the list opens with nothing selected and the save has no value
  // to write for it.
  f.p().Get<core::Settings>().VSHeadFont = "12";  // outside the list: none selected
  f.Open([&](frmCalSchedConfig& w) {
    EXPECT_EQ(w.Combo2.ListIndex(), -1);
    t::Click(w.Command21);
    // The refused save shows no message; it moves the focus to the list that needs a choice and
    // keeps the window open.
    EXPECT_EQ(w.ActiveControl(), &w.Combo2);
    EXPECT_TRUE(w.Visible());
    // Switched on while the window is open, so the save must look at it at the moment of the
    // click.
    f.p().Get<core::Settings>().QuietMode = true;
    t::Pick(w.Combo2, "VERY SMALL");
    t::Click(w.Command21);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.Keys()[2], "VSHFNT=5");
}

TEST(CalendarSettings, AMissingKeyRowWritesNothing) {
  ConfigSite f;
  test::Exec(f.site.qmparm(), "Delete from eKeys where Variable = 'VSSEP'");
  // Read after the row was deleted, so the comparison is between the four rows that remain.
  const Strings before = f.Keys();
  f.Open([&](frmCalSchedConfig& w) {
    t::Click(w.Option2);
    t::Pick(w.Combo2, "LARGE");
    f.driver.ExpectMsgBox("PV381 : Update Failed");
    t::Click(w.Command21);
    // The message has to name the missing key, since the others are present and the user could not
    // tell which one to restore.
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("VSSEP"), std::string::npos);
    EXPECT_TRUE(w.Visible());
    t::Click(w.Command2);
  });
  EXPECT_EQ(f.Keys(), before);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV381 : Update Failed"), std::string::npos);
}

TEST(CalendarSettings, AFailedWriteIsReported) {
  ConfigSite f;
  // Here the rows exist and the database itself refuses the update, a different path from a
  // missing row but with the same message title.
  test::ExecRaw(f.site.qmparm(),
                "CREATE TRIGGER nokeys BEFORE UPDATE ON eKeys BEGIN "
                "SELECT RAISE(ABORT, 'settings locked'); END");
  f.Open([&](frmCalSchedConfig& w) {
    f.driver.ExpectMsgBox("PV381 : Update Failed");
    t::Click(w.Command21);
    // The prompt continues on a new line with an opening bracket, so the general sentence is
    // followed by further detail.
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("Could not update database.\r\n("),
              std::string::npos);
    t::Click(w.Command2);
  });
}

}  // namespace
