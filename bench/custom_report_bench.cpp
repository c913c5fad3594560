// Custom reports on the large demo site, each case beside its baseline in
// the same run:
// - BM_CustomTotalCostsByItem runs the seeded "TOTAL COSTS BY ITEM" (WOC
//   joined with cParts) through the user's runner into the grid;
//   BM_CustomTotalCostsByItem_Baseline steps the same translated statement
//   with plain SQLite. Target: at most 1.5x.
// - BM_CustomDateRange runs the seeded "TOTAL COSTS BY COST CENTER
//   (IN-HOUSE) BY SELECTED DATE RANGE", which reads every closing date
//   through CDate twice, over the whole history; its baseline steps the
//   same translated statement with plain SQLite. Target: at most 1.5x.
// - BM_CustomCsv runs "OPEN WORK ORDER - BY ITEM" (limited to 50,000
//   orders) into the grid and writes the grid's CSV file;
//   BM_CustomCsv_Baseline scans the same rows with plain SQLite and writes
//   the same RFC 4180 text. Target: at most 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/frmDateRange.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "program/install_all.h"
#include "reports/custom_reports.h"
#include "reports/frmOutput.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

constexpr int kCsvRows = 50000;
constexpr const char* kCsvTitle = "BENCH OPEN WORK ORDERS";

// The seeded "OPEN WORK ORDER - BY ITEM" on the first 50,000 orders.
const std::string kOpenSql = "SELECT TOP " + std::to_string(kCsvRows) +
                             " WONUM AS [WORK ORDER #], FORMAT(DUEON, \"_!DF_\") AS [DUE DATE], "
                             "ROUTTYPE AS [ITEM TYPE], ROUTITEM AS [ITEM] FROM OPENWO ORDER BY "
                             "ROUTITEM ASC";

std::string LargeData(const char* file) {
  return (bench::LargeSite() / "data" / file).string();
}

std::string CsvPath() {
  return (std::filesystem::temp_directory_path() / "palveron-custom-bench.csv").string();
}

// The program on a copy of the large site's data files, which gets the
// benchmark's own report. One per benchmark: the grid window keeps its
// recordset open, and the program must end while the database layer's
// buffers still exist.
struct CustomSite {
  CustomSite() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = data.dir().string();
    p.UserInfo.AccessLevel = "2";
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    jet::Database db((data.dir() / core::kQTasks).string());
    db.Execute("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, '2')",
               {vb::Variant(kCsvTitle), vb::Variant(kOpenSql)});
  }
  ~CustomSite() {
    program.reset();
    jet::CloseAllCached();
  }
  core::Program& p() { return *program; }

  ui::HeadlessDriver driver;
  bench::DataCopy data;
  std::unique_ptr<core::Program> program;
};

// Steps `jetSql`, translated as the database layer translates it, with
// the Jet functions registered; calls `row` for each result row.
template <class Row>
void StepRaw(const std::string& file, const std::string& jetSql, const std::string& param,
             Row row) {
  const std::string sql = jet::Translate(jetSql)->sql;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  jet::RegisterFunctions(db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (!param.empty()) sqlite3_bind_text(st, 1, param.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A catalogue report's SQL as the large site stores it.
std::string StoredReportSql(const char* title) {
  return vb::CStr(
      jet::Database(LargeData(core::kQTasks))
          .OpenRecordset("SELECT RepSQL FROM Reports WHERE RepTitle = ?", {vb::Variant(title)})
          .Value(0));
}

// StepRaw reading every cell of every row; answers the rows.
long ReadEveryCell(const std::string& file, const std::string& jetSql, const std::string& param) {
  long rows = 0;
  StepRaw(file, jetSql, param, [&](sqlite3_stmt* st) {
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++rows;
  });
  return rows;
}

void BM_CustomTotalCostsByItem(benchmark::State& state) {
  CustomSite s;
  long rows = 0;
  for (auto _ : state) {
    if (!reports::RunCustom(s.p(), "TOTAL COSTS BY ITEM", reports::CustomRunner::User))
      state.SkipWithError("the run failed");
    rows = s.p().Form<frmOutput>().MFG1.Rows() - 1;
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CustomTotalCostsByItem)->Unit(benchmark::kMillisecond);

void BM_CustomTotalCostsByItem_Baseline(benchmark::State& state) {
  const std::string qwoc = LargeData(core::kQWoc);
  const std::string costs = StoredReportSql("TOTAL COSTS BY ITEM");
  long rows = 0;
  for (auto _ : state) rows = ReadEveryCell(qwoc, costs, "");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CustomTotalCostsByItem_Baseline)->Unit(benchmark::kMillisecond);

constexpr const char* kDateRangeTitle =
    "TOTAL COSTS BY COST CENTER (IN-HOUSE) BY SELECTED DATE RANGE";

void BM_CustomDateRange(benchmark::State& state) {
  CustomSite s;
  s.driver.OnModal<frmDateRange>([](frmDateRange& w) {
    w.SetStart(vb::DateSerial(1990, 1, 1));
    w.SetEnd(vb::DateSerial(2099, 12, 31));
    w.Command3_Click();
  });
  long rows = 0;
  for (auto _ : state) {
    if (!reports::RunCustom(s.p(), kDateRangeTitle, reports::CustomRunner::User))
      state.SkipWithError("the run failed");
    rows = s.p().Form<frmOutput>().MFG1.Rows() - 1;
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CustomDateRange)->Unit(benchmark::kMillisecond);

void BM_CustomDateRange_Baseline(benchmark::State& state) {
  const std::string qwoc = LargeData(core::kQWoc);
  std::string sql = StoredReportSql(kDateRangeTitle);
  // The first day bound as the runner binds it, the last one written in.
  const std::string start = "\"{SELDATESTART}\"", end = "\"{SELDATEEND}\"";
  sql.replace(sql.find(start), start.size(), "?");
  sql.replace(sql.find(end), end.size(), "'12/31/2099'");
  long rows = 0;
  for (auto _ : state) rows = ReadEveryCell(qwoc, sql, "01/01/1990");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CustomDateRange_Baseline)->Unit(benchmark::kMillisecond);

void BM_CustomCsv(benchmark::State& state) {
  CustomSite s;
  const std::string csv = CsvPath();
  for (auto _ : state) {
    if (!reports::RunCustom(s.p(), kCsvTitle, reports::CustomRunner::User))
      state.SkipWithError("the run failed");
    s.driver.ExpectFileDialog(csv);
    s.p().Form<frmOutput>().Command3_Click();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(csv));
  std::filesystem::remove(csv);
}
BENCHMARK(BM_CustomCsv)->Unit(benchmark::kMillisecond);

void BM_CustomCsv_Baseline(benchmark::State& state) {
  const std::string qtasks = LargeData(core::kQTasks);
  const std::string csv = CsvPath();
  // The same statement with the date format bound, as the runner binds it.
  std::string sql = kOpenSql;
  sql.replace(sql.find("\"_!DF_\""), 7, "?");
  std::string dateFmt;
  {
    ui::HeadlessDriver driver;
    dateFmt = bench::DemoSiteProgram(driver, bench::LargeSite())->Flags.DateFmt;
  }
  for (auto _ : state) {
    std::ofstream out(csv, std::ios::binary | std::ios::trunc);
    std::string chunk = "\xEF\xBB\xBFWORK ORDER #,DUE DATE,ITEM TYPE,ITEM,\r\n";
    StepRaw(qtasks, sql, dateFmt, [&](sqlite3_stmt* st) {
      for (int c = 0; c < 4; ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        chunk += reports::CsvField(t ? reinterpret_cast<const char*>(t) : "");
        chunk += ',';
      }
      chunk += "\r\n";
      if (chunk.size() > (1 << 16)) {
        out << chunk;
        chunk.clear();
      }
    });
    out << chunk;
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(csv));
  std::filesystem::remove(csv);
}
BENCHMARK(BM_CustomCsv_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
