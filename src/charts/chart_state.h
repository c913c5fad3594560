// What a chart definition leaves for the drawing routines, and the hooks of
// the chart subsystem's later windows.
//
// The last chart's query, title, axis caption and database stay set until
// the next definition runs, so that the legend and value switches draw the
// same chart again without asking anything.
#pragma once

#include <string>
#include <vector>

#include "core/hooks.h"
#include "jet/recordset.h"

namespace jet {
class Where;
}

namespace charts {

// A chart's query in the program's SQL dialect with the values of its "?"
// marks. The first column is the category, the second the value; further
// columns show only in the grid. The limit keeps the first `top` rows and
// those that tie with the last of them on the `tieColumns`, as a TOP clause
// keeps the rows that tie on its ordering; its ordering keys that are not
// shown stand after the first `shownColumns` columns.
struct ChartQuery {
  std::string sql;
  jet::Params params;
  long top = 0;                 // 0: every row
  std::vector<int> tieColumns;  // 0-based; empty: the ordering never ties
  int shownColumns = 0;         // 0: every column
};

// Which file a chart reads: QTASKS.MDB or QWOC.MDB of the data folder.
enum ChartDatabase : int { kChartOpenOrders = 0, kChartHistory = 1 };

struct ChartState {
  ChartQuery ChartSQL;
  std::string ChartTitle;
  std::string ChartCategoryLabel;
  int ChartDB = kChartHistory;
};

struct ChartHooks : core::HookGroup<ChartHooks> {
  // Chart code 54: the workload performance analysis frmOpenAnalysis,
  // shown modally over the orders of the catalogue's project-request
  // condition.
  core::Hook<void(const jet::Where& projReqWhere)> showOpenAnalysis{this,
                                                                    "ChartHooks::showOpenAnalysis"};
};

}  // namespace charts
