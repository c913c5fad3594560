// Meter readings: the usage rule, a recording through the window on a
// meter shared by routines of different amounts, recordings that fail
// before and after the meter is stored, and the meter hierarchy.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "common/processes.h"
#include "core/main_command_hooks.h"
#include "generation/meter_recording.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmMetRecord.h"
#include "routines/frmMeterHier.h"
#include "routines/meter_date.h"
#include "routines/routine_openers.h"
#include "support/gen_site.h"
#include "support/workstations.h"
#include "ui/testing.h"
#include "vb/variant.h"

namespace {

using test::Add;
using test::Rows;
using Strings = std::vector<std::string>;

TEST(MeterUsage, RollOversAndDueDecisions) {
  struct Case {
    double reading, current, last, point, amount;
    long rollovers, usage;
    bool due;
  } cases[] = {
      // The worked example: a meter of 0 to 9999 at 9600, last order at 9000.
      {500, 9600, 9000, 0, 1000, 1, 1499, true},
      {9800, 9600, 9000, 0, 1000, 0, 800, false},
      // A reading equal to the current one passes the whole range once more.
      {9600, 9600, 9000, 0, 1000, 1, 10599, true},
      // Roll-overs already counted add to this one.
      {100, 9600, 9000, 1, 30000, 2, 11098, false},
  };
  for (const Case& c : cases) {
    const generation::MeterDecision d =
        generation::DecideMeterRoutine(c.reading, c.current, c.last, c.point, 9999, 0, c.amount);
    EXPECT_EQ(d.rollovers, c.rollovers) << c.reading;
    EXPECT_EQ(d.usage, c.usage) << c.reading;
    EXPECT_EQ(d.due, c.due) << c.reading;
  }
}

struct MeterSite : test::GenSite {
  MeterSite() {
    // Three routines on one meter of 0 to 9999, now at 9600, each last
    // ordered at 9000, with amounts of 400, 1000 and 2000.
    const char* amounts[] = {"400", "1000", "2000"};
    for (int i = 0; i < 3; ++i) {
      const std::string task = "00004" + std::to_string(i);
      const std::string rout = "00002" + std::to_string(i);
      Task(task, "4", amounts[i]);
      Routine(rout, task, "", {.metCurr = "9600", .metLast = "9000", .metRollover = "9999",
                               .metRollStart = "0", .metType = "HOURS", .metPoint = "0"});
    }
  }
  std::string Meter(const std::string& rout) {
    return Rows(site.qtasks(),
                "SELECT metCurr & '|' & metLast & '|' & Nz(MetPoint, 'null') & '|' & LastMeterDate "
                "FROM rTasks WHERE RoutNum = ?",
                {rout})
        .at(0);
  }
  // "RoutNum|DueOn|MeterPost" of every open order.
  Strings MeterOrders() {
    return Rows(site.qtasks(), "SELECT RoutNum, DueOn, MeterPost FROM OpenWO ORDER BY RoutNum");
  }
  bool Record(const std::string& reading) {
    return generation::RecordMeterReading(p(), "HOURS", reading);
  }
  // LastMeterDate of a recording today, Monday 10 March 2025.
  std::string today = "03/10/2025 00:00:00";
};

// From the main window's button: the one meter is chosen and "Keep
// Visible" cleared; the reading as typed goes to the orders, its number to
// the routines.
TEST(MeterRecording, OneReadingOrdersOnlyTheRoutinesItMakesDue) {
  MeterSite f;
  f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
    EXPECT_EQ(w.Combo1.Text(), "HOURS");
    EXPECT_EQ(w.Check1.Value(), 0);
    EXPECT_EQ(w.Label8.Caption(), "3");
    EXPECT_TRUE(w.Picture2.Enabled());
    ui::testing::Type(w.Text1, "00500");
    f.driver.ExpectMsgBox("Meter recording saved successfully.");
    ui::testing::Click(w.Command3);
    EXPECT_TRUE(w.IsUnloaded());
  });
  f.p().Get<core::MainCommandHooks>().showMeterRecording(true);
  EXPECT_EQ(f.MeterOrders(),
            (Strings{"000020|03/11/2025|00500", "000021|03/11/2025|00500"}));
  EXPECT_EQ(f.Meter("000020"), "500|500|0|" + f.today);
  EXPECT_EQ(f.Meter("000021"), "500|500|0|" + f.today);
  EXPECT_EQ(f.Meter("000022"), "500|9000|1|" + f.today);
}

TEST(MeterRecording, ABlankRollOverCountCountsAsNone) {
  MeterSite f;
  test::Exec(f.site.qtasks(), "UPDATE rTasks SET MetPoint = NULL WHERE RoutNum = '000022'");
  f.driver.ExpectMsgBox("Meter recording saved successfully.");
  ASSERT_TRUE(f.Record("500"));
  EXPECT_EQ(f.Meter("000022"), "500|9000|1|" + f.today);
  // The next pass below the reading counts a second roll-over: 100 - 9000 +
  // 2 * 9999 = 11098, due for the amount of 2000.
  f.driver.ExpectMsgBox("Meter recording saved successfully.");
  ASSERT_TRUE(f.Record("100"));
  EXPECT_EQ(f.Meter("000022"), "100|100|0|" + f.today);
}

// A recording that fails before the meter is stored leaves it whole, so
// the next one counts no false roll-over; a placement refused after the
// meter is stored fails alone and is not repeated.
TEST(MeterRecording, FailuresBeforeAndAfterTheMeterIsStored) {
  MeterSite f;
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE OF LastMeterDate ON rTasks BEGIN SELECT "
                "RAISE(ABORT, 'refused'); END");
  f.driver.ExpectMsgBox("PV204 : Update Failed");
  EXPECT_FALSE(f.Record("500"));
  EXPECT_EQ(f.Meter("000020"), "9600|9000|0|");
  EXPECT_TRUE(f.MeterOrders().empty());

  test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON OpenWO WHEN NEW.RoutNum = '000020' BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
  f.driver.ExpectMsgBox("PV055 : Schedule Failure");
  f.driver.ExpectMsgBox("Meter recording saved successfully.");
  EXPECT_TRUE(f.Record("500"));
  EXPECT_EQ(f.MeterOrders(), (Strings{"000021|03/11/2025|"}));
  for (const char* rout : {"000020", "000021"}) EXPECT_EQ(f.Meter(rout), "500|500|0|" + f.today);
  EXPECT_EQ(f.Meter("000022"), "500|9000|1|" + f.today);
}

// A routine of the meter is open in the routine window while another
// workstation records a reading; the routine is then suspended and saved.
// What the recording stored stays: the readings, the roll-over count, the
// date of the reading, and the start and count of a routine it made due.
// A routine still without a start takes the day of the save.
TEST(MeterRecording, ARoutineOpenMeanwhileKeepsWhatTheRecordingStored) {
  struct Case {
    const char* routine;
    const char* row;  // metCurr|metLast|MetPoint|LastMeterDate|RoutStart|TimesGen|RoutSuspend
  } cases[] = {
      {"000021", "500|500|0|{today}|03/11/2025|1|1"},   // made due
      {"000022", "500|9000|1|{today}|03/10/2025|0|1"},  // a roll-over counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    MeterSite f;
    Add(f.site,
        test::Equip{.e_ID = "PUMP-" + std::string(c.routine), .e_Desc = "PUMP", .Image = ""});
    f.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
      const int other = test_processes::AsAnotherWorkstation([&] {
        f.driver.ExpectMsgBox("Meter recording saved successfully.");
        return f.Record("500") ? 0 : 1;
      });
      ASSERT_EQ(other, 0);
      ui::testing::Click(w.Check2);
      f.driver.ExpectMsgBox("Routine successfully updated.");
      ui::testing::Click(w.Command4);
      EXPECT_TRUE(w.IsUnloaded());
    });
    ASSERT_TRUE(routines::OpenRoutineForEdit(f.p(), c.routine));
    std::string row = c.row;
    row.replace(row.find("{today}"), 7, f.today);
    EXPECT_EQ(Rows(f.site.qtasks(),
                   "SELECT metCurr & '|' & metLast & '|' & MetPoint & '|' & LastMeterDate & '|' & "
                   "RoutStart & '|' & TimesGen & '|' & RoutSuspend FROM rTasks WHERE RoutNum = ?",
                   {std::string(c.routine)}),
              Strings{row});
    EXPECT_EQ(f.Meter("000020"), "500|500|0|" + f.today);
  }
}

TEST(MeterRecording, AMissingTaskStopsBeforeAnythingIsWritten) {
  MeterSite f;
  test::Exec(f.site.qtasks(), "DELETE FROM qTasks WHERE TaskNum = '000042'");
  f.driver.ExpectMsgBox("Missing Information");
  EXPECT_FALSE(f.Record("500"));
  for (const char* rout : {"000020", "000021"}) EXPECT_EQ(f.Meter(rout), "9600|9000|0|");
  EXPECT_TRUE(f.MeterOrders().empty());
}

TEST(MeterRecording, TheWindowRefusesReadingsOutsideTheMeterAndAsksAboutRepeats) {
  MeterSite f;
  f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
    struct Case {
      const char* reading;
      const char* message;
      int answer;
    } cases[] = {
        {"10000", "exceeds the maximum value", ui::vbOK},
        {"9600", "matches the previous reading", ui::vbNo},
        {"9599", "less than one from the previous reading", ui::vbNo},
    };
    for (const Case& c : cases) {
      w.Text1.SetText(c.reading);
      f.driver.ExpectMsgBox(c.message, c.answer);
      ui::testing::Click(w.Command3);
    }
    EXPECT_EQ(w.Label9.Caption(), "0");
    // Kept visible: the reading shows as the previous one.
    w.Check1.SetValue(1);
    w.Text1.SetText("9999");
    f.driver.ExpectMsgBox("Meter recording saved successfully.");
    ui::testing::Click(w.Command3);
    EXPECT_FALSE(w.IsUnloaded());
    EXPECT_EQ(w.Label6.Caption(), "9999");
    EXPECT_EQ(w.Label9.Caption(), "1");
    ui::testing::Click(w.Command2);
  });
  f.p().Get<core::MainCommandHooks>().showMeterRecording(true);
  EXPECT_EQ(f.Meter("000020"), "9999|9999|0|" + f.today);
}

// A reading typed and not recorded is left behind only once the user
// agrees, however the window is left: Esc, the close button or the
// window's close box ask, and No (or Esc on the question) keeps it typed.
// Nothing typed, they leave without a question.
TEST(MeterRecording, ATypedReadingIsLeftOnlyOnceTheUserAgrees) {
  MeterSite f;
  const std::pair<const char*, std::function<void(frmMetRecord&)>> ways[] = {
      {"Esc", [](frmMetRecord& w) { ui::testing::PressKey(w.Text1, ui::vbKeyEscape); }},
      {"close button", [](frmMetRecord& w) { ui::testing::Click(w.Command2); }},
      {"close box", [](frmMetRecord& w) { ui::testing::Close(w); }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
      ui::testing::Type(w.Text1, "9700");
      for (int answer : {ui::HeadlessDriver::kEscapeKey, int(ui::vbNo)}) {
        f.driver.ExpectMsgBox("The reading 9700 has not been recorded.", answer);
        leave(w);
        ASSERT_FALSE(w.IsUnloaded());
        EXPECT_EQ(w.Text1.Text(), "9700");
        EXPECT_EQ(w.ActiveControl(), &w.Text1);
      }
      f.driver.ExpectMsgBox("Close without recording it?", ui::vbYes);
      leave(w);
      EXPECT_TRUE(w.IsUnloaded());
    });
    f.p().Get<core::MainCommandHooks>().showMeterRecording(true);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
      ui::testing::Type(w.Text1, "97\b\b");
      leave(w);
      EXPECT_TRUE(w.IsUnloaded());
    });
    f.p().Get<core::MainCommandHooks>().showMeterRecording(true);
  }
  EXPECT_EQ(f.Meter("000020"), "9600|9000|0|");
}

TEST(MeterHierarchy, TheTreeAndItsClipboardText) {
  MeterSite f;
  Add(f.site, test::Equip{.e_ID = "PUMP-000020", .e_Desc = "Feed pump"});
  test::Exec(f.site.qtasks(), "UPDATE rTasks SET RoutType = 'CONTACT', RoutItem = 'ACME' WHERE "
                              "RoutNum = '000022'");
  f.Routine("000030", "000040", "", {.metType = "MILES", .LastMeterDate = ""});
  f.Routine("000031", "000040", "");  // no meter
  for (auto [date, type] : {std::pair{"02/01/2025", "0"}, {"12/15/2024", "0"}, {"03/01/2025", "1"}})
    Add(f.site, test::WOC{.WONum = std::string("W") + date, .RoutNum = "000020",
                          .TaskNum = "000040", .CloseType = type, .CloseDate = date});
  Add(f.site, test::WOC{.WONum = "W2", .RoutNum = "000021", .TaskNum = "000041",
                        .CloseType = "1", .CloseDate = "03/02/2025"});
  f.driver.ExpectMsgBox("Meter recording saved successfully.");
  ASSERT_TRUE(f.Record("9700"));

  f.driver.OnModalOnce<frmMeterHier>([&](frmMeterHier& w) {
    w.TV1.Nodes.Item(1)->SetExpanded(true);
    f.driver.ExpectMsgBox("Hierarchy structure has been copied to your clipboard.");
    ui::testing::Click(w.cmdClip);
    ui::Unload(w);
  });
  f.p().Form<frmMeterHier>().Show(ui::vbModal);
  const std::string d = "03/10/2025";
  EXPECT_EQ(f.driver.ClipboardGetText(),
            "METER HIERARCHY\r\n"
            "\r\n[]-- HOURS (3)\r\n"
            "      |-- R#000020 : PUMP-000020 : Feed pump (Last Performed on 02/01/2025, Last "
            "Recorded: " + d + ")\r\n"
            "      |-- R#000021 : PUMP-000021 : (Last Performed on NO HISTORY, Last Recorded: " +
                d + ")\r\n"
            "      |-- R#000022 : ACME (Last Performed on NO HISTORY, Last Recorded: " + d +
                ")\r\n"
            "\r\n[]-- MILES (1)\r\n");
}

// A recording on a day-first workstation on 10 March stores the day month
// first: the site's own report SQL reads March (not October), and the
// meter window shows the day in the host's format. A value an older
// version wrote in the workstation's short date, without a time, still
// reads as the day it was written on either kind of workstation.
TEST(MeterRecording, TheDateOfAReadingOnADayFirstWorkstation) {
  MeterSite f;
  {
    test::DayFirstWorkstation dayFirst;
    f.p().MonthFirst = false;
    f.p().Flags.DateFmt = "dd/mm/yyyy";
    f.driver.ExpectMsgBox("Meter recording saved successfully.");
    ASSERT_TRUE(f.Record("500"));
    EXPECT_EQ(f.Meter("000020"), "500|500|0|03/10/2025 00:00:00");
    EXPECT_EQ(Rows(f.site.qtasks(),
                   "Select Month(LastMeterDate), DateDiff('d', LastMeterDate, #03/31/2025#) "
                   "from rTasks where RoutNum = '000020'"),
              Strings{"3|21"});
    f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
      EXPECT_EQ(w.Label11.Caption(), "10/03/2025");
      ui::Unload(w);
    });
    f.p().Get<core::MainCommandHooks>().showMeterRecording(true);
  }
  struct Case {
    bool dayFirst;
    const char* stored;
    const char* shown;  // in DateFmt, dd/mm/yyyy or mm/dd/yyyy
  } cases[] = {
      {true, "03/10/2025 00:00:00", "10/03/2025"},
      {true, "05/12/2024", "05/12/2024"},  // 5 December, by an older version
      {true, "25/11/2024", "25/11/2024"},
      {false, "03/10/2025 00:00:00", "03/10/2025"},
      {false, "12/5/2024", "12/05/2024"},  // 5 December, by an older version
      {false, "", ""},
      {false, " not read ", "not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::optional<test::DayFirstWorkstation> dayFirst;
    if (c.dayFirst) dayFirst.emplace();
    f.p().Flags.DateFmt = c.dayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy";
    EXPECT_EQ(routines::ShownMeterDate(f.p(), c.stored), c.shown);
  }
}

TEST(MeterHierarchy, AFailedLoadIsReportedAndTheTreeStillShows) {
  MeterSite f;
  test::ExecRaw(f.site.qtasks(), "ALTER TABLE rTasks RENAME TO rTasksAway");
  f.p().RetryLimit = 2;
  f.driver.ExpectMsgBox("PV283 : Retrieval Failure");
  f.driver.OnModalOnce<frmMeterHier>([&](frmMeterHier& w) {
    EXPECT_TRUE(w.TV1.Visible());
    EXPECT_EQ(w.TV1.Nodes.Count(), 0);
    f.driver.ExpectMsgBox("Hierarchy structure has been copied to your clipboard.");
    ui::testing::Click(w.cmdClip);
    ui::Unload(w);
  });
  f.p().Form<frmMeterHier>().Show(ui::vbModal);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(
      f.driver.MsgBoxes().front().Prompt.rfind("Could not retrieve data from database.\r\n(", 0),
      0u);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV283 : Retrieval Failure"), std::string::npos);
  EXPECT_EQ(f.driver.ClipboardGetText(), "METER HIERARCHY\r\n");
}

}  // namespace
