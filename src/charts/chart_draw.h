// The three drawing routines of the Performance Charts window. Each reads
// the current chart's query, title, caption and file (ChartState), runs
// the query once, and draws its rows in its chart (cht1 bars, cht2 pie,
// CHT3 the compliance line and its average) and in the grid mg1; only its
// own chart stays visible. A failing query is retried and reported (PV237,
// PV356, PV357) and leaves the chart as it was.
#pragma once

#include <vector>

#include "charts/chart_state.h"
#include "vb/variant.h"

namespace core {
class Program;
}
class frmCharts;

namespace charts {

void DrawBarChart(core::Program& p, frmCharts& f);
void DrawPieChart(core::Program& p, frmCharts& f);
void DrawComplianceChart(core::Program& p, frmCharts& f);

// The rows of the current chart: its query run once in its file, cut to its
// limit (the rows that tie with the last one kept) and to its shown
// columns. Throws what the database raises, and error 6 for more rows than
// a chart holds (32,767).
std::vector<std::vector<vb::Variant>> ReadChartRows(core::Program& p, const ChartState& chart);

}  // namespace charts
