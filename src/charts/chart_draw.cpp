// The drawing routines: one read of the chart's query feeds both the chart
// and the grid. A bar or a slice is one series per row, labelled with the
// row's category; the compliance chart has two series (the periods'
// percentages and their average) over one point per row.
#include "charts/chart_draw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "charts/frmCharts.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace charts {
namespace {

using Rows = std::vector<std::vector<vb::Variant>>;

// The most series a chart holds.
constexpr size_t kMaxChartRows = 32767;
// Above this many rows the legend is left off.
constexpr size_t kLegendRows = 25;

using ui::kWhite;

std::string Text(const vb::Variant& v) {
  return core::FieldText(v);
}

// A row's value: the number a text begins with ("85%" gives 85); an empty
// value, or one that begins with a sign, gives 0.
double ValueOf(const std::vector<vb::Variant>& row) {
  return row.size() > 1 ? vb::Val("0" + Text(row[1])) : 0;
}

// The number format that labels a value as the grid shows its text: as
// many decimals as "112.10" has (a count needs none).
std::string LabelFormatOf(const std::vector<vb::Variant>& row) {
  const std::string text = row.size() > 1 ? Text(row[1]) : std::string();
  const size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || point + 1 == text.size()) return {};
  for (size_t i = 0; i < text.size(); ++i)
    if (i != point && !std::isdigit(static_cast<unsigned char>(text[i]))) return {};
  return "0." + std::string(text.size() - point - 1, '0');
}

// Whether two values of an ordering key tie.
bool SameKey(const vb::Variant& a, const vb::Variant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isNumericType() && b.isNumericType()) return vb::CDbl(a) == vb::CDbl(b);
  return Text(a) == Text(b);
}

bool Ties(const std::vector<vb::Variant>& row, const std::vector<vb::Variant>& last,
          const std::vector<int>& keys) {
  if (keys.empty()) return false;
  for (int k : keys) {
    const auto i = static_cast<size_t>(k);
    if (i >= row.size() || i >= last.size() || !SameKey(row[i], last[i])) return false;
  }
  return true;
}

// Shows one of the three charts and hides the others.
void ShowOnly(core::Program& p, frmCharts& f, ui::Chart& shown) {
  for (ui::Chart* c : {&f.cht1, &f.cht2, &f.CHT3})
    core::Guard(p, [&] { c->SetVisible(c == &shown); });
}

// Title, axis caption and the legend below the chart, in black on light
// grey, shown by Check1; the legend's looks are each given a try.
void TitleAndLegend(core::Program& p, frmCharts& f, ui::Chart& c) {
  const ChartState& s = p.Get<ChartState>();
  core::Guard(p, [&] { c.SetTitleText(s.ChartTitle); });
  core::Guard(p, [&] {
    if (c.RowCount() < 1) c.SetRowCount(1);
    c.SetRowLabelAt(1, s.ChartCategoryLabel);
  });
  core::Guard(p, [&] { c.SetShowLegend(f.Check1.Value() == ui::vbChecked); });
  core::Guard(p, [&] { c.SetLegendLocation(ui::VtChLocationTypeBottom); });
  core::Guard(p, [&] { c.SetLegendColor(ui::RGB(0, 0, 0)); });
  core::Guard(p, [&] { c.SetLegendBackColor(ui::RGB(240, 240, 240)); });
}

void SetOutputsEnabled(core::Program& p, frmCharts& f, bool enabled) {
  core::Guard(p, [&] { f.Command3.SetEnabled(enabled); });
  core::Guard(p, [&] { f.cmdClip.SetEnabled(enabled); });
}

// An empty result: neither chart nor grid, nothing to save or export.
void ShowEmpty(core::Program& p, frmCharts& f, ui::Chart& c) {
  core::Guard(p, [&] { c.SetVisible(false); });
  core::Guard(p, [&] { f.mg1.SetVisible(false); });
  SetOutputsEnabled(p, f, false);
}

void ShowDrawn(core::Program& p, frmCharts& f, ui::Chart& c) {
  SetOutputsEnabled(p, f, true);
  core::Guard(p, [&] { c.SetVisible(true); });
  core::Guard(p, [&] { f.mg1.SetVisible(true); });
}

// The grid: no header, one row per result row, every cell left-aligned,
// a missing value empty.
void FillGrid(core::Program& p, frmCharts& f, const std::vector<std::vector<std::string>>& cells) {
  ui::FlexGrid& g = f.mg1;
  core::Guard(p, [&] {
    g.SetRedraw(false);
    g.Clear();
    g.SetRows(0);
    if (!cells.empty()) {
      const long cols = static_cast<long>(cells.front().size());
      g.SetCols(cols);
      g.SetRows(static_cast<long>(cells.size()));
      for (long c = 0; c < cols; ++c) g.SetColAlignment(c, ui::flexAlignLeftCenter);
      for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size() && static_cast<long>(c) < cols; ++c)
          g.SetTextMatrix(static_cast<long>(r), static_cast<long>(c), cells[r][c]);
    }
  });
  f.FitGridColumns(true);
  core::Guard(p, [&] { g.SetRedraw(true); });
}

std::vector<std::vector<std::string>> Cells(const Rows& rows) {
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows.size());
  for (const auto& row : rows) {
    std::vector<std::string> texts;
    texts.reserve(row.size());
    for (const vb::Variant& v : row) texts.push_back(Text(v));
    cells.push_back(std::move(texts));
  }
  return cells;
}

// Above 25 rows the legend switch goes off and the legend with it; the
// chart just drawn is not drawn a second time for it.
void LegendOffAbove25(core::Program& p, frmCharts& f, ui::Chart& c, size_t rows) {
  if (rows <= kLegendRows) return;
  f.legendCleared = true;
  core::Guard(p, [&] { f.Check1.SetValue(ui::vbUnchecked); });
  f.legendCleared = false;
  core::Guard(p, [&] { c.SetShowLegend(false); });
}

// The rows of the current chart, under the retry convention; false when
// the attempts are used up (reported).
bool Read(core::Program& p, const core::Failure& failure, Rows& rows) {
  return core::Retry(p, failure, [&] { rows = ReadChartRows(p, p.Get<ChartState>()); });
}

// How a bar chart and a pie differ.
struct OneSeriesPerRow {
  int chartType;
  bool titleWhenEmpty;  // the bars take title and legend even without rows
  bool trimmedLabels;   // a bar's label is trimmed, "[UNDEF]" when empty
  int labelComponent;   // the value, or the share of the whole
  double labelFontSize;
};

// One series per row, labelled with the row's category and holding its
// value, in query order; then the grid.
void DrawOneSeriesPerRow(core::Program& p, frmCharts& f, ui::Chart& c, const Rows& rows,
                         const OneSeriesPerRow& how) {
  ShowOnly(p, f, c);
  if (how.titleWhenEmpty || !rows.empty()) TitleAndLegend(p, f, c);
  if (rows.empty()) {
    ShowEmpty(p, f, c);
  } else {
    const bool values = f.Check2.Value() == ui::vbChecked;
    core::Guard(p, [&] {
      c.SetChartType(how.chartType);
      c.SetRowCount(1);
      c.SetColumnCount(static_cast<int>(rows.size()));
      c.SetAllowSelections(true);
      c.SetAllowSeriesSelection(true);
      for (size_t i = 0; i < rows.size(); ++i) {
        const int series = static_cast<int>(i) + 1;
        std::string label = Text(rows[i][0]);
        if (how.trimmedLabels) {
          label = vb::Trim(label);
          if (label.empty()) label = "[UNDEF]";
        }
        c.SetColumnLabelAt(series, label);
        c.SetValue(1, series, ValueOf(rows[i]));
        c.Series(series)
            .SetLabelComponent(how.labelComponent)
            .SetLabelValueFormat(LabelFormatOf(rows[i]))
            .SetLabelPercentFormat("0%")
            .SetLabelFontSize(how.labelFontSize)
            .SetLabelLocation(values ? ui::VtChLabelLocationTypeOutside
                                     : ui::VtChLabelLocationTypeNone);
      }
    });
    ShowDrawn(p, f, c);
  }
  FillGrid(p, f, Cells(rows));
}

}  // namespace

std::vector<std::vector<vb::Variant>> ReadChartRows(core::Program& p, const ChartState& chart) {
  const ChartQuery& q = chart.ChartSQL;
  jet::Database db = p.OpenData(chart.ChartDB == kChartOpenOrders ? core::kQTasks : core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(q.sql, q.params);
  const int fields = rs.FieldCount();
  Rows rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<vb::Variant> row;
    row.reserve(static_cast<size_t>(fields));
    for (int i = 0; i < fields; ++i) row.push_back(rs.Value(i));
    if (q.top > 0 && rows.size() >= static_cast<size_t>(q.top) &&
        !Ties(row, rows.back(), q.tieColumns))
      break;
    rows.push_back(std::move(row));
  }
  if (rows.size() > kMaxChartRows) throw vb::Error(6, "Overflow", "Chart");
  if (q.shownColumns > 0)
    for (auto& row : rows)
      if (row.size() > static_cast<size_t>(q.shownColumns))
        row.resize(static_cast<size_t>(q.shownColumns));
  return rows;
}

void DrawBarChart(core::Program& p, frmCharts& f) {
  static constexpr core::Failure kFail{"PV237", "Retrieval Error",
                                       "Could not retrieve data from database."};
  Rows rows;
  if (!Read(p, kFail, rows)) return;
  DrawOneSeriesPerRow(p, f, f.cht1, rows,
                      {ui::VtChChartType2dBar, true, true, ui::VtChLabelComponentValue, 7});
  LegendOffAbove25(p, f, f.cht1, rows.size());
}

// A pie never clears the legend switch.
void DrawPieChart(core::Program& p, frmCharts& f) {
  static constexpr core::Failure kFail{"PV356", "Retrieval Error",
                                       "Could not retrieve data from database."};
  Rows rows;
  if (!Read(p, kFail, rows)) return;
  DrawOneSeriesPerRow(p, f, f.cht2, rows,
                      {ui::VtChChartType2dPie, false, false, ui::VtChLabelComponentPercent, 12});
}

void DrawComplianceChart(core::Program& p, frmCharts& f) {
  static constexpr core::Failure kFail{"PV357", "Retrieval Error",
                                       "Could not retrieve data from database."};
  Rows rows;
  if (!Read(p, kFail, rows)) return;
  ui::Chart& c = f.CHT3;
  ShowOnly(p, f, c);
  if (!rows.empty()) TitleAndLegend(p, f, c);

  // The average of the periods' percentages (not weighted by their
  // orders), the running sum rounded to a whole number, halves to even,
  // after each addition.
  double sum = 0;
  for (const auto& row : rows) sum = std::nearbyint(sum + ValueOf(row));
  const double average = rows.empty() ? 0 : std::nearbyint(sum / static_cast<double>(rows.size()));

  if (rows.empty()) {
    ShowEmpty(p, f, c);
  } else {
    const bool values = f.Check2.Value() == ui::vbChecked;
    core::Guard(p, [&] {
      c.SetChartType(ui::VtChChartType2dLine);
      c.SetColumnCount(2);
      c.SetRowCount(static_cast<int>(rows.size()));
      c.SetColumnLabelAt(1, "COMPLIANCE %");
      c.SetColumnLabelAt(2, "OVERALL AVERAGE (" + vb::Trim(vb::CStr(vb::Variant(average))) + "%)");
      c.SetAllowSelections(true);
      c.SetAllowSeriesSelection(true);
      for (size_t k = 0; k < rows.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        c.SetRowLabelAt(row, std::to_string(row));
        c.SetValue(row, 1, ValueOf(rows[k]));
        c.SetValue(row, 2, average);
      }
      c.Series(1)
          .SetPenStyle(ui::VtPenStyleSolid)
          .SetPenColor(ui::RGB(0, 0, 100))
          .SetPenWidth(50)
          .SetMarkerVisible(true)
          .SetMarkerStyle(ui::VtMarkerStyleFilledCircle)
          .SetMarkerSize(150)
          .SetMarkerPenColor(ui::RGB(200, 0, 0))
          .SetMarkerFillColor(ui::RGB(255, 255, 0))
          .SetLabelComponent(ui::VtChLabelComponentValue)
          .SetLabelPercentFormat("0%")
          .SetLabelFontSize(7)
          .SetLabelColor(ui::RGB(0, 0, 255))
          .SetLabelLocation(values ? ui::VtChLabelLocationTypeOutside
                                   : ui::VtChLabelLocationTypeNone);
      c.Series(2).SetPenStyle(ui::VtPenStyleDashed).SetPenColor(ui::RGB(0, 100, 0));
    });
    ShowDrawn(p, f, c);
  }

  // The grid: one-digit weeks padded ("2005-5 : ..." to "2005-05 : ..."),
  // then newest first as text.
  std::vector<std::vector<std::string>> cells = Cells(rows);
  if (p.Get<ChartState>().ChartTitle.rfind("WEEKLY SCHEDULE COMPLIANCE", 0) == 0) {
    for (auto& row : cells) {
      if (row.empty()) continue;
      row[0] = vb::Trim(row[0]);
      if (vb::InStr(row[0], ":") == 8) row[0] = vb::Replace(row[0], "-", "-0");
    }
  }
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return (a.empty() ? std::string() : a[0]) > (b.empty() ? std::string() : b[0]);
  });
  FillGrid(p, f, cells);
  LegendOffAbove25(p, f, c, rows.size());
}

}  // namespace charts
