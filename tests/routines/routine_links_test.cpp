// Opening the routine window and what it opens: the work-order windows'
// routine links with their guards and the zoom's rights, the Routine
// Manager's and the bypass viewer's openers, and the window's commands (the
// start date, forecast, analyzer, maturity, meter lookup, item details, the
// task window, the history, the last closure, the picture and the parent
// routine's view).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/frmBigLogo.h"
#include "core/frmDateDetail.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "host/host_calendar.h"
#include "host/host_library.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmRoutineView.h"
#include "routines/hooks.h"
#include "routines/routine_openers.h"
#include "routines/routine_site.h"
#include "support/workstations.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "ui/constants.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using core::RoutineCaller;
using ui::testing::Click;
using Strings = std::vector<std::string>;

// Routine 000070 (day task, FAN-3, last closed 3 April 2024), meter routine
// 000071 and contact routine 000072.
struct LinkSite : test::RoutineItemsSite {
  // Adds three routines that differ in what the window can show: 000070 has a start date and a
  // closed order, 000071 a meter and no history, and 000072 a parent routine, 000070, through
  // CascRoutine. Tests rely on these exact values.
  explicit LinkSite(test::SiteOptions options = {}) : RoutineItemsSite(options) {
    Add(site, test::rTasks{.RoutNum = "000070",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "FAN-3",
                           .RoutStart = "03/15/2024",
                           .TaskNum = "000001"});
    Add(site, test::rTasks{.RoutNum = "000071",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "FAN-3",
                           .metCurr = "120",
                           .metLast = "100",
                           .metRollover = "9999",
                           .metRollStart = "0",
                           .metType = "HOURMETER",
                           .TaskNum = "000004"});
    Add(site, test::rTasks{.RoutNum = "000072",
                           .RoutType = "CONTACT",
                           .RoutItem = "O'NEIL PUMPS",
                           .TaskNum = "000005",
                           .CascRoutine = "000070"});
    Add(site, test::WOC{.WONum = "000201",
                        .RoutNum = "000070",
                        .TaskNum = "000001",
                        .CloseType = "0",
                        .CloseDate = "04/03/2024"});
    // Granted here so that the history opens by default; the test of right 15 takes it away
    // itself.
    p().SysRights[15] = "1";
  }
  // Sets both values on each call: User("1") also takes right 5 away when an earlier call had
  // granted it.
  void User(const char* level, const char* right5 = "0") {
    p().UserInfo.AccessLevel = level;
    p().SysRights[5] = right5;
  }
  // A stored 1 turns the links off. The option governs the links to routines as well as those to
  // tasks.
  void LinksOff(bool off) {
    p().Get<core::OptionStore>().SetValue(core::kBoxNoTaskLinks, off ? 1 : 0);
  }
  // Goes through the hook the work-order windows use, so the guards on the number and the link
  // option are tested too. The routines::Open... functions are called directly elsewhere.
  void Link(const std::string& number, RoutineCaller caller) {
    p().Get<core::RoutineOpenerHooks>().openRoutine(number, caller);
  }
  // The times the routine window and the task window were shown.
  int Shown(const char* form) {
    // Counts over the whole life of the site, so a test with several openings compares the count
    // before and after, or expects a running total.
    int n = 0;
    for (const ui::ShownForm& s : driver.Shown()) n += s.Name == form;
    return n;
  }
};

TEST(RoutineLinks, EachWorkOrderLinkOpensTheRoutineToLookAt) {
  LinkSite f;
  // Zoom is left out because what it allows depends on the user's rights;
  // TheZoomsLinkSavesByTheUsersRights covers it.
  for (RoutineCaller caller :
       {RoutineCaller::QueuePane, RoutineCaller::HistoryEditor, RoutineCaller::HistoryViewer,
        RoutineCaller::Calendar, RoutineCaller::ZoomReadOnly}) {
    SCOPED_TRACE(static_cast<int>(caller));
    // The checks run inside the window's handler. If the link opened nothing they would be skipped
    // without a failure, so the flag is checked after the call.
    bool shown = false;
    f.OnWindow([&](frmAddRoutine& w) {
      shown = true;
      EXPECT_EQ(w.Text1.Text(), "000070");
      EXPECT_EQ(w.Combo2.Text(), "FAN-3 : ROOF FAN");
      EXPECT_FALSE(w.Command4.Enabled());
      EXPECT_TRUE(w.Combo2.Locked());
      EXPECT_FALSE(w.Picture7.Enabled());
      // Two separate states: RoutViewMode "VIEW" goes with the disabled save, while Mode "EDIT"
      // says that the window holds a stored routine and not a new one.
      EXPECT_EQ(f.p().Get<core::WindowModes>().RoutViewMode, "VIEW");
      EXPECT_EQ(w.Mode(), "EDIT");
    });
    // The blanks around the number are trimmed before the lookup, as the window must show
    // "000070".
    f.Link(" 000070 ", caller);
    EXPECT_TRUE(shown);
  }
}

TEST(RoutineLinks, NothingOpensForNoNumberOrWhileLinksAreOff) {
  struct Case {
    const char* number;
    const char* level;
    bool linksOff;
    bool opens;
  };
  // The first four rows have no usable number and fail even for level 2 with the links on. The
  // others use a real number: turning the links off stops levels 0 and 1 but not level 2.
  const Case cases[] = {
      {"", "2", false, false},      {" ", "2", false, false},     {"---", "2", false, false},
      {" N/A ", "2", false, false}, {"000070", "1", true, false}, {"000070", "0", true, false},
      {"000070", "2", true, true},  {"000070", "1", false, true},
  };
  LinkSite f;
  // Closes the window at once in the cases where it opens; a modal window left open would keep the
  // link call from returning.
  f.driver.OnModal<frmAddRoutine>([](frmAddRoutine& w) { ui::Unload(w); });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " " + c.level);
    f.User(c.level);
    f.LinksOff(c.linksOff);
    const int before = f.Shown("frmAddRoutine");
    f.Link(c.number, RoutineCaller::QueuePane);
    EXPECT_EQ(f.Shown("frmAddRoutine") - before, c.opens ? 1 : 0);
  }
  // The Routine Manager's edit keeps its own guards.
  f.User("1");
  // The same user and option just stopped the work-order link in the table above, yet this opener
  // must still succeed.
  f.LinksOff(true);
  EXPECT_TRUE(routines::OpenRoutineForEdit(f.p(), "000070"));
}

// Through Zoom, level 2 may save without right 5, level 1 only with it, and level 0 not even then.
// ZoomReadOnly refuses the save to levels 1 and 2 although both hold the right.
TEST(RoutineLinks, TheZoomsLinkSavesByTheUsersRights) {
  struct Case {
    const char* level;
    const char* right5;
    RoutineCaller caller;
    bool save;
  };
  const Case cases[] = {
      {"0", "1", RoutineCaller::Zoom, false},
      {"1", "1", RoutineCaller::Zoom, true},
      {"1", "0", RoutineCaller::Zoom, false},
      {"2", "0", RoutineCaller::Zoom, true},
      {"1", "1", RoutineCaller::ZoomReadOnly, false},
      {"2", "1", RoutineCaller::ZoomReadOnly, false},
  };
  LinkSite f;
  bool loadedWhenClosing = true;
  // Notes whether the routine window is already loaded when the associations window is told to
  // close. It must not be, since the close comes before the load.
  f.p().Get<tasks::TaskHooks>().closeMIRoutine = [&] {
    loadedWhenClosing = f.p().IfLoaded<frmAddRoutine>() != nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.right5);
    f.User(c.level, c.right5);
    f.OnWindow([&](frmAddRoutine& w) {
      EXPECT_EQ(w.Command4.Enabled(), c.save);
      EXPECT_EQ(f.p().Get<core::WindowModes>().RoutViewMode, c.save ? "EDIT" : "VIEW");
      EXPECT_EQ(f.p().Get<core::WindowModes>().EditMode, "EDIT");
    });
    // Set back to true for each case; otherwise the false left by the case before would hide a
    // hook that was not called.
    loadedWhenClosing = true;
    f.Link("000070", c.caller);
    EXPECT_FALSE(loadedWhenClosing);  // the associations window closes first
  }
}

TEST(RoutineLinks, TheManagersAndTheBypassViewersOpeners) {
  LinkSite f;
  // Fixes the next routine number, so that the copy is known to open as 000300.
  test::Exec(f.site.qtasks(), "UPDATE Counters SET RouteNum = '000300'");
  struct Case {
    const char* what;
    std::function<bool()> open;
    const char* mode;
    const char* view;
    bool save;
  };
  // The mode tells a stored routine from a new one, the view whether it may be changed. Only the
  // copy is "NEW", and the bypass viewer's flag alone decides between "EDIT" and "VIEW" for the
  // same routine.
  const Case cases[] = {
      {"edit", [&] { return routines::OpenRoutineForEdit(f.p(), "000070"); }, "EDIT", "EDIT", true},
      {"view", [&] { return routines::OpenRoutineForView(f.p(), "000070"); }, "EDIT", "VIEW",
       false},
      {"bypass viewer, mode 1",
       [&] { return routines::OpenRoutineFromBypassViewer(f.p(), "000070", true); }, "EDIT", "EDIT",
       true},
      {"bypass viewer, other mode",
       [&] { return routines::OpenRoutineFromBypassViewer(f.p(), "000070", false); }, "EDIT",
       "VIEW", false},
      {"copy", [&] { return routines::OpenRoutineCopy(f.p(), "000070"); }, "NEW", "EDIT", true},
  };
  const vb::Variant today(vb::Today());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.OnWindow([&](frmAddRoutine& w) {
      const bool copy = std::string(c.mode) == "NEW";
      EXPECT_EQ(w.Mode(), c.mode);
      EXPECT_EQ(f.p().Get<core::WindowModes>().RoutViewMode, c.view);
      EXPECT_EQ(w.Command4.Enabled(), c.save);
      // The number can be typed only in a copy, which is not stored yet; for a stored routine it
      // is locked.
      EXPECT_EQ(w.Text1.Locked(), !copy);
      EXPECT_EQ(w.Text1.Text(), copy ? "000300" : "000070");
      // A copy starts today and does not inherit the 03/15/2024 of the routine it was made from.
      EXPECT_EQ(w.Text22.Text(), copy ? vb::Format(today, "mm/dd/yyyy") : "03/15/2024");
    });
    EXPECT_TRUE(c.open());
  }
}

// Text2 is the start date as shown and Text22 the one that is stored, month first. Each way of
// choosing a date must set both, or the window would save another day than the one it shows.
TEST(RoutineCommands, TodayAndTheCalendarSetBothStartDates) {
  LinkSite f;
  const vb::Variant today(vb::Today());
  f.NewRoutine("000101");
  f.InWindow([&](frmAddRoutine& w) {
    ui::testing::Pick(w.Combo3, test::kDayTask);
    Click(w.Command3);
    EXPECT_EQ(w.Text2.Text(), vb::Format(today, "mm/dd/yyyy"));
    EXPECT_EQ(w.Text22.Text(), vb::Format(today, "mm/dd/yyyy"));

    // A blank stored date opens the calendar on today.
    w.Text22.SetText("");
    f.driver.OnModalOnce<host::HostCalendarForm>([&](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), vb::Format(today, "m/d/yyyy"));
      // Typed without leading zeros, the date must come back as 04/02/2026 in both boxes.
      c.txtDate.SetText("4/2/2026");
      Click(c.cmdOK);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Text2.Text(), "04/02/2026");
    EXPECT_EQ(w.Text22.Text(), "04/02/2026");
    // Cancelled: nothing changes.
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "4/2/2026");
      Click(c.cmdCancel);
    });
    // F2 in the start date opens the same calendar as the button does. It starts on 4/2/2026, the
    // date chosen before, and cancelling leaves that date in place.
    ui::testing::PressKey(w.Text2, ui::vbKeyF2);
    EXPECT_EQ(w.Text22.Text(), "04/02/2026");
  });

  // A calendar that fails is reported.
  class BrokenCalendar : public host::HostLibraryStandIn {
   public:
    using HostLibraryStandIn::HostLibraryStandIn;
    std::string qLoadCal(int) override { throw vb::Error(438); }
  };
  // Replaces the calendar object used above with one whose qLoadCal throws, so the next click has
  // to report the failure in a box and in the log.
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<BrokenCalendar>(f.site.sharedProfile(), &f.driver);
  });
  f.driver.ExpectMsgBox("PV161 : DLL Call Failure");
  f.InWindow([&](frmAddRoutine& w) { Click(w.Command29); });
  EXPECT_NE(f.LogText().find("ERROR: PV161 : DLL Call Failure"), std::string::npos);
}

TEST(RoutineCommands, TheCalendarTakesTheStoredDateInTheWorkstationsOrder) {
  // Declared before the site, so the day-first setting is in force while the site is built and is
  // undone only after the site is gone.
  test::DayFirstWorkstation dayFirst;
  LinkSite f({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  f.p().MonthFirst = false;
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Text2.Text(), "15/03/2024");
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.Month(), 3);
      EXPECT_EQ(c.txtDate.Text(), "15/03/2024");
      // A day that can be read both ways. Taken day first, it is shown as 02/04/2026 and stored as
      // 04/02/2026; read month first, it would be stored as 4 February.
      c.txtDate.SetText("02/04/2026");  // 2 April
      Click(c.cmdOK);
    });
    Click(w.Command29);
    EXPECT_EQ(w.Text2.Text(), "02/04/2026");
    EXPECT_EQ(w.Text22.Text(), "04/02/2026");
  });
  routines::OpenRoutineForEdit(f.p(), "000070");
}

TEST(RoutineCommands, ForecastAnalyzerAndMaturityGoToTheirWindows) {
  LinkSite f;
  routines::RoutineHooks& hooks = f.p().Get<routines::RoutineHooks>();
  std::vector<std::string> opened;
  // The hooks are replaced by recorders, so this test checks which window is asked for and with
  // what values, not the windows themselves.
  hooks.showForecast = [&](frmAddRoutine& w) { opened.push_back("forecast " + w.Text2.Text()); };
  hooks.showMaturityLegend = [&](int top, int right) {
    opened.push_back("legend " + std::to_string(top) + " " + std::to_string(right));
  };
  f.p().Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer = [&] {
    // The analyzer takes no argument: the routine's number reaches it through the shared
    // WindowModes, which the button must set before calling the hook.
    opened.push_back("analyzer " + f.p().Get<core::WindowModes>().AnalyzerRoutNum);
  };
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_TRUE(w.Command13.Enabled());
    // With no start date the forecast is refused and the focus goes to the empty box. The list
    // checked below holds a single forecast, so this click added none.
    w.Text2.SetText("");
    f.driver.ExpectMsgBox("You must set a starting date before you can forecast this routine.");
    Click(w.Command13);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Date");
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation);
    EXPECT_TRUE(w.Text2.HasFocus());
    w.Text2.SetText("03/15/2024");
    Click(w.Command13);
    Click(w.Command12);
    // The legend is placed relative to the window. From a top of 500 it is asked for at 2200,
    // which is 1700 lower, and its right edge is 320 inside the window's own.
    w.Move(1000, 500);
    Click(w.Picture6);
    EXPECT_EQ(opened, (Strings{"forecast 03/15/2024", "analyzer 000070",
                               "legend 2200 " + std::to_string(1000 + w.Width() - 320)}));

    f.driver.OnModalOnce<frmBigLogo>([](frmBigLogo& z) {
      EXPECT_FALSE(z.Image1.GetPicture().IsNothing());
      ui::Unload(z);
    });
    Click(w.Image1);
  });
  routines::OpenRoutineForEdit(f.p(), "000070");
}

TEST(RoutineCommands, TheMeterLookupChoosesThePickOrThePreviousMeter) {
  LinkSite f;
  std::vector<std::string> asked;
  std::string pick;
  // Plays the lookup window. The request arrives in Pickers as a type and the current meter, and
  // the answer goes back in LookupPick, where an empty string means that nothing was picked.
  f.p().Get<core::AdminLookupHooks>().showLookup = [&] {
    core::Pickers& a = f.p().Get<core::Pickers>();
    asked.push_back(a.LookupType + " " + a.LookupPrev);
    a.LookupPick = pick;
  };
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Combo4.Text(), "HOURMETER");
    // Picked in lower case to show that the choice is upper-cased.
    pick = "odometer";
    Click(w.Command11);
    EXPECT_EQ(w.Combo4.Text(), "ODOMETER");
    EXPECT_EQ(w.Text3.Text(), "0");  // the meter choice ran: no routine reads it yet
    pick = "";
    ui::testing::PressKey(w.Combo4, ui::vbKeyF2);
    EXPECT_EQ(w.Combo4.Text(), "ODOMETER");
  });
  routines::OpenRoutineForEdit(f.p(), "000071");
  // The second request names ODOMETER as the previous meter, so the first pick had really replaced
  // HOURMETER. F2 on the meter sends the same request as the button.
  EXPECT_EQ(asked, (Strings{"MX HOURMETER", "MX ODOMETER"}));
}

TEST(RoutineCommands, TheItemDetailsNeedTheirAddIn) {
  struct Case {
    const char* type;
    // A pointer to the member, so that one loop can empty and restore a different folder of the
    // Program for each type.
    std::string core::Program::*folder;
    const char* message;
  };
  const Case cases[] = {
      {"INVENTORY", &core::Program::InvCLOC,
       "To assign an Inventory item, you must have\r\nthe TARVENCE add-in installed."},
      {"CONTACT", &core::Program::ContactCLOC,
       "To assign a Contact item, you must have\r\nthe DASTREL add-in installed."},
      {"EQUIPMENT", &core::Program::EquipCLOC,
       "To assign an Equipment item, you must have\r\nthe QUENMAR add-in installed."},
  };
  LinkSite f;
  f.NewRoutine("000101");
  f.InWindow([&](frmAddRoutine& w) {
    ui::testing::Pick(w.Combo1, "EQUIPMENT");
    ui::testing::Pick(w.Combo2, "FAN-3 : ROOF FAN");
    f.driver.ExpectMsgBox("Equipment Item");  // the add-in's own viewer
    Click(w.Command5);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.type);
      // Each folder is put back after its case, so only the add-in under test is absent. EQUIPMENT
      // comes last because it is the type chosen before the loop; every SetText is then a real
      // change.
      const std::string folder = f.p().*c.folder;
      f.p().*c.folder = "";
      w.Combo1.SetText(c.type);
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command5);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Add-In");
      f.p().*c.folder = folder;
    }
  });
}

TEST(RoutineCommands, TheTaskWindowFollowsTheLinkOptionAndTheSave) {
  LinkSite f;
  // The employee who tells the two ways of opening apart: a list that was filled again begins with
  // JOE SMITH, one that was not begins with SYSTEM.
  Add(f.site, test::EMPS{.EmpNo = "7", .EmpName = "Joe Smith", .Role = "1"});
  std::vector<std::string> tasks;
  f.driver.OnModal<frmWOSetup>([&](frmWOSetup& t) {
    // Records the task number, whether the task can be saved, and the first entry of the employee
    // list, for example "000001 save SYSTEM".
    tasks.push_back(t.Text1.Text() + (t.Command1.Enabled() ? " save " : " view ") +
                    t.Combo7.List(0));
    EXPECT_EQ(f.p().Get<core::WindowModes>().EditMode, "EDIT");
    ui::Unload(t);
  });
  core::PickLists& lists = f.p().Get<core::PickLists>();
  f.OnWindow([&](frmAddRoutine& w) {
    // A regular user while the links are off: nothing.
    f.User("1");
    f.LinksOff(true);
    // The task button, the view button and the task number are three ways to the same window, and
    // the option must stop each of them.
    Click(w.Command6);
    Click(w.cmdViewTask);
    Click(w.Label29);
    EXPECT_TRUE(tasks.empty());

    f.User("2");
    // The lists were filled by another window: the task button and the
    // task number fill them again, the view button does not.
    lists.EmpListBusy = 1;
    Click(w.cmdViewTask);
    // Marked again before each click, so that every way starts from a list filled by another
    // window, whatever the previous one left.
    lists.EmpListBusy = 1;
    Click(w.Label29);
    lists.EmpListBusy = 1;
    Click(w.Command6);
    EXPECT_EQ(tasks,
              (Strings{"000001 save SYSTEM", "000001 save JOE SMITH", "000001 save JOE SMITH"}));
    // The task window sets the shared EditMode for itself; the routine window's own mode must come
    // through unchanged.
    EXPECT_EQ(w.Mode(), "EDIT");
  });
  routines::OpenRoutineForEdit(f.p(), "000070");

  // Opened to look at, the task cannot be saved either.
  tasks.clear();
  // The user is still level 2, who could save the task above, so the "view" comes from how the
  // routine was opened and not from the user's level.
  f.OnWindow([&](frmAddRoutine& w) { Click(w.Command6); });
  routines::OpenRoutineForView(f.p(), "000070");
  EXPECT_EQ(tasks, Strings{"000001 view JOE SMITH"});
}

TEST(RoutineCommands, TheHistoryNeedsRight15) {
  LinkSite f;
  f.User("1");
  // Tried with level 1. The click must then do nothing, and no box is expected either.
  f.p().SysRights[15] = "0";
  f.OnWindow([&](frmAddRoutine& w) { Click(w.Picture15); });
  routines::OpenRoutineForEdit(f.p(), "000070");
  EXPECT_EQ(f.Shown("frmSelWO"), 0);

  f.p().SysRights[15] = "1";
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& h) {
    const history::ViewerState& s = f.p().Get<history::ViewerState>();
    // The history opens in mode 1 with this routine as its only selection, and its routine number
    // is shown in red.
    EXPECT_EQ(s.HistViewMode, 1);
    EXPECT_EQ(s.HistSelRoutNum, Strings{"000070"});
    EXPECT_EQ(h.lblRoutineNumber.ForeColor(), ui::RGB(255, 0, 0));
    ui::Unload(h);
  });
  f.OnWindow([&](frmAddRoutine& w) { Click(w.Picture15); });
  routines::OpenRoutineForEdit(f.p(), "000070");
  EXPECT_EQ(f.Shown("frmSelWO"), 1);
}

TEST(RoutineCommands, TheLastClosureOpensTheDatePopup) {
  LinkSite f;
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Label5.Caption(), "04/03/2024");
    w.Move(600, 300);
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
      EXPECT_EQ(d.lblDueDate.Caption(), "04/03/2024");
      EXPECT_EQ(d.lblDayofWeek.Caption(), "Wednesday");
      // Worked out from the day of the run, as the number of days since 3 April 2024 grows.
      EXPECT_EQ(d.lblDaysUntilDue.Caption(),
                std::to_string(vb::DateDiff("d", vb::DateSerial(2024, 4, 3), vb::Today())));
      EXPECT_EQ(d.lblDate.Caption(), "Closed on:");
      EXPECT_EQ(d.lblDUD.Caption(), "Days ago:");
      EXPECT_EQ(d.Text1.Text(), "04/03/2024");
      // The popup is placed from the window's corner: with the window at 600, 300 it must stand at
      // 9300, 2790.
      EXPECT_EQ(d.Left(), 600 + 8700);
      EXPECT_EQ(d.Top(), 300 + 2490);
      ui::Unload(d);
    });
    Click(w.Label5);
  });
  routines::OpenRoutineForEdit(f.p(), "000070");
  EXPECT_EQ(f.Shown("frmDateDetail"), 1);

  // Without history there is nothing to show.
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Label5.Caption(), "NO HISTORY");
    Click(w.Label5);
  });
  routines::OpenRoutineForEdit(f.p(), "000071");
  // Still one, the popup from routine 000070: a click on "NO HISTORY" opens nothing.
  EXPECT_EQ(f.Shown("frmDateDetail"), 1);
}

// FillRoutineView takes no number: it reads the one in Label7, so the caption has to be set first.
// An unknown number such as 000099 gives "Unknown" in the three labels and no message.
TEST(RoutineView, ItShowsTheParentRoutine) {
  struct Case {
    const char* number;
    Strings shown;  // Label4, Label5, Label6
  };
  const Case cases[] = {
      {"000070", {"EQUIPMENT", "FAN-3 : Roof fan", "000001"}},
      {"000072", {"CONTACT", "O'NEIL PUMPS", "000005"}},
      {"000099", {"Unknown", "Unknown", "Unknown"}},
  };
  LinkSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    frmRoutineView& v = f.p().Form<frmRoutineView>();
    // The "--" shows that the form is new. The unload at the end of each pass sees to that;
    // without it the labels of the routine before would still be there.
    EXPECT_EQ(v.Label4.Caption(), "--");
    v.Label7.SetCaption(c.number);
    routines::FillRoutineView(f.p());
    EXPECT_EQ((Strings{v.Label4.Caption(), v.Label5.Caption(), v.Label6.Caption()}), c.shown);
    ui::Unload(v);
  }

  // A routine file that cannot be read is reported.
  {
    // Lives only in this block, as the checks after it open routine 000072 from the same file.
    test::Broken gone(f.site.qtasks());
    f.driver.ExpectMsgBox("PV248 : Retrieval Error");
    f.p().Form<frmRoutineView>().Label7.SetCaption("000070");
    routines::FillRoutineView(f.p());
    EXPECT_NE(f.LogText().find("ERROR: PV248 : Retrieval Error"), std::string::npos);
    ui::Unload(f.p().Form<frmRoutineView>());
  }

  // The routine window opens it on its parent routine.
  f.driver.OnModalOnce<frmRoutineView>([](frmRoutineView& v) {
    EXPECT_EQ(v.Label7.Caption(), "000070");
    EXPECT_EQ(v.Label6.Caption(), "000001");
    ui::Unload(v);
  });
  f.OnWindow([&](frmAddRoutine& w) {
    // The parent comes from the CascRoutine stored with 000072. The button must hand it to the
    // view and fill the view before showing it, as the handler finds both labels set.
    EXPECT_EQ(w.Combo5.Text(), "000070");
    Click(w.Command1);
  });
  routines::OpenRoutineForEdit(f.p(), "000072");
}

TEST(RoutineView, ItsTaskCanOnlyBeLookedAt) {
  LinkSite f;
  std::vector<std::string> tasks;
  // The task window is opened from inside the view's handler below, so the two are nested.
  // Picture4 of the view must be hidden by the time the task shows, and still be hidden once it
  // has closed.
  f.driver.OnModal<frmWOSetup>([&](frmWOSetup& t) {
    tasks.push_back(t.Text1.Text() + (t.Command1.Enabled() ? " save" : " view"));
    EXPECT_FALSE(f.p().Form<frmRoutineView>().Picture4.Visible());
    ui::Unload(t);
  });
  f.driver.OnModal<frmRoutineView>([&](frmRoutineView& v) {
    Click(v.Command6);
    EXPECT_FALSE(v.Picture4.Visible());
    ui::Unload(v);
  });
  // Fills the view before showing it, because a modal Show returns only after the window is
  // closed.
  auto view = [&](const char* number) {
    frmRoutineView& v = f.p().Form<frmRoutineView>();
    v.Label7.SetCaption(number);
    routines::FillRoutineView(f.p());
    v.Show(ui::vbModal);
  };
  view("000070");
  EXPECT_EQ(tasks, Strings{"000001 view"});

  // A routine that is gone looks for the task "UNKNOWN".
  f.driver.ExpectMsgBox(
      "Task information could not be retrieved or information no longer "
      "exists.");
  // The box is the only result: no task window opens, and the list keeps its single entry.
  view("000099");

  f.User("1");
  f.LinksOff(true);
  // The link option applies to the view's task button too: for a level 1 user this adds no second
  // entry.
  view("000070");
  EXPECT_EQ(tasks, Strings{"000001 view"});
}

}  // namespace
