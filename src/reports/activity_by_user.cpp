// The activity-log entries that users made over a span of days: every
// user's entries under their names (84 and 85), or one user's entries with
// the status of each order, the notes wrapped and the totals (101).
//
// Entry dates are read by the report date helper in both stored stamp
// forms, for the window and for 101's newest-first order. Each account's
// name is read once per run, in one pass over the user database, so an
// unreadable user database reports once. A failing query is thrown to the
// runner (PV163, no viewer).
#include "reports/activity_by_user.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

std::string Text(const vb::Variant& v) {
  return vb::Trim(core::FieldText(v));
}

// Whole minutes of a stored minute text, read as Val reads it.
long Minutes(const std::string& text) {
  return static_cast<long>(vb::Val(text));
}

// --- Activity history by user (84, 85) ---

struct Entry {
  std::string account;
  std::string name;
  std::string woNum, taskDesc, cmpMin, downtime, state, auditTrail, routItem;
};

// The entries of one file's log in the window, creation records left out.
void ReadEntries(ReportRun& r, bool open, const DateWindow& window, std::vector<Entry>& entries) {
  jet::Where w = OrdersWhere(r.p);
  AndDateWindow(w, LogDateOf(r.p, "w.LogDate"), window);
  jet::Database db = r.p.OpenData(open ? core::kQTasks : core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select w.WONum, w.AccountID, w.CmpMin, w.Downtime, w.AuditTrail, t.TaskDesc, "
                  "t.RoutItem from ") +
          (open ? "Ind_Audit w inner join OpenWO t" : "cAudit w inner join WOC t") +
          " on w.WONum = t.WONum" + w.Sql(),
      w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string trail = Text(rs.Value(4));
    if (vb::UCase(trail) == "CREATION RECORD") continue;
    Entry e;
    e.account = core::FieldText(rs.Value(1));
    e.woNum = Text(rs.Value(0));
    e.cmpMin = Text(rs.Value(2));
    e.downtime = Text(rs.Value(3));
    e.state = open ? "OPEN" : "CLOSED";
    e.auditTrail = trail;
    e.taskDesc = Text(rs.Value(5));
    e.routItem = Text(rs.Value(6));
    entries.push_back(std::move(e));
  }
}

// The names of the accounts (by account in capitals; a missing name is
// ""), read in one section under the retry convention.
std::map<std::string, std::string> NamesOf(core::Program& p,
                                           const std::set<std::string>& accounts) {
  static constexpr core::Failure kFail{"PV344", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  constexpr size_t kBatch = 500;
  std::map<std::string, std::string> names;
  if (accounts.empty()) return names;
  const std::vector<std::string> all(accounts.begin(), accounts.end());
  core::Retry(p, kFail, [&] {
    names.clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    for (size_t at = 0; at < all.size(); at += kBatch) {
      const std::vector<std::string> batch(all.begin() + at,
                                           all.begin() + std::min(all.size(), at + kBatch));
      jet::Where w;
      w.And("EmpNo in", batch);
      jet::Recordset rs = db.OpenRecordset("Select EmpNo, EmpName from EMPS" + w.Sql(), w.Params());
      for (; !rs.Eof(); rs.MoveNext())
        names.emplace(vb::UCase(core::FieldText(rs.Value(0))), Text(rs.Value(1)));
    }
  });
  return names;
}

// Hours and minutes with the plural words whatever the numbers.
std::string PluralHoursAndMinutes(long minutes) {
  return std::to_string(minutes / 60) + " HOURS " + std::to_string(minutes % 60) + " MINUTES";
}

BodyEnd ActivityHistoryByUser(ReportRun& r) {
  core::Program& p = r.p;
  if (!p.Get<core::Settings>().IndLogging) {
    p.Driver().MsgBox("This report is only applicable when individual auditing has been enabled.",
                      ui::vbOKOnly | ui::vbInformation, "Invalid Configuration");
    return r.Stop();
  }
  p.Get<RunState>().RepWrapLines = true;
  core::Pickers& a = p.Get<core::Pickers>();
  DateWindow window;
  if (r.code == 84) {
    // Yesterday and today, compared as days.
    const vb::Date now = vb::Now();
    window = DateWindow{vb::Date{now.serial - 1}, now};
    a.SelFromDate = vb::CStr(vb::Variant(window.from));
    a.SelToDate = vb::CStr(vb::Variant(window.to));
  } else {
    core::PromptDateRange(p);
    if (Cancelled(p)) return r.Stop();
  }
  r.Put("");
  r.Put(DateRangeLine(p));
  r.Put(" ");
  std::vector<Entry> entries;
  if (r.code == 84 || PickedWindow(p)) {
    if (r.code == 85) window = *PickedWindow(p);
    ReadEntries(r, true, window, entries);
    ReadEntries(r, false, window, entries);
  }
  std::set<std::string> accounts;
  for (const Entry& e : entries) accounts.insert(vb::UCase(e.account));
  const std::map<std::string, std::string> names = NamesOf(p, accounts);
  for (Entry& e : entries) {
    const auto it = names.find(vb::UCase(e.account));
    if (it != names.end()) e.name = it->second;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& x, const Entry& y) { return x.name < y.name; });
  std::string previous;
  int counter = 0;
  for (const Entry& e : entries) {
    if (vb::Trim(e.name) != vb::Trim(previous)) {
      counter = 0;
      r.Put(e.name + ":");
      r.Put(std::string(75, '-'));
    }
    ++counter;
    r.Put(std::to_string(counter) + ". WORK ORDER #" + e.woNum + " (" + e.state + ") - " +
          e.taskDesc);
    r.Put(e.routItem + " [TW: " + PluralHoursAndMinutes(Minutes(e.cmpMin)) +
          ", DT: " + PluralHoursAndMinutes(Minutes(e.downtime)) + "]");
    r.Put(e.auditTrail);
    r.Put("");
    previous = e.name;
  }
  return BodyEnd::Finished;
}

// --- User activity (101) ---

// The notes as lines: a carriage return ends a line (and is not shown);
// past 70 characters the next blank ends it, the blank kept.
std::vector<std::string> WrapNotes(const std::string& notes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (char c : notes) {
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    const bool longer = line.size() > 70;
    line += c;
    open = true;
    if (c == ' ' && longer) {
      lines.push_back(line);
      line.clear();
      open = false;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// One file's entries of the account in the window, newest first, written
// as entries; adds to the count and the minute sum.
void WriteUserEntries(ReportRun& r, bool open, const std::string& account, const DateWindow& window,
                      std::map<std::string, std::string>& equipDescs, long& count, long& minutes) {
  const std::string log = open ? "Ind_Audit" : "cAudit";
  const std::string orders = open ? "OpenWO" : "WOC";
  const std::string logDate = LogDateOf(r.p, log + ".LogDate");
  jet::Where w;
  w.And(log + ".AccountID = ?", account);
  w.And(orders + ".WONum = " + log + ".WONum");
  AndDateWindow(w, logDate, window);
  jet::Database db = r.p.OpenData(open ? core::kQTasks : core::kQWoc);
  jet::Recordset rs =
      db.OpenRecordset("Select " + log + ".WONum, " + log + ".LogDate, " + log + ".CmpMin, " + log +
                           ".AuditTrail, " + orders + ".TaskDesc, " + orders + ".RoutItem" +
                           (open ? std::string(", ''") : ", WOC.CloseType") + " from " + log +
                           ", " + orders + w.Sql() + " order by " + logDate + " desc",
                       w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string item = Text(rs.Value(5));
    auto desc = equipDescs.find(item);
    if (desc == equipDescs.end())
      desc = equipDescs.emplace(item, core::GetEquipDesc(r.p, item)).first;
    const long n = Minutes(Text(rs.Value(2)));
    minutes += n;
    r.Put("Work Order #" + Text(rs.Value(0)));
    r.Put("  Description: " + Text(rs.Value(4)));
    r.Put("  Item: " + item + " - " + desc->second);
    r.Put("  Date/Time logged: " + Text(rs.Value(1)));
    r.Put("  Time Worked: " + HoursAndMinutes(n));
    if (open) {
      r.Put("  WO Status  : OPEN");
    } else {
      const double type = vb::Val("0" + Text(rs.Value(6)));
      if (type == 0) r.Put("  WO Status  : CLOSED");
      if (type == 1) r.Put("  WO Status  : SKIPPED");
    }
    r.Put("  Log Notes  :");
    for (const std::string& line : WrapNotes(Text(rs.Value(3)))) r.Put("     " + line);
    r.Put("");
    ++count;
  }
}

BodyEnd UserActivity(ReportRun& r) {
  core::Program& p = r.p;
  core::PromptUser(p);
  if (Cancelled(p)) return r.Stop();
  core::PromptDateRange(p);
  if (Cancelled(p)) return r.Stop();
  const core::Pickers& a = p.Get<core::Pickers>();
  const std::string account = core::GetEmpNo(p, a.SelValue);
  r.Put("");
  r.Put(ParamLine("USER", a.SelValue));
  r.Put(DateRangeLine(p));
  r.Put("");
  long count = 0, minutes = 0;
  const std::optional<DateWindow> window = PickedWindow(p);
  // A name without an employee number has no entries of its own.
  if (!account.empty() && window) {
    std::map<std::string, std::string> equipDescs;
    WriteUserEntries(r, true, account, *window, equipDescs, count, minutes);
    WriteUserEntries(r, false, account, *window, equipDescs, count, minutes);
  }
  r.Put("Total Events: " + std::to_string(count));
  r.Put("Total Time Worked: " + HoursAndMinutes(minutes));
  return BodyEnd::Finished;
}

}  // namespace

void InstallActivityByUser(core::Program& p) {
  SetBody(p, 84, [](ReportRun& r) { return ActivityHistoryByUser(r); });
  SetBody(p, 85, [](ReportRun& r) { return ActivityHistoryByUser(r); });
  SetBody(p, 101, [](ReportRun& r) { return UserActivity(r); });
}

}  // namespace reports
