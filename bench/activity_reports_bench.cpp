// The activity report bodies on the large demo site, each case beside its
// baseline in the same run; the baselines run the same queries in plain
// SQLite with "YYYYMMDD" and "YYYY/MM" keys made with substr:
// - BM_OpenCloseMatrixMonth: the open/close matrix by month over the whole
//   history (two grouped counts). Target: at most 1.5x.
// - BM_TaskTypeBreakdown: the task type breakdown over one year (two
//   outer joins of orders and log). Target: at most 2x.
// - BM_CurDowntimeByMonth: the activity-log downtime by month over one year
//   (one union over both files). Target: at most 2x.
// - BM_ActivityByUser: the activity history by user over one month (two
//   joins of log and orders, and the accounts' names). Target: at most 2x
//   the two joins plus one name read per account.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>

#include "core/frmDateRange.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"
#include "reports/run.h"
#include "ui/headless_driver.h"

namespace {

// One program on the large demo site that every case here shares, the measured ones through Run
// and the baselines through the file paths it keeps.
struct ActivitySite {
  ActivitySite() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = (bench::LargeSite() / "data").string();
    // Matches the dates that the cases pass, such as "12/31/2025", and the order in which DayKey
    // and MonthKey cut the stored text.
    p.MonthFirst = true;
    p.Get<core::Settings>().IndLogging = true;
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    // Answers the date range window without a person: it fills the pickers and closes the form.
    // The dates are read from the members when the window opens, so Run must set them before it
    // starts a body.
    driver.OnModal<frmDateRange>([this](frmDateRange& w) {
      core::Pickers& a = program->Get<core::Pickers>();
      a.SelOK = "x";
      a.SelFromDate = from;
      a.SelToDate = to;
      ui::Unload(w);
    });
    qtasks = (bench::LargeSite() / "data" / core::kQTasks).string();
    qwoc = (bench::LargeSite() / "data" / core::kQWoc).string();
    // The accounts live in the user database folder, not beside the two data files.
    users = core::JoinPath(p.Paths.UserDbFolder, core::kUserDb);
  }
  // This body runs before the members are destroyed, so the cached databases are closed while the
  // program still exists.
  ~ActivitySite() { jet::CloseAllCached(); }
  core::Program& p() { return *program; }

  // Runs one report body as the runner does; answers its number of lines.
  long Run(long code, const std::string& fromDate, const std::string& toDate) {
    // Set first, because the date range handler reads them while the body runs.
    from = fromDate;
    to = toDate;
    frmRepDisplay& viewer = p().Form<frmRepDisplay>();
    // The viewer form is reused between runs, so without this the answer would add up the lines of
    // earlier reports.
    viewer.List1.Clear();
    reports::ReportRun run(p(), code, viewer, {});
    (*p().Get<reports::ReportBodies>().Of(code))(run);
    return viewer.List1.ListCount();
  }

  // Declared before the program, so it is destroyed after it; the program is built on this driver.
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string from, to;
  std::string qtasks, qwoc, users;
};

// Built on the first call and kept until the process ends. The cases call it before their loops,
// so the setup is never timed.
ActivitySite& TheSite() {
  static ActivitySite site;
  return site;
}

using bench::Raw;

// SQL for a day key that sorts as text in date order: '03/31/2025' gives '2025' || '03' || '31',
// that is '20250331'. A NULL date gives a NULL key, which no BETWEEN accepts. The column name goes
// into the SQL as it is.
std::string DayKey(const std::string& column) {
  return "(substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2))";
}
// SQL for a month key: '03/31/2025' gives '2025/03', so grouping by it puts the days of one month
// together.
std::string MonthKey(const std::string& column) {
  return "(substr(" + column + ", 7, 4) || '/' || substr(" + column + ", 1, 2))";
}

// Runs a statement for the days from ?1 to ?2, both included, given as "YYYYMMDD". SQLITE_STATIC
// makes SQLite keep the pointers without a copy, so the texts must outlive the run; the callers
// pass literals. The statement must be reset on entry, since SQLite refuses to bind one that is
// still being stepped.
long RunBound(sqlite3_stmt* st, const char* from, const char* to) {
  sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
  return bench::Drain(st);
}

void BM_OpenCloseMatrixMonth(benchmark::State& state) {
  ActivitySite& s = TheSite();
  long lines = 0;
  // The range is wide so that the dates cut nothing off; the baseline binds the same days as
  // 20000101 and 20301231.
  for (auto _ : state) lines = s.Run(80, "01/01/2000", "12/31/2030");
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OpenCloseMatrixMonth)->Unit(benchmark::kMillisecond);

void BM_OpenCloseMatrixMonth_Baseline(benchmark::State& state) {
  ActivitySite& s = TheSite();
  // Connections and statements are made once, before the loop, so the baseline times only the
  // binding and reading of rows.
  Raw open(s.qtasks), closed(s.qwoc);
  sqlite3_stmt* a =
      open.Prepare("SELECT " + MonthKey("WOGenDate") + " AS k, count(WONum) FROM OpenWO WHERE " +
                   DayKey("WOGenDate") + " BETWEEN ?1 AND ?2 GROUP BY k");
  // Closed orders are counted by the month they were closed, the open ones above by the month they
  // were generated.
  sqlite3_stmt* b =
      closed.Prepare("SELECT " + MonthKey("CloseDate") + " AS k, count(WONum) FROM WOC WHERE " +
                     DayKey("CloseDate") + " BETWEEN ?1 AND ?2 GROUP BY k");
  long rows = 0;
  for (auto _ : state)
    rows = RunBound(a, "20000101", "20301231") + RunBound(b, "20000101", "20301231");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenCloseMatrixMonth_Baseline)->Unit(benchmark::kMillisecond);

void BM_TaskTypeBreakdown(benchmark::State& state) {
  ActivitySite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(71, "01/01/2025", "12/31/2025");
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TaskTypeBreakdown)->Unit(benchmark::kMillisecond);

void BM_TaskTypeBreakdown_Baseline(benchmark::State& state) {
  ActivitySite& s = TheSite();
  Raw open(s.qtasks), closed(s.qwoc);
  // Builds the same query for either file. Dividing by 60.0 turns minutes into hours without
  // integer division, so 90 gives 1.5. An order with no log row has a NULL LogDate, so the WHERE
  // leaves it out in spite of the LEFT JOIN.
  auto query = [](const char* orders, const char* log) {
    return std::string("SELECT Q.TaskType, sum(A.CmpMin) / 60.0, sum(A.Downtime) / 60.0 FROM ") +
           orders + " Q LEFT JOIN " + log + " A ON Q.WONum = A.WONum WHERE " + DayKey("A.LogDate") +
           " BETWEEN ?1 AND ?2 GROUP BY Q.TaskType ORDER BY Q.TaskType";
  };
  sqlite3_stmt* a = open.Prepare(query("OpenWO", "Ind_Audit"));
  sqlite3_stmt* b = closed.Prepare(query("WOC", "cAudit"));
  long rows = 0;
  for (auto _ : state)
    rows = RunBound(a, "20250101", "20251231") + RunBound(b, "20250101", "20251231");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TaskTypeBreakdown_Baseline)->Unit(benchmark::kMillisecond);

void BM_CurDowntimeByMonth(benchmark::State& state) {
  ActivitySite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(89, "01/01/2025", "12/31/2025");
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CurDowntimeByMonth)->Unit(benchmark::kMillisecond);

void BM_CurDowntimeByMonth_Baseline(benchmark::State& state) {
  ActivitySite& s = TheSite();
  Raw closed(s.qwoc);
  // The union reads both files in one statement, so the open orders' file is attached as q before
  // the Prepare that names q.Ind_Audit and q.OpenWO.
  sqlite3_exec(closed.db, ("ATTACH DATABASE '" + s.qtasks + "' AS q").c_str(), nullptr, nullptr,
               nullptr);
  // UNION ALL keeps equal rows: two log entries with the same date and downtime both count, where
  // UNION would merge them. Only the closed half is filtered by CloseType. ?1 and ?2 appear in
  // both halves but are bound once. 90 minutes come out as '1.50', newest month first.
  sqlite3_stmt* st = closed.Prepare(
      "SELECT " + MonthKey("LogDate") + " AS k, printf('%.2f', sum(Minutes) / 60.0) FROM (" +
      "SELECT C.LogDate, C.Downtime AS Minutes FROM cAudit C LEFT JOIN WOC W ON C.WONum = "
      "W.WONum WHERE W.CloseType = '0' AND " +
      DayKey("C.LogDate") +
      " BETWEEN ?1 AND ?2 UNION ALL SELECT I.LogDate, I.Downtime FROM q.Ind_Audit I LEFT JOIN "
      "q.OpenWO O ON I.WONum = O.WONum WHERE " +
      DayKey("I.LogDate") + " BETWEEN ?1 AND ?2) GROUP BY k ORDER BY k DESC");
  long rows = 0;
  for (auto _ : state) rows = RunBound(st, "20250101", "20251231");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CurDowntimeByMonth_Baseline)->Unit(benchmark::kMillisecond);

void BM_ActivityByUser(benchmark::State& state) {
  ActivitySite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(85, "03/01/2025", "03/31/2025");
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ActivityByUser)->Unit(benchmark::kMillisecond);

void BM_ActivityByUser_Baseline(benchmark::State& state) {
  ActivitySite& s = TheSite();
  Raw open(s.qtasks), closed(s.qwoc), users(s.users);
  auto query = [](const char* log, const char* orders) {
    return std::string(
               "SELECT w.WONum, w.AccountID, w.CmpMin, w.Downtime, w.AuditTrail, t.TaskDesc, "
               "t.RoutItem FROM ") +
           log + " w INNER JOIN " + orders + " t ON w.WONum = t.WONum WHERE " +
           DayKey("w.LogDate") + " BETWEEN ?1 AND ?2";
  };
  sqlite3_stmt* a = open.Prepare(query("Ind_Audit", "OpenWO"));
  sqlite3_stmt* b = closed.Prepare(query("cAudit", "WOC"));
  // Run once per distinct account rather than once per log row.
  sqlite3_stmt* name = users.Prepare("SELECT EmpName FROM EMPS WHERE EmpNo = ?1");
  long rows = 0;
  for (auto _ : state) {
    // Made anew in each pass, so every pass pays for its own name reads.
    std::set<std::string> accounts;
    // Cleared per pass, so the counter shows the rows of one pass and not a running total.
    rows = 0;
    for (sqlite3_stmt* st : {a, b}) {
      sqlite3_bind_text(st, 1, "20250301", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "20250331", -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
        // Column 1 is AccountID. SQLite answers a null pointer for NULL, which is stored as an
        // empty account; the set copies the text before the next step makes the pointer invalid.
        const auto* account = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        accounts.insert(account ? account : "");
        // Fetches the seven selected columns as text, so the baseline also pays for reading the
        // values and not just for stepping.
        for (int c = 0; c < 7; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
      }
      // Needed before the next pass can bind this statement again.
      sqlite3_reset(st);
    }
    for (const std::string& account : accounts) {
      sqlite3_bind_text(name, 1, account.c_str(), -1, SQLITE_TRANSIENT);
      bench::Drain(name);
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ActivityByUser_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
