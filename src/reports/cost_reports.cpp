// Cost by item, project and cost center lists the closed orders with their
// closing date and task and, for users who may see costs, totals their
// labour, material and miscellaneous cost. The labour summaries total each
// assignee's recorded time and wage; report 48 lists one assignee's open
// and closed orders.
//
// Each report reads its orders in one query and costs them from the row in
// hand (closed_cost.h); a report over every item reads all of them in one
// query ordered by item and walks each item's run twice, once to count it
// for its count line and once to list it. bench/closed_reports_bench.cpp
// measures report 41 over the large demo site.
#include "reports/cost_reports.h"

#include <memory>
#include <optional>

#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "reports/closed_common.h"
#include "reports/closed_cost.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

constexpr const char* kSkippedNote = "Note: Skipped work orders are not included in these totals.";
constexpr const char* kClosedOnlyNote =
    "Notes: Only closed work orders are included in these totals.";

const std::string kListColumns =
    std::string("CloseDate, TaskDesc, RoutType, RoutItem, ") + kCostColumns;

std::string CountLine(long n) {
  return "  " + vb::Str(vb::Variant(n)) +
         (n == 1 ? " work order was completed." : " work orders were completed.");
}

std::string OrderLine(core::Program& p, jet::Recordset& rs) {
  return "     " + core::ShownStoredDate(p, FieldOf(rs, "CloseDate")) + ", " +
         vb::Trim(FieldOf(rs, "TaskDesc"));
}

std::string Separator() {
  std::string s = " ";
  for (int i = 0; i < 48; ++i) s += "- ";
  return s;
}

void PutCostSummary(ReportRun& r, const OrderCost& sum) {
  r.Put("COST SUMMARY");
  r.Put("   Labor Cost   : " + Amount(sum.labor));
  r.Put("   Material Cost: " + Amount(sum.material));
  r.Put("   Misc. Cost   : " + Amount(sum.misc));
  r.Put("   Total Cost   : " + Amount(sum.Total()));
}

void ZeroRunSums(core::Program& p) {
  RunState& s = p.Get<RunState>();
  s.LaborCostSum = s.MaterialCostSum = s.MiscCostSum = s.TotalCostSum = 0;
}

// What a cost report needs while it lists: whether costs show, and the
// costing (opened only for users who see costs).
struct Listing {
  Listing(ReportRun& r, const jet::Where& orders) : r(r), visible(CostsVisible(r.p)) {
    if (!visible) return;
    costing = std::make_unique<ClosedCosting>(r);
    costing->LoadPartSums(orders);
  }
  // The order line and, when costs show, its cost added to `sum`.
  void Order(jet::Recordset& rs, OrderCost& sum) {
    r.Put(OrderLine(r.p, rs));
    if (visible) sum += costing->CostRow(rs, 0);
  }
  ReportRun& r;
  bool visible;
  std::unique_ptr<ClosedCosting> costing;
};

// The key of an item's run of rows: type and item, without regard to case
// as the database groups them.
std::string ItemKey(jet::Recordset& rs) {
  return vb::UCase(FieldOf(rs, "RoutType")) + '\x1f' + vb::UCase(FieldOf(rs, "RoutItem"));
}

// Lists the run of rows of one item from the current row: the count line,
// each order with its cost, and the summary block. The shared sums start
// at 0 for each item and each order.
void ListItemRun(Listing& l, jet::Recordset& rs) {
  ReportRun& r = l.r;
  const std::string key = ItemKey(rs);
  // Back to the run's first row by its bookmark: a position would be
  // counted from the listing's first row, for every item.
  const jet::RecordBookmark start = rs.Bookmark();
  long count = 0;
  for (; !rs.Eof() && ItemKey(rs) == key; rs.MoveNext()) ++count;
  rs.SetBookmark(start);
  ZeroRunSums(r.p);
  r.Put(CountLine(count));
  OrderCost sum;
  for (long i = 0; i < count; ++i, rs.MoveNext()) {
    l.Order(rs, sum);
    ZeroRunSums(r.p);
  }
  r.Put("");
  if (l.visible) PutCostSummary(r, sum);
  r.Put("");
  r.Put(Separator());
  r.Put("");
}

// "ITEM         : " + item, with " - " and the description for equipment
// and inventory.
std::string PickedItemLine(ReportRun& r, ItemDescriptions& d) {
  const core::Pickers& a = r.p.Get<core::Pickers>();
  return ParamLine("ITEM", a.SelValue) + d.Suffix(a.SelType, a.SelValue);
}

jet::Recordset OpenClosed(core::Program& p, const jet::Where& w, const std::string& orderBy) {
  jet::Database db = p.OpenData(core::kQWoc);
  return db.OpenRecordset("Select " + kListColumns + " from WOC" + w.Sql() + orderBy, w.Params());
}

// 41 (every item) and 43 (every item, a range of closing dates).
BodyEnd CostByItem(ReportRun& r) {
  std::optional<DateWindow> window;
  if (r.code == 43) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return r.Stop();
    r.Put("");
    r.Put(DateRangeLine(r.p));
    window = PickedWindow(r.p);
  }
  const jet::Where w = ClosedWhere(r.p, "0", r.code == 43 ? &window : nullptr);
  // Nearly every closed order is listed: a read of the table and one sort
  // is quicker than a walk of the item index, row by row, and a sort of
  // each item's orders ("+" keeps the planner off the index).
  jet::Recordset rs = OpenClosed(r.p, w, " order by +RoutType, RoutItem, WONum");
  r.Put("");
  Listing l(r, w);
  ItemDescriptions d(r.p);
  while (!rs.Eof()) {
    const std::string type = FieldOf(rs, "RoutType"), item = FieldOf(rs, "RoutItem");
    const std::string ut = vb::UCase(vb::Trim(type));
    r.Put(vb::Trim(type + " : " + item) +
          (ut == "EQUIPMENT" || ut == "INVENTORY" ? " - " + d.Of(ut, item) : ""));
    ListItemRun(l, rs);
  }
  r.Put(kSkippedNote);
  return BodyEnd::Finished;
}

// 42: one item.
BodyEnd CostOfItem(ReportRun& r) {
  core::PromptItem(r.p);
  if (Cancelled(r.p)) return r.Stop();
  const core::Pickers& a = r.p.Get<core::Pickers>();
  ItemDescriptions d(r.p);
  r.Put("");
  r.Put(ParamLine("ITEM TYPE", a.SelType));
  r.Put(PickedItemLine(r, d));
  jet::Where w = ClosedWhere(r.p, "0");
  w.And("RoutType = ?", a.SelType).And("RoutItem = ?", a.SelValue);
  jet::Recordset rs = OpenClosed(r.p, w, " order by WONum");
  r.Put("");
  if (!rs.Eof()) {
    r.Put("WORK ORDER HISTORY");
    Listing l(r, w);
    ListItemRun(l, rs);
  }
  r.Put(kSkippedNote);
  return BodyEnd::Finished;
}

// 44 (one item), 49 (one project) and 55 (one cost center), each over a
// range of closing dates, with one summary for all their orders.
BodyEnd CostOfSelection(ReportRun& r) {
  const core::Pickers& a = r.p.Get<core::Pickers>();
  if (r.code == 44) core::PromptItem(r.p);
  if (r.code == 49) core::PromptProject(r.p);
  if (r.code == 55) core::PromptCostCenter(r.p);
  if (Cancelled(r.p)) return r.Stop();
  core::PromptDateRange(r.p);
  if (Cancelled(r.p)) return r.Stop();
  const std::optional<DateWindow> window = PickedWindow(r.p);
  const std::string value = a.SelValue;

  r.Put(" ");
  jet::Where w = ClosedWhere(r.p, "0");
  std::string orderBy = " order by WONum";
  if (r.code == 44) {
    ItemDescriptions d(r.p);
    r.Put(ParamLine("ITEM TYPE", a.SelType));
    r.Put(PickedItemLine(r, d));
    w.And("RoutType = ?", a.SelType).And("RoutItem = ?", value);
  } else {
    r.Put(ParamLine(r.code == 49 ? "PROJECT" : "COST CENTER", value));
    if (r.code == 49) {
      w.And("Project = ?", value);
    } else {
      jet::Where centre;
      centre.Or("(Resp = '0' And IHCostC = ?)", value).Or("(Resp = '1' And ConCostC = ?)", value);
      w.And(centre);
    }
    orderBy = " order by " + StoredDateOf("CloseDate") + " desc, WONum";
  }
  r.Put(DateRangeLine(r.p));
  r.Put(" ");
  AndDateWindow(w, StoredDateOf("CloseDate"), window);

  jet::Recordset rs = OpenClosed(r.p, w, orderBy);
  r.Put("WORK ORDER HISTORY");
  r.Put(CountLine(RowCount(rs)));
  Listing l(r, w);
  OrderCost sum;
  for (; !rs.Eof(); rs.MoveNext()) l.Order(rs, sum);
  r.Put("");
  if (l.visible) PutCostSummary(r, sum);
  r.Put("");
  r.Put(r.code == 44 ? kSkippedNote : kClosedOnlyNote);
  return BodyEnd::Finished;
}

// 45 and 46: each assignee's orders by item with their time, and the
// recorded wage times the hours.
BodyEnd LabourByAssignee(ReportRun& r) {
  std::optional<DateWindow> window;
  if (r.code == 46) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return r.Stop();
    r.Put("");
    r.Put(DateRangeLine(r.p));
    window = PickedWindow(r.p);
  }
  jet::Where w = ClosedWhere(r.p, "0", r.code == 46 ? &window : nullptr);
  w.And("Trim(AssignTo) <> ''");
  // Minutes as Val reads them: an empty or unreadable value counts 0 and
  // fails no row.
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, RoutType, RoutItem, Sum(Val(CmpMin)) as TOT, IndWage, AssignTo, TaskDesc "
      "from WOC" +
          w.Sql() +
          " Group by AssignTo, RoutType, RoutItem, IndWage, WONum, TaskDesc "
          "Order by AssignTo, RoutType, RoutItem, WONum, TaskDesc",
      w.Params());
  ItemDescriptions d(r.p);
  double grandMinutes = 0, grandCost = 0;
  while (!rs.Eof()) {
    const std::string user = vb::UCase(vb::Trim(FieldOf(rs, "AssignTo")));
    double userMinutes = 0, userCost = 0;
    r.Put("");
    r.Put("User: " + user);
    r.Put(std::string(75, '-'));
    std::string itemKey;
    for (; !rs.Eof() && vb::UCase(vb::Trim(FieldOf(rs, "AssignTo"))) == user; rs.MoveNext()) {
      const std::string type = vb::UCase(vb::Trim(FieldOf(rs, "RoutType")));
      const std::string item = vb::UCase(vb::Trim(FieldOf(rs, "RoutItem")));
      const std::string key = type + '\x1f' + item;
      if (key != itemKey) {
        itemKey = key;
        std::string line = "      Item: " + item;
        if (type == "EQUIPMENT" || type == "INVENTORY") line += " - " + d.Of(type, item);
        r.Put(line);
      }
      const double minutes = vb::Val(FieldOf(rs, "TOT"));
      r.Put("            - " + vb::Trim(FieldOf(rs, "TaskDesc")) + " (WO#" +
            vb::Trim(FieldOf(rs, "WONum")) + ") - " + HoursAndMinutesText(minutes));
      userCost += minutes / 60 * vb::Val(vb::Trim(FieldOf(rs, "IndWage")));
      userMinutes += minutes;
    }
    r.Put("      " + std::string(52, '-'));
    r.Put("      Total hours     : " + HoursAndMinutesText(userMinutes));
    r.Put("      Total labor cost: " + Amount(userCost));
    grandCost += userCost;
    grandMinutes += userMinutes;
  }
  r.Put("");
  r.Put("Total hours     : " + HoursAndMinutesText(grandMinutes));
  r.Put("Total labor cost: " + Amount(grandCost));
  r.Put("");
  r.Put("Notes: Skipped work orders were not included in this report.");
  return BodyEnd::Finished;
}

// One order's block of report 48; `closure` adds the closure line.
void PutAssigneeOrder(ReportRun& r, ItemDescriptions& d, jet::Recordset& rs, bool closure) {
  const std::string item = vb::Trim(FieldOf(rs, "RoutItem"));
  r.Put("Work Order #" + vb::Trim(FieldOf(rs, "WONum")));
  r.Put("  Description: " + vb::Trim(FieldOf(rs, "TaskDesc")));
  r.Put("  Item       : " + item + d.Suffix(FieldOf(rs, "RoutType"), item));
  r.Put("  Time Worked: " + HoursAndMinutesText(vb::Val(vb::Trim(FieldOf(rs, "CmpMin")))));
  if (closure) {
    const double kind = vb::Val("0" + FieldOf(rs, "CloseType"));
    if (kind == 0) r.Put("  Closure    : CLOSED");
    if (kind == 1) r.Put("  Closure    : SKIPPED");
  }
  r.Put("");
}

// 48: one assignee's open orders, then closed and skipped ones closed in
// the range.
BodyEnd AssigneeWorkLoad(ReportRun& r) {
  core::PromptUser(r.p);
  if (Cancelled(r.p)) return r.Stop();
  core::PromptDateRange(r.p);
  if (Cancelled(r.p)) return r.Stop();
  const std::string user = r.p.Get<core::Pickers>().SelValue;
  const std::optional<DateWindow> window = PickedWindow(r.p);
  r.Put("");
  r.Put(ParamLine("USER", user));
  r.Put(DateRangeLine(r.p));
  r.Put("");
  r.Put("OPEN WORK ORDERS:");
  r.Put("");
  ItemDescriptions d(r.p);
  constexpr const char* kColumns = "WONum, TaskDesc, RoutType, RoutItem, CmpMin";
  {
    jet::Where w = OrdersWhere(r.p);
    w.And("AssignTo = ?", user);
    jet::Database db = r.p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset(std::string("Select ") + kColumns + " from OpenWO" + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext()) PutAssigneeOrder(r, d, rs, false);
  }
  r.Put("");
  r.Put("CLOSED WORK ORDERS:");
  r.Put("");
  jet::Where w = ClosedWhere(r.p, "", &window);
  w.And("AssignTo = ?", user);
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select ") + kColumns + ", CloseType from WOC" + w.Sql(), w.Params());
  for (; !rs.Eof(); rs.MoveNext()) PutAssigneeOrder(r, d, rs, true);
  return BodyEnd::Finished;
}

}  // namespace

void InstallCostReports(core::Program& p) {
  for (long code : {41, 43}) SetBody(p, code, CostByItem);
  SetBody(p, 42, CostOfItem);
  for (long code : {44, 49, 55}) SetBody(p, code, CostOfSelection);
  for (long code : {45, 46}) SetBody(p, code, LabourByAssignee);
  SetBody(p, 48, AssigneeWorkLoad);
}

}  // namespace reports
