// Schedule compliance (codes 38 to 43): per day, week or month of closing,
// the share of the closed orders closed no later than their due date plus
// the on-time variance, optionally for one task type.
//
// An order whose due date cannot be read counts neither way, and a period
// without any order that counts has no row (rather than 0 / 0). Weeks are
// ordered by year and week as numbers, so that the limit keeps the latest
// weeks; their labels are "2005-5 : WEEK CONTAINING 01/31/2005".
#include "charts/chart_queries.h"

namespace charts {
namespace {

// Builds one SQL query per compliance chart and lists the six chart definitions that use it. A
// definition's lambda calls Compliance with its period and task type switch. An inner SELECT turns
// each order's stored dates into C and D, and the outer one groups them by period. The resulting
// rows put the period's label first and its share second, the order in which the drawing routine
// reads category and value. The "?" values must be handed over in the order in which their marks
// stand in the finished text.
enum class Period { Day, Week, Month };

ChartQuery Compliance(const ChartContext& c, Period period, bool taskType) {
  jet::Where w = Filtered(c);
  // The weekly charts of a day-first workstation always leave project
  // requests out.
  if (period == Period::Week && !c.monthFirst) {
    // A separate Where, so that its three alternatives enter the query as one condition and do not
    // loosen the others. Null needs its own test, because comparing Null with "1" gives Null,
    // which a WHERE does not accept.
    jet::Where workOrders;
    workOrders.Or("NWOPROJ <> ?", "1").Or("NWOPROJ Is Null").Or("Trim(NWOPROJ) = ?", "");
    w.And(workOrders);
  }
  // Orders with another CloseType are in neither the on-time count nor the total.
  w.And("CloseType = ?", "0");
  if (taskType) w.And("TaskType = ?", c.selValue);

  // Closed (C) against due plus variance (D), each read once per order.
  const std::string orders =
      "(SELECT StoredDate(CloseDate) AS C, StoredDate(DueOn) + ? AS D FROM WOC" + w.Sql() +
      ") AS Orders";
  // An order due 03/10 with a variance of 2 has D = 03/12: closed on 03/12 it is on time, on 03/13
  // it is late.
  const std::string onTime = "Sum(IIf(C <= D, 1, 0))";
  // Adds the on-time and the late orders instead of using Count(*). With C or D Null both
  // comparisons are Null, both IIf give 0, and the order drops out of the divisor.
  const std::string counted = "(" + onTime + " + Sum(IIf(C > D, 1, 0)))";
  // 17 on time of 20 counted gives 0.85, shown as "85%"; the drawing routine reads the leading 85
  // back as the value.
  const std::string share = "Format(" + onTime + " / " + counted + ", '0%') AS [ON TIME %]";

  // The key forms the groups, the label is what the row shows, and the order puts the newest
  // period first.
  std::string key, label, order;
  switch (period) {
    case Period::Day:
      key = "Format(C, 'yyyy-mm-dd')";
      label = key;
      // Year, month and day have fixed widths here, so descending text order is also newest first.
      order = key + " DESC";
      break;
    case Period::Month:
      key = "Format(C, 'yyyy-mm')";
      label = key;
      order = key + " DESC";
      break;
    case Period::Week:
      // The 2 starts weeks on Monday and the 1 makes the week holding January 1 the first. The
      // ordering below must use the same pair, or it would number weeks differently from the key.
      key = "Format(C, 'yyyy-ww', 2, 1)";
      label = key + " & ' : WEEK CONTAINING ' & Format(Min(C), 'mm/dd/yyyy')";
      // As text "2005-9" would stand above "2005-10". Min(C) is used because C itself is not
      // grouped; it lies in the group's own week.
      order = "Year(Min(C)) DESC, DatePart('ww', Min(C), 2, 1) DESC";
      break;
  }
  ChartQuery q;
  q.sql = "SELECT " + label + ", " + share + " FROM " + orders + " GROUP BY " + key + " HAVING " +
          key + " Is Not Null AND " + counted + " > 0 ORDER BY " + order;
  // The variance comes first, since its "?" stands in the inner select list, ahead of the marks in
  // the WHERE.
  q.params.emplace_back(static_cast<int32_t>(c.onTimeVar));
  q.params.insert(q.params.end(), w.Params().begin(), w.Params().end());
  return q;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Definitions that prompt for a task type must pass true to Compliance, the others
// false. The weekly titles must go on beginning with "WEEKLY SCHEDULE COMPLIANCE":
// DrawComplianceChart recognizes weekly charts by it and pads their week numbers.
const std::vector<ChartDef>& ComplianceCharts() {
  static const std::vector<ChartDef> defs = {
      {38,
       "SCHEDULE COMPLIANCE BY WEEK: Shows the schedule compliance percentage for closed work "
       "orders per week for a selected task type. This percentage is calculated based on the "
       "scheduled date (+ on-time variance) vs. the actual date the work order was closed. All "
       "work orders closed early are still in compliance. Skipped work orders are not included in "
       "the calculation.",
       {Prompt::TaskType},
       "WEEKLY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - WEEK",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Week, true); }},
      {39,
       "SCHEDULE COMPLIANCE BY WEEK: Shows the schedule compliance percentage for closed work "
       "orders per week. This percentage is calculated based on the scheduled date (+ on-time "
       "variance) vs. the actual date the work order was closed. All work orders closed early are "
       "still in compliance. Skipped work orders are not included in the calculation.",
       {},
       "WEEKLY SCHEDULE COMPLIANCE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - WEEK",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Week, false); }},
      {40,
       "SCHEDULE COMPLIANCE BY MONTH: Shows the schedule compliance percentage for closed work "
       "orders per month. This percentage is calculated based on the scheduled date (+ on-time "
       "variance) vs. the actual date the work order was closed. All work orders closed early are "
       "still in compliance. Skipped work orders are not included in the calculation.",
       {},
       "MONTHLY SCHEDULE COMPLIANCE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - MONTH",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Month, false); }},
      {41,
       "SCHEDULE COMPLIANCE BY MONTH: Shows the schedule compliance percentage for closed work "
       "orders per month for a selected task type. This percentage is calculated based on the "
       "scheduled date (+ on-time variance) vs. the actual date the work order was closed. All "
       "work orders closed early are still in compliance. Skipped work orders are not included in "
       "the calculation.",
       {Prompt::TaskType},
       "MONTHLY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - MONTH",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Month, true); }},
      {42,
       "SCHEDULE COMPLIANCE BY DAY: Shows the schedule compliance percentage for closed work "
       "orders per day. This percentage is calculated based on the scheduled date (+ on-time "
       "variance) vs. the actual date the work order was closed. All work orders closed early are "
       "still in compliance. Skipped work orders are not included in the calculation.",
       {},
       "DAILY SCHEDULE COMPLIANCE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - MONTH - DAY",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Day, false); }},
      {43,
       "SCHEDULE COMPLIANCE BY DAY: Shows the schedule compliance percentage for closed work "
       "orders per day for a selected task type. This percentage is calculated based on the "
       "scheduled date (+ on-time variance) vs. the actual date the work order was closed. All "
       "work orders closed early are still in compliance. Skipped work orders are not included in "
       "the calculation.",
       {Prompt::TaskType},
       "DAILY SCHEDULE COMPLIANCE BY TASK TYPE (On-Time Variance = +",
       TitleEnd::Variance,
       "YEAR - MONTH - DAY",
       kChartHistory,
       Routine::Compliance,
       true,
       [](const ChartContext& c) { return Compliance(c, Period::Day, true); }},
  };
  return defs;
}

}  // namespace charts
