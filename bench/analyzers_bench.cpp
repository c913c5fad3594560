// The analyzers on the large demo site (20,000 routines, about 500,000
// closed orders), each beside the same reads written directly for SQLite
// on connections opened once:
//   BM_AnalyzeRoutineAll           the on-time rule for every routine, as
//                                  the on-time reports run it (one history
//                                  file open for the pass)
//   BM_AnalyzeRoutineAll_Baseline  one prepared statement per routine
//   BM_ItemAnalyzerCompile         every section of the item analyzer but
//                                  the forecasts, metrics on, for the item
//                                  with most routines
//   BM_ItemAnalyzerCompile_Baseline the same reads
//   BM_WorkloadPerformance         the three grouped reads of the workload
//                                  analysis
//   BM_WorkloadPerformance_Baseline the same groupings
//   BM_ItemForecastColumn          the forecast column of the item with
//                                  about 20 routines: one copy, one run
//   BM_ItemForecastColumn_Baseline one routine's forecast (ForecastNextDue)
// Targets (Release): the rule and the item analyzer at most 3x, the
// workload analysis and the forecast column at most 2x its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/analyze_routine.h"
#include "charts/item_analyzer_data.h"
#include "charts/workload.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "generation/forecast.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "program/install_all.h"
#include "vb/datetime.h"

namespace {

// A program on the large site, read only.
struct Analyzers {
  // Opens the site, keeps the file paths for the baselines, and picks the routines and the item
  // that both sides of each pair work on.
  Analyzers() {
    const std::filesystem::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    InstallAll(p);
    // The on-time rule and its sample size are later taken from these settings, by the measured
    // case and its baseline alike.
    core::LoadSettings(p);
    qwoc = (folder / "data" / "QWOC.MDB").string();
    qtasks = (folder / "data" / "QTASKS.MDB").string();
    jet::Database tasks = p.OpenData(core::kQTasks);
    {
      // Every routine number, suspended or not; the on-time cases walk this list once per pass.
      jet::Recordset rs = tasks.OpenRecordset("Select RoutNum from rTasks order by RoutNum");
      for (; !rs.Eof(); rs.MoveNext()) routines.push_back(core::FieldText(rs.Value(0)));
    }
    // The type and item with the most routines that are not suspended, the heaviest one for the
    // item analyzer. The first row is read directly, so the site must have at least one such
    // routine.
    jet::Recordset rs = tasks.OpenRecordset(
        "Select Top 1 RoutType, RoutItem, Count(*) as N from rTasks where RoutSuspend = '0' "
        "group by RoutType, RoutItem order by Count(*) desc");
    item = {core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1)),
            charts::ItemKind::kWorkOrders};
  }
  core::Program& p() { return *program; }
  // Declared before the program, so it is destroyed after the program that uses it.
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string qwoc, qtasks;
  std::vector<std::string> routines;
  charts::ItemRef item;
};

// Built on first use and shared by all cases. They fetch it before their loops, so loading the
// site is not timed.
Analyzers& Site() {
  static Analyzers a;
  return a;
}

// A read-only connection with the program's functions and collation.
sqlite3* Open(const std::string& file) {
  // The caller closes the handle, after finalizing the statements made on it.
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  jet::RegisterFunctions(db);
  return db;
}

// Answers null when the SQL does not compile, with SQLite's message set on the benchmark.
// Finalizing a null statement does nothing, so the cleanup code needs no test for it.
sqlite3_stmt* Prepare(benchmark::State& state, sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    state.SkipWithError(sqlite3_errmsg(db));
  return st;
}

// Binds the values in order, the first to parameter 1, and reads all rows. A plain ? takes the
// next number each time, so a value used in two places must be given twice. SQLITE_TRANSIENT makes
// SQLite copy the text, so temporary lists such as {r} are fine.
long Bound(sqlite3_stmt* st, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    sqlite3_bind_text(st, static_cast<int>(i) + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
  return bench::Drain(st);
}

void BM_AnalyzeRoutineAll(benchmark::State& state) {
  Analyzers& a = Site();
  // Read before the loop, so only the analysis itself is timed.
  const charts::OnTimeRule rule = charts::SavedOnTimeRule(a.p().Get<core::Settings>());
  long measured = 0;
  for (auto _ : state) {
    // Opened once per pass and handed to each call, so the cost of opening is spread over all
    // routines.
    jet::Database history = a.p().OpenData(core::kQWoc);
    // Cleared per pass, so the counter shows what one pass measured.
    measured = 0;
    for (const std::string& r : a.routines)
      measured += charts::AnalyzeRoutine(a.p(), history, r, rule).Measured();
  }
  state.counters["routines"] = static_cast<double>(a.routines.size());
  state.counters["measured"] = static_cast<double>(measured);
}
void BM_AnalyzeRoutineAll_Baseline(benchmark::State& state) {
  Analyzers& a = Site();
  sqlite3* db = Open(a.qwoc);
  // Reads the closed orders of one routine from the highest WONum down, no more of them than the
  // saved sample size. The limit is part of the SQL text, while the routine number is bound anew
  // for each run.
  sqlite3_stmt* st =
      Prepare(state, db,
              "SELECT WONum, WOGenDate, DueOn, CloseDate, MeterPost FROM WOC WHERE RoutNum = ? AND "
              "CloseType = '0' ORDER BY WONum DESC LIMIT " +
                  std::to_string(a.p().Get<core::Settings>().OnTimeSample));
  for (auto _ : state)
    if (st)
      for (const std::string& r : a.routines) benchmark::DoNotOptimize(Bound(st, {r}));
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void BM_ItemAnalyzerCompile(benchmark::State& state) {
  Analyzers& a = Site();
  core::Program& p = a.p();
  size_t rows = 0;
  for (auto _ : state) {
    // Read first, since the dates and the metrics are then looked up for this list.
    const std::vector<charts::ItemRoutine> routines = charts::ReadItemRoutines(p, a.item);
    benchmark::DoNotOptimize(charts::ReadRoutineDates(p, a.item, routines));
    benchmark::DoNotOptimize(charts::ReadRoutineMetrics(p, a.item, routines));
    // The size is kept for the counter, which also keeps the compiler from dropping the read.
    rows = charts::ReadSnapshot(p, a.item).size();
    benchmark::DoNotOptimize(charts::ReadHistograms(p, a.item));
    benchmark::DoNotOptimize(charts::ReadItemCounts(p, a.item));
    benchmark::DoNotOptimize(charts::ReadOperational(p, a.item));
    benchmark::DoNotOptimize(charts::ReadBreakdown(p, a.item, charts::Breakdown::kWorkload));
    // Set inside the loop because the list exists only there; each pass writes the same counter
    // again.
    state.counters["routines"] = static_cast<double>(routines.size());
  }
  state.counters["snapshot"] = static_cast<double>(rows);
}
void BM_ItemAnalyzerCompile_Baseline(benchmark::State& state) {
  Analyzers& a = Site();
  // The item's data is spread over three files: closed orders, tasks with open orders, and the
  // equipment add-in's own database.
  sqlite3* woc = Open(a.qwoc);
  sqlite3* tasks = Open(a.qtasks);
  sqlite3* equip = Open((bench::LargeSite() / "addindata" / "Equipment" / "qEInfo.mdb").string());
  // Keeps rows whose NWOPROJ is not '1'. NULL needs its own test, because NULL <> '1' is not true
  // in SQL and the row would drop out.
  const std::string kind = "(NWOPROJ <> '1' OR NWOPROJ IS NULL OR trim(NWOPROJ) = '')";
  // The type comes first and the item second, in the order of `it` below. The leading space lets
  // it follow WHERE or AND directly.
  const std::string item = " RoutType = ? AND RoutItem = ?";
  sqlite3_stmt* routines = Prepare(
      state, tasks,
      "SELECT r.RoutNum, q.TaskDesc, r.TimesGen FROM rTasks r JOIN qTasks q ON r.TaskNum = "
      "q.TaskNum WHERE (r.RProj <> '1' OR r.RProj IS NULL OR trim(r.RProj) = '') AND r.RoutType "
      "= ? AND r.RoutItem = ? AND r.RoutSuspend = '0'");
  sqlite3_stmt* open =
      Prepare(state, tasks, "SELECT RoutNum, DueOn FROM OpenWO WHERE " + kind + " AND" + item);
  sqlite3_stmt* last = Prepare(
      state, woc, "SELECT RoutNum, CloseDate FROM WOC WHERE" + item + " AND CloseType = '0'");
  sqlite3_stmt* hist = Prepare(
      state, woc,
      "SELECT RoutNum, count(WONum) FROM WOC WHERE " + kind + " AND" + item + " GROUP BY RoutNum");
  sqlite3_stmt* sched = Prepare(state, woc,
                                "SELECT RoutNum, count(*) FROM WOC WHERE" + item +
                                    " AND RoutNum <> 'N/A' AND CloseType = '0' GROUP BY RoutNum");
  // Filters by the item alone, whatever its type, so it takes one value and is run apart from the
  // group below.
  sqlite3_stmt* total = Prepare(state, woc,
                                "SELECT count(*) FROM WOC WHERE RoutItem = ? AND RoutNum <> "
                                "'N/A' AND CloseType = '0'");
  // One routine's last ten closed orders by WONum; it runs once for each routine number collected
  // in the pass.
  sqlite3_stmt* onTime = Prepare(state, woc,
                                 "SELECT WONum, WOGenDate, DueOn, CloseDate, MeterPost FROM WOC "
                                 "WHERE RoutNum = ? AND CloseType = '0' ORDER BY WONum DESC "
                                 "LIMIT 10");
  sqlite3_stmt* snapshot = Prepare(state, woc,
                                   "SELECT WONum, TaskDesc, WOGenDate, DueOn, CloseDate, RoutNum, "
                                   "CloseType, Downtime, CmpMin FROM WOC WHERE " +
                                       kind + " AND" + item);
  sqlite3_stmt* counts = Prepare(state, woc,
                                 "SELECT CloseType, count(WONum) FROM WOC WHERE " + kind + " AND" +
                                     item + " GROUP BY CloseType");
  // TSActive = 'Y' is 1 or 0 in SQLite, so the sum counts the active orders. For an item with no
  // open orders the count is 0 and the sum is NULL.
  sqlite3_stmt* openCount =
      Prepare(state, tasks,
              "SELECT count(WONum), sum(TSActive = 'Y') FROM OpenWO WHERE " + kind + " AND" + item);
  // Adds the item's own routines to its entries in rMultiItem. Both halves ask for type and item,
  // hence four values.
  sqlite3_stmt* tasksCount =
      Prepare(state, tasks,
              "SELECT (SELECT count(*) FROM rTasks WHERE" + item +
                  " AND RProj = '0') + (SELECT count(*) FROM rMultiItem WHERE miRoutType = ? AND "
                  "miRoutItem = ?)");
  sqlite3_stmt* status = Prepare(state, equip, "SELECT e_Status FROM Equip WHERE e_ID = ?");
  // The casts turn text amounts into numbers, with text that does not start with a number counting
  // as 0. Entries of the SYSTEM account are left out.
  sqlite3_stmt* workload =
      Prepare(state, woc,
              "SELECT a.AccountID, count(a.AccountID), sum(CAST(a.CmpMin AS REAL)), "
              "sum(CAST(a.Downtime AS REAL)) FROM cAudit a JOIN WOC w ON a.WONum = w.WONum WHERE "
              "w.RoutType = ? AND w.RoutItem = ? AND a.AccountID <> 'SYSTEM' GROUP BY a.AccountID");
  const std::vector<std::string> it{a.item.type, a.item.key};
  for (auto _ : state) {
    if (!workload) break;
    std::vector<std::string> numbers;
    // The parameter number comes from the element's place in the vector: offset 0 binds parameter
    // 1, offset 1 binds parameter 2. This needs `v` to be a reference, since a copy would have an
    // unrelated address.
    for (const std::string& v : it)
      sqlite3_bind_text(routines, static_cast<int>(&v - it.data()) + 1, v.c_str(), -1,
                        SQLITE_TRANSIENT);
    // Column 0 is RoutNum. This statement is stepped by hand because its rows are needed
    // afterwards, for the reads per routine.
    while (sqlite3_step(routines) == SQLITE_ROW)
      numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(routines, 0)));
    // Ends the run so that the next pass can bind the statement again.
    sqlite3_reset(routines);
    // These eight take exactly the two values of `it`; a statement with other parameters must not
    // be added to this list.
    for (sqlite3_stmt* st : {open, last, hist, sched, snapshot, counts, openCount, workload})
      benchmark::DoNotOptimize(Bound(st, it));
    benchmark::DoNotOptimize(Bound(tasksCount, {it[0], it[1], it[0], it[1]}));
    benchmark::DoNotOptimize(Bound(total, {a.item.key}));
    benchmark::DoNotOptimize(Bound(status, {a.item.key}));
    for (const std::string& r : numbers) benchmark::DoNotOptimize(Bound(onTime, {r}));
  }
  // All statements are finalized before the three connections close, as SQLite requires.
  for (sqlite3_stmt* st : {routines, open, last, hist, sched, total, onTime, snapshot, counts,
                           openCount, tasksCount, status, workload})
    sqlite3_finalize(st);
  for (sqlite3* db : {woc, tasks, equip}) sqlite3_close(db);
}

void BM_WorkloadPerformance(benchmark::State& state) {
  Analyzers& a = Site();
  // The filter is the same in every pass, so it is built outside the loop.
  const jet::Where kind = charts::OrdersOfKind(charts::ItemKind::kWorkOrders);
  long total = 0;
  for (auto _ : state) {
    const charts::WorkloadMonths m = charts::ReadWorkload(a.p(), kind, vb::Today().serial);
    // Orders created plus orders closed, so an order that counts in both is counted twice.
    total = m.createdTotal + m.closedTotal;
  }
  state.counters["orders"] = static_cast<double>(total);
}
void BM_WorkloadPerformance_Baseline(benchmark::State& state) {
  Analyzers& a = Site();
  sqlite3* woc = Open(a.qwoc);
  sqlite3* tasks = Open(a.qtasks);
  const std::string kind = "(NWOPROJ <> '1' OR NWOPROJ IS NULL OR trim(NWOPROJ) = '')";
  // Builds SQL for a month key from a month-first date, trimmed first so that leading blanks do
  // not shift the cut: ' 03/05/2025' gives '2025/03'.
  const auto key = [](const char* c) {
    return std::string("(substr(trim(") + c + "), 7, 4) || '/' || substr(trim(" + c + "), 1, 2))";
  };
  // GROUP BY 1 groups by the first result column, the month key. This statement and the next read
  // the same closed orders, once by creation month and once by closing month.
  sqlite3_stmt* created = Prepare(state, woc,
                                  "SELECT " + key("WOGenDate") +
                                      ", count(WOGenDate) FROM WOC "
                                      "WHERE " +
                                      kind + " AND CloseType = '0' GROUP BY 1");
  sqlite3_stmt* closed = Prepare(state, woc,
                                 "SELECT " + key("CloseDate") +
                                     ", count(CloseDate) FROM WOC "
                                     "WHERE " +
                                     kind + " AND CloseType = '0' GROUP BY 1");
  // Open orders are in the other file and have no CloseType condition, so they need their own
  // grouping.
  sqlite3_stmt* open = Prepare(state, tasks,
                               "SELECT " + key("WOGenDate") +
                                   ", count(WOGenDate) FROM OpenWO "
                                   "WHERE " +
                                   kind + " GROUP BY 1");
  for (auto _ : state)
    if (open)
      for (sqlite3_stmt* st : {created, closed, open}) benchmark::DoNotOptimize(bench::Drain(st));
  for (sqlite3_stmt* st : {created, closed, open}) sqlite3_finalize(st);
  sqlite3_close(woc);
  sqlite3_close(tasks);
}

// The forecast column of the item with about 20 routines: every routine's
// next due date from one copy and one run, against one routine's forecast
// (ForecastNextDue: its own copy and run).
const std::vector<charts::ItemRoutine>& ColumnRoutines() {
  // Chosen and read once, on the first call. Being static, the list stays valid behind the
  // returned reference for both forecast cases.
  static const std::vector<charts::ItemRoutine> routines = [] {
    Analyzers& a = Site();
    jet::Database tasks = a.p().OpenData(core::kQTasks);
    // Sorts items by how far their routine count is from 20: 18 routines are 2 away and 23 are 3
    // away, so the item with 18 comes first. RoutItem settles ties, so the choice does not vary
    // between runs.
    jet::Recordset rs = tasks.OpenRecordset(
        "Select Top 1 RoutType, RoutItem from rTasks where RoutSuspend = '0' group by RoutType, "
        "RoutItem order by Abs(Count(*) - 20), RoutItem");
    const charts::ItemRef item{core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1)),
                               charts::ItemKind::kWorkOrders};
    return charts::ReadItemRoutines(a.p(), item);
  }();
  return routines;
}

void BM_ItemForecastColumn(benchmark::State& state) {
  Analyzers& a = Site();
  std::vector<std::string> numbers;
  // The numbers are collected before the loop, which also gets the first call of ColumnRoutines
  // out of the timed part.
  for (const charts::ItemRoutine& r : ColumnRoutines()) numbers.push_back(r.routNum);
  long dated = 0;
  for (auto _ : state) {
    dated = 0;
    // One call forecasts the whole list. An answer counts as dated when it contains a '/'; other
    // answers add nothing.
    for (const std::string& answer : generation::ForecastNextDues(a.p(), numbers))
      dated += answer.find('/') != std::string::npos;
  }
  state.counters["routines"] = static_cast<double>(numbers.size());
  state.counters["dated"] = static_cast<double>(dated);
}

void BM_ItemForecastColumn_Baseline(benchmark::State& state) {
  Analyzers& a = Site();
  // Fetched before the loop, so choosing the item is not timed here either.
  const std::vector<charts::ItemRoutine>& routines = ColumnRoutines();
  for (auto _ : state) {
    // front() needs at least one routine, so an empty list ends the case early.
    if (routines.empty()) break;
    // Only the first routine is forecast, so the ratio shows what a whole column costs compared
    // with a single due date.
    benchmark::DoNotOptimize(generation::ForecastNextDue(a.p(), routines.front().routNum));
  }
}

BENCHMARK(BM_AnalyzeRoutineAll_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeRoutineAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemAnalyzerCompile_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemAnalyzerCompile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkloadPerformance_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkloadPerformance)->Unit(benchmark::kMillisecond);
// Fixed at two passes, since the library would otherwise choose the number of passes itself.
BENCHMARK(BM_ItemForecastColumn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ItemForecastColumn_Baseline)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
