// The load-balancing windows on the large demo site (today set to its
// busiest due date, about 1,900 orders), each against plain SQLite reading
// or writing the same rows:
//   BM_WorkloadChart/14, /80       the workload chart filled for 14 and 80 days
//   BM_WorkloadChart_Baseline      one statement summing the estimates by due day
//   BM_Breakdown/0..3              the breakdown chart by due date, item, task
//                                  description and task type
//   BM_Breakdown_Baseline/0..3     one statement counting the orders per group
//   BM_BalanceDay                  the day balancing of the busiest day filled
//   BM_BalanceDay_Baseline         one statement reading that day's orders
//   BM_BalanceApply                1,000 of them moved to another day
//   BM_BalanceApply_Baseline       prepared UPDATEs in one transaction
// Targets: each at most 3x its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/balance.h"
#include "calendar/frmBalWO.h"
#include "calendar/frmResource.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"
#include "vb/datetime.h"

namespace {

constexpr const char* kTypePiece = " AND (NWOPROJ <> '1' OR NWOPROJ IS NULL OR trim(NWOPROJ) = '')";

// The site's busiest due date as stored.
const std::string& BusiestDay() {
  static const std::string day = [] {
    jet::Database db((bench::LargeSite() / "data" / "QTASKS.MDB").string());
    jet::Recordset rs = db.OpenRecordset(
        "Select Top 1 DueOn, Count(*) as N from OpenWO group by DueOn order by Count(*) desc");
    return core::FieldText(rs["DueOn"]);
  }();
  return day;
}

// A program on the large site (or on a copy of its data) with the windows'
// modal shows closed at once.
struct Balance {
  explicit Balance(const std::filesystem::path& data = {}) {
    const std::optional<vb::Date> today = vb::ParseDate(BusiestDay(), vb::DateOrder::MonthFirst);
    vb::SetClock([d = today ? *today : vb::Today()] { return d; });
    const std::filesystem::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    InstallAll(p);
    core::LoadSettings(p);
    if (!data.empty()) p.DataFolder = data.string();
    p.Get<core::Settings>().QuietMode = true;
    driver.OnModal("frmResource", [](ui::Form& f) { ui::Unload(f); });
    driver.OnModal("frmBalWO", [](ui::Form& f) { ui::Unload(f); });
  }
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

Balance& Shared() {
  static Balance b;
  return b;
}

using bench::RunBaseline;

void BM_WorkloadChart(benchmark::State& state) {
  core::Program& p = *Shared().program;
  p.Get<core::Settings>().BalanceDays = static_cast<int16_t>(state.range(0));
  for (auto _ : state) calendar::LoadWorkloadChart(p);
  state.counters["days"] = static_cast<double>(p.Get<calendar::Balancing>().WorkloadDates.size());
}
BENCHMARK(BM_WorkloadChart)->Arg(14)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_WorkloadChart_Baseline(benchmark::State& state) {
  RunBaseline(state,
              "SELECT DueOn, sum(EstTime), sum(CmpMin), count(*) FROM OpenWO WHERE ReqApproval = "
              "'0'" +
                  std::string(kTypePiece) + " GROUP BY DueOn");
}
BENCHMARK(BM_WorkloadChart_Baseline)->Unit(benchmark::kMillisecond);

constexpr const char* kGroupings[] = {"WORK ORDER NUMBER & DUE DATE", "WORK ORDER NUMBER & ITEM",
                                      "WORK ORDER NUMBER & DESCRIPTION",
                                      "WORK ORDER NUMBER & TASK TYPE"};
constexpr const char* kGroupColumns[] = {"DueOn", "RoutItem", "TaskDesc", "TaskType"};

void BM_Breakdown(benchmark::State& state) {
  core::Program& p = *Shared().program;
  frmMain& m = p.Form<frmMain>();
  const char* grouping = kGroupings[state.range(0)];
  if (m.Combo2.FindExact(grouping) < 0) m.Combo2.AddItem(grouping);
  m.Combo2.SetListIndex(m.Combo2.FindExact(grouping));
  for (auto _ : state) calendar::ShowWOBreakdown(p);
  state.counters["bars"] = static_cast<double>(p.Get<calendar::Balancing>().ChartLabels.size());
}
BENCHMARK(BM_Breakdown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Breakdown_Baseline(benchmark::State& state) {
  const std::string column = kGroupColumns[state.range(0)];
  RunBaseline(state, "SELECT " + column +
                         ", count(*) FROM OpenWO WHERE ReqApproval = '0' GROUP BY " + column +
                         " ORDER BY count(*) DESC LIMIT 20");
}
BENCHMARK(BM_Breakdown_Baseline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_BalanceDay(benchmark::State& state) {
  core::Program& p = *Shared().program;
  long rows = 0;
  Shared().driver.OnModal("frmBalWO", [&](ui::Form& f) {
    rows = static_cast<frmBalWO&>(f).List1.ListCount();
    ui::Unload(f);
  });
  for (auto _ : state) calendar::ShowBalWO(p, BusiestDay());
  state.counters["orders"] = static_cast<double>(rows);
}
BENCHMARK(BM_BalanceDay)->Unit(benchmark::kMillisecond);

void BM_BalanceDay_Baseline(benchmark::State& state) {
  RunBaseline(state, "SELECT WONum, TaskDesc FROM OpenWO WHERE DueOn = '" + BusiestDay() + "'" +
                         kTypePiece + " ORDER BY CAST(EstTime AS INTEGER) DESC");
}
BENCHMARK(BM_BalanceDay_Baseline)->Unit(benchmark::kMillisecond);

// 1,000 orders of the busiest day.
std::vector<std::string> Thousand() {
  std::vector<std::string> numbers;
  jet::Database db((bench::LargeSite() / "data" / "QTASKS.MDB").string());
  jet::Recordset rs =
      db.OpenRecordset("Select Top 1000 WONum from OpenWO where DueOn = ?", {BusiestDay()});
  for (; !rs.Eof(); rs.MoveNext()) numbers.push_back(core::FieldText(rs["WONum"]));
  return numbers;
}

void BM_BalanceApply(benchmark::State& state) {
  bench::DataCopy copy;
  Balance b(copy.dir());
  const std::vector<std::string> numbers = Thousand();
  int n = 0;
  for (auto _ : state)
    calendar::MoveDueDates(*b.program, numbers, (++n % 2) ? "12/30/2030" : "12/31/2030");
  state.counters["orders"] = static_cast<double>(numbers.size());
}
BENCHMARK(BM_BalanceApply)->Unit(benchmark::kMillisecond);

void BM_BalanceApply_Baseline(benchmark::State& state) {
  bench::DataCopy copy;
  const std::vector<std::string> numbers = Thousand();
  sqlite3* db = nullptr;
  sqlite3_open_v2((copy.dir() / core::kQTasks).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE OpenWO SET DueOn = ? WHERE WONum = ?", -1, &st, nullptr);
  int n = 0;
  for (auto _ : state) {
    const char* day = (++n % 2) ? "12/30/2030" : "12/31/2030";
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const std::string& wo : numbers) {
      sqlite3_bind_text(st, 1, day, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, wo.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.counters["orders"] = static_cast<double>(numbers.size());
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_BalanceApply_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
