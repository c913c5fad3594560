// The report bodies over closed and skipped orders (cost, labour, closure,
// completion, work history, downtime, line/floor) on one small site: a
// table of reports with their answers and every line they write, then the
// cost visibility, the date orders, unreadable values, narrowing by
// project requests and failures.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/frmSelCostCenter.h"
#include "core/frmSelProject.h"
#include "core/frmSelUser.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "reports_site.h"
#include "support/demo_program.h"
#include "vb/strings.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;
using reports_test::ViewerCapture;

// Equipment PUMP-1 and VALVE-5 on floor 1, line A; PUMP-3 on floor 2, line
// A; FAN-2 unknown to the add-in; inventory BOLT'S.
//   000101 PUMP-1 closed 03/05 on time, contracted 63 + 20 + 5, down 90
//   000102 PUMP-1 closed 03/16 a day late, class of 3, 30, down "12 MIN"
//   000103 PUMP-1 skipped 03/20 ten days late, O'BRIEN 12, no downtime
//   000104 BOLT'S closed 04/10 ten days late, O'BRIEN 30, down 45
//   000105 FAN-2 closed 12/01/2023, a project request, down 600
//   000106 PUMP-3 closed 03/10, contracted 20, ANNA worked 30, down 30
//   000108 VALVE-5 closed 03/12, down 150
// and the open order 000201 of O'BRIEN on PUMP-1, 45 minutes, down 90.
void AddEquipment(ReportsSite& s) {
  // The add-in's data folder is set before the equipment rows are added.
  // MinutesAreReadFromTheNumberAtTheirStart sets the same folder but adds no rows, which gives a
  // site that has the add-in while its item is unknown to it.
  s.p().EquipDLOC = s.site.addInDataFolder("Equipment").string();
  test::Add(s.site,
            test::Equip{
                .e_ID = "PUMP-1", .e_Desc = "Feed pump", .e_Floor = "FLOOR 1", .e_Line = "LINE A"});
  test::Add(
      s.site,
      test::Equip{
          .e_ID = "VALVE-5", .e_Desc = "Gate valve", .e_Floor = "FLOOR 1", .e_Line = "LINE A"});
  // The line name is the same as on floor 1 on purpose of grouping: report 66 has to nest lines
  // under floors. Grouped by line name alone, the 30 minutes of PUMP-3 would be added to the 252
  // minutes of the two items on floor 1.
  test::Add(
      s.site,
      test::Equip{
          .e_ID = "PUMP-3", .e_Desc = "Spare pump", .e_Floor = "FLOOR 2", .e_Line = "LINE A"});
}

// Adds the orders that nearly all expected figures in the tests below are worked out from, so a
// changed minute, wage, date or name here changes several reports at once. With `equipment` false
// neither the equipment rows nor the add-in's data folder are set, for the site that runs without
// add-ins.
void AddSmallSite(ReportsSite& s, bool equipment = true) {
  using test::Add;
  if (equipment) AddEquipment(s);
  // Contracted labour is minutes times the contractor's rate, plus tax in percent: 90 minutes at
  // 40 an hour is 60.00, and 5 percent on it gives the 63.00 the reports show. Closing on the due
  // date itself counts as on time. This is also the one order with all three long texts, which the
  // full work history prints.
  Add(s.site, test::WOC{.WONum = "000101",
                        .DueOn = "03/05/2024",
                        .RoutNum = "R-1",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "PUMP-1",
                        .WOGenDate = "03/01/2024",
                        .PerComp = "100",
                        .TaskNum = "T-1",
                        .TaskDesc = "OIL PUMP",
                        .TaskType = "PM",
                        .Project = "PLANT",
                        .Priority = "1",
                        .EstTime = "60",
                        .Resp = "1",
                        .Contractor = "ACME",
                        .RateHR = "40",
                        .ConCostC = "CC1",
                        .ConTax = "5",
                        .WorkInst = "Drain.\r\nRefill.",
                        .SafetyInst = "Gloves.",
                        .AuditTrail = "Started.",
                        .ReqBy = "SAM",
                        .ReqExt = "12",
                        .CmpMin = "90",
                        .CloseType = "0",
                        .CloseDate = "03/05/2024",
                        .ClosedBy = "ANNA",
                        .Downtime = "90",
                        .TaxOpt = "2",
                        .FailCode = "LEAK",
                        .RCFACode = "WEAR",
                        .NWOProj = "0"});
  // A part line with Inventoried 1 is expected under material cost: 2 at 10 gives 20.00.
  Add(s.site,
      test::cParts{
          .WONum = "000101", .Part = "SEAL", .PartQty = "2", .PartCost = "10", .Inventoried = 1});
  // A line with Inventoried 2 is expected under miscellaneous cost instead: 1 at 5 gives 5.00.
  // Together with the labour of 63.00 the order comes to 88.00.
  Add(s.site,
      test::cParts{
          .WONum = "000101", .Part = "FREIGHT", .PartQty = "1", .PartCost = "5", .Inventoried = 2});
  // Labour of a class multiplies by the head count: 30 minutes at 20 an hour is 10.00, and a
  // StaffQty of 3 makes it 30.00. The downtime text counts as 12 minutes. The order is closed by
  // O'BRIEN but assigned to a class, so it counts for him in report 14 and is missing from his own
  // list in report 48.
  Add(s.site, test::WOC{.WONum = "000102",
                        .DueOn = "03/15/2024",
                        .RoutNum = "R-1",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "PUMP-1",
                        .WOGenDate = "03/10/2024",
                        .PerComp = "50",
                        .TaskNum = "T-2",
                        .TaskDesc = "SEAL",
                        .TaskType = "CM",
                        .Project = "PLANT",
                        .Priority = "2",
                        .Resp = "0",
                        .Class = "MECH",
                        .IHCostC = "CC1",
                        .StaffQty = "3",
                        .ReqBy = "SAM",
                        .ReqExt = "12",
                        .CmpMin = "30",
                        .CloseType = "0",
                        .CloseDate = "03/16/2024",
                        .ClosedBy = "O'BRIEN",
                        .ClassWage = "20",
                        .Downtime = "12 MIN",
                        .NWOProj = "0"});
  // CloseType 1 marks the skipped order. Its 60 minutes at 12 an hour cost 12.00, which the work
  // history of PUMP-1 adds up (63 + 30 + 12 = 105.00 labour) while the cost reports leave it out
  // (63 + 30 = 93.00). The blank downtime has to read as 0 minutes.
  Add(s.site, test::WOC{.WONum = "000103",
                        .DueOn = "03/10/2024",
                        .RoutNum = "R-7",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "PUMP-1",
                        .WOGenDate = "03/08/2024",
                        .TaskNum = "T-1",
                        .TaskDesc = "GREASE",
                        .TaskType = "PM",
                        .Priority = "2",
                        .EstTime = "90",
                        .Resp = "0",
                        .AssignTo = "O'BRIEN",
                        .CmpMin = "60",
                        .CloseType = "1",
                        .CloseDate = "03/20/2024",
                        .ClosedBy = "ANNA",
                        .IndWage = "12",
                        .Downtime = " ",
                        .NWOProj = "0"});
  // Individual labour: 150 minutes at 12 an hour is 30.00. Both the item and the user hold an
  // apostrophe, which would end a quoted SQL string early if it were put into a query as it
  // stands. Being an inventory item, the order counts in the downtime reports by item and by month
  // but not in the line and floor report.
  Add(s.site, test::WOC{.WONum = "000104",
                        .DueOn = "03/31/2024",
                        .RoutType = "INVENTORY",
                        .RoutItem = "BOLT'S",
                        .TaskDesc = "COUNT",
                        .Resp = "0",
                        .AssignTo = "O'BRIEN",
                        .CmpMin = "150",
                        .CloseType = "0",
                        .CloseDate = "04/10/2024",
                        .ClosedBy = "ANNA",
                        .IndWage = "12",
                        .Downtime = "45",
                        .NWOProj = "0"});
  // The one order with NWOProj 1, and the one closed outside 2024, so it tests both the project
  // request choice and the date ranges. It has no assigned user and is therefore absent from the
  // labour report 45. FAN-2 has no equipment row, which puts it under UNASSIGNED with an empty
  // description.
  Add(s.site, test::WOC{.WONum = "000105",
                        .DueOn = "12/01/2023",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "FAN-2",
                        .TaskDesc = "BELT",
                        .Resp = "0",
                        .CmpMin = "600",
                        .CloseType = "0",
                        .CloseDate = "12/01/2023",
                        .ClosedBy = "BEN",
                        .Downtime = "600",
                        .NWOProj = "1"});
  // The order is contracted and names a user as well. The cost reports charge the contractor, 30
  // minutes at 40 an hour with no tax, 20.00; the labour report lists the same 30 minutes under
  // ANNA at 0.00, because no individual wage is stored.
  Add(s.site, test::WOC{.WONum = "000106",
                        .DueOn = "03/12/2024",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "PUMP-3",
                        .TaskDesc = "FILTER",
                        .Resp = "1",
                        .AssignTo = "ANNA",
                        .IHCostC = "CC1",
                        .Contractor = "ACME",
                        .RateHR = "40",
                        .ConCostC = "CC2",
                        .CmpMin = "30",
                        .CloseType = "0",
                        .CloseDate = "03/10/2024",
                        .ClosedBy = "ANNA",
                        .Downtime = "30",
                        .NWOProj = "0"});
  // No wage, class or contractor is stored, so its 150 minutes of work cost 0.00. Its 150 minutes
  // of downtime put VALVE-5 ahead of PUMP-1 (90 + 12 = 102) wherever items are ordered by
  // downtime.
  Add(s.site, test::WOC{.WONum = "000108",
                        .DueOn = "03/12/2024",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "VALVE-5",
                        .TaskDesc = "REPACK",
                        .Resp = "0",
                        .CmpMin = "150",
                        .CloseType = "0",
                        .CloseDate = "03/12/2024",
                        .ClosedBy = "BEN",
                        .Downtime = "150",
                        .NWOProj = "0"});
  // The open order shows up in the reports that read open work, 48 and 69. Its 90 minutes of
  // downtime must stay out of the downtime reports: PUMP-1 comes to 1.70 hours (102 minutes),
  // where counting them would give 3.20.
  Add(s.site, test::OpenWO{.WONum = "000201",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-1",
                           .TaskDesc = "INSPECT",
                           .AssignTo = "O'BRIEN",
                           .CmpMin = "45",
                           .Downtime = "90",
                           .NWOProj = "0"});
}

// What a report asks: an item (type and item), a project, cost center or
// user, and a range ("" for none).
struct Ask {
  // An empty field means that no answer is queued for that question. The type is passed on
  // together with an item, so a type without an item has no effect.
  std::string type{}, item{};
  std::string project{}, costCenter{}, user{};
  // RunCode looks at `from` to decide whether a range is answered; a `to` on its own is ignored.
  std::string from{}, to{};
};

// Queues one answer for the next window of type F, which the caller names because it cannot be
// deduced. Site is a template parameter so that both ReportsSite and DemoReports fit; all it needs
// is a driver and answers().
template <class F, class Site>
void AnswerOne(Site& s, const std::string& value) {
  // The handler runs later, when the report opens its window, so the value is captured by copy.
  // The site is captured by reference and has to outlive the run. The word `template` is required
  // because the type of the driver depends on Site.
  s.driver.template OnModalOnce<F>([&s, value](F& w) {
    // The answers are filled in before the window is unloaded, since the report can read them as
    // soon as the window has closed.
    s.answers().SelOK = "x";
    s.answers().SelValue = value;
    ui::Unload(w);
  });
}

// Runs `code` with its answers; the viewer's lines after the two heading
// lines. With `shows` false the run must end without a viewer.
template <class Site>
Strings RunCode(Site& s, long code, const Ask& a = {}, bool shows = true) {
  // The answers are queued before the report starts, because its windows are modal and nothing
  // here gets control again until they are closed. Each handler serves one window, so every run
  // queues its own.
  if (!a.item.empty()) s.AnswerItem(a.type, a.item);
  if (!a.project.empty()) AnswerOne<frmSelProject>(s, a.project);
  if (!a.costCenter.empty()) AnswerOne<frmSelCostCenter>(s, a.costCenter);
  if (!a.user.empty()) AnswerOne<frmSelUser>(s, a.user);
  if (!a.from.empty()) s.AnswerRange(a.from, a.to);
  ViewerCapture v;
  // The viewer is armed only when one is expected. For the runs that must end without a viewer the
  // capture is left unarmed and its count stays 0.
  if (shows) v.Arm(s.driver);
  // A report is started by its number behind an underscore, so code 41 runs as "_41".
  s.InReports([&](frmReports& f) { ReportsSite::Run(f, "_" + std::to_string(code)); });
  // No viewer and a viewer with fewer than two lines both come back as an empty list. A caller
  // that expects lines therefore has to check for them, either by comparing with the full text or
  // by asserting that the list is not empty.
  if (v.shown == 0) return {};
  if (v.lines.size() < 2) return {};
  return Strings(v.lines.begin() + 2, v.lines.end());
}

// The indented block with a heading that the cost reports by item, project and cost center write.
// The amounts are passed as text and not as numbers, so the two decimals are part of what is
// compared.
Strings Summary(const char* labor, const char* material, const char* misc, const char* total) {
  return {"COST SUMMARY", std::string("   Labor Cost   : ") + labor,
          std::string("   Material Cost: ") + material, std::string("   Misc. Cost   : ") + misc,
          std::string("   Total Cost   : ") + total};
}

// The same four amounts without heading or indent, as the work history writes them under each
// order. The grand totals at the end of that report have other captions and are spelled out where
// they are expected.
Strings Costs(const char* labor, const char* material, const char* misc, const char* total) {
  return {std::string("Labor Cost   : ") + labor, std::string("Material Cost: ") + material,
          std::string("Misc. Cost   : ") + misc, std::string("Total Cost   : ") + total};
}

// Puts the parts one after another and adds nothing between them. Blank lines are part of a
// report's text and have to be given as "" or " ", whichever the report writes.
Strings Join(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The line starts and ends with a blank, and both count in the comparison. These constants are
// built at program start, while ReportCases() is first called from a running test, so they are
// ready when it copies them.
const std::string kSeparator =
    " - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
    "- - - ";
// Closes reports 41 to 44. Reports 49 and 55 end with a note of their own wording.
const std::string kSkippedNote = "Note: Skipped work orders are not included in these totals.";
const std::string kClosedOnly =
    "Downtime is calculated from closed work orders only. Skipped work orders are not included "
    "in the calculations.";

// Item block of reports 41 to 43 after its heading.
Strings ItemBlock(Strings orders, Strings summary) {
  // Adds the blank line before the summary and the separator between two blank lines after it. The
  // count of completed orders belongs to `orders` in reports 41 and 43, but in report 42 it stands
  // in the heading part, so there the caller passes the order lines alone.
  return Join({orders, {""}, summary, {"", kSeparator, ""}});
}

// One run of a report and all it must write. `lines` starts after the two heading lines, which
// RunCode has already cut off.
struct ReportCase {
  long code;
  Ask ask;
  Strings lines;
};

// Each expected figure can be worked out from the orders in AddSmallSite. In report 32, March 2024
// is 90 + 12 + 30 + 150 = 282 minutes or 4.70 hours, April 45 minutes or 0.75 and December 600 or
// 10.00, together 15.45. Report 66 totals 882 minutes, 14h 42m, which is 45 less because the
// inventory item is left out. Both ends of a range are included: report 50 from 03/10 to 03/20
// counts the order closed on the first day and the one skipped on the last.
std::vector<ReportCase> ReportCases() {
  // Oldest first and without the skipped order, as reports 41 and 42 list them. Reports 49 and 55
  // list the same two orders newest first, so this list cannot be reused there.
  const Strings pump1Orders = {"     03/05/2024, OIL PUMP", "     03/16/2024, SEAL"};
  return {
      {41,
       {},
       Join({{"", "EQUIPMENT : FAN-2 - "},
             ItemBlock({"   1 work order was completed.", "     12/01/2023, BELT"},
                       Summary("0.00", "0.00", "0.00", "0.00")),
             {"EQUIPMENT : PUMP-1 - Feed pump"},
             ItemBlock(Join({{"   2 work orders were completed."}, pump1Orders}),
                       Summary("93.00", "20.00", "5.00", "118.00")),
             {"EQUIPMENT : PUMP-3 - Spare pump"},
             ItemBlock({"   1 work order was completed.", "     03/10/2024, FILTER"},
                       Summary("20.00", "0.00", "0.00", "20.00")),
             {"EQUIPMENT : VALVE-5 - Gate valve"},
             ItemBlock({"   1 work order was completed.", "     03/12/2024, REPACK"},
                       Summary("0.00", "0.00", "0.00", "0.00")),
             {"INVENTORY : BOLT'S - "},
             ItemBlock({"   1 work order was completed.", "     04/10/2024, COUNT"},
                       Summary("30.00", "0.00", "0.00", "30.00")),
             {kSkippedNote}})},
      {42,
       {.type = "EQUIPMENT", .item = "PUMP-1"},
       Join({{"", "ITEM TYPE    : EQUIPMENT", "ITEM         : PUMP-1 - Feed pump", "",
              "WORK ORDER HISTORY", "   2 work orders were completed."},
             ItemBlock(pump1Orders, Summary("93.00", "20.00", "5.00", "118.00")),
             {kSkippedNote}})},
      {42,
       {.type = "EQUIPMENT", .item = "NONE-9"},
       {"", "ITEM TYPE    : EQUIPMENT", "ITEM         : NONE-9 - ", "", kSkippedNote}},
      {43,
       {.from = "04/01/2024", .to = "04/30/2024"},
       Join({{"", "DATE RANGE   : 04/01/2024 - 04/30/2024", "", "INVENTORY : BOLT'S - "},
             ItemBlock({"   1 work order was completed.", "     04/10/2024, COUNT"},
                       Summary("30.00", "0.00", "0.00", "30.00")),
             {kSkippedNote}})},
      {44,
       {.type = "EQUIPMENT", .item = "PUMP-1", .from = "03/01/2024", .to = "03/10/2024"},
       Join({{" ", "ITEM TYPE    : EQUIPMENT", "ITEM         : PUMP-1 - Feed pump",
              "DATE RANGE   : 03/01/2024 - 03/10/2024", " ", "WORK ORDER HISTORY",
              "   1 work order was completed.", "     03/05/2024, OIL PUMP", ""},
             Summary("63.00", "20.00", "5.00", "88.00"),
             {"", kSkippedNote}})},
      {44,
       {.type = "EQUIPMENT", .item = "PUMP-1", .from = "01/01/2020", .to = "01/31/2020"},
       Join({{" ", "ITEM TYPE    : EQUIPMENT", "ITEM         : PUMP-1 - Feed pump",
              "DATE RANGE   : 01/01/2020 - 01/31/2020", " ", "WORK ORDER HISTORY",
              "   0 work orders were completed.", ""},
             Summary("0.00", "0.00", "0.00", "0.00"),
             {"", kSkippedNote}})},
      {49,
       {.project = "PLANT", .from = "03/01/2024", .to = "03/31/2024"},
       Join({{" ", "PROJECT      : PLANT", "DATE RANGE   : 03/01/2024 - 03/31/2024", " ",
              "WORK ORDER HISTORY", "   2 work orders were completed.", "     03/16/2024, SEAL",
              "     03/05/2024, OIL PUMP", ""},
             Summary("93.00", "20.00", "5.00", "118.00"),
             {"", "Notes: Only closed work orders are included in these totals."}})},
      // 000106 is contracted to CC2 though its in-house center is CC1.
      {55,
       {.costCenter = "CC1", .from = "03/01/2024", .to = "03/31/2024"},
       Join({{" ", "COST CENTER  : CC1", "DATE RANGE   : 03/01/2024 - 03/31/2024", " ",
              "WORK ORDER HISTORY", "   2 work orders were completed.", "     03/16/2024, SEAL",
              "     03/05/2024, OIL PUMP", ""},
             Summary("93.00", "20.00", "5.00", "118.00"),
             {"", "Notes: Only closed work orders are included in these totals."}})},
      {45,
       {},
       {"",
        "User: ANNA",
        std::string(75, '-'),
        "      Item: PUMP-3 - Spare pump",
        "            - FILTER (WO#000106) - 0 HOURS 30 MINUTES",
        "      " + std::string(52, '-'),
        "      Total hours     : 0 HOURS 30 MINUTES",
        "      Total labor cost: 0.00",
        "",
        "User: O'BRIEN",
        std::string(75, '-'),
        "      Item: BOLT'S - ",
        "            - COUNT (WO#000104) - 2 HOURS 30 MINUTES",
        "      " + std::string(52, '-'),
        "      Total hours     : 2 HOURS 30 MINUTES",
        "      Total labor cost: 30.00",
        "",
        "Total hours     : 3 HOURS 0 MINUTES",
        "Total labor cost: 30.00",
        "",
        "Notes: Skipped work orders were not included in this report."}},
      {48,
       {.user = "O'BRIEN", .from = "03/01/2024", .to = "04/30/2024"},
       {"",
        "USER         : O'BRIEN",
        "DATE RANGE   : 03/01/2024 - 04/30/2024",
        "",
        "OPEN WORK ORDERS:",
        "",
        "Work Order #000201",
        "  Description: INSPECT",
        "  Item       : PUMP-1 - Feed pump",
        "  Time Worked: 0 HOURS 45 MINUTES",
        "",
        "",
        "CLOSED WORK ORDERS:",
        "",
        "Work Order #000103",
        "  Description: GREASE",
        "  Item       : PUMP-1 - Feed pump",
        "  Time Worked: 1 HOUR 0 MINUTES",
        "  Closure    : SKIPPED",
        "",
        "Work Order #000104",
        "  Description: COUNT",
        "  Item       : BOLT'S - ",
        "  Time Worked: 2 HOURS 30 MINUTES",
        "  Closure    : CLOSED",
        ""}},
      {14, {}, {" ", "    3 - ANNA", "    2 - BEN", "    1 - O'BRIEN"}},
      {16, {}, {" ", "    1 - ANNA"}},
      {17,
       {.from = "03/01/2024", .to = "03/31/2024"},
       {" ", "DATE RANGE   : 03/01/2024 - 03/31/2024", " ", "    1 - ANNA"}},
      {18,
       {},
       {" ", "Total work orders in history: 7", "     \u00b7 Closed work orders: 6 - 85.71%",
        "     \u00b7 Skipped work orders: 1 - 14.29%", " ",
        "(Deleted work orders do not appear in work order history.)"}},
      {50,
       {.from = "03/10/2024", .to = "03/20/2024"},
       {" ", "Total work orders in history: 4", "     \u00b7 Closed work orders: 3 - 75.00%",
        "     \u00b7 Skipped work orders: 1 - 25.00%", " ",
        "(Deleted work orders do not appear in work order history.)"}},
      {50,
       {.from = "01/01/2020", .to = "01/31/2020"},
       {" ", "Total work orders in history: 0", "     \u00b7 Closed work orders: 0",
        "     \u00b7 Skipped work orders: 0", " ",
        "(Deleted work orders do not appear in work order history.)"}},
      {23,
       {.type = "EQUIPMENT", .item = "PUMP-1"},
       Join({{" ", "SELECTED ITEM: PUMP-1 - Feed pump", "TOTAL ENTRIES: 3", " ",
              "Work Order #000103 was generated on 03/08/2024.",
              "Scheduled Due on: 03/10/2024 - Skipped On: 03/20/2024 by ANNA",
              "Completed on time? NO - 10 DAYS LATE.",
              "Estimated time to complete: 1 hours 30 minutes.",
              "Completion time (actual): 1 hours 0 minutes.", "Downtime: 0 hours 0 minutes."},
             Costs("12.00", "0.00", "0.00", "12.00"),
             {" ", "Work Order #000102 was generated on 03/10/2024.",
              "Scheduled Due on: 03/15/2024 - Closed On: 03/16/2024 by O'BRIEN",
              "Completed on time? NO - 1 DAY LATE.",
              "Estimated time to complete: 0 hours 0 minutes.",
              "Completion time (actual): 0 hours 30 minutes.", "Downtime: 0 hours 12 minutes."},
             Costs("30.00", "0.00", "0.00", "30.00"),
             {" ", "Work Order #000101 was generated on 03/01/2024.",
              "Scheduled Due on: 03/05/2024 - Closed On: 03/05/2024 by ANNA",
              "Completed on time? YES", "Estimated time to complete: 1 hours 0 minutes.",
              "Completion time (actual): 1 hours 30 minutes.", "Downtime: 1 hours 30 minutes."},
             Costs("63.00", "20.00", "5.00", "88.00"),
             {" ", "Total Labor Cost   : 105.00", "Total Material Cost: 20.00",
              "Total Misc. Cost   : 5.00", "Total Cost         : 130.00"}})},
      {19,
       {.type = "EQUIPMENT", .item = "NONE-9"},
       {" ", "SELECTED ITEM: NONE-9 - ", "TOTAL ENTRIES: 0", " ", "Total Labor Cost   : 0.00",
        "Total Material Cost: 0.00", "Total Misc. Cost   : 0.00", "Total Cost         : 0.00"}},
      {25,
       {},
       {" ", "Item: BOLT'S - ", "Total Downtime (Hrs.): 0.75", "", "Item: FAN-2 - ",
        "Total Downtime (Hrs.): 10.00", "", "Item: PUMP-1 - Feed pump",
        "Total Downtime (Hrs.): 1.70", "", "Item: PUMP-3 - Spare pump",
        "Total Downtime (Hrs.): 0.50", "", "Item: VALVE-5 - Gate valve",
        "Total Downtime (Hrs.): 2.50", "", kClosedOnly}},
      {28,
       {.from = "03/01/2024", .to = "04/30/2024"},
       {" ", "DATE RANGE   : 03/01/2024 - 04/30/2024", " ", "Item: VALVE-5 - Gate valve",
        "Total Downtime (Hrs.): 2.50", "", "Item: PUMP-1 - Feed pump",
        "Total Downtime (Hrs.): 1.70", "", "Item: BOLT'S - ", "Total Downtime (Hrs.): 0.75", "",
        "Item: PUMP-3 - Spare pump", "Total Downtime (Hrs.): 0.50", "", kClosedOnly}},
      {29,
       {.type = "EQUIPMENT", .item = "PUMP-1"},
       {" ", "SELECTED ITEM: PUMP-1 - Feed pump", " ", "Total Downtime (Hrs.): 1.70", "",
        kClosedOnly}},
      {29,
       {.type = "EQUIPMENT", .item = "NONE-9"},
       {" ", "SELECTED ITEM: NONE-9 - ", " ", "No downtime has been recorded against this item.",
        "", kClosedOnly}},
      {32,
       {.from = "11/01/2023", .to = "04/30/2024"},
       {" ", "DATE RANGE   : 11/01/2023 - 04/30/2024", " ", "Year / Month        : 2024/04",
        "Total Downtime (Hrs): 0.75", "", "Year / Month        : 2024/03",
        "Total Downtime (Hrs): 4.70", "", "Year / Month        : 2023/12",
        "Total Downtime (Hrs): 10.00", "", "TOTAL DOWNTIME (Hrs): 15.45", "",
        "Only downtime on closed work orders are used within these calculations. Skipped work "
        "orders are not included."}},
      {66,
       {.from = "11/01/2023", .to = "04/30/2024"},
       {"",
        "DATE RANGE   : 11/01/2023 - 04/30/2024",
        "",
        "FLOOR 1 (4h 12m)",
        "    LINE A (4h 12m)",
        "          2h 30m   -VALVE-5 : Gate valve",
        "          1h 42m   -PUMP-1 : Feed pump",
        "",
        "FLOOR 2 (0h 30m)",
        "    LINE A (0h 30m)",
        "          0h 30m   -PUMP-3 : Spare pump",
        "",
        "UNASSIGNED (10h 0m)",
        "    UNASSIGNED (10h 0m)",
        "          10h 0m   -FAN-2 : ",
        "",
        std::string(39, '-'),
        "TOTAL DOWNTIME: 14h 42m",
        "",
        "",
        "* Only EQUIPMENT item type work orders are used in this report. Skipped work orders "
        "do not appear in the listing."}},
      // Only an inventory item closed in April.
      {66,
       {.from = "04/01/2024", .to = "04/30/2024"},
       {"", "DATE RANGE   : 04/01/2024 - 04/30/2024", "", std::string(39, '-'),
        "TOTAL DOWNTIME: 0h 0m", "", "",
        "* Only EQUIPMENT item type work orders are used in this report. Skipped work orders "
        "do not appear in the listing."}},
      {69,
       {},
       {"", "FLOOR 1 (0h 45m)", "    LINE A (0h 45m)", "          0h 45m   -PUMP-1 : Feed pump", "",
        std::string(39, '-'), "TOTAL TIME WORKED: 0h 45m", "", "",
        "* Only EQUIPMENT item type work orders are used in this report."}},
  };
}

// Compares whole reports, so a changed blank, caption or order of lines fails as surely as a wrong
// amount.
TEST(ReportsClosedBodies, EveryLineOnTheSmallSite) {
  // One site serves the whole table. That works as long as the reports leave the stored orders as
  // they were; a case that changed data would have to get a site of its own.
  ReportsSite s;
  AddSmallSite(s);
  for (const ReportCase& c : ReportCases()) {
    // Some codes occur twice in the table, such as 42 with a known and an unknown item or 50 with
    // a filled and an empty range. The item and the start date in the trace tell them apart.
    SCOPED_TRACE("code " + std::to_string(c.code) + " " + c.ask.item + c.ask.from);
    EXPECT_EQ(RunCode(s, c.code, c.ask), c.lines);
  }
}

// The reports that show costs, with their answers.
const std::vector<std::pair<long, Ask>>& CostingReports() {
  // Built on the first call and kept for the whole program, so the returned reference stays valid
  // in every loop over it.
  static const std::vector<std::pair<long, Ask>> reports = [] {
    std::vector<std::pair<long, Ask>> r;
    const Ask range{.from = "03/01/2024", .to = "04/30/2024"};
    // The item with the range, for the reports that ask both questions. The plain range is kept
    // apart for report 43, which asks no item.
    Ask item = range;
    item.type = "EQUIPMENT";
    item.item = "PUMP-1";
    r.push_back({41, {}});
    r.push_back({42, {.type = "EQUIPMENT", .item = "PUMP-1"}});
    r.push_back({43, range});
    r.push_back({44, item});
    r.push_back({49, Ask{.project = "PLANT", .from = range.from, .to = range.to}});
    r.push_back({55, Ask{.costCenter = "CC1", .from = range.from, .to = range.to}});
    // The work history comes in three depths, each as a pair of codes: 19, 21 and 23 ask for the
    // item alone, and 20, 22 and 24 ask for the item and a range. The step of 2 adds one pair at a
    // time.
    for (long code = 19; code <= 24; code += 2) {
      r.push_back({code, {.type = "EQUIPMENT", .item = "PUMP-1"}});
      r.push_back({code + 1, item});
    }
    return r;
  }();
  return reports;
}

// Runs the costing reports for three users: an administrator without the right, an ordinary user
// with it and an ordinary user without it. The first two must see costs, so either condition is
// enough by itself.
TEST(ReportsClosedBodies, CostsShowOnlyToAdministratorsAndWithRight16) {
  struct Case {
    std::string level, right16;
    bool costs;
  };
  for (const Case& c : {Case{"2", "0", true}, Case{"1", "1", true}, Case{"1", "0", false}}) {
    test::SiteOptions o;
    // The access level is an option of the site and has to be set before the site is built. The
    // right is changed afterwards on the running program.
    o.accessLevel = c.level;
    ReportsSite s(o);
    s.p().SysRights[16] = c.right16;
    AddSmallSite(s);
    for (const auto& [code, ask] : CostingReports()) {
      SCOPED_TRACE("level " + c.level + " right " + c.right16 + " code " + std::to_string(code));
      const Strings lines = RunCode(s, code, ask);
      // Without this check an empty result would pass as "no costs shown" for the user who may not
      // see them, and a report that failed to open would go unnoticed.
      ASSERT_FALSE(lines.empty());
      // The search is case sensitive. The captions of the amounts hold "Cost", while "COST CENTER"
      // in the heading of report 55 does not match and so is allowed for a user who may not see
      // amounts.
      const bool anyCost = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Cost") != std::string::npos;
      });
      EXPECT_EQ(anyCost, c.costs);
      // The orders are listed either way.
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) {
                               // The reports name the orders in different ways. The cost reports
                               // write the task description, and the shortest work history writes
                               // no description at all, so there the order number is looked for.
                               return l.find("OIL PUMP") != std::string::npos ||
                                      l.find("Work Order #000101") != std::string::npos ||
                                      l.find("SEAL") != std::string::npos;
                             }),
                lines.end());
    }
  }
}

// The three depths of one closed and one skipped order: which lines each
// writes, and the long texts as stored.
TEST(ReportsClosedBodies, WorkHistoryDepths) {
  ReportsSite s;
  AddSmallSite(s);
  const Ask pump{.type = "EQUIPMENT", .item = "PUMP-1"};
  // The same three orders are printed in each depth, so the difference in length comes from the
  // lines per order alone.
  const Strings full = RunCode(s, 19, pump);
  const Strings shortened = RunCode(s, 21, pump);
  const Strings shortest = RunCode(s, 23, pump);
  // Three orders of 18 kinds of line (24 lines with the four cost lines
  // and the three texts), 15 (18) and 6 (10), each and " ".
  EXPECT_EQ(full.size(), 4u + 3 * 25 + 4);
  // The 4 in front are the two blank lines, the selected item and the number of entries; the 4 at
  // the end are the grand totals. At this depth an order loses the six lines of the three long
  // texts, which takes it from 25 lines to 19.
  EXPECT_EQ(shortened.size(), 4u + 3 * 19 + 4);
  EXPECT_EQ(shortest.size(), 4u + 3 * 11 + 4);
  // The history runs newest first, so 000101, closed on 03/05, is the last order. It is cut out
  // from the end: the 25 lines before the four grand totals, its closing " " included.
  const Strings order101(full.end() - 4 - 25, full.end() - 4);
  const Strings expected101 =
      Join({{"Work Order #000101 was generated on 03/01/2024.",
             "Scheduled Due on: 03/05/2024 - Closed On: 03/05/2024 by ANNA",
             "Completed on time? YES", "Generated from Routine #R-1 - Task #T-1 : OIL PUMP",
             "Requested by: SAM (12)", "Task type: PM - Priority: 1", "Assigned Project: PLANT",
             "Assigned to: ACME (Contractor)", "Estimated time to complete: 1 hours 0 minutes.",
             "Completion time (actual): 1 hours 30 minutes.", "Completion Percentage: 100%",
             "Downtime: 1 hours 30 minutes."},
            Costs("63.00", "20.00", "5.00", "88.00"),
            {"Failure Mode: LEAK", "Root Cause: WEAR", "Work instructions: ", "Drain.\r\nRefill.",
             "Activity Log History: ", "Started.", "Safety instructions: ", "Gloves.", " "}});
  EXPECT_EQ(order101, expected101);
  // The skipped order in the short depth: individual, no project, empty
  // percentage.
  const Strings order103(shortened.begin() + 4, shortened.begin() + 4 + 19);
  // The slice starts right after the four heading lines, as 000103 is the newest order. The
  // indexes below count from its "was generated on" line as 0, so a line added to or taken from
  // this depth shifts them.
  EXPECT_EQ(order103[1], "Scheduled Due on: 03/10/2024 - Skipped On: 03/20/2024 by ANNA");
  EXPECT_EQ(order103[6], "Assigned Project: NONE");
  EXPECT_EQ(order103[7], "Assigned to: O'BRIEN");
  // No percentage is stored for this order, and it is still written as 0 and not left blank.
  EXPECT_EQ(order103[10], "Completion Percentage: 0%");
  // Empty codes keep their line with nothing behind the caption. That is why each order at this
  // depth has 19 lines whatever it has stored.
  EXPECT_EQ(order103[16], "Failure Mode: ");
  EXPECT_EQ(order103[17], "Root Cause: ");
  // Only the full and short depths are printed with wrapping lines.
  for (const auto& [code, wraps] : {std::pair{19L, true}, {21L, true}, {23L, false}}) {
    // The lines are not looked at here; the run is needed for the setting it leaves behind. The
    // depth that does not wrap comes last, so a `true` left over from the runs before it would be
    // caught.
    RunCode(s, code, pump);
    EXPECT_EQ(s.p().Get<reports::RunState>().RepWrapLines, wraps) << code;
  }
}

// "Requested by:" names the requester and the phone in brackets; without a
// phone (none stored, empty or blanks), the requester alone.
TEST(ReportsClosedBodies, WorkHistoryRequesterWithoutPhoneHasNoEmptyBrackets) {
  ReportsSite s;
  struct Case {
    // Without a value ReqExt is left untouched in the order, which is a different case from
    // storing an empty text in it.
    std::optional<std::string> phone;
    const char* shown;
  };
  const Case cases[] = {{"12", "Requested by: SAM (12)"},
                        {"x 2101", "Requested by: SAM (x 2101)"},
                        {"", "Requested by: SAM"},
                        {"   ", "Requested by: SAM"},
                        {std::nullopt, "Requested by: SAM"}};
  Strings expected;
  // The counter gives each case its own order number and closing date, from 000301 closed
  // 03/01/2024 to 000305 closed 03/05/2024. Both are made by adding one digit to a fixed text, so
  // this holds for up to nine cases.
  int day = 1;
  for (const Case& c : cases) {
    test::WOC o{.WONum = "00030" + std::to_string(day),
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-9",
                .ReqBy = "SAM"};
    o.CloseType = "0";
    o.CloseDate = "03/0" + std::to_string(day) + "/2024";
    if (c.phone) o.ReqExt = *c.phone;
    test::Add(s.site, o);
    // Inserting at the front turns the order of the cases round to match the report.
    expected.insert(expected.begin(), c.shown);  // newest first
    ++day;
  }
  Strings shown;
  // Report 21 is the short depth, which still writes the requester; report 23 leaves that line
  // out. The other lines are dropped, so a missing or doubled requester line shows up as a list of
  // the wrong length.
  for (const std::string& l : RunCode(s, 21, {.type = "EQUIPMENT", .item = "PUMP-9"})) {
    if (l.rfind("Requested by:", 0) == 0) shown.push_back(l);
  }
  EXPECT_EQ(shown, expected);
}

// Stored dates are read month first whatever the workstation's order, so
// lateness and order do not change with it; an unreadable due date leaves
// its order's lateness empty and the history goes on; years do not
// interleave.
TEST(ReportsClosedBodies, WorkHistoryDatesUnderBothOrders) {
  // Builds a new site for each date order and expects the same result from both. Read day first, a
  // closing date such as 03/05/2024 would move to May and change both the order of the entries and
  // their lateness.
  for (const bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    ReportsSite s;
    s.p().MonthFirst = monthFirst;
    AddSmallSite(s);
    // "SOON" cannot be read as a date, so no lateness can be worked out. The closing date is
    // readable and still gives the order its place in the list.
    test::Add(s.site, test::WOC{.WONum = "000109",
                                .DueOn = "SOON",
                                .RoutType = "EQUIPMENT",
                                .RoutItem = "PUMP-1",
                                .CloseType = "0",
                                .CloseDate = "01/15/2021",
                                .ClosedBy = "BEN"});
    // Closed in December 2020, before the order of January 2021. Sorted by month first or as plain
    // text, 12/01/2020 would come ahead of all the others; by year it is last. From 11/20 to 12/01
    // is 11 days late.
    test::Add(s.site, test::WOC{.WONum = "000110",
                                .DueOn = "11/20/2020",
                                .RoutType = "EQUIPMENT",
                                .RoutItem = "PUMP-1",
                                .CloseType = "0",
                                .CloseDate = "12/01/2020",
                                .ClosedBy = "BEN"});
    const Strings lines = RunCode(s, 23, {.type = "EQUIPMENT", .item = "PUMP-1"});
    Strings headers, lateness;
    for (const std::string& l : lines) {
      if (l.rfind("Work Order #", 0) == 0) headers.push_back(l);
      // The caption with its blank is 19 characters long, so the rest is the answer itself. For
      // the unreadable due date nothing follows the blank, and the rest is an empty text, which
      // keeps this list in step with the headers.
      if (l.rfind("Completed on time? ", 0) == 0) lateness.push_back(l.substr(19));
    }
    // The two orders added here have no generation date, and the sentence is written with nothing
    // in that place.
    EXPECT_EQ(headers, (Strings{"Work Order #000103 was generated on 03/08/2024.",
                                "Work Order #000102 was generated on 03/10/2024.",
                                "Work Order #000101 was generated on 03/01/2024.",
                                "Work Order #000109 was generated on .",
                                "Work Order #000110 was generated on ."}));
    EXPECT_EQ(lateness,
              (Strings{"NO - 10 DAYS LATE.", "NO - 1 DAY LATE.", "YES", "", "NO - 11 DAYS LATE."}));
    // The unreadable due date is still shown to the user just as it is stored.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Scheduled Due on: SOON - Closed On: 01/15/2021 by BEN"),
              lines.end());
  }
}

// The refusal is written as a report, so a viewer does open and RunCode returns its lines. The
// site must be built without add-ins and filled without equipment rows.
TEST(ReportsClosedBodies, LineFloorWithoutTheEquipmentAddIn) {
  test::SiteOptions o;
  o.addIns = false;
  ReportsSite s(o);
  AddSmallSite(s, false);
  // Report 68 asks for its range before it finds the add-in missing, so the range is answered and
  // stands above the message. Report 67 asks nothing and writes the message alone.
  EXPECT_EQ(RunCode(s, 68, {.from = "03/01/2024", .to = "03/31/2024"}),
            (Strings{"", "DATE RANGE   : 03/01/2024 - 03/31/2024",
                     "This report requires that you have the Quenmar installed.",
                     "This report has been aborted."}));
  EXPECT_EQ(RunCode(s, 67), (Strings{"This report requires that you have the Quenmar installed.",
                                     "This report has been aborted."}));
}

// With project requests on, each report counts the orders of the queue the
// main window shows, or both when "Combine WO/PR" is ticked.
TEST(ReportsClosedBodies, ProjectRequestChoiceNarrowsTheReports) {
  // Changes the settings between runs on one site, so each report has to look at them anew when it
  // starts.
  ReportsSite s;
  AddSmallSite(s);
  // With the requests switched off, as in the table of reports above, 000105 is counted among the
  // other orders. The choice of queue matters only from here on.
  s.p().Get<core::Settings>().ProjReqOn = true;
  struct Case {
    int combine;
    bool showWOs;
    Strings closers;
    std::string downtime;
  };
  // 000105 is the one request, closed by BEN with 600 minutes down. Without it BEN has one order
  // and the downtime is 327 minutes, 5.45 hours; alone it gives 10.00; together they make 15.45.
  for (const Case& c :
       {Case{0, true, {" ", "    3 - ANNA", "    1 - BEN", "    1 - O'BRIEN"}, "5.45"},
        Case{0, false, {" ", "    1 - BEN"}, "10.00"},
        Case{1, true, {" ", "    3 - ANNA", "    2 - BEN", "    1 - O'BRIEN"}, "15.45"}}) {
    SCOPED_TRACE(std::to_string(c.combine) + (c.showWOs ? " work orders" : " requests"));
    s.p().Get<core::PrefSwitches>().CombineWOPR = c.combine;
    s.p().Get<core::QueueState>().ShowWOs = c.showWOs;
    EXPECT_EQ(RunCode(s, 14), c.closers);
    const Strings months = RunCode(s, 32, {.from = "11/01/2023", .to = "04/30/2024"});
    ASSERT_GE(months.size(), 3u);
    // The total stands third from the end, before a blank line and the note. Counting from the end
    // keeps the check independent of how many months are listed, which differs between the cases.
    EXPECT_EQ(months[months.size() - 3], "TOTAL DOWNTIME (Hrs): " + c.downtime);
  }
}

// A read that fails ends the report with the retrieval message and no
// viewer, for the bodies that once listed nothing and went on.
TEST(ReportsClosedBodies, AFailedReadReportsAndShowsNothing) {
  ReportsSite s;
  AddSmallSite(s);
  s.p().RetryLimit = 2;
  // With the parts table gone the orders can still be read, so the failure comes when a report
  // fetches the costs of an order. Both reports run here write costs.
  s.p().OpenData(core::kQWoc).Execute("Drop Table cParts");
  for (const auto& [code, ask] :
       std::vector<std::pair<long, Ask>>{{41, {}}, {19, {.type = "EQUIPMENT", .item = "PUMP-1"}}}) {
    SCOPED_TRACE(code);
    // The message is announced before the run, since it appears while the report is still working.
    s.driver.ExpectMsgBox("PV163 : Retrieval Error");
    EXPECT_TRUE(RunCode(s, code, ask, false).empty());
  }
  // Now the orders themselves cannot be read. This table has to go after the first loop, or
  // reports 41 and 19 would already stop at the orders and the failing read of the parts would not
  // be reached.
  s.p().OpenData(core::kQWoc).Execute("Drop Table WOC");
  for (long code : {50L, 68L}) {
    SCOPED_TRACE(code);
    s.driver.ExpectMsgBox("PV163 : Retrieval Error");
    EXPECT_TRUE(RunCode(s, code, {.from = "03/01/2024", .to = "03/31/2024"}, false).empty());
  }
}

// An empty answer to the first question has to end the report. Report 44 asks for an item and a
// range but gets an answer for the item alone, so it must stop before its second question.
TEST(ReportsClosedBodies, CancelledQuestionsShowNothing) {
  ReportsSite s;
  AddSmallSite(s);
  for (long code : {42L, 44L, 19L, 29L, 31L}) {
    // Queued by hand because RunCode takes an empty item to mean that no answer is wanted, and the
    // window would find none.
    s.AnswerItem("", "");
    EXPECT_TRUE(RunCode(s, code, {}, false).empty()) << code;
  }
  for (long code : {43L, 46L, 15L, 50L, 27L, 32L, 66L}) {
    s.AnswerRange("", "");
    EXPECT_TRUE(RunCode(s, code, {}, false).empty()) << code;
  }
}

}  // namespace

namespace {

// Minutes are read as Val reads them: an empty or unreadable value counts
// 0 and "12 MIN" counts 12, in every report that totals them.
TEST(ReportsClosedBodies, MinutesAreReadFromTheNumberAtTheirStart) {
  // Two orders on one item, one with unreadable values and one with readable ones, so each total
  // shows that the first added 0 and did not stop the report.
  ReportsSite s;
  s.p().EquipDLOC = s.site.addInDataFolder("Equipment").string();
  // Neither value holds a number at its start: "abc" for the minutes worked and a blank for the
  // downtime. The order must still be listed, with 0 minutes and no cost.
  test::Add(s.site, test::WOC{.WONum = "000301",
                              .RoutType = "EQUIPMENT",
                              .RoutItem = "MIX-1",
                              .TaskDesc = "MIX",
                              .AssignTo = "ANNA",
                              .CmpMin = "abc",
                              .CloseType = "0",
                              .CloseDate = "03/05/2024",
                              .IndWage = "10",
                              .Downtime = " "});
  // 90 minutes at 10 an hour give the labour cost of 15.00, and 12 minutes of downtime give 0.20
  // hours.
  test::Add(s.site, test::WOC{.WONum = "000302",
                              .RoutType = "EQUIPMENT",
                              .RoutItem = "MIX-1",
                              .TaskDesc = "MIX",
                              .AssignTo = "ANNA",
                              .CmpMin = "90",
                              .CloseType = "0",
                              .CloseDate = "03/06/2024",
                              .IndWage = "10",
                              .Downtime = "12 MIN"});
  const Ask mix{.type = "EQUIPMENT", .item = "MIX-1"};
  EXPECT_EQ(RunCode(s, 29, mix)[3], "Total Downtime (Hrs.): 0.20");
  // Both orders were closed in March, so the report has a single month block and the total stands
  // at index 6. An order closed in another month would move it.
  EXPECT_EQ(RunCode(s, 31, mix)[6], "TOTAL DOWNTIME (Hrs): 0.20");
  const Strings labour = RunCode(s, 45);
  // The length is fixed by one user with one item and two orders: nine lines for the user, then a
  // blank, the two grand totals, another blank and the note. Checking it first keeps the indexes
  // below within the list.
  ASSERT_EQ(labour.size(), 14u);
  EXPECT_EQ(labour[4], "            - MIX (WO#000301) - 0 HOURS 0 MINUTES");
  EXPECT_EQ(labour[5], "            - MIX (WO#000302) - 1 HOUR 30 MINUTES");
  EXPECT_EQ(labour[8], "      Total labor cost: 15.00");
  const Strings worked = RunCode(s, 68, {.from = "03/01/2024", .to = "03/31/2024"});
  ASSERT_GE(worked.size(), 6u);
  // MIX-1 has no equipment row, so its floor and line are both UNASSIGNED and its description is
  // empty. Those two lines follow the range, which puts the item at index 5.
  EXPECT_EQ(worked[5], "          1h 30m   -MIX-1 : ");
}

}  // namespace

namespace {

// The small demo site with the whole program, acting in the reports window
// as ReportsSite does.
struct DemoReports : test::DemoProgramFixture {
  DemoReports() { InstallAll(p()); }
  // Runs before the destructor of the base fixture, so the cached databases are closed before the
  // fixture takes down what it set up.
  ~DemoReports() { jet::CloseAllCached(); }
  core::Pickers& answers() { return p().Get<core::Pickers>(); }
  void AnswerItem(const std::string& type, const std::string& item) {
    // The texts are captured by copy, as the window opens after this call has returned. Only
    // `this` is shared, and the fixture lives as long as the test.
    driver.OnModalOnce<frmSelItem>([this, type, item](frmSelItem& w) {
      answers().SelOK = "x";
      answers().SelType = type;
      answers().SelValue = item;
      ui::Unload(w);
    });
  }
  void AnswerRange(const std::string& from, const std::string& to) {
    driver.OnModalOnce<frmDateRange>([this, from, to](frmDateRange& w) {
      answers().SelOK = "x";
      answers().SelFromDate = from;
      answers().SelToDate = to;
      ui::Unload(w);
    });
  }
  void InReports(const std::function<void(frmReports&)>& act) {
    // The handler is queued first and showReports() then opens the window that runs it. `act` is
    // captured by reference, which holds because the window is modal and is done with before this
    // function returns.
    driver.OnModalOnce<frmReports>([&](frmReports& f) {
      act(f);
      f.Command2_Click();
    });
    p().Get<core::MainCommandHooks>().showReports();
  }
};

// Every family runs to its end on the demo site's real history, as an
// administrator, the item being the one with the most history, without an
// event-loop pass for each order it lists.
TEST(ReportsClosedBodies, RunToTheirEndOnTheDemoSite) {
  DemoReports s;
  // An administrator sees the amounts, so the runs below also go through the cost reading for each
  // order.
  s.p().UserInfo.AccessLevel = "2";
  std::string type, item;
  {
    // The block ends the life of the recordset and the database before the first report runs, so
    // the test holds nothing open beside the reports.
    jet::Database db = s.p().OpenData(core::kQWoc);
    // The item is looked up and not written down, so the test does not depend on the names in the
    // demo data. Sorted by falling count, the first row is the item with the most orders.
    jet::Recordset rs = db.OpenRecordset(
        "Select RoutType, RoutItem, Count(*) as N from WOC Group by RoutType, RoutItem "
        "Order by Count(*) desc");
    ASSERT_FALSE(rs.Eof());
    type = vb::CStr(rs.Value("RoutType"));
    item = vb::CStr(rs.Value("RoutItem"));
  }
  // Typed dates follow the workstation's order, unlike stored ones, so the last day is written to
  // suit it: 12/31 read day first would have no month 31. The first day reads the same both ways.
  const Ask all{.from = "01/01/1990", .to = s.p().MonthFirst ? "12/31/2099" : "31/12/2099"};
  Ask theItem = all;
  theItem.type = type;
  theItem.item = item;
  struct Case {
    long code;
    Ask ask;
  };
  // Takes at least one code from each family. Those that ask for an item and a range get theItem,
  // report 19 gets the item without dates, and those that ask nothing get an empty Ask.
  for (const Case& c : {Case{41, {}}, Case{44, theItem}, Case{45, {}}, Case{14, {}}, Case{50, all},
                        Case{19, {.type = type, .item = item}}, Case{24, theItem}, Case{26, {}},
                        Case{33, theItem}, Case{66, all}, Case{69, {}}}) {
    SCOPED_TRACE(c.code);
    // The count runs on over all the cases, so the passes of one report are the difference from
    // here.
    const int passes = s.driver.DoEventsCount();
    const Strings lines = RunCode(s, c.code, c.ask);
    EXPECT_GT(lines.size(), 4u);
    // Allows a fixed 10 passes and one more for every 20 lines: a report of 2000 lines must stay
    // under 110. Both sides are measured on the same run, so the limit grows with the demo data.
    EXPECT_LT(static_cast<size_t>(s.driver.DoEventsCount() - passes), 10 + lines.size() / 20);
    // A failed read would show a message box, so this also proves that the report came to its end
    // without one.
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
  }
}

}  // namespace
