// How a recordset reads its rows. The layer reads all of a query's rows when
// the recordset opens (so no statement or read lock outlives the call); the
// alternative is stepping SQLite as the program moves. The raw loops below
// are the cost of stepping with nothing kept: walking every row, and
// stopping after the first one. Sizes run up to the program's largest lists.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "jet/database.h"
#include "jet/sql.h"
#include "vb/variant.h"

namespace {

constexpr const char* kQuery = "SELECT * FROM OpenWO ORDER BY WONum";

// OpenWO-like tables, one file per size, made when first asked for and
// removed at exit.
class Sites {
 public:
  ~Sites() {
    jet::CloseAllCached();
    std::filesystem::remove_all(dir_);
  }

  const std::string& Path(int rows) {
    auto it = paths_.find(rows);
    if (it != paths_.end()) return it->second;
    std::filesystem::create_directories(dir_);
    std::string file = (dir_ / ("QTASKS" + std::to_string(rows) + ".MDB")).string();
    std::ofstream(file).flush();
    jet::Database db(file);
    db.Execute(
        "CREATE TABLE OpenWO (WONum TEXT(6), TaskNum TEXT(6), RoutNum TEXT(6), "
        "TaskDesc TEXT(80), ItemID TEXT(30), ItemType TEXT(20), DueOn DATETIME, "
        "CreateDate TEXT(10), Hours DOUBLE, Cost CURRENCY, Priority SHORT, Notes MEMO)");
    db.BeginTrans();
    for (int i = 0; i < rows; ++i) {
      char num[16];
      std::snprintf(num, sizeof num, "%06d", i);
      db.Execute("INSERT INTO OpenWO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {num, num, "N/A", "Inspect and lubricate pump bearings " + std::to_string(i),
                  "PUMP-" + std::to_string(i % 300), "EQUIPMENT", vb::Date{45000.0 + i % 365},
                  "01/15/2025", i * 0.25, vb::Currency{i * 1000LL}, int16_t(i % 5),
                  i % 4 ? vb::Variant(vb::Null) : vb::Variant("Check the seal and the coupling.")});
    }
    db.CommitTrans();
    return paths_.emplace(rows, file).first->second;
  }

 private:
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("palveron_rs_bench_" + std::to_string(::getpid()));
  std::map<int, std::string> paths_;
};

const std::string& SitePath(int rows) {
  static Sites sites;
  return sites.Path(rows);
}

void BM_RecordsetWalkAll(benchmark::State& state) {
  jet::Database db(SitePath(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    jet::Recordset rs = db.OpenRecordset(kQuery);
    for (; !rs.Eof(); rs.MoveNext()) {
      benchmark::DoNotOptimize(rs["WONum"].Value());
      benchmark::DoNotOptimize(rs["DueOn"].Value());
      benchmark::DoNotOptimize(rs["Hours"].Value());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordsetWalkAll)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RecordsetFirstRow(benchmark::State& state) {
  jet::Database db(SitePath(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    jet::Recordset rs = db.OpenRecordset(kQuery);
    benchmark::DoNotOptimize(rs["WONum"].Value());
  }
}
BENCHMARK(BM_RecordsetFirstRow)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Stepping with values made as they are read, nothing kept: the least that
// reading as the program moves could cost.
void RawWalk(benchmark::State& state, bool firstOnly) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(SitePath(static_cast<int>(state.range(0))).c_str(), &db, SQLITE_OPEN_READONLY,
                  nullptr);
  jet::RegisterFunctions(db);
  const std::string sql = jet::Translate(kQuery)->sql;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  for (auto _ : state) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      benchmark::DoNotOptimize(vb::Variant(std::string_view(text ? text : "")));
      benchmark::DoNotOptimize(vb::Variant(vb::Date{sqlite3_column_double(st, 6)}));
      benchmark::DoNotOptimize(vb::Variant(sqlite3_column_double(st, 8)));
      if (firstOnly) break;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void BM_RawStepWalkAll(benchmark::State& state) {
  RawWalk(state, false);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawStepWalkAll)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RawStepFirstRow(benchmark::State& state) {
  RawWalk(state, true);
}
BENCHMARK(BM_RawStepFirstRow)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
