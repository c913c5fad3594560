// The history viewer's list on the large demo site (about 500,000 closed
// orders), each case beside a raw SQLite query in the same run that returns
// the same rows in the same order:
//   Load        the load as report [01] opens the viewer: equipment orders,
//               "BY WORK ORDER #";
//   DateRange   a one-year closing-date range sorted "BY DATE CLOSED" (the
//               raw query on a substr key of the stored date);
//   DateRangeShort/<days>  the last week or month closed, sorted "BY DATE
//               CLOSED" (the raw query finds the rows by the key the file
//               indexes);
//   TextSearch  a text search in TaskDesc and AuditTrail.
// Each of these should take at most 3 times its baseline. Without one:
//   LoadLongestWait  the load again, with the windows given their events
//               at every step of its long work: longest_wait_ms is the
//               longest they wait for them from the click to the list
//               shown, at most 100 ms.
//   ItemPicker  the item picker opened from the filtering menu over the
//               load's list and closed with Cancel; open_ms is the slowest
//               time from the click to the picker shown, at most 100 ms.
//
// The site is the benchmarks' shared large demo site (bench/large_site.h),
// made once and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "admin/demo.h"
#include "core/program.h"
#include "history/frmSelWO.h"
#include "history/frmSelectMany.h"
#include "history/viewer_state.h"
#include "host/demo_site.h"
#include "host/host_schema.h"
#include "host/profile.h"
#include "host/site_setup.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "program/install_all.h"
#include "ui/headless_driver.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;

// The orders' text search: a word of the demo site's descriptions and logs.
constexpr const char* kTerm = "leak";

fs::path SiteFolder() {
  return fs::absolute(bench::LargeSiteFolder());
}

struct Viewer {
  Viewer() {
    const fs::path folder = SiteFolder();
    if (!host::DemoSiteExists(folder)) {
      std::fprintf(stderr, "Making the large demo site in %s...\n", folder.c_str());
      admin::MakeDemoSite(folder, host::DemoSize::Large);
    }
    auto profile = std::make_shared<const host::HostProfile>(
        host::LoadHostProfile(host::DemoProfilePath(folder)));
    core::Program::Config config;
    config.driver = &driver;
    config.profile = profile;
    config.appFolder = host::SiteLayoutOf(folder).programFolder;
    program = std::make_unique<core::Program>(std::move(config));
    core::TakeProfile(*program, *profile);
    program->DataFolder = host::SiteLayoutOf(folder).dataFolder.string();
    program->SysRights[15] = "1";
    InstallAll(*program);
    qwoc = host::SiteLayoutOf(folder).dataFolder / "QWOC.MDB";
    {
      // The history's indexes and their figures, as the start-up's upgrade
      // gives a site made before them.
      jet::Database history(qwoc.string());
      host::CreateSiteIndexes(history, "QWOC.MDB");
    }
    // As report [01] opens it: every selection empty, mode 1.
    history::ViewerState& h = program->Get<history::ViewerState>();
    history::ClearHistorySelections(h);
    h.HistViewMode = 1;
    form = &program->Form<frmSelWO>();
  }
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  frmSelWO* form = nullptr;
  fs::path qwoc;
};

Viewer& TheViewer() {
  static Viewer v;
  return v;
}

// The rows of a raw query, each column read as text, as the viewer reads
// its rows.
long RawRows(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.string());
  // The file's indexes use the program's text collation.
  jet::RegisterFunctions(db);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  long rows = 0;
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      sqlite3_column_text(st, i);
      bytes += static_cast<size_t>(sqlite3_column_bytes(st, i));
    }
    ++rows;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  benchmark::DoNotOptimize(bytes);
  return rows;
}

constexpr const char* kColumns = "WONum, TaskDesc, CloseType, CmpMin, Downtime, PerComp";
// Equipment holds nearly all the history: its orders are read through the
// table, not searched in the item index ("+" keeps plain SQLite off it).
constexpr const char* kLoadWhere =
    " FROM WOC WHERE WONum <> '0' AND +RoutType = 'EQUIPMENT' AND (NWOProj = '0' OR "
    "trim(NWOProj) = '')";

// The last 365 days, as the viewer holds them and as substr keys.
struct Year {
  vb::Date from, to;
  std::string fromKey, toKey;
};
Year LastYear() {
  const vb::Date to = vb::Today();
  const vb::Date from{to.serial - 365};
  return {from, to, vb::Format(vb::Variant(from), "yyyymmdd"),
          vb::Format(vb::Variant(to), "yyyymmdd")};
}

// Resets the viewer to the load's state, then applies `set`.
template <class F>
void Prepare(Viewer& v, F set) {
  history::ViewerState& h = v.program->Get<history::ViewerState>();
  history::ClearHistorySelections(h);
  h.HistSelItemType = "EQUIPMENT";
  v.form->SortClause = "order by WONum Desc";
  v.form->txtSearchterm.SetText("");
  set(h, *v.form);
}

void Report(benchmark::State& state, long rows) {
  state.counters["rows"] = static_cast<double>(rows);
}

// The viewer's list holds the baseline's rows, in its order.
void CheckSameRows(benchmark::State& state, const Viewer& v, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(v.qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  jet::RegisterFunctions(db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  int i = 0;
  bool same = true;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string number = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    same = same && v.form->List1.List(i++).rfind(number + " : ", 0) == 0;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (!same || i != v.form->List1.ListCount()) state.SkipWithError("rows differ from the baseline");
}

std::string LoadSql() {
  return std::string("SELECT ") + kColumns + kLoadWhere + " ORDER BY WONum DESC";
}

std::string DateRangeSql() {
  const Year y = LastYear();
  const std::string key =
      "(substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || substr(CloseDate, 4, 2))";
  return std::string("SELECT ") + kColumns + ", CloseDate" + kLoadWhere + " AND " + key +
         " BETWEEN '" + y.fromKey + "' AND '" + y.toKey + "' ORDER BY " + key + " DESC, WONum DESC";
}

std::string TextSearchSql() {
  const std::string term = kTerm;
  return std::string("SELECT ") + kColumns + kLoadWhere + " AND (instr(upper(TaskDesc), upper('" +
         term + "')) > 0 OR instr(upper(AuditTrail), upper('" + term +
         "')) > 0) ORDER BY WONum DESC";
}

void BM_Load(benchmark::State& state) {
  Viewer& v = TheViewer();
  Prepare(v, [](history::ViewerState&, frmSelWO&) {});
  for (auto _ : state) v.form->LoadHistoryList();
  Report(state, v.form->List1.ListCount());
  CheckSameRows(state, v, LoadSql());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Load_Baseline(benchmark::State& state) {
  Viewer& v = TheViewer();
  long rows = 0;
  const std::string sql = LoadSql();
  for (auto _ : state) rows = RawRows(v.qwoc, sql);
  Report(state, rows);
}
BENCHMARK(BM_Load_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DateRange(benchmark::State& state) {
  Viewer& v = TheViewer();
  const Year y = LastYear();
  Prepare(v, [&](history::ViewerState& h, frmSelWO& f) {
    h.HistSelDates = history::ClosedDates{y.from, y.to};
    f.SortClause = "order by StoredDate(CloseDate) desc, WONum desc";
  });
  for (auto _ : state) v.form->LoadHistoryList();
  Report(state, v.form->List1.ListCount());
  CheckSameRows(state, v, DateRangeSql());
}
BENCHMARK(BM_DateRange)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DateRange_Baseline(benchmark::State& state) {
  Viewer& v = TheViewer();
  const std::string sql = DateRangeSql();
  long rows = 0;
  for (auto _ : state) rows = RawRows(v.qwoc, sql);
  Report(state, rows);
}
BENCHMARK(BM_DateRange_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

// The last `days` days closed, as the viewer holds them and as keys.
Year LastDays(int days) {
  const vb::Date to = vb::Today();
  const vb::Date from{to.serial - days};
  return {from, to, vb::Format(vb::Variant(from), "yyyymmdd"),
          vb::Format(vb::Variant(to), "yyyymmdd")};
}

std::string ShortRangeSql(int days) {
  const Year y = LastDays(days);
  const std::string key = jet::StoredDateKeySql("CloseDate");
  std::string where = kLoadWhere;
  where.replace(where.find(" FROM WOC "), 10, " FROM WOC NOT INDEXED ");
  return std::string("SELECT ") + kColumns + ", CloseDate" + where +
         " AND rowid IN (SELECT rowid FROM WOC WHERE " + key + " BETWEEN '" + y.fromKey +
         "' AND '" + y.toKey + "') ORDER BY " + key + " DESC, WONum DESC";
}

void BM_DateRangeShort(benchmark::State& state) {
  Viewer& v = TheViewer();
  const Year y = LastDays(static_cast<int>(state.range(0)));
  Prepare(v, [&](history::ViewerState& h, frmSelWO& f) {
    h.HistSelDates = history::ClosedDates{y.from, y.to};
    f.SortClause = "order by StoredDate(CloseDate) desc, WONum desc";
  });
  for (auto _ : state) v.form->LoadHistoryList();
  Report(state, v.form->List1.ListCount());
  CheckSameRows(state, v, ShortRangeSql(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DateRangeShort)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DateRangeShort_Baseline(benchmark::State& state) {
  Viewer& v = TheViewer();
  const std::string sql = ShortRangeSql(static_cast<int>(state.range(0)));
  long rows = 0;
  for (auto _ : state) rows = RawRows(v.qwoc, sql);
  Report(state, rows);
}
BENCHMARK(BM_DateRangeShort_Baseline)
    ->Arg(7)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_TextSearch(benchmark::State& state) {
  Viewer& v = TheViewer();
  Prepare(v, [](history::ViewerState&, frmSelWO& f) { f.txtSearchterm.SetText(kTerm); });
  for (auto _ : state) v.form->LoadHistoryList();
  Report(state, v.form->List1.ListCount());
  CheckSameRows(state, v, TextSearchSql());
}
BENCHMARK(BM_TextSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TextSearch_Baseline(benchmark::State& state) {
  Viewer& v = TheViewer();
  const std::string sql = TextSearchSql();
  long rows = 0;
  for (auto _ : state) rows = RawRows(v.qwoc, sql);
  Report(state, rows);
}
BENCHMARK(BM_TextSearch_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadLongestWait(benchmark::State& state) {
  Viewer& v = TheViewer();
  Prepare(v, [](history::ViewerState&, frmSelWO&) {});
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  double longest = 0;
  Clock::time_point last;
  v.driver.OnBusyEvents([&](const ui::BusyProgress*) {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, ms(now - last));
    last = now;
    return false;
  });
  for (auto _ : state) {
    last = Clock::now();
    v.form->LoadHistoryList();
    longest = std::max(longest, ms(Clock::now() - last));
  }
  v.driver.OnBusyEvents(nullptr);
  state.counters["longest_wait_ms"] = longest;
  Report(state, v.form->List1.ListCount());
}
BENCHMARK(BM_LoadLongestWait)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ItemPicker(benchmark::State& state) {
  Viewer& v = TheViewer();
  Prepare(v, [](history::ViewerState&, frmSelWO&) {});
  v.form->LoadHistoryList();
  if (!v.form->Visible()) v.form->Show();
  v.form->cmdShowFilterOptions_Click();
  using Clock = std::chrono::steady_clock;
  double slowest = 0;
  int entries = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    v.driver.OnModalOnce("frmSelectMany", [&](ui::Form& f) {
      shown = Clock::now();
      auto& picker = static_cast<frmSelectMany&>(f);
      entries = picker.List1.ListCount();
      picker.Command15_Click();
    });
    ui::testing::Click(v.form->cmdItem);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(shown - start).count());
  }
  v.form->Command8_Click();
  state.counters["open_ms"] = slowest;
  state.counters["entries"] = entries;
  state.counters["rows"] = v.form->List1.ListCount();
}
BENCHMARK(BM_ItemPicker)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
