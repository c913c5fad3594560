// The word search of open orders on a site of benchmark size (50,000 open
// orders), with the order columns, parts and attachments ticked, against
// one SQLite query testing the same columns of the same four tables (the
// orders, their parts, attachments and multi-item lines) with
// instr(upper(...), upper(?)). At most 3 times the raw query.
//
// The large demo site is the benchmarks' shared one (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/demo.h"
#include "core/program.h"
#include "history/word_search.h"
#include "host/profile.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "ui/headless_driver.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

std::string AnyOf(const char* table, const std::vector<const char*>& columns) {
  std::string out;
  for (const char* c : columns)
    out += std::string(out.empty() ? "" : " OR ") + "instr(upper(" + table + "." + c +
           "), upper(?1)) > 0";
  return out;
}

// The raw query: every open order whose columns or lines hold the text.
std::string RawQuery() {
  const std::string orders =
      AnyOf("o", {"WONum",      "DueOn",      "ScheduleDate", "RoutNum",  "RoutType",   "RoutItem",
                  "WOGenDate",  "PerComp",    "TaskNum",      "TaskDesc", "TaskType",   "Project",
                  "Priority",   "TaskNotes",  "Class",        "AssignTo", "Contractor", "WorkInst",
                  "SafetyInst", "AuditTrail", "ReqBy",        "ReqExt",   "rCat1",      "rCat2",
                  "rCat3",      "rCat4"});
  return "SELECT o.WONum, o.TaskDesc FROM OpenWO AS o WHERE " + orders +
         " OR EXISTS (SELECT 1 FROM WOParts AS p WHERE p.WONum = o.WONum AND (" +
         AnyOf("p", {"WONum", "TaskNum", "Part", "PartQty", "PartCost"}) +
         ")) OR EXISTS (SELECT 1 FROM WOAttach AS a WHERE a.WONum = o.WONum AND (" +
         AnyOf("a", {"WONum", "TaskNum", "AttachTitle", "AttachPath"}) +
         ")) OR EXISTS (SELECT 1 FROM oMultiItem AS m WHERE m.miWONum = o.WONum AND (" +
         AnyOf("m", {"miRoutNum", "miRoutType", "miRoutItem", "miClass", "miAssignTo", "miIHCostC",
                     "miConCostC", "miRateHR", "miEstTime"}) +
         "))";
}

long RawSearch(const fs::path& qtasks, const std::string& text) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(qtasks.c_str(), &db, SQLITE_OPEN_READONLY, nullptr))
    throw std::runtime_error("cannot open QTASKS");
  jet::RegisterFunctions(db);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, RawQuery().c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  const long rows = bench::Drain(st);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The program's time is reported; the raw time and the ratio are counters.
void BM_OpenWordSearchAgainstRawSqlite(benchmark::State& state, const char* text) {
  ui::HeadlessDriver driver;
  const std::unique_ptr<core::Program> program = bench::DemoSiteProgram(driver, bench::LargeSite());
  core::Program& p = *program;
  p.Flags.DateFmt = "MM/DD/YYYY";  // shown dates as stored, so both find the same
  const fs::path qtasks = bench::LargeSite() / "data" / core::kQTasks;
  history::SearchScope scope;
  scope.file = qtasks.string();
  double ours = 0, raw = 0;
  size_t found = 0;
  long rawFound = 0;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = Clock::now();
      if ((turn == 0) == (state.iterations() % 2 == 0)) {
        found = history::FindOrders(p, history::SearchStore::Open, scope,
                                    {vb::UCase(text), true, true, true})
                    .size();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        ours += t;
      } else {
        rawFound = RawSearch(qtasks, text);
        raw += Seconds(start);
      }
    }
  }
  if (static_cast<long>(found) != rawFound) state.SkipWithError("the two found different orders");
  state.counters["found"] = static_cast<double>(found);
  state.counters["raw_ms"] = 1000 * raw / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / raw;
}
BENCHMARK_CAPTURE(BM_OpenWordSearchAgainstRawSqlite, leak, "leak")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_OpenWordSearchAgainstRawSqlite, rare, "zq")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace
