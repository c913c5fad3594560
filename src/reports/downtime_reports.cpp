// Downtime of closed orders totalled by item and by month of closing, and
// the downtime or time worked of equipment items by the floor and line the
// equipment add-in records for them.
//
// Every minute column is read as Val reads it (the number at its start, 0
// when none), so that one order with an empty or unreadable value neither
// fails the query nor stops the report. The line/floor reports read the
// floors and lines of all equipment in one query.
#include "reports/downtime_reports.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "core/pickers.h"
#include "core/program.h"
#include "reports/closed_common.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

constexpr const char* kClosedOnly =
    "Downtime is calculated from closed work orders only. Skipped work orders are not included "
    "in the calculations.";

// The prompts of a report: the item (when `item`) and the range (when
// `range`). False when one was cancelled.
bool Ask(ReportRun& r, bool item, bool range, std::optional<DateWindow>& window) {
  if (item) {
    core::PromptItem(r.p);
    if (Cancelled(r.p)) return false;
  }
  if (range) {
    core::PromptDateRange(r.p);
    if (Cancelled(r.p)) return false;
    window = PickedWindow(r.p);
  }
  return true;
}

std::string PickedItemHeading(ReportRun& r, ItemDescriptions& d) {
  const core::Pickers& a = r.p.Get<core::Pickers>();
  return ParamLine("SELECTED ITEM", a.SelValue) + d.Suffix(a.SelType, a.SelValue);
}

// "Item: " and the item; for equipment and inventory " - " and the
// description as the add-in holds it, also when it is empty.
std::string RowItemLine(ItemDescriptions& d, jet::Recordset& rs) {
  const std::string item = FieldOf(rs, "RoutItem");
  return "Item: " + item + d.Suffix(FieldOf(rs, "RoutType"), vb::UCase(vb::Trim(item)));
}

jet::Where ItemWhere(ReportRun& r, const std::optional<DateWindow>* window) {
  const core::Pickers& a = r.p.Get<core::Pickers>();
  jet::Where w = ClosedWhere(r.p, "0", window);
  w.And("RoutType = ?", a.SelType).And("RoutItem = ?", a.SelValue);
  return w;
}

// 25 to 28: every item's downtime, by item or largest first.
BodyEnd DowntimeByItem(ReportRun& r) {
  const bool ranged = r.code == 27 || r.code == 28;
  std::optional<DateWindow> window;
  if (!Ask(r, false, ranged, window)) return r.Stop();
  r.Put(" ");
  if (ranged) {
    r.Put(DateRangeLine(r.p));
    r.Put(" ");
  }
  const jet::Where w = ClosedWhere(r.p, "0", ranged ? &window : nullptr);
  const bool byDowntime = r.code == 26 || r.code == 28;
  jet::Database db = r.p.OpenData(core::kQWoc);
  // Every closed order is summed: grouped from a read of the table, which
  // is several times quicker than a walk of the item index ("+" keeps the
  // planner off it).
  jet::Recordset rs = db.OpenRecordset(
      "Select Sum(Val(Downtime)) as TTL, RoutType, RoutItem from WOC" + w.Sql() +
          " Group by +RoutItem, RoutType Order by " +
          (byDowntime ? "Sum(Val(Downtime)) desc, RoutItem" : "RoutItem, RoutType"),
      w.Params());
  ItemDescriptions d(r.p);
  for (; !rs.Eof(); rs.MoveNext()) {
    r.Put(RowItemLine(d, rs));
    r.Put("Total Downtime (Hrs.): " + Hours(vb::Val(FieldOf(rs, "TTL"))));
    r.Put("");
  }
  r.Put(kClosedOnly);
  return BodyEnd::Finished;
}

// 29 and 30: one item's downtime.
BodyEnd DowntimeOfItem(ReportRun& r) {
  const bool ranged = r.code == 30;
  std::optional<DateWindow> window;
  if (!Ask(r, true, ranged, window)) return r.Stop();
  ItemDescriptions d(r.p);
  r.Put(" ");
  r.Put(PickedItemHeading(r, d));
  if (ranged) r.Put(DateRangeLine(r.p));
  r.Put(" ");
  const jet::Where w = ItemWhere(r, ranged ? &window : nullptr);
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs =
      db.OpenRecordset("Select Sum(Val(Downtime)) as TTL, RoutType, RoutItem from WOC" + w.Sql() +
                           " Group by RoutItem, RoutType",
                       w.Params());
  if (rs.Eof()) {
    r.Put("No downtime has been recorded against this item.");
  } else {
    double minutes = 0;
    for (; !rs.Eof(); rs.MoveNext()) minutes += vb::Val(FieldOf(rs, "TTL"));
    r.Put("Total Downtime (Hrs.): " + Hours(minutes));
  }
  r.Put("");
  r.Put(kClosedOnly);
  return BodyEnd::Finished;
}

// 31 to 33: downtime by month of closing, newest month first, and the sum
// of the month totals as written.
BodyEnd DowntimeByMonth(ReportRun& r) {
  const bool withItem = r.code != 32, ranged = r.code != 31;
  std::optional<DateWindow> window;
  if (!Ask(r, withItem, ranged, window)) return r.Stop();
  ItemDescriptions d(r.p);
  r.Put(" ");
  if (withItem) r.Put(PickedItemHeading(r, d));
  if (ranged) r.Put(DateRangeLine(r.p));
  r.Put(" ");
  const jet::Where w =
      withItem ? ItemWhere(r, ranged ? &window : nullptr) : ClosedWhere(r.p, "0", &window);
  const std::string month = MonthKeyOf(StoredDateOf("CloseDate"));
  jet::Database db = r.p.OpenData(core::kQWoc);
  jet::Recordset rs =
      db.OpenRecordset("Select " + month + " as MonthKey, Sum(Val(Downtime)) as Total from WOC" +
                           w.Sql() + " Group by " + month + " Order by " + month + " desc",
                       w.Params());
  double grand = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string total = Hours(vb::Val(FieldOf(rs, "Total")));
    grand += vb::Val(total);
    r.Put("Year / Month        : " + FieldOf(rs, "MonthKey"));
    r.Put("Total Downtime (Hrs): " + total);
    r.Put("");
  }
  r.Put("TOTAL DOWNTIME (Hrs): " + Amount(grand));
  r.Put("");
  r.Put(
      "Only downtime on closed work orders are used within these calculations. Skipped work "
      "orders are not included.");
  return BodyEnd::Finished;
}

// "1h 30m".
std::string ShortHoursMinutes(long minutes) {
  return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
}

struct FloorEntry {
  std::string item;
  std::string floor;
  std::string line;
  long minutes = 0;
  std::string description;
};

// 66 to 69: the downtime (66, 67) or time worked (68, 69) of equipment
// items, closed orders in a range (66, 68) or open orders (67, 69), by
// floor and line.
BodyEnd LineFloorDetail(ReportRun& r) {
  const bool closed = r.code == 66 || r.code == 68;
  const bool downtime = r.code == 66 || r.code == 67;
  std::optional<DateWindow> window;
  if (closed) {
    if (!Ask(r, false, true, window)) return r.Stop();
    r.Put("");
    r.Put(DateRangeLine(r.p));
  }
  if (vb::Trim(r.p.EquipDLOC).empty()) {
    r.Put("This report requires that you have the Quenmar installed.");
    r.Put("This report has been aborted.");
    return BodyEnd::Finished;
  }
  const std::string column = downtime ? "Downtime" : "CmpMin";
  const jet::Where w = closed ? ClosedWhere(r.p, "0", &window) : OrdersWhere(r.p);
  std::vector<FloorEntry> entries;
  {
    jet::Database db = r.p.OpenData(closed ? core::kQWoc : core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select Sum(Val(" + column + ")) as TTL, RoutType, RoutItem from " +
                             (closed ? "WOC" : "OpenWO") + w.Sql() +
                             " Group by RoutItem, RoutType Order by RoutItem",
                         w.Params());
    if (rs.Eof()) return BodyEnd::Finished;
    for (; !rs.Eof(); rs.MoveNext()) {
      if (vb::UCase(vb::Trim(FieldOf(rs, "RoutType"))) != "EQUIPMENT") continue;
      entries.push_back(FloorEntry{vb::Trim(FieldOf(rs, "RoutItem")), "", "",
                                   static_cast<long>(std::llround(vb::Val(FieldOf(rs, "TTL")))),
                                   ""});
    }
  }
  // Floors, lines and descriptions of all equipment, by item in capitals
  // as the add-in's keys compare.
  struct Place {
    std::string floor, line, description;
  };
  std::map<std::string, Place> places;
  {
    jet::Database equip = r.p.OpenFile(r.p.EquipDLOC, core::kEquipDb);
    jet::Recordset rs = equip.OpenRecordset("Select e_ID, e_Floor, e_Line, e_Desc from Equip");
    for (; !rs.Eof(); rs.MoveNext())
      places.emplace(vb::UCase(FieldOf(rs, "e_ID")),
                     Place{vb::Trim(FieldOf(rs, "e_Floor")), vb::Trim(FieldOf(rs, "e_Line")),
                           vb::Trim(FieldOf(rs, "e_Desc"))});
  }
  for (FloorEntry& e : entries) {
    const auto it = places.find(vb::UCase(e.item));
    if (it != places.end()) {
      e.floor = it->second.floor;
      e.line = it->second.line;
      e.description = it->second.description;
    }
    if (e.floor.empty()) e.floor = "UNASSIGNED";
    if (e.line.empty()) e.line = "UNASSIGNED";
  }
  std::stable_sort(entries.begin(), entries.end(), [](const FloorEntry& a, const FloorEntry& b) {
    if (a.floor != b.floor) return a.floor < b.floor;
    if (a.line != b.line) return a.line < b.line;
    return a.minutes > b.minutes;
  });
  std::map<std::string, long> floorTotals;
  std::map<std::pair<std::string, std::string>, long> lineTotals;
  long total = 0;
  for (const FloorEntry& e : entries) {
    floorTotals[e.floor] += e.minutes;
    lineTotals[{e.floor, e.line}] += e.minutes;
    total += e.minutes;
  }
  const FloorEntry* previous = nullptr;
  for (const FloorEntry& e : entries) {
    const bool newFloor = !previous || previous->floor != e.floor;
    if (newFloor) {
      r.Put("");
      r.Put(e.floor + " (" + ShortHoursMinutes(floorTotals[e.floor]) + ")");
    }
    if (newFloor || previous->line != e.line)
      r.Put("    " + e.line + " (" + ShortHoursMinutes(lineTotals[{e.floor, e.line}]) + ")");
    r.Put("     " + Pad(ShortHoursMinutes(e.minutes), "@@@@@@@@@@@") + "   -" + e.item + " : " +
          e.description);
    previous = &e;
  }
  r.Put("");
  r.Put(std::string(39, '-'));
  r.Put((downtime ? "TOTAL DOWNTIME: " : "TOTAL TIME WORKED: ") + ShortHoursMinutes(total));
  r.Put("");
  r.Put("");
  r.Put(closed ? "* Only EQUIPMENT item type work orders are used in this report. Skipped work "
                 "orders do not appear in the listing."
               : "* Only EQUIPMENT item type work orders are used in this report.");
  return BodyEnd::Finished;
}

}  // namespace

void InstallDowntimeReports(core::Program& p) {
  for (long code = 25; code <= 28; ++code) SetBody(p, code, DowntimeByItem);
  for (long code : {29, 30}) SetBody(p, code, DowntimeOfItem);
  for (long code = 31; code <= 33; ++code) SetBody(p, code, DowntimeByMonth);
  for (long code = 66; code <= 69; ++code) SetBody(p, code, LineFloorDetail);
}

}  // namespace reports
