// The zoom window's commands and links on the demo site: each guard's
// message, the presets handed to the close window and the activity log,
// skip and delete, the date pickers and popups, the routine, task, item and
// history links, the editors of the edit mode with the requester dialog,
// the key rules, the tabs, the activity logs and the reminder.
#include <gtest/gtest.h>

#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/frmSelType.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/rights.h"
#include "host/host_calendar.h"
#include "host/host_library.h"
#include "max_site.h"
#include "workorders/frmEditUser.h"
#include "workorders/frmORMsg.h"

namespace max_test {
namespace {

// The shared start of the removed-order messages. Each row of the table below supplies the rest,
// and the blank at the end separates the two sentences.
const char* kRemoved = "Another user has already closed this work order. ";

// Goes through the commands twice: on an order on hold, and on an order whose row disappears while
// its window is open. In both passes each click must end in its own message and go no further.
TEST(ZoomCommands, EachGuardStopsItsCommand) {
  struct Guarded {
    // A pointer to member lets the table exist before any window does. Each Zoom then applies it
    // to its own window with `w.*`.
    ui::CommandButton frmMax::*button;
    const char* removed;
    const char* onHold;  // nullptr: no on-hold guard
  } commands[] = {
      {&frmMax::Command13, "Cannot view attachments.", nullptr},
      {&frmMax::Command14, "Cannot view tools/parts.", nullptr},
      {&frmMax::Command18, "Cannot update work order.",
       "This work order is currently marked as HOLD and cannot be closed."},
      {&frmMax::Command19, "Cannot skip work order.",
       "You cannot skip a work order that is on-hold."},
      {&frmMax::Command8, "Cannot delete work order.",
       "You cannot delete a work order that is on-hold."},
      {&frmMax::Command2, "Cannot log work against this work order.",
       "You cannot log work against a work order that is on-hold."},
  };
  MaxSite f;
  f.Zoom(kOnHold, [&](frmMax& w) {
    for (const Guarded& c : commands) {
      // Attachments and tools have no on-hold message in the table, so the first pass leaves them
      // out.
      if (!c.onHold) continue;
      f.driver.ExpectMsgBox(c.onHold);
      (w.*c.button).Fire((w.*c.button).Click);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid State");
    }
  });
  f.Zoom(kInHouse, [&](frmMax& w) {
    // The row is deleted after the window has loaded it. The commands must therefore look at the
    // table again when clicked and not trust what the window shows.
    test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kInHouse});
    for (const Guarded& c : commands) {
      f.driver.ExpectMsgBox(std::string(kRemoved) + c.removed);
      Click(w.*c.button);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
    }
  });
  // No window of a later subsystem was reached.
  EXPECT_EQ(f.calls, (Strings{"unload close", "unload mi", "unload close", "unload mi"}));
}

TEST(ZoomCommands, MultiItemOrdersRefusePartsAndClosingWithoutLogs) {
  MaxSite f;
  f.Zoom(kMulti, [&](frmMax& w) {
    f.driver.ExpectMsgBox("Currently, tools & parts cannot be added to a multi-item work order.");
    Click(w.Command14);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Disabled Feature");
    // A multi-item order is closed through a log over its items. With individual logging off that
    // way is not available, so the window tells the user to delete the order instead.
    f.settings().IndLogging = false;
    f.driver.ExpectMsgBox(
        "Your system is not utilizing the Individual Activity Log Recording "
        "option. Any multi-item task work order generated cannot be closed. You "
        "must delete this work order.");
    Click(w.Command18);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Closure Option");
  });
}

// Checks what the zoom window hands to the close window and to the activity log, first for a
// single-item order and then for a multi-item one, where the same two buttons fill the log presets
// differently.
TEST(ZoomCommands, CloseAndLogPresetsReachTheirWindows) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    // The hooks only record and do not close anything, so one zoom can run both commands.
    Click(w.Command18);
    Click(w.Command2);
  });
  // Command18 drops an open log window before it asks for the close window, which is why "unload
  // log" stands ahead of "close 009001".
  EXPECT_EQ(f.calls,
            (Strings{"unload close", "unload log", "close 009001", "log 009001", "unload mi"}));
  const core::CloseWOPresets& c = f.closePresets;
  EXPECT_EQ(c.Label9, kInHouse);
  EXPECT_EQ(c.Label27, "03/14/2025");
  // The captions are minutes split into hours and minutes: 60 gives "1 HOUR 0 MINUTES", 90 gives
  // "1 HOUR 30 MINUTES" and 15 gives "0 HOURS 15 MINUTES". The percentage sets the 90 minutes
  // against the 60, which makes 150%.
  EXPECT_EQ(c.Label36, "1 HOUR 0 MINUTES");
  EXPECT_EQ(c.Label48, "1 HOUR 30 MINUTES");
  EXPECT_EQ(c.Label52, "0 HOURS 15 MINUTES");
  EXPECT_EQ(c.Label17, "150%");
  EXPECT_EQ(c.Text3, "Started.");
  EXPECT_FALSE(c.noLogHistory);
  // The same three times again as plain minutes, in the order 90, 15 and 60.
  EXPECT_EQ(c.Label23 + "|" + c.Label24 + "|" + c.Label25, "90|15|60");
  EXPECT_EQ(c.Label19, "N/A");
  EXPECT_EQ(c.Label12, "0.00");
  EXPECT_EQ(c.Label21, "EQUIPMENT");
  EXPECT_EQ(c.Label22, "P2L3-PRESS-03 : STAMPING PRESS 03 - ARLEN PRESSWORKS");
  // The zoom window leaves the task type unset. The main window's pane does fill it when it closes
  // an order.
  EXPECT_FALSE(c.lblTaskType);
  const core::LogPresets& l = f.logPresets;
  EXPECT_EQ(l.Label21, "EQUIPMENT");
  EXPECT_EQ(l.Label22, "P2L3-PRESS-03 : STAMPING PRESS 03 - ARLEN PRESSWORKS");
  EXPECT_FALSE(l.multiItem);
  EXPECT_EQ(l.workTrailWidth, 10575);
  EXPECT_FALSE(l.closeOrder);

  // A multi-item order is closed through a log over its items.
  f.calls.clear();
  f.Zoom(kMulti, [&](frmMax& w) { Click(w.Command18); });
  // No "close" entry may appear: for this order Command18 leads to the log window, and
  // `closeOrder` in the presets carries the wish to close.
  EXPECT_EQ(f.calls, (Strings{"unload close", "log 009003", "unload mi"}));
  // This refers to the same object as `l` above, so from here on `l` shows the multi-item values
  // too.
  const core::LogPresets& m = f.logPresets;
  EXPECT_TRUE(m.closeOrder && m.multiItem && m.itemBold);
  EXPECT_EQ(m.workTrailWidth, 6600);
  EXPECT_FALSE(m.keepVisible || m.keepVisibleEnabled);
  EXPECT_EQ(m.Label22, "MULTIPLE ITEM TASK");
  EXPECT_EQ(m.lblTaskType, "CORRECTIVE");
  EXPECT_EQ(m.closePictureLeft, 7720);
  EXPECT_EQ(m.closePictureTop, 340);
  EXPECT_EQ(m.bannerLeft, 7715);
  // Its log keeps the window visible after saving.
  f.Zoom(kMulti, [&](frmMax& w) { Click(w.Command2); });
  // The order is the same as before, but Command2 asks for a plain log: `closeOrder` is off and
  // `keepVisible` is on, the reverse of closing through the log.
  EXPECT_TRUE(f.logPresets.multiItem && f.logPresets.keepVisible && !f.logPresets.closeOrder);
}

TEST(ZoomCommands, SkipAndDeleteGoToTheirDialogsAndTheQueueTakesTheFocus) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Command8);
    Click(w.Command19);
    // The default hooks only record, like dialogs the user cancelled, so the window must still be
    // open after both clicks.
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.calls, (Strings{"unload close", "delete 009001", "skip 009001", "unload mi"}));
  // A confirmed skip unloads the window; the queue row keeps the focus.
  f.p().Get<core::CloseWindowHooks>().skipWO = [&](const std::string&) {
    // The hook unloads the window from inside its own click handler. The body of the zoom below
    // therefore does not touch `w` after the click.
    f.p().Slot<frmMax>().Unload();
  };
  f.Zoom(kInHouse, [&](frmMax& w) {
    // Moves the cell away from column 0, so that finding it there afterwards shows that the
    // command put the focus back.
    f.main().MF1.SetCol(2);
    Click(w.Command19);
  });
  EXPECT_FALSE(f.p().Visible<frmMax>());
  EXPECT_EQ(f.main().MF1.Col(), 0);
  // Columns 0 to 3 are selected, with the current cell at the left end.
  EXPECT_EQ(f.main().MF1.ColSel(), 3);
}

TEST(ZoomCommands, DatePickersTakeTheCalendarsAnswer) {
  MaxSite f;
  f.Edit(kInHouse, [&](frmMax& w) {
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      // The calendar receives the date without leading zeros, 3/14/2025, and its answer 3/20/2025
      // must come back as 03/20/2025.
      EXPECT_EQ(c.txtDate.Text(), "3/14/2025");
      c.txtDate.SetText("3/20/2025");
      Click(c.cmdOK);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Label28.Caption(), "03/20/2025");
    // The label and the text box hold the same date and must change together, whether a date is
    // picked or cleared.
    EXPECT_EQ(w.Text9.Text(), "03/20/2025");
    // Cancelled: nothing changes. The label runs the picker in edit mode.
    f.driver.OnModalOnce<host::HostCalendarForm>(
        [](host::HostCalendarForm& c) { Click(c.cmdCancel); });
    Click(w.Label28);
    EXPECT_EQ(w.Text9.Text(), "03/20/2025");
    // The schedule date, then "Clear date" from the right button.
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "3/12/2025");
      c.txtDate.SetText("4/1/2025");
      Click(c.cmdOK);
    });
    Click(w.Command4);
    EXPECT_EQ(w.Label50.Caption() + " " + w.Text14.Text(), "04/01/2025 04/01/2025");
    f.driver.ExpectPopup("Clear date");
    Click(w.Command4, ui::vbRightButton);
    // The two texts are joined without a separator, so the result is empty only if both are.
    EXPECT_EQ(w.Label50.Caption() + w.Text14.Text(), "");
    Click(w.Command21);
  });
  // A cleared date is stored as Null and not as an empty text. The database engine answers a true
  // comparison with -1.
  EXPECT_EQ(f.Row(kInHouse, "DueOn, ScheduleDate Is Null"), "03/20/2025|-1");

  // A calendar that fails is reported by each picker's code.
  class BrokenCalendar : public host::HostLibraryStandIn {
   public:
    using HostLibraryStandIn::HostLibraryStandIn;
    // Throws in place of opening a calendar, so each picker has to handle a failing library call
    // by itself.
    std::string qLoadCal(int) override { throw vb::Error(438); }
  };
  // The program creates its library through this factory, so the edit below works with the failing
  // calendar.
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<BrokenCalendar>(f.site.sharedProfile(), &f.driver);
  });
  f.p().RetryLimit = 1;
  f.Edit(kInHouse, [&](frmMax& w) {
    // Both pickers fail in the same way, and the code in front of the message tells them apart:
    // PV164 for the due date, PV349 for the schedule date.
    f.driver.ExpectMsgBox("PV164 : DLL Call Failure");
    Click(w.Command29);
    f.driver.ExpectMsgBox("PV349 : DLL Call Failure");
    Click(w.Command4);
    // The failed call leaves the date saved by the first edit in place.
    EXPECT_EQ(w.Label28.Caption(), "03/20/2025");
  });
}

TEST(ZoomCommands, DateLinksOpenThePopupWithTheirCaptionsAndDays) {
  MaxSite f;
  // Puts the schedule date before the site's day, 03/10/2025, so its popup has to count days over
  // schedule.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET ScheduleDate = '03/07/2025' WHERE WONum = ?",
             {kInHouse});
  struct Popup {
    ui::Label frmMax::*label;
    const char* date;
    const char* caption;
    const char* days;
    const char* count;
    const char* weekday;
    int left;
  } popups[] = {
      {&frmMax::Label23, "03/03/2025", "Generated on:", "Days ago:", "7", "Monday", 7150},
      {&frmMax::Label28, "03/14/2025", "Due Date:", "Days until due:", "4", "Friday", 3000},
      {&frmMax::Label50, "03/07/2025", "Schedule Date:", "Days over schedule:", "3", "Friday",
       4900},
  };
  // In the zoom (Edit enabled) even the schedule date only shows its popup.
  f.Zoom(kInHouse, [&](frmMax& w) {
    for (const Popup& c : popups) {
      SCOPED_TRACE(c.caption);
      f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
        EXPECT_EQ(d.lblDueDate.Caption(), c.date);
        EXPECT_EQ(d.lblDate.Caption(), c.caption);
        EXPECT_EQ(d.lblDUD.Caption(), c.days);
        EXPECT_EQ(d.lblDaysUntilDue.Caption(), c.count);
        EXPECT_EQ(d.lblDayofWeek.Caption(), c.weekday);
        EXPECT_EQ(d.Text1.Text(), c.date);
        // The popup is placed relative to the zoom window. The left offset differs by label, while
        // the top offset of 1850 is shared by the three.
        EXPECT_EQ(d.Left(), w.Left() + c.left);
        EXPECT_EQ(d.Top(), w.Top() + 1850);
        ui::Unload(d);
      });
      Click(w.*c.label);
    }
    // A request has no last performed date: its popup counts no days.
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
      EXPECT_EQ(d.lblDate.Caption(), "Closed on:");
      EXPECT_EQ(d.lblDaysUntilDue.Caption(), "0");
      ui::Unload(d);
    });
    Click(w.Label45);
  });
  // A past due date, and a cleared or missing history, which opens nothing.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET DueOn = '03/05/2025' WHERE WONum = ?", {kInHouse});
  f.Zoom(kInHouse, [&](frmMax& w) {
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
      EXPECT_EQ(d.lblDUD.Caption(), "Days past due:");
      EXPECT_EQ(d.lblDaysUntilDue.Caption(), "5");
      ui::Unload(d);
    });
    Click(w.Label28);
    // No handler is set for this click or for the one on the empty schedule date, because neither
    // may open a popup.
    w.Label45.SetCaption("No History");
    Click(w.Label45);
    w.Label50.SetCaption("");
    Click(w.Label50);
  });
}

// Clicks the same links under different modes and rights, then compares the whole sequence of
// opened windows at the end. A link that wrongly opens or stays shut shifts the list.
TEST(ZoomCommands, RoutineTaskItemAndHistoryLinks) {
  MaxSite f;
  f.Zoom(kGenerated, [&](frmMax& w) {
    Click(w.Label16);
    Click(w.Label24);
    Click(w.Picture12);
    // For an order with a single item, Command1 answers with a message box that names the item. A
    // multi-item order opens its associations instead.
    f.driver.ExpectMsgBox("Equipment Item");
    Click(w.Command1);
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("P2L3-PRESS-03"), std::string::npos);
  });
  f.Edit(kGenerated, [&](frmMax& w) {
    Click(w.Label16);
    Click(w.Label24);
  });
  // Regular accounts save a task with right 3 only; DISABLELINX closes both
  // links to them.
  f.Access("1", {7});
  // The account holds right 7 but not 3, so in edit mode the task opens as "view", where the edit
  // before it gave "save".
  f.Edit(kGenerated, [&](frmMax& w) { Click(w.Label24); });
  // With this box checked, the two clicks of the next edit must add nothing to the list.
  f.p().Get<core::OptionStore>().SetChecked(core::kBoxNoTaskLinks, true);
  f.Edit(kGenerated, [&](frmMax& w) {
    Click(w.Label16);
    Click(w.Label24);
  });
  // A multi-item order's item shows its associations.
  f.Access("2");
  f.Zoom(kMulti, [&](frmMax& w) {
    Click(w.Command1);
    Click(w.Label26);
  });
  // The first three come from the zoom and the next two from the edit. "task 000003 view" follows
  // from the account without right 3, and the two associations from Command1 and Label26 of the
  // multi-item order.
  const Strings links = {
      "routine 000084 read-only", "task 000003 view",   "history EQUIPMENT P2L3-PRESS-03",
      "routine 000084 zoom",      "task 000003 save",   "task 000003 view",
      "associations 000147",      "associations 000147"};
  Strings opened;
  for (const std::string& c : f.calls)
    if (c.rfind("unload", 0) != 0) opened.push_back(c);
  EXPECT_EQ(opened, links);
}

TEST(ZoomCommands, EditorsOfTheEditMode) {
  MaxSite f;
  f.Edit(kInHouse, [&](frmMax& w) {
    Click(w.picTitleEdit);
    EXPECT_EQ(w.Label22.Caption(), "NEW DESCRIPTION");
    f.driver.OnModalOnce<frmSelType>([&](frmSelType& t) {
      // The dialog hands its answer over through the shared Pickers record, so both fields must be
      // set before it unloads. The blank after "INSPECTION" checks that the window trims the
      // value.
      core::Pickers& a = f.p().Get<core::Pickers>();
      a.SelOK = "x";
      a.SelValue = "INSPECTION ";
      ui::Unload(t);
    });
    Click(w.picTypeEdit);
    EXPECT_EQ(w.Label35.Caption(), "INSPECTION");

    // The requester dialog lists the assignees and the requester.
    w.Label41.SetCaption("PAT O'BRIEN");
    f.driver.OnModalOnce<frmEditUser>([&](frmEditUser& e) {
      EXPECT_EQ(e.Caption(), "Request Information");
      EXPECT_EQ(e.Combo11.ListCount(), w.Combo4.ListCount() + 1);
      EXPECT_EQ(e.Combo11.List(e.Combo11.ListCount() - 1), "PAT O'BRIEN");
      EXPECT_EQ(e.Text5.Text(), "X214");
      e.Combo11.SetText("");
      Click(e.Command3);  // an empty requester stays
      EXPECT_TRUE(e.Visible());
      // Letters turn into capitals, while the apostrophe and the bar are dropped: "pat o'neil|"
      // becomes "PAT ONEIL".
      Type(e.Combo11, "pat o'neil|\n");
      EXPECT_EQ(e.Combo11.Text(), "PAT ONEIL");
      // Four backspaces remove "X214" before the new text. The Enter at the end closes the dialog,
      // as no other step here does.
      Type(e.Text5, "\b\b\b\bext 5'\n");
    });
    Click(w.Picture20);
    EXPECT_EQ(w.Label41.Caption(), "PAT ONEIL");
    EXPECT_EQ(w.Label43.Caption(), "EXT 5");
    Click(w.Command21);
  });
  EXPECT_EQ(f.calls.at(0), "describe RE-SEAT THE PRESS GUARD");
  // The four fields reach the table through the click on Command21. Until then the dialogs have
  // changed only the window's captions.
  EXPECT_EQ(f.Row(kInHouse, "TaskDesc, TaskType, ReqBy, ReqExt"),
            "NEW DESCRIPTION|INSPECTION|PAT ONEIL|EXT 5");
}

// Types into the fields key by key, because the rules work on single keystrokes: a refused key
// leaves the text as it was, with no message.
TEST(ZoomCommands, KeyRulesOfTheTimesAndResponsibility) {
  MaxSite f;
  f.settings().IndLogging = false;
  f.Edit(kInHouse, [&](frmMax& w) {
    Click(w.Label32);
    Type(w.Text4, "1a2");
    EXPECT_EQ(w.Text4.Text(), "12");
    // A minutes field takes a second digit only after one up to 5.
    Type(w.Text5, "\b63");
    EXPECT_EQ(w.Text5.Text(), "6");
    Type(w.Text10, "\b\b59");
    EXPECT_EQ(w.Text10.Text(), "59");
    // Checking the box copies the work time into the second pair of fields, so 12 hours and 6
    // minutes replace the 59 typed before.
    Click(w.Check1);
    EXPECT_EQ(w.Text11.Text() + ":" + w.Text10.Text(), "12:6");
    Click(w.Label10);
    Type(w.Text1, "|a|");
    EXPECT_EQ(w.Text1.Text(), "Loosen the guard bolts.a");

    Click(w.Label13);
    // The assignee is a choice for in-house work; a class clears it.
    Type(w.Combo4, "x");
    EXPECT_EQ(w.Combo4.Text(), "FELIX MARSH");
    Pick(w.Combo1, "ELECTRICIAN");
    // The cleared box holds one blank, not an empty text. Comparing it with "" would fail.
    EXPECT_EQ(w.Combo4.Text(), " ");
    Type(w.Text6, "\b3");
    EXPECT_EQ(w.Text6.Text(), "3");
    // Assignee and class exclude each other. Picking a person clears the class and sets the head
    // count back from 3 to 1, and the 7 typed next is refused.
    Pick(w.Combo4, "SAMUEL FISCHER");
    EXPECT_EQ(w.Combo1.Text(), " ");
    EXPECT_EQ(w.Text6.Text(), "1");
    Type(w.Text6, "7");
    EXPECT_EQ(w.Text6.Text(), "1");
    // Contracted: the contractors, a typed contractor in capitals.
    Click(w.Check2);
    EXPECT_EQ(w.Label6.Caption(), "Contractor:");
    EXPECT_FALSE(w.Combo1.Enabled());
    EXPECT_TRUE(w.Text6.Locked());
    EXPECT_NE(w.Combo4.FindExact("CLEARFLOW HVAC"), -1);
    // For contracted work the same box accepts typed text, where the "x" typed for in-house work
    // was ignored. Capitals and the dropped characters follow the rule of the requester dialog.
    Type(w.Combo4, "o'k|");
    EXPECT_EQ(w.Combo4.Text(), "OK");
    // The second click takes everything back: the caption, the class box and the list of
    // assignees.
    Click(w.Check2);
    EXPECT_EQ(w.Label6.Caption(), "Assigned To:");
    EXPECT_TRUE(w.Combo1.Enabled());
    EXPECT_NE(w.Combo4.FindExact("SAMUEL FISCHER"), -1);
  });
}

TEST(ZoomCommands, TabsTextZoomsAndCategories) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Picture26);
    EXPECT_TRUE(w.Picture25.Visible());
    EXPECT_FALSE(w.Picture23.Visible());
    // Comparing handles shows that the selected tab carries the very picture of picLight, and the
    // other tab that of picNoLight.
    EXPECT_EQ(w.Picture26.GetPicture().Handle(), w.picLight.GetPicture().Handle());
    EXPECT_EQ(w.Picture27.GetPicture().Handle(), w.picNoLight.GetPicture().Handle());
    f.driver.OnModalOnce<frmDataZoom>([](frmDataZoom& z) {
      EXPECT_EQ(z.Text1.Text(), "Started.");
      ui::Unload(z);
    });
    Click(w.Label31);
    f.driver.OnModalOnce<frmDataZoom>([](frmDataZoom& z) {
      EXPECT_EQ(z.Text1.Text(), "X214");
      ui::Unload(z);
    });
    Click(w.Label42);
  });
  // The categories open read-only from the zoom, to change in edit mode.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET RtOR = '0', rCat1 = 'RIVERSIDE' WHERE WONum = ?",
             {kInHouse});
  for (bool edit : {false, true}) {
    auto open = [&](frmMax& w) {
      // ASSERT leaves only this lambda and not the whole test. The second mode still runs after a
      // failure in the first.
      ASSERT_TRUE(w.picOR.Visible());
      f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& o) {
        // Command21 of the dialog shows in edit mode only, which is what keeps the categories
        // read-only from the zoom.
        EXPECT_EQ(o.Command21.Visible(), edit);
        ui::Unload(o);
      });
      ui::testing::DblClick(w.picOR);
    };
    edit ? f.Edit(kInHouse, open) : f.Zoom(kInHouse, open);
  }
}

// Opens the logs from the zoom, from the edit mode and under the lock option. The mode is 0 from
// the zoom and 1 from the edit, and `hideEditDelete` tells whether logs may be changed.
TEST(ZoomCommands, ActivityLogsOpenByRightsAndRefreshTheTimes) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Label11);
    f.driver.ExpectMsgBox("No activity logs exist.");
    Click(w.picAuditHist);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Records");
  });
  test::Add(f.site, test::Ind_Audit{.WONum = kInHouse,
                                    .AccountID = "1001",
                                    .LogDate = "03/07/2025 09:00:00 AM",
                                    .CmpMin = "90",
                                    .Downtime = "15",
                                    .AuditTrail = "Guard off."});
  // The log window saves a log meanwhile.
  f.p().Get<workorders::MaxHooks>().showActivityHistory =
      [&](const workorders::ActivityHistoryOpening& o) {
        f.calls.push_back(std::string("activity ") + (o.hideEditDelete ? "view" : "edit") +
                          " mode " + o.lblMode);
        test::Exec(f.site.qtasks(),
                   "UPDATE OpenWO SET CmpMin = '125', AuditTrail = 'Guard refitted.' "
                   "WHERE WONum = ?",
                   {kInHouse});
      };
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Label11);
    Click(w.picAuditHist);
    EXPECT_EQ(w.Text3.Text(), "Guard refitted.");
    // 125 minutes split into 2 hours and 5 minutes; the minutes are not padded to "05".
    EXPECT_EQ(w.Text4.Text() + ":" + w.Text5.Text(), "2:5");
    // 125 minutes against the estimated 60 are 208.3 percent, shown as 208.
    EXPECT_EQ(w.Label30.Caption(), " 208% ");
    EXPECT_EQ(w.Label30.BackColor(), ui::RGB(200, 0, 0));
    // Alt+K opens them too.
    PressKey(w, ui::vbKeyK, ui::vbAltMask);
  });
  f.Edit(kInHouse, [&](frmMax& w) {
    Click(w.Label11);
    Click(w.picAuditHist);
  });
  // AUDITLOCK keeps a regular account's logs to look at (unless the user
  // may override, as the demo's manager may).
  f.p().Get<core::OptionStore>().SetChecked(core::kBoxLockLogsInEdit, true);
  f.Access("1", {7});
  f.p().UserInfo.FullName = "Felix Marsh";
  f.Edit(kInHouse, [&](frmMax& w) {
    Click(w.Label11);
    Click(w.picAuditHist);
  });
  Strings opened;
  for (const std::string& c : f.calls)
    if (c.rfind("activity", 0) == 0) opened.push_back(c);
  // Two views from the zoom, one by click and one by Alt+K, then the edit, and last the view that
  // the lock forces on the regular account.
  EXPECT_EQ(opened, (Strings{"activity view mode 0", "activity view mode 0", "activity edit mode 1",
                             "activity view mode 1"}));
}

// The host library's reminder calls, recorded.
class RecordingLibrary : public host::HostLibraryStandIn {
 public:
  // The list belongs to the test and is held by reference, since the program creates this object
  // through a factory and the test has no handle on it.
  RecordingLibrary(std::shared_ptr<const host::HostProfile> profile, ui::Driver* driver,
                   Strings& calls)
      : HostLibraryStandIn(std::move(profile), driver), calls_(calls) {}
  void DetUser(const std::string& name, const std::string& mail, const std::string& title,
               const std::string& acct) override {
    calls_.push_back("DetUser " + name + "|" + mail + "|" + title + "|" + acct);
  }
  void RemCreate(const std::string& folder, const std::string& name, const std::string& created,
                 const std::string& remind, const std::string& note, int style,
                 const std::string& source, const std::string& ref, const std::string& acct,
                 const std::string& folder2) override {
    // Joins the ten arguments with bars, so an empty one shows as two bars in a row and a swapped
    // pair would be noticed.
    calls_.push_back("RemCreate " + folder + "|" + name + "|" + created + "|" + remind + "|" +
                     note + "|" + std::to_string(style) + "|" + source + "|" + ref + "|" + acct +
                     "|" + folder2);
  }

 private:
  Strings& calls_;
};

TEST(ZoomCommands, TheReminder) {
  MaxSite f;
  Strings library;
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<RecordingLibrary>(f.site.sharedProfile(), &f.driver, library);
  });
  f.p().UserInfo.EMailAddr = "lukas@example.org";
  f.p().UserInfo.JobTitle = "MAINTENANCE MANAGER";
  // Three days after 03/10/2025 gives the reminder date 03/13/2025 expected below.
  f.p().Flags.ReminderDays = "3";
  f.p().Flags.CalStyle = 1;
  f.p().Paths.HostFolder2 = "/host/two";
  // An order number with a suffix, 009007-1, must reach the reminder whole.
  f.Zoom(kLongNumber, [&](frmMax& w) {
    Click(w.cmdReminder);
    f.p().Flags.RemindersOff = 1;
    f.driver.ExpectMsgBox(
        "Reminder creation has been disabled.\r\nContact your administrator for "
        "details.");
    Click(w.cmdReminder);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Inactive Feature");
    f.p().Flags.RemindersOff = 0;
    // Reminders are switched on again first, so the refusal can come only from the access level.
    f.Access("0");
    f.driver.ExpectMsgBox("You are not allowed to create reminders.");
    Click(w.cmdReminder);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Access");
  });
  // One DetUser and one RemCreate stand for three clicks, so the two refused clicks never reached
  // the library. The user's details go ahead of the reminder. The two bars after the date are the
  // empty note, and the 1 behind them is CalStyle.
  EXPECT_EQ(library, (Strings{"DetUser Lukas Castillo|lukas@example.org|MAINTENANCE MANAGER|1001",
                              "RemCreate " + f.p().Paths.UserDbFolder +
                                  "|Lukas Castillo|03/10/2025|03/13/2025||1|PALVERON.CLSMAIN|"
                                  "009007-1|1001|/host/two"}));
}

TEST(ZoomCommands, ClosingTheWindowRefreshesThePaneUnlessApprovalsOpenedIt) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    // Gives the window a picture that differs from the pane's, plants a wrong caption and moves
    // the column. Each must be put right by closing the window, or the checks below fail.
    w.Command13.SetPicture(f.main().picHasAttach.GetPicture());
    f.main().Label9.SetCaption("stale");
    f.main().MF1.SetCol(2);
    PressKey(w, ui::vbKeyEscape);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_EQ(f.main().Label9.Caption(), kInHouse);
  EXPECT_EQ(f.main().MF1.Col(), 0);
  EXPECT_EQ(f.main().MF1.ColSel(), 3);
  EXPECT_EQ(f.main().Command13.GetPicture().Handle(), f.main().picHasAttach.GetPicture().Handle());
  // From here on the hook reports the approvals window as open. Closing the zoom must then leave
  // the pane alone, so the planted "kept" survives.
  f.p().Get<core::ApprovalHooks>().approvalsVisible = [] { return true; };
  f.Zoom(kInHouse, [&](frmMax& w) {
    f.main().Label9.SetCaption("kept");
    Click(w.Command20);
  });
  EXPECT_EQ(f.main().Label9.Caption(), "kept");
}

}  // namespace
}  // namespace max_test
