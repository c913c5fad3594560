// The open/close matrices, the cumulative matrix and the priority and task
// type breakdowns over a small site of open and closed orders.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "activity_run.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// Rule for reports 80 and 88, whose label column is 47 characters wide. Reports 81 to 83 have a
// label column two characters wider and use kDash81.
const std::string kDash80(
    "------------------------------------------------   ------------   ------------   ------------"
    "   ------------");
const std::string kDash81(
    "--------------------------------------------------   ------------   ------------   "
    "------------   ------------");
const std::string kDash70(
    "------------------------------------------------------ ----------------  -------------");
// The last line of every matrix case below, including those whose range holds no orders.
const char* kIncluded = "* Closed and skipped work orders are included.";

// The total column is worked out here, so a case states the two counts and the last column: 3
// opened and 2 closed print a total of 5. The nested braces take `width`, which makes a line
// `width` + 61 characters long.
std::string Row(const std::string& label, int width, long opened, long closed,
                const std::string& last) {
  return fmt::format("{:<{}}{:>16} {:>14} {:>14} {:>14}", label, width, opened, closed,
                     opened + closed, last);
}

// `proj` becomes NWOProj, where "1" marks a project request; the default "0" keeps the order a
// work order.
void ActivityMatricesTestOpen(ReportsSite& s, const char* wo, const char* gen, const char* type,
                              const char* prio, const char* freqType, const char* freqAmount,
                              const char* proj = "0") {
  test::Add(s.site, test::OpenWO{.WONum = wo,
                                 .WOGenDate = gen,
                                 .TaskType = type,
                                 .Priority = prio,
                                 .FreqType = freqType,
                                 .FreqAmount = freqAmount,
                                 .NWOProj = proj});
}

// `freqType` is a Cell rather than plain text so that a caller can pass std::nullopt, as 000012
// does to reach the N/A row of report 83.
void Closed(ReportsSite& s, const char* wo, const char* gen, const char* closed,
            const char* closeType, const char* type, const char* prio, test::Cell freqType,
            const char* freqAmount, const char* proj = "0") {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .WOGenDate = gen,
                              .TaskType = type,
                              .Priority = prio,
                              .FreqType = freqType,
                              .FreqAmount = freqAmount,
                              .CloseType = closeType,
                              .CloseDate = closed,
                              .NWOProj = proj});
}

// Four open orders in the range (three generated in January, one in
// March) and one after it; four closed or skipped in it; one project
// request on each side.
void AddOrders(ReportsSite& s) {
  ActivityMatricesTestOpen(s, "000001", "01/05/2024", "PM", "(2) HIGH", "2", "1");
  ActivityMatricesTestOpen(s, "000002", "01/20/2024", "PM", "(2) HIGH", "2", "3");
  ActivityMatricesTestOpen(s, "000003", "01/31/2024", "CM", "(1) EMERGENCY", "1", "7");
  // With 000003 this gives report 83 the amounts 7 and 14 under one day type, enough to show that
  // "14" sorts before "7".
  ActivityMatricesTestOpen(s, "000004", "03/05/2024", "CM", "(1) EMERGENCY", "1", "14");
  // Generated one day after the 03/31/2024 upper bound, so counting it would raise the open total
  // of 4.
  ActivityMatricesTestOpen(s, "000005", "04/01/2024", "PM", "(2) HIGH", "2", "1");
  // The project request on the open side: January has 3 open orders without it and 4 when the box
  // is ticked.
  ActivityMatricesTestOpen(s, "000006", "01/10/2024", "PM", "(2) HIGH", "2", "1", "1");
  // Generated and closed in January, so report 88 counts it on both sides of that month.
  Closed(s, "000011", "01/02/2024", "01/25/2024", "0", "PM", "(2) HIGH", "2", "6");
  // Generated before the range and closed in it, so report 88 has it under # Closed for February
  // but nowhere under # Opened. 000014 does the same for March.
  Closed(s, "000012", "12/01/2023", "02/15/2024", "1", "CM", "(3) LOW", std::nullopt, "");
  Closed(s, "000013", "02/10/2024", "02/20/2024", "0", "PM", "(3) LOW", "3", "1");
  Closed(s, "000014", "11/01/2023", "03/10/2024", "0", "CM", "(1) EMERGENCY", "1", "14");
  // The project request on the closed side. It makes January's closed count 2 in report 80, while
  // report 88 leaves it out and shows 1.
  Closed(s, "000015", "01/03/2024", "01/04/2024", "0", "PM", "(2) HIGH", "2", "1", "1");
}

// The completion figure is closed over total: 2 of 5 gives 40.0% for January, and 5 of 9 gives
// 55.6% for the quarter. Report 88 shows opened minus closed with a sign instead, so January's 4
// and 1 give +3. With nothing in the range the total reads "0.0%" in report 80 but a bare "0" in
// 88.
TEST(ActivityMatrices, CountsPerMemberOverTheRange) {
  const std::string h80 =
      "Year/Month                                               # Open       # Closed          "
      "Total   Completion %";
  const std::string h88 =
      "Year/Month                                             # Opened       # Closed          "
      "Total      Delta +/-";
  const std::string tail = "Total   Completion %";
  struct Case {
    long code;
    std::string from, to;
    bool combined;  // the "Combine WO/PR" box ticked: project requests count too
    Strings rows;   // from the heading to the end
  };
  const std::string blank47(47, ' '), blank49(49, ' ');
  const Case cases[] = {
      {80,
       "01/01/2024",
       "03/31/2024",
       false,
       {h80, kDash80, Row("2024/01", 47, 3, 2, "40.0%"), Row("2024/02", 47, 0, 2, "100.0%"),
        Row("2024/03", 47, 1, 1, "50.0%"), kDash80, Row("", 47, 4, 5, "55.6%"), kIncluded}},
      // The closed counts of 80 to 83 take the project requests whatever the
      // box; the open counts only once it is ticked.
      {80,
       "01/01/2024",
       "01/31/2024",
       true,
       {h80, kDash80, Row("2024/01", 47, 4, 2, "33.3%"), kDash80, Row("", 47, 4, 2, "33.3%"),
        kIncluded}},
      {81,
       "01/01/2024",
       "03/31/2024",
       false,
       {"Task Type                                                  # Open       # Closed         "
        " " +
            tail,
        kDash81, Row("CM", 49, 2, 2, "50.0%"), Row("PM", 49, 2, 3, "60.0%"), kDash81,
        Row("", 49, 4, 5, "55.6%"), kIncluded}},
      {82,
       "01/01/2024",
       "03/31/2024",
       false,
       {"Priority                                                   # Open       # Closed         "
        " " +
            tail,
        kDash81, Row("(1) EMERGENCY", 49, 2, 1, "33.3%"), Row("(2) HIGH", 49, 2, 2, "50.0%"),
        Row("(3) LOW", 49, 0, 2, "100.0%"), kDash81, Row("", 49, 4, 5, "55.6%"), kIncluded}},
      // Amounts of one type other than days share a row; days sort as text.
      {83,
       "01/01/2024",
       "03/31/2024",
       false,
       {"Frequency                                                  # Open       # Closed         "
        " " +
            tail,
        kDash81, Row("DAY (14)", 49, 1, 1, "50.0%"), Row("DAY (7)", 49, 1, 0, "0.0%"),
        Row("FIXED MONTH", 49, 2, 2, "50.0%"), Row("N/A", 49, 0, 1, "100.0%"),
        Row("YEARLY", 49, 0, 1, "100.0%"), kDash81, Row("", 49, 4, 5, "55.6%"), kIncluded}},
      // Generated in the month (open or closed since) against closed in it;
      // every count narrowed to work orders.
      {88,
       "01/01/2024",
       "03/31/2024",
       false,
       {h88, kDash80, Row("2024/01", 47, 4, 1, "+3"), Row("2024/02", 47, 1, 2, "-1"),
        Row("2024/03", 47, 1, 1, "+0"), kDash80, Row("", 47, 6, 4, "+2"), kIncluded}},
      {80,
       "01/01/2020",
       "12/31/2020",
       false,
       {h80, kDash80, kDash80, Row("", 47, 0, 0, "0.0%"), kIncluded}},
      {88,
       "01/01/2020",
       "12/31/2020",
       false,
       {h88, kDash80, kDash80, Row("", 47, 0, 0, "0"), kIncluded}},
  };
  ReportsSite s;
  // Without this the project-request clause would not narrow anything, and 000006 would be counted
  // even with the box unticked.
  reports_test::WorkOrdersOnly(s);
  AddOrders(s);
  // All cases run on the same site and orders, so only the report code, the range and the box
  // differ between them.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.from);
    s.AnswerRange(c.from, c.to);
    // RunBody has already dropped the runner's two heading lines; these three come next, ahead of
    // the column heading.
    Strings expected = {"", "DATE RANGE   : " + c.from + " - " + c.to, " "};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(RunBody(s, c.code, true,
                      [&](frmReports& f) {
                        // Set in both directions for each case, so that no case relies on how the
                        // box stands when the window opens.
                        f.Check2.SetValue(c.combined ? ui::vbChecked : ui::vbUnchecked);
                      }),
              expected);
  }
  // Checks the literals against Row's arithmetic: 47 + 61 is 108 and 49 + 61 is 110. A heading
  // split wrongly over two source lines would show up here.
  EXPECT_EQ(h80.size(), 108u);
  EXPECT_EQ(kDash81.size(), 110u);
}

TEST(ActivityMatrices, AFailingQueryReportsInsteadOfShowingPartialTotals) {
  ReportsSite s;
  AddOrders(s);
  {
    // The inner block closes this database handle before the report opens the file itself.
    jet::Database db = s.p().OpenData(core::kQWoc);
    db.Execute("Drop table WOC");
  }
  // One attempt is enough, since the table never comes back during this test.
  s.p().RetryLimit = 1;
  s.AnswerRange("01/01/2024", "03/31/2024");
  // The message has to be announced beforehand, because the test driver fails a test on a message
  // box it does not expect.
  s.driver.ExpectMsgBox("PV163 : Retrieval Error");
  // `false` makes RunBody check that the viewer was not left loaded, so no counts from the
  // remaining open orders can be on show.
  RunBody(s, 80, false);
}

// Logged hours by priority and by task type. ActivityMatricesTestOpen orders of priority HIGH
// of three task types and closed ones of two; one open order without a
// priority; minute texts blank, Null and "12 MIN".
void AddLoggedOrders(ReportsSite& s) {
  ActivityMatricesTestOpen(s, "000021", "01/01/2024", "PM", "(2) HIGH", "2", "1");
  ActivityMatricesTestOpen(s, "000022", "01/01/2024", "CM", "(2) HIGH", "2", "1");
  ActivityMatricesTestOpen(s, "000023", "01/01/2024", "INSP", "(2) HIGH", "2", "1");
  ActivityMatricesTestOpen(s, "000024", "01/01/2024", "PM", "", "2", "1");
  ActivityMatricesTestOpen(s, "000025", "01/01/2024", "PM", "(1) EMERGENCY", "2",
                           "1");  // nothing logged
  Closed(s, "000031", "01/01/2024", "01/30/2024", "0", "PM", "(2) HIGH", "2", "1");
  Closed(s, "000032", "01/01/2024", "01/30/2024", "0", "CM", "(2) HIGH", "2", "1");
  // Open orders log to Ind_Audit and closed ones to cAudit; the two lambdas differ only in that
  // table. The minutes are Cells so that Null can be stored as well as text.
  auto open = [&](const char* wo, const char* when, test::Cell worked, test::Cell down) {
    test::Add(
        s.site,
        test::Ind_Audit{
            .WONum = wo, .AccountID = "E1", .LogDate = when, .CmpMin = worked, .Downtime = down});
  };
  auto closed = [&](const char* wo, const char* when, test::Cell worked, test::Cell down) {
    test::Add(
        s.site,
        test::cAudit{
            .WONum = wo, .AccountID = "E1", .LogDate = when, .CmpMin = worked, .Downtime = down});
  };
  open("000021", "01/15/2024 09:05:17 am", "60", "30");
  // Counted by mistake, this entry would add ten hours to both columns.
  open("000021", "02/01/2024 09:05:17 am", "600", "600");  // after the range
  open("000022", "01/15/2024 01:00:00 pm", "30", " ");
  // The last second of the range's final day still counts, and "12 MIN" is read as 12 minutes,
  // which is the 0.20 hours of INSP in report 71.
  open("000023", "01/31/2024 11:59:59 pm", "12 MIN", std::nullopt);
  // Midnight on the first day is inside the range too. These 18 minutes have no row in report 70
  // but are part of PM's 3.30 hours in report 71.
  open("000024", "01/01/2024 12:00:00 am", "18", "0");
  closed("000031", "01/20/2024 08:00:00 am", "120", "60");
  closed("000032", "01/21/2024 08:00:00 am", "60", std::nullopt);
}

TEST(ActivityMatrices, BreakdownsFoldRowsByLabelAndShareHours) {
  const std::string h70 =
      "Priority                                               Time Worked Hrs.  Downtime Hrs.";
  const std::string h71 =
      "Task Type                                              Time Worked Hrs.  Downtime Hrs.";
  // The amounts are passed as finished text because the reports print hours to two decimals while
  // the log holds minutes.
  auto line = [](const std::string& label, const char* worked, const char* down) {
    return fmt::format("{:<57}{:>14} {:>14}", label, worked, down);
  };
  struct Case {
    long code;
    std::string from, to;
    Strings rows;
  };
  // HIGH adds up 60 + 30 + 12 + 120 + 60 = 282 minutes, or 4.70 hours. The shares compare 120 open
  // minutes with 180 closed ones (40% and 60%), and 30 with 60 for downtime (33% and 67%). Report
  // 71 expects 5 records although six entries fall in the range: 000021 and 000024 are both open
  // PM orders. The March case has nothing logged, so the shares must come out as 0% rather than
  // fail on a division by zero.
  const Case cases[] = {
      // One row for HIGH over five task-type rows; the order without a
      // priority counts in the records and the shares only.
      {70,
       "01/01/2024",
       "01/31/2024",
       {h70, kDash70, line("(2) HIGH", "4.70", "1.50"), kDash70, "Total activity records: 6", "",
        "Time worked breakdown: ", "40% from Open Work Orders; 60% from Closed Work Orders.", "",
        "Downtime breakdown:", "33% from Open Work Orders; 67% from Closed Work Orders."}},
      // ActivityMatricesTestOpen orders' labels first, then those found only among closed ones.
      {71,
       "01/01/2024",
       "01/31/2024",
       {h71, kDash70, line("CM", "1.50", "0.00"), line("INSP", "0.20", "0.00"),
        line("PM", "3.30", "1.50"), kDash70, "Total activity records: 5", "",
        "Time worked breakdown: ", "40% from Open Work Orders; 60% from Closed Work Orders.", "",
        "Downtime breakdown:", "33% from Open Work Orders; 67% from Closed Work Orders."}},
      {71,
       "03/01/2024",
       "03/31/2024",
       {h71, kDash70, kDash70, "Total activity records: 0", "",
        "Time worked breakdown: ", "0% from Open Work Orders; 0% from Closed Work Orders.", "",
        "Downtime breakdown:", "0% from Open Work Orders; 0% from Closed Work Orders."}},
  };
  ReportsSite s;
  // Reports 70 and 71 refuse to run while this is off, as the next test shows.
  s.p().Get<core::Settings>().IndLogging = true;
  AddLoggedOrders(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.from);
    s.AnswerRange(c.from, c.to);
    Strings expected = {"", "DATE RANGE   : " + c.from + " - " + c.to, " "};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(RunBody(s, c.code), expected);
  }
}

TEST(ActivityMatrices, BreakdownsAreRefusedWithoutIndividualLogging) {
  ReportsSite s;
  s.p().Get<core::Settings>().IndLogging = false;
  for (long code : {70, 71}) {
    // Announced afresh on each pass, since each of the two reports raises its own message.
    s.driver.ExpectMsgBox("This report is only applicable when individual auditing");
    RunBody(s, code, false);
    // back() is the message of the report just run, so the title is checked for both codes.
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Invalid Configuration");
  }
}

}  // namespace
