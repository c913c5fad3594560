// The approval queue on the large demo site (5,249 waiting requests), each
// against plain SQLite doing the same work:
//   BM_LoadApprovalQueue           the window's list filled
//   BM_LoadApprovalQueue_Baseline  WONum and TaskDesc of the waiting rows, in order
//   BM_ApplyAutoApproval           rule "1111" (notices off) on a fresh copy
//   BM_ApplyAutoApproval_Baseline  the same writes with prepared statements,
//                                  one transaction per request
//   BM_ApplyAutoApproval_Nothing   a rule that releases nothing: one read
// Targets: each at most three times its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "approvals/auto_approve.h"
#include "approvals/frmApprovals.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"

namespace {

// Each program benchmark is paired with hand-written SQLite statements on the same data. The
// program side shares one headless instance, so its DataFolder is state that passes from one
// benchmark to the next, and each sets it before its timed work. Runs that release requests work
// on a data copy per pass, made outside the timed part, while loading the list reads the large
// site itself.
struct Program {
  Program() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    InstallAll(*program);
    core::LoadSettings(*program);
    core::Settings& s = program->Get<core::Settings>();
    // Set after LoadSettings, so the loaded values can't replace these two.
    s.NotifyAssign = false;
    s.IndLogging = true;
  }
  core::Program& p() { return *program; }
  // Declared before program because the program keeps a pointer to it: members are destroyed in
  // reverse order, so the driver outlives its user.
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

Program& TheProgram() {
  // Built on the first call, which each caller makes before its timing loop, so setup is never
  // measured.
  static Program program;
  return program;
}

// Clears the table first, so exactly one rule is left, with appType bound as a parameter. The
// assignee, cost and quantity values are the ones the baseline's UPDATE writes.
void SetRule(const std::filesystem::path& qtasks, const std::string& appType) {
  jet::Database db(qtasks.string());
  db.Execute("Delete from AutoApprove");
  db.Execute(
      "Insert into AutoApprove (AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, aaStaffQty, "
      "aaIHTax, aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, aaTaxMisc) values (?, "
      "'0', '', 'BENCH', 'NONE', '1', '0', '', '', '', '', '0', '0')",
      {appType});
}

void BM_LoadApprovalQueue(benchmark::State& state) {
  Program& b = TheProgram();
  // Needed on each run, since the auto-approval benchmarks leave the shared program pointing at
  // their own copies.
  b.p().DataFolder = (bench::LargeSite() / "data").string();
  frmApprovals& w = b.p().Form<frmApprovals>();
  for (auto _ : state) {
    w.LoadApprovalQueue();
    benchmark::DoNotOptimize(w.List1.ListCount());
  }
  state.counters["rows"] = w.List1.ListCount();
}
BENCHMARK(BM_LoadApprovalQueue)->Unit(benchmark::kMillisecond);

void BM_LoadApprovalQueue_Baseline(benchmark::State& state) {
  const std::string file = (bench::LargeSite() / "data" / "QTASKS.MDB").string();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT WONum, TaskDesc FROM OpenWO WHERE ReqApproval = '1' ORDER BY WONum",
                     -1, &st, nullptr);
  long rows = 0;
  // Assigned rather than summed, so the counter shows the rows of one pass.
  for (auto _ : state) rows = bench::Drain(st);
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_LoadApprovalQueue_Baseline)->Unit(benchmark::kMillisecond);

void BM_ApplyAutoApproval(benchmark::State& state) {
  Program& b = TheProgram();
  for (auto _ : state) {
    // A pass uses up its waiting requests, so each needs a new copy, prepared with the clock
    // stopped.
    state.PauseTiming();
    {
      bench::DataCopy copy;
      SetRule(copy.dir() / core::kQTasks, "1111");
      b.p().DataFolder = copy.dir().string();
      jet::CloseAllCached();
      state.ResumeTiming();
      approvals::ApplyAutoApproval(b.p());
      // Stops the clock before the block ends, which keeps the copy's destructor out of the
      // measurement.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
// The count is fixed because the library would otherwise choose it from timed work alone, and the
// untimed copying could multiply.
BENCHMARK(BM_ApplyAutoApproval)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ApplyAutoApproval_Baseline(benchmark::State& state) {
  const core::Settings& s = TheProgram().p().Get<core::Settings>();
  const std::string names[4] = {s.PriorityName1, s.PriorityName2, s.PriorityName3,
                                s.PriorityName4};
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::DataCopy copy;
      const std::string file = (copy.dir() / core::kQTasks).string();
      state.ResumeTiming();
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      sqlite3_stmt *read = nullptr, *update = nullptr, *log = nullptr, *begin = nullptr,
                   *commit = nullptr;
      // A NULL ReqBy is left out too, as comparing NULL with <> is not true in SQL.
      sqlite3_prepare_v2(db,
                         "SELECT WONum, Priority FROM OpenWO WHERE ReqApproval = '1' AND ReqBy "
                         "<> 'SYSTEM'",
                         -1, &read, nullptr);
      sqlite3_prepare_v2(db,
                         "UPDATE OpenWO SET Resp = '0', Class = '', AssignTo = 'BENCH', IHCostC "
                         "= 'NONE', StaffQty = '1', IHTax = '0', Contractor = '', RateHR = '', "
                         "ConCostC = '', ConTax = '', TaxOpt = '0', AuditTrail = ?, ReqApproval "
                         "= '0' WHERE WONum = ? AND ReqApproval = '1'",
                         -1, &update, nullptr);
      sqlite3_prepare_v2(db,
                         "INSERT INTO Ind_Audit (WONum, AccountID, LogDate, AuditTrail, CmpMin, "
                         "Downtime, TimeMark, TimeSpan) VALUES (?, 'SYSTEM', '01/01/2026 "
                         "12:00:00 am', 'AUTOMATICALLY APPROVED', '0', '0', '', '')",
                         -1, &log, nullptr);
      sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
      sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
      // Numbers are collected before any write, so the UPDATE never changes rows the SELECT is
      // still stepping through.
      std::vector<std::string> numbers;
      while (sqlite3_step(read) == SQLITE_ROW) {
        const char* prio = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
        const std::string pr = prio ? prio : "";
        for (const std::string& n : names) {
          if (pr == n) {
            numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
            // Without the break, a priority equal to two configured names would list its request
            // twice.
            break;
          }
        }
      }
      const std::string note = "(This item was automatically approved on 01/01/2026 12:00:00)";
      for (const std::string& n : numbers) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(update, 1, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, n.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(update);
        sqlite3_reset(update);
        // The UPDATE matches only requests still waiting. If a number were listed twice, the
        // second UPDATE would change 0 rows and add no second log row.
        if (sqlite3_changes(db) > 0) {
          sqlite3_bind_text(log, 1, n.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_step(log);
          sqlite3_reset(log);
        }
        sqlite3_step(commit);
        sqlite3_reset(commit);
      }
      // Statements go first, because sqlite3_close refuses with SQLITE_BUSY while any remain.
      for (sqlite3_stmt* st : {read, update, log, begin, commit}) sqlite3_finalize(st);
      sqlite3_close(db);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ApplyAutoApproval_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ApplyAutoApproval_Nothing(benchmark::State& state) {
  Program& b = TheProgram();
  // One copy serves all passes, since a rule that releases nothing leaves the queue as it was.
  bench::DataCopy copy;
  SetRule(copy.dir() / core::kQTasks, "");
  b.p().DataFolder = copy.dir().string();
  for (auto _ : state) approvals::ApplyAutoApproval(b.p());
}
BENCHMARK(BM_ApplyAutoApproval_Nothing)->Unit(benchmark::kMillisecond);

}  // namespace
