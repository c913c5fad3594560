// The failure-mode and root-cause summaries of closed orders (codes 16 to
// 19 and 24 to 27, bars of every code that occurs) and the breakdowns of
// closed and open orders (23, 28 to 31, 33 to 35 and 37, pies but for 34).
#include "charts/chart_queries.h"

namespace charts {
namespace {

// A column's values and how often each occurs, most first (equal counts
// by value).
ChartQuery CountOf(const std::string& column, const std::string& table, const jet::Where& where) {
  // Counts the column it groups by. Count skips Null, so rows with a Null value form a group whose
  // total is 0, not the number of those rows: five orders without a value give one group of 0, at
  // the end of the order. Callers that want such rows gone add a condition first.
  ChartQuery q = Grouped(column + ", Count(" + column + ") AS TOTAL", table, where, column,
                         "Count(" + column + ") DESC, " + column);
  // Column 1, counting from 0, is the total by which the rows are ranked.
  q.tieColumns = {1};
  return q;
}

// The closed orders that carry a failure-mode or root-cause code, for one
// item and a range when the definition asks for them.
ChartQuery CodeSummary(const ChartContext& c, const char* codeColumn, bool item, bool range) {
  // The flags must agree with the prompts of the definition: range goes with Prompt::DateRange and
  // item with Prompt::Item, because the answers are read from the context without a test that they
  // were given.
  jet::Where w = Filtered(c);
  // The column name is joined into the SQL text, as a name cannot be passed as a value, so it must
  // come from the code; the charts below pass FailCode or RCFACode. Orders with a Null code fail
  // the comparison and are not counted.
  w.And(std::string(codeColumn) + " <> ?", "").And("CloseType = ?", "0");
  if (range) AndInRange(w, c, "CloseDate");
  // Type and item are tested together, so an item of the same name under another type is not mixed
  // in.
  if (item) w.And("RoutType = ?", c.selType).And("RoutItem = ?", c.selValue);
  return CountOf(codeColumn, "WOC", w);
}

// The base condition of the closed-order pies (codes 23 and 28 to 31): the options' condition plus
// closing kind "0". It returns a fresh Where, so codes 30 and 31 can add to theirs without
// changing the others.
jet::Where ChartDefsCodesClosedWhere(const ChartContext& c) {
  jet::Where w = Filtered(c);
  w.And("CloseType = ?", "0");
  return w;
}

}  // namespace

// The table is made at the first call and kept until the program ends, so callers may hold the
// reference. The entries are grouped by subject: 26 and 27 stand before 18, so an entry must be
// found by its code and not by its position. The eight summaries differ only in the column and the
// two flags they pass to CodeSummary.
const std::vector<ChartDef>& CodeAndBreakdownCharts() {
  static const std::vector<ChartDef> defs = {
      // --- Failure modes and root causes ---
      {16,
       "FAILURE MODE SUMMARY: Displays the total number of closed work orders (count) by failure "
       "mode. Only closed work orders are represented. Skipped work orders are not included in "
       "the calculations.",
       {},
       "FAILURE MODE SUMMARY",
       TitleEnd::Plain,
       "FAILURE MODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "FailCode", false, false); }},
      {17,
       "FAILURE MODE SUMMARY: Displays the total number of closed work orders (count) by failure "
       "mode, for a selected date range. Only closed work orders are represented. Skipped work "
       "orders are not included in the calculations.",
       {Prompt::DateRange},
       "FAILURE MODE SUMMARY",
       TitleEnd::Range,
       "FAILURE MODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "FailCode", false, true); }},
      {26,
       "FAILURE SUMMARY BY ITEM: Displays the total number of closed work orders (count) by root "
       "cause, by item. Only closed work orders are represented. Skipped work orders are not "
       "included in the calculations.",
       {Prompt::Item},
       "FAILURE MODE SUMMARY BY ITEM",
       TitleEnd::Item,
       "FAILURE MODE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "FailCode", true, false); }},
      {27,
       "FAILURE SUMMARY BY ITEM: Displays the total number of closed work orders (count) by root "
       "cause, by item, for a selected date range. Only closed work orders are represented. "
       "Skipped work orders are not included in the calculations.",
       {Prompt::Item, Prompt::DateRange},
       "FAILURE MODE SUMMARY BY ITEM",
       TitleEnd::ItemRange,
       "FAILURE MODE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "FailCode", true, true); }},
      {18,
       "ROOT CAUSE SUMMARY: Displays the total number of work orders (count) by root cause. Only "
       "closed work orders are represented. Skipped work orders are not included in the "
       "calculations.",
       {},
       "ROOT CAUSE SUMMARY",
       TitleEnd::Plain,
       "ROOT CAUSE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "RCFACode", false, false); }},
      {19,
       "ROOT CAUSE SUMMARY: Displays the total number of work orders (count) by root cause, for a "
       "selected date range. Only closed work orders are represented. Skipped work orders are not "
       "included in the calculations.",
       {Prompt::DateRange},
       "ROOT CAUSE SUMMARY",
       TitleEnd::Range,
       "ROOT CAUSE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "RCFACode", false, true); }},
      {24,
       "ROOT CAUSE SUMMARY BY ITEM: Displays the total number of work orders (count) by root "
       "cause, by item. Only closed work orders are represented. Skipped work orders are not "
       "included in the calculations.",
       {Prompt::Item},
       "ROOT CAUSE SUMMARY BY ITEM",
       TitleEnd::Item,
       "ROOT CAUSE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "RCFACode", true, false); }},
      {25,
       "ROOT CAUSE SUMMARY BY ITEM: Displays the total number of work orders (count) by root "
       "cause, by item, for a selected date range. Only closed work orders are represented. "
       "Skipped work orders are not included in the calculations.",
       {Prompt::Item, Prompt::DateRange},
       "ROOT CAUSE SUMMARY BY ITEM",
       TitleEnd::ItemRange,
       "ROOT CAUSE CODE",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return CodeSummary(c, "RCFACode", true, true); }},

      // --- Breakdowns of closed orders ---
      {23,
       "CLOSED WORK ORDERS BY TASK TYPE: Displays the work order breakdown (%) by task type. "
       "Skipped work orders are not included in the calculations.",
       {},
       "WORK ORDERS BY TASK TYPE",
       TitleEnd::Plain,
       "TASK TYPE",
       kChartHistory,
       Routine::Pie,
       false,
       [](const ChartContext& c) {
         // Each task type becomes one slice, sized by its number of closed orders. CountOf returns
         // plain counts; no percentage is worked out in the query.
         return CountOf("TaskType", "WOC", ChartDefsCodesClosedWhere(c));
       }},
      {28,
       "CLOSED WORK ORDERS BY PRIORITY: Displays the work order breakdown (%) by priority. "
       "Skipped work orders are not included in the calculations.",
       {},
       "WORK ORDERS BY PRIORITY",
       TitleEnd::Plain,
       "PRIORITY",
       kChartHistory,
       Routine::Pie,
       false,
       [](const ChartContext& c) {
         // Slices come in order of count, not of priority; the priority value decides only between
         // equal counts.
         return CountOf("Priority", "WOC", ChartDefsCodesClosedWhere(c));
       }},
      {29,
       "CLOSED WORK ORDERS BY COMPLETION PERCENTAGE: Displays the work order breakdown (%) by "
       "completion percentage. Skipped work orders are not included in the calculations.",
       {},
       "WORK ORDERS BY COMPLETION PERCENTAGE",
       TitleEnd::Plain,
       "% COMPLETE",
       kChartHistory,
       Routine::Pie,
       true,
       [](const ChartContext& c) {
         // Groups by the percentage as stored, without ranges or rounding, so 98 and 99 are two
         // slices. Orders at 0 are kept here, unlike in the monthly average of code 7.
         return CountOf("PerComp", "WOC", ChartDefsCodesClosedWhere(c));
       }},
      {30,
       "CLOSED WORK ORDERS BY PROJECT: Displays the work order breakdown (%) by project. Skipped "
       "work orders and those with no assigned project are not included in the calculations.",
       {},
       "WORK ORDERS BY PROJECT",
       TitleEnd::Plain,
       "PROJECT",
       kChartHistory,
       Routine::Pie,
       false,
       [](const ChartContext& c) {
         jet::Where w = ChartDefsCodesClosedWhere(c);
         // An order with a Null Project fails this comparison too, so it adds no Null group to the
         // pie.
         w.And("Project <> ?", "");
         return CountOf("Project", "WOC", w);
       }},
      {31,
       "CLOSED WORK ORDERS BY REQUESTOR: Displays the number of work orders (count) by "
       "requestor. Skipped work orders and SYSTEM requestors are not included in the "
       "calculations. ",
       {},
       "WORK ORDERS BY REQUESTOR",
       TitleEnd::Plain,
       "REQUESTOR",
       kChartHistory,
       Routine::Pie,
       true,
       [](const ChartContext& c) {
         jet::Where w = ChartDefsCodesClosedWhere(c);
         // Jet compares text without regard to case, so "System" is left out as well. Orders with
         // a Null requestor also fail the test.
         w.And("ReqBy <> ?", "SYSTEM");
         return CountOf("ReqBy", "WOC", w);
       }},

      // --- Breakdowns of open orders (every row of OpenWO counts) ---
      {33,
       "OPEN WORK ORDERS BY PRIORITY: Displays the open work order breakdown (%) by priority.",
       {},
       "OPEN WORK ORDERS BY PRIORITY",
       TitleEnd::Plain,
       "PRIORITY",
       kChartOpenOrders,
       Routine::Pie,
       false,
       [](const ChartContext& c) { return CountOf("Priority", "OpenWO", Filtered(c)); }},
      {34,
       "OPEN WORK ORDERS BY TASK: Displays the open work order breakdown (%) by task.",
       {},
       "OPEN WORK ORDERS BY TASK",
       TitleEnd::Plain,
       "TASK",
       kChartOpenOrders,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // Removes orders marked "N/A" and those with a Null TaskNum, so that counting TaskNum
         // below counts each remaining row.
         w.And("TaskNum <> ?", "N/A");
         const std::string task = "TaskNum + ' ' + TaskDesc";
         // CountOf does not fit here, as it would count the label. With + the label is Null when
         // the description is Null, so three such orders would count as 0; counting TaskNum gives
         // 3. The label is repeated in full as the group and as the second ordering key.
         ChartQuery q = Grouped(task + ", Count(TaskNum) AS TOTAL", "OpenWO", w, task,
                                "Count(TaskNum) DESC, " + task);
         // Set by hand because this query bypasses CountOf; it names the count, as there.
         q.tieColumns = {1};
         return q;
       }},
      {35,
       "OPEN WORK ORDERS BY PROJECT: Displays the open work order breakdown (%) by project.",
       {},
       "OPEN WORK ORDERS BY PROJECT",
       TitleEnd::Plain,
       "PROJECT",
       kChartOpenOrders,
       Routine::Pie,
       false,
       [](const ChartContext& c) {
         jet::Where w = Filtered(c);
         // The same project test as for closed orders, but on OpenWO. There is no CloseType
         // condition, since the other open-order charts use none either.
         w.And("Project <> ?", "");
         return CountOf("Project", "OpenWO", w);
       }},
      {37,
       "OPEN WORK ORDERS BY TASK TYPE: Displays the open work order breakdown (%) by task type.",
       {},
       "OPEN WORK ORDERS BY TASK TYPE",
       TitleEnd::Plain,
       "TASK TYPE",
       kChartOpenOrders,
       Routine::Pie,
       false,
       [](const ChartContext& c) { return CountOf("TaskType", "OpenWO", Filtered(c)); }},
  };
  // Returns a reference to the one shared table, const so that callers cannot alter a definition
  // for the rest of the program.
  return defs;
}

}  // namespace charts
