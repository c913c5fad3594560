// Every chart definition on one small fixture of closed, skipped and open
// orders and activity-log entries: the rows drawn (grid and chart), the
// title, axis caption, file and chart kind, on a month-first and on a
// day-first workstation.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "charts_site.h"
#include "support/workstations.h"
#include "vb/strings.h"

namespace charts_test {
namespace {

using test::Add;

// Closed and skipped orders (WOC), open orders (OpenWO) and their log rows.
void AddFixture(ChartsSite& s) {
  // The rows below fill these fields by position, and they are all plain text pointers, so a field
  // moved or inserted here shifts values without a compile error. `type` is "0" for a closed order
  // and "1" for a skipped one, `fail` goes to FailCode, `cause` to RCFACode and `proj` to NWOProj.
  struct Closed {
    const char *num, *type, *closed, *due, *by, *item, *task, *desc, *taskType, *priority, *project,
        *reqBy, *rout, *perComp, *cmpMin, *estTime, *resp, *down, *fail, *cause, *proj;
  };
  // Each order is there to move certain totals, so a changed cell changes several expected rows.
  // 000102 is the only contracted one (Resp 1) and closes 5 days late; 000103 closes 2 days early,
  // has 0 percent complete and no task or routine number; 000104 is the only skipped one; 000105
  // is a project request closed 2 days late, by a user with a quote in the name. 000101 alone runs
  // over its estimate, 60 minutes against 30; equal times, as in 000103 and 000105, are no
  // overrun.
  const Closed rows[] = {
      {"000101", "0",  "01/10/2005", "01/10/2005", "ANNA",   "PUMP-01", "T1",
       "OIL",    "PM", "(2) HIGH",   "",           "SYSTEM", "R1",      "100",
       "60",     "30", "0",          "30",         "LEAK",   "WEAR",    "0"},
      {"000102", "0",   "01/20/2005", "01/15/2005", "BEN",    "PUMP-01", "T1",
       "OIL",    "PM",  "(2) HIGH",   "PLANT",      "SYSTEM", "R1",      "50",
       "90",     "120", "1",          "0",          "LEAK",   "",        "0"},
      {"000103",        "0",     "02/03/2005", "02/05/2005", "ANNA", "FAN-02", "N/A", "FIX", "CM",
       "(1) EMERGENCY", "PLANT", "O'NEIL",     "N/A",        "0",    "30",     "30",  "0",   "90",
       "JAM",           "DIRT",  "0"},
      {"000104", "1",  "02/10/2005", "02/10/2005", "ANNA",   "FAN-02", "T2",
       "BELT",   "PM", "(3) NORMAL", "",           "SYSTEM", "R2",     "0",
       "15",     "60", "0",          "0",          "",       "",       "0"},
      {"000105", "0",  "03/01/2005", "02/27/2005", "O'NEIL", "PUMP-01", "T2",
       "BELT",   "PM", "(3) NORMAL", "",           "SYSTEM", "R2",      "100",
       "45",     "45", "0",          "60",         "LEAK",   "WEAR",    "1"},
      // No closing date: in no month, week, day or range.
      {"000106", "0",  "",         "03/05/2005", "BEN",   "FAN-02", "T1",
       "OIL",    "CM", "(2) HIGH", "",           "BEN",   "R1",     "80",
       "",       "30", "0",        nullptr,      nullptr, nullptr,  "0"},
  };
  // A null pointer becomes a default Cell, so 000106 has no downtime, failure or cause value at
  // all, unlike the empty texts of 000104.
  auto cell = [](const char* v) { return v ? test::Cell(v) : test::Cell(); };
  for (const Closed& r : rows) {
    // RoutType is the same for all orders and has to match the "EQUIPMENT" that the item prompts
    // answer, or codes 24 to 27 would find nothing.
    Add(s.site, test::WOC{.WONum = r.num,
                          .DueOn = r.due,
                          .RoutNum = r.rout,
                          .RoutType = "EQUIPMENT",
                          .RoutItem = r.item,
                          .PerComp = r.perComp,
                          .TaskNum = r.task,
                          .TaskDesc = r.desc,
                          .TaskType = r.taskType,
                          .Project = r.project,
                          .Priority = r.priority,
                          .EstTime = r.estTime,
                          .Resp = r.resp,
                          .ReqBy = r.reqBy,
                          .CmpMin = r.cmpMin,
                          .CloseType = r.type,
                          .CloseDate = r.closed,
                          .ClosedBy = r.by,
                          .Downtime = cell(r.down),
                          .FailCode = cell(r.fail),
                          .RCFACode = cell(r.cause),
                          .NWOProj = r.proj});
  }
  // The open orders feed codes 33, 34, 35 and 37, and through their log rows the activity charts
  // too. This one and 000203 share task T1, which gives code 34 its 2.
  Add(s.site, test::OpenWO{.WONum = "000201",
                           .RoutNum = "R1",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-01",
                           .TaskNum = "T1",
                           .TaskDesc = "OIL",
                           .TaskType = "PM",
                           .Project = "PLANT",
                           .Priority = "(1) EMERGENCY",
                           .NWOProj = ""});
  // Its N/A task keeps it off the task chart and its empty project off the project chart, yet it
  // counts under priority and task type.
  Add(s.site, test::OpenWO{.WONum = "000202",
                           .RoutNum = "N/A",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "FAN-02",
                           .TaskNum = "N/A",
                           .TaskDesc = "NOISE",
                           .TaskType = "CM",
                           .Project = "",
                           .Priority = "(2) HIGH",
                           .NWOProj = "0"});
  // A project request (NWOProj 1) among the open orders; it is counted like the others: SHOP has
  // its 1 and (2) HIGH its 2.
  Add(s.site, test::OpenWO{.WONum = "000203",
                           .RoutNum = "R1",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-01",
                           .TaskNum = "T1",
                           .TaskDesc = "OIL",
                           .TaskType = "PM",
                           .Project = "SHOP",
                           .Priority = "(2) HIGH",
                           .NWOProj = "1"});
  struct Entry {
    const char *num, *account, *logged, *worked, *down;
  };
  // Log rows of closed and skipped orders. The 15 minutes worked on the skipped 000104 count as
  // hours, but its 20 minutes of downtime do not: code 21 gives E01 30 + 15 = 45 minutes, 0.75,
  // where the 15 come from open order 000201.
  for (const Entry& e : {Entry{"000101", "E01", "01/10/2005 09:00:00 AM", "60", "30"},
                         Entry{"000102", "E02", "01/20/2005 10:00:00 AM", "90", "0"},
                         Entry{"000104", "E01", "02/10/2005 08:00:00 AM", "15", "20"},
                         Entry{"000105", "E03", "03/01/2005 01:00:00 PM", "45", "60"}}) {
    Add(s.site, test::cAudit{.WONum = e.num,
                             .AccountID = e.account,
                             .LogDate = e.logged,
                             .CmpMin = e.worked,
                             .Downtime = e.down});
  }
  // Log rows of open orders go to a table of their own, and the activity charts add both. Code 20
  // gives E01 60 + 15 + 30 = 105 minutes, 1.75 hours. The entry of 03/03 lies after the range, so
  // its 120 minutes show only in charts without one, such as code 47, where FAN-02 has 15 + 120 =
  // 135 minutes, 2.25.
  for (const Entry& e : {Entry{"000201", "E01", "02/15/2005 11:00:00 AM", "30", "15"},
                         Entry{"000202", "E02", "03/03/2005 02:00:00 PM", "120", "0"}}) {
    Add(s.site, test::Ind_Audit{.WONum = e.num,
                                .AccountID = e.account,
                                .LogDate = e.logged,
                                .CmpMin = e.worked,
                                .Downtime = e.down});
  }
  // Only E01 has an employee record. The activity charts still label their rows with the account,
  // so E01 is expected there and not ANNA.
  Add(s.site, test::EMPS{.EmpNo = "E01", .EmpName = "ANNA"});
}

// One chart code with everything it should leave on the window and in the chart state.
struct Case {
  int code;
  // Null for a chart that asks nothing.
  std::function<void(ChartsSite&)> answer;  // the prompts' answers, in order
  Strings rows;                             // the grid
  std::string title;                        // "{range}" for the chosen range as shown
  std::string caption;
  // 0 for the charts of open orders alone (33, 34, 35 and 37) and 1 for all the others, including
  // activity charts that also add open orders' log rows.
  int db;
  // One of the words that Shown returns.
  std::string shown;
  // Left empty, `rows` holds on both workstations; only the weekly codes 38 and 39 fill it.
  Strings dayFirstRows = {};  // where a day-first workstation draws other rows
};

const vb::Date kFrom = vb::DateSerial(2005, 1, 1);
// The range ends the day before 000105 closes, so that order is the one a ranged chart drops from
// its unranged twin. A last day above 12 also makes the shown range tell month-first from
// day-first.
const vb::Date kTo = vb::DateSerial(2005, 2, 28);

void Range(ChartsSite& s) {
  s.AnswerRange(kFrom, kTo);
}

// The rows are worked out by hand from AddFixture, so the two must change together. By month they
// run newest first; ranked ones go by value, highest first, with ties in label order, as ANNA
// before BEN in code 5. Minutes are shown as hours with two decimals.
const std::vector<Case>& Cases() {
  // Charts differ in what they leave out. Code 7 averages January as (100 + 50) / 2 = 75 and drops
  // February, whose closed order has 0 percent. Code 36 counts the skipped order's 15 minutes, (3)
  // NORMAL being 15 + 45 = 60, but code 52 does not: PM is 60 + 90 + 45 = 195 minutes, 3.25. Code
  // 31 leaves out the requestor SYSTEM. In the compliance charts an early closing is on time, so
  // February is 100%, while January has one on time and one late, 50%.
  static const std::vector<Case> cases = {
      // --- By month (11.103) ---
      {2,
       nullptr,
       {"2005/03|1", "2005/02|1", "2005/01|2"},
       "CLOSED WORK ORDERS BY MONTH",
       "YEAR / MONTH",
       1,
       "bar"},
      {3, nullptr, {"2005/02|1"}, "SKIPPED WORK ORDERS BY MONTH", "YEAR / MONTH", 1, "bar"},
      {7,
       nullptr,
       {"2005/03|100", "2005/01|75"},
       "AVERAGE COMPLETION PERCENTAGE BY MONTH",
       "YEAR / MONTH",
       1,
       "bar"},
      {8, nullptr, {"2005/01|1"}, "TIME ESTIMATE OVERRUNS BY MONTH", "YEAR / MONTH", 1, "bar"},
      {9,
       nullptr,
       {"2005/03|0.75", "2005/02|0.75", "2005/01|1.00"},
       "WORK ACTIVITY BY MONTH (IN-HOUSE)",
       "YEAR / MONTH",
       1,
       "bar"},
      {10,
       nullptr,
       {"2005/01|1.50"},
       "WORK ACTIVITY BY MONTH (CONTRACTED)",
       "YEAR / MONTH",
       1,
       "bar"},
      {11,
       nullptr,
       {"2005/03|1.00", "2005/02|1.50", "2005/01|0.50"},
       "DOWNTIME BY MONTH",
       "YEAR / MONTH",
       1,
       "bar"},
      {13,
       [](ChartsSite& s) { s.AnswerUser("ANNA"); },
       {"2005/02|1", "2005/01|1"},
       "WORK ORDERS CLOSED BY MONTH (ANNA)",
       "YEAR / MONTH",
       1,
       "bar"},
      {22,
       Range,
       {"2005/02|1", "2005/01|2"},
       "CLOSED WORK ORDERS BY MONTH ({range})",
       "YEAR / MONTH",
       1,
       "bar"},
      {51,
       nullptr,
       {"2005/03|0.75", "2005/02|0.75", "2005/01|2.50"},
       "WORK ACTIVITY BY MONTH (ALL)",
       "YEAR / MONTH",
       1,
       "bar"},
      // --- Ranked by a category (11.104) ---
      {5, nullptr, {"ANNA|2", "BEN|2", "O'NEIL|1"}, "CLOSED WORK ORDERS BY USER", "USER", 1, "bar"},
      {6, nullptr, {"ANNA|1"}, "SKIPPED WORK ORDERS BY USER", "USER", 1, "bar"},
      {12, nullptr, {"FAN-02|1.50", "PUMP-01|1.50"}, "DOWNTOWN BY ITEM", "ITEM", 1, "bar"},
      {14, Range, {"FAN-02|1.50", "PUMP-01|0.50"}, "DOWNTIME BY ITEM ({range})", "ITEM", 1, "bar"},
      {15, Range, {"ANNA|2.00"}, "DOWNTIME BY CLOSING USER ({range})", "USER", 1, "bar"},
      {32, nullptr, {"T1 OIL|3", "T2 BELT|1"}, "WORK ORDERS BY TASK", "TASK", 1, "bar"},
      {36,
       nullptr,
       {"(2) HIGH|2.50", "(3) NORMAL|1.00", "(1) EMERGENCY|0.50"},
       "WORK ACTIVITY BY PRIORITY",
       "PRIORITY",
       1,
       "bar"},
      {50, nullptr, {"R1|3", "R2|1"}, "WORK ORDERS BY ROUTINE", "ROUTINE", 1, "bar"},
      {52, nullptr, {"PM|3.25", "CM|0.50"}, "WORK ACTIVITY BY TASK TYPE", "TASK TYPE", 1, "bar"},
      {53, nullptr, {"PLANT|2.00"}, "WORK ACTIVITY BY PROJECT", "PROJECT", 1, "bar"},
      // --- Failure modes and root causes (11.105) ---
      {16, nullptr, {"LEAK|3", "JAM|1"}, "FAILURE MODE SUMMARY", "FAILURE MODE", 1, "bar"},
      {17, Range, {"LEAK|2", "JAM|1"}, "FAILURE MODE SUMMARY ({range})", "FAILURE MODE", 1, "bar"},
      {26,
       [](ChartsSite& s) { s.AnswerItem("EQUIPMENT", "PUMP-01"); },
       {"LEAK|3"},
       "FAILURE MODE SUMMARY BY ITEM (EQUIPMENT-PUMP-01)",
       "FAILURE MODE CODE",
       1,
       "bar"},
      {27,
       [](ChartsSite& s) {
         // Both answers are queued before Generate is clicked, because the prompts open inside
         // that click. PUMP-01 has LEAK on 000101, 000102 and 000105, and the range drops the
         // last, leaving 2.
         s.AnswerItem("EQUIPMENT", "PUMP-01");
         Range(s);
       },
       {"LEAK|2"},
       "FAILURE MODE SUMMARY BY ITEM (EQUIPMENT-PUMP-01; {range})",
       "FAILURE MODE CODE",
       1,
       "bar"},
      {18, nullptr, {"WEAR|2", "DIRT|1"}, "ROOT CAUSE SUMMARY", "ROOT CAUSE CODE", 1, "bar"},
      {19,
       Range,
       {"DIRT|1", "WEAR|1"},
       "ROOT CAUSE SUMMARY ({range})",
       "ROOT CAUSE CODE",
       1,
       "bar"},
      {24,
       [](ChartsSite& s) { s.AnswerItem("EQUIPMENT", "PUMP-01"); },
       {"WEAR|2"},
       "ROOT CAUSE SUMMARY BY ITEM (EQUIPMENT-PUMP-01)",
       "ROOT CAUSE CODE",
       1,
       "bar"},
      {25,
       [](ChartsSite& s) {
         // PUMP-01 has WEAR on 000101 and 000105 only; the range drops the second, leaving 1.
         s.AnswerItem("EQUIPMENT", "PUMP-01");
         Range(s);
       },
       {"WEAR|1"},
       "ROOT CAUSE SUMMARY BY ITEM (EQUIPMENT-PUMP-01; {range})",
       "ROOT CAUSE CODE",
       1,
       "bar"},
      // --- Breakdowns (11.106) ---
      {23, nullptr, {"PM|3", "CM|2"}, "WORK ORDERS BY TASK TYPE", "TASK TYPE", 1, "pie"},
      {28,
       nullptr,
       {"(2) HIGH|3", "(1) EMERGENCY|1", "(3) NORMAL|1"},
       "WORK ORDERS BY PRIORITY",
       "PRIORITY",
       1,
       "pie"},
      {29,
       nullptr,
       {"100|2", "0|1", "50|1", "80|1"},
       "WORK ORDERS BY COMPLETION PERCENTAGE",
       "% COMPLETE",
       1,
       "pie"},
      {30, nullptr, {"PLANT|2"}, "WORK ORDERS BY PROJECT", "PROJECT", 1, "pie"},
      {31, nullptr, {"BEN|1", "O'NEIL|1"}, "WORK ORDERS BY REQUESTOR", "REQUESTOR", 1, "pie"},
      {33,
       nullptr,
       {"(2) HIGH|2", "(1) EMERGENCY|1"},
       "OPEN WORK ORDERS BY PRIORITY",
       "PRIORITY",
       0,
       "pie"},
      {34, nullptr, {"T1 OIL|2"}, "OPEN WORK ORDERS BY TASK", "TASK", 0, "bar"},
      {35, nullptr, {"PLANT|1", "SHOP|1"}, "OPEN WORK ORDERS BY PROJECT", "PROJECT", 0, "pie"},
      {37, nullptr, {"PM|2", "CM|1"}, "OPEN WORK ORDERS BY TASK TYPE", "TASK TYPE", 0, "pie"},
      // --- The activity log (11.107) ---
      {20,
       Range,
       {"E01|1.75", "E02|1.50"},
       "TOTAL HOURS WORKED BY USER ({range})",
       "USER",
       1,
       "bar"},
      {21,
       Range,
       {"E01|0.75", "E02|0.00"},
       "TOTAL LOGGED DOWNTIME HOURS BY USER ({range})",
       "USER",
       1,
       "bar"},
      {44,
       Range,
       {"PUMP-01|3.00", "FAN-02|0.25"},
       "TOTAL HOURS WORKED BY ITEM ({range})",
       "ITEM",
       1,
       "bar"},
      {45, Range, {"PUMP-01|0.75"}, "TOTAL DOWNTIME HOURS BY ITEM ({range})", "ITEM", 1, "bar"},
      {46,
       Range,
       {"2005/02|0.25", "2005/01|0.50"},
       "TOTAL DOWNTIME HOURS BY MONTH ({range})",
       "YEAR / MONTH",
       1,
       "bar"},
      {47,
       nullptr,
       {"PUMP-01|3.75", "FAN-02|2.25"},
       "TOTAL TIME WORKED HOURS BY ITEM",
       "ITEM",
       1,
       "bar"},
      {48,
       [](ChartsSite& s) { s.AnswerTaskType("PM"); },
       {"PUMP-01|3.75", "FAN-02|0.25"},
       "TOTAL TIME WORKED HOURS BY ITEM BY TASK TYPE",
       "ITEM",
       1,
       "bar"},
      {49,
       [](ChartsSite& s) { s.AnswerUser("&E01"); },
       {"PUMP-01|1.50", "FAN-02|0.25"},
       "TOTAL TIME WORKED HOURS BY ITEM BY USER",
       "ITEM",
       1,
       "bar"},
      // --- Schedule compliance (11.108), on-time variance 0 ---
      {40,
       nullptr,
       {"2005-03|0%", "2005-02|100%", "2005-01|50%"},
       "MONTHLY SCHEDULE COMPLIANCE (On-Time Variance = +0 Days)",
       "YEAR - MONTH",
       1,
       "line"},
      {41,
       [](ChartsSite& s) { s.AnswerTaskType("PM"); },
       {"2005-03|0%", "2005-01|50%"},
       "MONTHLY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +0 Days)",
       "YEAR - MONTH",
       1,
       "line"},
      {42,
       nullptr,
       {"2005-03-01|0%", "2005-02-03|100%", "2005-01-20|0%", "2005-01-10|100%"},
       "DAILY SCHEDULE COMPLIANCE (On-Time Variance = +0 Days)",
       "YEAR - MONTH - DAY",
       1,
       "line"},
      {43,
       [](ChartsSite& s) { s.AnswerTaskType("PM"); },
       {"2005-03-01|0%", "2005-01-20|0%", "2005-01-10|100%"},
       "DAILY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +0 Days)",
       "YEAR - MONTH - DAY",
       1,
       "line"},
      {39,
       nullptr,
       {"2005-10 : WEEK CONTAINING 03/01/2005|0%", "2005-06 : WEEK CONTAINING 02/03/2005|100%",
        "2005-04 : WEEK CONTAINING 01/20/2005|0%", "2005-03 : WEEK CONTAINING 01/10/2005|100%"},
       "WEEKLY SCHEDULE COMPLIANCE (On-Time Variance = +0 Days)",
       "YEAR - WEEK",
       1,
       "line",
       // Always without project requests there (order 000105).
       {"2005-06 : WEEK CONTAINING 02/03/2005|100%", "2005-04 : WEEK CONTAINING 01/20/2005|0%",
        "2005-03 : WEEK CONTAINING 01/10/2005|100%"}},
      {38,
       [](ChartsSite& s) { s.AnswerTaskType("PM"); },
       {"2005-10 : WEEK CONTAINING 03/01/2005|0%", "2005-04 : WEEK CONTAINING 01/20/2005|0%",
        "2005-03 : WEEK CONTAINING 01/10/2005|100%"},
       "WEEKLY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +0 Days)",
       "YEAR - WEEK",
       1,
       "line",
       {"2005-04 : WEEK CONTAINING 01/20/2005|0%", "2005-03 : WEEK CONTAINING 01/10/2005|100%"}},
  };
  // The table is a static local, built at the first call, so the returned reference stays valid
  // for both tests.
  return cases;
}

// All the cases run in one window on one fixture, in table order, so each also shows that nothing
// of the chart before it stays behind in the rows, title or chart kind.
void RunEveryCase(ChartsSite& s, bool dayFirst) {
  // The rows must be in before the window opens, since it draws chart 2 at once.
  AddFixture(s);
  std::map<int, bool> seen;
  s.WithCharts([&](frmCharts& f) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE("code " + std::to_string(c.code));
      seen[c.code] = true;
      // An empty std::function would throw when called, so charts without prompts are passed over
      // here.
      if (c.answer) c.answer(s);
      s.Generate(f, c.code);
      const Strings& rows = dayFirst && !c.dayFirstRows.empty() ? c.dayFirstRows : c.rows;
      EXPECT_EQ(GridRows(f), rows);
      // The shown range follows the workstation's format while the chosen dates are the same: 28
      // February is 02/28/2005 or 28/02/2005.
      const std::string range = dayFirst ? "01/01/2005-28/02/2005" : "01/01/2005-02/28/2005";
      // A title without "{range}" passes through unchanged.
      EXPECT_EQ(s.chart().ChartTitle, vb::Replace(c.title, "{range}", range));
      EXPECT_EQ(s.chart().ChartCategoryLabel, c.caption);
      EXPECT_EQ(s.chart().ChartDB, c.db);
      EXPECT_EQ(Shown(f), c.shown);
      // The query names the other file only: no password is kept with it.
      EXPECT_EQ(s.chart().ChartSQL.sql.find(test::kDbPassword), std::string::npos);
    }
  });
  // Every code with a definition is in the table.
  for (int code = 2; code <= 53; ++code) {
    // Code 4 is the one number from 2 to 53 that has no case. A new chart code above 53 needs this
    // loop's end raised, or a missing case would go unnoticed.
    if (code == 4) continue;
    // Looking up an absent code adds it as false, so a gap in the table fails here with its
    // number.
    EXPECT_TRUE(seen[code]) << "code " << code << " is not tested";
  }
}

TEST(ChartDefinitions, EveryCodeDrawsItsRowsTitleCaptionAndFile) {
  ChartsSite s;
  RunEveryCase(s, false);
}

TEST(ChartDefinitions, ADayFirstWorkstationDrawsTheSameRows) {
  // Declared before the site, so the day-first setting is in force while the site is built and is
  // undone only after the site is gone.
  test::DayFirstWorkstation dayFirst;
  // Only the workstation's formats change; the fixture still stores its dates month first. Read
  // day first, 01/10/2005 would be 1 October and the January rows would be wrong.
  ChartsSite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  s.p().MonthFirst = false;
  RunEveryCase(s, true);
}

// The bars carry the grid's categories and values; an empty category is
// "[UNDEF]" on the bar and empty in the grid.
TEST(ChartDefinitions, BarsAndSlicesFollowTheRows) {
  ChartsSite s;
  AddFixture(s);
  // An order with a blank item and 600 minutes of downtime, 10 hours, which puts the blank
  // category at the top of code 12. It closes in March, so that month's count rises from 1 to 2.
  Add(s.site, test::WOC{.WONum = "000107",
                        .RoutItem = "  ",
                        .CloseType = "0",
                        .CloseDate = "03/02/2005",
                        .Downtime = "600",
                        .NWOProj = "0"});
  s.WithCharts([&](frmCharts& f) {
    // No Generate is needed here: the window has already drawn chart 2 on opening.
    EXPECT_EQ(Series(f.cht1), (Strings{"2005/03=2", "2005/02=1", "2005/01=2"}));
    s.Generate(f, 12);
    // Series cuts trailing zeros, so 10 hours read "10" here and "10.00" in the grid.
    EXPECT_EQ(Series(f.cht1), (Strings{"[UNDEF]=10", "FAN-02=1.5", "PUMP-01=1.5"}));
    // The grid keeps the two stored blanks as they are; only the bar's label is replaced.
    EXPECT_EQ(GridRows(f).front(), "  |10.00");
    // A bar chart has a single row whose label is the axis caption; the categories are its series.
    EXPECT_EQ(f.cht1.RowLabelAt(1), "ITEM");
    EXPECT_EQ(f.cht1.TitleText(), "DOWNTOWN BY ITEM");
    s.Generate(f, 28);
    // The pie does not use "[UNDEF]": its last slice has an empty label and the value 0. Order
    // 000107 sets no priority, so the three named slices keep the counts of the table.
    EXPECT_EQ(Series(f.cht2), (Strings{"(2) HIGH=3", "(1) EMERGENCY=1", "(3) NORMAL=1", "=0"}));
  });
}

}  // namespace
}  // namespace charts_test
