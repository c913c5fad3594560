// The program opens a database file, runs one query and closes it for
// nearly every operation. This measures that round trip through the
// database layer (with its connection cache, and with the cache emptied
// each time) against the same query on an already-open database and on an
// already-open raw SQLite connection.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "jet/database.h"
#include "jet/sql.h"

namespace {

constexpr const char* kQuery = "SELECT TaskDesc, DueOn FROM OpenWO WHERE WONum = '000500'";

// A QTASKS-like file with 1,000 open work orders, made once per run and
// removed at exit.
struct Site {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("palveron_open_bench_" + std::to_string(::getpid()));
  std::string file = (dir / "QTASKS.MDB").string();

  Site() {
    std::filesystem::create_directories(dir);
    std::ofstream(file).flush();
    jet::Database db(file);
    db.Execute(
        "CREATE TABLE OpenWO (WONum TEXT(6), TaskDesc TEXT(50), DueOn DATETIME, Hours DOUBLE)");
    db.Execute("CREATE UNIQUE INDEX ixWONum ON OpenWO (WONum)");
    db.BeginTrans();
    for (int i = 0; i < 1000; ++i) {
      char num[16];
      std::snprintf(num, sizeof num, "%06d", i);
      db.Execute("INSERT INTO OpenWO VALUES (?, ?, ?, ?)",
                 {num, "Inspect pump " + std::to_string(i), vb::Date{45000.0 + i}, i * 0.5});
    }
    db.CommitTrans();
  }
  ~Site() {
    jet::CloseAllCached();
    std::filesystem::remove_all(dir);
  }
};

const std::string& SitePath() {
  static Site site;
  return site.file;
}

void BM_OpenQueryClose(benchmark::State& state) {
  const std::string& path = SitePath();
  for (auto _ : state) {
    jet::Database db(path, "pw");
    jet::Recordset rs = db.OpenRecordset(kQuery);
    benchmark::DoNotOptimize(rs.Value("TaskDesc"));
  }
}
BENCHMARK(BM_OpenQueryClose);

void BM_OpenQueryCloseWithoutCache(benchmark::State& state) {
  const std::string& path = SitePath();
  for (auto _ : state) {
    jet::Database db(path, "pw");
    jet::Recordset rs = db.OpenRecordset(kQuery);
    benchmark::DoNotOptimize(rs.Value("TaskDesc"));
    rs.Close();
    db.Close();
    jet::CloseAllCached();
  }
}
BENCHMARK(BM_OpenQueryCloseWithoutCache);

void BM_QueryOnOpenDatabase(benchmark::State& state) {
  jet::Database db(SitePath(), "pw");
  for (auto _ : state) {
    jet::Recordset rs = db.OpenRecordset(kQuery);
    benchmark::DoNotOptimize(rs.Value("TaskDesc"));
  }
}
BENCHMARK(BM_QueryOnOpenDatabase);

// The same (translated) query prepared, stepped and finalized on an open
// SQLite connection.
void BM_QueryOnOpenSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(SitePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  jet::RegisterFunctions(db);
  const std::string sql = jet::Translate(kQuery)->sql;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_QueryOnOpenSqlite);

}  // namespace
