// The closed work-order text report: its lines with every colon in column
// 23, the cost rules and their tax marks, who sees the costs, the archive
// version's differences, and the history viewer showing it.
#include <gtest/gtest.h>

#include "core/frmRepDisplay.h"
#include "core/registry.h"
#include "history/closed_report.h"
#include "history_site.h"
#include "jet/database.h"
#include "vb/datetime.h"

namespace history_test {
namespace {

using history::ReportSource;
using test::Add;
using test::cParts;
using test::WOC;

// An in-house order assigned to a person, with all three kinds of part line.
void AddFullOrder(const test::Site& site, const char* number = "000401") {
  // The values are chosen so that each cost rule shows in the total. StaffQty 3 and ClassWage 15
  // must have no effect, because the order is assigned to a person and IndWage applies.
  Add(site, WOC{.WONum = number,
                .DueOn = "03/04/2024",
                .RoutNum = "R1",
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-1",
                .WOGenDate = "03/01/2024",
                .PerComp = "75",
                .TaskNum = "T1",
                .TaskDesc = "PUMP SERVICE",
                .TaskType = "PM",
                .Project = "ALPHA",
                .Priority = "1",
                .Resp = "0",
                .Class = "MECH",
                .AssignTo = "ADA",
                .IHCostC = "CC1",
                .StaffQty = "3",
                .IHTax = "10",
                .FreqType = "2",
                .FreqAmount = "3",
                .MeterUnit = "",
                .SuspendWO = "1",
                .SuspendStart = "06/01",
                .SuspendEnd = "08/31",
                .ReqBy = "O'NEIL",
                .ReqExt = "x12",
                .CmpMin = "90",
                .CloseType = "0",
                .CloseDate = "03/05/2024",
                .ClosedBy = "ADA",
                .ClassWage = "15",
                .IndWage = "20",
                .Downtime = "61",
                .TaxOpt = "3",
                .TaxMisc = "1",
                .rCat1 = "NORTH",
                .rCat4 = "LINE 2",
                .RtOR = "0",
                .FailCode = "F1",
                .RCFACode = "RC1",
                .MeterPost = "1200",
                .NWOProj = "1"});
  // Inventoried decides where a part's cost goes: 1 and 0 count as material, 2 as miscellaneous.
  Add(site,
      cParts{.WONum = number, .Part = "FILTER", .PartQty = "2", .PartCost = "5", .Inventoried = 1});
  Add(site,
      cParts{.WONum = number, .Part = "TAPE", .PartQty = "1", .PartCost = "7.5", .Inventoried = 0});
  Add(site,
      cParts{
          .WONum = number, .Part = "CALL-OUT", .PartQty = "1", .PartCost = "12", .Inventoried = 2});
  // This part leaves Inventoried unset. Its 9 x 9 = 81 must appear in none of the cost lines,
  // though the archive version still lists the part.
  Add(site, cParts{.WONum = number, .Part = "NOTE", .PartQty = "9", .PartCost = "9"});
}

// Builds the report straight from the closed-order database, without a window. The last test goes
// through ShowClosedOrderReport instead.
std::vector<std::string> Lines(HistorySite& s, const std::string& number,
                               ReportSource source = ReportSource::History) {
  jet::Database db(s.site.qwoc().string());
  return history::ClosedOrderLines(s.p(), db, number, source);
}

TEST(HistoryClosedReport, ListsEveryValueWithItsColonInColumn23) {
  HistorySite s;
  AddFullOrder(s.site);
  // Labor is 90 minutes at 20, or 30.00, plus 10 percent: 33.00. Material is 2 x 5 + 7.5 = 17.50,
  // with tax 19.25. Miscellaneous is 12 with tax, 13.20. Together they make 65.45. Minutes are
  // split into hours, so a downtime of 61 reads 1 HOURS 1 MINUTES, and values that are missing
  // keep their line with nothing after the colon.
  const std::vector<std::string> expected = {
      "Work Order #          : 000401",
      "Requested by          : O'NEIL",
      "Phone / Extension     : x12",
      "Closure Method        : CLOSED",
      "Generated On          : 03/01/2024",
      "Due Date              : 03/04/2024",
      "Schedule Date         : ",
      "Closed On             : 03/05/2024",
      "Closed by             : ADA",
      "Routine #             : R1",
      "Routine Type          : EQUIPMENT",
      "Routine Item          : PUMP-1",
      "Completion %          : 75%",
      "Project Request?      : YES",
      "Task #                : T1",
      "Task Description      : PUMP SERVICE",
      "Task Type             : PM",
      "Project               : ALPHA",
      "Priority              : 1",
      "Meter Reading         : 1200",
      "Failure Mode          : F1",
      "Root Cause            : RC1",
      "Estimated Time        : 0 HOURS 0 MINUTES",
      "Time Worked           : 1 HOURS 30 MINUTES",
      "Downtime              : 1 HOURS 1 MINUTES",
      "Responsibility        : IN-HOUSE",
      "Class                 : MECH",
      "Assigned to           : ADA",
      "Cost Center           : CC1",
      "Staff Quantity        : 3",
      "Tax %                 : 10",
      "Frequency             : MONTHLY",
      "Interval              : 3",
      "Unit                  : ",
      "Seasonal?             : YES",
      "Seasonal Start        : 06/01",
      "Seasonal End          : 08/31",
      "Routine Cat 1 Value   : NORTH",
      "Routine Cat 2 Value   : ",
      "Routine Cat 3 Value   : ",
      "Routine Cat 4 Value   : LINE 2",
      "Assignment Override   : NO",
      " ",
      std::string(80, '-'),
      "Total Work Order Cost : 65.45",
      std::string(80, '-'),
      "Cost Breakdown:",
      "      Labor*          : 33.00",
      "      Material*       : 19.25",
      "      Misc. Costs*    : 13.20",
      "",
      "      * = Indicates taxed items.",
      std::string(80, '-'),
  };
  const std::vector<std::string> lines = Lines(s, "000401");
  EXPECT_EQ(lines, expected);
  for (const std::string& l : lines) {
    // Rules, blank lines and the tax legend have no ": " and are passed over.
    if (l.find(": ") == std::string::npos || l == "Cost Breakdown:") continue;
    // find counts from 0, so index 22 is column 23.
    EXPECT_EQ(l.find(':'), 22u) << l;
  }
}

// Only the fields a rule depends on are set in each case, which shows what the rule reads and what
// it ignores.
TEST(HistoryClosedReport, CostsFollowResponsibilityWagesAndTaxOptions) {
  struct Case {
    const char* name;
    WOC order;
    std::vector<cParts> parts;
    std::vector<std::string> lines;  // Labor, Material, Misc. Costs, Total
  };
  // TaxOpt 1 taxes material, 2 labour, 3 both; TaxMisc governs miscellaneous costs on its own.
  // Assigned: 1.5 hours x 20 = 30, with StaffQty 3 ignored. Unassigned: 2 people x 1.5 x 20 = 60,
  // or 66 once labour is taxed at 10 percent. Contracted: half an hour at 50 = 25, and ConTax 8
  // adds nothing because TaxOpt is 1. Material: 17.50 becomes 19.25, and with 12.00 untaxed the
  // total is 31.25. The star follows the option, not the amount, so it also stands beside 0.00.
  const std::vector<Case> cases = {
      {"assigned: one person at the individual wage",
       WOC{.Resp = "0",
           .AssignTo = "ADA",
           .StaffQty = "3",
           .IHTax = "10",
           .CmpMin = "90",
           .IndWage = "20",
           .TaxOpt = "1"},
       {},
       {"      Labor           : 30.00", "      Material*       : 0.00",
        "      Misc. Costs     : 0.00", "Total Work Order Cost : 30.00"}},
      {"unassigned: the staff at the class wage",
       WOC{.Resp = "0",
           .StaffQty = "2",
           .IHTax = "10",
           .CmpMin = "90",
           .ClassWage = "20",
           .TaxOpt = "1"},
       {},
       {"      Labor           : 60.00", "      Material*       : 0.00",
        "      Misc. Costs     : 0.00", "Total Work Order Cost : 60.00"}},
      {"labour taxed",
       WOC{.Resp = "0",
           .StaffQty = "2",
           .IHTax = "10",
           .CmpMin = "90",
           .ClassWage = "20",
           .TaxOpt = "2"},
       {},
       {"      Labor*          : 66.00", "      Material        : 0.00",
        "      Misc. Costs     : 0.00", "Total Work Order Cost : 66.00"}},
      {"contracted at the hourly rate",
       WOC{.Resp = "1", .RateHR = "50", .ConTax = "8", .CmpMin = "30", .TaxOpt = "1"},
       {},
       {"      Labor           : 25.00", "      Material*       : 0.00",
        "      Misc. Costs     : 0.00", "Total Work Order Cost : 25.00"}},
      {"material taxed, miscellaneous not",
       WOC{.Resp = "0", .IHTax = "10", .CmpMin = "0", .TaxOpt = "1", .TaxMisc = "0"},
       {cParts{.PartQty = "2", .PartCost = "5", .Inventoried = 1},
        cParts{.PartQty = "1", .PartCost = "7.5", .Inventoried = 0},
        cParts{.PartQty = "1", .PartCost = "12", .Inventoried = 2}},
       {"      Labor           : 0.00", "      Material*       : 19.25",
        "      Misc. Costs     : 12.00", "Total Work Order Cost : 31.25"}},
      {"another responsibility: no labour and no mark",
       WOC{.Resp = "7", .RateHR = "50", .CmpMin = "60", .TaxOpt = "3"},
       {},
       {"      Labor          : 0.00", "      Material*       : 0.00",
        "      Misc. Costs     : 0.00", "Total Work Order Cost : 0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new site for each case, since they share the order number 000501 and part lines of an
    // earlier case would otherwise be added to the costs.
    HistorySite s;
    // The table is const, so the order and its parts are copied before they get their number.
    WOC order = c.order;
    order.WONum = "000501";
    Add(s.site, order);
    for (cParts part : c.parts) {
      part.WONum = "000501";
      Add(s.site, part);
    }
    const std::vector<std::string> lines = Lines(s, "000501");
    // Finds a line by its start. The six leading spaces are part of the search text and keep it to
    // the indented lines of the breakdown.
    auto line = [&](const char* start) {
      for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0) return l;
      // A missing line gives a text that equals no expectation, so the check fails and names the
      // gap.
      return std::string("<none>");
    };
    EXPECT_EQ(line("      Labor"), c.lines[0]);
    EXPECT_EQ(line("      Material"), c.lines[1]);
    EXPECT_EQ(line("      Misc. Costs"), c.lines[2]);
    EXPECT_EQ(line("Total Work Order Cost"), c.lines[3]);
  }
}

TEST(HistoryClosedReport, SkippedOrdersFrequencyAndWhoSeesCosts) {
  HistorySite s;
  // CloseType 1 reads SKIPPED and RtOR 1 reads YES. PerComp is not set and must appear as 0%, and
  // Resp, also not set, gives CONTRACTED.
  Add(s.site, WOC{.WONum = "000601",
                  .FreqType = "5",
                  .FreqAmount = "12",
                  .MeterUnit = "HRS",
                  .CloseType = "1",
                  .RtOR = "1"});
  s.p().UserInfo.AccessLevel = "1";
  // With this access level, entry 16 of the rights decides whether the costs are shown; it is
  // switched to 1 further down for the same order.
  s.p().SysRights[16] = "0";
  std::vector<std::string> lines = Lines(s, "000601");
  // Captures the lines by reference, so it searches whatever the vector holds at the time of the
  // call.
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("Closure Method        : SKIPPED"));
  EXPECT_TRUE(has("Responsibility        : CONTRACTED"));
  EXPECT_TRUE(has("Interval              : 12"));
  EXPECT_TRUE(has("Unit                  : HRS"));
  EXPECT_TRUE(has("Completion %          : 0%"));
  // For FreqType 5 the Frequency line is left out altogether, not printed with an empty value,
  // while Interval and Unit remain. The search is therefore for the label alone.
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("Frequency", 0) == 0; }));
  // Without the cost right the report ends after the override line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Assignment Override   : YES");
  EXPECT_EQ(lines.back(), " ");
  s.p().SysRights[16] = "1";
  lines = Lines(s, "000601");
  // With the right granted the cost section follows, and its closing rule becomes the last line.
  EXPECT_EQ(lines.back(), std::string(80, '-'));
}

TEST(HistoryClosedReport, TheArchiveVersionMovesTheProjectLineAndListsTheParts) {
  HistorySite s;
  AddFullOrder(s.site);
  // The two versions read this value differently: 2 gives YES in the archive report but NO in the
  // history report, where the full order's 1 gave YES.
  test::Exec(s.site.qwoc(), "UPDATE WOC SET NWOProj = '2'");
  const std::vector<std::string> lines = Lines(s, "000401", ReportSource::Archive);
  // Returns the position of a line, or the number of lines when it is not there.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_EQ(at("Project Request       : YES"), at("Root Cause            : RC1") + 1);
  // A position equal to the size means the line is absent: the archive version has no meter
  // reading.
  EXPECT_EQ(at("Meter Reading         : 1200"), static_cast<long>(lines.size()));
  // Seven lines: a blank one, the heading, a rule and the four parts. NOTE is among them although
  // its cost is in no total.
  const std::vector<std::string> tail(lines.end() - 7, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "Tool & Parts Breakdown:", std::string(80, '-'),
                                            " FILTER - Q.2 @ 5", " TAPE - Q.1 @ 7.5",
                                            " CALL-OUT - Q.1 @ 12", " NOTE - Q.9 @ 9"}));
  // The history version: the project line after the completion, no parts.
  const std::vector<std::string> history = Lines(s, "000401");
  // Index 13 comes directly after the completion line at index 12.
  EXPECT_EQ(history[13], "Project Request?      : NO");
  EXPECT_EQ(history.back(), std::string(80, '-'));
}

TEST(HistoryClosedReport, TheViewerShowsItUnderTheCataloguesTitle) {
  HistorySite s;
  AddFullOrder(s.site);
  // Three quarters of a day after midnight is 18:00, which the report prints as 06:00:00 PM.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  // The title comes with blanks at both ends and in mixed case; the report must show it trimmed
  // and in capitals.
  s.p().Get<history::ViewerHooks>().selectedReportTitle = [] {
    return "  [01] Work Order Viewer - View all closed & skipped work orders.  ";
  };
  // Points the registry at a file inside the test site. This has to come before the flag is saved,
  // so that the flag is written there.
  s.p().Get<core::Registry>().UseFile(s.site.root() / "config" / "registry.ini");
  // With this flag at 1 the report window must open maximized.
  core::SaveRegFlag(s.p(), "PV_RPMax", 1);
  std::vector<std::string> shown;
  int state = -1;
  // The lines and the window state are copied out while the window is open, because the handler
  // closes it with its last call.
  s.driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
    for (int i = 0; i < v.List1.ListCount(); ++i) shown.push_back(v.List1.List(i));
    state = v.WindowState();
    v.Command2_Click();
  });
  // A whole list entry is passed here and a bare number further down; both must lead to order
  // 000401.
  history::ShowClosedOrderReport(s.p(), "000401 : PUMP SERVICE");
  // Ends the fixed time, which would otherwise stay in force for code that runs later.
  vb::ResetClock();
  // Stops the test before the index accesses below if the report is too short or was not shown.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "[01] WORK ORDER VIEWER - VIEW ALL CLOSED & SKIPPED WORK ORDERS.");
  EXPECT_EQ(shown[1], "03/15/2024 06:00:00 PM");
  EXPECT_EQ(shown[2], " ");
  EXPECT_EQ(shown[3], "Work Order #          : 000401");
  EXPECT_EQ(state, ui::vbMaximized);

  // No title without a selected report; an empty entry shows nothing.
  s.p().Get<history::ViewerHooks>().selectedReportTitle = nullptr;
  s.driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
    // Without the title line the order number moves up from index 3 to index 2.
    EXPECT_EQ(v.List1.List(2), "Work Order #          : 000401");
    v.Command2_Click();
  });
  history::ShowClosedOrderReport(s.p(), "000401");
  history::ShowClosedOrderReport(s.p(), "");
}

}  // namespace
}  // namespace history_test
