// The routine save: its checks in order, the item-and-task rule, the meter
// readings carried to the routines of the meter, the multi-item estimate,
// failures that keep the stored routine whole, one row per new number
// however many workstations save it, what two workstations saving one
// routine each keep, and the modes that decide between a new and a stored
// routine.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/processes.h"
#include "core/settings.h"
#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmMIRoutine.h"
#include "routines/routine_numbers.h"
#include "routines/routine_openers.h"
#include "routines/routine_save.h"
#include "routines/routine_site.h"
#include "support/names.h"
#include "support/workstations.h"
#include "tasks/frmWOSetup.h"
#include "ui/constants.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::Pick;
using Strings = std::vector<std::string>;

// The routine site with its items and a task whose bypass rule counts 12.
struct SaveSite : test::RoutineItemsSite {
  // Task 000009 needs a bypass count above nine: with 12, a last occurrence of 10 passes the
  // bypass limit and reaches the check for values below ten.
  SaveSite() {
    Add(site, test::qTasks{.TaskNum = "000009", .TaskDesc = "Belt swap", .FreqType = "2"});
    Add(site, test::BypassOC{.TaskNum = "000009", .BypCount = "12"});
  }
  // A table without a row makes at(0) throw, so a missing counter fails the test instead of
  // comparing as blank.
  std::string Counter() { return Rows(site.qtasks(), "SELECT RouteNum FROM Counters").at(0); }
};

// A day routine of PUMP-1 starting 15 March 2024, ready to save.
void EnterDayRoutine(frmAddRoutine& w) {
  test::ChooseItemAndTask(w, "EQUIPMENT", "PUMP-1 : FEED PUMP", test::kDayTask);
  // The starting date goes into both date boxes, as the later tests that move the date also do.
  w.Text2.SetText("03/15/2024");
  w.Text22.SetText("03/15/2024");
}

TEST(RoutineSave, TheChecksRefuseInTheirOrder) {
  // Each change spoils an otherwise complete day routine, so the box that comes up belongs to that
  // change. The focus function is handed the open window and names the control that must have the
  // focus after the refusal.
  struct Case {
    const char* message;
    const char* title;
    std::function<void(frmAddRoutine&)> change;
    ui::Control& (*focus)(frmAddRoutine&);
  };
  // The meter is picked before the texts are set because picking it fills in the readings already
  // shared by its routines; the other order could overwrite the values under test.
  auto meter = [](frmAddRoutine& w, const char* current, const char* point, const char* start) {
    Pick(w.Combo3, test::kMeterTask);
    Pick(w.Combo4, "HOURMETER");
    w.Text3.SetText(current);
    w.Text4.SetText(point);
    w.Text5.SetText(start);
  };
  // The three rollover cases give reading, point and start. 50, 100, 100 fails because the start
  // equals the point; the reading is also below the start there, so the start-and-point check has
  // to come first. 150, 100, 0 has the reading above the point, and 5, 100, 10 has it below the
  // start.
  const Case cases[] = {
      {"You must enter a ROUTINE NUMBER prior to saving routine.", "Missing Field",
       [](frmAddRoutine& w) { w.Text1.SetText(" "); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Text1; }},
      {"You must enter a ROUTINE TYPE prior to saving routine.", "Missing Field",
       [](frmAddRoutine& w) { w.Combo1.SetListIndex(-1); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo1; }},
      {"You must create at least one association prior to saving routine.", "Missing Associations",
       [](frmAddRoutine& w) { Pick(w.Combo3, test::kMultiItemTask); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Command10; }},
      {"You must select an ITEM prior to saving routine.", "Missing Field",
       [](frmAddRoutine& w) { w.Combo2.SetListIndex(-1); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo2; }},
      {"You must select a TASK NUMBER prior to saving routine.", "Missing Field",
       [](frmAddRoutine& w) { w.Combo3.SetListIndex(-1); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo3; }},
      {"You must select a STARTING DATE prior to saving routine.", "Missing Field",
       [](frmAddRoutine& w) { w.Text2.SetText(""); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Text2; }},
      {"Your Last Occurrence exceeds the active bypass occurrence value. This value must be "
       "equal or less than 3.",
       "Invalid Value",
       [](frmAddRoutine& w) {
         // This task's bypass count is stored as " 3 " with blanks around it, and the check must
         // still read it as 3, which 4 exceeds.
         Pick(w.Combo3, test::kBypassTask);
         w.txtOC.SetText("4");
       },
       [](frmAddRoutine& w) -> ui::Control& { return w.txtOC; }},
      {"Your Last Occurrence must be less than ten (10).", "Invalid Value",
       [](frmAddRoutine& w) {
         // 10 lies within this task's bypass count of 12, so only the fixed limit of ten can
         // refuse it.
         Pick(w.Combo3, "000009 : BELT SWAP");
         w.txtOC.SetText("10");
       },
       [](frmAddRoutine& w) -> ui::Control& { return w.txtOC; }},
      {"You must assign a meter name/type to this routine.", "Missing Field",
       [](frmAddRoutine& w) { Pick(w.Combo3, test::kMeterTask); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo4; }},
      {"Rollover START must be less than Rollover POINT.", "Invalid Value",
       [&](frmAddRoutine& w) { meter(w, "50", "100", "100"); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Text4; }},
      {"Current Rollover READING must be less or equal than Rollover POINT.", "Invalid Value",
       [&](frmAddRoutine& w) { meter(w, "150", "100", "0"); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Text3; }},
      {"Current Rollover READING must be greater or equal than Rollover START.", "Invalid Value",
       [&](frmAddRoutine& w) { meter(w, "5", "100", "10"); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Text3; }},
      {"You must select an Associated Routine before saving this routine.", "Missing item",
       [](frmAddRoutine& w) { Pick(w.Combo3, test::kCascadeTask); },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo5; }},
      // Numbers compare by value: 50 is routine 000050.
      {"You cannot select the current routine as an associated routine.", "Invalid Value",
       [](frmAddRoutine& w) {
         // Routine 000050 is already stored, yet the box is about the association, so this check
         // runs before the one for a number already in use.
         w.Text1.SetText("50");
         Pick(w.Combo3, test::kCascadeTask);
         Pick(w.Combo5, "000050");
       },
       [](frmAddRoutine& w) -> ui::Control& { return w.Combo5; }},
  };
  SaveSite f;
  // All cases share one site, so a single comparison after the loop covers every refusal.
  const Strings before = Rows(f.site.qtasks(), "SELECT * FROM rTasks");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    f.NewRoutine("000101");
    f.InWindow([&](frmAddRoutine& w) {
      EnterDayRoutine(w);
      c.change(w);
      // The box is announced before the click because the save raises it while the click is still
      // running.
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command4);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, c.title);
      EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
      // Focus and visibility are checked inside the window, since the site unloads it as soon as
      // this function returns.
      EXPECT_TRUE(c.focus(w).HasFocus());
      EXPECT_TRUE(w.Visible());
    });
  }
  // Whole rows are compared, so a changed stored routine would show up as well as an added one.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM rTasks"), before);
  // A refused save must not use up a number either.
  EXPECT_EQ(f.Counter(), "000001");
}

TEST(RoutineSave, AnotherRoutineOfTheSameItemAndTaskIsNamed) {
  SaveSite f;
  // The start date differs from the one entered below, which shows that the rule goes by item and
  // task and that another date does not make the routine a different one.
  Add(f.site, test::rTasks{.RoutNum = "000060",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-1",
                           .RoutStart = "01/02/2024",
                           .TaskNum = "000001"});
  f.NewRoutine("000101");
  f.InWindow([&](frmAddRoutine& w) {
    EnterDayRoutine(w);
    f.driver.ExpectMsgBox(
        "A routine for this item and task number already exists!\r\n(Reference routine #000060 "
        "for details.)");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Routine");
  });
  // Column answers "--" when no row has the number, so this says that nothing was stored.
  EXPECT_EQ(f.Column("000101", "RoutNum"), "--");

  // The routine itself is no other routine.
  f.OnWindow([&](frmAddRoutine& w) {
    Click(w.Command4);
    EXPECT_TRUE(w.IsUnloaded());
  });
  // OnWindow above only registers the action; it runs here, when opening the routine shows the
  // window modally. Registering it after this call would be too late.
  routines::OpenRoutineForEdit(f.p(), "000060");
  EXPECT_EQ(f.Column("000060", "RoutItem"), "PUMP-1");
}

TEST(RoutineSave, TheMeterReadingsGoToTheRoutinesOfTheMeter) {
  // The two flags are boxes of the window that decide which routines take the new reading as their
  // last one; the other shared readings do not depend on them.
  struct Case {
    const char* what;
    bool thisRoutine;  // Check3
    bool all;          // Check5
    Strings last;      // metLast and metPoint of 000061, 000062 and the new 000070
  };
  // With neither box the new routine starts with a last reading of 0. With the first only its own
  // becomes 150. With the second the stored routines also go to 150 and their points 2 and 3 fall
  // back to 0, so "40|2" becomes "150|0".
  const Case cases[] = {
      {"neither", false, false, {"40|2", "50|3", "0|0"}},
      {"this routine", true, false, {"40|2", "50|3", "150|0"}},
      {"all", false, true, {"150|0", "150|0", "150|0"}},
  };
  SaveSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The site is shared by the cases, so the meter routines of the previous case, 000070 among
    // them, are removed before the starting values are written again.
    test::Exec(f.site.qtasks(), "DELETE FROM rTasks WHERE metType <> ''");
    // The two routines have different items, last readings and points, so it shows that the meter
    // alone ties them together and which of them was changed.
    for (auto [number, item, last, point] :
         {std::tuple{"000061", "PUMP-1", "40", "2"}, std::tuple{"000062", "PUMP-2", "50", "3"}}) {
      Add(f.site, test::rTasks{.RoutNum = number,
                               .RoutType = "EQUIPMENT",
                               .RoutItem = item,
                               .metCurr = "100",
                               .metLast = last,
                               .metRollover = "9999",
                               .metRollStart = "0",
                               .metType = "HOURMETER",
                               .TaskNum = "000004",
                               .metPoint = point});
    }
    // A routine of another meter serves as the control: no case may touch its readings.
    Add(f.site, test::rTasks{.RoutNum = "000063",
                             .metCurr = "7",
                             .metLast = "7",
                             .metRollover = "99",
                             .metRollStart = "0",
                             .metType = "ODOMETER",
                             .TaskNum = "000004",
                             .metPoint = "1"});
    f.NewRoutine("000070");
    f.InWindow([&](frmAddRoutine& w) {
      test::ChooseItemAndTask(w, "EQUIPMENT", "FAN-3 : ROOF FAN", test::kMeterTask);
      Pick(w.Combo4, "HOURMETER");
      EXPECT_EQ(w.Text3.Text(), "100");  // the meter's shared readings
      // The leading zero must be gone in the stored value: "0150" is expected back as 150 in every
      // routine of the meter.
      w.Text3.SetText("0150");
      w.Text4.SetText("5000");
      w.Text5.SetText("10");
      if (c.thisRoutine) Click(w.Check3);
      if (c.all) Click(w.Check5);
      Click(w.Command4);
      EXPECT_TRUE(w.IsUnloaded());
    });
    // Reading, rollover point and rollover start reach all three routines in every case, whatever
    // boxes are ticked.
    for (const char* number : {"000061", "000062", "000070"}) {
      EXPECT_EQ(
          Rows(f.site.qtasks(),
               "SELECT metCurr, metRollover, metRollStart FROM rTasks WHERE RoutNum = ?", {number}),
          Strings{"150|5000|10"})
          << number;
    }
    // The order by number lines the rows up with the expected list: 000061, 000062, then the new
    // 000070.
    EXPECT_EQ(Rows(f.site.qtasks(),
                   "SELECT metLast, metPoint FROM rTasks WHERE metType = 'HOURMETER' ORDER BY "
                   "RoutNum"),
              c.last);
    EXPECT_EQ(
        Rows(f.site.qtasks(), "SELECT metCurr, metPoint FROM rTasks WHERE RoutNum = '000063'"),
        Strings{"7|1"});
    // A meter routine starts on the day of its save.
    EXPECT_EQ(f.Column("000070", "RoutStart"), vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy"));
  }
}

TEST(RoutineSave, AMultiItemRoutineSetsItsTasksEstimate) {
  SaveSite f;
  // A second task with its own estimate shows that the save updates only the task of the routine.
  Add(f.site, test::qTasks{.TaskNum = "000010", .TaskDesc = "Other", .EstTime = "20"});
  routines::AssocLine in;
  // One line is in-house and the other contracted, because the minutes of both count towards the
  // estimate.
  in.type = "EQUIPMENT", in.item = "PUMP-1", in.cls = "MECH", in.assignTo = "JOE";
  in.ihCostC = "CC1", in.staffQty = "1", in.estTime = "30";
  routines::AssocLine out;
  out.type = "EQUIPMENT", out.item = "FAN-3", out.contracted = true;
  // The apostrophe in the contractor's name would end a quoted SQL text early if the name were
  // pasted into a statement as it is.
  out.contractor = "O'NEIL PUMPS", out.rateHR = "55", out.conCostC = "CC2", out.estTime = "45";
  f.NewRoutine("000101");
  f.InWindow([&](frmAddRoutine& w) {
    Pick(w.Combo3, test::kMultiItemTask);
    w.Text2.SetText("03/15/2024");
    // The associations are set directly, without the associations window; with an empty list the
    // save would be refused.
    w.SetAssociations({in, out});
    Click(w.Command4);
    EXPECT_TRUE(w.IsUnloaded());
  });
  // 30 in-house and 45 contracted minutes make 75 for task 000007, while 000010 keeps its 20.
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT EstTime FROM qTasks WHERE TaskNum IN ('000007', "
                 "'000010') ORDER BY TaskNum"),
            (Strings{"75", "20"}));
  EXPECT_EQ(f.Stored("000101").size(), 3u);  // the row and two associations
  // A multi-item routine has no single item, so the same fixed text stands in both the type and
  // the item column.
  EXPECT_EQ(f.Column("000101", "RoutType & '|' & RoutItem"),
            "MULTIPLE ITEM TASK|MULTIPLE ITEM TASK");

  // Each addition goes to a whole number, a half to the even one.
  auto line = [](const char* minutes) {
    routines::AssocLine l;
    l.type = "EQUIPMENT", l.item = "A", l.estTime = minutes;
    return l;
  };
  // The running total goes 0.5 to 0, then 1.5 to 2, then 4.5 to 4.
  EXPECT_EQ(routines::AssociationMinutes({line("0.5"), line("1.5"), line("2.5")}), 4);
  // 2.5 goes to 2, and minutes that are not a number add nothing and do not fail the sum.
  EXPECT_EQ(routines::AssociationMinutes({line("2.5"), line("x")}), 2);
}

// A stored multi-item routine with two associations of 30 minutes; with
// `name`, PUMP-1 is in-house with that class, employee and cost centre, and
// FAN-3 contracted to that contractor.
void AddMultiItemRoutine(SaveSite& f, const char* name = nullptr) {
  // The routine starts unsuspended, so one click on the suspend box is a real change that the
  // tests can find in the stored row.
  Add(f.site, test::rTasks{.RoutNum = "000080",
                           .RoutType = "MULTIPLE ITEM TASK",
                           .RoutItem = "MULTIPLE ITEM TASK",
                           .RoutStart = "01/02/2024",
                           .AutoGen = "1",
                           .RoutSuspend = "0",
                           .TaskNum = "000007",
                           .ORClass = "MECH"});
  if (name) {
    // The one name goes into every free text field of the line, so a single run tries it in all of
    // them. A miResp of "0" marks the line as in-house and "1" as contracted.
    Add(f.site, test::rMultiItem{.miRoutNum = "000080",
                                 .miRoutType = "EQUIPMENT",
                                 .miRoutItem = "PUMP-1",
                                 .miResp = "0",
                                 .miClass = name,
                                 .miAssignTo = name,
                                 .miIHCostC = name,
                                 .miStaffQty = "1",
                                 .miEstTime = "30"});
    Add(f.site, test::rMultiItem{.miRoutNum = "000080",
                                 .miRoutType = "EQUIPMENT",
                                 .miRoutItem = "FAN-3",
                                 .miResp = "1",
                                 .miContractor = name,
                                 .miRateHR = "55",
                                 .miConCostC = name,
                                 .miEstTime = "30"});
    return;
  }
  // The order of insertion matters: tests that change the second line of the window rely on FAN-3
  // being stored after PUMP-1.
  for (const char* item : {"PUMP-1", "FAN-3"}) {
    Add(f.site, test::rMultiItem{.miRoutNum = "000080",
                                 .miRoutType = "EQUIPMENT",
                                 .miRoutItem = item,
                                 .miResp = "0",
                                 .miEstTime = "30"});
  }
}

// Associations whose names hold characters of their own (the middle dot
// that the window's list shows between fields among them) stay as stored
// through a save that only suspends the routine, with or without the
// associations window opened and closed with OK.
TEST(RoutineSave, AssociationsKeepNamesOfAnyCharacters) {
  for (const char* name : test::kNamesOfAnyCharacters) {
    for (const bool throughWindow : {false, true}) {
      SCOPED_TRACE(std::string(name) + (throughWindow ? ", through the window" : ""));
      SaveSite f;
      AddMultiItemRoutine(f, name);
      // All columns are read in row order, so a field cut at a separator, a lost line or a changed
      // order would each break the comparison.
      const Strings before = Rows(f.site.qtasks(), "SELECT * FROM rMultiItem ORDER BY rowid");
      f.OnWindow([&](frmAddRoutine& w) {
        if (throughWindow) {
          // The handler has to be in place before the click that opens the associations window, as
          // that click does not return until the window is closed.
          f.driver.OnModalOnce<frmMIRoutine>([](frmMIRoutine& m) { Click(m.Command4); });
          Click(w.Command10);
        }
        // The suspension gives the save something to write while the associations themselves stay
        // unedited.
        Click(w.Check2);
        Click(w.Command4);
        EXPECT_TRUE(w.IsUnloaded());
      });
      routines::OpenRoutineForEdit(f.p(), "000080");
      EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM rMultiItem ORDER BY rowid"), before);
      // This proves that the save really took place; without it, a save that did nothing would
      // also leave the associations as they were.
      EXPECT_EQ(f.Column("000080", "RoutSuspend"), "1");
    }
  }
}

// A stored multi-item routine whose save fails at one of its steps keeps
// its row and its associations, and the window stays open.
TEST(RoutineSave, AFailedSaveKeepsTheStoredRoutineWhole) {
  // The spoiling step runs in the open window just before the save, so the routine has loaded
  // normally. The last field tells whether the failure must also appear in the log.
  struct Case {
    const char* what;
    std::function<void(SaveSite&, frmAddRoutine&)> spoil;
    const char* message;
    bool logged;
  };
  const Case cases[] = {
      {"a class longer than ORClass",
       [](SaveSite&, frmAddRoutine& w) { w.lblClass.SetCaption(std::string(31, 'C')); },
       "PV191 : Update Failure", true},
      {"the estimate's update refused after the rows were written",
       [](SaveSite& f, frmAddRoutine&) {
         // RAISE(ABORT) undoes only the statement that fired the trigger and leaves earlier ones
         // of the transaction in force. The routine stays whole only if the save takes back the
         // rows it had already written.
         test::ExecRaw(f.site.qtasks(),
                       "CREATE TRIGGER refuse BEFORE UPDATE ON qTasks BEGIN SELECT "
                       "RAISE(ABORT, 'refused'); END");
       },
       "PV191 : Update Failure", true},
      {"the task deleted meanwhile",
       [](SaveSite& f, frmAddRoutine&) {
         // The task disappears after the window has listed it, so the save finds out only when it
         // looks the task up again. This failure has its own message and no log entry.
         test::Exec(f.site.qtasks(), "DELETE FROM qTasks WHERE TaskNum = '000007'");
       },
       "Task information could not be retrieved or information no longer exists.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own site, since the trigger or the deleted task would otherwise spoil
    // the cases after it.
    SaveSite f;
    AddMultiItemRoutine(f);
    const Strings before = f.Stored("000080");
    f.OnWindow([&](frmAddRoutine& w) {
      c.spoil(f, w);
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command4);
      EXPECT_TRUE(w.Visible());
    });
    routines::OpenRoutineForEdit(f.p(), "000080");
    EXPECT_EQ(f.Stored("000080"), before);
    // The comparison works both ways: the entry must be there for the update failures and must be
    // absent for the missing task.
    EXPECT_EQ(f.LogText().find("ERROR: PV191 : Update Failure") != std::string::npos, c.logged);
  }
}

// Two processes save new routines under the same numbers at the same
// moments: each number gets one row; the other save is told it exists.
TEST(RoutineSave, TwoProcessesSavingOneNewNumberLeaveOneRow) {
  SaveSite f;
  constexpr int kNumbers = 200;
  // WriteRoutine is called without the window and its checks. All rows of one process share item
  // and task, which the window would refuse as a duplicate, so here only the number can decide.
  // The function returns true just for the process whose row was stored.
  test::ExpectOneWriterPerNumber(f.site.root(), kNumbers, [&](int id, int i) {
    routines::RoutineSave s;
    s.isNew = true;
    // The numbers run from 300000 to 300199. All have six digits, so the text comparison in the
    // count below orders them like numbers, and the site's own routines stay outside the range.
    s.row.RoutNum = std::to_string(300000 + i);
    s.row.RoutType = "EQUIPMENT";
    s.row.RoutItem = "FROM " + std::to_string(id);
    s.row.TaskNum = "000001";
    return routines::WriteRoutine(f.p(), s) == routines::RoutineWrite::Written;
  });
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT count(*) FROM rTasks WHERE RoutNum >= '300000' AND RoutNum < '400000'"),
            Strings{std::to_string(kNumbers)});
  // The total alone could hide one number stored twice and another missing; together with this
  // count of repeated numbers it proves one row for each.
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT count(*) FROM (SELECT RoutNum FROM rTasks GROUP BY RoutNum HAVING "
                 "count(*) > 1)"),
            Strings{"0"});
}

// Two workstations have a stored routine open; the first saves in another
// process (or generation runs there), then this one: what the other wrote
// stays unless both changed the same field, which refuses the later save
// and keeps its window.
TEST(RoutineSave, TwoWorkstationsKeepEachOthersChanges) {
  using Edit = std::function<void(frmAddRoutine&)>;
  // What the other workstation does: true when it stored it.
  using Other = std::function<bool(SaveSite&, frmAddRoutine&)>;
  // The edit is captured by value because the returned function runs long after this call has
  // ended. An unloaded window is the sign that the save went through.
  auto saves = [](Edit edit) -> Other {
    return [=](SaveSite&, frmAddRoutine& w) {
      edit(w);
      Click(w.Command4);
      return w.IsUnloaded();
    };
  };
  // A pointer to member lets the table name a check box before any window exists.
  auto tick = [](ui::CheckBox frmAddRoutine::*box) -> Edit {
    return [=](frmAddRoutine& w) { Click(w.*box); };
  };
  auto start = [](const char* date) -> Edit {
    return [=](frmAddRoutine& w) {
      w.Text2.SetText(date);
      w.Text22.SetText(date);
    };
  };
  // Generation writes to the table directly, so the open window goes on showing the old start date
  // and count, which its save must not write back.
  const Other generated = [](SaveSite& f, frmAddRoutine&) {
    test::Exec(f.site.qtasks(),
               "UPDATE rTasks SET RoutStart = '02/02/2024', TimesGen = '13' WHERE RoutNum = "
               "'000060'");
    return true;
  };
  struct Case {
    const char* name;
    Other first;
    Edit second;
    const char* row;      // RoutStart, RoutSuspend, Phantom and TimesGen afterwards
    const char* clashes;  // "" when the second save goes through
  };
  // In the first case the second window still shows the routine as unsuspended, but it did not
  // change that field, so the other's 1 stays and only the phantom mark goes from N to Y. Two
  // different start dates clash and the first, 03/01/2024, stays. Two suspensions agree on the
  // value and do not clash.
  const Case cases[] = {
      {"suspended, then phantom", saves(tick(&frmAddRoutine::Check2)),
       tick(&frmAddRoutine::chkPhantom), "01/02/2024|1|Y|12", ""},
      {"generated meanwhile, then phantom", generated, tick(&frmAddRoutine::chkPhantom),
       "02/02/2024|0|Y|13", ""},
      {"start date, then start date", saves(start("03/01/2024")), start("04/01/2024"),
       "03/01/2024|0|N|12", "Starting Date"},
      {"suspended by both", saves(tick(&frmAddRoutine::Check2)), tick(&frmAddRoutine::Check2),
       "01/02/2024|1|N|12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSite f;
    // Every column compared at the end gets a definite value here, so the unedited routine would
    // read 01/02/2024|0|N|12.
    Add(f.site, test::rTasks{.RoutNum = "000060",
                             .RoutType = "EQUIPMENT",
                             .RoutItem = "PUMP-1",
                             .RoutStart = "01/02/2024",
                             .AutoGen = "1",
                             .RoutSuspend = "0",
                             .TaskNum = "000001",
                             .TimesGen = "12",
                             .Phantom = "N"});
    f.OnWindow([&](frmAddRoutine& w) {
      // The other workstation acts while this window is already open, which leaves this window
      // with outdated values. Its outcome comes back as an exit status, 0 for a stored change, and
      // a failure there ends the case before the second edit.
      ASSERT_EQ(test_processes::AsAnotherWorkstation([&] { return c.first(f, w) ? 0 : 1; }), 0);
      c.second(w);
      if (*c.clashes)
        f.driver.ExpectMsgBox(
            "Another user changed this routine after you opened it: " + std::string(c.clashes) +
            ". Close the window and open the routine again to see the changes.");
      Click(w.Command4);
      EXPECT_EQ(w.IsUnloaded(), !*c.clashes);
      if (*c.clashes) {
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Routine Changed");
      }
    });
    routines::OpenRoutineForEdit(f.p(), "000060");
    // An announced box that never came up fails here, so a clash cannot pass unreported.
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Column("000060", "RoutStart & '|' & RoutSuspend & '|' & Phantom & '|' & TimesGen"),
              c.row);
  }
}

// The same for the associations: a save writes only those its window
// added, changed or removed, and one both changed or removed refuses the
// later save by its item.
TEST(RoutineSave, TwoWorkstationsKeepEachOthersAssociations) {
  using Edit = std::function<void(SaveSite&, frmAddRoutine&)>;
  // SetAssociations takes the complete list, so the window's present lines are copied and the new
  // one is put at the end.
  auto add = [](const char* item) -> Edit {
    return [=](SaveSite&, frmAddRoutine& w) {
      routines::AssocLine l;
      l.type = "EQUIPMENT", l.item = item, l.estTime = "15";
      std::vector<routines::AssocLine> lines = w.associations;
      lines.push_back(l);
      w.SetAssociations(lines);
    };
  };
  // FAN-3, the second line: removed, or given other minutes.
  const Edit remove = [](SaveSite&, frmAddRoutine& w) {
    std::vector<routines::AssocLine> lines = w.associations;
    // The list must hold at least two lines here, which the stored routine provides.
    lines.erase(lines.begin() + 1);
    w.SetAssociations(lines);
  };
  const Edit longer = [](SaveSite&, frmAddRoutine& w) {
    std::vector<routines::AssocLine> lines = w.associations;
    lines[1].estTime = "45";
    w.SetAssociations(lines);
  };
  const Edit suspend = [](SaveSite&, frmAddRoutine& w) { Click(w.Check2); };
  // The associations window opened and closed with OK: it shows the lines
  // in its own grid and gives them back.
  const Edit editorOk = [](SaveSite& f, frmAddRoutine& w) {
    // Nothing is edited in the associations window, so the lines it gives back must not count as
    // changes of this window, even where the stored ones have moved on.
    f.driver.OnModalOnce<frmMIRoutine>([](frmMIRoutine& m) { Click(m.Command4); });
    Click(w.Command10);
  };
  struct Case {
    const char* name;
    Edit first, second;
    const char* lines;    // the items and minutes, the suspension and the task's estimate
    const char* clashes;  // "" when the second save goes through
  };
  // The estimate follows the stored lines, not those in the window: with one line added on each
  // side it is 30 + 30 + 15 + 15 = 90, although neither window showed all four. After a removal
  // and an addition it is 30 + 15 = 45. Lines given back unchanged leave the other's 45 minutes
  // alone. Unlike a field set to the same value on both sides, a line removed by both still
  // refuses the later save.
  const Case cases[] = {
      {"one added, then suspended", add("GEAR-2"), suspend, "PUMP-1 30,FAN-3 30,GEAR-2 15|1|75",
       ""},
      {"one added on each", add("GEAR-2"), add("BELT-4"),
       "PUMP-1 30,FAN-3 30,GEAR-2 15,BELT-4 15|0|90", ""},
      {"one removed, then one added", remove, add("BELT-4"), "PUMP-1 30,BELT-4 15|0|45", ""},
      {"one changed, then the lines shown and given back", longer, editorOk,
       "PUMP-1 30,FAN-3 45|0|75", ""},
      {"one changed, then removed", longer, remove, "PUMP-1 30,FAN-3 45|0|75", "FAN-3"},
      {"removed by both", remove, remove, "PUMP-1 30|0|30", "FAN-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSite f;
    AddMultiItemRoutine(f);
    f.OnWindow([&](frmAddRoutine& w) {
      ASSERT_EQ(test_processes::AsAnotherWorkstation([&] {
                  c.first(f, w);
                  Click(w.Command4);
                  return w.IsUnloaded() ? 0 : 1;
                }),
                0);
      // This edit starts from the lines loaded at opening, without what the other workstation has
      // just stored.
      c.second(f, w);
      if (*c.clashes)
        f.driver.ExpectMsgBox(
            "Another user changed the associations of this routine after you opened it: " +
            std::string(c.clashes) +
            ". Close the window and open the routine again to see the changes.");
      Click(w.Command4);
      EXPECT_EQ(w.IsUnloaded(), !*c.clashes);
      if (*c.clashes) {
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Routine Changed");
      }
    });
    routines::OpenRoutineForEdit(f.p(), "000080");
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    // The text is built in the form of the table, such as "PUMP-1 30,BELT-4 15|0|45". Row order
    // puts the line of the first save before that of the second.
    std::string lines;
    for (const std::string& row : Rows(
             f.site.qtasks(), "SELECT miRoutItem & ' ' & miEstTime FROM rMultiItem ORDER BY rowid"))
      lines += (lines.empty() ? "" : ",") + row;
    lines += "|" + f.Column("000080", "RoutSuspend");
    lines +=
        "|" + Rows(f.site.qtasks(), "SELECT EstTime FROM qTasks WHERE TaskNum = '000007'").at(0);
    EXPECT_EQ(lines, c.lines);
  }
}

// Another workstation deletes the routine this window shows: the save
// refuses and keeps the window, and the routine stays deleted.
TEST(RoutineSave, ARoutineDeletedElsewhereIsNotSavedAgain) {
  SaveSite f;
  AddMultiItemRoutine(f);
  f.OnWindow([&](frmAddRoutine& w) {
    // The deletion must succeed while this window still shows the routine; otherwise the case ends
    // here.
    ASSERT_EQ(test_processes::AsAnotherWorkstation(
                  [&] { return routines::DeleteRoutine(f.p(), "000080", false) ? 0 : 1; }),
              0);
    Click(w.Check2);
    f.driver.ExpectMsgBox("Another user has deleted this routine. Cannot save the routine.");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Routine Removed");
    EXPECT_FALSE(w.IsUnloaded());
  });
  routines::OpenRoutineForEdit(f.p(), "000080");
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // Stored reads the row and the associations separately, so an empty list means that the refused
  // save brought back neither.
  EXPECT_EQ(f.Stored("000080"), Strings{});
}

// The task window leaves the shared EditMode at "EDIT"; the routine window
// goes by its own mode.
TEST(RoutineSave, ANewRoutineStaysNewAfterItsTaskWasViewed) {
  SaveSite f;
  // The site switches confirmations off; this test expects the success box and needs them on.
  f.p().Get<core::Settings>().QuietMode = false;
  // The counter is set to the number that will be saved at the end, so that its step to 000092 can
  // be seen.
  test::Exec(f.site.qtasks(), "UPDATE Counters SET RouteNum = '000091'");
  // 000050 is already taken by a stored routine, which the first save below has to run into.
  f.NewRoutine("000050");
  f.InWindow([&](frmAddRoutine& w) {
    EnterDayRoutine(w);
    f.driver.OnModalOnce<frmWOSetup>([](frmWOSetup& t) {
      EXPECT_TRUE(t.Command1.Enabled());  // as the routine window's save
      ui::Unload(t);
    });
    Click(w.Command6);
    // This confirms the condition the test depends on: the shared mode now says "EDIT" while the
    // routine window is still on a new routine.
    EXPECT_EQ(f.p().Get<core::WindowModes>().EditMode, "EDIT");

    // Had the window gone by the shared mode, the save would have counted as an edit of 000050 and
    // not been refused as a duplicate.
    f.driver.ExpectMsgBox("This routine number already exists!");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Found");
    EXPECT_TRUE(w.Text1.HasFocus());

    w.Text1.SetText("000091");
    f.driver.ExpectMsgBox("Routine successfully added.");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
    EXPECT_TRUE(w.IsUnloaded());
  });
  // The new routine starts with a generation count of 0.
  EXPECT_EQ(f.Column("000091", "RoutItem & '|' & TimesGen"), "PUMP-1|0");
  EXPECT_EQ(f.Counter(), "000092");
}

// A stored routine is saved under the number it was opened with: its
// number box is locked, and a number written into it changes nothing.
TEST(RoutineSave, AStoredRoutineKeepsItsNumber) {
  SaveSite f;
  f.p().Get<core::Settings>().QuietMode = false;
  Add(f.site, test::rTasks{.RoutNum = "000060",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-1",
                           .RoutStart = "01/02/2024",
                           .TaskNum = "000001",
                           .TimesGen = "12"});
  // This second routine owns the number that is written into the box below, so a save under the
  // wrong number would show in its row.
  Add(f.site, test::rTasks{.RoutNum = "000061",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "FAN-3",
                           .RoutStart = "01/02/2024",
                           .TaskNum = "000001"});
  const Strings other = f.Stored("000061");
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_TRUE(w.Text1.Locked());
    // The lock holds off typing by the user but not a value set by code, so the number in the box
    // really differs from the one the window was opened with.
    w.Text1.SetText("000061");
    Click(w.Check1);
    f.driver.ExpectMsgBox("Routine successfully updated.");
    Click(w.Command4);
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation);
  });
  routines::OpenRoutineForEdit(f.p(), "000060");
  // The change arrived in 000060, and its generation count of 12 was kept, not reset as for a new
  // routine.
  EXPECT_EQ(f.Column("000060", "AutoGen & '|' & TimesGen"), "1|12");
  EXPECT_EQ(f.Stored("000061"), other);
  // Saving a stored routine uses no new number, so the counter stays where it was.
  EXPECT_EQ(f.Counter(), "000001");
}

}  // namespace
