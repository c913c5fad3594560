// The task, routine and schedule report bodies on the large demo site, each
// case beside its baseline in the same run; the baselines run plain SQLite
// with prepared statements on the same indexes, dates compared by
// "YYYYMMDD" keys made with substr:
// - BM_TasksSummaryByItem (5) and BM_LastPerformed (86): every routine with
//   its last completion. Target: at most 3x the routine join plus one
//   prepared latest-date read per routine.
// - BM_OnTimeAll (78): one on-time sample per routine. Target: at most 3x
//   the routine join plus one prepared sample read per routine.
// - BM_Schedule30 (36): the next 30 days. Target: at most 2x the window
//   query.
// - BM_OpenPartsCheck (38): open-order parts missing from the inventory.
//   Target: at most 2x a join of WOParts with qItems.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/frmRepDisplay.h"
#include "core/helpers.h"
#include "core/program.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"
#include "reports/run.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

struct ReportSite {
  ReportSite() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = (bench::LargeSite() / "data").string();
    p.MonthFirst = true;
    p.Get<core::Settings>().OnTimeSample = 10;
    p.Get<core::Settings>().OnTimeVar = 1;
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    qtasks = (bench::LargeSite() / "data" / core::kQTasks).string();
    qwoc = (bench::LargeSite() / "data" / core::kQWoc).string();
    // The inventory add-in's data folder, which start-up would find.
    p.InvDLOC = (bench::LargeSite() / "addindata" / "Inventory").string();
    inventory = core::JoinPath(p.InvDLOC, core::kInvDb);
  }
  ~ReportSite() { jet::CloseAllCached(); }
  core::Program& p() { return *program; }

  // Runs one report body as the runner does; answers its number of lines.
  long Run(long code) {
    frmRepDisplay& viewer = p().Form<frmRepDisplay>();
    viewer.List1.Clear();
    reports::ReportRun run(p(), code, viewer, {});
    (*p().Get<reports::ReportBodies>().Of(code))(run);
    return viewer.List1.ListCount();
  }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string qtasks, qwoc, inventory;
};

ReportSite& TheSite() {
  static ReportSite site;
  return site;
}

using bench::Raw;

std::string DayKey(const std::string& column) {
  return "(substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2))";
}

// The routine join, then `perRoutine` bound to each routine number.
long RoutinesWithOneReadEach(Raw& tasks, sqlite3_stmt* perRoutine, const char* order) {
  sqlite3_stmt* routines =
      tasks.Prepare(std::string("select r.RoutItem, r.RoutNum, r.RoutType, r.TaskNum, t.TaskDesc "
                                "from rTasks r, qTasks t where r.TaskNum = t.TaskNum group by "
                                "r.RoutItem, r.RoutNum, r.RoutType, r.TaskNum, t.TaskDesc "
                                "order by ") +
                    order);
  long rows = 0;
  while (sqlite3_step(routines) == SQLITE_ROW) {
    sqlite3_bind_text(perRoutine, 1,
                      reinterpret_cast<const char*>(sqlite3_column_text(routines, 1)), -1,
                      SQLITE_TRANSIENT);
    rows += bench::Drain(perRoutine);
  }
  sqlite3_reset(routines);
  return rows;
}

void LatestDateBaseline(benchmark::State& state, const char* order) {
  ReportSite& s = TheSite();
  for (auto _ : state) {
    Raw tasks(s.qtasks), closed(s.qwoc);
    sqlite3_stmt* latest = closed.Prepare("select max(" + DayKey("CloseDate") +
                                          ") from WOC where RoutNum = ? and CloseType = '0'");
    benchmark::DoNotOptimize(RoutinesWithOneReadEach(tasks, latest, order));
  }
}

void BM_TasksSummaryByItem(benchmark::State& state) {
  ReportSite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(5);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TasksSummaryByItem)->Unit(benchmark::kMillisecond);

void BM_TasksSummaryByItem_Baseline(benchmark::State& state) {
  LatestDateBaseline(state, "r.RoutItem");
}
BENCHMARK(BM_TasksSummaryByItem_Baseline)->Unit(benchmark::kMillisecond);

void BM_LastPerformed(benchmark::State& state) {
  ReportSite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(86);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LastPerformed)->Unit(benchmark::kMillisecond);

void BM_LastPerformed_Baseline(benchmark::State& state) {
  LatestDateBaseline(state, "r.RoutNum");
}
BENCHMARK(BM_LastPerformed_Baseline)->Unit(benchmark::kMillisecond);

void BM_OnTimeAll(benchmark::State& state) {
  ReportSite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(78);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OnTimeAll)->Unit(benchmark::kMillisecond);

void BM_OnTimeAll_Baseline(benchmark::State& state) {
  ReportSite& s = TheSite();
  for (auto _ : state) {
    Raw tasks(s.qtasks), closed(s.qwoc);
    sqlite3_stmt* sample = closed.Prepare(
        "select WONum, DueOn, CloseDate from WOC where RoutNum = ? and CloseType = '0' order by "
        "WONum desc limit 10");
    benchmark::DoNotOptimize(RoutinesWithOneReadEach(tasks, sample, "r.RoutNum"));
  }
}
BENCHMARK(BM_OnTimeAll_Baseline)->Unit(benchmark::kMillisecond);

void BM_Schedule30(benchmark::State& state) {
  ReportSite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(36);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Schedule30)->Unit(benchmark::kMillisecond);

void BM_Schedule30_Baseline(benchmark::State& state) {
  ReportSite& s = TheSite();
  const vb::Date today = vb::Today();
  const std::string from = vb::Format(vb::Variant(vb::DateAdd("d", 1, today)), "yyyymmdd");
  const std::string to = vb::Format(vb::Variant(vb::DateAdd("d", 30, today)), "yyyymmdd");
  for (auto _ : state) {
    Raw tasks(s.qtasks);
    sqlite3_stmt* window = tasks.Prepare(
        "select " + DayKey("DueOn") +
        " as Day, WONum, RoutItem, TaskDesc, EstTime from OpenWO where Day between ? and ? "
        "order by Day, Priority, RoutItem, EstTime");
    sqlite3_bind_text(window, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(window, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    benchmark::DoNotOptimize(bench::Drain(window));
  }
}
BENCHMARK(BM_Schedule30_Baseline)->Unit(benchmark::kMillisecond);

void BM_OpenPartsCheck(benchmark::State& state) {
  ReportSite& s = TheSite();
  long lines = 0;
  for (auto _ : state) lines = s.Run(38);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OpenPartsCheck)->Unit(benchmark::kMillisecond);

void BM_OpenPartsCheck_Baseline(benchmark::State& state) {
  ReportSite& s = TheSite();
  for (auto _ : state) {
    Raw tasks(s.qtasks);
    sqlite3_exec(tasks.db, ("attach database '" + s.inventory + "' as inv").c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* missing = tasks.Prepare(
        "select w.WONum, w.Part from WOParts w left join inv.qItems i on w.Part = i.Item "
        "where w.Inventoried = 1 and i.Item is null order by w.WONum");
    benchmark::DoNotOptimize(bench::Drain(missing));
  }
}
BENCHMARK(BM_OpenPartsCheck_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
