// The hours of the activity log (codes 20, 21 and 44 to 49): the entries of
// closed and skipped orders (CAUDIT beside WOC in QWOC.MDB) and of open
// orders (IND_AUDIT beside OPENWO in QTASKS.MDB, reached from the QWOC
// connection by a reference that names the file only), each joined to its
// orders for the item, task type, closing kind and the options' condition,
// and totalled together.
#include "charts/chart_queries.h"

namespace charts {
namespace {

// What the entries are totalled by.
enum class By { Item, Account, Month };

// The history and open conditions are kept apart because the two halves of the union name
// different tables, so a restriction meant for both logs has to be added to each. Callers fill the
// fields by position, and as history and open share a type, swapping them would compile and put
// conditions in the half that lacks their tables.
struct LogQuery {
  By by;
  const char* minutes;  // "CmpMin" (time worked) or "Downtime"
  jet::Where history;   // conditions on CAUDIT and WOC
  jet::Where open;      // conditions on IND_AUDIT and OPENWO
};

// Gives the SQL expression to group by, qualified with the table names of one half of the union.
// The item comes from the order's row, account and date from the log entry, so an entry without a
// matching order still has an account and a month but a Null item.
std::string Category(By by, const char* log, const char* orders) {
  switch (by) {
    case By::Item:
      return std::string(orders) + ".RoutItem";
    case By::Account:
      return std::string(log) + ".AccountID";
    case By::Month:
      return "StoredDate(" + std::string(log) + ".LogDate)";
  }
  // Not reached for the three values of By. A new value needs its own case, since an empty
  // expression here would leave a SELECT that Jet cannot parse.
  return {};
}

// The entries of both logs as (Category, Minutes), then their hours by
// category: the most first, or by month, newest first.
ChartQuery LogHours(const ChartContext& c, const LogQuery& l) {
  // Stands before both IND_AUDIT and OPENWO below; without it Jet would look for these tables in
  // the connection's own database.
  const std::string ref = "[;database=" + c.qtasksPath + "].";
  // The LEFT JOIN keeps entries whose order has no row in WOC, until a condition on a WOC column
  // drops them, as a comparison with Null is not true.
  const std::string history =
      "SELECT " + Category(l.by, "CAUDIT", "WOC") + " AS Category, Val(CAUDIT." + l.minutes +
      ") AS Minutes FROM CAUDIT LEFT JOIN WOC ON CAUDIT.WONUM = WOC.WONUM" + l.history.Sql();
  // No aliases are needed here: a union takes its column names from the first SELECT, so the two
  // columns must stay in the same order as there.
  const std::string open = "SELECT " + Category(l.by, "IND_AUDIT", "OPENWO") + ", Val(IND_AUDIT." +
                           l.minutes + ") FROM " + ref + "IND_AUDIT LEFT JOIN " + ref +
                           "OPENWO ON IND_AUDIT.WONUM = OPENWO.WONUM" + l.open.Sql();
  ChartQuery q;
  q.params = l.history.Params();
  // The ? markers are filled by position, and the history's text stands first in the union, so its
  // values must come first too.
  q.params.insert(q.params.end(), l.open.Params().begin(), l.open.Params().end());
  // UNION ALL keeps equal rows. A plain UNION would merge two entries of 30 minutes by the same
  // user into one and show 0.50 hours instead of 1.00.
  const std::string from = " FROM (" + history + " UNION ALL " + open + ") AS Entries";
  const std::string hours = "Format(Sum(Minutes)/60, '0.00')";
  if (l.by == By::Month) {
    // The key is written out in each clause because Jet does not accept a column alias in GROUP
    // BY. Entries whose date gives no month are dropped by the HAVING.
    const std::string key = MonthKey(c, "Category");
    q.sql = "SELECT " + key + " AS [MONTH], " + hours + from + " GROUP BY " + key + " HAVING " +
            key + " Is Not Null ORDER BY " + key + " DESC";
  } else {
    // Format returns text, which would sort 9.00 above 10.00, so the order uses the plain sum: 600
    // minutes come before 540. Category settles equal sums.
    q.sql = "SELECT Category, " + hours + ", Sum(Minutes)" + from +
            " GROUP BY Category ORDER BY Sum(Minutes) DESC, Category";
    // Columns count from 0: column 2 is the sum in minutes that ranks the rows, and it stays
    // outside the two columns shown.
    q.tieColumns = {2};
    q.shownColumns = 2;
  }
  return q;
}

// Both logs within the chosen range; downtime only of orders closed, not
// skipped.
LogQuery InRange(const ChartContext& c, By by, const char* minutes) {
  LogQuery l{by, minutes, Filtered(c), Filtered(c)};
  // The text is compared, not the pointer, because equal literals need not share an address. Only
  // the history half gets the condition; the open half is not tested for a closing kind.
  if (std::string(minutes) == "Downtime") l.history.And("WOC.CloseType = ?", "0");
  AndInRange(l.history, c, "CAUDIT.LogDate");
  AndInRange(l.open, c, "IND_AUDIT.LogDate");
  return l;
}

}  // namespace

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. The lambdas capture nothing and build their query from the context passed at each call.
// Positions do not match codes (44 follows 21), so an entry has to be found by its code.
const std::vector<ChartDef>& ActivityLogCharts() {
  static const std::vector<ChartDef> defs = {
      {20,
       "CURRENT TOTAL TIME WORKED BY USER: Displays the total number of hours (sum) logged by "
       "user (account ID), for a selected date range. This includes work from both OPEN and "
       "CLOSED work orders. Skipped work orders are included in the calculation. (Individual "
       "activity logging must be enabled in order to use this chart.)",
       {Prompt::DateRange},
       "TOTAL HOURS WORKED BY USER",
       TitleEnd::Range,
       "USER",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return LogHours(c, InRange(c, By::Account, "CmpMin")); }},
      {21,
       "CURRENT TOTAL DOWNTIME HOURS BY USER: Displays the total number of downtime hours (sum) "
       "logged by user (account ID), for a selected date range. This includes downtime from both "
       "OPEN and CLOSED work orders. Skipped work orders are not included in the calculation. "
       "(Individual activity logging must be enabled in order to use this chart.)",
       {Prompt::DateRange},
       "TOTAL LOGGED DOWNTIME HOURS BY USER",
       TitleEnd::Range,
       "USER",
       kChartHistory,
       Routine::Bar,
       false,
       [](const ChartContext& c) { return LogHours(c, InRange(c, By::Account, "Downtime")); }},
      {44,
       "CURRENT TOTAL TIME WORKED BY ITEM: Displays the total number of hours (sum) logged by "
       "item, for a selected date range. This includes work from both OPEN and CLOSED work "
       "orders. Skipped work orders are included in the calculation. (Individual activity logging "
       "must be enabled in order to use this chart.) ",
       {Prompt::DateRange},
       "TOTAL HOURS WORKED BY ITEM",
       TitleEnd::Range,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return LogHours(c, InRange(c, By::Item, "CmpMin")); }},
      {45,
       "CURRENT TOTAL DOWNTIME HOURS BY ITEM: Displays the total number of downtime hours (sum) "
       "by item, for a selected date range. This includes downtime from both OPEN and CLOSED work "
       "orders. Skipped work orders are not included in the calculation. (Individual activity "
       "logging must be enabled in order to use this chart.)",
       {Prompt::DateRange},
       "TOTAL DOWNTIME HOURS BY ITEM",
       TitleEnd::Range,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return LogHours(c, InRange(c, By::Item, "Downtime")); }},
      {46,
       "CURRENT TOTAL DOWNTIME BY MONTH: Displays the total hours of downtime (sum) by month. "
       "This includes downtime from both OPEN and CLOSED work orders. Skipped work orders are not "
       "included in the calculation. (Individual activity logging must be enabled in order to use "
       "this chart.)",
       {Prompt::DateRange},
       "TOTAL DOWNTIME HOURS BY MONTH",
       TitleEnd::Range,
       nullptr,
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) { return LogHours(c, InRange(c, By::Month, "Downtime")); }},
      {47,
       "CURRENT TOTAL TIME WORKED BY ITEM: Displays the total hours of time worked (sum) by item. "
       "This includes time worked from both OPEN and CLOSED work orders. Skipped work orders are "
       "included in the calculation. (Individual activity logging must be enabled in order to use "
       "this chart.)",
       {},
       "TOTAL TIME WORKED HOURS BY ITEM",
       TitleEnd::Plain,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         LogQuery l{By::Item, "CmpMin", Filtered(c), Filtered(c)};
         // Besides the orders with this number, the test drops open entries that have no row in
         // OPENWO, whose joined WONUM is Null. The history half has no such test.
         l.open.And("OPENWO.WONUM <> ?", "-32767");
         return LogHours(c, l);
       }},
      {48,
       "CURRENT TOTAL TIME WORKED BY ITEM: Displays the total hours of time worked (sum) by item "
       "for a selected task type. This includes time worked from both OPEN and CLOSED work "
       "orders. Skipped work orders are included in the calculation. (Individual activity logging "
       "must be enabled in order to use this chart.)",
       {Prompt::TaskType},
       "TOTAL TIME WORKED HOURS BY ITEM BY TASK TYPE",
       TitleEnd::Plain,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         LogQuery l{By::Item, "CmpMin", Filtered(c), Filtered(c)};
         // The task type belongs to the order, not to the entry, so entries without a matching
         // order drop out of both halves.
         l.history.And("WOC.TaskType = ?", c.selValue);
         l.open.And("OPENWO.TaskType = ?", c.selValue);
         return LogHours(c, l);
       }},
      {49,
       "CURRENT TOTAL TIME WORKED BY ITEM: Displays the total hours of time worked (sum) by item "
       "for a selected user. This includes time worked from both OPEN and CLOSED work orders. "
       "Skipped work orders are included in the calculation. (Individual activity logging must be "
       "enabled in order to use this chart.)",
       {Prompt::User},
       "TOTAL TIME WORKED HOURS BY ITEM BY USER",
       TitleEnd::Plain,
       "ITEM",
       kChartHistory,
       Routine::Bar,
       true,
       [](const ChartContext& c) {
         LogQuery l{By::Item, "CmpMin", Filtered(c), Filtered(c)};
         // The account is that of the log entry, so when two users log time on one order, only the
         // chosen account's minutes count, whoever closed the order.
         l.history.And("CAUDIT.AccountID = ?", c.account);
         l.open.And("IND_AUDIT.AccountID = ?", c.account);
         return LogHours(c, l);
       }},
  };
  return defs;
}

}  // namespace charts
