// The Routine Manager's list (LoadRoutineList) on the large demo site
// (20,000 routines, 50,000 open orders), in sorts 1 and 11, each beside
// its baseline in plain SQLite on connections opened once.
//
// - Target: at most 5x the baseline, which reads the same rows: the
//   rTasks-qTasks join in that order, one grouped count of OpenWO by
//   RoutNum, and the equipment and inventory descriptions, every column
//   read as text.
//
// The site is made on the first run and kept (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/shared.h"
#include "large_site.h"
#include "routines/frmRoutineMgr.h"
#include "routines/routine_list.h"

namespace {

constexpr const char* kJoin =
    "SELECT RoutNum, RoutType, RoutItem, AutoGen, RoutStart, EnableOR, metType, RoutSuspend, "
    "TimesGen, rCat1, rCat2, rCat3, rCat4, q.TaskNum, TaskDesc, RoutedOn, RoutedBy, Phantom "
    "FROM rTasks r, qTasks q WHERE q.TaskNum = r.TaskNum ";

void List(benchmark::State& state, int sort) {
  bench::Site& s = bench::TheSite();
  s.p().Get<core::RoutineValues>().RoutMgrSort = sort;
  for (auto _ : state) routines::LoadRoutineList(s.p());
  state.counters["rows"] = static_cast<double>(s.p().Form<frmRoutineMgr>().Flx1.Rows() - 1);
}

// The same rows in plain SQLite: the join, the counts and the two add-ins'
// descriptions, each on its own connection opened before.
void Baseline(benchmark::State& state, const std::string& order) {
  bench::Site& s = bench::TheSite();
  struct Source {
    std::string file, sql;
  };
  const Source sources[] = {{s.qtasks, kJoin + order},
                            {s.qtasks, "SELECT RoutNum, count(*) FROM OpenWO GROUP BY RoutNum"},
                            {s.equipment, "SELECT e_ID, e_Desc FROM Equip"},
                            {s.inventory, "SELECT Item, Desc FROM qItems"}};
  std::vector<sqlite3*> dbs;
  std::vector<sqlite3_stmt*> statements;
  for (const Source& src : sources) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(src.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, src.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_close(db);
      break;
    }
    dbs.push_back(db);
    statements.push_back(st);
  }
  long rows = 0;
  if (statements.size() == std::size(sources)) {
    for (auto _ : state) {
      rows = bench::Drain(statements.front());
      for (size_t i = 1; i < statements.size(); ++i) bench::Drain(statements[i]);
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  for (sqlite3* db : dbs) sqlite3_close(db);
}

void BM_RoutineListSort1(benchmark::State& state) {
  List(state, 1);
}
void BM_RoutineListSort1_Baseline(benchmark::State& state) {
  Baseline(state, "ORDER BY RoutNum");
}
void BM_RoutineListSort11(benchmark::State& state) {
  List(state, 11);
}
void BM_RoutineListSort11_Baseline(benchmark::State& state) {
  Baseline(state,
           "ORDER BY substr(RoutStart, 7, 4) || substr(RoutStart, 1, 2) || "
           "substr(RoutStart, 4, 2), RoutNum");
}

BENCHMARK(BM_RoutineListSort1_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutineListSort1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutineListSort11_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutineListSort11)->Unit(benchmark::kMillisecond);

}  // namespace
