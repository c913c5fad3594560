// The failure-mode and root-cause summaries (58 to 65) and the routine
// reports (39, 78, 79, 86, 87).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "activity_run.h"
#include "admin/frmDefaults.h"
#include "charts/frmRoutineAnalyzerDefaults.h"
#include "core/frmSelType.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/testing.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// The 13 dashes and two blanks span 15 characters, the same as "Occurrences" with its four blanks,
// so descriptions start in one column. The six trailing blanks count, because lines are compared
// exactly.
const std::string kDashLine = std::string(13, '-') + "  " + std::string(75, '-') + "      ";

// Pads the number to four characters and adds eleven blanks, so `rest` starts after 15 characters,
// in line with kDashLine. A number of more than four digits would be cut by the resize.
std::string Count(const char* n, const std::string& rest) {
  std::string c(n);
  c.resize(4, ' ');
  return c + std::string(11, ' ') + rest;
}

// Stores one row of closed history. A `closeType` of "1" marks a skipped order and a `proj` of "1"
// a project request; the codes are Cells so that a test can also pass std::nullopt.
void Closed(ReportsSite& s, const std::string& wo, const char* type, const char* item,
            const char* closeType, const char* closed, test::Cell fail, test::Cell cause,
            const char* proj = "0") {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .RoutType = type,
                              .RoutItem = item,
                              .CloseType = closeType,
                              .CloseDate = closed,
                              .FailCode = fail,
                              .RCFACode = cause,
                              .NWOProj = proj});
}

// F1 on twelve closed orders of PUMP-1 (two closed on 03/05/2024), F2 on
// three of O'BRIEN closed that day and on a project request, F3 only on a
// skipped order, F9 missing from the code list, and an order without a code.
void AddCodes(ReportsSite& s) {
  // Two of the twelve fall on 03/05/2024, so F1 counts 12 without a date range and 2 with that day
  // as the range.
  for (int i = 0; i < 12; ++i)
    Closed(s, "1" + std::to_string(100 + i), "EQUIPMENT", "PUMP-1", "0",
           i < 2 ? "03/05/2024" : "01/10/2024", "F1", "R1");
  for (int i = 0; i < 3; ++i)
    Closed(s, "2" + std::to_string(100 + i), "CONTACT", "O'BRIEN", "0", "03/05/2024", "F2", "R2");
  // Counted or not depending on the site's setup: F2 and R2 come to 3 after WorkOrdersOnly and R2
  // to 4 without it.
  Closed(s, "300", "CONTACT", "O'BRIEN", "0", "03/05/2024", "F2", "R2", "1");
  Closed(s, "301", "EQUIPMENT", "PUMP-1", "1", "03/05/2024", "F3", "R3");
  // Neither F9 without a cause nor this empty pair adds a line for a blank code: report 62 lists
  // just R1 and R2.
  Closed(s, "302", "EQUIPMENT", "PUMP-1", "0", "02/01/2024", "F9", "");
  Closed(s, "303", "EQUIPMENT", "PUMP-1", "0", "03/06/2024", "", std::nullopt);
  jet::Database db = s.p().OpenData(core::kQTasks);
  // The lower case and the trailing blank are deliberate input: the report must print BEARING
  // WEAR, trimmed and in capitals.
  db.Execute("Insert into FailCode (FailCode, FailDesc) values ('F1', 'bearing wear ')");
  db.Execute("Insert into FailCode (FailCode, FailDesc) values ('F2', 'Seal leak')");
  db.Execute("Insert into FailCode (FailCode, FailDesc) values ('F3', 'Skipped only')");
  db.Execute("Insert into RCFACode (RCFACode, RCFADesc) values ('R1', 'Overload')");
  db.Execute("Insert into RCFACode (RCFACode, RCFADesc) values ('R2', 'wear')");
}

TEST(FailureModes, CountsByCodeMostFrequentFirst) {
  struct Case {
    long code;
    const char* type;  // the item picker's answer; nullptr: no item
    const char* item;
    bool range;  // 03/05/2024 - 03/05/2024
    Strings expected;
  };
  const std::string fm = "Occurrences    Failure Mode";
  const std::string rc = "Occurrences    Root Cause";
  const std::string day = "DATE RANGE   : 03/05/2024 - 03/05/2024";
  // The single day reverses the order of report 58: F2 has 3 orders on 03/05/2024 and F1 has 2, so
  // F2 comes first in report 60. O'BRIEN also takes an apostrophe through the item filter.
  const Case cases[] = {
      {58,
       nullptr,
       nullptr,
       false,
       {" ", fm, kDashLine, Count("12", "F1: BEARING WEAR"), Count("3", "F2: SEAL LEAK"),
        Count("1", "F9: ")}},
      {59,
       "EQUIPMENT",
       "PUMP-1",
       false,
       {"", "ITEM TYPE    : EQUIPMENT", "ITEM         : PUMP-1 - ", " ", fm, kDashLine,
        Count("12", "F1: BEARING WEAR"), Count("1", "F9: ")}},
      {60,
       nullptr,
       nullptr,
       true,
       {"", day, " ", fm, kDashLine, Count("3", "F2: SEAL LEAK"), Count("2", "F1: BEARING WEAR")}},
      {61,
       "CONTACT",
       "O'BRIEN",
       true,
       {"", "ITEM TYPE    : CONTACT", "ITEM         : O'BRIEN", day, " ", fm, kDashLine,
        Count("3", "F2: SEAL LEAK")}},
      {62,
       nullptr,
       nullptr,
       false,
       {" ", rc, kDashLine, Count("12", "R1: OVERLOAD"), Count("3", "R2: WEAR")}},
      {65,
       "EQUIPMENT",
       "PUMP-1",
       true,
       {"", "ITEM TYPE    : EQUIPMENT", "ITEM         : PUMP-1 - ", day, " ", rc, kDashLine,
        Count("2", "R1: OVERLOAD")}},
  };
  ReportsSite s;
  // Leaves project request 300 out of the counts, which is why F2 is 3 here and not 4.
  reports_test::WorkOrdersOnly(s);
  AddCodes(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The answers must be in place before RunBody, since the prompts open while the report runs.
    // They are set just for the cases that ask, to keep an unused answer from reaching a later
    // case.
    if (c.type) s.AnswerItem(c.type, c.item);
    if (c.range) s.AnswerRange("03/05/2024", "03/05/2024");
    EXPECT_EQ(RunBody(s, c.code), c.expected);
  }
}

TEST(FailureModes, UnreadableCodeListLeavesDescriptionsEmptyAndCancelShowsNothing) {
  ReportsSite s;
  AddCodes(s);
  // Drops the cached connections first, so the report opens the overwritten file instead of going
  // on with one already open.
  jet::CloseAllCached();
  {
    // The inner block closes the stream, so the text is on disk before the report runs.
    std::ofstream garbage(s.site.qtasks(), std::ios::trunc);
    garbage << "not a database";
  }
  // The counts come from the history file, which is still readable; only the descriptions are
  // lost. R2 is 4 because this site does not call WorkOrdersOnly.
  const Strings lines = RunBody(s, 62);
  EXPECT_EQ(lines, (Strings{" ", "Occurrences    Root Cause", kDashLine, Count("12", "R1: "),
                            Count("4", "R2: ")}));
  // An empty item stands for a cancelled picker, and the false tells RunBody to expect no report.
  s.AnswerItem("EQUIPMENT", "");
  RunBody(s, 63, false);
}

// --- Routine reports ---

void Routine(ReportsSite& s, const char* rout, const char* task, const char* desc, const char* type,
             const char* suspend = "0") {
  // Adds the routine and, below, the task row that carries its description and type. The two are
  // joined by the task number, so each routine needs a number of its own.
  test::Add(s.site, test::rTasks{.RoutNum = rout,
                                 .RoutType = "EQUIPMENT",
                                 .RoutItem = "PUMP-1",
                                 .RoutSuspend = suspend,
                                 .TaskNum = task});
  test::Add(s.site, test::qTasks{.TaskNum = task, .TaskDesc = desc, .TaskType = type});
}
void Done(ReportsSite& s, const char* wo, const char* rout, const char* due, const char* closed,
          const char* closeType = "0") {
  // The on-time figure rests on the gap between `due` and `closed`; a close before the due date is
  // early.
  test::Add(s.site, test::WOC{.WONum = wo,
                              .DueOn = due,
                              .RoutNum = rout,
                              .CloseType = closeType,
                              .CloseDate = closed,
                              .NWOProj = "0"});
}

// 000001: on its due dates, last closed across a year end; 000002: no
// order; 000003 (suspended): two early and two on time; 000004: skipped
// only.
void AddRoutines(ReportsSite& s) {
  Routine(s, "000001", "T1", "LUBRICATE", "PM");
  Routine(s, "000002", "T2", "CHECK BELTS", "PM");
  Routine(s, "000003", "T3", "ALIGN SHAFT", "PM", "1");
  Routine(s, "000004", "T4", "CLEAN FILTER", "INSPECT");
  // Compared as text, 12/20/2023 would rank above 01/05/2024, so the last performed date is right
  // only if the two are compared as dates.
  Done(s, "000101", "000001", "12/20/2023", "12/20/2023");
  Done(s, "000102", "000001", "01/05/2024", "01/05/2024");
  Done(s, "000301", "000003", "03/10/2024", "03/08/2024");
  Done(s, "000302", "000003", "04/10/2024", "04/09/2024");
  Done(s, "000303", "000003", "05/10/2024", "05/10/2024");
  Done(s, "000304", "000003", "06/10/2024", "06/10/2024");
  // Closed on its due date but skipped, so it counts as no history: the reports show NH and NO
  // HISTORY for 000004.
  Done(s, "000401", "000004", "06/10/2024", "06/10/2024", "1");
}

TEST(RoutineReports, OnTimeFiguresByTheSavedRule) {
  struct Case {
    bool excludeEarly;
    std::string third;
  };
  // Routine 000003 has four orders, two early and two on the day. Early ones count as on time in
  // the first case, giving 4 of 4; in the second they do not, giving 2 of 4, or 50%.
  const Case cases[] = {{false, "000003 = 100%   ALIGN SHAFT (Routine Suspended)"},
                        {true, "000003 = 50%    ALIGN SHAFT (Routine Suspended)"}};
  ReportsSite s;
  AddRoutines(s);
  core::Settings& set = s.p().Get<core::Settings>();
  set.OnTimeVar = 0;
  set.OnTimeSample = 10;
  for (const Case& c : cases) {
    // Changed between runs on the same site, so the report has to read the setting each time it
    // runs.
    set.OnTimeExclEarly = c.excludeEarly;
    EXPECT_EQ(RunBody(s, 78), (Strings{" ", "Variance +/- 0 days.", "Sample Size: <=10", " ",
                                       "000001 = 100%   LUBRICATE ", "000002 = NH     CHECK BELTS ",
                                       c.third, "000004 = NH     CLEAN FILTER "}));
  }
  s.driver.OnModalOnce<frmSelType>([&](frmSelType& w) {
    s.answers().SelValue = "INSPECT";
    ui::Unload(w);
  });
  EXPECT_EQ(RunBody(s, 79), (Strings{" ", "Task Type: INSPECT", "Variance +/- 0 days.",
                                     "Sample Size: <=10", " ", "000004 = NH     CLEAN FILTER "}));
  // A blank type is the picker's cancel, so no report is expected. The earlier handler served one
  // opening, hence a new one here.
  s.driver.OnModalOnce<frmSelType>([&](frmSelType& w) {
    s.answers().SelValue = " ";
    ui::Unload(w);
  });
  RunBody(s, 79, false);
}

// The on-time settings reached from the defaults window's button are those
// the report runs by.
TEST(RoutineReports, OnTimeSettingsFromTheDefaultsWindowReachTheReport) {
  ReportsSite s;
  AddRoutines(s);
  s.p().Get<core::Settings>().OnTimeSample = 10;
  // Registered before the click on Command12, because that click opens the modal window and the
  // handler runs inside it. The message box is likewise announced before Save brings it up.
  s.driver.OnModalOnce<frmRoutineAnalyzerDefaults>([&](frmRoutineAnalyzerDefaults& w) {
    w.txtBuff.SetText("3");
    s.driver.ExpectMsgBox("Default settings updated successfully.");
    ui::testing::Click(w.cmdSave);
  });
  frmDefaults& d = s.p().Form<frmDefaults>();
  d.Show();
  ui::testing::Click(d.Command12);
  ui::Unload(d);
  const Strings lines = RunBody(s, 78);
  // Stops the test here if the report came back short, since the next line indexes into it.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Variance +/- 3 days.");
}

TEST(RoutineReports, LastPerformedDatesByRoutineAndByDescription) {
  ReportsSite s;
  AddRoutines(s);
  const std::string head = "Routine #       Last Performed Date       Task Description";
  const std::string rule = std::string(10, '-') + std::string(6, ' ') + std::string(19, '-') +
                           std::string(7, ' ') + std::string(106, '-');
  // The gaps follow the rule line: six digits and ten blanks make 16 characters, as do ten dashes
  // and six blanks; a ten-character date and 16 blanks make 26, as do 19 dashes and seven blanks.
  const std::string gap(10, ' '), gap2(16, ' ');
  const std::string r1 = "000001" + gap + "01/05/2024" + gap2 + "LUBRICATE";
  const std::string r2 = "000002" + gap + "NO HISTORY" + gap2 + "CHECK BELTS";
  const std::string r3 = "000003" + gap + "06/10/2024" + gap2 + "ALIGN SHAFT";
  const std::string r4 = "000004" + gap + "NO HISTORY" + gap2 + "CLEAN FILTER";
  EXPECT_EQ(RunBody(s, 86), (Strings{"", head, rule, r1, r2, r3, r4}));
  // By description the order is ALIGN, CHECK, CLEAN, LUBRICATE, which puts 000003 first and 000001
  // last.
  EXPECT_EQ(RunBody(s, 87), (Strings{"", head, rule, r3, r2, r4, r1}));

  // An unreadable history: every date is unavailable, every figure "NH".
  jet::CloseAllCached();
  {
    std::ofstream garbage(s.site.qwoc(), std::ios::trunc);
    garbage << "not a database";
  }
  const Strings lines = RunBody(s, 86);
  // The routines are still listed, because they come from the tasks file; only their dates depend
  // on the history. The length is checked before a line is indexed.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "000001" + gap + "UNAVAILABLE" + gap2 + "LUBRICATE");
  EXPECT_EQ(RunBody(s, 78).at(4), "000001 = NH     LUBRICATE ");
}

TEST(RoutineReports, MeterSheetListsMeteredRoutines) {
  ReportsSite s;
  test::Add(s.site, test::rTasks{.RoutNum = "000001",
                                 .RoutType = "EQUIPMENT",
                                 .RoutItem = "PUMP-1",
                                 .metCurr = "1200",
                                 .metType = "HOURS",
                                 .TaskNum = "T1",
                                 .LastMeterDate = "03/01/2024"});
  // Has a meter but no reading or date, so its line ends after "Last reading:" without the word
  // "on".
  test::Add(s.site, test::rTasks{.RoutNum = "000002",
                                 .RoutType = "EQUIPMENT",
                                 .RoutItem = "FAN-2",
                                 .metType = "CYCLES",
                                 .TaskNum = "T1"});
  // An empty meter name means no meter, so FAN-3 must be missing from the sheet.
  test::Add(s.site, test::rTasks{.RoutNum = "000003",
                                 .RoutType = "EQUIPMENT",
                                 .RoutItem = "FAN-3",
                                 .metType = "",
                                 .TaskNum = "T1"});
  EXPECT_EQ(
      RunBody(s, 39),
      (Strings{" ", "EQUIPMENT: PUMP-1  Meter Name: HOURS", "  Last reading: 1200 on 03/01/2024",
               "  New Reading:  ___________________", "", "EQUIPMENT: FAN-2  Meter Name: CYCLES",
               "  Last reading: ", "  New Reading:  ___________________", ""}));
}

}  // namespace

namespace {

// A listing or figure whose query fails ends in the runner's PV163 and
// shows no viewer.
TEST(ScheduleTaskRoutineReports, AFailedQueryEndsInTheRunnersMessage) {
  // Pairs a report with the table its query needs and the file that holds the table.
  struct Case {
    long code;
    const char* file;
    const char* table;
  };
  const Case cases[] = {{36, core::kQTasks, "OpenWO"},
                        {86, core::kQTasks, "rTasks"},
                        {58, core::kQWoc, "WOC"},
                        {702, core::kQTasks, "Ind_Audit"}};
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  test::Add(s.site, test::rTasks{.RoutNum = "000001", .TaskNum = "T1"});
  s.p()
      .OpenData(core::kQTasks)
      .Execute("Insert into PrefVar (PrefVar, PrefVal) values ('RPT99 VAR1', '`PM`')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The cases share one site and dropped tables stay dropped, so a new case must not rely on a
    // table removed by an earlier one.
    s.p().OpenData(c.file).Execute(std::string("Drop table ") + c.table);
    // Of these reports, 702 is the one given a date range; the answer gets it past the prompt and
    // on to the failing query.
    if (c.code == 702) s.AnswerRange("03/01/2024", "03/31/2024");
    s.driver.ExpectMsgBox("PV163 : Retrieval Error");
    RunBody(s, c.code, false);
  }
}

}  // namespace
