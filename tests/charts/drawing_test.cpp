// Drawing and running charts: the compliance line and its average, weeks
// in order, the Max Limit (its check and its ties), cancelled prompts,
// values with apostrophes, the legend above 25 rows, redrawing without
// prompts, and a failing query.
#include <gtest/gtest.h>

#include "charts_site.h"
#include "core/frmDateRange.h"
#include "core/frmSelItem.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/shared.h"
#include "support/workstations.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace charts_test {
namespace {

using test::Add;

std::string Text(vb::Date d) {
  return vb::Format(vb::Variant(d), "mm/dd/yyyy");
}

// A closed order, closed `late` days after its due date.
void AddClosed(ChartsSite& s, int n, vb::Date closed, int late, const std::string& type = "PM") {
  Add(s.site, test::WOC{.WONum = std::to_string(100000 + n),
                        .DueOn = Text(vb::Date{closed.serial - late}),
                        .TaskType = type,
                        .CloseType = "0",
                        .CloseDate = Text(closed),
                        .NWOProj = "0"});
}

TEST(ChartCompliance, TheVarianceDecidesWhatIsOnTime) {
  struct Case {
    int variance;
    int late;  // days after the due date
    const char* share;
    const char* title;
  };
  for (const Case& c : {Case{0, 0, "100%", "+0 Days)"}, Case{0, 1, "0%", "+0 Days)"},
                        Case{2, 1, "100%", "+2 Days)"}, Case{2, -5, "100%", "+2 Days)"},
                        Case{-1, 0, "0%", "+-1 Days)"}, Case{-1, -1, "100%", "+-1 Days)"}}) {
    SCOPED_TRACE(testing::Message() << c.variance << " " << c.late);
    ChartsSite s;
    s.p().Get<core::Settings>().OnTimeVar = static_cast<int16_t>(c.variance);
    AddClosed(s, 1, vb::DateSerial(2005, 3, 10), c.late);
    s.WithCharts([&](frmCharts& f) {
      s.Generate(f, 40);
      EXPECT_EQ(GridRows(f), Strings{std::string("2005-03|") + c.share});
      EXPECT_EQ(s.chart().ChartTitle,
                std::string("MONTHLY SCHEDULE COMPLIANCE (On-Time Variance = ") + c.title);
    });
  }
}

// 80%, 91% and 95%: the sums 80, 171, 266 and the average 266 / 3 = 88.67,
// shown as 89. A month of four orders, three in time, is 75%.
TEST(ChartCompliance, TheLineAndItsAverage) {
  ChartsSite s;
  int n = 0;
  const struct { int day, orders, late; } days[] = {{1, 5, 1}, {2, 11, 1}, {3, 20, 1}};
  for (const auto& d : days)
    for (int i = 0; i < d.orders; ++i)
      AddClosed(s, ++n, vb::DateSerial(2005, 3, d.day), i < d.late);
  for (int i = 0; i < 4; ++i) AddClosed(s, ++n, vb::DateSerial(2005, 1, 10), i == 0 ? 3 : 0);
  s.WithCharts([&](frmCharts& f) {
    s.Generate(f, 42);
    EXPECT_EQ(GridRows(f),
              (Strings{"2005-03-03|95%", "2005-03-02|91%", "2005-03-01|80%", "2005-01-10|75%"}));
    const ui::Chart& c = f.CHT3;
    ASSERT_EQ(c.RowCount(), 4);
    ASSERT_EQ(c.ColumnCount(), 2);
    EXPECT_EQ(c.ColumnLabelAt(1), "COMPLIANCE %");
    // 95, 186, 266, 341: 341 / 4 = 85.25.
    EXPECT_EQ(c.ColumnLabelAt(2), "OVERALL AVERAGE (85%)");
    EXPECT_EQ(c.Value(4, 1), 75);
    EXPECT_EQ(c.RowLabelAt(4), "4");
    EXPECT_EQ(c.Value(4, 2), 85);
    EXPECT_EQ(c.SeriesAt(1).penColor, ui::RGB(0, 0, 100));
    EXPECT_EQ(c.SeriesAt(1).penWidth, 50);
    EXPECT_EQ(c.SeriesAt(1).markerStyle, ui::VtMarkerStyleFilledCircle);
    EXPECT_EQ(c.SeriesAt(1).markerSize, 150);
    EXPECT_EQ(c.SeriesAt(1).markerPenColor, ui::RGB(200, 0, 0));
    EXPECT_EQ(c.SeriesAt(1).markerFillColor, ui::RGB(255, 255, 0));
    EXPECT_EQ(c.SeriesAt(1).labelColor, ui::RGB(0, 0, 255));
    EXPECT_EQ(c.SeriesAt(2).penStyle, ui::VtPenStyleDashed);
    EXPECT_EQ(c.SeriesAt(2).penColor, ui::RGB(0, 100, 0));
    f.txtCNT.SetText("3");
    s.Generate(f, 42);
    EXPECT_EQ(c.ColumnLabelAt(2), "OVERALL AVERAGE (89%)");
  });
}

// An order whose due date cannot be read counts neither way; a period of
// such orders only has no row.
TEST(ChartCompliance, UnreadableDueDatesCountNeitherWay) {
  ChartsSite s;
  AddClosed(s, 1, vb::DateSerial(2005, 3, 10), 0);
  AddClosed(s, 2, vb::DateSerial(2005, 3, 11), 3);
  for (const char* due : {"", "soon"}) {
    static int n = 10;
    Add(s.site, test::WOC{.WONum = std::to_string(100000 + ++n),
                          .DueOn = due,
                          .CloseType = "0",
                          .CloseDate = "03/12/2005",
                          .NWOProj = "0"});
    Add(s.site, test::WOC{.WONum = std::to_string(100000 + ++n),
                          .DueOn = due,
                          .CloseType = "0",
                          .CloseDate = "04/12/2005",
                          .NWOProj = "0"});
  }
  s.WithCharts([&](frmCharts& f) {
    s.Generate(f, 40);
    EXPECT_EQ(GridRows(f), Strings{"2005-03|50%"});
  });
}

// The latest weeks, in order of year and week: at week 30 the limit of 10
// keeps weeks 21 to 30; a year's last week comes before the next year's
// first.
TEST(ChartCompliance, WeeksAreOrderedAsNumbers) {
  ChartsSite s;
  // 1 January 2005 is a Saturday: week 1 is its weekend, week 2 begins on
  // Monday 3 January.
  for (int week = 1; week <= 30; ++week) {
    const vb::Date day = week == 1 ? vb::DateSerial(2005, 1, 1)
                                   : vb::Date{vb::DateSerial(2005, 1, 3).serial + 7 * (week - 2)};
    AddClosed(s, week, day, week % 2);
  }
  s.WithCharts([&](frmCharts& f) {
    s.Generate(f, 39);
    Strings rows = GridRows(f);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), "2005-30 : WEEK CONTAINING 07/18/2005|100%");
    EXPECT_EQ(rows.back(), "2005-21 : WEEK CONTAINING 05/16/2005|0%");
    // The chart runs newest first too.
    EXPECT_EQ(f.CHT3.Value(1, 1), 100);
    EXPECT_EQ(f.CHT3.Value(10, 1), 0);
    f.txtCNT.SetText("30");
    s.Generate(f, 39);
    rows = GridRows(f);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[20], "2005-10 : WEEK CONTAINING 02/28/2005|100%");
    EXPECT_EQ(rows[21], "2005-09 : WEEK CONTAINING 02/21/2005|0%");
  });

  ChartsSite y;
  AddClosed(y, 1, vb::DateSerial(2004, 12, 31), 0);  // week 53 of 2004
  AddClosed(y, 2, vb::DateSerial(2005, 1, 1), 1);    // week 1 of 2005, the same Friday-to-Sunday
  AddClosed(y, 3, vb::DateSerial(2004, 12, 20), 0);
  y.p().Get<core::Settings>().ChartMaxBars = 2;
  y.WithCharts([&](frmCharts& f) {
    y.Generate(f, 39);
    EXPECT_EQ(GridRows(f), (Strings{"2005-01 : WEEK CONTAINING 01/01/2005|0%",
                                    "2004-53 : WEEK CONTAINING 12/31/2004|100%"}));
  });
}

// With project requests only, a day-first workstation's weekly charts are
// empty, as they always leave project requests out.
TEST(ChartCompliance, DayFirstWeeksNeverHoldProjectRequests) {
  test::DayFirstWorkstation dayFirst;
  ChartsSite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  s.p().MonthFirst = false;
  s.p().Get<core::Settings>().ProjReqOn = true;
  s.p().Get<core::QueueState>().ShowWOs = false;
  Add(s.site, test::WOC{.WONum = "000001",
                        .DueOn = "03/10/2005",
                        .CloseType = "0",
                        .CloseDate = "03/10/2005",
                        .NWOProj = "1"});
  s.WithCharts([&](frmCharts& f) {
    s.Generate(f, 40);
    EXPECT_EQ(GridRows(f), Strings{"2005-03|100%"});
    s.Generate(f, 39);
    EXPECT_EQ(Shown(f), "none");
    EXPECT_TRUE(GridRows(f).empty());
  });
}

// Users closing 5, 4, 3, 3 and 1 orders.
void AddClosers(ChartsSite& s) {
  int n = 0;
  for (const auto& [name, count] : {std::pair{"ANNA", 5}, std::pair{"BEN", 4}, std::pair{"CARL", 3},
                                    std::pair{"DORA", 3}, std::pair{"O'NEIL", 1}}) {
    for (int i = 0; i < count; ++i)
      Add(s.site, test::WOC{.WONum = std::to_string(100000 + ++n),
                            .CloseType = "0",
                            .CloseDate = "01/05/2005",
                            .ClosedBy = name,
                            .NWOProj = "0"});
  }
}

TEST(ChartMaxLimit, TheLimitKeepsRowsThatTieWithTheLast) {
  ChartsSite s;
  AddClosers(s);
  s.WithCharts([&](frmCharts& f) {
    f.txtCNT.SetText(" 3 ");
    s.Generate(f, 5);
    EXPECT_EQ(GridRows(f), (Strings{"ANNA|5", "BEN|4", "CARL|3", "DORA|3"}));
    f.txtCNT.SetText("2");
    s.Generate(f, 5);
    EXPECT_EQ(GridRows(f), (Strings{"ANNA|5", "BEN|4"}));
  });
}

// Anything but a whole number from 1 to 32,767 is refused before any prompt
// or query: the chart shown stays, and so do the rows.
TEST(ChartMaxLimit, ABadMaxLimitRunsNothing) {
  ChartsSite s;
  AddClosers(s);
  s.WithCharts([&](frmCharts& f) {
    const Strings before = GridRows(f);
    const std::string title = s.chart().ChartTitle;
    for (const char* bad :
         {"", "0", "abc", "5; DELETE FROM WOC", "32768", "1.5", "-3", "99999999999"}) {
      SCOPED_TRACE(bad);
      f.txtCNT.SetText(bad);
      s.driver.ExpectMsgBox("Max Limit must be a whole number from 1 to 32767.");
      s.Generate(f, 22);  // a date range would be asked after the check
      EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Invalid Max Limit");
      EXPECT_TRUE(f.txtCNT.HasFocus());
      EXPECT_EQ(GridRows(f), before);
      EXPECT_EQ(s.chart().ChartTitle, title);
      EXPECT_FALSE(f.picWait.Visible());
    }
    EXPECT_EQ(test::Rows(s.site.qwoc(), "SELECT Count(*) FROM WOC"), Strings{"16"});
    // A chart without a limit does not read the box.
    s.Generate(f, 23);
    EXPECT_EQ(Shown(f), "pie");
    f.txtCNT.SetText("32767");
    s.Generate(f, 5);
    EXPECT_EQ(GridRows(f).size(), 5u);
  });
}

TEST(ChartPrompts, ACancelledPromptLeavesTheChartShown) {
  ChartsSite s;
  AddClosers(s);
  s.WithCharts([&](frmCharts& f) {
    const Strings before = GridRows(f);
    const std::string title = s.chart().ChartTitle;
    s.driver.OnModalOnce<frmDateRange>([](frmDateRange& d) { d.Command2_Click(); });
    s.Generate(f, 22);
    s.Cancel<frmSelUser>();
    s.Generate(f, 13);
    s.Cancel<frmSelType>();
    s.Generate(f, 38);
    // The item first: no date range is asked once it is cancelled.
    s.Cancel<frmSelItem>();
    s.Generate(f, 27);
    EXPECT_EQ(GridRows(f), before);
    EXPECT_EQ(s.chart().ChartTitle, title);
    EXPECT_EQ(Shown(f), "bar");
  });
}

// Values chosen in the prompts are values, whatever they hold.
TEST(ChartPrompts, AnswersWithApostrophesFindTheirRows) {
  ChartsSite s;
  AddClosers(s);
  Add(s.site, test::WOC{.WONum = "000900",
                        .DueOn = "02/01/2005",
                        .RoutType = "CONTACT",
                        .RoutItem = "O'BRIEN & SONS",
                        .TaskType = "OPERATOR'S ROUND",
                        .CloseType = "0",
                        .CloseDate = "02/07/2005",
                        .RCFACode = "SHORT",
                        .NWOProj = "0"});
  Add(s.site, test::cAudit{.WONum = "000900",
                           .AccountID = "O'K",
                           .LogDate = "02/07/2005",
                           .CmpMin = "30",
                           .Downtime = "0"});
  s.WithCharts([&](frmCharts& f) {
    s.AnswerUser("O'NEIL");
    s.Generate(f, 13);
    EXPECT_EQ(GridRows(f), Strings{"2005/01|1"});
    EXPECT_EQ(s.chart().ChartTitle, "WORK ORDERS CLOSED BY MONTH (O'NEIL)");
    s.AnswerItem("CONTACT", "O'BRIEN & SONS");
    s.Generate(f, 24);
    EXPECT_EQ(GridRows(f), Strings{"SHORT|1"});
    s.AnswerTaskType("OPERATOR'S ROUND");
    s.Generate(f, 41);
    EXPECT_EQ(GridRows(f), Strings{"2005-02|0%"});
    s.AnswerTaskType("OPERATOR'S ROUND");
    s.Generate(f, 48);
    EXPECT_EQ(GridRows(f), Strings{"O'BRIEN & SONS|0.50"});
    s.AnswerUser("&O'K");
    s.Generate(f, 49);
    EXPECT_EQ(GridRows(f), Strings{"O'BRIEN & SONS|0.50"});
    // A name that is no employee's has no account, and no rows.
    s.AnswerUser("NOBODY");
    s.Generate(f, 49);
    EXPECT_EQ(Shown(f), "none");
  });
}

// A bar chart of 26 rows leaves the legend off; 25 keep it; a pie keeps
// the switch as it is.
TEST(ChartLegend, MoreThan25RowsClearTheLegendOfABarChart) {
  for (int users : {25, 26}) {
    ChartsSite s;
    for (int i = 0; i < users; ++i)
      Add(s.site, test::WOC{.WONum = std::to_string(100000 + i),
                            .TaskType = "T" + std::to_string(10 + i),
                            .CloseType = "0",
                            .CloseDate = "01/05/2005",
                            .ClosedBy = "USER" + std::to_string(10 + i),
                            .NWOProj = "0"});
    s.WithCharts([&](frmCharts& f) {
      f.txtCNT.SetText("50");
      s.Generate(f, 5);
      EXPECT_EQ(f.cht1.ColumnCount(), users);
      EXPECT_EQ(f.Check1.Value(), users > 25 ? ui::vbUnchecked : ui::vbChecked);
      EXPECT_EQ(f.cht1.ShowLegend(), users <= 25);
      EXPECT_EQ(f.cht1.LegendLocation(), ui::VtChLocationTypeBottom);
      EXPECT_EQ(f.cht1.LegendBackColor(), ui::RGB(240, 240, 240));
      // On again without a redraw of the bars, which would clear it again.
      f.legendCleared = true;
      f.Check1.SetValue(ui::vbChecked);
      f.legendCleared = false;
      s.Generate(f, 23);
      EXPECT_EQ(f.cht2.ColumnCount(), users);
      EXPECT_EQ(f.Check1.Value(), ui::vbChecked);
      EXPECT_TRUE(f.cht2.ShowLegend());
    });
  }
}

// The switches draw the chart shown again from its stored query: no
// prompt is asked, and the rows follow the database.
TEST(ChartLegend, TheSwitchesRedrawWithoutPrompts) {
  ChartsSite s;
  AddClosers(s);
  s.WithCharts([&](frmCharts& f) {
    s.AnswerRange(vb::DateSerial(2005, 1, 1), vb::DateSerial(2005, 1, 31));
    s.Generate(f, 14);  // downtime by item: none yet
    EXPECT_EQ(Shown(f), "none");
    Add(s.site, test::WOC{.WONum = "000999",
                          .RoutItem = "PUMP-01",
                          .CloseType = "0",
                          .CloseDate = "01/09/2005",
                          .Downtime = "90",
                          .NWOProj = "0"});
    ui::testing::Click(f.Check2);
    EXPECT_EQ(Shown(f), "bar");
    EXPECT_EQ(GridRows(f), Strings{"PUMP-01|1.50"});
    EXPECT_EQ(f.cht1.PointLabelText(1, 1), "1.50");  // the bar's label reads as the grid
    EXPECT_EQ(f.cht1.SeriesAt(1).labelLocation, ui::VtChLabelLocationTypeOutside);
    EXPECT_EQ(f.cht1.SeriesAt(1).labelFontSize, 7);
    ui::testing::Click(f.Check2);
    EXPECT_EQ(f.cht1.SeriesAt(1).labelLocation, ui::VtChLabelLocationTypeNone);
    ui::testing::Click(f.Check1);
    EXPECT_FALSE(f.cht1.ShowLegend());
    s.Generate(f, 28);
    ui::testing::Click(f.Check2);
    EXPECT_EQ(Shown(f), "pie");
    EXPECT_EQ(f.cht2.SeriesAt(1).labelComponent, ui::VtChLabelComponentPercent);
    EXPECT_EQ(f.cht2.SeriesAt(1).labelFontSize, 12);
  });
}

// A query that fails is tried again up to the limit, then reported; the
// chart shown stays.
TEST(ChartFailures, AFailingReadIsReportedByEachRoutine) {
  ChartsSite s;
  AddClosers(s);
  s.p().RetryLimit = 3;
  s.WithCharts([&](frmCharts& f) {
    const Strings before = GridRows(f);
    test::ExecRaw(s.site.qwoc(), "ALTER TABLE WOC RENAME TO WOCGone");
    for (const auto& [code, report] :
         {std::pair{5, "PV237"}, std::pair{23, "PV356"}, std::pair{40, "PV357"}}) {
      s.driver.ExpectMsgBox(std::string(report) + " : Retrieval Error");
      s.Generate(f, code);
      const ui::MsgBoxCall& box = s.driver.MsgBoxes().back();
      EXPECT_EQ(box.Prompt.rfind("Could not retrieve data from database.\r\n(", 0), 0u);
      EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
      EXPECT_NE(s.site.HostLogText().find(std::string("ERROR: ") + report + " : Retrieval Error"),
                std::string::npos);
      EXPECT_EQ(GridRows(f), before);
      EXPECT_EQ(Shown(f), "bar");
    }
  });
}

}  // namespace
}  // namespace charts_test
