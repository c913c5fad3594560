// Chart: the data grid and its labels, data-point label texts, series and
// axis settings, selection events.
#include "ui/chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "vb/error.h"
#include "vb/variant.h"

namespace {

using ui::Chart;

// Exercises a chart without a window: the cases build it, change it through setters or user clicks
// and read the result back. Rows and series count from 1, and each column of the grid is also a
// series, so a column label and a series name are the same text. Settings chain from Series and
// Axis and are read back from SeriesAt and AxisAt, and ErrorOf turns a raised error into its
// number. Only the clipboard case needs a form and a driver.
TEST(UiChart, DataGridKeepsValuesAcrossResizesAndReadsTexts) {
  Chart m1(nullptr, "m1");
  m1.SetColumnCount(1);
  m1.SetRowCount(1);
  // Filled as the history charts do: a value, a label, then one more row.
  const char* months[][2] = {{"2024-01", " 12 "}, {"2024-02", "85%"}, {"2024-03", ""}};
  // Each pass fills the last row and then adds an empty one for the next, so three entries leave
  // four rows and one must be dropped after the loop.
  for (int i = 0; i < 3; ++i) {
    m1.SetRow(i + 1);
    // SetData writes at the current row, so SetRow has to come first. The text is read as a
    // number: " 12 " gives 12 and "85%" gives 85, while the entry with no number in it becomes a
    // null point and not a 0.
    m1.SetData(months[i][1]);
    m1.SetRowLabel(months[i][0]);
    m1.SetRowCount(m1.RowCount() + 1);
  }
  m1.SetRowCount(m1.RowCount() - 1);  // drop the spare row
  ASSERT_EQ(m1.RowCount(), 3);
  EXPECT_EQ(m1.Value(1, 1), 12);
  EXPECT_EQ(m1.Value(2, 1), 85);
  EXPECT_TRUE(m1.IsNull(3, 1));
  EXPECT_EQ(m1.RowLabelAt(2), "2024-02");
  m1.SetRow(2);
  EXPECT_EQ(m1.Data(), "85");
  m1.SetRow(3);
  EXPECT_EQ(m1.Data(), "");

  m1.SetColumnCount(3);  // new series start at 0 with default names
  EXPECT_EQ(m1.Value(1, 1), 12);
  EXPECT_EQ(m1.Value(1, 3), 0);
  EXPECT_EQ(m1.ColumnLabelAt(3), "C3");

  m1.SetRowCount(0);  // no history: no rows
  // With zero rows not even row 1 can be made current. A column count of 0 is refused outright,
  // unlike a row count of 0.
  EXPECT_EQ(ErrorOf([&] { m1.SetRow(1); }), 380);
  EXPECT_EQ(ErrorOf([&] { m1.SetColumnCount(0); }), 380);
  EXPECT_EQ(ErrorOf([&] { m1.SetChartType(2); }), 380);  // a 3-D type
}

TEST(UiChart, ChartDataTakesLabelsFromTextsInTheFirstRowAndColumn) {
  Chart m1(nullptr, "m1");
  using V = vb::Variant;
  // The 3 x 3 table makes a 2 x 2 grid: the first row gives the series names and the first column
  // the row labels. Inside, the number 99.5 and the text "97" both become values, and a Variant
  // with nothing in it becomes a null point.
  m1.SetChartData({{V(""), V("Availability %"), V("MTBF (HR)")},
                   {V("Week 1"), V(99.5), V(480)},
                   {V("Week 2"), V("97"), V()}});
  EXPECT_EQ(m1.RowCount(), 2);
  EXPECT_EQ(m1.ColumnCount(), 2);
  EXPECT_EQ(m1.ColumnLabelAt(1), "Availability %");
  EXPECT_EQ(m1.Series(2).Name(), "MTBF (HR)");
  EXPECT_EQ(m1.RowLabelAt(2), "Week 2");
  EXPECT_EQ(m1.Value(1, 1), 99.5);
  EXPECT_EQ(m1.Value(2, 1), 97);
  EXPECT_TRUE(m1.IsNull(2, 2));
}

TEST(UiChart, PointLabelTexts) {
  Chart cht(nullptr, "cht2");
  cht.SetChartType(ui::VtChChartType2dPie);
  cht.SetRowCount(1);
  cht.SetColumnCount(3);
  const double values[] = {1, 1, 2};
  const char* names[] = {"PUMPS", "FANS", "VALVES"};
  for (int s = 1; s <= 3; ++s) {
    cht.SetValue(1, s, values[s - 1]);
    cht.SetColumnLabelAt(s, names[s - 1]);
    cht.Series(s)
        .SetLabelComponent(ui::VtChLabelComponentPercent)
        .SetLabelPercentFormat("0%")
        .SetLabelLocation(ui::VtChLabelLocationTypeOutside);
  }
  // The percent is the series' share of its row: 1 + 1 + 2 = 4, so series 1 shows 1/4 and series 3
  // shows 2/4.
  EXPECT_EQ(cht.PointLabelText(1, 1), "25%");
  EXPECT_EQ(cht.PointLabelText(1, 3), "50%");

  cht.SetChartType(ui::VtChChartType2dBar);
  // Components combine as bit flags and replace the percent set in the loop; the value comes
  // before the name, with a blank between.
  cht.Series(3).SetLabelComponent(ui::VtChLabelComponentValue | ui::VtChLabelComponentSeriesName);
  EXPECT_EQ(cht.PointLabelText(1, 3), "2 VALVES");
  cht.Series(3).SetLabelComponent(ui::VtChLabelComponentValue).SetLabelValueFormat("0.00");
  EXPECT_EQ(cht.PointLabelText(1, 3), "2.00");
  // A null point has an empty label even with a component and a format set.
  cht.SetNull(1, 3);
  EXPECT_EQ(cht.PointLabelText(1, 3), "");
}

TEST(UiChart, SeriesAndAxisSettings) {
  Chart m1(nullptr, "m1");
  m1.SetColumnCount(3);
  // A series with no pen colour of its own reports the automatic colour for its number.
  EXPECT_EQ(m1.Series(2).PenColor(), Chart::AutoColor(2));
  m1.Series(1)
      .SetPenColor(ui::RGB(0, 0, 100))
      .SetPenWidth(50)
      .SetMarkerVisible(true)
      .SetMarkerStyle(ui::VtMarkerStyleFilledCircle)
      .SetMarkerSize(150)
      .SetMarkerPenColor(ui::RGB(200, 0, 0))
      .SetMarkerFillColor(ui::RGB(255, 255, 0))
      .SetSecondaryAxis(true);
  m1.Series(2).SetPenStyle(ui::VtPenStyleDashed).SetHidden(true);
  const ui::SeriesStyle& s1 = m1.SeriesAt(1);
  EXPECT_EQ(m1.Series(1).PenColor(), ui::RGB(0, 0, 100));
  EXPECT_EQ(s1.penWidth, 50);
  EXPECT_TRUE(s1.markerVisible);
  EXPECT_EQ(s1.markerSize, 150);
  EXPECT_TRUE(s1.secondaryAxis);
  EXPECT_TRUE(m1.SeriesAt(2).hidden);
  EXPECT_EQ(m1.SeriesAt(2).penStyle, ui::VtPenStyleDashed);
  EXPECT_EQ(ErrorOf([&] { m1.Series(4); }), 380);

  // A maximum turns the automatic scale off; the other axes keep theirs.
  EXPECT_TRUE(m1.AxisAt(ui::VtChAxisIdY).autoScale);
  // The argument is worked out before SetMaximum runs, so the automatic maximum is what gets
  // scaled: the expected 150 means that it was 100.
  m1.Axis(ui::VtChAxisIdY).SetMaximum(m1.AxisAt(ui::VtChAxisIdY).maximum * 1.5);
  m1.Axis(ui::VtChAxisIdY2).SetMinimum(94.8).SetTitle("Availability");
  EXPECT_FALSE(m1.AxisAt(ui::VtChAxisIdY).autoScale);
  EXPECT_EQ(m1.AxisAt(ui::VtChAxisIdY).maximum, 150);
  EXPECT_EQ(m1.AxisAt(ui::VtChAxisIdY2).minimum, 94.8);
  EXPECT_TRUE(m1.AxisAt(ui::VtChAxisIdX).autoScale);
  EXPECT_EQ(ErrorOf([&] { m1.Axis(3); }), 380);
}

TEST(UiChart, ClicksFireSelectionEventsThatMayCancel) {
  Chart cht(nullptr, "cht1");
  cht.SetRowCount(1);
  cht.SetColumnCount(5);
  std::vector<std::string> log;
  int cancelSeries = 0;
  // A non-zero cancel makes the chart keep its earlier selection. cancelSeries starts at 0, which
  // is no series' number, so nothing is refused until it is set.
  cht.SeriesSelected = [&](int series, int, int& cancel) {
    log.push_back("series " + std::to_string(series));
    if (series == cancelSeries) cancel = 1;
  };
  cht.PointSelected = [&](int series, int point, int, int&) {
    log.push_back("point " + std::to_string(series) + "/" + std::to_string(point));
  };
  cht.Click = [&] { log.push_back("click"); };

  cht.UserClickSeries(4);
  EXPECT_EQ(cht.SelectedSeries(), 4);
  cancelSeries = 2;
  // The refused click still fires Click; only the selection stays at series 4.
  cht.UserClickSeries(2);
  EXPECT_EQ(cht.SelectedSeries(), 4);
  cht.UserClickPoint(3, 1);
  EXPECT_EQ(cht.SelectedPoint(), 1);
  // With selections off a click fires Click alone, which is the last entry of the log.
  cht.SetAllowSelections(false);
  cht.UserClickSeries(1);
  EXPECT_EQ(log, (std::vector<std::string>{"series 4", "click", "series 2", "click", "point 3/1",
                                           "click", "click"}));
}

// The base Form is built on the driver before cht1, so the chart can attach to it and reach that
// driver's clipboard.
class ChartForm : public ui::Form {
 public:
  explicit ChartForm(ui::Driver& d) : Form(d, "frmCharts") {}
  Chart cht1{this, "cht1"};
};

TEST(UiChart, EditCopyPutsAPictureOfTheChartOnTheClipboard) {
  ui::TestDriver driver;
  ChartForm form(driver);
  // Fifteen units make a pixel here: 3000 / 15 = 200 and 1500 / 15 = 100.
  form.cht1.Move(0, 0, 3000, 1500);
  form.cht1.EditCopy();
  ui::Picture copied = driver.ClipboardGetPicture();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied.WidthPixels(), 200);
  EXPECT_EQ(copied.HeightPixels(), 100);

  ui::Picture drawn = ui::Picture::Blank(7, 7);
  // The picture that the renderer returns goes to the clipboard in place of the chart's own,
  // whatever the control's size.
  form.cht1.SetRenderer([&](const Chart&) { return drawn; });
  form.cht1.EditCopy();
  EXPECT_EQ(driver.ClipboardGetPicture(), drawn);
}

}  // namespace
