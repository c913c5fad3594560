// The bar charts of the history's closed and skipped orders: by month
// (codes 2, 3, 7 to 11, 13, 22 and 51) and ranked by user, item, task,
// routine, priority, task type and project (5, 6, 12, 14, 15, 32, 36, 50, 52
// and 53).
#include "charts/chart_queries.h"

namespace charts {
namespace {

// The monthly charts: the month of the closing date and one value, newest
// month first.
ChartQuery Monthly(const ChartContext& c, const std::string& value, const jet::Where& where) {
  // The value passed in must be an aggregate such as Count or Sum, because the rows are grouped by
  // month alone. The same key text serves as column, group and order, so the three cannot drift
  // apart. The last argument leaves out orders whose closing date gives no month.
  const std::string key = MonthKey(c, "StoredDate(CloseDate)");
  return Grouped(key + " AS [MONTH], " + value + " AS [TOTAL]", "WOC", where, key, key + " DESC",
                 key + " Is Not Null");
}

// Starts from the options' condition and adds the closing kind: "0" for closed orders, "1" for
// skipped ones, as the charts below use it. The result is returned by value, so a caller can add
// further conditions without affecting another chart.
jet::Where ClosedWhere(const ChartContext& c, const char* closeType) {
  jet::Where w = Filtered(c);
  w.And("CloseType = ?", closeType);
  return w;
}

// A category and a count of the history's rows, most first (and equal
// counts by category, so that the order is the same at every draw).
ChartQuery Counted(const std::string& category, const std::string& counted,
                   const jet::Where& where) {
  // Count skips Null, so the counted column matters: counting WONum by ClosedBy also counts orders
  // whose ClosedBy is Null, under a Null category, while counting the category itself would give
  // that group 0.
  ChartQuery q = Grouped(category + ", Count(" + counted + ") AS [TOTAL]", "WOC", where, category,
                         "Count(" + counted + ") DESC, " + category);
  // Column 1, counting from 0, is the count that ranks the rows.
  q.tieColumns = {1};
  return q;
}

// A category and hours of a minutes column, most first; the sum itself is
// the ordering, after the two columns shown.
ChartQuery Hours(const std::string& category, const std::string& minutes, const jet::Where& where) {
  // Val turns the stored minutes into a number before they are added. The sum is then used three
  // ways: formatted as hours, selected as it is, and as the ordering. For instance, 90 and 45
  // minutes add up to 135 and show as 2.25.
  const std::string sum = "Sum(Val(" + minutes + "))";
  ChartQuery q = Grouped(category + ", Format(" + sum + "/60, '0.00') AS [TOTAL], " + sum, "WOC",
                         where, category, sum + " DESC, " + category);
  // Column 2 is the unrounded sum. Ranking by it and not by the text in column 1 keeps 10.00 hours
  // above 9.50, and shownColumns leaves it out of what is displayed.
  q.tieColumns = {2};
  q.shownColumns = 2;
  return q;
}

// Hours ranked by their shown value, two decimals.
ChartQuery HoursAsShown(const std::string& category, const jet::Where& where) {
  // Unlike Hours, this selects no separate sum. The formatted text is turned back into a number by
  // Val for the ordering, since as text 9.50 would stand above 10.00. Sums that round to the same
  // two decimals therefore rank as equal and are ordered by category.
  const std::string hours = "Format(Sum(Val(CmpMin))/60, '0.00')";
  ChartQuery q = Grouped(category + ", " + hours + " AS TOTAL", "WOC", where, category,
                         "Val(" + hours + ") DESC, " + category);
  // The shown hours themselves are the ranking value here, so the tie column is 1 and no column
  // has to be hidden.
  q.tieColumns = {1};
  return q;
}

// The label of a task bar, such as "12 Oil pump" for number 12. It is also the grouping
// expression, so one task number with two descriptions gives two bars. In Jet, + yields Null when
// either side is Null, so an order without a description falls under a Null label.
const char* const kTask = "TaskNum + ' ' + TaskDesc";

}  // namespace

// Built once, at the first call, and shared by later callers through the reference. Entries stand
// by kind of chart, not by code (5 comes after 51), so the position in the vector says nothing
// about the code. Each lambda reads the options and answers from the context at the time of the
// call.
const std::vector<ChartDef>& ClosedOrderCharts() {
  static const std::vector<ChartDef> defs = {
      // --- By month ---
      {2,
       "CLOSED WORK ORDERS BY MONTH: Displays the total number of work orders (count) that have "
       "been closed, by month. Skipped work orders are not included in the calculations. Months "
       "that do not have any recorded closed work orders will not appear on the chart.",
       {},
       "CLOSED WORK ORDERS BY MONTH",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return Monthly(c, "Count(WONum)", ClosedWhere(c, "0")); }},
      {3,
       "SKIPPED WORK ORDERS BY MONTH: Displays the total number of work orders (count) that have "
       "been skipped, by month. Months that do not have any recorded skipped work orders will not "
       "appear on the chart.",
       {},
       "SKIPPED WORK ORDERS BY MONTH",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return Monthly(c, "Count(WONum)", ClosedWhere(c, "1")); }},
      {7,
       "AVERAGE COMPLETION PERCENTAGE BY MONTH: Displays the average completion percentage for "
       "closed work orders by month. The target percentage is 100%, although this is not "
       "realistic. You should aim for percentages within 90% and 110%. The closer to 100%, the "
       "more accurate your estimates. Anything outside of 90% and 100% should be reviewed and "
       "estimates should be redefined. Skipped work orders, and those items having a completion "
       "percentage of 0, are not included in the calculations.",
       {},
       "AVERAGE COMPLETION PERCENTAGE BY MONTH",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // Orders at 0 would pull the average down: 90, 110 and 0 average 67, but 100 without the
         // last one. Format with '0' rounds the result to a whole percentage.
         w.And("PerComp <> ?", "0").And("CloseType = ?", "0");
         return Monthly(c, "Format(Avg(Val(PerComp)), '0')", w);
       }},
      {8,
       "TIME ESTIMATE OVERRUNS BY MONTH: Displays the number of time overruns (task estimate "
       "times vs. actual time worked) by month on closed work orders. Higher number of overruns "
       "may indicate that your estimates are not accurate and may need to be adjusted. Estimation "
       "analysis should be performed on your tasks. Skipped work orders are not included in the "
       "calculations.",
       {},
       "TIME ESTIMATE OVERRUNS BY MONTH",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = ClosedWhere(c, "0");
         // Both sides are columns, so there is no ? and no value to pass. Val makes the comparison
         // numeric; as text, 90 would be greater than 120. An order that took exactly its estimate
         // is not an overrun.
         w.And("Val(CmpMin) > Val(EstTime)");
         return Monthly(c, "Count(WONum)", w);
       }},
      {9,
       "WORK ACTIVITY BY MONTH (IN-HOUSE): Displays the total number of hours worked (sum) by "
       "in-house staff, by month. Both closed and skipped work orders are represented.",
       {},
       "WORK ACTIVITY BY MONTH (IN-HOUSE)",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // Resp "0" selects in-house work. CloseType is left untested on purpose of the chart's
         // text, which counts skipped orders too, so ClosedWhere would not do here.
         w.And("Resp = ?", "0");
         return Monthly(c, "Format(Sum(Val(CmpMin))/60, '0.00')", w);
       }},
      {10,
       "WORK ACTIVITY BY MONTH (CONTRACTED): Displays the total number of hours worked (sum) by "
       "contractors, by month. Both closed and skipped work orders are represented.",
       {},
       "WORK ACTIVITY BY MONTH (CONTRACTED)",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // The counterpart of code 9, with Resp "1" for contracted work. An order with some other
         // Resp value appears in neither chart, only in the total of code 51.
         w.And("Resp = ?", "1");
         return Monthly(c, "Format(Sum(Val(CmpMin))/60, '0.00')", w);
       }},
      {11,
       "DOWNTIME BY MONTH: Displays the total hours of downtime (sum) by month. Only closed work "
       "orders are represented. Skipped work orders are not included in the calculation.",
       {},
       "DOWNTIME BY MONTH",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         // Orders without downtime are not filtered out, so a month with closed orders but no
         // downtime still gets a bar, at 0.00.
         return Monthly(c, "Format(Sum(Val(Downtime))/60, '0.00')", ClosedWhere(c, "0"));
       }},
      {13,
       "CLOSED WORK ORDERS BY MONTH: Displays the total number of work orders (count) that have "
       "been closed by month, for a selected user. Skipped work orders are not included in the "
       "calculations.",
       {Prompt::User},
       "WORK ORDERS CLOSED BY MONTH (",
       TitleEnd::Answer,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = ClosedWhere(c, "0");
         // Compares the user who closed the order, not those who logged time on it. Orders with a
         // Null ClosedBy fail the test and are left out.
         w.And("ClosedBy = ?", c.selValue);
         return Monthly(c, "Count(WONum)", w);
       }},
      {22,
       "CLOSED WORK ORDERS BY MONTH: Displays the total number of work orders (count) that have "
       "been closed by month, for a selected date range. Skipped work orders are not included in "
       "the calculations. Months that do not have any recorded closed work orders will not appear "
       "on the chart.",
       {Prompt::DateRange},
       "CLOSED WORK ORDERS BY MONTH",
       TitleEnd::Range,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // The range tests CloseDate, the same column the months are taken from, so a range that
         // starts or ends within a month gives a partial count for that month.
         AndInRange(w, c, "CloseDate");
         w.And("CloseType = ?", "0");
         return Monthly(c, "Count(WONum)", w);
       }},
      {51,
       "WORK ACTIVITY BY MONTH (ALL): Displays the total number of hours worked (sum) by "
       "in-house and contracted staff, by month. Both closed and skipped work orders are "
       "represented.",
       {},
       "WORK ACTIVITY BY MONTH (ALL)",
       TitleEnd::Plain,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         // No test on Resp or CloseType, so in-house, contracted, closed and skipped work all go
         // into the sum.
         return Monthly(c, "Format(Sum(Val(CmpMin))/60, '0.00')", Filtered(c));
       }},

      // --- Ranked by a category ---
      {5,
       "CLOSED WORK ORDERS BY USER: Displays the total number of work orders (count) that have "
       "been closed by user. Users that do not have any recorded closed work orders will not "
       "appear on the chart. Skipped work orders are not included in the calculations.",
       {},
       "CLOSED WORK ORDERS BY USER",
       TitleEnd::Plain,
       "USER",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return Counted("ClosedBy", "WONum", ClosedWhere(c, "0")); }},
      {6,
       "SKIPPED WORK ORDERS BY USER: Displays the total number of work orders (count) that have "
       "been skipped by user. Users that do not have any recorded skipped work orders will not "
       "appear on the chart.",
       {},
       "SKIPPED WORK ORDERS BY USER",
       TitleEnd::Plain,
       "USER",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return Counted("ClosedBy", "WONum", ClosedWhere(c, "1")); }},
      {12,
       "DOWNTIME BY ITEM: Displays the items and the downtime recorded against them. Bar values "
       "represent the sum in hours. Only closed work orders are represented. Skipped work orders "
       "are not included in the calculations.",
       {},
       "DOWNTOWN BY ITEM",
       TitleEnd::Plain,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return Hours("RoutItem", "Downtime", ClosedWhere(c, "0")); }},
      {14,
       "DOWNTIME BY ITEM: Displays the items and the downtime recorded against them, for a "
       "selected date range. Bar values represent the sum in hours. Only closed work orders are "
       "represented. Skipped work orders are not included in the calculations.",
       {Prompt::DateRange},
       "DOWNTIME BY ITEM",
       TitleEnd::Range,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // Leaves out orders without downtime, so an item that has none in the range gets no bar
         // instead of one at 0.00. Val makes the test numeric, so "0" and "0.0" are both zero.
         w.And("Val(Downtime) <> 0").And("CloseType = ?", "0");
         AndInRange(w, c, "CloseDate");
         return Hours("RoutItem", "Downtime", w);
       }},
      {15,
       "DOWNTIME BY CLOSING USER: Displays the total downtime by the user that closed the work "
       "order, for a selected date range. Bar values represent the sum in hours. Only closed work "
       "orders are represented. Skipped work orders are not included in the calculations.\r\n\r\n"
       "This chart does not represent individual users that have recorded downtime; just the user "
       "that closed the work order.",
       {Prompt::DateRange},
       "DOWNTIME BY CLOSING USER",
       TitleEnd::Range,
       "USER",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // Filters the orders as code 14 does; only the category differs. The whole downtime of an
         // order goes to its ClosedBy, even if several users worked on it.
         w.And("Val(Downtime) <> 0").And("CloseType = ?", "0");
         AndInRange(w, c, "CloseDate");
         return Hours("ClosedBy", "Downtime", w);
       }},
      {32,
       "CLOSED WORK ORDERS BY TASK: Displays the work order breakdown (%) by task. Skipped work "
       "orders are not included in the calculations.",
       {},
       "WORK ORDERS BY TASK",
       TitleEnd::Plain,
       "TASK",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = ClosedWhere(c, "0");
         // Drops orders that carry "N/A" in place of a task number. A Null TaskNum fails the
         // comparison as well, so the rows that remain all have a number, and counting TaskNum
         // counts each of them.
         w.And("TaskNum <> ?", "N/A");
         // The count is taken on TaskNum and not on the label, which can be Null when the
         // description is; those orders would otherwise count as 0.
         return Counted(kTask, "TaskNum", w);
       }},
      {36,
       "TOTAL TIME WORKED BY PRIORITY: Displays the total number of hours worked (sum) by "
       "priority. Both closed and skipped work orders are represented.",
       {},
       "WORK ACTIVITY BY PRIORITY",
       TitleEnd::Plain,
       "PRIORITY",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return HoursAsShown("Priority", Filtered(c)); }},
      {50,
       "CLOSED WORK ORDERS BY ROUTINE: Displays the work order breakdown (%) by routine. Skipped "
       "work orders are not included in the calculations.",
       {},
       "WORK ORDERS BY ROUTINE",
       TitleEnd::Plain,
       "ROUTINE",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = ClosedWhere(c, "0");
         // Same test as for tasks, on the routine number: "N/A" and Null are both left out, so
         // they cannot become a bar of their own.
         w.And("RoutNum <> ?", "N/A");
         return Counted("RoutNum", "RoutNum", w);
       }},
      {52,
       "TOTAL TIME WORKED BY TASK TYPE: Displays the total number of hours worked (sum) by task "
       "type. Both closed and skipped work orders are represented.",
       {},
       "WORK ACTIVITY BY TASK TYPE",
       TitleEnd::Plain,
       "TASK TYPE",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return HoursAsShown("TaskType", ClosedWhere(c, "0")); }},
      {53,
       "TOTAL TIME WORKED BY PROJECT: Displays the total number of hours worked (sum) by project. "
       "Both closed and skipped work orders are represented.",
       {},
       "WORK ACTIVITY BY PROJECT",
       TitleEnd::Plain,
       "PROJECT",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) {
         jet::Where w = ClosedWhere(c, "0");
         // Trim applies to the test alone. The bars are grouped by Project as stored, so two names
         // that differ by a leading space stay two bars.
         w.And("Trim(Project) <> ?", "");
         return HoursAsShown("Project", w);
       }},
  };
  return defs;
}

}  // namespace charts
