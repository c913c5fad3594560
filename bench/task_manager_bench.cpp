// The Task Manager's list (LoadTaskList) and one estimation analysis on the
// large demo site (400 tasks, 20,000 routines, 500,000 closed orders), each
// beside its baseline in plain SQLite on a connection opened once.
//
// - The list in sorts 1 and 5: at most 3x the same field list in the same
//   order, one grouped count of rTasks and the distinct task numbers of
//   Attach, every column read as text.
// - The analysis of the task with the most closed orders: at most 1.5x the
//   query returning the same 50 rows (same filter, same order).
//
// The site is made on the first run and kept (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/settings.h"
#include "large_site.h"
#include "tasks/frmEstOptimize.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/task_list.h"

namespace {

// The started program on the large site, made once per run.
struct Site : bench::StartedLargeSite {
  Site() : qtasks(Data("QTASKS.MDB")), qwoc(Data("QWOC.MDB")), busiest(Busiest()) {}

  // The task with the most closed orders.
  std::string Busiest() const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TaskNum FROM WOC WHERE TaskNum <> 'N/A' AND CloseType = '0' "
                       "GROUP BY TaskNum ORDER BY count(*) DESC LIMIT 1",
                       -1, &st, nullptr);
    std::string num;
    if (sqlite3_step(st) == SQLITE_ROW)
      num = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return num;
  }

  std::string qtasks, qwoc, busiest;
};

Site& TheSite() {
  static Site site;
  return site;
}

// Runs the statements each iteration on one connection opened before.
void RawStatements(benchmark::State& state, const std::string& file,
                   const std::vector<std::string>& sql, const std::string& bound = "") {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<sqlite3_stmt*> statements;
  for (const std::string& s : sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_close(db);
      return;
    }
    if (!bound.empty()) sqlite3_bind_text(st, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
    statements.push_back(st);
  }
  long rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (sqlite3_stmt* st : statements) rows += bench::Drain(st);
  }
  state.counters["rows"] = static_cast<double>(rows);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  sqlite3_close(db);
}

constexpr const char* kFields =
    "SELECT TaskNum, TaskDesc, TaskType, Project, Priority, TaskStatus, TaskNotes, SuspendWO, "
    "EstTime, UpdatedOn, UpdatedBy, MultiItem FROM qTasks ";

void List(benchmark::State& state, int sort) {
  Site& s = TheSite();
  s.p().Get<core::Settings>().TaskMgrSort = static_cast<int16_t>(sort);
  for (auto _ : state) tasks::LoadTaskList(s.p());
  state.counters["rows"] = static_cast<double>(s.p().Form<frmTaskMgr>().Flx1.Rows() - 1);
}

void ListBaseline(benchmark::State& state, const std::string& order) {
  RawStatements(state, TheSite().qtasks,
                {kFields + order, "SELECT TaskNum, count(*) FROM rTasks GROUP BY TaskNum",
                 "SELECT DISTINCT TaskNum FROM Attach"});
}

void BM_TaskListSort1(benchmark::State& state) {
  List(state, 1);
}
void BM_TaskListSort1_Baseline(benchmark::State& state) {
  ListBaseline(state, "ORDER BY TaskNum");
}
void BM_TaskListSort5(benchmark::State& state) {
  List(state, 5);
}
void BM_TaskListSort5_Baseline(benchmark::State& state) {
  ListBaseline(state,
               "ORDER BY substr(UpdatedOn, 7, 4) || substr(UpdatedOn, 1, 2) || "
               "substr(UpdatedOn, 4, 2), TaskNum");
}

void BM_Estimation(benchmark::State& state) {
  Site& s = TheSite();
  core::Program& p = s.p();
  p.Get<core::Settings>().TaskMgrSort = 1;
  tasks::LoadTaskList(p);
  frmTaskMgr& t = p.Form<frmTaskMgr>();
  for (long r = 1; r < t.Flx1.Rows(); ++r)
    if (t.Flx1.TextMatrix(r, 0) == s.busiest) t.Flx1.SetRow(r);
  frmEstOptimize& e = p.Form<frmEstOptimize>();
  for (auto _ : state) e.Compute();
  state.counters["rows"] = e.m1.RowCount();
}

void BM_Estimation_Baseline(benchmark::State& state) {
  Site& s = TheSite();
  RawStatements(state, s.qwoc,
                {"SELECT CmpMin, EstTime FROM WOC WHERE TaskNum = ?1 AND CloseType = '0' "
                 "ORDER BY substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || "
                 "substr(CloseDate, 4, 2) DESC, WONum DESC LIMIT 50"},
                s.busiest);
}

BENCHMARK(BM_TaskListSort1_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskListSort1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskListSort5_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskListSort5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Estimation_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Estimation)->Unit(benchmark::kMillisecond);

}  // namespace
