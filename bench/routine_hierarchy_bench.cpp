// The routine hierarchy by item (LoadHierarchy, 20,000 routines) and the
// meter hierarchy (frmMeterHier) on the large demo site, each beside its
// baseline in plain SQLite on connections opened once.
//
// - Target: at most 5x the baseline. The routine tree's baseline reads the
//   routines in the tree's order and the equipment and inventory
//   descriptions; the meter tree's reads the routines in its order, one
//   grouped max of the closing dates of WOC, and the descriptions.
//
// The site is made on the first run and kept (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "large_site.h"
#include "routines/frmHeirView.h"
#include "routines/frmMeterHier.h"

namespace {

struct Source {
  std::string file, sql;
};

void Baseline(benchmark::State& state, const std::vector<Source>& sources) {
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
  if (statements.size() == sources.size()) {
    for (auto _ : state) {
      rows = bench::Drain(statements.front());
      for (size_t i = 1; i < statements.size(); ++i) bench::Drain(statements[i]);
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  for (sqlite3* db : dbs) sqlite3_close(db);
}

void BM_RoutineTreeByItem(benchmark::State& state) {
  bench::Site& s = bench::TheSite();
  frmHeirView& w = s.p().Form<frmHeirView>();
  w.lblMgr.SetCaption("2");
  w.optItem.SetValue(true);
  for (auto _ : state) routines::LoadHierarchy(s.p());
  state.counters["rows"] = static_cast<double>(w.TV1.Nodes.Count());
}

void BM_RoutineTreeByItem_Baseline(benchmark::State& state) {
  bench::Site& s = bench::TheSite();
  Baseline(state, {{s.qtasks,
                    "SELECT RoutNum, RoutType, RoutItem, TaskNum, RoutSuspend FROM rTasks ORDER BY "
                    "RoutItem, TaskNum"},
                   {s.equipment, "SELECT e_ID, e_Desc FROM Equip"},
                   {s.inventory, "SELECT Item, Desc FROM qItems"}});
}

void BM_MeterHierarchy(benchmark::State& state) {
  bench::Site& s = bench::TheSite();
  frmMeterHier& w = s.p().Form<frmMeterHier>();
  for (auto _ : state) w.LoadMeterHierarchy();
  state.counters["rows"] = static_cast<double>(w.TV1.Nodes.Count());
}

void BM_MeterHierarchy_Baseline(benchmark::State& state) {
  bench::Site& s = bench::TheSite();
  Baseline(state,
           {{s.qtasks,
             "SELECT MetType, RoutNum, RoutType, RoutItem, TaskNum, LastMeterDate FROM rTasks "
             "ORDER BY MetType, RoutNum, RoutType, RoutItem"},
            {s.qwoc,
             "SELECT RoutNum, TaskNum, max(substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || "
             "substr(CloseDate, 4, 2)) FROM WOC WHERE CloseType = '0' GROUP BY RoutNum, TaskNum"},
            {s.equipment, "SELECT e_ID, e_Desc FROM Equip"},
            {s.inventory, "SELECT Item, Desc FROM qItems"}});
}

BENCHMARK(BM_RoutineTreeByItem_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutineTreeByItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeterHierarchy_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeterHierarchy)->Unit(benchmark::kMillisecond);

}  // namespace
