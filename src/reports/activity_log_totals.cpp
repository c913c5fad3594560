// Downtime or time worked from the individual activity-log entries, by the
// day of each entry: work logged on an order still open counts in the month
// it was logged, and keeps counting there once the order is closed (not
// once it is skipped).
//
// Each report is one query on QWOC that reaches QTASKS through a file
// reference: the union of the closed orders' entries and the open orders'
// entries, grouped outside. Entry dates are read by the report date helper
// in both stored stamp forms; minute texts are read as Val reads them, so
// an empty or "12 MIN" text does not fail the query. The picked item and
// dates are bound. A failing query is thrown to the runner (PV163, no
// viewer).
#include "reports/activity_log_totals.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "reports/closed_common.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/strings.h"

namespace reports {

namespace {

enum class Family { Monthly, Item, OneItem, TaskTypes };

struct Member {
  long code;
  bool downtime;  // the measure: Downtime, or CmpMin
  Family family;
  bool byHours = false;  // items by their hours, largest first
};

constexpr Member kMembers[] = {
    {89, true, Family::Monthly},    {90, true, Family::Item},
    {91, true, Family::Item, true}, {92, true, Family::OneItem, true},
    {93, false, Family::Monthly},   {94, false, Family::OneItem, true},
    {95, false, Family::Item},      {96, false, Family::Item, true},
    {97, false, Family::TaskTypes}, {98, true, Family::TaskTypes},
};

struct Labels {
  const char* rowTotal;
  const char* grandTotal;
  const char* month;
  const char* note;
};

constexpr Labels kDowntime{
    "Total Downtime (Hrs): ", "TOTAL DOWNTIME (Hrs): ", "Year / Month        : ",
    "Downtime is calculated from both OPEN and CLOSED work orders. Skipped work orders are not "
    "included."};
constexpr Labels kTimeWorked{
    "Total Time Worked (Hrs): ", "TOTAL TIME WORKED (Hrs): ", "Year / Month           : ",
    "Time Worked is calculated from both OPEN and CLOSED work orders. Skipped work orders are not "
    "included."};

// One row of the result: the month or item, the item's type or the task
// type, and the hours as the report writes them ("0.00").
struct TotalRow {
  std::string key;
  std::string kind;
  std::string hours;
};

// The inner select of one file's part: its key columns and the entry's
// minutes, from the log joined to its orders.
std::string Part(core::Program& p, const Member& m, bool closed, const std::string& ref,
                 const std::optional<std::string>& item, jet::Where& w) {
  const std::string log = closed ? "CAUDIT" : "IND_AUDIT";
  const std::string orders = closed ? "WOC" : "OPENWO";
  const std::string logDate = LogDateOf(p, log + ".LOGDATE");
  std::string keys;
  switch (m.family) {
    case Family::Monthly:
      keys = logDate + " AS D, ''";
      break;
    case Family::Item:
    case Family::OneItem:
      keys = orders + ".ROUTITEM, " + orders + ".ROUTTYPE";
      break;
    case Family::TaskTypes:
      // A computed column compares with letter case where the stored one
      // does not: the task types group as stored.
      keys = logDate + " AS D, " + orders + ".TASKTYPE & '' AS TASKTYPE";
      break;
  }
  w = OrdersWhere(p);
  if (closed) w.And("CLOSETYPE = '0'");
  if (item) w.And(orders + ".ROUTITEM = ?", *item);
  AndDateWindow(w, logDate, PickedWindow(p));
  return "SELECT " + keys + ", Val(" + log + "." + (m.downtime ? "DOWNTIME" : "CMPMIN") +
         ") AS Minutes FROM " + ref + log + " LEFT JOIN " + ref + orders + " ON " + log +
         ".WONUM = " + orders + ".WONUM" + w.Sql();
}

// The one query of a member, both files' entries grouped by its key.
std::vector<TotalRow> ReadTotals(core::Program& p, const Member& m,
                                 const std::optional<std::string>& item) {
  const std::string qtasks = "[;database=" + core::JoinPath(p.DataFolder, core::kQTasks) + "].";
  jet::Where closedWhere, openWhere;
  const std::string closedPart = Part(p, m, true, "", item, closedWhere);
  const std::string openPart = Part(p, m, false, qtasks, item, openWhere);
  jet::Params params = closedWhere.Params();
  params.insert(params.end(), openWhere.Params().begin(), openWhere.Params().end());
  const std::string from = " FROM (" + closedPart + " UNION ALL " + openPart + ") AS E";
  std::string sql;
  if (m.family == Family::Monthly || m.family == Family::TaskTypes) {
    const std::string month = MonthKeyOf("D");
    const std::string kind = m.family == Family::TaskTypes ? "TASKTYPE" : "''";
    sql = "SELECT " + month + ", " + kind + ", Sum(Minutes)" + from + " GROUP BY " + month +
          (m.family == Family::TaskTypes ? ", TASKTYPE" : "") + " ORDER BY " + month + " DESC";
  } else {
    sql = "SELECT ROUTITEM, ROUTTYPE, Sum(Minutes)" + from + " GROUP BY ROUTITEM, ROUTTYPE" +
          (m.byHours ? " ORDER BY Sum(Minutes) DESC, ROUTITEM" : " ORDER BY ROUTITEM");
  }
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(sql, params);
  std::vector<TotalRow> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    rows.push_back({vb::Trim(core::FieldText(rs.Value(0))), vb::Trim(core::FieldText(rs.Value(1))),
                    Hours(vb::Val(core::FieldText(rs.Value(2))))});
  }
  return rows;
}

// Months or items, each with its total; the grand total except for one item.
void WriteTotals(ReportRun& r, const Member& m, const Labels& l,
                 const std::vector<TotalRow>& rows) {
  double grand = 0;
  ItemDescriptions descriptions(r.p);
  for (const TotalRow& row : rows) {
    grand += vb::Val(row.hours);
    if (m.family == Family::Monthly) {
      r.Put(l.month + row.key);
    } else {
      // For equipment and inventory " - " and the description as the
      // add-in holds it follow, also when it is empty.
      const std::string item = vb::UCase(row.key);
      r.Put("Item: " + item + descriptions.Suffix(row.kind, item));
    }
    r.Put(l.rowTotal + row.hours);
    r.Put("");
  }
  if (m.family != Family::OneItem) {
    r.Put(l.grandTotal + Amount(grand));
    r.Put("");
  }
  r.Put(l.note);
}

// One month of a task type breakdown: its total, then its task types in the
// order of their text with the others group merged into one line.
void WriteMonth(ReportRun& r, const Labels& l, const std::string& group,
                const std::vector<TotalRow>& rows, double& grand) {
  double total = 0, others = 0;
  bool anyOthers = false;
  std::vector<std::string> entries;
  for (const TotalRow& row : rows) {
    const double hours = vb::Val(row.hours);
    total += hours;
    // A task type named anywhere in the group's text, case kept.
    if (!group.empty() && !row.kind.empty() && group.find(row.kind) != std::string::npos) {
      others += hours;
      anyOthers = true;
    } else {
      entries.push_back("     " + Pad(row.kind, "!" + std::string(30, '@')) + row.hours);
    }
  }
  grand += total;
  r.Put(l.rowTotal + Amount(total));
  r.Put("");
  if (anyOthers) entries.push_back("     OTHERS" + std::string(24, ' ') + Amount(others));
  std::stable_sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) r.Put(entry);
}

void WriteBreakdown(ReportRun& r, const Labels& l, const std::string& group,
                    const std::vector<TotalRow>& rows) {
  double grand = 0;
  size_t begin = 0;
  while (begin < rows.size()) {
    size_t end = begin;
    while (end < rows.size() && rows[end].key == rows[begin].key) ++end;
    if (begin > 0) r.Put("");
    r.Put("Year / Month : " + rows[begin].key);
    WriteMonth(r, l, group, std::vector<TotalRow>(rows.begin() + begin, rows.begin() + end), grand);
    begin = end;
  }
  r.Put("");
  r.Put(l.grandTotal + Amount(grand));
  r.Put("");
  r.Put(l.note);
}

BodyEnd LogTotals(ReportRun& r, const Member& m) {
  core::Program& p = r.p;
  const core::Pickers& a = p.Get<core::Pickers>();
  std::string group;
  if (m.family == Family::TaskTypes) group = core::ResolvePrefVar(p, "->{OTHERS_GROUP}");
  std::optional<std::string> item;
  if (m.family == Family::OneItem) {
    core::PromptItem(p);
    if (Cancelled(p)) return r.Stop();
    item = a.SelValue;
  }
  core::PromptDateRange(p);
  if (Cancelled(p)) return r.Stop();
  r.Put(" ");
  if (item) {
    r.Put(ParamLine("SELECTED ITEM", *item));
    r.Put(" ");
  }
  r.Put(DateRangeLine(p));
  r.Put(" ");
  const Labels& l = m.downtime ? kDowntime : kTimeWorked;
  const std::vector<TotalRow> rows = ReadTotals(p, m, item);
  if (m.family == Family::TaskTypes) {
    WriteBreakdown(r, l, group, rows);
  } else {
    WriteTotals(r, m, l, rows);
  }
  return BodyEnd::Finished;
}

}  // namespace

void InstallActivityLogTotals(core::Program& p) {
  for (const Member& m : kMembers)
    SetBody(p, m.code, [&m](ReportRun& r) { return LogTotals(r, m); });
}

}  // namespace reports
