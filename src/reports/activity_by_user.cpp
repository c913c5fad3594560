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
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/failure.h"
#include "core/item_descriptions.h"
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
#include "vb/text_list.h"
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

// The entries of the window, held compactly and by account: over a whole
// history they are hundreds of thousands. Each entry's fields stand packed
// in one text; its number in the order read puts the entries of accounts
// that bear one name back in that order. An account's entries are let go
// as soon as its lines are written, so that the entries and the report's
// lines are not held whole at one time.
struct AccountEntries {
  vb::TextList fields;  // WONum, TaskDesc, RoutItem, CmpMin, Downtime, AuditTrail
  std::vector<uint32_t> read;
  std::vector<bool> open;
};

struct Entries {
  std::vector<AccountEntries> byAccount;
  std::vector<std::string> accounts;  // in capitals
  std::unordered_map<std::string, size_t> accountNumbers;
  uint32_t count = 0;

  AccountEntries& Of(const std::string& account) {
    const auto [at, added] = accountNumbers.emplace(vb::UCase(account), accounts.size());
    if (added) {
      accounts.push_back(at->first);
      byAccount.emplace_back();
    }
    return byAccount[at->second];
  }
};

// Fields packed one after another, each after its length.
void PackField(std::string& packed, std::string_view field) {
  size_t n = field.size();
  do {
    packed += static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
    n >>= 7;
  } while (n > 0);
  packed += field;
}

std::string_view UnpackField(std::string_view& packed) {
  size_t n = 0;
  for (int shift = 0; !packed.empty(); shift += 7) {
    const auto byte = static_cast<unsigned char>(packed.front());
    packed.remove_prefix(1);
    n |= static_cast<size_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  const std::string_view field = packed.substr(0, n);
  packed.remove_prefix(field.size());
  return field;
}

// The entries of one file's log in the window, creation records left out.
void ReadEntries(ReportRun& r, bool open, const DateWindow& window, Entries& entries) {
  jet::Where w = OrdersWhere(r.p);
  AndDateWindow(w, LogDateOf(r.p, "w.LogDate"), window);
  jet::Database db = r.p.OpenData(open ? core::kQTasks : core::kQWoc);
  std::string packed;
  // Read in one pass without holding the rows: the whole history's log is
  // hundreds of megabytes.
  db.ForEachRow(
      std::string("Select w.WONum, w.AccountID, w.CmpMin, w.Downtime, w.AuditTrail, t.TaskDesc, "
                  "t.RoutItem from ") +
          (open ? "Ind_Audit w inner join OpenWO t" : "cAudit w inner join WOC t") +
          " on w.WONum = t.WONum" + w.Sql(),
      w.Params(), [&](const jet::RowView& row) {
        const std::string trail = Text(row.Value(4));
        if (vb::UCase(trail) == "CREATION RECORD") return;
        packed.clear();
        for (int field : {0, 5, 6, 2, 3}) PackField(packed, Text(row.Value(field)));
        PackField(packed, trail);
        AccountEntries& of = entries.Of(core::FieldText(row.Value(1)));
        of.fields.push_back(packed);
        of.read.push_back(entries.count++);
        of.open.push_back(open);
      });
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
  Entries entries;
  if (r.code == 84 || PickedWindow(p)) {
    if (r.code == 85) window = *PickedWindow(p);
    ReadEntries(r, true, window, entries);
    ReadEntries(r, false, window, entries);
  }
  const std::map<std::string, std::string> names =
      NamesOf(p, std::set<std::string>(entries.accounts.begin(), entries.accounts.end()));
  std::vector<std::string> nameOf(entries.accounts.size());
  for (size_t k = 0; k < nameOf.size(); ++k) {
    const auto it = names.find(entries.accounts[k]);
    if (it != names.end()) nameOf[k] = it->second;
  }
  // Under their users' names, each name's entries in the order read.
  std::vector<size_t> byName(nameOf.size());
  for (size_t k = 0; k < byName.size(); ++k) byName[k] = k;
  std::stable_sort(byName.begin(), byName.end(),
                   [&](size_t x, size_t y) { return nameOf[x] < nameOf[y]; });
  std::string previous;
  int counter = 0;
  for (size_t first = 0; first < byName.size();) {
    const std::string& name = nameOf[byName[first]];
    size_t end = first + 1;
    while (end < byName.size() && nameOf[byName[end]] == name) ++end;
    std::vector<size_t> next(end - first, 0);  // each account's next entry
    for (;;) {
      // The account of this name whose next entry was read first.
      size_t pick = SIZE_MAX;
      uint32_t earliest = UINT32_MAX;
      for (size_t k = first; k < end; ++k) {
        const AccountEntries& of = entries.byAccount[byName[k]];
        if (next[k - first] < of.read.size() && of.read[next[k - first]] < earliest) {
          earliest = of.read[next[k - first]];
          pick = k;
        }
      }
      if (pick == SIZE_MAX) break;
      const AccountEntries& of = entries.byAccount[byName[pick]];
      const size_t i = next[pick - first]++;
      if (vb::Trim(name) != vb::Trim(previous)) {
        counter = 0;
        r.Put(name + ":");
        r.Put(std::string(75, '-'));
      }
      ++counter;
      std::string_view fields = of.fields[i];
      const std::string_view woNum = UnpackField(fields);
      const std::string_view taskDesc = UnpackField(fields);
      const std::string_view routItem = UnpackField(fields);
      const std::string cmpMin(UnpackField(fields));
      const std::string downtime(UnpackField(fields));
      const std::string_view trail = UnpackField(fields);
      r.Put(std::to_string(counter) + ". WORK ORDER #" + std::string(woNum) + " (" +
            (of.open[i] ? "OPEN" : "CLOSED") + ") - " + std::string(taskDesc));
      r.Put(std::string(routItem) + " [TW: " + PluralHoursAndMinutes(Minutes(cmpMin)) +
            ", DT: " + PluralHoursAndMinutes(Minutes(downtime)) + "]");
      r.Put(std::string(trail));
      r.Put("");
      previous = name;
    }
    for (size_t k = first; k < end; ++k) entries.byAccount[byName[k]] = AccountEntries();
    first = end;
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
                      core::ItemDescriptions& equipment, long& count, long& minutes) {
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
    const long n = Minutes(Text(rs.Value(2)));
    minutes += n;
    r.Put("Work Order #" + Text(rs.Value(0)));
    r.Put("  Description: " + Text(rs.Value(4)));
    r.Put("  Item: " + item + " - " + equipment.Equipment(item));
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
    core::ItemDescriptions equipment(p);
    WriteUserEntries(r, true, account, *window, equipment, count, minutes);
    WriteUserEntries(r, false, account, *window, equipment, count, minutes);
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
