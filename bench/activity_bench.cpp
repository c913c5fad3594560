// The activity snapshot's fill for 120 hours on the large demo site, beside
// a bare SQLite read of the same rows: both logs joined with their orders,
// the window's days picked by a text key of the stored date. The fill
// should take at most 5 times its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "activity/frmActivitySnap.h"
#include "large_site.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using bench::Drain;
using bench::TheSite;

void BM_SnapshotFill(benchmark::State& state) {
  bench::Site& site = TheSite();
  frmActivitySnap& f = site.p().Form<frmActivitySnap>();
  f.Option5.SetValue(true);
  for (auto _ : state) f.LoadSnapshot();
  state.counters["rows"] = static_cast<double>(f.Flx1.Rows() - 1);
}

// Opens `file` read-only and prepares `sql`, or stops the benchmark.
struct Statement {
  Statement(const std::string& file, const std::string& sql) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      std::abort();
  }
  ~Statement() {
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
};

void BM_SnapshotFill_Baseline(benchmark::State& state) {
  bench::Site& site = TheSite();
  const std::string since = vb::Format(vb::Variant(vb::Date{vb::Now().serial - 5}), "yyyymmdd");
  const std::string key =
      "substr(a.LogDate, 7, 4) || substr(a.LogDate, 1, 2) || substr(a.LogDate, 4, 2) >= '" +
      since + "'";
  Statement open(site.qtasks,
                 "SELECT a.*, o.RoutType, o.RoutItem, o.TaskDesc FROM Ind_Audit a LEFT JOIN "
                 "OpenWO o ON o.WONum = a.WONum WHERE " + key);
  Statement closed(site.qwoc,
                   "SELECT a.*, o.RoutType, o.RoutItem, o.TaskDesc, o.NWOProj FROM cAudit a LEFT "
                   "JOIN WOC o ON o.WONum = a.WONum WHERE " + key);
  long rows = 0;
  for (auto _ : state) rows = Drain(open.st) + Drain(closed.st);
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_SnapshotFill_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotFill)->Unit(benchmark::kMillisecond);
