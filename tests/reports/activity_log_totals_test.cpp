// The activity-log totals: by month, by item, for one item, and by month
// with the task type breakdown, over the entries of open and closed orders.
#include <gtest/gtest.h>

#include "activity_run.h"
#include "core/frmSelItem.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// Checks the reports that add up downtime or time worked from the activity log and print it in
// hours with two decimals. The helpers add orders and their log entries, open and closed in
// separate tables; the reports take the month from an entry's stamp, and the item, task type and
// skipped state from its order. Each run needs its answers queued first, the item before the date
// range where both are asked. Expected texts are written out in full, so a change in spacing,
// order or rounding shows up as a failure.
const char* kDowntimeNote =
    "Downtime is calculated from both OPEN and CLOSED work orders. Skipped work orders are not "
    "included.";
const char* kWorkedNote =
    "Time Worked is calculated from both OPEN and CLOSED work orders. Skipped work orders are not "
    "included.";

// The type tells where an item's description comes from: EQUIPMENT orders find theirs in the Equip
// rows, INVENTORY orders in the qItems rows. The task type matters to the breakdown reports 97 and
// 98.
void ActivityLogTotalsTestOpen(ReportsSite& s, const char* wo, const char* type, const char* item,
                               const char* taskType) {
  test::Add(
      s.site,
      test::OpenWO{
          .WONum = wo, .RoutType = type, .RoutItem = item, .TaskType = taskType, .NWOProj = "0"});
}
// A closeType of "0" is a completed order whose entries count. "1" is a skipped one, whose entries
// are left out of the totals.
void Closed(ReportsSite& s, const char* wo, const char* type, const char* item,
            const char* taskType, const char* closeType) {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .RoutType = type,
                              .RoutItem = item,
                              .TaskType = taskType,
                              .CloseType = closeType,
                              .NWOProj = "0"});
}
// No account is stored, because these totals do not depend on who made the entry.
void LogOpen(ReportsSite& s, const char* wo, const char* when, test::Cell worked, test::Cell down) {
  test::Add(s.site,
            test::Ind_Audit{.WONum = wo, .LogDate = when, .CmpMin = worked, .Downtime = down});
}
void LogClosed(ReportsSite& s, const char* wo, const char* when, test::Cell worked,
               test::Cell down) {
  test::Add(s.site, test::cAudit{.WONum = wo, .LogDate = when, .CmpMin = worked, .Downtime = down});
}

// Entries on the first and the last day of February to March, the day
// after, a skipped order, an order that no longer exists, minute texts
// blank and "12 MIN", and one in May on equipment unknown to the add-in.
void AddEntries(ReportsSite& s) {
  // The item descriptions live in the add-in's own databases, so both locations have to be set
  // before a report looks them up.
  s.p().EquipDLOC = s.site.addInDataFolder("Equipment").string();
  s.p().InvDLOC = s.site.addInDataFolder("Inventory").string();
  test::Add(s.site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump"});
  test::Add(s.site, test::qItems{.Item = "BOLT-9", .Desc = "Hex bolt"});
  ActivityLogTotalsTestOpen(s, "000301", "EQUIPMENT", "PUMP-1", "PM");
  ActivityLogTotalsTestOpen(s, "000302", "INVENTORY", "BOLT-9", "CM");
  // FAN-2 gets no Equip row, so its heading ends after the dash: "Item: FAN-2 - ".
  ActivityLogTotalsTestOpen(s, "000303", "EQUIPMENT", "FAN-2", "PM");
  Closed(s, "000401", "EQUIPMENT", "PUMP-1", "INSP", "0");
  // The apostrophe is deliberate: report 92 is asked for this very item, and its query must cope
  // with a quote inside the name.
  Closed(s, "000402", "", "FAN'S-2", "PM", "1");
  // Midnight on the first day belongs to the range; so does the last second of 31 March in the
  // next entry, whose blank counts as 0 and "12 MIN" as 12.
  LogOpen(s, "000301", "02/01/2024 12:00:00 am", "60", "30");
  LogOpen(s, "000301", "03/31/2024 11:59:59 pm", " ", "12 MIN");
  // One second past the range. If it slipped in, it would add 10 hours to both totals.
  LogOpen(s, "000301", "04/01/2024 12:00:00 am", "600", "600");
  LogOpen(s, "000302", "02/15/2024 10:00:00 am", "90", "0");
  // Order 000399 is in neither order table. Its entry still counts in the monthly totals, and by
  // item it goes under an empty name.
  LogOpen(s, "000399", "03/10/2024 10:00:00 am", "30", "6");
  LogClosed(s, "000401", "03/10/2024 08:00:00 am", "120", "45");
  // Belongs to the skipped order, so these 300 minutes may not show up in either total.
  LogClosed(s, "000402", "03/05/2024 08:00:00 am", "300", "300");
  LogOpen(s, "000303", "05/10/2024 09:00:00 am", "15", "15");
}

TEST(ActivityLogTotals, MonthsAndItemsOverOpenAndClosedEntries) {
  // One run of a report: the code, its answers and the lines expected after the header. An empty
  // item means that the report does not ask for one.
  struct Case {
    long code;
    std::string item;  // asked first by 92 and 94
    std::string from, to;
    Strings rows;  // after the date line and its blank
  };
  // Downtime for March is 12 + 6 + 45 = 63 minutes, or 1.05 hours, and for February 30 minutes, or
  // 0.50. Worked time is 30 + 120 = 150 minutes in March and 60 + 90 = 150 in February, 2.50 hours
  // each. By item, PUMP-1 has 30 + 12 + 45 = 87 minutes of downtime, or 1.45 hours. Months run
  // newest first, and 96 lists its items in the reverse order of 90. A range without entries still
  // prints a zero total in 89.
  const Case cases[] = {
      {89,
       "",
       "02/01/2024",
       "03/31/2024",
       {"Year / Month        : 2024/03", "Total Downtime (Hrs): 1.05", "",
        "Year / Month        : 2024/02", "Total Downtime (Hrs): 0.50", "",
        "TOTAL DOWNTIME (Hrs): 1.55", "", kDowntimeNote}},
      {93,
       "",
       "02/01/2024",
       "03/31/2024",
       {"Year / Month           : 2024/03", "Total Time Worked (Hrs): 2.50", "",
        "Year / Month           : 2024/02", "Total Time Worked (Hrs): 2.50", "",
        "TOTAL TIME WORKED (Hrs): 5.00", "", kWorkedNote}},
      // The entry of a missing order counts with an empty item.
      {90,
       "",
       "02/01/2024",
       "03/31/2024",
       {"Item: ", "Total Downtime (Hrs): 0.10", "", "Item: BOLT-9 - Hex bolt",
        "Total Downtime (Hrs): 0.00", "", "Item: PUMP-1 - Feed pump", "Total Downtime (Hrs): 1.45",
        "", "TOTAL DOWNTIME (Hrs): 1.55", "", kDowntimeNote}},
      {96,
       "",
       "02/01/2024",
       "03/31/2024",
       {"Item: PUMP-1 - Feed pump", "Total Time Worked (Hrs): 3.00", "", "Item: BOLT-9 - Hex bolt",
        "Total Time Worked (Hrs): 1.50", "", "Item: ", "Total Time Worked (Hrs): 0.50", "",
        "TOTAL TIME WORKED (Hrs): 5.00", "", kWorkedNote}},
      {94,
       "PUMP-1",
       "02/01/2024",
       "03/31/2024",
       {"Item: PUMP-1 - Feed pump", "Total Time Worked (Hrs): 3.00", "", kWorkedNote}},
      // Equipment unknown to the add-in: its empty description.
      {90,
       "",
       "05/01/2024",
       "05/31/2024",
       {"Item: FAN-2 - ", "Total Downtime (Hrs): 0.25", "", "TOTAL DOWNTIME (Hrs): 0.25", "",
        kDowntimeNote}},
      // Only a skipped order's entries: nothing but the note.
      {92, "FAN'S-2", "02/01/2024", "03/31/2024", {kDowntimeNote}},
      {89, "", "01/01/2020", "12/31/2020", {"TOTAL DOWNTIME (Hrs): 0.00", "", kDowntimeNote}},
  };
  // All cases share one site, so a report that changed the data or left state behind would upset
  // the cases after it.
  ReportsSite s;
  AddEntries(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.from);
    Strings expected = {" "};
    // The item answer is queued before the range, and the chosen item adds a line and a blank
    // above the date range.
    if (!c.item.empty()) {
      s.AnswerItem("EQUIPMENT", c.item);
      expected.insert(expected.end(), {"SELECTED ITEM: " + c.item, " "});
    }
    s.AnswerRange(c.from, c.to);
    expected.insert(expected.end(), {"DATE RANGE   : " + c.from + " - " + c.to, " "});
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(RunBody(s, c.code), expected);
  }
}

// Stamps in the log save's month-first form and in the host's day-first
// DateFmt, each with a day above 12 where a misreading would show.
TEST(ActivityLogTotals, LogDatesInBothStoredFormsUnderADayFirstHost) {
  ReportsSite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  // The host reads dates day first, but stamps ending in am or pm are month first. 12/02/2024
  // 10:00:00 is therefore 12 February, and 04/02/2024 10:00:00 am is 2 April and outside the
  // range; read as 4 February it would add 10 hours.
  s.p().MonthFirst = false;
  ActivityLogTotalsTestOpen(s, "000301", "EQUIPMENT", "PUMP-1", "PM");
  LogOpen(s, "000301", "03/13/2024 09:05:17 am", "60", "0");   // 13 March
  LogOpen(s, "000301", "14/03/2024 08:00:00", "30", "0");      // 14 March
  LogOpen(s, "000301", "05/03/2024 10:00:00", "15", "0");      // 5 March
  LogOpen(s, "000301", "12/02/2024 10:00:00", "6", "0");       // 12 February
  LogOpen(s, "000301", "04/02/2024 10:00:00 am", "600", "0");  // 2 April
  s.AnswerRange("01/02/2024", "31/03/2024");
  // March has 60 + 30 + 15 = 105 minutes, or 1.75 hours, and February 6 minutes, or 0.10.
  EXPECT_EQ(RunBody(s, 93),
            (Strings{" ", "DATE RANGE   : 01/02/2024 - 31/03/2024", " ",
                     "Year / Month           : 2024/03", "Total Time Worked (Hrs): 1.75", "",
                     "Year / Month           : 2024/02", "Total Time Worked (Hrs): 0.10", "",
                     "TOTAL TIME WORKED (Hrs): 1.85", "", kWorkedNote}));
}

TEST(ActivityLogTotals, TaskTypeBreakdownMergesTheOthersGroupAndKeepsCase) {
  // Pads the task type to 30 characters after a five-space indent. The type must not be longer
  // than 30, as the subtraction is unsigned and would wrap to a huge count.
  auto entry = [](const std::string& type, const char* hours) {
    return "     " + type + std::string(30 - type.size(), ' ') + hours;
  };
  struct Case {
    std::string group;  // OTHERS_GROUP; none when empty
    Strings march;      // the task type lines of March
  };
  // With the group set, INSP's 45 minutes and CALIB's 15 merge into OTHERS at 1.00. The lines sort
  // by character code, capitals before small letters, so CM comes before Cal and PM before pm, and
  // OTHERS takes its place in that order.
  const Case cases[] = {
      // CALIB is part of a name in the group; "Cal" differs in case; "pm"
      // is a task type of its own beside "PM".
      {"INSP,CALIBRATION",
       {entry("CM", "0.10"), entry("Cal", "0.50"), entry("OTHERS", "1.00"), entry("PM", "1.00"),
        entry("pm", "0.20")}},
      {"",
       {entry("CALIB", "0.25"), entry("CM", "0.10"), entry("Cal", "0.50"), entry("INSP", "0.75"),
        entry("PM", "1.00"), entry("pm", "0.20")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // A new site for each case, since the preference row from the first would otherwise still
    // apply in the second.
    ReportsSite s({.clientReportSet = "2"});
    // Without this row there is no OTHERS line and each task type keeps its own.
    if (!c.group.empty())
      test::Add(s.site, test::PrefVar{.PrefVar = "OTHERS_GROUP", .PrefVal = c.group});
    ActivityLogTotalsTestOpen(s, "000501", "", "A", "PM");
    ActivityLogTotalsTestOpen(s, "000502", "", "B", "CALIB");
    ActivityLogTotalsTestOpen(s, "000503", "", "C", "CM");
    ActivityLogTotalsTestOpen(s, "000505", "", "E", "Cal");
    ActivityLogTotalsTestOpen(s, "000506", "", "G", "pm");
    Closed(s, "000601", "", "F", "INSP", "0");
    LogOpen(s, "000501", "03/01/2024 08:00:00 am", "60", "0");
    LogOpen(s, "000502", "03/12/2024 08:00:00 am", "15", "0");
    LogOpen(s, "000503", "03/13/2024 08:00:00 am", "6", "0");
    LogOpen(s, "000505", "03/14/2024 08:00:00 am", "30", "0");
    LogOpen(s, "000506", "03/16/2024 08:00:00 am", "12", "0");
    LogClosed(s, "000601", "03/15/2024 08:00:00 am", "45", "0");
    LogOpen(s, "000501", "02/20/2024 08:00:00 am", "120", "0");
    s.AnswerRange("02/01/2024", "03/31/2024");
    // March adds up to 60 + 15 + 6 + 30 + 12 + 45 = 168 minutes, or 2.80 hours, the same in both
    // cases: grouping moves time between lines but must not change the month.
    Strings expected = {" ",
                        "DATE RANGE   : 02/01/2024 - 03/31/2024",
                        " ",
                        "Year / Month : 2024/03",
                        "Total Time Worked (Hrs): 2.80",
                        ""};
    expected.insert(expected.end(), c.march.begin(), c.march.end());
    // February has just the 120 minutes of PM. With March that is 288 minutes, or 4.80 hours.
    expected.insert(expected.end(),
                    {"", "Year / Month : 2024/02", "Total Time Worked (Hrs): 2.00", "",
                     entry("PM", "2.00"), "", "TOTAL TIME WORKED (Hrs): 4.80", "", kWorkedNote});
    EXPECT_EQ(RunBody(s, 97), expected);

    s.AnswerRange("01/01/2020", "12/31/2020");
    // 98 is the downtime counterpart of 97. With no months to list it prints an empty line and
    // then the zero total.
    EXPECT_EQ(RunBody(s, 98), (Strings{" ", "DATE RANGE   : 01/01/2020 - 12/31/2020", " ", "",
                                       "TOTAL DOWNTIME (Hrs): 0.00", "", kDowntimeNote}));
  }
}

TEST(ActivityLogTotals, CancelledQuestionsAndAFailedQueryShowNothing) {
  ReportsSite s;
  AddEntries(s);
  // Empty answers stand for a cancelled dialog. The report stops at the item question, so no range
  // is queued for it.
  s.AnswerItem("", "");
  RunBody(s, 92, false);
  // Here the item is chosen and the date range is cancelled, which must end the report just as
  // quietly.
  s.AnswerItem("EQUIPMENT", "PUMP-1");
  s.AnswerRange("", "");
  RunBody(s, 94, false);
  {
    // The block closes this connection before the report opens the database again. Dropping the
    // table comes after the cancelled runs, because it makes any query over the open orders'
    // entries fail.
    jet::Database db = s.p().OpenData(core::kQTasks);
    db.Execute("Drop table Ind_Audit");
  }
  s.AnswerRange("02/01/2024", "03/31/2024");
  // The failed query gives one message and no report, not even a total from the closed entries,
  // whose table is still there.
  s.driver.ExpectMsgBox("PV163 : Retrieval Error");
  RunBody(s, 89, false);
}

}  // namespace
