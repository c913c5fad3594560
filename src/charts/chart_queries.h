// The building blocks of the chart definitions' queries, and the tables of
// definitions by family.
//
// Stored dates are "MM/DD/YYYY" texts (the activity log's with a time after
// them): every query reads them through StoredDate, month first on every
// workstation, so that a text that is no date gives Null. Such a row lies
// in no date range and makes no period of a chart keyed by date. Minutes
// and other numbers in text columns are read as Val reads them, so an empty
// or malformed value counts 0 instead of failing the chart.
#pragma once

#include <string>
#include <vector>

#include "charts/chart_defs.h"

namespace charts {

// A copy of the window's condition, for a definition to add its own to.
jet::Where Filtered(const ChartContext& c);
// The chosen range on a stored date column (a date with or without a
// time): from the first day through the whole last day.
void AndInRange(jet::Where& w, const ChartContext& c, const std::string& storedColumn);

// The month of a date expression as "YYYY/MM", or "YYYY-MM" when the host's
// date format holds "-": the key of the monthly charts, grouped and ordered
// newest first.
std::string MonthKey(const ChartContext& c, const std::string& dateExpr);

// "SELECT <select> FROM <from><where> GROUP BY <groupBy>[ HAVING <having>]
// ORDER BY <orderBy>" with the where's values; the limit of a limited
// definition comes from the context.
ChartQuery Grouped(const std::string& select, const std::string& from, const jet::Where& where,
                   const std::string& groupBy, const std::string& orderBy,
                   const std::string& having = {});

// The families of definitions.
const std::vector<ChartDef>& ClosedOrderCharts();       // monthly, by user, item, task ...
const std::vector<ChartDef>& CodeAndBreakdownCharts();  // failure modes, root causes, pies
const std::vector<ChartDef>& ActivityLogCharts();
const std::vector<ChartDef>& ComplianceCharts();

}  // namespace charts
