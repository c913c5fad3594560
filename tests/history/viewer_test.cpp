// The history viewer's list: which orders the selections, boxes and texts
// list, in which sort and row text, with which counts, totals, filter
// caption and HistFilterOn.
#include <gtest/gtest.h>

#include <functional>

#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "history/frmSelectMany.h"
#include "history/viewer_query.h"
#include "history_site.h"
#include "support/raw_file.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace history_test {
namespace {

using history::ViewerState;
using test::Add;
using test::WOC;

// Five orders that differ in every field the selections read.
void ViewerTestAddOrders(const test::Site& site) {
  // This order has a completion date, an assignee and a failure code of its own, and shares item,
  // task and routine with 000104, so a filter on those must find both.
  Add(site, WOC{.WONum = "000101",
                .DueOn = "03/01/2024",
                .RoutNum = "R1",
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-1",
                .PerComp = "100",
                .TaskNum = "T1",
                .TaskDesc = "PUMP SERVICE",
                .TaskType = "PM",
                .Project = "",
                .Priority = "1",
                .AssignTo = "ADA",
                .IHCostC = "CC1",
                .AuditTrail = "all good",
                .ReqBy = "O'NEIL",
                .CmpMin = "90",
                .CloseType = "0",
                .CloseDate = "03/04/2024",
                .ClosedBy = "ADA",
                .Downtime = "30",
                .FailCode = "F1",
                .NWOProj = "0"});
  // Routine and task are "N/A" here. It is the one equipment order that the "requests only" case
  // lists, and also the only skipped one of that type.
  Add(site, WOC{.WONum = "000102",
                .RoutNum = "N/A",
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-2",
                .PerComp = "50",
                .TaskNum = "N/A",
                .TaskDesc = "FIX LEAK",
                .TaskType = "CM",
                .Priority = "2",
                .Contractor = "ACME",
                .ConCostC = "CC2",
                .AuditTrail = "seal 50% worn",
                .ReqBy = "BOB",
                .CmpMin = "",
                .CloseType = "1",
                .CloseDate = "02/10/2024",
                .ClosedBy = "BOB",
                .NWOProj = ""});
  // NWOProj "1" marks the project request. It matches several of the selections below, yet stays
  // off their lists because project requests are switched off there.
  Add(site, WOC{.WONum = "000103",
                .RoutNum = "R3",
                .RoutType = "CONTACT",
                .RoutItem = "ACME",
                .PerComp = "80",
                .TaskNum = "T3",
                .TaskDesc = "VENDOR VISIT",
                .TaskType = "PM",
                .Project = "ALPHA",
                .Priority = "1",
                .ReqBy = "ADA",
                .CmpMin = "30",
                .CloseType = "0",
                .CloseDate = "01/15/2024",
                .ClosedBy = "ADA",
                .Downtime = "15",
                .NWOProj = "1"});
  // Holds the awkward values: an empty completion and closing date, minutes that are no number, an
  // apostrophe in the audit text and a literal "*" in the description.
  Add(site, WOC{.WONum = "000104",
                .RoutNum = "R1",
                .RoutType = "EQUIPMENT",
                .RoutItem = "PUMP-1",
                .PerComp = "",
                .TaskNum = "T1",
                .TaskDesc = "CHECK 100*",
                .TaskType = "PM",
                .Project = "ALPHA",
                .Priority = "3",
                .IHCostC = "CC2",
                .AuditTrail = "O'NEIL's note",
                .ReqBy = "O'NEIL",
                .CmpMin = "abc",
                .CloseType = "0",
                .CloseDate = "",
                .ClosedBy = "CY",
                .Downtime = "45",
                .RCFACode = "RC9",
                .NWOProj = "0"});
  Add(site, WOC{.WONum = "000105",
                .RoutNum = "R5",
                .RoutType = "INVENTORY",
                .RoutItem = "BOLT-9",
                .PerComp = "20",
                .TaskNum = "T5",
                .TaskDesc = "RECOUNT",
                .TaskType = "INSP",
                .Priority = "2",
                .CmpMin = "15",
                .CloseType = "1",
                .CloseDate = "12/31/2023",
                .ClosedBy = "CY",
                .Downtime = "0",
                .NWOProj = "0"});
}

// One narrowing of the list. The set function runs on an opened viewer, before the list is loaded
// again; listed gives the order numbers in display order. Note that filterOn is false beside the
// caption " ACTIVE FILTER ENABLED": it is true only for the plain type filter and for the
// unrestricted list.
struct ListCase {
  const char* name;
  std::function<void(ViewerState&, frmSelWO&)> set;
  std::vector<std::string> listed;
  const char* caption;
  bool filterOn;
};

TEST(HistoryViewerList, SelectionsBoxesAndTextsNarrowTheList) {
  const char* kItemType = "ITEM TYPE FILTER ACTIVE: EQUIPMENT";
  const char* kOthers = " ACTIVE FILTER ENABLED";
  const char* kAll = "ALL CLOSED & SKIPPED WORK ORDERS";
  // The viewer opens with EQUIPMENT selected, so cases about other types must clear it first.
  auto noType = [](ViewerState& h) { h.HistSelItemType.clear(); };
  const ListCase cases[] = {
      {"equipment, as report [01] opens",
       [](ViewerState&, frmSelWO&) {},
       {"000104", "000102", "000101"},
       kItemType,
       true},
      // Project requests are off: a work order without one is listed.
      {"every type",
       [&](ViewerState& h, frmSelWO&) { noType(h); },
       {"000105", "000104", "000102", "000101"},
       kAll,
       true},
      {"item",
       [](ViewerState& h, frmSelWO&) { h.HistSelItem = {"PUMP-1"}; },
       {"000104", "000101"},
       kOthers,
       false},
      {"task types",
       [&](ViewerState& h, frmSelWO&) {
         // 000103 is also a PM order but is a project request, and 000105 is INSP, so three
         // remain.
         noType(h);
         h.HistSelTaskType = {"CM", "PM"};
       },
       {"000104", "000102", "000101"},
       kOthers,
       false},
      {"priority and project",
       [&](ViewerState& h, frmSelWO&) {
         // Values within one selection are alternatives, while different selections must hold
         // together. Priority 1 or 3 admits 000101, 000103 and 000104; project ALPHA drops 000101,
         // and 000103 goes as a project request.
         noType(h);
         h.HistSelPriority = {"1", "3"};
         h.HistSelProject = {"ALPHA"};
       },
       {"000104"},
       kOthers,
       false},
      {"an empty value selects the empty project",
       [](ViewerState& h, frmSelWO&) { h.HistSelProject = {""}; },
       {"000101"},
       kOthers,
       false},
      {"task and routine numbers",
       [](ViewerState& h, frmSelWO&) {
         // 000102 has routine "N/A" but not task T1, so matching one of the two selections is not
         // enough.
         h.HistSelTaskNum = {"T1"};
         h.HistSelRoutNum = {"R1", "N/A"};
       },
       {"000104", "000101"},
       kOthers,
       false},
      {"cost centre of either side",
       [](ViewerState& h, frmSelWO&) { h.HistSelCostCenter = {"CC2"}; },
       {"000104", "000102"},
       kOthers,
       false},
      {"assignee, contractor, codes and closer",
       [](ViewerState& h, frmSelWO&) {
         h.HistSelAssignTo = {"ADA"};
         h.HistSelFailMode = {"F1"};
         h.HistSelClosedBy = {"ADA"};
       },
       {"000101"},
       kOthers,
       false},
      {"contractor",
       [](ViewerState& h, frmSelWO&) { h.HistSelContractor = {"ACME"}; },
       {"000102"},
       kOthers,
       false},
      {"root cause",
       [](ViewerState& h, frmSelWO&) { h.HistSelRootCause = {"RC9"}; },
       {"000104"},
       kOthers,
       false},
      {"a requester with an apostrophe finds its rows",
       [](ViewerState& h, frmSelWO&) { h.HistSelReqBy = {"O'NEIL"}; },
       {"000104", "000101"},
       kOthers,
       false},
      {"closing dates, an empty one matching no range",
       [&](ViewerState& h, frmSelWO&) {
         // 000101 was closed on the last day of the range and is still listed. 000105 closed the
         // year before, and 000104 has no closing date.
         noType(h);
         h.HistSelDates =
             history::ClosedDates{vb::DateSerial(2024, 1, 15), vb::DateSerial(2024, 3, 4)};
       },
       {"000102", "000101"},
       kOthers,
       false},
      {"scheduled only",
       [](ViewerState&, frmSelWO& f) { f.Check2.SetValue(0); },
       {"000104", "000101"},
       kOthers,
       false},
      {"requests only",
       [](ViewerState&, frmSelWO& f) { f.Check1.SetValue(0); },
       {"000102"},
       kOthers,
       false},
      {"neither work-order type lists nothing",
       [](ViewerState&, frmSelWO& f) {
         // Clearing both boxes means no work-order type is wanted; it must not be read as no
         // restriction.
         f.Check1.SetValue(0);
         f.Check2.SetValue(0);
       },
       {},
       kOthers,
       false},
      {"closed only",
       [](ViewerState&, frmSelWO& f) { f.Check5.SetValue(0); },
       {"000104", "000101"},
       kOthers,
       false},
      {"skipped only",
       [](ViewerState&, frmSelWO& f) { f.Check6.SetValue(0); },
       {"000102"},
       kOthers,
       false},
      {"neither closure type lists nothing",
       [](ViewerState&, frmSelWO& f) {
         // As with the work-order types, no closure type chosen gives an empty list, not the full
         // one.
         f.Check5.SetValue(0);
         f.Check6.SetValue(0);
       },
       {},
       kOthers,
       false},
      {"a search term in the description",
       [](ViewerState&, frmSelWO& f) { f.txtSearchterm.SetText(" leak "); },
       {"000102"},
       kOthers,
       false},
      {"a search term with an apostrophe",
       [](ViewerState&, frmSelWO& f) { f.txtSearchterm.SetText("O'NEIL"); },
       {"000104"},
       kOthers,
       false},
      {"\"*\" stays a wildcard",
       [](ViewerState&, frmSelWO& f) { f.txtSearchterm.SetText("pump*ice"); },
       {"000101"},
       kOthers,
       false},
      {"\"%\" matches itself",
       [](ViewerState&, frmSelWO& f) { f.txtSearchterm.SetText("50%"); },
       {"000102"},
       kOthers,
       false},
      {"a term without a column narrows nothing but the caption",
       [](ViewerState&, frmSelWO& f) {
         // No order contains this term, so the three rows show that it is not applied once both
         // column boxes are cleared. The caption still changes, because the text box is not empty.
         f.txtSearchterm.SetText("zzz");
         f.chkSearch1.SetValue(0);
         f.chkSearch3.SetValue(0);
       },
       {"000104", "000102", "000101"},
       kOthers,
       false},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh site and window for each case keeps selections and box values from carrying over to
    // the next.
    HistorySite s;
    ViewerTestAddOrders(s.site);
    frmSelWO& f = s.OpenViewer();
    // This has to come after opening: loading the window sets the item type itself and would
    // overwrite a selection made earlier.
    c.set(s.state(), f);
    f.LoadHistoryList();
    EXPECT_EQ(Listed(f), c.listed);
    EXPECT_EQ(f.lblFilter.Caption(), c.caption);
    // Background style 0 is transparent and 1 opaque, so the caption stands out on a filled
    // background when a further filter is active.
    EXPECT_EQ(f.lblFilter.BackStyle(), c.filterOn ? 0 : 1);
    EXPECT_EQ(s.state().HistFilterOn, c.filterOn);
    EXPECT_EQ(s.state().HistSearchOffset, 0);
  }
}

TEST(HistoryViewerList, ProjectRequestsAreListedOnlyWhileSwitchedOn) {
  HistorySite s;
  ViewerTestAddOrders(s.site);
  // Set before the window opens, because the project request box is enabled while it loads.
  s.p().Get<core::Settings>().ProjReqOn = true;
  frmSelWO& f = s.OpenViewer();
  s.state().HistSelItemType.clear();
  f.LoadHistoryList();
  EXPECT_TRUE(f.Check3.Enabled());
  EXPECT_EQ(Listed(f),
            (std::vector<std::string>{"000105", "000104", "000103", "000102", "000101"}));
  // With this box off the ordinary work orders go and only the project request 000103 is left;
  // turning Check3 off as well then leaves nothing.
  f.Check4.SetValue(0);
  f.LoadHistoryList();
  EXPECT_EQ(Listed(f), std::vector<std::string>{"000103"});
  EXPECT_EQ(f.lblFilter.Caption(), " ACTIVE FILTER ENABLED");
  f.Check3.SetValue(0);
  f.LoadHistoryList();
  EXPECT_EQ(Listed(f), std::vector<std::string>{});
}

// An item type that holds much of the history (equipment, three of five
// orders) is read through the history in the list's order; a rare one
// (inventory, one of five), or one with items picked, through the item
// index. With a range of closing dates the dates' key finds the rows
// whatever the type, and the type's share is not counted.
TEST(HistoryViewerList, OnlyARareItemTypeIsSearchedInTheItemIndex) {
  HistorySite s;
  ViewerTestAddOrders(s.site);
  jet::Database db(s.site.qwoc().string());
  // Three of five orders are 60 percent, past the quarter at which a type counts as broad; one of
  // five is 20 percent and stays below it.
  EXPECT_TRUE(history::ItemTypeHoldsMuch(db, "EQUIPMENT"));
  EXPECT_FALSE(history::ItemTypeHoldsMuch(db, "INVENTORY"));
  // Puts together the list's statement from the viewer's state and returns the database's plan for
  // it as one line, so the tests can look for index names in it.
  const auto plan = [&](const ViewerState& h) {
    history::ListFilters f;
    // The share is asked for only if it can influence the statement; otherwise broadItemType keeps
    // its default.
    if (history::ItemTypeShareMatters(h))
      f.broadItemType = history::ItemTypeHoldsMuch(db, h.HistSelItemType);
    const std::string sql = history::ListStatement(history::SortByCaption("BY WORK ORDER #"),
                                                   history::BuildListConditions(h, f), "");
    std::string lines;
    for (const std::string& line : test::RawFile(s.site.qwoc()).Plan(sql)) lines += line + "; ";
    return lines;
  };
  const auto itemIndex = [&](const std::string& type, const history::Selection& items) {
    ViewerState h;
    h.HistSelItemType = type;
    h.HistSelItem = items;
    return plan(h).find("WOC_RoutType_RoutItem") != std::string::npos;
  };
  EXPECT_FALSE(itemIndex("EQUIPMENT", {}));
  // Picked items narrow even a broad type to a few rows, so the item index is used again.
  EXPECT_TRUE(itemIndex("EQUIPMENT", {"PUMP-1"}));
  EXPECT_TRUE(itemIndex("INVENTORY", {}));
  // Both a broad and a rare type are tried, since the range of dates must decide the access path
  // for either.
  for (const char* type : {"EQUIPMENT", "INVENTORY"}) {
    ViewerState h;
    h.HistSelItemType = type;
    h.HistSelDates = history::ClosedDates{vb::DateSerial(2024, 1, 1), vb::DateSerial(2024, 1, 31)};
    EXPECT_FALSE(history::ItemTypeShareMatters(h));
    const std::string lines = plan(h);
    EXPECT_NE(lines.find("WOC_CloseDateKey"), std::string::npos) << type << ": " << lines;
    EXPECT_EQ(lines.find("WOC_RoutType_RoutItem"), std::string::npos) << type << ": " << lines;
  }

  // The two ways of reading must give the same kind of result: the proper rows, highest number
  // first, whichever index is used.
  frmSelWO& f = s.OpenViewer("INVENTORY");
  EXPECT_EQ(Listed(f), std::vector<std::string>{"000105"});
  s.state().HistSelItemType = "EQUIPMENT";
  f.LoadHistoryList();
  EXPECT_EQ(Listed(f), (std::vector<std::string>{"000104", "000102", "000101"}));
}

// The share is counted only as far as it decides, in steps past a thousand
// orders: near a quarter either way, of a type written in other letter
// cases, among others that sort before and after it and orders of no type.
TEST(HistoryViewerList, AnItemTypeHoldsMuchPastAQuarterOfTheHistory) {
  // The numbers of orders of the type, of types sorting before and after it, and without a type.
  // The limit is strict: 1000 of 4000 is exactly a quarter and does not count as much, while 1001
  // of 4001 does. Orders without a type belong to the total: with 1500 + 1499 + 1 others, 1000 is
  // again just a quarter.
  struct Case {
    long ofType, before, after, untyped;
    bool much;
  };
  const Case cases[] = {
      {0, 3, 0, 0, false},          {1, 0, 0, 0, true},           {1000, 1500, 1500, 0, false},
      {1001, 1500, 1500, 0, true},  {1000, 1500, 1499, 1, false}, {3001, 0, 1000, 0, true},
      {1100, 1650, 1650, 0, false}, {1100, 1650, 1649, 0, true},  {20, 3000, 3000, 0, false},
  };
  HistorySite s;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ofType) + " of " +
                 std::to_string(c.ofType + c.before + c.after + c.untyped));
    // The site is shared by the cases, so the rows of the previous one have to go first.
    test::ExecRaw(s.site.qwoc(), "DELETE FROM WOC");
    // Inserts n rows through a recursive query that counts from 1. The query yields its first row
    // even for n = 0, which is why the calls below are guarded.
    const auto add = [&](long n, const char* type) {
      test::ExecRaw(s.site.qwoc(),
                    "INSERT INTO WOC (WONum, RoutType) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                    "ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(n) + ") SELECT i, " + type + " FROM n");
    };
    // Stored in mixed case but asked for in capitals, so the count must ignore letter case.
    if (c.ofType) add(c.ofType, "'Equipment'");
    if (c.before) add(c.before, "'CONTACT'");
    if (c.after) add(c.after, "'INVENTORY'");
    if (c.untyped) add(c.untyped, "NULL");
    jet::Database db(s.site.qwoc().string(), {}, jet::OpenMode::ReadOnly);
    EXPECT_EQ(history::ItemTypeHoldsMuch(db, "EQUIPMENT"), c.much);
  }
}

TEST(HistoryViewerList, CountsAndTotals) {
  HistorySite s;
  ViewerTestAddOrders(s.site);
  frmSelWO& f = s.OpenViewer();
  s.state().HistSelItemType.clear();
  // Switched on after the window has loaded, so the box must be enabled and ticked by hand for the
  // project request to be included in the five orders.
  s.p().Get<core::Settings>().ProjReqOn = true;
  f.Check3.SetEnabled(true);
  f.Check3.SetValue(1);
  f.LoadHistoryList();
  EXPECT_EQ(f.Label51.Caption(), "5");
  // Three orders have CloseType "0", closed, and two have "1", skipped; together they make up the
  // five in Label51.
  EXPECT_EQ(f.Label49.Caption(), "3");
  EXPECT_EQ(f.Label50.Caption(), "2");
  // 90 + 30 + 15 minutes worked ("abc" and "" read as 0), 30 + 15 + 45 + 0
  // down, completion (100 + 50 + 80 + 20) / 5.
  EXPECT_EQ(f.lblTimeWorked.Caption(), "2.25");
  // Minutes are shown as hours with two decimals: 90 / 60 is 1.50, just as the 135 minutes worked
  // are 2.25.
  EXPECT_EQ(f.lblDowntime.Caption(), "1.50");
  // The empty completion of 000104 adds nothing to the sum but still counts in the divisor: 250 /
  // 5 is 50, whereas leaving it out would give 62.50.
  EXPECT_EQ(f.lblPerComp.Caption(), "50.00%");

  // An item that no order has empties the list. The average must then show as zero even though
  // there are no rows to divide by.
  s.state().HistSelItem = {"NONE-SUCH"};
  f.LoadHistoryList();
  EXPECT_EQ(f.Label51.Caption(), "0");
  EXPECT_EQ(f.Label49.Caption(), "0");
  EXPECT_EQ(f.Label50.Caption(), "0");
  EXPECT_EQ(f.lblTimeWorked.Caption(), "0.00");
  EXPECT_EQ(f.lblDowntime.Caption(), "0.00");
  EXPECT_EQ(f.lblPerComp.Caption(), "0.00%");
}

// What every control of the window shows, and whether it shows and can be
// used.
std::vector<std::string> WindowState(const ui::Form& f) {
  // Gives one line of text per control, so two snapshots can be compared as a whole and a
  // difference names the control. Kinds of control not told apart below add only their name,
  // visibility and enabled state.
  std::vector<std::string> out;
  for (const ui::Control* c : f.Controls()) {
    std::string line = c->Name() + (c->Visible() ? " shown" : " hidden") +
                       (c->Enabled() ? " enabled" : " disabled");
    if (const auto* l = dynamic_cast<const ui::Label*>(c)) {
      line += " [" + l->Caption() + "] " + std::to_string(l->BackStyle());
    } else if (const auto* t = dynamic_cast<const ui::TextBox*>(c)) {
      // The caret and the selected text are included, since a handler that merely re-selects the
      // text would otherwise go unnoticed.
      line += " [" + t->Text() + "] " + std::to_string(t->SelStart()) + "+" +
              std::to_string(t->SelLength());
    } else if (const auto* b = dynamic_cast<const ui::CheckBox*>(c)) {
      line += " " + std::to_string(b->Value());
    } else if (const auto* combo = dynamic_cast<const ui::ComboBox*>(c)) {
      line += " [" + combo->Text() + "]";
    } else if (const auto* list = dynamic_cast<const ui::ListBox*>(c)) {
      line += " at " + std::to_string(list->ListIndex());
      for (int i = 0; i < list->ListCount(); ++i) line += " | " + list->List(i);
    } else if (const auto* button = dynamic_cast<const ui::CommandButton*>(c)) {
      // Which button answers Esc belongs to the state too: if a listing changes it, it has to be
      // put back.
      if (button->Cancel()) line += " (Esc)";
    }
    out.push_back(line);
  }
  return out;
}

// Cancel pressed while the statement of a typed clause runs, for an Apply
// and for a sort: the list, its totals, the details of the order chosen,
// the menu and its clause are left as they were, with no word.
TEST(HistoryViewerList, ACancelledListingLeavesTheWindowAsItWas) {
  HistorySite s;
  ViewerTestAddOrders(s.site);
  // 64 part lines: the clause's statement pairs them, some 4,096 steps.
  test::ExecRaw(s.site.qwoc(),
                "INSERT INTO cParts (WONum, Part, PartQty, PartCost) WITH RECURSIVE n(i) AS "
                "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64) SELECT '000101', 'P' || "
                "i, '1', '1' FROM n");
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  // The second row, not the first that a fresh load selects, so a list that was reloaded instead
  // of left alone would show.
  f.List1.SetListIndex(1);
  ASSERT_EQ(f.Label16.Caption(), "000102");
  // A value other than 0, because a completed listing resets the offset to 0.
  s.state().HistSearchOffset = 7;
  f.cmdShowFilterOptions_Click();
  // An Apply that got through would drop the skipped order 000102, which is the very one chosen,
  // so list, totals and details would visibly change.
  f.Check5.SetValue(ui::vbUnchecked);
  // The condition is true for any order and narrows nothing; its pairing of 64 with 64 rows is
  // there to give the statement enough work to be interrupted.
  f.txtQuery.SetText("and (select count(*) from cParts a, cParts b) > 0");

  int ticks = 0;
  bool inStatement = false;
  // Called while the listing runs; returning true cancels it. Here that happens on the first call,
  // and the flag noted beforehand tells whether the statement was still being opened at that
  // moment.
  s.driver.OnBusyEvents([&](const ui::BusyProgress*) {
    inStatement = f.QueryClauseFailed;  // cleared once the statement has opened
    return ++ticks == 1;
  });
  // Taken after the box and the clause were changed, so the comparison expects these unapplied
  // edits to remain in the menu.
  const std::vector<std::string> beforeApply = WindowState(f);
  f.Command23_Click();
  // Just one call: nothing went on working after the cancel.
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(inStatement);
  EXPECT_EQ(WindowState(f), beforeApply);
  // The flag was set while the statement ran, so a cancel has to clear it as well, or the clause
  // would be held to have failed.
  EXPECT_FALSE(f.QueryClauseFailed);
  EXPECT_EQ(s.state().HistSearchOffset, 7);

  f.Command8_Click();
  const std::vector<std::string> beforeSort = WindowState(f);
  // The counter starts again so that the sort's first call is the one that cancels.
  ticks = 0;
  f.Combo1.SetText("BY TASK #");
  EXPECT_EQ(ticks, 1);
  // The snapshot includes the combo's text, so the choice itself must go back to the previous
  // sort, in step with SortClause below.
  EXPECT_EQ(WindowState(f), beforeSort);
  EXPECT_EQ(f.SortClause, history::kDefaultSortClause);
  EXPECT_TRUE(s.driver.MsgBoxes().empty());

  // Let run, the same Apply lists what it asks for.
  s.driver.OnBusyEvents(nullptr);
  f.cmdShowFilterOptions_Click();
  f.Command23_Click();
  EXPECT_FALSE(f.Picture14.Visible());
  // Only the unticked box takes effect: 000102 is gone and the count of skipped orders is 0, while
  // the typed clause keeps the other two.
  EXPECT_EQ(Listed(f), (std::vector<std::string>{"000104", "000101"}));
  EXPECT_EQ(f.Label50.Caption(), "0");
  EXPECT_EQ(s.state().HistSearchOffset, 0);
}

TEST(HistoryViewerList, EachSortOrdersAndWritesItsRows) {
  HistorySite s;
  ViewerTestAddOrders(s.site);
  frmSelWO& f = s.OpenViewer();
  s.state().HistSelItemType = "EQUIPMENT";
  struct Case {
    const char* sort;
    std::vector<std::string> rows;
  };
  // In the order of the combo's entries, which the loop relies on. Apart from the sorts by number
  // and by description, a row shows its sort value between the two, as stored: "abc" minutes stay
  // "abc". An empty project is the exception, shown as "(N/A)" yet sorted ahead of ALPHA.
  const Case cases[] = {
      {"BY WORK ORDER #", {"000104 : CHECK 100*", "000102 : FIX LEAK", "000101 : PUMP SERVICE"}},
      {"BY TASK #",
       {"000102 : N/A - FIX LEAK", "000104 : T1 - CHECK 100*", "000101 : T1 - PUMP SERVICE"}},
      {"BY ROUTINE #",
       {"000102 : N/A - FIX LEAK", "000104 : R1 - CHECK 100*", "000101 : R1 - PUMP SERVICE"}},
      {"BY TASK DESCRIPTION",
       {"000104 : CHECK 100*", "000102 : FIX LEAK", "000101 : PUMP SERVICE"}},
      {"BY DOWNTIME",
       {"000104 : 45 - CHECK 100*", "000101 : 30 - PUMP SERVICE", "000102 :  - FIX LEAK"}},
      {"BY TIME WORKED",
       {"000101 : 90 - PUMP SERVICE", "000104 : abc - CHECK 100*", "000102 :  - FIX LEAK"}},
      // An empty closing date sorts last and shows as stored.
      {"BY DATE CLOSED",
       {"000101 : 03/04/2024 - PUMP SERVICE", "000102 : 02/10/2024 - FIX LEAK",
        "000104 :  - CHECK 100*"}},
      {"BY TASK TYPE",
       {"000102 : CM - FIX LEAK", "000104 : PM - CHECK 100*", "000101 : PM - PUMP SERVICE"}},
      {"BY PRIORITY",
       {"000101 : 1 - PUMP SERVICE", "000102 : 2 - FIX LEAK", "000104 : 3 - CHECK 100*"}},
      {"BY PROJECT",
       {"000102 : (N/A) - FIX LEAK", "000101 : (N/A) - PUMP SERVICE",
        "000104 : ALPHA - CHECK 100*"}},
      {"BY ITEM",
       {"000104 : PUMP-1 - CHECK 100*", "000101 : PUMP-1 - PUMP SERVICE",
        "000102 : PUMP-2 - FIX LEAK"}},
  };
  // An assertion that stops the test, because the loop uses one index for both the combo and the
  // cases.
  ASSERT_EQ(f.Combo1.ListCount(), 11);
  for (int i = 0; i < 11; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.sort);
    EXPECT_EQ(f.Combo1.List(i), c.sort);
    f.Combo1.SetText(c.sort);  // the Click of a choice
    EXPECT_EQ(Rows(f), c.rows);
    // A new sort selects the first row again, whichever order now stands there.
    EXPECT_EQ(f.List1.ListIndex(), 0);
    EXPECT_TRUE(f.List1.Visible());
  }
}

TEST(HistoryViewerLoad, SizeItemTypeByOpeningAndBoxes) {
  // Mode 1 opens with EQUIPMENT whatever type was left over, unless the type came by a link. Modes
  // 2 and 3 take the type last picked, so in the last case INVENTORY replaces EQUIPMENT.
  struct Case {
    long mode;
    const char* preset;  // HistSelItemType before the load
    bool byLink;
    const char* selType;
    const char* itemType;  // after the load
  };
  const Case cases[] = {
      {1, "", false, "T1", "EQUIPMENT"},                 // report [01], task, routine, cost centre
      {1, "CONTACT", false, "R1", "EQUIPMENT"},          // a type left from an earlier opening
      {1, "INVENTORY", true, "INVENTORY", "INVENTORY"},  // an item link keeps its type
      {2, "", false, "CONTACT", "CONTACT"},              // reports [02] and [03]: the picked type
      {3, "EQUIPMENT", false, "INVENTORY", "INVENTORY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + " " + c.selType);
    HistorySite s;
    // The state and the picked type must be in place before the form is first asked for, since
    // that request loads it and loading reads them.
    s.state().HistViewMode = c.mode;
    s.state().HistSelItemType = c.preset;
    s.state().HistItemTypeByLink = c.byLink;
    s.p().Get<core::Pickers>().SelType = c.selType;
    frmSelWO& f = s.p().Form<frmSelWO>();
    EXPECT_EQ(s.state().HistSelItemType, c.itemType);
    EXPECT_EQ(f.lblFilter.Caption(), std::string("ITEM TYPE FILTER ACTIVE: ") + c.itemType);
    EXPECT_EQ(f.lblItemType.ForeColor(), kRed);
    EXPECT_TRUE(f.cmdItem.Enabled());
    EXPECT_EQ(f.Combo1.Text(), "BY WORK ORDER #");
    EXPECT_EQ(f.SortClause, "order by WONum Desc");
    EXPECT_EQ(f.Check1.Value(), 1);
    EXPECT_EQ(f.Check2.Value(), 1);
    EXPECT_FALSE(f.Check3.Enabled());
  }

  // Sized from the main window less 600 twips, within the viewer's bounds.
  HistorySite s;
  s.p().Get<core::Settings>().AutoSizeForms = true;
  frmMain& m = s.p().Form<frmMain>();
  // Less 600 this is 19400 by 11400. The width is cut to its upper bound of 18500, while the
  // height fits and is kept.
  m.Move(0, 0, 20000, 12000);
  s.state().HistViewMode = 1;
  frmSelWO& big = s.p().Form<frmSelWO>();
  EXPECT_EQ(big.Width(), 18500);
  EXPECT_EQ(big.Height(), 11400);
  // Without unloading, the next request would return the window already sized, and the second size
  // would not be tried.
  ui::Unload(big);
  // Less 600 this is 11400 by 7400, both below the lower bounds, so the window takes its smallest
  // size of 13755 by 9015.
  m.Move(0, 0, 12000, 8000);
  frmSelWO& small = s.p().Form<frmSelWO>();
  EXPECT_EQ(small.Width(), 13755);
  EXPECT_EQ(small.Height(), 9015);
}

TEST(HistoryViewerLoad, WithLargeFontsTheLogoKeepsToTheHeadingRowAboveTheDetails) {
  HistorySite s;
  // 12 twips per pixel correspond to 120 dots per inch, against the usual 15 at 96.
  s.driver.SetTwipsPerPixel(12, 12);
  frmSelWO& f = s.OpenViewer();
  // The logo is placed from the right edge, 200 twips in, and its lower edge must not reach into
  // Picture1.
  EXPECT_EQ(f.Picture6.Left(), f.Width() - f.Picture6.Width() - 200);
  EXPECT_LE(f.Picture6.Top() + f.Picture6.Height(), f.Picture1.Top());
}

TEST(HistoryViewerLoad, AFailingReadIsRetriedThenReportedAsPV147) {
  HistorySite s;
  // Without the table the read fails on each retry, so the limit of 2 set next is reached and the
  // failure reported.
  test::Exec(s.site.qwoc(), "DROP TABLE WOC");
  s.p().RetryLimit = 2;
  s.state().HistViewMode = 1;
  // Announced before the form is requested, because its first listing already runs during the
  // load.
  s.driver.ExpectMsgBox("PV147 : Retrieval Failure");
  frmSelWO& f = s.p().Form<frmSelWO>();
  // The list must not stay hidden when filling it fails.
  EXPECT_TRUE(f.List1.Visible());
  // A result of 0 from rfind at position 0 means the prompt begins with this text; the error text
  // after the bracket is left open.
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind(
                "Could not retrieve information from database.\r\n(", 0),
            0u);
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV147 : Retrieval Failure"), std::string::npos);

  // The picker's fill reports its own failure and opens empty.
  s.state().HistSelKind = "TASKTYPE";
  s.driver.ExpectMsgBox("PV394 : Retrieval Failure");
  frmSelectMany& m = s.p().Form<frmSelectMany>();
  EXPECT_EQ(m.List1.ListCount(), 0);
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV394 : Retrieval Failure"), std::string::npos);
}

}  // namespace
}  // namespace history_test
