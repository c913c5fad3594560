// The accountability reports (701 to 703).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "activity_run.h"
#include "jet/database.h"
#include "support/sheet_limits.h"
#include "support/xlsx_reader.h"
#include "ui/busy.h"
#include "ui/form.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// The values are bound as parameters, so the backquotes and brackets in them are stored exactly as
// given.
void PrefVar(ReportsSite& s, const char* name, const char* value) {
  s.p()
      .OpenData(core::kQTasks)
      .Execute("Insert into PrefVar (PrefVar, PrefVal) values (?, ?)",
               {vb::Variant(name), vb::Variant(value)});
}
// Worked and estimated times are minutes held as text, so a test can also pass an empty or
// unreadable value. The closing date is stored month first.
void Closed(ReportsSite& s, const char* wo, const char* type, const char* closeType,
            const char* closed, const char* worked, const char* estimate) {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .TaskType = type,
                              .EstTime = estimate,
                              .CmpMin = worked,
                              .CloseType = closeType,
                              .CloseDate = closed,
                              .NWOProj = "0"});
}
// An order counts as a normal work order unless proj is "1", which makes it a project request.
void Open(ReportsSite& s, const char* wo, const char* type, const char* due, const char* worked,
          const char* estimate, const char* proj = "0") {
  test::Add(s.site, test::OpenWO{.WONum = wo,
                                 .DueOn = due,
                                 .TaskType = type,
                                 .EstTime = estimate,
                                 .CmpMin = worked,
                                 .NWOProj = proj});
}

// A day-first workstation picks 5 March 2024. VAR1 lists LUBE, VAR2 a value
// that would widen the query if pasted, VAR3 two types; VAR18 is missing.
void AddSite(ReportsSite& s) {
  reports_test::WorkOrdersOnly(s);
  // This affects only how the answered range is read. Stored dates stay month first, so the answer
  // 05/03/2024 selects rows stored as 03/05/2024.
  s.p().MonthFirst = false;
  // Lists are stored with backquotes around each type, and the report prints them with
  // apostrophes.
  PrefVar(s, "RPT99 VAR1", "`LUBE`");
  PrefVar(s, "RPT99 VAR2", "`A`) OR (1=1");
  PrefVar(s, "RPT99 VAR3", "`LUBE`, `PM`");
  // C1, C2 and C4 closed on 5 March and make up the count of 3. C3 closed on 3 May, the same
  // digits the other way round, so a range read month first would pick it instead.
  Closed(s, "C1", "LUBE", "0", "03/05/2024", "100", "120");
  Closed(s, "C2", "PM", "0", "03/05/2024", "", "");
  Closed(s, "C3", "LUBE", "0", "05/03/2024", "60", "60");
  // The unreadable "x" counts as no time worked, but the estimate of 30 minutes still counts. With
  // C1's 120 the total is 150 minutes, the 2.5 hours of figure 4.
  Closed(s, "C4", "LUBE", "1", "03/05/2024", "x", "30");
  test::Add(s.site,
            test::cAudit{.WONum = "C1", .LogDate = "03/05/2024 10:00:00 am", .CmpMin = "100"});
  // This entry lies outside the range. Were the 999 minutes counted, figure 1 would no longer be
  // 100 / 60 = 1.67 hours.
  test::Add(s.site,
            test::cAudit{.WONum = "C1", .LogDate = "05/03/2024 10:00:00 am", .CmpMin = "999"});
  test::Add(s.site,
            test::cAudit{.WONum = "C2", .LogDate = "03/05/2024 11:00:00 am", .CmpMin = " "});
  Open(s, "O1", "LUBE", "", "90", "120");         // past due, 0.5 hours left
  // 90 of 60 minutes is 150 %, the one order in figure 5. Its overrun is not taken off the
  // available hours in figure 10, which are O1's 120 - 90 = 30 minutes.
  Open(s, "O2", "PM", "12/31/2099", "90", "60");  // over its estimate
  Open(s, "O3", "OTHER", "01/01/2000", "abc", "10");
  // Left out of every open count, so figure 9 is 3 and not 4. Its 600 minutes would otherwise add
  // 10 hours to figure 10.
  Open(s, "O4", "LUBE", "", "0", "600", "1");  // a project request
  // Time logged on an order that is still open. Report 701 totals closed orders only, while 702
  // adds these 90 minutes to C1's 100.
  test::Add(s.site,
            test::Ind_Audit{.WONum = "O1", .LogDate = "03/05/2024 09:00:00 am", .CmpMin = "90"});
}

// The whole text is compared, so the blank lines and the numbering count too. Figure 2 must be
// 0.0: the stored value is one type name that nothing matches, not a condition that lets every row
// in.
TEST(Accountability, FiguresOfReport701) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  AddSite(s);
  s.AnswerRange("05/03/2024", "05/03/2024");
  const std::string rule(126, '-');
  // Figures 6 to 8 share this line. With both types listed, O3 of type OTHER drops out, which is
  // why figure 7 is 2 while figure 9, without a list, is 3.
  const std::string var3 = "   ([&RPT99 VAR3] Task Types: 'LUBE', 'PM')";
  EXPECT_EQ(RunBody(s, 701),
            (Strings{"",
                     "DATE RANGE   : 03/05/2024 - 03/05/2024",
                     "",
                     rule,
                     "",
                     "1. Total Hours Logged (Closed Work Orders) within the selected date range:",
                     "   ([&RPT99 VAR1] Task Types: 'LUBE')",
                     "   1.67",
                     "",
                     "2. Total Hours Logged (Closed Work Orders) within the selected date range:",
                     "   ([&RPT99 VAR2] Task Types: 'A') OR (1=1)",
                     "   0.0",
                     "",
                     "3. Total number of Closed Work Orders:",
                     "   3",
                     "",
                     "4. Total Time Worked / Total Estimated Time:",
                     "   1.67 / 2.5",
                     "",
                     "5. Total open Work Orders with a completion % > 100%: (*)",
                     "   1",
                     "",
                     "6. Total number of Closed Work Orders:",
                     var3,
                     "   3",
                     "",
                     "7. Total number of Open Work Orders: (*)",
                     var3,
                     "   2",
                     "",
                     "8. Total number of Open Work Orders that are PAST DUE: (*)",
                     var3,
                     "   1",
                     "",
                     "9. Total number of Open Work Orders: (*)",
                     "   3",
                     "",
                     "10. Available hours on open work orders: (*)",
                     "    0.5",
                     "",
                     rule,
                     "(*) = Selected Date Range does not apply."}));
}

TEST(Accountability, OpenAndClosedHoursAndAMissingVariable) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  AddSite(s);
  // The reports share one layout and differ in the variables they read. 702 starts with VAR1,
  // which is set, and totals 190 / 60 = 3.17 hours. 703 starts with VAR8, which is not set, so its
  // list is empty and its total 0.0.
  for (long code : {702L, 703L}) {
    SCOPED_TRACE(code);
    s.AnswerRange("05/03/2024", "05/03/2024");
    const Strings lines = RunBody(s, code);
    // The error takes two lines, a blank one and the message, and the report ends with two more: 5
    // + 13 * 4 + 2 + 2 = 61. The assertion stops the test here, because the indexing below relies
    // on that length.
    ASSERT_EQ(lines.size(), 61u);  // five heading lines, 13 figures of four, the error, the end
    const std::string first = code == 702 ? "VAR1" : "VAR8";
    EXPECT_EQ(lines[6],
              "   ([&RPT99 " + first + "] Task Types: " + (code == 702 ? "'LUBE')" : ")"));
    EXPECT_EQ(lines[7], code == 702 ? "   3.17" : "   0.0");  // 100 closed and 90 open minutes
    const std::string last = code == 702 ? "VAR18" : "VAR22";
    // Six lines: the last figure's usual four plus the two of the error. The range stops two short
    // of the end to leave out the closing lines.
    EXPECT_EQ(Strings(lines.end() - 8, lines.end() - 2),
              (Strings{"13. Available hours on open work orders: (*)",
                       "    ([&RPT99 " + last + "] Task Types: )", "",
                       "    Error - ([&RPT99 " + last + "] not defined.", "    0.0", ""}));
  }
  s.AnswerRange("", "");
  RunBody(s, 701, false);
}

}  // namespace

namespace {

// Two log entries of an open order (one outside March 2024) and one of a
// closed order, at the site NORTH PLANT.
void AddActivityLogEntries(ReportsSite& s) {
  reports_test::WorkOrdersOnly(s);
  // Fills the first column of every exported row.
  s.p().Flags.CurSiteName = "NORTH PLANT";
  test::Add(s.site, test::OpenWO{.WONum = "000123",
                                 .RoutItem = "0042",
                                 .WOGenDate = "03/01/2024",
                                 .TaskType = "LUBE",
                                 .Priority = "1",
                                 .NWOProj = "0"});
  // This order has no log entries and so must not appear: the export has one row for each entry,
  // not for each order.
  test::Add(s.site, test::OpenWO{.WONum = "000124", .RoutItem = "FAN-2", .NWOProj = "0"});
  test::Add(s.site, test::Ind_Audit{.WONum = "000123",
                                    .AccountID = "E1",
                                    .LogDate = "03/05/2024 10:00:00 am",
                                    .CmpMin = "90",
                                    .Downtime = "12 MIN"});
  // Logged in April, outside the range. If it were exported, the closed order's entry would no
  // longer be in row 3.
  test::Add(s.site, test::Ind_Audit{.WONum = "000123",
                                    .AccountID = "E1",
                                    .LogDate = "04/05/2024 10:00:00 am",
                                    .CmpMin = "5"});
  test::Add(s.site, test::WOC{.WONum = "000100",
                              .RoutItem = "PUMP-1",
                              .WOGenDate = "02/01/2024",
                              .TaskType = "PM",
                              .Priority = "2",
                              .CloseType = "1",
                              .CloseDate = "03/06/2024",
                              .NWOProj = "0"});
  test::Add(s.site, test::cAudit{.WONum = "000100",
                                 .AccountID = "E2",
                                 .LogDate = "03/06/2024 08:00:00 am",
                                 .CmpMin = "30",
                                 .Downtime = "0"});
}

// The entry of the open order comes first, then that of the closed one, and an empty row 4 shows
// that nothing else got in. Column E holds the closing date, so an open order has no cell there.
TEST(ActivityWorkbook, OpenThenClosedEntriesAsTextCells) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  AddActivityLogEntries(s);
  s.AnswerRange("03/01/2024", "03/31/2024");
  RunBody(s, 700, false);
  ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
  const host_test::XlsxSheet sheet =
      host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
  auto text = [&](const char* ref) {
    const auto it = sheet.cells.find(ref);
    return it == sheet.cells.end() ? std::string("<none>") : it->second.text;
  };
  EXPECT_EQ(text("A1"), "Site Name");
  EXPECT_EQ(text("K1"), "Log Date");
  // A cell holds only an index into the sheet's list of styles, so the heading's look has to be
  // fetched through it.
  const host_test::XlsxStyle& head =
      sheet.styles.at(static_cast<size_t>(sheet.cells.at("A1").style));
  EXPECT_TRUE(head.bold);
  EXPECT_EQ(head.fillRgb, "FF824EFC");
  const Strings row2 = {text("A2"), text("B2"), text("C2"), text("D2"), text("E2"), text("F2"),
                        text("G2"), text("H2"), text("I2"), text("J2"), text("K2")};
  EXPECT_EQ(row2, (Strings{"NORTH PLANT", "000123", "0042", "03/01/2024", "<none>", "1", "LUBE",
                           "90", "12 MIN", "E1", "03/05/2024 10:00:00 am"}));
  // As a number, 000123 would lose its leading zeros, and so would the item 0042. The minutes in
  // column H are a real number, so they can be added up in the sheet.
  EXPECT_NE(sheet.cells.at("B2").type, "n");
  EXPECT_EQ(sheet.cells.at("H2").type, "n");
  EXPECT_EQ(text("B3"), "000100");
  EXPECT_EQ(text("E3"), "03/06/2024");
  EXPECT_EQ(text("A4"), "<none>");
}

// Entries past a sheet's last row go on on the next sheet, under the same
// headings, and every sheet is finished alike: here two rows a sheet.
TEST(ActivityWorkbook, EntriesPastASheetGoOnOnTheNextSheet) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  AddActivityLogEntries(s);
  // The heading takes one of the two rows, leaving room for one entry a sheet, so two entries need
  // two sheets. The object is named so that the small limits last through the run below.
  host_test::SheetLimits small(host::excel::Limits{.sheetRows = 2, .heldCells = 4});
  s.AnswerRange("03/01/2024", "03/31/2024");
  RunBody(s, 700, false);
  ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
  const std::string file = s.driver.ShellCalls().back().Target;
  const std::vector<std::string> names = host_test::ZipEntryNames(file);
  // Each worksheet is an entry of its own in the zipped workbook, so counting them shows that no
  // empty third sheet was begun.
  EXPECT_EQ(
      std::count_if(names.begin(), names.end(),
                    [](const std::string& n) { return n.starts_with("xl/worksheets/sheet"); }),
      2);
  const host_test::XlsxSheet second = host_test::ReadXlsxSheet(file, 2);
  const host_test::XlsxSheet first = host_test::TakeShownWorkbook(file);
  for (const host_test::XlsxSheet* sheet : {&first, &second}) {
    EXPECT_EQ(sheet->cells.at("A1").text, "Site Name");
    EXPECT_EQ(sheet->cells.at("K1").text, "Log Date");
    const host_test::XlsxStyle& head =
        sheet->styles.at(static_cast<size_t>(sheet->cells.at("K1").style));
    EXPECT_TRUE(head.bold);
    EXPECT_EQ(head.fillRgb, "FF824EFC");
    // Widths are numbered from 1, so this compares column K with column F: the long log dates must
    // get more room than the one-digit priority.
    EXPECT_GT(sheet->columnWidths.at(11), sheet->columnWidths.at(6));  // fitted
    EXPECT_EQ(sheet->cells.count("A3"), 0u);
  }
  EXPECT_EQ(first.cells.at("B2").text, "000123");
  EXPECT_EQ(second.cells.at("B2").text, "000100");
  EXPECT_EQ(second.cells.at("E2").text, "03/06/2024");
}

// A workbook that cannot be saved, after every row is written, is told of
// with the reason; the report ends without the retrieval failure.
TEST(ActivityWorkbook, AWorkbookThatCannotBeSavedSaysWhy) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  // The rows are there to be written, so the failure comes from saving and not from an empty
  // report.
  AddActivityLogEntries(s);
  // The export folder cannot be made: a file has its name.
  test::WriteFile(s.site.root() / "exports", "not a folder");
  s.AnswerRange("03/01/2024", "03/31/2024");
  s.driver.ExpectMsgBox("Workbook Not Saved");
  RunBody(s, 700, false);
  EXPECT_TRUE(s.driver.ShellCalls().empty());
  ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
  const std::string& prompt = s.driver.MsgBoxes()[0].Prompt;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // prompt begins with this text. The empty last path part adds the separator that follows the
  // folder's name.
  EXPECT_EQ(prompt.rfind("The workbook could not be saved.\r\nCannot save \"" +
                             (s.site.root() / "exports" / "").string(),
                         0),
            0u)
      << prompt;
  EXPECT_TRUE(prompt.ends_with("\": the folder does not exist.")) << prompt;
  // The failed save has its own message and must not also be logged as the report's general
  // failure.
  EXPECT_EQ(s.site.HostLogText().find("PV163"), std::string::npos);
}

// The two minute columns take a plain number, signed or not, as a number;
// anything else stays the text it was.
TEST(ActivityWorkbook, SignedMinutesAreNumbers) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  reports_test::WorkOrdersOnly(s);
  struct Case {
    const char* logged;
    bool number;
    double value;
  };
  const Case cases[] = {{"-5", true, -5},   {"+5", true, 5},      {"-0.5", true, -0.5},
                        {".5", true, 0.5},  {"12", true, 12},     {"5-", false, 0},
                        {"--5", false, 0},  {"-", false, 0},      {"1.2.3", false, 0},
                        {"- 5", false, 0},  {"12 MIN", false, 0}};
  test::Add(s.site, test::OpenWO{.WONum = "000123", .NWOProj = "0"});
  // Serves both as the minute of the log date and as the index of the case, so the table can hold
  // at most 60 cases.
  int n = 0;
  for (const Case& c : cases) {
    // One entry a minute of the day, so that the rows keep the table's order.
    test::Add(s.site, test::Ind_Audit{.WONum = "000123",
                                      .LogDate = "03/05/2024 10:" +
                                                 std::string(n < 10 ? "0" : "") +
                                                 std::to_string(n) + ":00 am",
                                      .CmpMin = c.logged,
                                      .Downtime = c.logged});
    ++n;
  }
  s.AnswerRange("03/01/2024", "03/31/2024");
  RunBody(s, 700, false);
  ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
  const host_test::XlsxSheet sheet =
      host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
  // The heading is row 1, so the cases fill rows 2 to n + 1.
  for (long row = 2; row < 2 + n; ++row) {
    // The case of the row, by the minute of its log date.
    const std::string logDate = sheet.cells.at("K" + std::to_string(row)).text;
    // The minute stands at positions 14 and 15: "03/05/2024 10:07:00 am" gives 7, the case "-".
    // Looking the case up this way keeps the check right even if the rows come in another order.
    const Case& c = cases[std::stoi(logDate.substr(14, 2))];
    SCOPED_TRACE(c.logged);
    // Both columns were given the same text and must follow the same rule.
    for (const char* column : {"H", "I"}) {
      const host_test::XlsxCell& cell = sheet.cells.at(column + std::to_string(row));
      EXPECT_EQ(cell.type == "n", c.number) << column;
      if (c.number) {
        // Compared as a value, since a number need not be stored as it was typed: "+5" only has to
        // read as 5.
        EXPECT_DOUBLE_EQ(std::stod(cell.text), c.value) << column;
      } else {
        EXPECT_EQ(cell.text, c.logged) << column;
      }
    }
  }
}

// The workbook is named after the report, whatever window is active when it
// is shown (here the approval balloon); and when the desktop's opener opens
// nothing, the user is told where the file is.
TEST(ActivityWorkbook, NamedForTheReportAndFoundWhenNothingOpensIt) {
  ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
  AddActivityLogEntries(s);
  s.AnswerRange("03/01/2024", "03/31/2024");
  // The opener is still called once, as the shell call below shows, but it reports failure, and
  // that is what brings up the message.
  s.driver.SetShellResult(false);
  s.driver.ExpectMsgBox("Workbook Saved");
  ui::Form balloon(s.driver, "frmApproveBox");
  balloon.SetCaption("frmApproveBox");
  // The balloon is shown from within the run, so it is open before the workbook gets its name. Its
  // caption must not end up in the file name.
  RunBody(s, 700, false, [&](frmReports&) { balloon.Show(); });
  ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
  const std::filesystem::path file = s.driver.ShellCalls()[0].Target;
  EXPECT_TRUE(file.filename().string().starts_with(
      "[700] Activity Log Summary (Open & Closed Work Orders) for a selected date range. 20"))
      << file;
  // The file has to stay although nothing opened it, because the message sends the user to it.
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
  EXPECT_TRUE(s.driver.MsgBoxes()[0].Prompt.starts_with("The workbook is saved as:\r\n" +
                                                         file.string() + "\r\n"))
      << s.driver.MsgBoxes()[0].Prompt;
}

// Cancel while the rows are written, or while the workbook is saved, ends
// the report with nothing shown and no file; the progress window said what
// was being done.
TEST(ActivityWorkbook, CancelLeavesNoFileAndShowsNothing) {
  // The first text appears once both entries are written, the second during the save, so the two
  // passes cancel at different stages of the export.
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    ReportsSite s(test::SiteOptions{.clientReportSet = "4"});
    AddActivityLogEntries(s);
    s.AnswerRange("03/01/2024", "03/31/2024");
    std::vector<std::string> said;
    s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      // A call without progress has no text to compare, so it never cancels.
      if (!progress) return false;
      // The same text can be reported many times in a row, and only changes are recorded.
      if (said.empty() || said.back() != progress->text) said.push_back(progress->text);
      // Returning true asks for the cancel, and only at the chosen stage.
      return progress->text == at;
    });
    RunBody(s, 700, false);
    // Proves that the stage was reached. Without this, a run that ended earlier for another reason
    // would pass the checks below as well.
    EXPECT_NE(std::find(said.begin(), said.end(), at), said.end());
    EXPECT_TRUE(s.driver.ShellCalls().empty());
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
    const std::filesystem::path exports = s.site.root() / "exports";
    // The folder may or may not have been made by the time of the cancel. Either is accepted, as
    // long as no file is left in it.
    EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
  }
}

}  // namespace
