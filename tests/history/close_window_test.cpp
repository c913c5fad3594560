// The Close Work Order window: its save's checks and closing entry, a retry
// after a failure, the running totals, the key rules, the closing status,
// the closed-by list and the meter prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/close_window_hooks.h"
#include "core/helpers.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/shared.h"
#include "history/closing_hooks.h"
#include "history/frmCloseWO.h"
#include "jet/error.h"
#include "support/workstations.h"
#include "transfer_site.h"
#include "vb/format.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;
using ::testing::HasSubstr;

// A site with order 000041 open and an account signed in, plus the means to run the close window
// once. Each test builds its own, so an order closed in one case is open again in the next.
struct CloseSite : TransferSite {
  CloseSite() {
    Order("000041");
    p().UserInfo.AccessLevel = "2";
    // The activity log's closing entry is booked under this account unless an override user picks
    // another employee.
    p().UserInfo.AcctID = "A1";
  }
  // The hook is set through a free function and outlives the site unless it is cleared. The one
  // set below refers to a local variable of its test, so it must not stay behind.
  ~CloseSite() { history::SetMoveStatementHook({}); }

  // What the window is opened with. Label23 and Label24 are the minutes of work and downtime
  // already booked, 30 and 5, and Label25 is the estimate that the percentage is taken from.
  core::CloseWOPresets Presets() {
    core::CloseWOPresets c;
    c.Label9 = "000041";
    c.Label27 = Shown(Day(2025, 3, 18));
    c.Label23 = "30";
    c.Label24 = "5";
    c.Label25 = "60";
    c.Label21 = "EQUIPMENT";
    c.Label22 = "PUMP-7 : Feed pump";
    c.Label12 = "1.00";
    c.lblTaskType = "PM";
    return c;
  }
  // Uses the site's date format as it stands at the call, so a test that changes DateFmt gets its
  // texts in the new format.
  std::string Shown(vb::Date d) { return vb::Format(vb::Variant(d), p().Flags.DateFmt); }

  // Opens the window on order 000041, lets `enter` fill it and saves.
  // `after` sees the window when the save left it open.
  void Save(const std::function<void(frmCloseWO&)>& enter,
            const std::function<void(frmCloseWO&)>& after = {}) {
    // Registered before the window is shown, since the handler runs while ShowCloseWO is still
    // inside its modal call. The defaults go in before `enter`, which can therefore replace them;
    // 1 hour and 30 minutes are the 90 minutes that later checks add.
    driver.OnModalOnce<frmCloseWO>([&](frmCloseWO& w) {
      w.txtWorkTrail.SetText("Replaced the seal");
      w.Text4.SetText("1");
      w.Text5.SetText("30");
      enter(w);
      w.cmdSave_Click();
      // A successful save unloads the window, so w may be touched only after asking whether it is
      // still loaded. A refused save leaves it open, and it is unloaded here.
      if (after && p().IfLoaded<frmCloseWO>()) after(w);
      if (p().IfLoaded<frmCloseWO>()) ui::Unload(w);
    });
    history::ShowCloseWO(p(), Presets());
  }
  // Lists every order in history without a filter, so an empty answer means that nothing was
  // closed at all.
  Strings Closed() { return Rows(site.qwoc(), "SELECT WONum FROM WOC"); }
};

// Refusals: each leaves the order open and writes nothing.
TEST(CloseWindowSave, RefusalsWriteNothing) {
  // arrange changes the site before the window opens, and enter changes the fields before the
  // save. Either may be empty and is tested before it is called.
  struct Case {
    const char* name;
    std::function<void(CloseSite&)> arrange;
    std::function<void(frmCloseWO&)> enter;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"blank comment", {}, [](frmCloseWO& w) { w.txtWorkTrail.SetText("  "); }, ""},
      {"failure mode required",
       [](CloseSite& f) { f.S().FailModeReq = true; },
       {},
       "You must select a failure mode before closing the work order."},
      {"failure mode required, quiet",
       [](CloseSite& f) {
         f.S().FailModeReq = true;
         // Quiet mode drops the message but not the refusal: the order must stay open all the
         // same.
         f.S().QuietMode = true;
       },
       {},
       ""},
      {"root cause required by the task type",
       [](CloseSite& f) { Add(f.site, test::RCFAReq{.TType = "PM", .RCFAReq = "R"}); },
       {},
       "You must select a root cause code before closing the work order."},
      {"root cause required with the failure mode also required",
       [](CloseSite& f) {
         // The failure mode is required and also filled in, so the refusal can only come from the
         // missing root cause.
         f.S().FailModeReq = true;
         Add(f.site, test::RCFAReq{.TType = "PM", .RCFAReq = "R"});
         test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode) VALUES ('WORN')");
       },
       [](frmCloseWO& w) { w.Combo5.SetText("WORN"); },
       "You must select a root cause code before closing the work order."},
      {"order gone",
       [](CloseSite& f) { test::Exec(f.site.qtasks(), "DELETE FROM OpenWO"); },
       {},
       "Another user has already closed this work order. Cannot close work order."},
      {"active timespan",
       [](CloseSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'Y'"); },
       {},
       "You cannot close this work order because it has an active TIMESPAN."},
      {"parts short",
       [](CloseSite& f) {
         // The stock check needs both: a reservation location that is not blank, and an answer
         // from the add-in naming what is short.
         f.p().InvResvDLOC = "inv";
         f.inventory->availAnswer = "BRG-6204: 0 on hand";
       },
       {},
       "following reason:\r\n\r\nBRG-6204: 0 on hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseSite f;
    if (c.arrange) c.arrange(f);
    // Taken after arrange, so the case whose order is already gone compares an empty list with an
    // empty list.
    const Strings before = f.Open("000041");
    if (*c.message) f.driver.ExpectMsgBox(c.message);
    bool commentShown = false;
    f.Save(
        [&](frmCloseWO& w) {
          if (c.enter) c.enter(w);
          // Moves to the activity view before the save, so that a visible comment box afterwards
          // is the work of the refusal.
          w.ShowActivity();
        },
        [&](frmCloseWO& w) { commentShown = w.txtWorkTrail.Visible(); });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Open("000041"), before);
    EXPECT_EQ(f.Closed(), Strings{});
    // The name is a plain character pointer; without the std::string the comparison would be of
    // addresses, not of texts.
    if (std::string(c.name) == "blank comment") {
      EXPECT_TRUE(commentShown);
    }
  }
}

TEST(CloseWindowSave, TheOrderTheWindowClosesWithAndWithoutTheActivityLog) {
  for (const bool logging : {false, true}) {
    SCOPED_TRACE(logging);
    CloseSite f;
    f.S().IndLogging = logging;
    // The 30 minutes booked before and the 90 entered make 120, exactly this estimate, hence the
    // 100 in PerComp.
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET EstTime = '120'");
    test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode) VALUES ('WORN')");
    f.driver.ExpectMsgBox("Work Order successfully closed.");
    f.Save([](frmCloseWO& w) {
      w.Combo5.SetText("WORN");
      // The apostrophes are stored as backquotes, in the activity log and in the order's own trail
      // alike.
      w.txtWorkTrail.SetText("Replaced the seal, O'Neil's kit");
    });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Closed(), Strings{"000041"});
    EXPECT_EQ(f.Open("000041"), Strings{});
    // 30 minutes before, 90 now; downtime 5 before, none now.
    EXPECT_EQ(f.WOCColumn("000041", "CmpMin, Downtime, PerComp, FailCode, ClosedBy, CloseDate"),
              Strings{"120|5|100|WORN|Dana Reyes|03/20/2025"});
    const std::string trail = f.WOCColumn("000041", "AuditTrail").at(0);
    // With individual logging the comment becomes a log row holding just this entry's 90 minutes.
    // Without it the comment goes in front of the order's trail, with name, stamp and times, and
    // the old text follows after an empty line.
    if (logging) {
      EXPECT_EQ(Rows(f.site.qwoc(),
                     "SELECT AccountID, CmpMin, Downtime FROM cAudit "
                     "WHERE AuditTrail = 'Replaced the seal, O`Neil`s kit'"),
                Strings{"A1|90|0"});
    } else {
      EXPECT_THAT(trail, HasSubstr("Replaced the seal, O`Neil`s kit -- Dana Reyes, " +
                                   f.Shown(f.Day(2025, 3, 20)) +
                                   " 10:00:00 am (TW: 1H 30M, DT: "
                                   "0H 0M)\r\n\r\nold text"));
    }
  }
}

// An override user closes for another employee, whose name holds an
// apostrophe, on an earlier date.
TEST(CloseWindowSave, AnOverrideUserClosesForAnotherEmployeeOnAnotherDay) {
  for (const bool logging : {false, true}) {
    SCOPED_TRACE(logging);
    CloseSite f;
    f.S().IndLogging = logging;
    f.p().UserOverride = true;
    // The name picked in the window has to lead back to this number: the log row below is booked
    // under E9, not under the signed-in A1.
    Add(f.site, test::EMPS{.EmpNo = "E9", .EmpName = "PAT O'NEIL"});
    f.driver.ExpectMsgBox("Work Order successfully closed.");
    f.Save([&](frmCloseWO& w) {
      // The panel for another employee and day shows only for an override user; the day-first test
      // below expects it hidden.
      EXPECT_TRUE(w.Picture14.Visible());
      w.Combo12.SetText("PAT O'NEIL");
      w.Label35.SetCaption(f.Shown(f.Day(2025, 3, 14)));
    });
    EXPECT_EQ(f.WOCColumn("000041", "ClosedBy, CloseDate"), Strings{"PAT O'NEIL|03/14/2025"});
    if (logging) {
      EXPECT_EQ(
          Rows(f.site.qwoc(),
               "SELECT AccountID, LogDate FROM cAudit WHERE AuditTrail = 'Replaced the seal'"),
          Strings{"E9|03/14/2025 10:00:00 am"});
    } else {
      EXPECT_THAT(f.WOCColumn("000041", "AuditTrail").at(0),
                  HasSubstr("-- PAT O'NEIL, " + f.Shown(f.Day(2025, 3, 14)) + " 10:00:00 am"));
    }
  }
}

// On a site whose host format is day first, the closing entry of 5 March
// keeps its stamp month first, as every reader of the log takes it.
TEST(CloseWindowSave, OnADayFirstSiteTheEntryIsStampedMonthFirst) {
  CloseSite f;
  // Dates are counted in days, so 10.0 / 24 is ten in the morning. The 5th of March suits the test
  // because 03/05 read day first would be the 3rd of May, a valid but wrong date.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2025, 3, 5).serial + 10.0 / 24}; });
  test::DayFirstWorkstation dayFirst;
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "dd/mm/yyyy";
  f.S().IndLogging = true;
  f.driver.ExpectMsgBox("Work Order successfully closed.");
  f.Save([](frmCloseWO& w) { EXPECT_FALSE(w.Picture14.Visible()); });
  const Strings stamps =
      Rows(f.site.qwoc(), "SELECT LogDate FROM cAudit WHERE AuditTrail = 'Replaced the seal'");
  EXPECT_EQ(stamps, Strings{"03/05/2025 10:00:00 am"});
  // An EXPECT lets the test run on after a failure, so the size is asserted before the first
  // element is used.
  ASSERT_EQ(stamps.size(), 1u);
  const std::optional<vb::Date> read = core::ColumnDate(stamps[0]);
  ASSERT_TRUE(read);
  // floor drops the ten hours and leaves the day alone to be compared.
  EXPECT_EQ(std::floor(read->serial), f.Day(2025, 3, 5).serial);
}

// A failure after the closing entry was written (at the read of the codes,
// the move's last step before their write): the retry writes it once and
// counts its time once.
TEST(CloseWindowSave, ARetryAfterAFailureWritesTheEntryOnce) {
  for (const bool logging : {false, true}) {
    SCOPED_TRACE(logging);
    CloseSite f;
    f.S().IndLogging = logging;
    f.p().RetryLimit = 3;
    int failures = 0;
    history::SetMoveStatementHook([&](const char* move, int, std::string_view sql) {
      // The counter is reached only when move and statement both match, and it rises each time.
      // The first match throws, and the second, in the retry, finds it at 1 and passes.
      if (std::string(move) == "close entry" && sql.rfind("Select WONum, FailCode", 0) == 0 &&
          failures++ == 0)
        throw jet::Error(3218, "Could not update; currently locked.");
    });
    f.driver.ExpectMsgBox("Work Order successfully closed.");
    f.Save([](frmCloseWO&) {});
    // Two reads of the codes mean two attempts: the one that failed and the one that closed the
    // order.
    EXPECT_EQ(failures, 2);
    // 30 minutes before and 90 now; an entry counted twice would give 210.
    EXPECT_EQ(f.WOCColumn("000041", "CmpMin"), Strings{"120"});
    const std::string trail = f.WOCColumn("000041", "AuditTrail").at(0);
    // The first and last place found are the same when the text occurs once. With logging on, the
    // comment is not in this trail, both searches find nothing, and the count of log rows below
    // does the work.
    EXPECT_EQ(trail.find("Replaced the seal"), trail.rfind("Replaced the seal"));
    if (logging) {
      EXPECT_EQ(
          Rows(f.site.qwoc(), "SELECT Count(*) FROM cAudit WHERE AuditTrail = 'Replaced the seal'"),
          Strings{"1"});
    }
  }
}

// Another workstation sets the order's failure mode while this one has
// the close window open on it, its code lists filled from the detail pane:
// closed with the codes as shown, the order keeps the other's code; a code
// this one changed too refuses the close, and the order stays open.
TEST(CloseWindowSave, ACodeAnotherWorkstationSetMeanwhileStays) {
  struct Case {
    const char* name;
    const char* mine;     // the failure mode this window picks, or ""
    const char* refused;  // the code named, or "" when the order closes
    const char* code;     // FailCode of the order, open or closed
  } cases[] = {
      {"left as shown", "", "", "WORN"},
      {"changed on both", "BENT", "Failure Mode", "WORN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseSite f;
    for (const char* code : {"WORN", "BENT"})
      test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode) VALUES (?)", {code});
    {
      // Keeps the order's row as it stands now, before the other workstation's change, as the one
      // the window's codes are later held against. The inner block closes the recordset and the
      // database before the window opens.
      jet::Database db(f.site.qtasks().string());
      jet::Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO WHERE WONum = '000041'");
      f.p().Get<core::QueueState>().PaneRow = core::StoredRow::Of(rs);
    }
    if (*c.refused) {
      f.driver.ExpectMsgBox(
          "Another user changed this work order after you opened it: " + std::string(c.refused) +
          ". Close the window and open the order again to see the changes.");
    } else {
      f.driver.ExpectMsgBox("Work Order successfully closed.");
    }
    f.Save(
        [&](frmCloseWO& w) {
          // The other workstation writes while the window is open, so the saved pane row is out of
          // date by the time of the save.
          const int other = test_processes::AsAnotherWorkstation([&] {
            test::Exec(f.site.qtasks(),
                       "UPDATE OpenWO SET FailCode = 'WORN' WHERE WONum = '000041'");
            return 0;
          });
          // A failed assertion here leaves only this lambda; Save still goes on to press the
          // button.
          ASSERT_EQ(other, 0);
          if (*c.mine) w.Combo5.SetText(c.mine);
        },
        [&](frmCloseWO& w) { EXPECT_TRUE(w.Visible()); });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    // A refused close leaves the code to be read from the open order, a successful one from
    // history. WORN is expected in both, since the other workstation's code must survive either
    // way.
    if (*c.refused) {
      EXPECT_TRUE(f.Closed().empty());
      EXPECT_EQ(Rows(f.site.qtasks(), "SELECT FailCode FROM OpenWO WHERE WONum = '000041'"),
                Strings{c.code});
    } else {
      EXPECT_EQ(f.WOCColumn("000041", "FailCode"), Strings{c.code});
    }
  }
}

TEST(CloseWindow, RunningTotalsDowntimeLockAndTheSystemName) {
  CloseSite f;
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'A'");
  // With no employees left, the closed-by list must still offer one name, SYSTEM.
  test::Exec(f.users(), "DELETE FROM EMPS");
  core::CloseWOPresets c = f.Presets();
  // 30 minutes booked and 90 entered are 120 of 120, shown as 2 hours and 100%.
  c.Label25 = "120";
  f.driver.OnModalOnce<frmCloseWO>([&](frmCloseWO& w) {
    w.Text4.SetText("1");
    w.Text5.SetText("30");
    EXPECT_EQ(w.Label48.Caption(), "2 HOURS 0 MINUTES");
    EXPECT_EQ(w.Label17.Caption(), " 100% ");
    w.Text2.SetText("1");
    // The 5 minutes of downtime booked before plus the 1 just typed.
    EXPECT_EQ(w.Label52.Caption(), "0 HOURS 6 MINUTES");
    // "A": the order is linked to a running timespan.
    EXPECT_FALSE(w.Text1.Enabled());
    EXPECT_TRUE(w.picTS.Visible());
    EXPECT_EQ(w.Combo12.ListCount(), 1);
    EXPECT_EQ(w.Combo12.List(0), "SYSTEM");
    ui::Unload(w);
  });
  history::ShowCloseWO(f.p(), c);
  // The busy count must be back at zero once the window is gone.
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);
}

TEST(CloseWindow, MinuteFieldKeys) {
  CloseSite f;
  frmCloseWO& w = f.p().Form<frmCloseWO>();
  // text is what the field already holds when the key arrives. A 1 after 6 would make 61 and is
  // refused, while a 9 after 5 makes 59 and passes.
  struct Case {
    const char* text;
    int key;
    bool taken;
  } cases[] = {{"6", '1', false},
               {"5", '9', true},
               {"", '7', true},
               {"", 'a', false},
               {"6", 8, true}};  // Backspace passes
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.key));
    w.Text5.SetText(c.text);
    // KeyPress takes the key by reference and sets it to 0 to swallow it, so it works on a copy
    // and the case keeps its own value.
    int key = c.key;
    w.Text5.KeyPress(key);
    EXPECT_EQ(key != 0, c.taken);
  }
  int bar = '|';
  // The comment refuses the vertical bar altogether.
  w.txtWorkTrail.KeyPress(bar);
  EXPECT_EQ(bar, 0);
  ui::Unload(w);
}

TEST(CloseWindow, LeavingAsksAboveFiftyCharacters) {
  for (const int length : {50, 51}) {
    SCOPED_TRACE(length);
    CloseSite f;
    frmCloseWO& w = f.p().Form<frmCloseWO>();
    w.txtWorkTrail.SetText(std::string(length, 'x'));
    // At 51 characters the question comes, and the No keeps the window loaded. At 50 it closes
    // unasked, and a box would be unexpected.
    if (length > 50) f.driver.ExpectMsgBox("Are you sure you want to exit?", ui::vbNo);
    w.cmdExit_Click();
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.p().IfLoaded<frmCloseWO>() != nullptr, length > 50);
  }
}

TEST(CloseWindow, ClosingStatus) {
  using history::ClosingState;
  const vb::Date today = vb::DateSerial(2025, 3, 20);
  // dueInDays counts from the closing day, so -2 is an order two days overdue. onTimeVar is the
  // leeway in days: with 2 those two days count as on time with a star, and an order closed 3 days
  // early with a leeway of 1 shows as 2 days early.
  struct Case {
    int dueInDays, onTimeVar;
    ClosingState state;
    const char* days;
  } cases[] = {{0, 0, ClosingState::OnTime, ""},       {-2, 0, ClosingState::Late, "+2 DAYS"},
               {-1, 0, ClosingState::Late, "+1 DAY"},  {-2, 2, ClosingState::OnTimeStar, ""},
               {1, 0, ClosingState::Early, "-1 DAY)"}, {3, 1, ClosingState::Early, "-2 DAYS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dueInDays);
    const history::ClosingStatus s =
        history::ClosingStatusOf(today, vb::Date{today.serial + c.dueInDays}, c.onTimeVar);
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.days, c.days);
  }
  // An order without a due date counts as on time.
  EXPECT_EQ(history::ClosingStatusOf(today, std::nullopt, 0).state, ClosingState::OnTime);
}

// Large fonts move the logo but leave the summary panel's colour alone.
TEST(CloseWindow, TheSummaryPanelKeepsItsColourWithLargeFonts) {
  CloseSite s;
  std::vector<ui::Color> colours;
  // 15 twips per pixel is the normal 96 dots per inch, and 12 is 120, the large fonts. The scale
  // is set before the window is loaded, and the unload makes the second pass load it anew.
  for (int twipsPerPixel : {15, 12}) {
    s.driver.SetTwipsPerPixel(twipsPerPixel, twipsPerPixel);
    frmCloseWO& w = s.p().Form<frmCloseWO>();
    colours.push_back(w.Picture1.BackColor());
    EXPECT_FALSE(w.Picture1.GetPicture()) << twipsPerPixel;
    ui::Unload(w);
  }
  EXPECT_EQ(colours[1], colours[0]);
}

TEST(CloseWindow, MeterPrompt) {
  // Level 2 is asked without the right, level 1 only with it, and level 0 not even then.
  struct Case {
    const char* name;
    const char* access;
    const char* right10;
    int routines;
    const char* title;  // "" when nothing is asked
  } cases[] = {{"one type", "2", "0", 1, "Update Meter?"},
               {"two types", "1", "1", 2, "Update Meters?"},
               {"regular account without the right", "1", "0", 2, ""},
               {"read-only account", "0", "1", 1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseSite f;
    f.p().UserInfo.AccessLevel = c.access;
    f.p().SysRights[10] = c.right10;
    const char* types[] = {"HOURS", "CYCLES"};
    // Each routine for the pump has its own meter type and its own task, 000900 or 000901. The
    // number of types decides between the singular and the plural title.
    for (int i = 0; i < c.routines; ++i) {
      const std::string task = "00090" + std::to_string(i);
      Add(f.site, test::qTasks{.TaskNum = task, .FreqType = "4"});
      Add(f.site, test::rTasks{.RoutNum = "00070" + std::to_string(i),
                               .RoutType = "EQUIPMENT",
                               .RoutItem = "PUMP-7",
                               .metType = types[i],
                               .TaskNum = task});
    }
    std::vector<std::string> offered;
    // Notes the meter types passed on after a Yes. When nothing is asked the list must stay empty.
    f.p().Get<history::ClosingHooks>().showMeterRecording = [&](const std::vector<std::string>& t) {
      offered = t;
    };
    if (*c.title) f.driver.ExpectMsgBox(c.title, ui::vbYes);
    history::PromptMeterUpdate(f.p(), "EQUIPMENT", "PUMP-7");
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(offered.size(), *c.title ? static_cast<size_t>(c.routines) : 0u);
  }
}

// The save offers the meters only with the option on.
TEST(CloseWindowSave, TheMeterPromptFollowsTheOption) {
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option);
    CloseSite f;
    Add(f.site, test::qTasks{.TaskNum = "000900", .FreqType = "4"});
    Add(f.site, test::rTasks{.RoutNum = "000700",
                             .RoutType = "EQUIPMENT",
                             .RoutItem = "PUMP-7",
                             .metType = "HOURS",
                             .TaskNum = "000900"});
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxMeterPromptOnClose, option);
    f.driver.ExpectMsgBox("Work Order successfully closed.");
    // Expected after the closing message, because the meters are offered once the order is closed.
    // The No ends it there, so no recording follows.
    if (option) f.driver.ExpectMsgBox("Update Meter?", ui::vbNo);
    f.Save([](frmCloseWO&) {});
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  }
}

}  // namespace
