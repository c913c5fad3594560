// Chart: the 2-D chart control (bar, line, area, step, pie, XY).
//
// The data is a grid of RowCount rows (categories, points) by ColumnCount
// columns (series), numbered from 1, each cell a number or empty (null).
// Row and Column name the current cell, which Data reads and writes; rows
// and columns carry labels (a series' label is its name in the legend).
//
// The original reaches most settings through deep object paths; here they
// are members of the chart, of Series(i) and of Axis(id):
//   ChartType, RowCount, ColumnCount, Row, Column, Data,
//     RowLabel, ColumnLabel, ChartData, ShowLegend, TitleText  -> the same names
//   DataGrid.SetData r, c, v, nullFlag / GetData            -> SetValue / Value, SetNull / IsNull
//   DataGrid.RowLabel(r, 1) / ColumnLabel(c, 1)             -> RowLabelAt / ColumnLabelAt
//   Title.VtFont (name, size, style) / .VtColor             -> TitleFont / TitleColor
//   Legend.Location.LocationType / .Visible                 -> LegendLocation / ShowLegend
//   Legend.VtFont.VtColor / Legend.Backdrop.Fill.Brush...   -> LegendColor / LegendBackColor
//   Backdrop.Fill.Brush.FillColor                           -> BackdropColor
//   Plot.Backdrop.Fill.Brush.FillColor                      -> PlotBackdropColor
//   Plot.Stacking / Plot.BarGap                             -> Stacking / BarGap
//   Plot.Axis(id).ValueScale.Auto/Minimum/Maximum/
//     MajorDivision/MinorDivision, .AxisTitle.Text          -> Axis(id).SetAuto... SetTitle
//   Plot.SeriesCollection(i).Pen.VtColor/Width/Style        -> Series(i).SetPenColor/Width/Style
//   ...SeriesCollection(i).DataPoints(-1).Brush.FillColor   -> Series(i).SetFillColor
//   ...SeriesMarker.Show, DataPoints(-1).Marker.Visible,
//     .Style, .Size, .FillColor, .Pen.VtColor               -> Series(i).SetMarkerVisible...
//   ...DataPoints(-1).DataPointLabel.LocationType,
//     .Component, .ValueFormat, .PercentFormat,
//     .VtFont.Size / .VtFont.VtColor                        -> Series(i).SetLabelLocation...
//   ...SeriesCollection(i).SecondaryAxis                    -> Series(i).SetSecondaryAxis
//   ...SeriesCollection(i).Position.Hidden                  -> Series(i).SetHidden
//   AllowSelections / AllowSeriesSelection                  -> the same names
//   EditCopy                                                -> EditCopy (the clipboard of the
//   driver); RenderPicture gives the same picture without the clipboard
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

namespace vb {
class Variant;
}

namespace ui {

enum VtChChartType : int {
  VtChChartType2dBar = 1,
  VtChChartType2dLine = 3,
  VtChChartType2dArea = 5,
  VtChChartType2dStep = 7,
  VtChChartType2dCombination = 9,
  VtChChartType2dPie = 14,
  VtChChartType2dXY = 16,
};

enum VtChAxisId : int { VtChAxisIdX = 0, VtChAxisIdY = 1, VtChAxisIdY2 = 2 };

enum VtChLocationType : int {
  VtChLocationTypeTopLeft = 0,
  VtChLocationTypeTop = 1,
  VtChLocationTypeTopRight = 2,
  VtChLocationTypeLeft = 3,
  VtChLocationTypeRight = 4,
  VtChLocationTypeBottomLeft = 5,
  VtChLocationTypeBottom = 6,
  VtChLocationTypeBottomRight = 7,
};

enum VtChLabelLocationType : int {
  VtChLabelLocationTypeNone = 0,
  VtChLabelLocationTypeAbove = 1,
  VtChLabelLocationTypeBelow = 2,
  VtChLabelLocationTypeCenter = 3,
  VtChLabelLocationTypeBase = 4,
  VtChLabelLocationTypeInside = 5,
  VtChLabelLocationTypeOutside = 6,
  VtChLabelLocationTypeLeft = 7,
  VtChLabelLocationTypeRight = 8,
};

// Parts of a data-point label (added together).
enum VtChLabelComponent : int {
  VtChLabelComponentValue = 1,
  VtChLabelComponentPercent = 2,
  VtChLabelComponentSeriesName = 4,
  VtChLabelComponentPointName = 8,
};

enum VtPenStyle : int {
  VtPenStyleNull = 0,
  VtPenStyleSolid = 1,
  VtPenStyleDashed = 2,
  VtPenStyleDotted = 3,
  VtPenStyleDashDot = 4,
  VtPenStyleDashDotDot = 5,
};

enum VtMarkerStyle : int {
  VtMarkerStyleDash = 0,
  VtMarkerStylePlus = 1,
  VtMarkerStyleX = 2,
  VtMarkerStyleStar = 3,
  VtMarkerStyleCircle = 4,
  VtMarkerStyleSquare = 5,
  VtMarkerStyleDiamond = 6,
  VtMarkerStyleUpTriangle = 7,
  VtMarkerStyleDownTriangle = 8,
  VtMarkerStyleFilledCircle = 9,
  VtMarkerStyleFilledSquare = 10,
  VtMarkerStyleFilledDiamond = 11,
  VtMarkerStyleFilledUpTriangle = 12,
  VtMarkerStyleFilledDownTriangle = 13,
};

// How one series is drawn. Colours of 0 with the matching *Set flag false
// mean "the chart's automatic colour for the series".
struct SeriesStyle {
  Color penColor = 0;
  bool penColorSet = false;
  int penWidth = 15;  // twips
  int penStyle = VtPenStyleSolid;
  Color fillColor = 0;
  bool fillColorSet = false;
  bool markerVisible = false;
  int markerStyle = VtMarkerStyleFilledCircle;
  int markerSize = 90;  // twips
  Color markerFillColor = 0;
  Color markerPenColor = 0;
  int labelLocation = VtChLabelLocationTypeNone;
  int labelComponent = VtChLabelComponentValue;
  std::string labelValueFormat;
  std::string labelPercentFormat = "0%";
  double labelFontSize = 8.25;
  Color labelColor = 0;
  bool secondaryAxis = false;
  bool hidden = false;
};

struct AxisScale {
  bool autoScale = true;
  double minimum = 0;
  double maximum = 100;
  double majorDivision = 10;
  double minorDivision = 0;
  std::string title;
};

class Chart : public Control {
 public:
  Chart(Form* form, std::string name, int index = -1);
  ~Chart() override;
  std::string_view TypeName() const override { return "MSChart"; }
  bool TakesKeys() const override { return KeyDown || KeyPress || KeyUp; }
  void CopyDesignFrom(const Control& other) override;

  int ChartType() const { return chartType_; }
  void SetChartType(int type);  // the 2-D types above; error 380 for others

  // --- Data ---
  int RowCount() const { return rows_; }
  void SetRowCount(int n);  // keeps the values that remain; new cells are 0
  int ColumnCount() const { return cols_; }
  void SetColumnCount(int n);
  int Row() const { return row_; }
  void SetRow(int r);  // 1..RowCount
  int Column() const { return col_; }
  void SetColumn(int c);
  // The current cell's value as text ("" when null); setting it reads the
  // text as a number ("" makes the cell null, "85%" gives 85).
  std::string Data() const;
  void SetData(std::string_view text);
  double Value(int row, int col) const;
  bool IsNull(int row, int col) const;
  void SetValue(int row, int col, double v);
  void SetNull(int row, int col);
  // Labels of the current row and column; the *At forms take a number.
  const std::string& RowLabel() const { return RowLabelAt(row_); }
  void SetRowLabel(std::string_view text) { SetRowLabelAt(row_, text); }
  const std::string& ColumnLabel() const { return ColumnLabelAt(col_); }
  void SetColumnLabel(std::string_view text) { SetColumnLabelAt(col_, text); }
  const std::string& RowLabelAt(int row) const;
  void SetRowLabelAt(int row, std::string_view text);
  const std::string& ColumnLabelAt(int col) const;
  void SetColumnLabelAt(int col, std::string_view text);
  // Fills the chart from a table: a first row of texts gives the column
  // labels, a first column of texts the row labels; the rest are values.
  void SetChartData(const std::vector<std::vector<vb::Variant>>& table);
  // The text a data point's label shows, from its series' label settings
  // (for the driver).
  std::string PointLabelText(int row, int col) const;

  // --- Titles and legend ---
  const std::string& TitleText() const { return title_; }
  void SetTitleText(std::string_view text);
  const Font& TitleFont() const { return titleFont_; }
  void SetTitleFont(const Font& f);
  Color TitleColor() const { return titleColor_; }
  void SetTitleColor(Color c);
  bool ShowLegend() const { return showLegend_; }
  void SetShowLegend(bool v);
  int LegendLocation() const { return legendLocation_; }
  void SetLegendLocation(int location);
  Color LegendColor() const { return legendColor_; }
  void SetLegendColor(Color c);
  Color LegendBackColor() const { return legendBackColor_; }
  void SetLegendBackColor(Color c);
  Color BackdropColor() const { return backdropColor_; }
  void SetBackdropColor(Color c);
  Color PlotBackdropColor() const { return plotBackdropColor_; }
  void SetPlotBackdropColor(Color c);
  bool Stacking() const { return stacking_; }
  void SetStacking(bool v);
  int BarGap() const { return barGap_; }  // percent of a bar's width
  void SetBarGap(int v);

  // --- Series ---
  class SeriesRef {
   public:
    SeriesRef(Chart& chart, int index) : chart_(chart), index_(index) {}
    const SeriesStyle& Style() const;
    // The series' name: its column label.
    const std::string& Name() const { return chart_.ColumnLabelAt(index_); }
    Color PenColor() const;  // the automatic colour when none was set
    SeriesRef& SetPenColor(Color c);
    SeriesRef& SetPenWidth(int twips);
    SeriesRef& SetPenStyle(int style);
    SeriesRef& SetFillColor(Color c);
    SeriesRef& SetMarkerVisible(bool v);
    SeriesRef& SetMarkerStyle(int style);
    SeriesRef& SetMarkerSize(int twips);
    SeriesRef& SetMarkerFillColor(Color c);
    SeriesRef& SetMarkerPenColor(Color c);
    SeriesRef& SetLabelLocation(int location);
    SeriesRef& SetLabelComponent(int components);
    SeriesRef& SetLabelValueFormat(std::string_view format);
    SeriesRef& SetLabelPercentFormat(std::string_view format);
    SeriesRef& SetLabelFontSize(double size);
    SeriesRef& SetLabelColor(Color c);
    SeriesRef& SetSecondaryAxis(bool v);
    SeriesRef& SetHidden(bool v);

   private:
    SeriesStyle& Mutable();
    Chart& chart_;
    int index_;
  };
  SeriesRef Series(int index);  // 1..ColumnCount
  const SeriesStyle& SeriesAt(int index) const;
  // The colour a series is drawn in when none was set.
  static Color AutoColor(int index);

  // --- Axes ---
  class AxisRef {
   public:
    AxisRef(Chart& chart, int id) : chart_(chart), id_(id) {}
    const AxisScale& Scale() const { return chart_.axes_[static_cast<size_t>(id_)]; }
    // Setting Minimum, Maximum or MajorDivision turns Auto off, as the original does.
    AxisRef& SetAuto(bool v);
    AxisRef& SetMinimum(double v);
    AxisRef& SetMaximum(double v);
    AxisRef& SetMajorDivision(double v);
    AxisRef& SetMinorDivision(double v);
    AxisRef& SetTitle(std::string_view text);

   private:
    AxisScale& Mutable();
    Chart& chart_;
    int id_;
  };
  AxisRef Axis(int id);  // VtChAxisIdX, Y, Y2
  const AxisScale& AxisAt(int id) const;

  // --- Selection ---
  bool AllowSelections() const { return allowSelections_; }
  void SetAllowSelections(bool v) { allowSelections_ = v; }
  bool AllowSeriesSelection() const { return allowSeriesSelection_; }
  void SetAllowSeriesSelection(bool v) { allowSeriesSelection_ = v; }
  int SelectedSeries() const { return selectedSeries_; }  // 0: none
  int SelectedPoint() const { return selectedPoint_; }

  // The chart as a picture, drawn as it is shown.
  Picture RenderPicture() const;
  // Copies the chart to the clipboard as a picture.
  void EditCopy();
  // How the chart becomes a picture. The Qt driver sets its renderer; without
  // one the picture is a blank of the chart's size.
  using Renderer = std::function<Picture(const Chart&)>;
  void SetRenderer(Renderer r) { renderer_ = std::move(r); }

  // --- Events (besides the common ones of Control) ---
  Event<int, int, int&> SeriesSelected;      // Series, MouseFlags, Cancel
  Event<int, int, int, int&> PointSelected;  // Series, DataPoint, MouseFlags, Cancel

  // --- Input from the driver (or a test) ---
  // A click on a series (a bar, line or slice) or on one of its points:
  // with AllowSelections the selection event fires, and unless it cancels
  // the series (point) becomes selected; then Click fires.
  void UserClickSeries(int series, int mouseFlags = 0);
  void UserClickPoint(int series, int point, int mouseFlags = 0);
  void UserDblClick();

 private:
  size_t At(int row, int col) const { return static_cast<size_t>((row - 1) * cols_ + (col - 1)); }
  void CheckRow(int row) const;
  void CheckCol(int col) const;
  void Resize(int rows, int cols);

  int chartType_ = VtChChartType2dBar;
  int rows_ = 5, cols_ = 4;
  int row_ = 1, col_ = 1;
  std::vector<double> values_;
  std::vector<char> null_;
  std::vector<std::string> rowLabels_;
  std::vector<std::string> colLabels_;
  std::vector<SeriesStyle> series_;
  AxisScale axes_[3];
  std::string title_;
  Font titleFont_;
  Color titleColor_ = 0;
  bool showLegend_ = false;
  int legendLocation_ = VtChLocationTypeRight;
  Color legendColor_ = 0;
  Color legendBackColor_ = RGB(255, 255, 255);
  Color backdropColor_ = RGB(255, 255, 255);
  Color plotBackdropColor_ = RGB(255, 255, 255);
  bool stacking_ = false;
  int barGap_ = 50;
  bool allowSelections_ = true;
  bool allowSeriesSelection_ = true;
  int selectedSeries_ = 0;
  int selectedPoint_ = 0;
  Renderer renderer_;
};

}  // namespace ui
