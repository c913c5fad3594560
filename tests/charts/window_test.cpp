// The Performance Charts window: the catalogue, opening, the options and
// the project-request condition they make, what a line that is no chart
// does, code 54, the description, the asterisk, the option colours, a
// bar's grid row, the grid on a narrow window, and the opener's guards and
// sizes.
#include <gtest/gtest.h>

#include <set>

#include "charts/chart_defs.h"
#include "charts/install.h"
#include "charts_site.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/shared.h"
#include "vb/strings.h"

namespace charts_test {
namespace {

using test::Add;

TEST(ChartCatalogue, SixtySevenLinesWithTheirCodesBehindTheDotAtCharacter77) {
  const Strings& lines = charts::CatalogueLines();
  ASSERT_EQ(lines.size(), 67u);
  // A multiset, so that a code standing on two lines shows as a difference; a set would hide it.
  std::multiset<long> codes;
  int headings = 0, blanks = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Positions count from 1: the text fills 1 to 76, the dot stands at 77 and the code runs from
    // 78 to the end of the line.
    EXPECT_EQ(vb::Mid(line, 77, 1), "\u00B7");
    const std::string code = charts::CodeText(line);
    EXPECT_EQ(vb::Mid(line, 78), code);
    // Headings and spacer lines both carry code 0; the text before the dot tells them apart.
    if (code == "0" && vb::Trim(vb::Left(line, 76)).empty()) {
      ++blanks;
    } else if (code == "0") {
      ++headings;
      // Positions 60 to 76: the dashes of a heading run on to 66, and ten blanks follow up to the
      // dot.
      EXPECT_EQ(vb::Mid(line, 60, 17), "-------          ");
    } else {
      EXPECT_EQ(vb::Left(line, 2), "  ");
      codes.insert(charts::ChartCode(code));
    }
  }
  // 67 lines less 8 headings and 7 blanks leave 52 charts, which agrees with the codes 2 to 54
  // without 4.
  EXPECT_EQ(headings, 8);
  EXPECT_EQ(blanks, 7);
  std::multiset<long> expected;
  for (long c = 2; c <= 54; ++c)
    if (c != 4) expected.insert(c);
  EXPECT_EQ(codes, expected);
  // The words and their blank take 20 characters, so 46 dashes fill the heading up to position 66.
  EXPECT_EQ(vb::Trim(vb::Left(lines[0], 76)), "WORK ORDER CLOSURES " + std::string(66 - 20, '-'));
  EXPECT_EQ(vb::RTrim(vb::Left(lines[1], 76)), "  Closed work orders by month.");
  EXPECT_EQ(vb::RTrim(vb::Left(lines[43], 76)), "PEFORMANCE " + std::string(55, '-'));
  EXPECT_EQ(charts::ChartCode("x"), 0);
}

TEST(ChartWindow, OpeningDrawsClosedWorkOrdersByMonthAtOnce) {
  ChartsSite s;
  // Three months against a limit of two bars: the newest come first and 2024/01 drops out. The
  // limit must be set before the window opens, because opening already draws the chart.
  s.p().Get<core::Settings>().ChartMaxBars = 2;
  for (const char* month : {"01", "02", "03"})
    Add(s.site, test::WOC{.WONum = std::string("0001") + month,
                          .CloseType = "0",
                          .CloseDate = std::string(month) + "/05/2024",
                          .NWOProj = "0"});
  s.WithCharts([&](frmCharts& f) {
    EXPECT_EQ(f.Caption(), "Performance Charts");
    EXPECT_EQ(f.List1.ListCount(), 67);
    EXPECT_EQ(f.Label51.Caption(), "67");
    // Index 1 is the second line of the list, after the heading, and it holds code 2; list index
    // and chart code are different numbers.
    EXPECT_EQ(f.List1.ListIndex(), 1);
    EXPECT_EQ(f.txtCNT.Text(), "2");
    EXPECT_EQ(f.Label3.Caption(), charts::ChartDescription(2));
    EXPECT_EQ(GridRows(f), (Strings{"2024/03|1", "2024/02|1"}));
    EXPECT_EQ(Shown(f), "bar");
    EXPECT_FALSE(f.picWait.Visible());
    EXPECT_EQ(f.MousePointer(), ui::vbDefault);
    EXPECT_TRUE(f.cmdClip.Enabled());
    EXPECT_TRUE(f.Command3.Enabled());
    EXPECT_EQ(f.Height(), 9600);
  });
}

// Check3 follows the preference to combine work orders and project
// requests, when project requests are in use.
TEST(ChartWindow, CombineIsCheckedByThePreferenceWithProjectRequests) {
  for (int combine : {0, 1}) {
    for (bool projReqOn : {false, true}) {
      // A fresh site for each of the four combinations, so no setting carries over. The box is
      // ticked in one of them, with combine 1 and project requests on.
      ChartsSite s;
      s.p().Get<core::PrefSwitches>().CombineWOPR = combine;
      s.p().Get<core::Settings>().ProjReqOn = projReqOn;
      s.WithCharts([&](frmCharts& f) {
        EXPECT_EQ(f.Check3.Value(), combine == 1 && projReqOn ? ui::vbChecked : ui::vbUnchecked);
        EXPECT_EQ(f.Check3.Enabled(), projReqOn);
      });
    }
  }
}

// Each situation of the options and the main window's queue keeps its
// orders: each order closed by a user of its own name.
TEST(ChartWindow, TheOptionsKeepTheirOrders) {
  ChartsSite s;
  struct Order {
    const char* by;
    const char* rout;
    test::Cell proj;
  };
  // "0", Null and a blank in the project column must all count as no project, and the routine N/A
  // is what makes an order a request.
  for (const Order& o : {Order{"WO", "R1", "0"}, Order{"WO-NULL", "R2", std::nullopt},
                         Order{"WO-BLANK", "R3", " "}, Order{"REQUEST", "N/A", "0"},
                         Order{"PROJECT", "R4", "1"}, Order{"PROJECT-REQUEST", "N/A", "1"}}) {
    Add(s.site, test::WOC{.WONum = o.by,
                          .RoutNum = o.rout,
                          .CloseType = "0",
                          .CloseDate = "01/05/2024",
                          .ClosedBy = o.by,
                          .NWOProj = o.proj});
  }
  struct Case {
    bool projReqOn, combined, showWOs;
    int option;
    std::set<std::string> kept;
  };
  const std::set<std::string> all = {"WO",      "WO-NULL", "WO-BLANK",
                                     "REQUEST", "PROJECT", "PROJECT-REQUEST"};
  // With project requests off, or combined, the queue plays no part and the option alone filters,
  // so PROJECT stays under option 2. Otherwise ShowWOs first picks the four orders that are no
  // projects or the two that are; option 2 then drops the N/A routines and option 3 keeps just
  // those. On, not combined, projects shown, option 2 thus leaves PROJECT.
  const std::vector<Case> cases = {
      {false, false, true, 1, all},
      {false, false, true, 2, {"WO", "WO-NULL", "WO-BLANK", "PROJECT"}},
      {false, false, true, 3, {"REQUEST", "PROJECT-REQUEST"}},
      {true, true, true, 1, all},
      {true, true, false, 3, {"REQUEST", "PROJECT-REQUEST"}},
      {true, false, true, 1, {"WO", "WO-NULL", "WO-BLANK", "REQUEST"}},
      {true, false, true, 2, {"WO", "WO-NULL", "WO-BLANK"}},
      {true, false, true, 3, {"REQUEST"}},
      {true, false, false, 1, {"PROJECT", "PROJECT-REQUEST"}},
      {true, false, false, 2, {"PROJECT"}},
      {true, false, false, 3, {"PROJECT-REQUEST"}},
  };
  s.WithCharts([&](frmCharts& f) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "on " << c.projReqOn << " combined " << c.combined
                                      << " work orders " << c.showWOs << " option " << c.option);
      // The settings change while the same window stays open, so each Generate has to read them
      // anew instead of keeping what it found at opening.
      s.p().Get<core::Settings>().ProjReqOn = c.projReqOn;
      s.p().Get<core::QueueState>().ShowWOs = c.showWOs;
      f.Check3.SetValue(c.combined ? ui::vbChecked : ui::vbUnchecked);
      ui::OptionButton* options[] = {&f.Option1, &f.Option2, &f.Option3};
      ui::testing::Click(*options[c.option - 1]);
      s.Generate(f, 5);
      std::set<std::string> kept;
      // The rows of this chart read "user|count", and the part before the bar is the order's name.
      for (const std::string& row : GridRows(f)) kept.insert(row.substr(0, row.find('|')));
      EXPECT_EQ(kept, c.kept);
      EXPECT_EQ(f.Check3.Enabled(), c.projReqOn);
    }
  });
}

TEST(ChartWindow, TheChosenOptionIsBlackAndTheOthersLightGrey) {
  ChartsSite s;
  s.WithCharts([&](frmCharts& f) {
    ui::testing::Click(f.Option3);
    EXPECT_EQ(f.Option3.BackColor(), ui::RGB(0, 0, 0));
    EXPECT_EQ(f.Option3.ForeColor(), ui::RGB(255, 255, 255));
    for (ui::OptionButton* o : {&f.Option1, &f.Option2}) {
      EXPECT_EQ(o->BackColor(), ui::RGB(224, 224, 224));
      EXPECT_EQ(o->ForeColor(), ui::RGB(0, 0, 0));
    }
  });
}

// A heading or a blank line generates nothing: the chart shown stays;
// code 54 opens the workload analysis with the options' condition.
TEST(ChartWindow, LinesWithoutAChartLeaveTheChartAndCode54OpensTheAnalysis) {
  ChartsSite s;
  Add(s.site, test::WOC{.WONum = "000001",
                        .RoutNum = "N/A",
                        .CloseType = "0",
                        .CloseDate = "01/05/2024",
                        .NWOProj = "0"});
  int analyses = 0;
  std::string condition;
  // A recorder stands in for the analysis window: it counts the calls and keeps the text of the
  // condition for the checks below.
  s.p().Get<charts::ChartHooks>().showOpenAnalysis = [&](const jet::Where& w) {
    ++analyses;
    condition = w.Conditions();
  };
  s.WithCharts([&](frmCharts& f) {
    const Strings before = GridRows(f);
    for (int line : {0, 12}) {
      f.List1.SetListIndex(line);
      EXPECT_EQ(f.Label3.Caption(), "");
      ui::testing::Click(f.cmdRun);
      EXPECT_EQ(GridRows(f), before);
      EXPECT_EQ(Shown(f), "bar");
    }
    EXPECT_EQ(analyses, 0);
    // Option2 would filter out the single N/A order, so the unchanged grid below also shows that
    // code 54 does not redraw the chart.
    ui::testing::Click(f.Option2);
    s.Generate(f, 54);
    EXPECT_EQ(f.Label3.Caption(),
              "WORKLOAD PERFORMANCE ANALYSIS: Displays how well your team is handling your "
              "workload.");
    EXPECT_EQ(analyses, 1);
    // The text holds a placeholder; the value compared with is not part of it.
    EXPECT_EQ(condition, "ROUTNUM <> ?");
    EXPECT_EQ(GridRows(f), before);
  });
}

TEST(ChartWindow, DoubleClickAndEnterInTheCatalogueGenerate) {
  ChartsSite s;
  // The opening chart does not count an order with CloseType "1", so the window starts empty and
  // the rows seen later come from the double click and from Enter.
  Add(s.site, test::WOC{.WONum = "000001",
                        .CloseType = "1",
                        .CloseDate = "01/05/2024",
                        .ClosedBy = "ANNA",
                        .NWOProj = "0"});
  s.WithCharts([&](frmCharts& f) {
    EXPECT_EQ(Shown(f), "none");  // no closed order
    EXPECT_FALSE(f.mg1.Visible());
    EXPECT_FALSE(f.cmdClip.Enabled());
    EXPECT_FALSE(f.Command3.Enabled());
    f.List1.SetListIndex(65);  // skipped work orders by month
    ui::testing::DblClick(f.List1);
    EXPECT_EQ(GridRows(f), Strings{"2024/01|1"});
    // A different line from the one before, so that the rows left by the double click cannot pass
    // for the result of Enter.
    ui::testing::Pick(f.List1, 66);  // skipped work orders by user
    ui::testing::PressKey(f.List1, ui::vbKeyReturn);
    EXPECT_EQ(GridRows(f), Strings{"ANNA|1"});
  });
}

TEST(ChartWindow, TheAsteriskAndTheDescriptionExplainThemselves) {
  ChartsSite s;
  s.WithCharts([&](frmCharts& f) {
    s.driver.ExpectMsgBox(
        "Reports that are suffixed with an asterisk (*) indicate reports that are not limited by "
        "the TOP N value; all results are displayed.");
    ui::testing::Click(f.Picture8);
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Information");
    EXPECT_EQ(s.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation);

    f.List1.SetListIndex(17);  // downtime by closing user
    EXPECT_NE(f.Label3.Caption().find("\r\n\r\nThis chart does not represent"), std::string::npos);
    std::string zoomed;
    s.driver.OnModalOnce<frmDataZoom>([&](frmDataZoom& z) {
      // The text is copied out because the zoom window is unloaded here, before the comparison.
      zoomed = z.Text1.Text();
      ui::Unload(z);
    });
    ui::testing::Click(f.Label3);
    EXPECT_EQ(zoomed, charts::ChartDescription(15));
  });
}

// A bar (or slice) marks its row of the grid yellow and brings it into view.
TEST(ChartWindow, ABarMarksItsRowOfTheGrid) {
  ChartsSite s;
  for (int i = 0; i < 40; ++i)
    Add(s.site, test::WOC{.WONum = std::to_string(100000 + i),
                          .CloseType = "0",
                          .CloseDate = "01/05/2024",
                          .ClosedBy = "USER" + std::to_string(100 + i),
                          .NWOProj = "0"});
  s.WithCharts([&](frmCharts& f) {
    // Raised to the number of users, so that the limit on results does not cut off the row marked
    // below.
    f.txtCNT.SetText("40");
    s.Generate(f, 5);
    ASSERT_EQ(f.mg1.Rows(), 40);
    // Series count from 1 and grid rows from 0, so bar 35 belongs to row 34.
    f.cht1.UserClickSeries(35);
    // The neighbours 33 and 35 catch a mark that is one row off or spreads, and row 0 one that
    // lands at the top.
    for (long r : {0L, 33L, 34L, 35L}) {
      for (long c : {0L, 1L}) {
        // CellBackColor reads the current cell, so row and column have to be set first.
        f.mg1.SetRow(r);
        f.mg1.SetCol(c);
        EXPECT_EQ(f.mg1.CellBackColor(), r == 34 ? ui::RGB(255, 255, 0) : ui::RGB(255, 255, 255))
            << r << "," << c;
      }
    }
    EXPECT_TRUE(f.mg1.RowIsVisible(34));
    EXPECT_TRUE(f.mg1.Visible());
    // A click that selects the bar as a point marks its row too.
    f.cht1.UserClickPoint(3, 1);
    f.mg1.SetRow(2);
    f.mg1.SetCol(0);
    EXPECT_EQ(f.mg1.CellBackColor(), ui::RGB(255, 255, 0));
    // The mark moves with the click: the row marked before must be white again.
    f.mg1.SetRow(34);
    EXPECT_EQ(f.mg1.CellBackColor(), ui::RGB(255, 255, 255));
  });
}

TEST(ChartWindow, TheOpenerSizesTheWindowAndStaysShutBehindTheBusyBar) {
  ChartsSite s;
  frmMain& m = s.p().Form<frmMain>();
  m.Move(0, 0, 12000, 7000);
  s.p().Get<core::Settings>().AutoSizeForms = true;
  s.WithCharts([&](frmCharts& f) {
    // The size comes from the main window, each side less 600: 12000 gives 11400, and 7000 gives
    // the 6400 that is then raised.
    EXPECT_EQ(f.Width(), 11400);
    EXPECT_EQ(f.Height(), 7600);  // 6,400 raised to the least height
    EXPECT_TRUE(f.Picture1.GetPicture() == core::LogoPicture(s.p()));
    // The layout follows the size.
    EXPECT_EQ(f.Command2.Left(), 11400 - 780);
    EXPECT_EQ(f.Command2.Top(), 7600 - 1080);
    // The buttons are placed from right to left, each from its neighbour: Command2 at 10620,
    // cmdClip at 9960 and Command3 at 9300.
    EXPECT_EQ(f.cmdClip.Left(), f.Command2.Left() - 660);
    EXPECT_EQ(f.Command3.Left(), f.cmdClip.Left() - 660);
    EXPECT_EQ(f.Picture3.Left(), 11400 - 4120);
    EXPECT_EQ(f.Picture2.Width(), 11400 - 4400);
  });
  frmWOSplash& busy = s.p().Form<frmWOSplash>();
  busy.Show();
  charts::ShowPerformanceCharts(s.p());  // no modal handler: nothing may open
  EXPECT_EQ(s.p().IfLoaded<frmCharts>(), nullptr);
}

// The grid's labels and values show whole in a window opened narrow on a
// small screen with large fonts (the values were cut to their first digit
// behind the label column), and again as designed when it is widened.
TEST(ChartWindow, TheGridShowsWholeLabelsAndValuesOnANarrowWindow) {
  ChartsSite s;
  s.driver.SetTwipsPerPixel(12, 12);
  frmMain& m = s.p().Form<frmMain>();
  // 800 by 600 pixels at 12 twips each, so the main window measures 9600 by 7200 twips and the
  // charts window opens narrow.
  m.Move(0, 0, 800 * 12, 600 * 12);
  s.p().Get<core::Settings>().AutoSizeForms = true;
  for (int i = 0; i < 12; ++i)
    Add(s.site, test::WOC{.WONum = std::to_string(100000 + i),
                          .CloseType = "0",
                          .CloseDate = i < 4 ? "01/05/2024" : "02/05/2024",
                          .NWOProj = "0"});
  s.WithCharts([&](frmCharts& f) {
    const ui::FlexGrid& g = f.mg1;
    ASSERT_EQ(GridRows(f), (Strings{"2024/02|8", "2024/01|4"}));
    // The width a cell needs is its text in the grid's own font plus 6 pixels, which is 72 twips
    // at this scale.
    const auto need = [&](long r, long c) {
      return s.driver.TextWidth(g.GetFont(), g.TextMatrix(r, c)) + 6 * 12;
    };
    for (long r = 0; r < g.Rows(); ++r) {
      EXPECT_GE(g.ColWidth(0), need(r, 0));
      EXPECT_GE(g.ColWidth(1), need(r, 1));
    }
    // Both columns must also fit side by side; widening one beyond the grid would push the other
    // out of view.
    EXPECT_LE(g.ColWidth(0) + g.ColWidth(1), g.Width());
    // Widening the open window must bring the designed widths back, so the narrow columns may not
    // be fixed once at opening.
    f.Move(0, 0, 15000, 9600);
    EXPECT_EQ(g.ColWidth(0), 4200);
    EXPECT_EQ(g.ColWidth(1), 3200);
  });
}

}  // namespace
}  // namespace charts_test
