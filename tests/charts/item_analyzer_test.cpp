// The Item Analyzer: opening with and without an item, the summary counts,
// the history snapshot, the routines grid through a stub forecast, the
// breakdowns, the histograms, values with quotes, a site without the
// equipment add-in, and a newer choice stopping a compile in progress.
#include <gtest/gtest.h>

#include "charts/frmChartPerform.h"
#include "charts/frmOpenAnalysis.h"
#include "charts/item_analyzer_data.h"
#include "charts_site.h"
#include "core/main_command_hooks.h"
#include "history/viewer_state.h"
#include "support/lookup_site.h"
#include "ui/headless_driver.h"
#include "vb/format.h"

namespace charts_test {
namespace {

using test::Add;

// Gives a date as month-first text, the form in which these rows hold due and close dates: 5 April
// 2004 becomes "04/05/2004".
std::string ItemAnalyzerTestStored(vb::Date d) {
  return vb::Format(vb::Variant(d), "mm/dd/yyyy");
}

// A charts site for analyzer tests. The add-in switch goes both to the site's construction and to
// KnowSite, so the files and what the program knows of them agree.
struct ItemSite : ChartsSite {
  explicit ItemSite(test::SiteOptions options = {}) : ChartsSite(options) {
    test::KnowSite(p(), site, options.addIns);
  }
  // Three equipment items: P-100 carries the history, P-200 is the other selectable one, and P-300
  // has a retirement date, so the item list must end up with two entries. Call it before Analyze,
  // which reads the items as it opens.
  void AddPump() {
    Add(site,
        test::Equip{.e_ID = "P-100", .e_Desc = "PUMP", .e_DateRetired = "", .e_Status = "RUNNING"});
    Add(site, test::Equip{.e_ID = "P-200", .e_Desc = "SPARE", .e_DateRetired = ""});
    Add(site, test::Equip{.e_ID = "P-300", .e_Desc = "OLD", .e_DateRetired = "01/01/2001"});
  }
  // A closed (or skipped) order of the pump.
  void AddHistory(int n, const std::string& due, const std::string& closed,
                  const char* closeType = "0", const char* proj = "0",
                  const std::string& routine = "R1") {
    // The number is padded to six digits, so 4 is stored as "000004"; the snapshot expectations
    // compare against that text with its leading blanks. The due date also serves as the
    // generation date.
    Add(site, test::WOC{.WONum = vb::Format(vb::Variant(n), "000000"),
                        .DueOn = due,
                        .RoutNum = routine,
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "P-100",
                        .WOGenDate = due,
                        .TaskDesc = "Task " + std::to_string(n),
                        .CloseType = closeType,
                        .CloseDate = closed,
                        .NWOProj = proj});
  }
  // Opens the analyzer as the main window does and runs `use` on it.
  void Analyze(const std::string& item, const std::function<void(frmChartPerform&)>& use) {
    // The hook returns with the window still loaded, which is why it can be fetched and examined
    // afterwards. `use` must leave it loaded, as it is unloaded here. A failed ASSERT leaves only
    // this helper, so the calling test carries on.
    p().Get<core::MainCommandHooks>().showItemAnalyzer("EQUIPMENT", item);
    frmChartPerform* f = p().IfLoaded<frmChartPerform>();
    ASSERT_NE(f, nullptr);
    use(*f);
    ui::Unload(*f);
  }
};

// Reads one grid column from top to bottom. Row 0 holds the headings and is skipped, so a grid
// without data gives an empty list.
std::vector<std::string> Column(const ui::FlexGrid& g, long c) {
  std::vector<std::string> out;
  for (long r = 1; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, c));
  return out;
}

TEST(ItemAnalyzer, OpeningWithAndWithoutAnItem) {
  ItemSite s;
  s.AddPump();
  // No order selected in the main window: an empty analyzer, no message.
  s.Analyze("--- : ---", [](frmChartPerform& f) {
    EXPECT_EQ(f.Combo1.Text(), "EQUIPMENT");
    EXPECT_EQ(f.Combo2.ListCount(), 2);  // the retired one is left out
    EXPECT_EQ(f.Combo2.Text(), "");
    // One row means the headings alone, with no routines under them.
    EXPECT_EQ(f.MF1.Rows(), 1);
    EXPECT_EQ(f.MF1.TextMatrix(0, 2), "Last Completed");
    EXPECT_EQ(f.Label14.Caption(), "");
  });
  // The passed text differs from the stored item in case only and must still select it. The key is
  // the part before " : ". With an item chosen the closed count reads "0", where the empty
  // analyzer above shows nothing.
  s.Analyze("p-100 : pump", [](frmChartPerform& f) {
    EXPECT_EQ(f.Combo2.Text(), "P-100 : PUMP");
    EXPECT_EQ(f.Item().key, "P-100");
    EXPECT_EQ(f.Label14.Caption(), "0");
    EXPECT_EQ(f.Label17.Caption(), "YES");
  });
  // The message appears while the window opens, so its expectation has to be queued before Analyze
  // is called.
  s.driver.ExpectMsgBox("The passed item (P-900) does not exist in the ITEM listing.");
  s.Analyze("P-900 : GONE", [](frmChartPerform&) {});
  EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Missing Item");
  // A multiple-item text names no single item; no message box is expected for it, unlike the
  // unknown P-900.
  s.Analyze("MULTIPLE ITEM TASK : 3 ITEMS", [](frmChartPerform&) {});
  // From the history search the analyzer is modal, its item compiled.
  bool shown = false;
  // A modal show does not return until the window is unloaded, so the checks must be registered
  // beforehand and the handler must unload the window itself. The flag proves that the handler
  // ran.
  s.driver.OnModalOnce<frmChartPerform>([&](frmChartPerform& f) {
    shown = true;
    EXPECT_EQ(f.Label17.Caption(), "YES");
    ui::Unload(f);
  });
  s.p().Get<history::ViewerHooks>().showItemAnalyzer("EQUIPMENT", "P-100 : PUMP");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
}

// Deltas -2, 0, 3 and 9 with variance 5, and a project request that only
// "Project Requests Only" shows.
TEST(ItemAnalyzer, SummaryAndSnapshot) {
  ItemSite s;
  s.AddPump();
  s.p().Get<core::Settings>().OnTimeVar = 5;
  s.p().Get<core::Settings>().ProjReqOn = true;
  s.AddHistory(1, "03/10/2005", "03/08/2005");
  s.AddHistory(2, "03/10/2005", "03/10/2005");
  s.AddHistory(3, "03/10/2005", "03/13/2005", "1");
  s.AddHistory(4, "03/10/2005", "03/19/2005");
  s.AddHistory(5, "03/10/2005", "03/11/2005", "0", "1", "N/A");
  Add(s.site, test::rTasks{.RoutNum = "R1",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-100",
                           .RoutSuspend = "0",
                           .TaskNum = "T1",
                           .TimesGen = "4",
                           .RProj = "0"});
  // R7 has no task row of its own for the pump and reaches it only through the multi-item table.
  // Together with R1 it makes the routine count of 2 checked below.
  Add(s.site,
      test::rMultiItem{.miRoutNum = "R7", .miRoutType = "EQUIPMENT", .miRoutItem = "P-100"});
  Add(s.site, test::OpenWO{.WONum = "000009",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-100",
                           .TSActive = "Y",
                           .NWOProj = "0"});
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& f) {
    EXPECT_EQ(f.Label7.Caption(),
              "Work Order History Snapshot: (Last 30 Work Orders - On-Time Variance +5 Days)");
    // The rows read from the latest closing, 03/19, back to 03/08. Order 3, with close type 1, is
    // listed like the others; the project request is not.
    EXPECT_EQ(Column(f.MF2, 0),
              (Strings{"     000004", "     000003", "     000002", "     000001"}));
    // The variance is the close date less the due date in days: 03/19 less 03/10 is +9. Late days
    // carry a plus sign and zero carries none.
    EXPECT_EQ(Column(f.MF2, 5), (Strings{"+9", "+3", "0", "-2"}));
    EXPECT_EQ(Column(f.MF2, 4), (Strings{"03/19/2005", "03/13/2005", "03/10/2005", "03/08/2005"}));
    // Two of the four variances, -2 and 0, are not past the due date, which gives 50.0%. Allowing
    // five days adds the +3, so three of four give 75.0%.
    EXPECT_EQ(f.Label24.Caption(), "50.0%");
    EXPECT_EQ(f.Label25.Caption(), "75.0%");
    EXPECT_EQ(f.Label26.Caption(), "25.0%");
    // Orders 1, 2 and 4 count as closed. Order 3 has close type 1 and order 5 is a project
    // request, so neither is counted.
    EXPECT_EQ(f.Label14.Caption(), "3");
    EXPECT_EQ(f.Label20.Caption(), "1");
    EXPECT_EQ(f.Label13.Caption(), "1");
    EXPECT_EQ(f.Label12.Caption(), "YES");
    EXPECT_EQ(f.Label18.Caption(), "2");

    ui::testing::Click(f.Option6);
    EXPECT_EQ(Column(f.MF2, 1), Strings{"      Task 5"});
    EXPECT_EQ(f.Label14.Caption(), "1");
    EXPECT_EQ(f.Label13.Caption(), "0");
    EXPECT_EQ(f.Label12.Caption(), "YES");  // timespans whatever the kind
    EXPECT_EQ(f.Label18.Caption(), "1");    // the multi-item line whatever the kind
  });
}

// Values go in as they are: a contact with a quote and an ampersand; with
// no equipment add-in "Operational?" is N/A without a read.
TEST(ItemAnalyzerReads, QuotedValuesAndNoEquipmentAddIn) {
  ItemSite s(test::SiteOptions{.addIns = false});
  Add(s.site, test::WOC{.WONum = "000001",
                        .RoutNum = "N/A",
                        .RoutType = "CONTACT",
                        .RoutItem = "O'BRIEN & SONS",
                        .CloseType = "0",
                        .CloseDate = "03/10/2005",
                        .FailCode = "LEAK",
                        .NWOProj = "0"});
  // The apostrophe would end a quoted SQL literal early, so the same item is put through each
  // reader in turn: counts, snapshot, histograms and breakdown.
  const charts::ItemRef item{"CONTACT", "O'BRIEN & SONS", charts::ItemKind::kWorkOrders};
  EXPECT_EQ(charts::ReadItemCounts(s.p(), item).closed, "1");
  EXPECT_EQ(charts::ReadSnapshot(s.p(), item).size(), 1u);
  EXPECT_EQ(charts::ReadHistograms(s.p(), item).size(), 1u);
  EXPECT_EQ(charts::ReadBreakdown(s.p(), item, charts::Breakdown::kFailureMode),
            (std::vector<Strings>{{"LEAK", "1", "100.00%"}}));
  EXPECT_EQ(charts::ReadOperational(s.p(), item).value, "N/A");
  // Without the add-in the equipment list comes back empty instead of failing.
  EXPECT_EQ(charts::ReadItemList(s.p(), "EQUIPMENT"), Strings{});
}

// Routines: the forecast's three answers and a date, a suspended routine
// left out, open orders past due and to come, no open order.
TEST(ItemAnalyzer, RoutinesThroughAStubForecast) {
  ItemSite s;
  s.AddPump();
  // Due dates are set relative to today because the cell colours depend on it: yesterday is past
  // due, three days ahead is still to come.
  const vb::Date today = vb::Today();
  struct R {
    const char* num;
    const char* suspend;
    const char* casc;
    const char* meter;
  };
  // Each routine differs in one respect: R2 cascades from R9, R3 runs on a meter, R5 is suspended.
  // R1, R4 and R6 are plain and differ only in the forecast they are given.
  for (const R& r : {R{"R1", "0", "", ""}, R{"R2", "0", "R9", ""}, R{"R3", "0", "", "HOURS"},
                     R{"R4", "0", "", ""}, R{"R5", "1", "", ""}, R{"R6", "0", "", ""}}) {
    Add(s.site, test::rTasks{.RoutNum = r.num,
                             .RoutType = "EQUIPMENT",
                             .RoutItem = "P-100",
                             .RoutSuspend = r.suspend,
                             .metType = r.meter,
                             .TaskNum = "T1",
                             .TimesGen = "3",
                             .CascRoutine = r.casc,
                             .RProj = "0"});
  }
  Add(s.site, test::qTasks{.TaskNum = "T1", .TaskDesc = "Lubricate"});
  Add(s.site, test::OpenWO{.WONum = "000010",
                           .DueOn = ItemAnalyzerTestStored(vb::Date{today.serial - 1}),
                           .RoutNum = "R1",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-100",
                           .NWOProj = "0"});
  Add(s.site, test::OpenWO{.WONum = "000011",
                           .DueOn = ItemAnalyzerTestStored(vb::Date{today.serial + 3}),
                           .RoutNum = "R2",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-100",
                           .NWOProj = "0"});
  // R1 closes once two days late and once a day early. The third order has close type 1, so it
  // counts as history but not as a completion: "Last Completed" stays at 04/09/2005, not
  // 05/09/2005.
  s.AddHistory(1, "03/10/2005", "03/12/2005", "0", "0", "R1");
  s.AddHistory(2, "04/10/2005", "04/09/2005", "0", "0", "R1");
  s.AddHistory(3, "05/10/2005", "05/09/2005", "1", "0", "R1");
  s.p().Get<core::Settings>().OnTimeSample = 10;
  std::vector<std::string> asked;
  // The stub returns one answer for each routine, in the order asked. "X" is shown as Unknown and
  // a date as it stands. "*" becomes ">365 Days", unless the routine cascades or is meter-based,
  // when that reason is shown instead.
  s.p().Get<charts::ItemAnalyzerForecast>().nextDues = [&](core::Program&, const Strings& rs) {
    Strings answers;
    for (const std::string& r : rs) {
      asked.push_back(r);
      answers.push_back(r == "R1" ? "X" : r == "R6" ? "12/01/2030" : "*");
    }
    return answers;
  };
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& f) {
    EXPECT_EQ(Column(f.MF1, 0), (Strings{"R1", "R2", "R3", "R4", "R6"}));
    EXPECT_EQ(Column(f.MF1, 2),
              (Strings{"04/09/2005", "No History", "No History", "No History", "No History"}));
    EXPECT_EQ(Column(f.MF1, 3), (Strings{ItemAnalyzerTestStored(vb::Date{today.serial - 1}),
                                         ItemAnalyzerTestStored(vb::Date{today.serial + 3}),
                                         "No Open WO's", "No Open WO's", "No Open WO's"}));
    EXPECT_EQ(Column(f.MF1, 4),
              (Strings{"Unknown", "Casc:R9", "Meter-based", ">365 Days", "12/01/2030"}));
    // The colour properties belong to the current cell, so row and column are set before each
    // read. Column 3 stays current when the row moves to 2.
    f.MF1.SetRow(1);
    f.MF1.SetCol(3);
    EXPECT_EQ(f.MF1.CellBackColor(), ui::RGB(255, 0, 0));
    f.MF1.SetRow(2);
    EXPECT_EQ(f.MF1.CellBackColor(), ui::RGB(255, 255, 0));
    f.MF1.SetCol(4);
    EXPECT_EQ(f.MF1.CellForeColor(), ui::RGB(0, 0, 200));

    // With metrics: generated / in history, the on-time figure, the share.
    ui::testing::Click(f.Check1);
    EXPECT_EQ(f.MF1.TextMatrix(0, 2), "# Gen / In Hist");
    EXPECT_EQ(Column(f.MF1, 2), (Strings{"3 / 3", "3 / 0", "3 / 0", "3 / 0", "3 / 0"}));
    // R1 has one of its two completed orders on time, hence 50%; the order with close type 1 is
    // left out, though it is among the 3 in history. Routines with no history show 0% and do not
    // fail on a division by zero.
    EXPECT_EQ(Column(f.MF1, 3), (Strings{"50%", "0%", "0%", "0%", "0%"}));
    EXPECT_EQ(Column(f.MF1, 4), (Strings{"100.00%", "0.00%", "0.00%", "0.00%", "0.00%"}));
  });
  // The suspended R5 is never sent to the forecast. Each other routine appears once, so switching
  // to the metrics did not ask again.
  EXPECT_EQ(asked, (Strings{"R1", "R2", "R3", "R4", "R6"}));
}

// One grid shows one breakdown at a time: it opens with the work logged by account, and the option
// buttons replace its rows with the failure modes or the closers.
TEST(ItemAnalyzer, Breakdowns) {
  ItemSite s;
  s.AddPump();
  // Percentages are taken over the orders that have a code: LEAK is 3 of 4, 75.00%, and WEAR 1 of
  // 4. The order with a null code still gets its "(None)" row, at 0.00%.
  const test::Cell codes[] = {"LEAK", "LEAK", "LEAK", "WEAR", std::nullopt};
  for (int i = 0; i < 5; ++i) {
    Add(s.site, test::WOC{.WONum = vb::Format(vb::Variant(i + 1), "000000"),
                          .RoutNum = "R1",
                          .RoutType = "EQUIPMENT",
                          .RoutItem = "P-100",
                          .CloseType = "0",
                          .CloseDate = "03/10/2005",
                          .ClosedBy = "Dee",
                          .FailCode = codes[i],
                          .NWOProj = "0"});
  }
  Add(s.site, test::EMPS{.EmpNo = "1001", .EmpName = "Dee Smith"});
  // Account 1001 has an employee record and appears by name, with 2 x 30 = 60 minutes. 2002 has
  // none and appears as "*(2002)", and SYSTEM gets no row. The downtime "x" is not a number and
  // adds up to 0.
  for (const char* account : {"1001", "1001", "2002", "SYSTEM"}) {
    Add(s.site,
        test::cAudit{.WONum = "000001", .AccountID = account, .CmpMin = "30", .Downtime = "x"});
  }
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& f) {
    EXPECT_EQ(Column(f.MF3, 0), (Strings{"Dee Smith", "*(2002)"}));
    EXPECT_EQ(Column(f.MF3, 1), (Strings{"2", "1"}));
    EXPECT_EQ(Column(f.MF3, 2), (Strings{"60", "30"}));
    EXPECT_EQ(Column(f.MF3, 3), (Strings{"0", "0"}));
    ui::testing::Click(f.Option2);
    EXPECT_EQ(Column(f.MF3, 0), (Strings{"LEAK", "WEAR", "(None)"}));
    EXPECT_EQ(Column(f.MF3, 2), (Strings{"75.00%", "25.00%", "0.00%"}));
    ui::testing::Click(f.Option4);
    EXPECT_EQ(Column(f.MF3, 0), Strings{"Dee"});
    EXPECT_EQ(Column(f.MF3, 2), Strings{"100.00%"});
  });
}

// Fifteen months of closings: the latest twelve, oldest first; one chart
// enlarged and put back.
TEST(ItemAnalyzer, Histograms) {
  ItemSite s;
  s.AddPump();
  // The month number carries into the next year: m = 13 gives January 2005. The minutes worked
  // equal m, so a plotted value tells which month it came from.
  for (int m = 1; m <= 15; ++m) {
    const std::string closed =
        ItemAnalyzerTestStored(vb::DateSerial(2004 + (m - 1) / 12, (m - 1) % 12 + 1, 5));
    Add(s.site, test::WOC{.WONum = vb::Format(vb::Variant(m), "000000"),
                          .RoutNum = "R1",
                          .RoutType = "EQUIPMENT",
                          .RoutItem = "P-100",
                          .CmpMin = std::to_string(m),
                          .CloseType = "0",
                          .CloseDate = closed,
                          .NWOProj = "0"});
  }
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& f) {
    // Months 4 to 15 remain of the fifteen, April 2004 to March 2005. The last row of the time
    // chart is therefore 15, the minutes stored for m = 15.
    ASSERT_EQ(f.cht2.RowCount(), 12);
    EXPECT_EQ(f.cht2.RowLabelAt(1), "2004-04");
    EXPECT_EQ(f.cht2.RowLabelAt(12), "2005-03");
    EXPECT_EQ(f.cht2.Value(12, 1), 15);
    EXPECT_EQ(f.cht1.Value(12, 1), 0);
    EXPECT_EQ(f.CHT3.Value(1, 1), 1);

    // Enlarging gives the chart a title, hides its neighbour and shows the button that leads back.
    // The button must undo all of it, including the left positions 2040 and 7680.
    ui::testing::Click(f.Label27);
    EXPECT_EQ(f.cht2.TitleText(), "Time Worked Histogram");
    EXPECT_FALSE(f.cht1.Visible());
    EXPECT_TRUE(f.Command1.Visible());
    EXPECT_EQ(f.picLg.Left(), 0);
    ui::testing::Click(f.Command1);
    EXPECT_EQ(f.cht2.TitleText(), "");
    EXPECT_TRUE(f.cht1.Visible());
    EXPECT_FALSE(f.Command1.Visible());
    EXPECT_EQ(f.cht2.Left(), 2040);
    EXPECT_EQ(f.picLg.Left(), 7680);
  });
}

// The analyzer and the chart catalogue each keep their own kind: project
// requests only in the analyzer, work orders only in the catalogue's
// workload analysis, both open at once.
TEST(ItemAnalyzer, BesideTheCatalogueEachKeepsItsOwnKind) {
  ItemSite s;
  s.AddPump();
  s.p().Get<core::Settings>().ProjReqOn = true;
  const std::string today = ItemAnalyzerTestStored(vb::Today());
  s.AddHistory(1, today, today, "0", "0");
  s.AddHistory(2, today, today, "0", "1");
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& a) {
    ui::testing::Click(a.Option6);
    EXPECT_EQ(Column(a.MF2, 0), Strings{"     000002"});
    std::string created;
    // The workload analysis opens modally inside Generate, so its figure is copied out by a
    // handler registered first, and unloading the window lets Generate return.
    s.driver.OnModalOnce<frmOpenAnalysis>([&](frmOpenAnalysis& w) {
      created = w.Label8.Caption();
      ui::Unload(w);
    });
    s.WithCharts([&](frmCharts& f) { s.Generate(f, 54); });
    // One order counts here although the analyzer is set to project requests. Its own count is
    // still 1 afterwards, and 2 once Option7 takes in both kinds.
    EXPECT_EQ(created, "1");
    EXPECT_EQ(a.Label14.Caption(), "1");
    ui::testing::Click(a.Option7);
    EXPECT_EQ(a.Label14.Caption(), "2");
  });
}

// Choosing another item while the forecasts run: the older compile stops
// at once and the grid shows the newer item's routines only.
TEST(ItemAnalyzer, ANewerChoiceStopsTheCompileInProgress) {
  ItemSite s;
  s.AddPump();
  for (const char* r : {"R1", "R2"})
    Add(s.site, test::rTasks{.RoutNum = r,
                             .RoutType = "EQUIPMENT",
                             .RoutItem = "P-100",
                             .RoutSuspend = "0",
                             .TaskNum = "T1",
                             .RProj = "0"});
  Add(s.site, test::rTasks{.RoutNum = "R8",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-200",
                           .RoutSuspend = "0",
                           .TaskNum = "T1",
                           .RProj = "0"});
  Add(s.site, test::qTasks{.TaskNum = "T1", .TaskDesc = "Lubricate"});
  std::vector<std::string> asked;
  // Records the routines asked for, so the test can tell how far the first compile came before the
  // switch.
  s.p().Get<charts::ItemAnalyzerForecast>().nextDues = [&](core::Program&, const Strings& rs) {
    asked.insert(asked.end(), rs.begin(), rs.end());
    return Strings(rs.size(), "01/01/2030");
  };
  bool switched = false;
  // Runs whenever the program yields to pending events. It waits until the pump is selected and a
  // forecast has been asked for, so the switch falls inside the compile. The flag is set before
  // Pick, because choosing an item starts another compile that may yield and enter this handler
  // again.
  s.driver.OnDoEvents([&] {
    frmChartPerform* f = s.p().IfLoaded<frmChartPerform>();
    if (switched || !f || f->Combo2.Text() != "P-100 : PUMP" || asked.empty()) return;
    switched = true;
    ui::testing::Pick(f->Combo2, "P-200 : SPARE");
  });
  s.Analyze("P-100 : PUMP", [&](frmChartPerform& f) {
    EXPECT_TRUE(switched);
    // Only the newer item's routine is listed: no row of the stopped compile for R1 or R2 was
    // added after it.
    EXPECT_EQ(Column(f.MF1, 0), Strings{"R8"});
    EXPECT_EQ(Column(f.MF1, 4), Strings{"01/01/2030"});
    EXPECT_FALSE(f.Label8.Visible());
  });
  // R1 and R2 had both been asked for before the switch. Neither is asked for again, so the older
  // compile does not resume.
  EXPECT_EQ(asked, (Strings{"R1", "R2", "R8"}));
  // The handler refers to local variables that are destroyed before the site, so it is removed
  // while they still exist.
  s.driver.OnDoEvents(nullptr);
}

}  // namespace
}  // namespace charts_test
