// The predictive window's views of the results: the weekly detail of the
// worked example with its chart and buttons, the averages and their copy,
// and the export of the grid shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/addins.h"
#include "host/automation.h"
#include "pred_site.h"
#include "support/xlsx_reader.h"

namespace {

using pred_test::PredSite;
namespace t = ui::testing;

// Background of the last cell in a week without any closure, as opposed to a week that has
// closures but no figure yet.
constexpr ui::Color kNoClosure = ui::RGB(210, 210, 210);

// Joins a grid row's cells with "|". An empty last cell leaves a "|" at the end, as in the first
// two weeks below.
std::string Row(const ui::FlexGrid& g, long r) {
  std::string out;
  for (long c = 0; c < g.Cols(); ++c) out += (c ? "|" : "") + g.TextMatrix(r, c);
  return out;
}

// Two closures for PUMP-1, 600 + 840 = 1,440 minutes down, and three for FAN-2, 3 x 140 = 420
// minutes. FAN-3 gets none and stands for an item without data.
struct DetailSite : PredSite {
  DetailSite() {
    CloseAll({{"PUMP-1", "03/05/2024", "600"},
              {"PUMP-1", "03/21/2024", "840"},
              {"FAN-2", "03/04/2024", "140"},
              {"FAN-2", "03/05/2024", "140"},
              {"FAN-2", "03/12/2024", "140"}});
  }
  void Analyze(frmPredictive& w) {
    Choose({"PUMP-1", "FAN-2", "FAN-3"});
    t::Click(w.Command1);
  }
};

TEST(PredictiveDetail, TheWorkedExampleWeekByWeekWithItsChart) {
  DetailSite f;
  f.With([&](frmPredictive& w) {
    f.Analyze(w);
    t::ClickCell(w.grd1, 3, 0);  // FAN-3: no data
    EXPECT_FALSE(w.Command3.Enabled());
    t::ClickCell(w.grd1, 1, 0);
    ASSERT_TRUE(w.Command3.Enabled());
    t::Click(w.Command3);
    ASSERT_EQ(w.grd2.Rows(), 4);
    // Availability runs on from week to week: hours so far over those hours plus downtime so far.
    // 168 / (168 + 10) gives 94.382%, 336 / 346 gives 97.110% and 504 / (504 + 24) gives 95.455%.
    EXPECT_EQ(Row(w.grd2, 1), "03/03/2024|03/09/2024|1|600|94.382%|");
    EXPECT_EQ(Row(w.grd2, 2), "03/10/2024|03/16/2024|0|0|97.110%|");
    // The last column waits for a second closure: (504 - 24) hours over the one gap between two
    // closures is 480.
    EXPECT_EQ(Row(w.grd2, 3), "03/17/2024|03/23/2024|1|840|95.455%|480.00");
    for (long c = 2; c <= 5; ++c)
      EXPECT_EQ(w.grd2.StyleAt(1, c).alignment, ui::flexAlignRightCenter) << c;
    EXPECT_EQ(w.grd2.StyleAt(2, 5).backColor, kNoClosure);
    EXPECT_NE(w.grd2.StyleAt(3, 5).backColor, kNoClosure);
    ASSERT_EQ(w.m1.RowCount(), 3);
    EXPECT_EQ(w.m1.TitleText(), "PUMP-1 : Desc PUMP-1");
    EXPECT_DOUBLE_EQ(w.m1.Value(2, 1), 97.11);
    // A missing figure is a gap in the chart, while a week without downtime is a real 0 in the
    // third series.
    EXPECT_TRUE(w.m1.IsNull(1, 2));
    EXPECT_DOUBLE_EQ(w.m1.Value(3, 2), 480);
    EXPECT_DOUBLE_EQ(w.m1.Value(2, 3), 0);
    EXPECT_DOUBLE_EQ(w.m1.Value(3, 3), 840);
    EXPECT_TRUE(w.m1.SeriesAt(1).secondaryAxis);
    // The second axis starts 0.2 below the lowest availability, 94.382, and the first one ends at
    // the greatest weekly downtime.
    EXPECT_NEAR(w.m1.AxisAt(ui::VtChAxisIdY2).minimum, 94.182, 1e-9);
    EXPECT_DOUBLE_EQ(w.m1.AxisAt(ui::VtChAxisIdY).maximum, 840);
    EXPECT_TRUE(w.m1.Visible());
    EXPECT_EQ(w.Command3.Caption(), "Hide Data");
    EXPECT_FALSE(w.Combo1.Enabled());
    EXPECT_FALSE(w.Combo2.Visible());

    // The chart's buttons and its points.
    t::Click(w.Command11);
    // One click raises the top by half, 840 x 1.5 = 1,260, and the other button takes it back.
    EXPECT_DOUBLE_EQ(w.m1.AxisAt(ui::VtChAxisIdY).maximum, 1260);
    t::Click(w.Command10);
    EXPECT_DOUBLE_EQ(w.m1.AxisAt(ui::VtChAxisIdY).maximum, 840);
    t::Click(w.Command12);
    EXPECT_TRUE(w.m1.SeriesAt(1).hidden);
    t::Click(w.Command15);
    EXPECT_TRUE(w.m1.SeriesAt(3).markerVisible);
    // Point 3 belongs to the third week, so grid row 3 is marked; row 1 keeps its white
    // background.
    w.m1.UserClickPoint(2, 3);
    EXPECT_EQ(w.grd2.StyleAt(3, 0).backColor, ui::RGB(255, 255, 0));
    EXPECT_EQ(w.grd2.StyleAt(1, 1).backColor, ui::RGB(255, 255, 255));

    // Hidden and shown again, the same item is not read again.
    t::Click(w.Command3);
    EXPECT_TRUE(w.Combo1.Enabled());
    EXPECT_FALSE(w.m1.Visible());
    // With the table gone a new read would fail, so the detail shown next must come from what the
    // window kept.
    test::ExecRaw(f.site.qwoc(), "DROP TABLE WOC");
    t::Click(w.Command3);
    EXPECT_TRUE(w.m1.Visible());
    EXPECT_EQ(w.grd2.Rows(), 4);
  });
}

TEST(PredictiveDetail, AnItemWithoutClosuresSinceTheAnalysisHasNoData) {
  DetailSite f;
  f.With([&](frmPredictive& w) {
    f.Analyze(w);
    // The rows go after the analysis, so the grid still offers the item and only the detail's own
    // read finds nothing.
    test::Exec(f.site.qwoc(), "Delete from WOC");
    t::ClickCell(w.grd1, 1, 0);
    f.driver.ExpectMsgBox("No data available.");
    t::Click(w.Command3);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Data");
  });
}

TEST(PredictiveDetail, AveragesCountRowsWithDataAndCopyAsShown) {
  DetailSite f;
  f.With([&](frmPredictive& w) {
    f.driver.ExpectMsgBox("No Records");
    t::Click(w.Command19);
    f.Analyze(w);
    // FAN-3 has no data and is left out, so the sums are divided by two and not by three.
    t::Click(w.Command19);
    EXPECT_TRUE(w.Picture15.Visible());
    // (95.455 + 97.959) / 2; MTTR (12 + 2.333) / 2; MTBF (480 + 164.5) / 2.
    EXPECT_EQ(w.Label16.Caption(), "96.707%");
    EXPECT_EQ(w.Label17.Caption(), "7.17");
    EXPECT_EQ(w.Label22.Caption(), "322.25");
    // The same average in weeks: 322.25 / 168 = 1.92.
    EXPECT_EQ(w.Label18.Caption(), "1.92");
    f.driver.ExpectMsgBox("Information has been copied.");
    t::Click(w.Command20);
    EXPECT_EQ(f.driver.ClipboardGetText(),
              "Summation Averages\r\n\r\nTotal Availability %\r\n96.707%\r\n\r\nTotal MMTR "
              "(HR):\r\n7.17\r\n\r\nTotal MTBF (HR):\r\n322.25\r\n\r\nTotal MTBF (WK):\r\n1.92");
  });
}

TEST(PredictiveDetail, TheExportTakesTheGridShown) {
  DetailSite f;
  f.With([&](frmPredictive& w) {
    f.Analyze(w);
    t::Click(w.cmdExport);
    EXPECT_TRUE(w.grd1.Visible());
    EXPECT_FALSE(w.Label3.Visible());
    ASSERT_FALSE(f.driver.ShellCalls().empty());
    // Named after the window.
    EXPECT_TRUE(std::filesystem::path(f.driver.ShellCalls().back().Target)
                    .filename()
                    .string()
                    .starts_with("Predictive Analysis 20"));
    host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(f.driver.ShellCalls().back().Target);
    EXPECT_EQ(sheet.cells["A1"].text, "Item");
    EXPECT_EQ(sheet.cells["H1"].text, "Next Prediction");
    // The ninth grid column holds the keys used for sorting by the prediction, and it must not
    // reach the sheet.
    EXPECT_EQ(sheet.cells.count("I1"), 0u);
    EXPECT_EQ(sheet.cells["A2"].text, "PUMP-1 : Desc PUMP-1");
    EXPECT_EQ(sheet.cells["B2"].type, "n");
    EXPECT_EQ(sheet.cells["C2"].text, "1440");  // "1,440.00" minutes, a number
    EXPECT_EQ(sheet.cells["C2"].type, "n");
    // Percentages are exported as text with their sign, unlike the minutes.
    EXPECT_EQ(sheet.cells["D2"].text, "95.455%");
    EXPECT_NE(sheet.cells["D2"].type, "n");
    const host_test::XlsxStyle& head = sheet.styles.at(sheet.cells.at("A1").style);
    EXPECT_TRUE(head.bold);
    EXPECT_EQ(head.fillRgb, "FF824EFC");

    // With the weekly detail showing, its six columns go.
    t::ClickCell(w.grd1, 1, 0);
    t::Click(w.Command3);
    t::Click(w.cmdExport);
    EXPECT_TRUE(w.grd2.Visible());
    sheet = host_test::TakeShownWorkbook(f.driver.ShellCalls().back().Target);
    EXPECT_EQ(sheet.cells["A1"].text, "Beginning Date");
    // The header takes row 1, so the third week is in row 4, and "480.00" arrives as a number.
    EXPECT_EQ(sheet.cells["F4"].text, "480");
    EXPECT_EQ(sheet.cells.count("G1"), 0u);

    // Without the spreadsheet: the box alone, the grid shown again.
    f.p().Automation().Unregister(host::kExcelProgId);
    f.driver.ExpectMsgBox("PV386 : Object Creation Error");
    t::Click(w.cmdExport);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.rfind("Could not create an Excel object.\r\n(", 0),
              0u);
    EXPECT_TRUE(w.grd2.Visible());
    EXPECT_FALSE(w.Label3.Visible());
    // This failure is told to the user only and leaves no entry in the log.
    EXPECT_EQ(f.site.HostLogText().find("PV386"), std::string::npos);
  });
}

}  // namespace
