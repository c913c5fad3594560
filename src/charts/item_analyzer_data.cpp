// The Item Analyzer's reads. Each section reads once for all its rows;
// dates and sums are worked out here from the stored texts, so one empty
// or malformed value costs its own cell, never the section.
#include "charts/item_analyzer_data.h"

#include <algorithm>
#include <map>
#include <set>

#include "charts/analyze_routine.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace charts {

namespace {

std::string ItemAnalyzerDataText(const vb::Variant& v) {
  return vb::Trim(core::FieldText(v));
}

// Runs a query whose first column is a count. No row gives 0, and so does a value without a
// number, since the value goes through its text and Val.
long Count(jet::Database& db, const std::string& sql, const jet::Params& params) {
  jet::Recordset rs = db.OpenRecordset(sql, params);
  if (rs.Eof()) return 0;
  return static_cast<long>(vb::Val(ItemAnalyzerDataText(rs.Value(0))));
}

// CStr writes a whole number without decimals, so 90.0 becomes "90", where std::to_string would
// give "90.000000".
std::string Number(double v) {
  return vb::CStr(vb::Variant(v));
}

// The condition most reads of one item start from: its kind, type and key. The alias carries its
// own dot, as in "w.", because it is put straight in front of the column names. Callers must pass
// Sql() and Params() from the same Where, so that the values match their question marks.
jet::Where ItemWhere(const ItemRef& item, const std::string& alias = "") {
  jet::Where w = OrdersOfKind(item.kind, alias);
  w.And(alias + "RoutType = ?", item.type);
  w.And(alias + "RoutItem = ?", item.key);
  return w;
}

std::vector<std::string> Numbers(const std::vector<ItemRoutine>& routines) {
  std::vector<std::string> out;
  for (const ItemRoutine& r : routines) out.push_back(r.routNum);
  return out;
}

// Keys compared as the database compares them: without regard to case.
std::string Fold(const std::string& s) {
  return vb::UCase(vb::Trim(s));
}

}  // namespace

// A project request is marked "1", and an order with any other mark, or none, is a work order. The
// remaining kind adds no condition, so both sorts are read.
jet::Where OrdersOfKind(ItemKind kind, const std::string& alias) {
  jet::Where w;
  const std::string col = alias + "NWOPROJ";
  if (kind == ItemKind::kWorkOrders) {
    jet::Where orders;
    // Null needs its own test, because in SQL a comparison with Null is not true and such orders
    // would drop out. The alternatives are built in a separate Where so that they join the
    // caller's other conditions as one group.
    orders.Or(col + " <> ?", "1").Or(col + " Is Null").Or("Trim(" + col + ") = ?", "");
    w.And(orders);
  } else if (kind == ItemKind::kProjectRequests) {
    w.And(col + " = ?", "1");
  }
  return w;
}

// The same rule as OrdersOfKind, applied to the routines' own column. The two must change
// together, or an item's routines and orders would be split differently.
jet::Where RoutinesOfKind(ItemKind kind, const std::string& alias) {
  jet::Where w;
  const std::string col = alias + "RPROJ";
  if (kind == ItemKind::kWorkOrders) {
    jet::Where orders;
    orders.Or(col + " <> ?", "1").Or(col + " Is Null").Or("Trim(" + col + ") = ?", "");
    w.And(orders);
  } else if (kind == ItemKind::kProjectRequests) {
    w.And(col + " = ?", "1");
  }
  return w;
}

// Undoes the entries made by ReadItemList: "P-100 : FEED PUMP" gives "P-100". An entry without a
// colon, such as a contact, is returned whole.
std::string ItemKey(const std::string& entry) {
  const size_t colon = entry.find(':');
  return vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon));
}

std::vector<std::string> ReadItemList(core::Program& p, const std::string& type) {
  std::string folder, file, sql, name;
  bool withDesc = true;
  if (type == "EQUIPMENT") {
    folder = p.EquipDLOC, file = core::kEquipDb;
    sql = "SELECT e_ID, e_Desc from Equip where trim(e_DateRetired)='' order by e_ID asc";
  } else if (type == "CONTACT") {
    folder = p.ContactDLOC, file = core::kContactDb;
    sql = "SELECT Company_Name from Listing order by Company_Name asc";
    withDesc = false;
  } else if (type == "INVENTORY") {
    folder = p.InvDLOC, file = core::kInvDb;
    sql = "Select Item, Desc from qItems order by Item asc";
  }
  std::vector<std::string> entries;
  // Also the way out for a type that matches none of the three above: its folder is still empty,
  // so the list comes back empty and no file is opened.
  if (vb::Trim(folder).empty()) return entries;
  jet::Database db = p.OpenFile(folder, file);
  jet::Recordset rs = db.OpenRecordset(sql);
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string entry = ItemAnalyzerDataText(rs.Value(0));
    if (withDesc) entry += " : " + ItemAnalyzerDataText(rs.Value(1));
    // Trimmed again after joining, so an empty description leaves "P-100 :", from which ItemKey
    // still gets "P-100".
    entries.push_back(vb::UCase(vb::Trim(entry)));
  }
  return entries;
}

// Closed and skipped orders are counted in the history, open orders and routines in the tasks
// database. The counts are kept as text, ready to show.
ItemCounts ReadItemCounts(core::Program& p, const ItemRef& item) {
  ItemCounts c;
  {
    jet::Database woc = p.OpenData(core::kQWoc);
    // In the history CloseType "0" stands for a closed order and "1" for a skipped one, so the
    // same query runs twice with only that value changed.
    for (const char* type : {"0", "1"}) {
      jet::Where w = ItemWhere(item);
      w.And("CloseType = ?", type);
      const long n = Count(woc, "Select count(WONum) as CNT from WOC" + w.Sql(), w.Params());
      (std::string(type) == "0" ? c.closed : c.skipped) = std::to_string(n);
    }
  }
  jet::Database tasks = p.OpenData(core::kQTasks);
  const jet::Where open = ItemWhere(item);
  c.open = std::to_string(
      Count(tasks, "Select count(WONum) as CNT from OpenWO" + open.Sql(), open.Params()));
  // Not narrowed by the item's kind, unlike the order counts above: one active row in OpenWO for
  // the item is enough for "YES".
  c.timespan = Count(tasks,
                     "SELECT COUNT(*) AS CNT From OpenWO WHERE TSActive = 'Y' AND RoutType = ? "
                     "AND RoutItem = ?",
                     {item.type, item.key}) != 0
                   ? "YES"
                   : "NO";
  std::string routines = "SELECT COUNT(*) AS CNT FROM rTasks where RoutType = ? AND RoutItem = ?";
  if (item.kind == ItemKind::kProjectRequests) routines += " and RProj = '1'";
  if (item.kind == ItemKind::kWorkOrders) routines += " and RProj = '0'";
  // Adds the routines that name the item themselves to the rMultiItem rows that link it to a
  // routine. The kind narrows only the first of the two.
  const long tasksCount =
      Count(tasks, routines, {item.type, item.key}) +
      Count(tasks, "SELECT COUNT(*) AS CNT FROM rMultiItem WHERE miRoutType = ? AND miRoutItem = ?",
            {item.type, item.key});
  c.tasks = std::to_string(tasksCount);
  return c;
}

// Decides between running and down by looking up the item's status text among the statuses that
// count as down. An item with an empty status returns the default Operational.
Operational ReadOperational(core::Program& p, const ItemRef& item) {
  Operational o;
  if (vb::Trim(p.EquipDLOC).empty()) {
    o.value = "N/A";
    return o;
  }
  jet::Database db = p.OpenFile(p.EquipDLOC, core::kEquipDb);
  // Holds just the statuses with OpState '0'. A status that is not listed there at all therefore
  // reads as "YES".
  std::set<std::string> down;
  {
    jet::Recordset rs = db.OpenRecordset("Select Op_Status from OpStatus where OpState = '0'");
    for (; !rs.Eof(); rs.MoveNext()) down.insert(Fold(core::FieldText(rs.Value(0))));
  }
  jet::Recordset rs = db.OpenRecordset("Select e_Status from Equip where e_ID = ?", {item.key});
  if (rs.Eof()) {
    // The lookup goes by key alone, and the type matters only when nothing is found: equipment is
    // then unknown, while for other types the question does not apply.
    o.value = item.type == "EQUIPMENT" ? "UNK" : "N/A";
    return o;
  }
  const std::string status = ItemAnalyzerDataText(rs.Value(0));
  if (status.empty()) return o;
  if (down.count(Fold(status))) {
    o = {"NO", ui::RGB(200, 0, 0), true};
  } else {
    o = {"YES", ui::RGB(0, 255, 0), false};
  }
  return o;
}

// Returns the latest closings, newest first: 30 rows, plus those that share the 30th row's day.
// The whole history of the item is read first, because the order depends on dates parsed here and
// not in the query.
std::vector<SnapshotRow> ReadSnapshot(core::Program& p, const ItemRef& item) {
  struct Read {
    SnapshotRow row;
    std::optional<vb::Date> closed;
  };
  std::vector<Read> all;
  {
    jet::Database db = p.OpenData(core::kQWoc);
    const jet::Where w = ItemWhere(item);
    jet::Recordset rs = db.OpenRecordset(
        "Select WONum, TaskDesc, WOGenDate, DueOn, CloseDate, RoutNum, CloseType from WOC" +
            w.Sql(),
        w.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      Read r;
      r.row = {ItemAnalyzerDataText(rs.Value(0)), ItemAnalyzerDataText(rs.Value(1)),
               ItemAnalyzerDataText(rs.Value(2)), ItemAnalyzerDataText(rs.Value(3)),
               ItemAnalyzerDataText(rs.Value(4)), ItemAnalyzerDataText(rs.Value(5)),
               ItemAnalyzerDataText(rs.Value(6)), std::nullopt};
      r.closed = core::StoredDate(r.row.closeDate);
      const std::optional<vb::Date> due = core::StoredDate(r.row.dueOn);
      // Days from due to closed: due on the 10th and closed on the 13th gives 3, closed on the 8th
      // gives -2. If either date cannot be read, the delta stays empty and ClassOfDelta treats the
      // order as late.
      if (r.closed && due) r.row.delta = static_cast<long>(vb::DateDiff("d", *due, *r.closed));
      all.push_back(std::move(r));
    }
  }
  // Calendar days decide the order, as the stored texts carry them.
  const auto day = [](const Read& r) {
    // The whole part of the serial is the day, so the time of day is dropped. Orders without a
    // readable close date get a value below any real date and sort to the end.
    return r.closed ? static_cast<double>(static_cast<long>(r.closed->serial)) : -1e18;
  };
  // Stable, so orders closed on the same day keep the sequence in which they were read.
  std::stable_sort(all.begin(), all.end(),
                   [&](const Read& a, const Read& b) { return day(a) > day(b); });
  std::vector<SnapshotRow> rows;
  for (size_t i = 0; i < all.size(); ++i) {
    // Index 29 is the 30th row. If rows 29 to 33 share one day, 33 rows are returned. Stopping at
    // the first different day is enough because the rows are already sorted.
    if (i >= 30 && day(all[i]) != day(all[29])) break;
    rows.push_back(all[i].row);
  }
  return rows;
}

// With a variance of 3, a delta of -1 or 0 is met, 1 to 3 is within, and 4 is late. Early closings
// count as met however early they are. A variance of 0 or less leaves no room for kWithin.
DeltaClass ClassOfDelta(std::optional<long> delta, long variance) {
  if (!delta) return DeltaClass::kLate;
  if (*delta <= 0) return DeltaClass::kMet;
  if (*delta <= variance) return DeltaClass::kWithin;
  return DeltaClass::kLate;
}

std::vector<MonthTotals> ReadHistograms(core::Program& p, const ItemRef& item) {
  std::map<std::string, MonthTotals> months;
  jet::Database db = p.OpenData(core::kQWoc);
  const jet::Where w = ItemWhere(item);
  jet::Recordset rs =
      db.OpenRecordset("Select CloseDate, Downtime, CmpMin from WOC" + w.Sql(), w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::optional<vb::Date> closed = core::StoredDate(core::FieldText(rs.Value(0)));
    if (!closed) continue;  // no month to put it in
    // Year first and a two-digit month make the text order of the map's keys the calendar order,
    // which the newest-first walk below relies on.
    const std::string month = vb::Format(vb::Variant(*closed), "yyyy-mm");
    MonthTotals& m = months[month];
    m.month = month;
    m.downtime += vb::Val(core::FieldText(rs.Value(1)));
    m.worked += vb::Val(core::FieldText(rs.Value(2)));
    ++m.orders;
  }
  std::vector<MonthTotals> out;
  // Takes the 12 newest months that have orders; a month without any is not filled in, so the span
  // can exceed a year. The result is then reversed to run from oldest to newest.
  for (auto it = months.rbegin(); it != months.rend() && out.size() < 12; ++it)
    out.push_back(it->second);
  std::reverse(out.begin(), out.end());
  return out;
}

// Lists the item's routines that are not suspended. The inner join also drops a routine whose task
// is not in qTasks.
std::vector<ItemRoutine> ReadItemRoutines(core::Program& p, const ItemRef& item) {
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Where w = RoutinesOfKind(item.kind, "r.");
  w.And("r.RoutType = ?", item.type);
  w.And("r.RoutItem = ?", item.key);
  w.And("r.RoutSuspend = '0'");
  jet::Recordset rs = db.OpenRecordset(
      "Select r.RoutNum, q.TaskDesc, r.TimesGen, r.CascRoutine, r.MetType from rTasks r Inner "
      "join qTasks q on r.TaskNum = q.TaskNum" +
          w.Sql(),
      w.Params());
  std::vector<ItemRoutine> out;
  for (; !rs.Eof(); rs.MoveNext())
    out.push_back({ItemAnalyzerDataText(rs.Value(0)), ItemAnalyzerDataText(rs.Value(1)),
                   ItemAnalyzerDataText(rs.Value(2)), ItemAnalyzerDataText(rs.Value(3)),
                   ItemAnalyzerDataText(rs.Value(4))});
  return out;
}

// The result lines up with the routines by index, and a routine with no orders keeps an empty
// entry. ReadRoutineMetrics follows the same rule, so the three vectors can be read side by side.
std::vector<RoutineDates> ReadRoutineDates(core::Program& p, const ItemRef& item,
                                           const std::vector<ItemRoutine>& routines) {
  std::vector<RoutineDates> out(routines.size());
  if (routines.empty()) return out;
  std::map<std::string, size_t> at;
  // Maps each folded number to its row. emplace keeps the first index if a number comes twice, so
  // the later row stays empty.
  for (size_t i = 0; i < routines.size(); ++i) at.emplace(Fold(routines[i].routNum), i);
  const std::vector<std::string> numbers = Numbers(routines);
  {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Where w = ItemWhere(item);
    w.And("RoutNum in", numbers);
    jet::Recordset rs = db.OpenRecordset("Select RoutNum, DueOn from OpenWO" + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      const auto it = at.find(Fold(core::FieldText(rs.Value(0))));
      // Only the first open order read for a routine is used; the rest are passed over.
      if (it == at.end() || out[it->second].hasOpen) continue;
      out[it->second].hasOpen = true;
      out[it->second].openDue = ItemAnalyzerDataText(rs.Value(1));
    }
  }
  jet::Database db = p.OpenData(core::kQWoc);
  // Searched by routine number alone, without the item or its kind, so the latest closing of the
  // routine counts whichever item the order was for.
  jet::Where w;
  w.And("RoutNum in", numbers);
  w.And("CloseType = '0'");
  jet::Recordset rs = db.OpenRecordset("Select RoutNum, CloseDate from WOC" + w.Sql(), w.Params());
  std::vector<std::optional<vb::Date>> latest(routines.size());
  for (; !rs.Eof(); rs.MoveNext()) {
    const auto it = at.find(Fold(core::FieldText(rs.Value(0))));
    if (it == at.end()) continue;
    const std::string stored = ItemAnalyzerDataText(rs.Value(1));
    if (stored.empty()) continue;
    const std::optional<vb::Date> d = core::StoredDate(stored);
    std::optional<vb::Date>& best = latest[it->second];
    std::string& shown = out[it->second].lastCompleted;
    // Compares the parsed dates, since date texts need not sort in calendar order. The stored text
    // is kept for display, and a readable date also replaces an unreadable text taken earlier.
    if (d && (!best || d->serial > best->serial)) {
      best = d;
      shown = stored;
    } else if (!d && !best && shown.empty()) {
      shown = stored;  // unreadable: shown as stored unless a readable one comes
    }
  }
  return out;
}

// Works out three figures per routine: times generated against orders in history, on-time
// percentage, and share of the item's scheduled closings. The counts come from grouped queries
// over all the routines at once; the on-time figure is worked out for one routine at a time.
std::vector<RoutineMetrics> ReadRoutineMetrics(core::Program& p, const ItemRef& item,
                                               const std::vector<ItemRoutine>& routines) {
  std::vector<RoutineMetrics> out(routines.size());
  if (routines.empty()) return out;
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < routines.size(); ++i) at.emplace(Fold(routines[i].routNum), i);
  const std::vector<std::string> numbers = Numbers(routines);
  jet::Database db = p.OpenData(core::kQWoc);
  std::vector<long> inHistory(routines.size(), 0), closed(routines.size(), 0);
  {
    // Skipped orders are included here because CloseType is not tested; the second query below
    // counts closed ones only.
    jet::Where w = OrdersOfKind(item.kind);
    w.And("RoutNum in", numbers);
    jet::Recordset rs = db.OpenRecordset(
        "Select RoutNum, count(WONum) as CNT from WOC" + w.Sql() + " group by RoutNum", w.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      // Groups whose numbers fold to the same key are added together, which is why the count uses
      // += and not a plain assignment.
      const auto it = at.find(Fold(core::FieldText(rs.Value(0))));
      if (it != at.end())
        inHistory[it->second] += static_cast<long>(vb::Val(ItemAnalyzerDataText(rs.Value(1))));
    }
  }
  {
    jet::Where w;
    w.And("RoutNum in", numbers);
    w.And("RoutNum <> 'N/A' and CloseType = '0'");
    jet::Recordset rs = db.OpenRecordset(
        "Select RoutNum, count(*) as CNT from WOC" + w.Sql() + " group by RoutNum", w.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      const auto it = at.find(Fold(core::FieldText(rs.Value(0))));
      if (it != at.end())
        closed[it->second] += static_cast<long>(vb::Val(ItemAnalyzerDataText(rs.Value(1))));
    }
  }
  // The common divisor of all the shares: every closed order of the item that belongs to a
  // routine, including routines that are not in the list.
  const long scheduled =
      Count(db,
            "Select count(*) as CNT from WOC where RoutItem = ? and RoutNum <> 'N/A' and "
            "CloseType = '0'",
            {item.key});
  const OnTimeRule rule = SavedOnTimeRule(p.Get<core::Settings>());
  for (size_t i = 0; i < routines.size(); ++i) {
    out[i].generated = routines[i].timesGen + " / " + std::to_string(inHistory[i]);
    const std::string onTime = AnalyzeRoutine(p, db, routines[i].routNum, rule).PercentText();
    out[i].onTime = onTime.empty() ? "N/A" : onTime;
    // With 3 of 12 scheduled closings the share is 0.25, shown as "25.00%". An item without any
    // gets 0 instead of a division by zero.
    const double share = scheduled == 0 ? 0.0 : static_cast<double>(closed[i]) / scheduled;
    out[i].share = vb::Format(vb::Variant(share), "0.00%");
  }
  return out;
}

// The workload rows have four cells: name, count, minutes worked and downtime. The other kinds
// have three: label, count and share of the total. A caller must know the kind to read the cells.
std::vector<std::vector<std::string>> ReadBreakdown(core::Program& p, const ItemRef& item,
                                                    Breakdown kind) {
  std::vector<std::vector<std::string>> rows;
  jet::Database db = p.OpenData(core::kQWoc);
  if (kind == Breakdown::kWorkload) {
    jet::Where w = ItemWhere(item, "w.");
    w.And("a.AccountID <> 'SYSTEM'");
    jet::Recordset rs = db.OpenRecordset(
        "select a.AccountID, count(a.AccountID) as [CNT], Sum(Val(a.CmpMin)) as [CMP], "
        "Sum(Val(a.Downtime)) as [DT] from cAudit a inner join WOC w on a.WONum = w.WONum" +
            w.Sql() + " Group By a.AccountID order by count(a.AccountID) desc, a.AccountID",
        w.Params());
    // The rows are read to the end before any name is looked up, and the query's order is kept.
    std::vector<std::vector<std::string>> read;
    for (; !rs.Eof(); rs.MoveNext())
      read.push_back({ItemAnalyzerDataText(rs.Value(0)), ItemAnalyzerDataText(rs.Value(1)),
                      Number(vb::Val(core::FieldText(rs.Value(2)))),
                      Number(vb::Val(core::FieldText(rs.Value(3))))});
    for (std::vector<std::string>& r : read) {
      std::string name;
      // A lookup that throws is treated like one that finds no name, so the account's figures
      // still appear, labelled with its ID as in "*(JD7)".
      try {
        name = vb::Trim(core::GetEmpName(p, r[0]));
      } catch (...) {
        name.clear();
      }
      r[0] = name.empty() ? "*(" + r[0] + ")" : name;
      rows.push_back(std::move(r));
    }
    return rows;
  }
  // A column name cannot be passed as a query parameter, so it is joined into the text; it can
  // only be one of these three literals.
  const char* column = kind == Breakdown::kFailureMode ? "FailCode"
                       : kind == Breakdown::kRootCause ? "RCFACode"
                                                       : "ClosedBy";
  jet::Where w = ItemWhere(item);
  if (kind == Breakdown::kClosures) w.And("CloseType = '0'");
  const std::string col = column;
  jet::Recordset rs =
      db.OpenRecordset("select " + col + ", count(" + col + ") as CNT from WOC" + w.Sql() +
                           " group by " + col + " order by count(" + col + ") desc, " + col,
                       w.Params());
  long total = 0;
  std::vector<long> counts;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string label = ItemAnalyzerDataText(rs.Value(0));
    // A blank code is a group of its own in the failure and cause lists. For closures the blank
    // label is left as it is.
    if (label.empty() && kind != Breakdown::kClosures) label = "(None)";
    const long n = static_cast<long>(vb::Val(ItemAnalyzerDataText(rs.Value(1))));
    counts.push_back(n);
    total += n;
    rows.push_back({label, std::to_string(n), ""});
  }
  // A second pass, because a share needs the total of all rows: counts of 3 and 1 give "75.00%"
  // and "25.00%". A total of 0 gives "0.00%" throughout.
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i][2] =
        vb::Format(vb::Variant(total == 0 ? 0.0 : static_cast<double>(counts[i]) / total), "0.00%");
  return rows;
}

}  // namespace charts
