// Who closed and skipped how many orders, how the history splits between
// closed and skipped orders, and an item's orders one by one with their
// dates, lateness, assignment, times, texts and, for users who may see
// them, costs.
//
// A stored date that cannot be read does not stop a work history: it is
// written as stored and its order's lateness is left empty. The orders are
// listed newest first by their closing date as a date (an unreadable one
// last), so that years do not interleave.
#include "reports/history_reports.h"

#include <cmath>
#include <optional>

#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/pickers.h"
#include "core/program.h"
#include "reports/closed_common.h"
#include "reports/closed_cost.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

// 14 to 17: accounts by their number of closed (14, 15) or skipped (16,
// 17) orders, most first.
BodyEnd ClosureByUser(ReportRun& r) {
  const bool ranged = r.code == 15 || r.code == 17;
  std::optional<DateWindow> window;
  if (ranged) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return r.Stop();
    r.Put(" ");
    r.Put(DateRangeLine(r.p));
    window = PickedWindow(r.p);
  }
  r.Put(" ");
  const std::string type = r.code <= 15 ? "0" : "1";
  const jet::Where w = ClosedWhere(r.p, type, ranged ? &window : nullptr);
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs =
      db.OpenRecordset("Select ClosedBy, Count(ClosedBy) as TOT from WOC" + w.Sql() +
                           " Group by ClosedBy Order by Count(ClosedBy) desc, "
                           "ClosedBy",
                       w.Params());
  for (; !rs.Eof(); rs.MoveNext())
    r.Put(Pad(FieldOf(rs, "TOT"), "@@@@@") + " - " + vb::Trim(FieldOf(rs, "ClosedBy")));
  return BodyEnd::Finished;
}

// 18 and 50: the number of orders in the history, closed and skipped.
BodyEnd Completion(ReportRun& r) {
  std::optional<DateWindow> window;
  if (r.code == 50) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return r.Stop();
    window = PickedWindow(r.p);
  }
  r.Put(" ");
  const jet::Where w = ClosedWhere(r.p, "", r.code == 50 ? &window : nullptr);
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      "Select CloseType, Count(*) as TOT from WOC" + w.Sql() + " Group by CloseType", w.Params());
  long closed = 0, skipped = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string type = vb::Trim(FieldOf(rs, "CloseType"));
    const long count = static_cast<long>(vb::Val(FieldOf(rs, "TOT")));
    if (type == "0") closed = count;
    if (type == "1") skipped = count;
  }
  const long n = closed + skipped;
  if (n > 0) {
    const auto share = [n](long part) {
      return vb::Format(vb::Variant(static_cast<double>(part) / n), "##0.00%");
    };
    r.Put("Total work orders in history: " + std::to_string(n));
    r.Put("     \u00b7 Closed work orders: " + std::to_string(closed) + " - " + share(closed));
    r.Put("     \u00b7 Skipped work orders: " + std::to_string(skipped) + " - " + share(skipped));
  } else {
    r.Put("Total work orders in history: 0");
    r.Put("     \u00b7 Closed work orders: 0");
    r.Put("     \u00b7 Skipped work orders: 0");
  }
  r.Put(" ");
  r.Put("(Deleted work orders do not appear in work order history.)");
  return BodyEnd::Finished;
}

// "n hours m minutes." of the number at the start of a time column.
std::string LowerHoursMinutes(const std::string& stored) {
  const core::HoursMinutes hm = core::SplitStoredMinutes(stored);
  return std::to_string(hm.hours) + " hours " + std::to_string(hm.minutes) + " minutes.";
}

enum class Depth { Full, Short, Short2 };

Depth DepthOf(long code) {
  if (code <= 20) return Depth::Full;
  if (code <= 22) return Depth::Short;
  return Depth::Short2;
}

// The lines of one order at `depth`; the cost lines when `costing` is set.
void PutHistoryOrder(ReportRun& r, jet::Recordset& rs, Depth depth, ClosedCosting* costing) {
  const auto f = [&rs](const char* column) { return FieldOf(rs, column); };
  const bool brief = depth == Depth::Short2;
  r.Put("Work Order #" + f("WONum") + " was generated on " +
        core::ShownStoredDate(r.p, f("WOGenDate")) + ".");
  const bool skipped = vb::Trim(f("CloseType")) == "1";
  r.Put("Scheduled Due on: " + core::ShownStoredDate(r.p, f("DueOn")) +
        (skipped ? " - Skipped On: " : " - Closed On: ") +
        core::ShownStoredDate(r.p, f("CloseDate")) + " by " + f("ClosedBy"));
  r.Put("Completed on time? " + LatenessText(f("DueOn"), f("CloseDate")));
  if (!brief) {
    r.Put("Generated from Routine #" + f("RoutNum") + " - Task #" + f("TaskNum") + " : " +
          f("TaskDesc"));
    // No phone given: the requester alone, without an empty pair of brackets.
    const std::string phone = f("ReqExt");
    r.Put("Requested by: " + f("ReqBy") +
          (vb::Trim(phone).empty() ? std::string() : " (" + phone + ")"));
    r.Put("Task type: " + f("TaskType") + " - Priority: " + f("Priority"));
    const std::string project = vb::Trim(f("Project"));
    r.Put("Assigned Project: " + (project.empty() ? std::string("NONE") : f("Project")));
    if (vb::Val(vb::Trim(f("Resp"))) != 0)
      r.Put("Assigned to: " + f("Contractor") + " (Contractor)");
    else if (vb::Trim(f("Class")).empty())
      r.Put("Assigned to: " + f("AssignTo"));
    else
      r.Put("Assigned to class: " + f("Class") + " - Staff quantity: " + f("StaffQty"));
  }
  r.Put("Estimated time to complete: " + LowerHoursMinutes(f("EstTime")));
  r.Put("Completion time (actual): " + LowerHoursMinutes(f("CmpMin")));
  if (!brief)
    r.Put("Completion Percentage: " + vb::CStr(vb::Variant(vb::Val(vb::Trim(f("PerComp"))))) + "%");
  r.Put("Downtime: " + LowerHoursMinutes(f("Downtime")));
  if (costing) costing->CostRow(rs, 1);
  if (!brief) {
    r.Put("Failure Mode: " + vb::Trim(f("FailCode")));
    r.Put("Root Cause: " + vb::Trim(f("RCFACode")));
  }
  if (depth == Depth::Full) {
    r.Put("Work instructions: ");
    r.Put(f("WorkInst"));
    r.Put("Activity Log History: ");
    r.Put(f("AuditTrail"));
    r.Put("Safety instructions: ");
    r.Put(f("SafetyInst"));
  }
}

// 19 to 24: one item's closed and skipped orders, newest first.
BodyEnd WorkHistory(ReportRun& r) {
  const bool ranged = r.code % 2 == 0;
  if (r.code <= 22) r.p.Get<RunState>().RepWrapLines = true;
  core::PromptItem(r.p);
  if (Cancelled(r.p)) return r.Stop();
  std::optional<DateWindow> window;
  if (ranged) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return r.Stop();
    window = PickedWindow(r.p);
  }
  const core::Pickers& a = r.p.Get<core::Pickers>();
  jet::Where w = OrdersWhere(r.p);
  w.And("RoutType = ?", a.SelType).And("RoutItem = ?", a.SelValue);
  if (ranged) AndDateWindow(w, StoredDateOf("CloseDate"), window);
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset("Select * from WOC" + w.Sql() + " order by " +
                                           StoredDateOf("CloseDate") + " desc, WONum desc",
                                       w.Params());

  ItemDescriptions d(r.p);
  r.Put(" ");
  r.Put(ParamLine("SELECTED ITEM", a.SelValue) + d.Suffix(a.SelType, a.SelValue));
  if (ranged) r.Put(DateRangeLine(r.p));
  r.Put("TOTAL ENTRIES: " + std::to_string(RowCount(rs)));
  r.Put(" ");
  const bool visible = CostsVisible(r.p);
  std::optional<ClosedCosting> costing;
  if (visible) {
    costing.emplace(r);
    costing->LoadPartSums(w);
  }
  const Depth depth = DepthOf(r.code);
  for (; !rs.Eof(); rs.MoveNext()) {
    PutHistoryOrder(r, rs, depth, costing ? &*costing : nullptr);
    r.Put(" ");
  }
  if (visible) {
    const RunState& s = r.p.Get<RunState>();
    r.Put("Total Labor Cost   : " + Amount(s.LaborCostSum));
    r.Put("Total Material Cost: " + Amount(s.MaterialCostSum));
    r.Put("Total Misc. Cost   : " + Amount(s.MiscCostSum));
    r.Put("Total Cost         : " + Amount(s.TotalCostSum));
  }
  return BodyEnd::Finished;
}

}  // namespace

std::string LatenessText(const std::string& dueDate, const std::string& closeDate) {
  const std::optional<vb::Date> due = core::StoredDate(dueDate);
  const std::optional<vb::Date> closed = core::StoredDate(closeDate);
  if (!due || !closed) return "";
  const long days = static_cast<long>(std::floor(closed->serial) - std::floor(due->serial));
  if (days <= 0) return "YES";
  return "NO - " + std::to_string(days) + (days == 1 ? " DAY LATE." : " DAYS LATE.");
}

void InstallHistoryReports(core::Program& p) {
  for (long code = 14; code <= 17; ++code) SetBody(p, code, ClosureByUser);
  for (long code : {18, 50}) SetBody(p, code, Completion);
  for (long code = 19; code <= 24; ++code) SetBody(p, code, WorkHistory);
}

}  // namespace reports
