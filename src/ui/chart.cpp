// Chart: the data grid, labels, series and axis settings, selection.
#include "ui/chart.h"

#include <cmath>

#include "ui/driver.h"
#include "ui/form.h"
#include "ui/input.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace ui {

namespace {

// Keeps a chart's data and settings and reports changes through Changed. The numbers lie row by
// row in values_, with a parallel null_ that marks the empty cells; labels and series styles run
// beside them, and Resize is what keeps all of these to the same size. Rows, columns and series
// count from 1 for callers, and the checks raise error 380 before an index is used. Series and
// Axis hand out small references whose setters write back into the chart. Clicks come in through
// the User methods, which let a handler refuse the selection before it is stored.
[[noreturn]] void BadChartValue() {
  throw vb::Error(380, "Invalid property value", "MSChart");
}

bool IsChartType(int t) {
  switch (t) {
    case VtChChartType2dBar:
    case VtChChartType2dLine:
    case VtChChartType2dArea:
    case VtChChartType2dStep:
    case VtChChartType2dCombination:
    case VtChChartType2dPie:
    case VtChChartType2dXY:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Resize runs first to fill the still empty arrays to the default size; until then no cell can be
// read.
Chart::Chart(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  Resize(rows_, cols_);
  SetWidth(4800);
  SetHeight(3600);
}

Chart::~Chart() = default;

void Chart::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  const auto* c = dynamic_cast<const Chart*>(&other);
  // A control of another kind gives only what Control copies. From a chart, the grid's size,
  // cells, labels and styles are taken together, so they agree without a Resize. The selection is
  // not copied.
  if (!c) return;
  chartType_ = c->chartType_;
  rows_ = c->rows_;
  cols_ = c->cols_;
  row_ = c->row_;
  col_ = c->col_;
  values_ = c->values_;
  null_ = c->null_;
  rowLabels_ = c->rowLabels_;
  colLabels_ = c->colLabels_;
  series_ = c->series_;
  for (int i = 0; i < 3; ++i) axes_[i] = c->axes_[i];
  title_ = c->title_;
  titleFont_ = c->titleFont_;
  titleColor_ = c->titleColor_;
  showLegend_ = c->showLegend_;
  legendLocation_ = c->legendLocation_;
  legendColor_ = c->legendColor_;
  legendBackColor_ = c->legendBackColor_;
  backdropColor_ = c->backdropColor_;
  plotBackdropColor_ = c->plotBackdropColor_;
  stacking_ = c->stacking_;
  barGap_ = c->barGap_;
  allowSelections_ = c->allowSelections_;
  allowSeriesSelection_ = c->allowSeriesSelection_;
  SeriesSelected = c->SeriesSelected.handler();
  PointSelected = c->PointSelected.handler();
  Changed(Prop::List);
}

void Chart::SetChartType(int type) {
  if (!IsChartType(type)) BadChartValue();
  chartType_ = type;
  Changed(Prop::Other);
}

// ---------------------------------------------------------------------------
// Data

void Chart::Resize(int rows, int cols) {
  // The new arrays are filled while rows_ and cols_ still hold the old size, because At finds the
  // old cells by them. A cell's place depends on the column count: when 2 columns become 3, cell
  // (2, 1) moves from index 2 to 3, so the arrays can't just be lengthened.
  std::vector<double> values(static_cast<size_t>(rows * cols), 0.0);
  std::vector<char> nulls(static_cast<size_t>(rows * cols), 0);
  for (int r = 1; r <= std::min(rows, rows_); ++r) {
    for (int c = 1; c <= std::min(cols, cols_); ++c) {
      // On the constructor's call rows_ and cols_ are already set but values_ is still empty, so
      // there is nothing to copy.
      if (At(r, c) >= values_.size()) continue;
      auto to = static_cast<size_t>((r - 1) * cols + (c - 1));
      values[to] = values_[At(r, c)];
      nulls[to] = null_[At(r, c)];
    }
  }
  values_ = std::move(values);
  null_ = std::move(nulls);
  // Labels in use stay, and only new rows get a default such as "R5". The resize after it cuts the
  // labels of dropped rows, so a row that comes back later has its default again.
  for (int r = static_cast<int>(rowLabels_.size()) + 1; r <= rows; ++r)
    rowLabels_.push_back(std::string("R").append(std::to_string(r)));
  rowLabels_.resize(static_cast<size_t>(rows));
  for (int c = static_cast<int>(colLabels_.size()) + 1; c <= cols; ++c)
    colLabels_.push_back(std::string("C").append(std::to_string(c)));
  colLabels_.resize(static_cast<size_t>(cols));
  // Styles of the remaining columns stay; added columns start with a default style.
  series_.resize(static_cast<size_t>(cols));
  rows_ = rows;
  cols_ = cols;
  // The current cell is pulled back into the grid but never below 1, so with no rows row_ is 1 and
  // points at no cell.
  row_ = std::max(1, std::min(row_, rows_));
  col_ = std::max(1, std::min(col_, cols_));
  // A selection outside the new grid is dropped whole, series and point together, with no event
  // fired.
  if (selectedSeries_ > cols_ || selectedPoint_ > rows_) selectedSeries_ = selectedPoint_ = 0;
}

void Chart::SetRowCount(int n) {
  // No rows at all is allowed. The upper limits also keep rows * cols within an int: 32767 * 32767
  // is 1,073,676,289.
  if (n < 0 || n > 32767) BadChartValue();
  Resize(n, cols_);
  Changed(Prop::List);
}

void Chart::SetColumnCount(int n) {
  // Unlike the rows, at least one column must stay, so col_ always names a real column after this.
  if (n < 1 || n > 32767) BadChartValue();
  Resize(rows_, n);
  Changed(Prop::List);
}

void Chart::CheckRow(int row) const {
  if (row < 1 || row > rows_) BadChartValue();
}

void Chart::CheckCol(int col) const {
  if (col < 1 || col > cols_) BadChartValue();
}

void Chart::SetRow(int r) {
  CheckRow(r);
  row_ = r;
}

void Chart::SetColumn(int c) {
  CheckCol(c);
  col_ = c;
}

std::string Chart::Data() const {
  // row_ stays at 1 in a chart without rows, so it is checked here before the cell is read; col_
  // needs no check because a column is always there.
  CheckRow(row_);
  if (null_[At(row_, col_)]) return {};
  return vb::NumberToString(values_[At(row_, col_)]);
}

void Chart::SetData(std::string_view text) {
  CheckRow(row_);
  std::string trimmed = vb::Trim(text);
  // Blank text empties the cell rather than storing 0. Text that is no number as a whole goes to
  // Val, which takes the number it starts with: "12 kg" gives 12, and "abc" gives 0.
  if (trimmed.empty()) {
    SetNull(row_, col_);
    return;
  }
  vb::Variant v(trimmed);
  SetValue(row_, col_, vb::IsNumeric(v) ? vb::CDbl(v) : vb::Val(trimmed));
}

// An empty cell answers 0 here, the same as a stored 0; only IsNull tells them apart.
double Chart::Value(int row, int col) const {
  CheckRow(row);
  CheckCol(col);
  return values_[At(row, col)];
}

bool Chart::IsNull(int row, int col) const {
  CheckRow(row);
  CheckCol(col);
  return null_[At(row, col)] != 0;
}

void Chart::SetValue(int row, int col, double v) {
  CheckRow(row);
  CheckCol(col);
  values_[At(row, col)] = v;
  // Without this a cell that was empty would go on reading as empty in spite of its new value.
  null_[At(row, col)] = 0;
  Changed(Prop::List);
}

void Chart::SetNull(int row, int col) {
  CheckRow(row);
  CheckCol(col);
  // The value is cleared along with the flag, so that Value doesn't return the old number for an
  // empty cell.
  values_[At(row, col)] = 0;
  null_[At(row, col)] = 1;
  Changed(Prop::List);
}

const std::string& Chart::RowLabelAt(int row) const {
  CheckRow(row);
  return rowLabels_[static_cast<size_t>(row - 1)];
}

void Chart::SetRowLabelAt(int row, std::string_view text) {
  CheckRow(row);
  rowLabels_[static_cast<size_t>(row - 1)].assign(text);
  Changed(Prop::List);
}

const std::string& Chart::ColumnLabelAt(int col) const {
  CheckCol(col);
  return colLabels_[static_cast<size_t>(col - 1)];
}

void Chart::SetColumnLabelAt(int col, std::string_view text) {
  CheckCol(col);
  colLabels_[static_cast<size_t>(col - 1)].assign(text);
  Changed(Prop::List);
}

// Loads a whole table and finds out by itself whether its first row and first column are labels.
// The table {"", "Q1"}, {"North", 5} has both, and becomes one cell with the value 5 in row
// "North" and column "Q1".
void Chart::SetChartData(const std::vector<std::vector<vb::Variant>>& table) {
  if (table.empty() || table[0].empty()) BadChartValue();
  // Text that reads as a number counts as data, so a heading row of years such as "2020" is taken
  // for values unless another cell in it is real text.
  auto isText = [](const vb::Variant& v) { return v.isString() && !vb::IsNumeric(v); };
  bool labelRow = false, labelCol = false;
  for (const auto& cell : table[0]) labelRow = labelRow || isText(cell);
  // The search starts below a label row; otherwise a heading in the corner would make the first
  // column look like labels.
  for (size_t r = labelRow ? 1 : 0; r < table.size(); ++r)
    if (!table[r].empty()) labelCol = labelCol || isText(table[r][0]);
  // Lines may differ in length: the longest sets the number of columns, and the cells missing from
  // shorter ones become empty.
  size_t width = 0;
  for (const auto& line : table) width = std::max(width, line.size());
  int rows = static_cast<int>(table.size()) - (labelRow ? 1 : 0);
  int cols = static_cast<int>(width) - (labelCol ? 1 : 0);
  // A table that holds nothing but a label column is refused here, before anything is cleared, so
  // the old data survives the error. A label row alone passes and gives a chart without rows.
  if (rows < 0 || cols < 1) BadChartValue();
  rowLabels_.clear();
  colLabels_.clear();
  // With the old size set to 0, Resize copies no old cell and gives all labels their defaults,
  // which then stand wherever the table has no label. The styles of columns that remain are kept.
  rows_ = cols_ = 0;
  Resize(rows, cols);
  size_t r0 = labelRow ? 1 : 0, c0 = labelCol ? 1 : 0;
  if (labelRow)
    for (int c = 1; c <= cols && c0 + static_cast<size_t>(c - 1) < table[0].size(); ++c)
      colLabels_[static_cast<size_t>(c - 1)] = vb::CStr(table[0][c0 + static_cast<size_t>(c - 1)]);
  for (int r = 1; r <= rows; ++r) {
    const auto& line = table[r0 + static_cast<size_t>(r - 1)];
    if (labelCol && !line.empty()) rowLabels_[static_cast<size_t>(r - 1)] = vb::CStr(line[0]);
    for (int c = 1; c <= cols; ++c) {
      size_t at = c0 + static_cast<size_t>(c - 1);
      if (at >= line.size() || line[at].isNull() || line[at].isEmpty()) {
        // The flag is enough, since Resize has just set the value to 0.
        null_[At(r, c)] = 1;
        continue;
      }
      const vb::Variant& v = line[at];
      values_[At(r, c)] = vb::IsNumeric(v) ? vb::CDbl(v) : vb::Val(vb::CStr(v));
    }
  }
  Changed(Prop::List);
}

// labelComponent is a set of bits, and the parts chosen are joined by spaces in a fixed order:
// value, percentage, series name, point name. An empty cell has no label, whatever the bits say.
std::string Chart::PointLabelText(int row, int col) const {
  CheckRow(row);
  CheckCol(col);
  if (null_[At(row, col)]) return {};
  const SeriesStyle& s = series_[static_cast<size_t>(col - 1)];
  double v = values_[At(row, col)];
  std::vector<std::string> parts;
  if (s.labelComponent & VtChLabelComponentValue) {
    parts.push_back(s.labelValueFormat.empty() ? vb::NumberToString(v)
                                               : vb::Format(v, s.labelValueFormat));
  }
  if (s.labelComponent & VtChLabelComponentPercent) {
    // A pie's slices are the series of one row; other charts take the
    // share of the series' own total.
    double total = 0;
    // Hidden series don't count towards a pie's total, so the visible slices share the full 100%.
    // Empty cells are left out of both totals.
    if (chartType_ == VtChChartType2dPie) {
      for (int c = 1; c <= cols_; ++c)
        if (!null_[At(row, c)] && !series_[static_cast<size_t>(c - 1)].hidden)
          total += values_[At(row, c)];
    } else {
      for (int r = 1; r <= rows_; ++r)
        if (!null_[At(r, col)]) total += values_[At(r, col)];
    }
    // A total of 0 gives a share of 0 instead of a division by zero. Otherwise 30 out of 120 is
    // 0.25, which the format "0%" writes as 25%.
    double share = total != 0 ? v / total : 0;
    parts.push_back(vb::Format(share, s.labelPercentFormat.empty() ? "0%" : s.labelPercentFormat));
  }
  if (s.labelComponent & VtChLabelComponentSeriesName)
    parts.push_back(colLabels_[static_cast<size_t>(col - 1)]);
  if (s.labelComponent & VtChLabelComponentPointName)
    parts.push_back(rowLabels_[static_cast<size_t>(row - 1)]);
  return vb::Join(parts, " ");
}

// ---------------------------------------------------------------------------
// Titles, legend, plot

void Chart::SetTitleText(std::string_view text) {
  // The setters of this section report a change even when the value is the same as before; the
  // Prop they pass names the kind of change.
  title_.assign(text);
  Changed(Prop::Text);
}

void Chart::SetTitleFont(const Font& f) {
  titleFont_ = f;
  Changed(Prop::Font);
}

void Chart::SetTitleColor(Color c) {
  titleColor_ = c;
  Changed(Prop::Colors);
}

void Chart::SetShowLegend(bool v) {
  showLegend_ = v;
  Changed(Prop::Other);
}

void Chart::SetLegendLocation(int location) {
  if (location < VtChLocationTypeTopLeft || location > VtChLocationTypeBottomRight) BadChartValue();
  legendLocation_ = location;
  Changed(Prop::Other);
}

void Chart::SetLegendColor(Color c) {
  legendColor_ = c;
  Changed(Prop::Colors);
}

void Chart::SetLegendBackColor(Color c) {
  legendBackColor_ = c;
  Changed(Prop::Colors);
}

void Chart::SetBackdropColor(Color c) {
  backdropColor_ = c;
  Changed(Prop::Colors);
}

void Chart::SetPlotBackdropColor(Color c) {
  plotBackdropColor_ = c;
  Changed(Prop::Colors);
}

void Chart::SetStacking(bool v) {
  stacking_ = v;
  Changed(Prop::Other);
}

void Chart::SetBarGap(int v) {
  // The check comes before the assignment, so a refused value leaves the old gap and reports no
  // change.
  if (v < 0 || v > 500) BadChartValue();
  barGap_ = v;
  Changed(Prop::Other);
}

// ---------------------------------------------------------------------------
// Series and axes

Color Chart::AutoColor(int index) {
  static const Color kPalette[] = {
      RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(255, 160, 0),
      RGB(128, 0, 128), RGB(0, 160, 160), RGB(160, 80, 0),  RGB(255, 0, 255),
      RGB(96, 96, 96),  RGB(0, 0, 128),   RGB(128, 128, 0), RGB(0, 128, 255),
  };
  constexpr int kCount = sizeof(kPalette) / sizeof(kPalette[0]);
  // The twelve colours repeat: series 13 gives (13 - 1) % 12 = 0, the first colour again. An index
  // below 1 is taken as 1.
  return kPalette[(std::max(index, 1) - 1) % kCount];
}

Chart::SeriesRef Chart::Series(int index) {
  CheckCol(index);
  // The reference keeps the chart and the index, not the address of the style, because Resize may
  // move series_ in memory.
  return SeriesRef(*this, index);
}

const SeriesStyle& Chart::SeriesAt(int index) const {
  CheckCol(index);
  return series_[static_cast<size_t>(index - 1)];
}

const SeriesStyle& Chart::SeriesRef::Style() const {
  return chart_.SeriesAt(index_);
}

SeriesStyle& Chart::SeriesRef::Mutable() {
  chart_.CheckCol(index_);  // the column count may have shrunk since
  return chart_.series_[static_cast<size_t>(index_ - 1)];
}

Color Chart::SeriesRef::PenColor() const {
  const SeriesStyle& s = Style();
  // The separate flag allows every colour to be chosen, also black, whose value is 0; until then
  // the colour follows from the series' position.
  return s.penColorSet ? s.penColor : AutoColor(index_);
}

// Each setter looks the series up again, so one whose column is gone raises error 380 before
// anything is written. It returns the reference so that calls can be chained. A Body with two
// assignments stands in parentheses, or the preprocessor would take its comma for the end of the
// argument.
#define PALVERON_SERIES_SETTER(Name, Type, Body)     \
  Chart::SeriesRef& Chart::SeriesRef::Name(Type v) { \
    SeriesStyle& s = Mutable();                      \
    Body;                                            \
    chart_.Changed(Prop::List);                      \
    return *this;                                    \
  }

PALVERON_SERIES_SETTER(SetPenColor, Color, (s.penColor = v, s.penColorSet = true))
PALVERON_SERIES_SETTER(SetPenWidth, int, s.penWidth = v)
PALVERON_SERIES_SETTER(SetPenStyle, int, s.penStyle = v)
PALVERON_SERIES_SETTER(SetFillColor, Color, (s.fillColor = v, s.fillColorSet = true))
PALVERON_SERIES_SETTER(SetMarkerVisible, bool, s.markerVisible = v)
PALVERON_SERIES_SETTER(SetMarkerStyle, int, s.markerStyle = v)
PALVERON_SERIES_SETTER(SetMarkerSize, int, s.markerSize = v)
PALVERON_SERIES_SETTER(SetMarkerFillColor, Color, s.markerFillColor = v)
PALVERON_SERIES_SETTER(SetMarkerPenColor, Color, s.markerPenColor = v)
PALVERON_SERIES_SETTER(SetLabelLocation, int, s.labelLocation = v)
PALVERON_SERIES_SETTER(SetLabelComponent, int, s.labelComponent = v)
PALVERON_SERIES_SETTER(SetLabelValueFormat, std::string_view, s.labelValueFormat.assign(v))
PALVERON_SERIES_SETTER(SetLabelPercentFormat, std::string_view, s.labelPercentFormat.assign(v))
PALVERON_SERIES_SETTER(SetLabelFontSize, double, s.labelFontSize = v)
PALVERON_SERIES_SETTER(SetLabelColor, Color, s.labelColor = v)
PALVERON_SERIES_SETTER(SetSecondaryAxis, bool, s.secondaryAxis = v)
PALVERON_SERIES_SETTER(SetHidden, bool, s.hidden = v)

#undef PALVERON_SERIES_SETTER

Chart::AxisRef Chart::Axis(int id) {
  // Called only for its range check, so that AxisRef::Mutable can index axes_ without one of its
  // own.
  AxisAt(id);
  return AxisRef(*this, id);
}

const AxisScale& Chart::AxisAt(int id) const {
  if (id < VtChAxisIdX || id > VtChAxisIdY2) BadChartValue();
  return axes_[id];
}

AxisScale& Chart::AxisRef::Mutable() {
  return chart_.axes_[static_cast<size_t>(id_)];
}

Chart::AxisRef& Chart::AxisRef::SetAuto(bool v) {
  // Only the flag changes: limits set earlier stay stored and are there again when automatic
  // scaling is turned off.
  Mutable().autoScale = v;
  chart_.Changed(Prop::Other);
  return *this;
}

Chart::AxisRef& Chart::AxisRef::SetMinimum(double v) {
  AxisScale& a = Mutable();
  a.minimum = v;
  // Giving a limit by hand ends automatic scaling of the whole axis; the maximum and the divisions
  // keep the values they had. SetMaximum and SetMajorDivision do the same.
  a.autoScale = false;
  chart_.Changed(Prop::Other);
  return *this;
}

Chart::AxisRef& Chart::AxisRef::SetMaximum(double v) {
  AxisScale& a = Mutable();
  a.maximum = v;
  a.autoScale = false;
  chart_.Changed(Prop::Other);
  return *this;
}

Chart::AxisRef& Chart::AxisRef::SetMajorDivision(double v) {
  // Written as a negation so that NaN is refused as well, since each comparison with it is false.
  if (!(v >= 0)) BadChartValue();
  AxisScale& a = Mutable();
  a.majorDivision = v;
  a.autoScale = false;
  chart_.Changed(Prop::Other);
  return *this;
}

Chart::AxisRef& Chart::AxisRef::SetMinorDivision(double v) {
  if (!(v >= 0)) BadChartValue();
  // Unlike the major division, this leaves automatic scaling as it is.
  Mutable().minorDivision = v;
  chart_.Changed(Prop::Other);
  return *this;
}

Chart::AxisRef& Chart::AxisRef::SetTitle(std::string_view text) {
  Mutable().title.assign(text);
  chart_.Changed(Prop::Other);
  return *this;
}

// ---------------------------------------------------------------------------
// Selection, copy, input

Picture Chart::RenderPicture() const {
  // Without a renderer the picture is blank, sized at 15 twips to the pixel: the default 4800 by
  // 3600 twips give 320 by 240. At least 1 pixel is kept each way for a very small chart.
  return renderer_ ? renderer_(*this)
                   : Picture::Blank(std::max(1, Width() / 15), std::max(1, Height() / 15));
}

void Chart::EditCopy() {
  Picture picture = RenderPicture();
  // A chart without a form has no driver to reach the clipboard through, so nothing is copied.
  if (Form* form = Parent()) form->GetDriver().ClipboardSetPicture(picture);
}

void Chart::UserClickSeries(int series, int mouseFlags) {
  if (!AcceptsInput(*this)) return;
  // The handler may set cancel to keep the old selection. Click fires in either case, and also
  // when the series is out of range or selecting is turned off.
  if (series >= 1 && series <= cols_ && allowSelections_ && allowSeriesSelection_) {
    int cancel = 0;
    Fire(SeriesSelected, series, mouseFlags, cancel);
    if (!cancel) {
      selectedSeries_ = series;
      // Point 0 means that the series as a whole is selected.
      selectedPoint_ = 0;
      Changed(Prop::Selection);
    }
  }
  Fire(Click);
}

void Chart::UserClickPoint(int series, int point, int mouseFlags) {
  if (!AcceptsInput(*this)) return;
  // allowSeriesSelection_ isn't asked here, so single points can still be selected when whole
  // series can't.
  if (series >= 1 && series <= cols_ && point >= 1 && point <= rows_ && allowSelections_) {
    int cancel = 0;
    Fire(PointSelected, series, point, mouseFlags, cancel);
    if (!cancel) {
      selectedSeries_ = series;
      selectedPoint_ = point;
      Changed(Prop::Selection);
    }
  }
  Fire(Click);
}

void Chart::UserDblClick() {
  if (!AcceptsInput(*this)) return;
  Fire(DblClick);
}

}  // namespace ui
