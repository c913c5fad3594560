// The queue fill (LoadWOQueue) on the large demo site (50,000 open orders),
// each case beside its baseline: one SQLite statement on a connection opened
// once, reading the same columns of the same rows in the same order, every
// column as text. Target: each fill at most 3x its baseline (Release build).
//
// The site is made on the first run and kept (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "jet/database.h"
#include "large_site.h"
#include "queue/filter_state.h"
#include "queue/load_queue.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using bench::Site;
using bench::TheSite;

// Sets the lists and the filter of a case; back to no filter first.
void Prepare(Site& s, const char* format, bool mineAnd2W) {
  core::Program& p = s.p();
  frmMain& m = s.main();
  m.Combo1.SetText("SORT WORK ORDERS BY DUE DATE");
  m.Combo2.SetText(format);
  // The site is shared by the cases, so a filter set by an earlier one would otherwise narrow the
  // next fill.
  p.Get<queue::FilterState>() = queue::FilterState{};
  p.Get<core::Settings>().FilterMine = 0;
  if (mineAnd2W) {
    // These three classes are repeated as literals in BaselineSql; change both together, or the
    // fill and its baseline select different orders.
    p.UserInfo.UserClass = "PLANNER";
    p.UserClassList = {"PLANNER", "MECHANIC", "ELECTRICIAN"};
    p.Get<core::Settings>().FilterMine = 1;
    queue::FilterState& f = p.Get<queue::FilterState>();
    // The range includes both ends: with today 03/20/2024 it runs from 03/20/2024 to 04/03/2024.
    // Baseline works out the same two days for its own statement.
    const vb::Date today = vb::Today();
    f.FilterDueOn = 1;
    f.FilterDueFrom = vb::Format(vb::Variant(today), "mm/dd/yyyy");
    f.FilterDueTo = vb::Format(vb::Variant(vb::DateAdd("d", 14, today)), "mm/dd/yyyy");
  }
}

// The baseline statements: the fill's rows, order and columns in SQLite.
constexpr const char* kDueKey =
    "substr(o.DueOn, 7, 4) || substr(o.DueOn, 1, 2) || substr(o.DueOn, 4, 2)";
// The parameters ?1 to ?3 exist only with mineAnd2W, and the names eq and inv only resolve once
// Baseline has attached those files.
std::string BaselineSql(bool item, bool mineAnd2W) {
  std::string sql =
      "SELECT o.WONum, o.Priority, o.WOGenDate, o.wStat, o.DueOn, o.ScheduleDate, o.RoutType, "
      "o.RoutItem, o.TaskDesc, o.TaskType, o.EstTime, o.CmpMin";
  if (item) sql += ", e.e_Desc, i.Desc";
  sql += " FROM OpenWO o";
  // The type test sits in the ON clause, so an order of another type keeps its row with a NULL
  // description; in the WHERE clause it would drop the order.
  if (item) {
    sql +=
        " LEFT JOIN eq.Equip e ON o.RoutType = 'EQUIPMENT' AND e.e_ID = trim(o.RoutItem)"
        " LEFT JOIN inv.qItems i ON o.RoutType = 'INVENTORY' AND i.Item = trim(o.RoutItem)";
  }
  // A NULL NWOProj makes the <> test NULL rather than true, hence the separate IS NULL.
  sql +=
      " WHERE o.ReqApproval = '0' AND (o.NWOProj <> '1' OR o.NWOProj IS NULL OR "
      "trim(o.NWOProj) = '')";
  if (mineAnd2W) {
    sql += " AND (o.Class IN ('PLANNER', 'MECHANIC', 'ELECTRICIAN') OR o.AssignTo = ?1)";
    // The key turns 03/20/2024 into 20240320, so comparing text compares dates; the bounds must
    // have the same eight-digit form, which Ymd gives.
    sql += std::string(" AND ") + kDueKey + " >= ?2 AND " + kDueKey + " <= ?3";
  }
  sql += std::string(" ORDER BY ") + kDueKey + ", o.Priority, o.WONum";
  return sql;
}

std::string Ymd(vb::Date d) {
  return vb::Format(vb::Variant(d), "yyyymmdd");
}

// Prepare runs before the timed loop, so only LoadWOQueue is measured. One row is taken off the
// grid's count to set it beside the baseline's count of result rows.
void Fill(benchmark::State& state, const char* format, bool mineAnd2W) {
  Site& s = TheSite();
  Prepare(s, format, mineAnd2W);
  for (auto _ : state) queue::LoadWOQueue(s.p());
  state.counters["rows"] = static_cast<double>(s.main().MF1.Rows() - 1);
}

// Opening, attaching, preparing and binding all happen before the loop, leaving only the reading
// of rows in the measured time.
void Baseline(benchmark::State& state, bool item, bool mineAnd2W) {
  Site& s = TheSite();
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.qtasks.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (item) {
    sqlite3_exec(db, ("ATTACH '" + s.equipment + "' AS eq").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("ATTACH '" + s.inventory + "' AS inv").c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, BaselineSql(item, mineAnd2W).c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is handed over before the close. A failed
    // prepare leaves st null, with nothing to finalize.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::string name = vb::UCase(vb::Trim(s.p().UserInfo.FullName));
  const vb::Date today = vb::Today();
  const std::string from = Ymd(today), to = Ymd(vb::DateAdd("d", 14, today));
  // Bindings outlast a reset of the statement, so binding once serves all the passes.
  if (mineAnd2W) {
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, to.c_str(), -1, SQLITE_TRANSIENT);
  }
  long rows = 0;
  for (auto _ : state) rows = bench::Drain(st);
  state.counters["rows"] = static_cast<double>(rows);
  // sqlite3_close refuses a connection that still has an open statement, so the statement goes
  // first.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

constexpr const char* kDueFormat = "WORK ORDER NUMBER & DUE DATE";
constexpr const char* kItemFormat = "WORK ORDER NUMBER & ITEM";

void BM_FillDefault(benchmark::State& state) {
  Fill(state, kDueFormat, false);
}
void BM_FillDefault_Baseline(benchmark::State& state) {
  Baseline(state, false, false);
}
// The item format is paired with item = true in the baseline, which adds the two description
// joins.
void BM_FillItem(benchmark::State& state) {
  Fill(state, kItemFormat, false);
}
void BM_FillItem_Baseline(benchmark::State& state) {
  Baseline(state, true, false);
}
void BM_FillMineWithClassesDue2W(benchmark::State& state) {
  Fill(state, kDueFormat, true);
}
void BM_FillMineWithClassesDue2W_Baseline(benchmark::State& state) {
  Baseline(state, false, true);
}

// Benchmarks run in the order registered by default, which puts each baseline just before its
// fill.
BENCHMARK(BM_FillDefault_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillItem_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillMineWithClassesDue2W_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillMineWithClassesDue2W)->Unit(benchmark::kMillisecond);

}  // namespace
