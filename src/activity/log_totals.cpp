// The log totals and the activity text. Costs: one read of the order's rows
// and one update each, and one read of the users database for the names of
// all the rows' accounts together.
#include "activity/log_totals.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/cross_file.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace activity {

namespace {

// Rebuilds an order's stored minutes, percentage and activity text from its log rows, so a
// repeated run gives the same result instead of adding up. The closed flag picks one set of
// tables, and an IN clause made from that set's data file goes into the statements, so one
// connection can reach either file. The totals come first and the text second, in separate
// updates, so a failed text leaves the new totals written unless the caller rolls back. Exceptions
// in the database work end in p.Err and a false answer.
struct LogTables {
  const char* log;    // the rows
  const char* order;  // the order's own row
  const char* file;
};

// Any nonzero value, 1 or -1 alike, picks the closed set. The values fill LogTables by position
// and its fields share one type, so reordering the fields would swap the names without a compile
// error.
LogTables TablesOf(int closed) {
  if (closed != 0) return {"CAUDIT", "WOC", core::kQWoc};
  return {"IND_AUDIT", "OpenWO", core::kQTasks};
}

// Runs `body`; an error is recorded in Err and answers false.
template <class F>
bool Answer(core::Program& p, F&& body) {
  try {
    return body();
  } catch (...) {
    // The current exception can be fetched only while its handler runs, so it is recorded before
    // the return.
    p.Err.SetFromCurrentException();
    return false;
  }
}

std::string LogTotalsText(const vb::Variant& v) {
  return core::FieldText(v);
}

// Whole minutes of a log row's text: the number it begins with.
long Minutes(const vb::Variant& v) {
  // A text that begins with no number counts as 0 here, while the CDbl in UpdateLogTotals fails on
  // it. BuildAuditTrail called alone can therefore still show such a row.
  return vb::CLng(vb::Variant(vb::Val(LogTotalsText(v))));
}

// The employees' names of the accounts, by the folded account.
std::map<std::string, std::string> EmployeeNames(core::Program& p,
                                                 const std::vector<std::string>& accounts) {
  std::map<std::string, std::string> names;
  // Returns before the users database is opened, and before an IN condition would be built from an
  // empty list.
  if (accounts.empty()) return names;
  jet::Where w;
  w.And("EmpNo in", accounts);
  jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
  jet::Recordset rs = users.OpenRecordset("Select EmpNo, EmpName from EMPS" + w.Sql(), w.Params());
  // emplace keeps the entry already there, so of two numbers that fold alike the first one read
  // wins. BuildAuditTrail folds its lookup key the same way; change both together.
  for (; !rs.Eof(); rs.MoveNext())
    names.emplace(vb::FoldCase(LogTotalsText(rs.Value(0))), vb::Trim(LogTotalsText(rs.Value(1))));
  return names;
}

}  // namespace

std::string AuditTrailEntry(const std::string& person, const std::string& logDate, long workedMin,
                            long downMin, const std::string& entry) {
  const auto n = [](long v) { return std::to_string(v); };
  // 135 worked and 5 down give "(TW: 2H 15M, DT: 0H, 5M)". The date and the entry are trimmed, the
  // person is taken as passed.
  return "[" + person + " - " + vb::Trim(logDate) + " (TW: " + n(workedMin / 60) + "H " +
         n(workedMin % 60) + "M, DT: " + n(downMin / 60) + "H, " + n(downMin % 60) +
         "M)]: " + "\r\n" + vb::Trim(entry) + "\r\n\r\n";
}

bool SyncWOFromLog(core::Program& p, jet::Database& db, const std::string& woNum, int closed) {
  // The two functions called next test this again because they also run alone: MoveTextsIntoRows
  // sets IndLogging to true before it calls BuildAuditTrail, which would otherwise answer false.
  // This early false leaves p.Err untouched.
  if (!p.Get<core::Settings>().IndLogging) return false;
  return UpdateLogTotals(p, db, woNum, closed) && BuildAuditTrail(p, db, woNum, closed);
}

bool UpdateLogTotals(core::Program& p, jet::Database& db, const std::string& woNum, int closed) {
  if (!p.Get<core::Settings>().IndLogging) return false;
  return Answer(p, [&] {
    const LogTables t = TablesOf(closed);
    const std::string in = core::InDataFile(p, db, t.file);
    // Without log rows both stay 0 and the update writes zeros, which clears the totals once the
    // last row is gone.
    double worked = 0, down = 0;
    {
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select CmpMin, Downtime from ") + t.log + in + " where WONum = ?", {woNum});
      // Every row counts, timespan marks included; a text that is no number
      // fails the totals.
      for (; !rs.Eof(); rs.MoveNext()) {
        worked += vb::CDbl(rs.Value(0));
        down += vb::CDbl(rs.Value(1));
      }
    }
    double estimate = 0;
    {
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select EstTime from ") + t.order + in + " where WONum = ?", {woNum});
      // Val turns an empty estimate into 0, which leads to PerComp 0 below instead of an error.
      if (!rs.Eof()) estimate = vb::Val(LogTotalsText(rs.Value(0)));
    }
    // 90 minutes worked on an estimate of 120 give 75, and 150 give 125, as nothing caps the value
    // at 100. The test keeps a zero estimate out of the division.
    const vb::Variant perComp = estimate > 0
                                    ? vb::Variant(vb::CLng(vb::Variant(100.0 * worked / estimate)))
                                    : vb::Variant(int32_t{0});
    db.Execute(
        std::string("Update ") + t.order + in +
            " set CmpMin = ?, Downtime = ?, PerComp = ? where WONum = ?",
        {vb::CStr(vb::Variant(worked)), vb::CStr(vb::Variant(down)), vb::CStr(perComp), woNum});
    return true;
  });
}

bool BuildAuditTrail(core::Program& p, jet::Database& db, const std::string& woNum, int closed) {
  if (!p.Get<core::Settings>().IndLogging) return false;
  return Answer(p, [&] {
    const LogTables t = TablesOf(closed);
    const std::string in = core::InDataFile(p, db, t.file);
    struct Row {
      std::string account, logDate, entry;
      long worked, down;
      // Serves the sorting alone; the text shows logDate as it was stored.
      std::optional<vb::Date> when;
    };
    std::vector<Row> rows;
    std::vector<std::string> accounts;
    {
      jet::Recordset rs = db.OpenRecordset(std::string("Select AccountID, LogDate, CmpMin, "
                                                       "Downtime, AuditTrail from ") +
                                               t.log + in + " where WONum = ?",
                                           {woNum});
      for (; !rs.Eof(); rs.MoveNext()) {
        // The fields are filled in Row's order, not the query's: columns 0, 1, 4, 2, 3, and column
        // 1 again for the parsed date.
        Row r{LogTotalsText(rs.Value(0)), LogTotalsText(rs.Value(1)),
              LogTotalsText(rs.Value(4)), Minutes(rs.Value(2)),
              Minutes(rs.Value(3)),       core::ColumnDate(LogTotalsText(rs.Value(1)))};
        // Must come before the move below, which may leave the row's strings empty.
        accounts.push_back(r.account);
        rows.push_back(std::move(r));
      }
    }
    // Newest first; rows without a readable date last, as they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      // Two undated rows compare as equal both ways, which the sort requires and which lets it
      // keep their order. It also keeps an empty date from being dereferenced in the next line.
      if (!a.when || !b.when) return a.when.has_value() && !b.when.has_value();
      return *a.when > *b.when;
    });
    // unique drops adjacent duplicates only, so the accounts have to be sorted first.
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    const std::map<std::string, std::string> names = EmployeeNames(p, accounts);
    std::string text;
    for (const Row& r : rows) {
      auto it = names.find(vb::FoldCase(r.account));
      // An employee with a blank name is treated like an unknown one: account "1042" shows as
      // "1042**".
      const std::string person =
          it != names.end() && !it->second.empty() ? it->second : vb::Trim(r.account) + "**";
      text += AuditTrailEntry(person, r.logDate, r.worked, r.down, r.entry);
    }
    // An order without rows gets an empty text, so an old one does not linger.
    db.Execute(std::string("Update ") + t.order + in + " set AuditTrail = ? where WONum = ?",
               {text, woNum});
    return true;
  });
}

bool HasLogEntries(core::Program& p, jet::Database& db, const std::string& woNum, int closed) {
  return Answer(p, [&] {
    const LogTables t = TablesOf(closed);
    jet::Recordset rs = db.OpenRecordset(std::string("Select Count(*) from ") + t.log +
                                             core::InDataFile(p, db, t.file) + " where WONum = ?",
                                         {woNum});
    // A count query returns a row even when nothing matches, so the number decides and not the
    // presence of a row.
    return !rs.Eof() && vb::CLng(rs.Value(0)) > 0;
  });
}

}  // namespace activity
