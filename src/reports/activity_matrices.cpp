// Counts of open and closed orders per month, task type, priority or task
// frequency over a picked range, and the hours logged against them.
//
// The run's project-request clause narrows every query but the closed
// counts of the open/close matrices (80 to 83), which cover work orders and
// project requests alike. A failing query is thrown to the runner (PV163,
// no viewer) instead of leaving totals that look complete.
#include "reports/activity_matrices.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace reports {

namespace {

// --- Shared pieces ---

std::string Left(std::string_view text, int width) {
  return Pad(text, "!" + std::string(width, '@'));
}
std::string Right(std::string_view text, int width) {
  return Pad(text, std::string(width, '@'));
}
std::string Percent(double share, const char* pattern) {
  return vb::Format(vb::Variant(share), pattern);
}

// Codes 70 and 71 read individual log entries: refused while they are not
// recorded.
bool RefusedWithoutLogging(ReportRun& r) {
  if (r.p.Get<core::Settings>().IndLogging) return false;
  r.p.Driver().MsgBox("This report is only applicable when individual auditing has been enabled.",
                      ui::vbOKOnly | ui::vbInformation, "Invalid Configuration");
  return true;
}

// The date range, then the lines every member starts with. False when the
// range was cancelled.
bool AskRangeAndHead(ReportRun& r, const char* heading, const char* dashes) {
  core::PromptDateRange(r.p);
  if (Cancelled(r.p)) return false;
  r.Put("");
  r.Put(DateRangeLine(r.p));
  r.Put(" ");
  r.Put(heading);
  r.Put(dashes);
  return true;
}

// --- Matrices ---

constexpr const char* kDash80 =
    "------------------------------------------------   ------------   ------------   ------------"
    "   ------------";
constexpr const char* kDash81 =
    "--------------------------------------------------   ------------   ------------   "
    "------------   ------------";
constexpr const char* kIncluded = "* Closed and skipped work orders are included.";

enum class By { Month, TaskType, Priority, Frequency };

struct MatrixRow {
  std::string label;
  long opened = 0;
  long closed = 0;
};

// The 83 label of a frequency type and amount joined as "type:amount"; a
// missing part leaves no type ("N/A").
std::string FrequencyLabel(const vb::Variant& type, const vb::Variant& amount) {
  std::string fx;
  if (!type.isNull() && !amount.isNull())
    fx = vb::Trim(core::FieldText(type) + ":" + core::FieldText(amount));
  const size_t colon = fx.find(':');
  const std::string kind = colon == std::string::npos ? fx : fx.substr(0, colon);
  if (kind == "1") return "DAY (" + vb::Left(fx.substr(colon + 1), 10) + ")";
  if (kind == "2") return "FIXED MONTH";
  if (kind == "3") return "YEARLY";
  if (kind == "4") return "METER-BASED";
  if (kind == "5") return "CASCADING";
  if (kind == "6") return "FIXED DAY";
  return "N/A";
}

// The "YYYY/MM" key of a stored "MM/DD/YYYY" date, read as the date
// window reads it; "" when it is no date.
std::string StoredMonth(const vb::Variant& stored) {
  if (stored.isNull()) return "";
  const std::optional<vb::Date> d =
      vb::ParseDate(core::FieldText(stored), vb::DateOrder::MonthFirst);
  return d ? vb::Format(vb::Variant(*d), "yyyy/mm") : "";
}

// Appends one row per group of `table`'s orders whose `dateColumn` lies in
// the picked range, counted as opened or as closed; `narrowed` applies the
// run's project-request clause.
void CountOrders(ReportRun& r, const char* file, const char* table, By by, const char* dateColumn,
                 bool asOpened, bool narrowed, std::vector<MatrixRow>& rows) {
  std::string keys;
  switch (by) {
    case By::Month:
      // Grouped by the stored text, a few hundred days, and made months
      // here: the month key is not computed once per order.
      keys = dateColumn;
      break;
    case By::TaskType:
      keys = "TaskType";
      break;
    case By::Priority:
      keys = "Priority";
      break;
    case By::Frequency:
      keys = "FreqType, FreqAmount";
      break;
  }
  jet::Where w = narrowed ? OrdersWhere(r.p) : jet::Where{};
  AndDateWindow(w, StoredDateOf(dateColumn), PickedWindow(r.p));
  jet::Database db = r.p.OpenData(file);
  jet::Recordset rs = db.OpenRecordset(
      "Select " + keys + ", Count(WONum) from " + table + w.Sql() + " group by " + keys,
      w.Params());
  const int countAt = by == By::Frequency ? 2 : 1;
  for (; !rs.Eof(); rs.MoveNext()) {
    MatrixRow row;
    if (by == By::Frequency) {
      row.label = FrequencyLabel(rs.Value(0), rs.Value(1));
    } else if (by == By::Month) {
      row.label = StoredMonth(rs.Value(0));
    } else {
      row.label = vb::Trim(core::FieldText(rs.Value(0)));
    }
    const long count = static_cast<long>(vb::Val(core::FieldText(rs.Value(countAt))));
    (asOpened ? row.opened : row.closed) = count;
    rows.push_back(std::move(row));
  }
}

// Rows of one label made one (the first keeps the sums), rows without a
// label dropped; then sorted by month as a number or by label as text.
std::vector<MatrixRow> CombineAndSort(const std::vector<MatrixRow>& rows, bool byMonth) {
  std::vector<MatrixRow> out;
  std::map<std::string, size_t> at;
  for (const MatrixRow& row : rows) {
    if (row.label.empty()) continue;
    const auto [it, added] = at.emplace(row.label, out.size());
    if (added) {
      out.push_back(row);
    } else {
      out[it->second].opened += row.opened;
      out[it->second].closed += row.closed;
    }
  }
  if (byMonth) {
    std::stable_sort(out.begin(), out.end(), [](const MatrixRow& a, const MatrixRow& b) {
      return vb::Val(vb::Replace(a.label, "/", "")) < vb::Val(vb::Replace(b.label, "/", ""));
    });
  } else {
    std::stable_sort(out.begin(), out.end(),
                     [](const MatrixRow& a, const MatrixRow& b) { return a.label < b.label; });
  }
  return out;
}

std::string CountColumns(long opened, long closed) {
  return Right(std::to_string(opened), 16) + " " + Right(std::to_string(closed), 14) + " " +
         Right(std::to_string(opened + closed), 14) + " ";
}

struct MatrixMember {
  By by;
  const char* heading;
  const char* dashes;
  int labelWidth;
};

BodyEnd OpenCloseMatrix(ReportRun& r, const MatrixMember& m) {
  if (!AskRangeAndHead(r, m.heading, m.dashes)) return r.Stop();
  std::vector<MatrixRow> rows;
  CountOrders(r, core::kQTasks, "OpenWO", m.by, "WOGenDate", true, true, rows);
  CountOrders(r, core::kQWoc, "WOC", m.by, "CloseDate", false, false, rows);
  long opened = 0, closed = 0;
  for (const MatrixRow& row : CombineAndSort(rows, m.by == By::Month)) {
    opened += row.opened;
    closed += row.closed;
    r.Put(Left(row.label, m.labelWidth) + CountColumns(row.opened, row.closed) +
          Right(Percent(static_cast<double>(row.closed) / (row.opened + row.closed), "0.0%"), 14));
  }
  r.Put(m.dashes);
  const std::string share = opened + closed == 0
                                ? "0.0%"
                                : Percent(static_cast<double>(closed) / (opened + closed), "0.0%");
  r.Put(std::string(m.labelWidth, ' ') + CountColumns(opened, closed) + Right(share, 14));
  r.Put(kIncluded);
  return BodyEnd::Finished;
}

std::string Signed(long n) {
  return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// Per month: every order generated in it (still open or closed since)
// against the orders closed or skipped in it.
BodyEnd CumulativeMatrix(ReportRun& r) {
  if (!AskRangeAndHead(r,
                       "Year/Month                                             # Opened       # "
                       "Closed          Total      Delta +/-",
                       kDash80))
    return r.Stop();
  std::vector<MatrixRow> rows;
  CountOrders(r, core::kQTasks, "OpenWO", By::Month, "WOGenDate", true, true, rows);
  CountOrders(r, core::kQWoc, "WOC", By::Month, "WOGenDate", true, true, rows);
  CountOrders(r, core::kQWoc, "WOC", By::Month, "CloseDate", false, true, rows);
  long opened = 0, closed = 0;
  for (const MatrixRow& row : CombineAndSort(rows, true)) {
    opened += row.opened;
    closed += row.closed;
    r.Put(Left(row.label, 47) + CountColumns(row.opened, row.closed) +
          Right(Signed(row.opened - row.closed), 14));
  }
  r.Put(kDash80);
  const std::string balance = opened + closed == 0 ? "0" : Signed(opened - closed);
  r.Put(std::string(47, ' ') + CountColumns(opened, closed) + Right(balance, 14));
  r.Put(kIncluded);
  return BodyEnd::Finished;
}

// --- Breakdowns ---

constexpr const char* kDash70 =
    "------------------------------------------------------ ----------------  -------------";

struct HoursRow {
  std::string label;
  double worked = 0;
  double downtime = 0;
};

// Hours as the report shows them: two decimals, and sums of those.
double ShownHours(const vb::Variant& minutes) {
  return vb::Val(Hours(vb::Val(core::FieldText(minutes))));
}

// The hours logged in the range against one file's orders, one row per
// label and task type (by priority) or per task type; adds them to that
// file's sums. Answers the number of rows read.
long LogHours(ReportRun& r, bool open, const char* label, std::vector<HoursRow>& rows,
              double& worked, double& downtime) {
  const std::string orders = open ? "OpenWO" : "WOC";
  const std::string log = open ? "Ind_Audit" : "cAudit";
  jet::Where w = OrdersWhere(r.p);
  AndDateWindow(w, LogDateOf(r.p, "A.LogDate"), PickedWindow(r.p));
  const std::string group =
      std::string(label) == "TaskType" ? "Q.TaskType" : "Q.Priority, Q.TaskType";
  jet::Database db = r.p.OpenData(open ? core::kQTasks : core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select Q.") + label + ", Sum(Val(A.CmpMin)), Sum(Val(A.Downtime)) from " +
          orders + " Q left join " + log + " A on Q.WONum = A.WONum" + w.Sql() + " group by " +
          group + " order by Q." + label,
      w.Params());
  long read = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    HoursRow row{vb::Trim(core::FieldText(rs.Value(0))), ShownHours(rs.Value(1)),
                 ShownHours(rs.Value(2))};
    worked += row.worked;
    downtime += row.downtime;
    rows.push_back(std::move(row));
    ++read;
  }
  return read;
}

std::string ShareLine(double open, double closed) {
  const double all = open + closed;
  const std::string openShare = all == 0 ? "0%" : Percent(open / all, "#0%");
  const std::string closedShare = all == 0 ? "0%" : Percent(closed / all, "#0%");
  return openShare + " from Open Work Orders; " + closedShare + " from Closed Work Orders.";
}

BodyEnd Breakdown(ReportRun& r, const char* label, const char* heading) {
  if (RefusedWithoutLogging(r)) return r.Stop();
  if (!AskRangeAndHead(r, heading, kDash70)) return r.Stop();
  std::vector<HoursRow> rows;
  double openWorked = 0, openDown = 0, closedWorked = 0, closedDown = 0;
  long records = LogHours(r, true, label, rows, openWorked, openDown);
  records += LogHours(r, false, label, rows, closedWorked, closedDown);
  // Folded by label in query order: the open orders' labels first.
  std::vector<HoursRow> folded;
  std::map<std::string, size_t> at;
  for (const HoursRow& row : rows) {
    if (row.label.empty()) continue;
    const auto [it, added] = at.emplace(row.label, folded.size());
    if (added) {
      folded.push_back(row);
    } else {
      folded[it->second].worked += row.worked;
      folded[it->second].downtime += row.downtime;
    }
  }
  for (const HoursRow& row : folded)
    r.Put(Left(row.label, 57) + Right(Amount(row.worked), 14) + " " +
          Right(Amount(row.downtime), 14));
  r.Put(kDash70);
  r.Put("Total activity records: " + std::to_string(records));
  r.Put("");
  r.Put("Time worked breakdown: ");
  r.Put(ShareLine(openWorked, closedWorked));
  r.Put("");
  r.Put("Downtime breakdown:");
  r.Put(ShareLine(openDown, closedDown));
  return BodyEnd::Finished;
}

}  // namespace

void InstallActivityMatrices(core::Program& p) {
  static const MatrixMember kMembers[] = {
      {By::Month,
       "Year/Month                                               # Open       # Closed          "
       "Total   Completion %",
       kDash80, 47},
      {By::TaskType,
       "Task Type                                                  # Open       # Closed          "
       "Total   Completion %",
       kDash81, 49},
      {By::Priority,
       "Priority                                                   # Open       # Closed          "
       "Total   Completion %",
       kDash81, 49},
      {By::Frequency,
       "Frequency                                                  # Open       # Closed          "
       "Total   Completion %",
       kDash81, 49},
  };
  for (long code = 80; code <= 83; ++code) {
    const MatrixMember& m = kMembers[code - 80];
    SetBody(p, code, [&m](ReportRun& r) { return OpenCloseMatrix(r, m); });
  }
  SetBody(p, 88, [](ReportRun& r) { return CumulativeMatrix(r); });
  SetBody(p, 70, [](ReportRun& r) {
    return Breakdown(r, "Priority",
                     "Priority                                               Time Worked Hrs.  "
                     "Downtime Hrs.");
  });
  SetBody(p, 71, [](ReportRun& r) {
    return Breakdown(r, "TaskType",
                     "Task Type                                              Time Worked Hrs.  "
                     "Downtime Hrs.");
  });
}

}  // namespace reports
