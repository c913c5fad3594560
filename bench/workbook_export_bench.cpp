// Workbook exports on the large demo site, from the query to the saved
// file:
// - BM_ActivityWorkbook runs report 700 over 01/01/1990 to 12/31/2099:
//   every activity-log entry of every open and closed order, about 1.5
//   million rows, more than a sheet holds. Counters: rows, sheets, peak_mb
//   (the process's peak resident memory during the run: at most 600) and
//   file_mb. Beside BM_ActivityWorkbook_Baseline, which reads the same rows
//   with plain SQLite statements and keeps each row's texts as the report
//   would. Its target is set against the next case: the workbook library
//   alone takes about ten times the plain reading.
// - BM_ActivityWorkbookLibraryOnly writes the rows the baseline reads
//   straight into a workbook with libxlsxwriter in its constant-memory
//   mode, as the stand-in writes a long sheet: what the library's writing
//   (its XML and its compression) costs alone, the floor of the case above.
// - BM_ViewerExport exports the report viewer's lines to a workbook, one
//   line a row: the lines of report 85 over the same range, the longest
//   report of the catalogue (about 3.7 million lines), filled once before
//   the timing. Counters as above.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/excel.h"
#include "large_site.h"
#include "memory.h"
#include "program/install_all.h"
#include "reports/run.h"
#include "ui/headless_driver.h"

namespace {

constexpr const char* kFrom = "01/01/1990";
constexpr const char* kTo = "12/31/2099";

// The sheets of a workbook: its archive's entries "xl/worksheets/sheetN.xml",
// named in the central directory at the file's end.
long SheetsOf(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return 0;
  std::string tail(1 << 20, '\0');
  const long size = static_cast<long>(std::filesystem::file_size(file));
  const long from = std::max(0L, size - static_cast<long>(tail.size()));
  std::fseek(f, from, SEEK_SET);
  tail.resize(std::fread(tail.data(), 1, tail.size(), f));
  std::fclose(f);
  auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(tail[at])) |
           static_cast<size_t>(static_cast<unsigned char>(tail[at + 1])) << 8;
  };
  const size_t end = tail.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) return 0;
  const size_t directory = (u16(end + 16) | u16(end + 18) << 16) - static_cast<size_t>(from);
  long sheets = 0;
  for (size_t at = directory, i = 0; i < u16(end + 10); ++i) {
    const std::string name = tail.substr(at + 46, u16(at + 28));
    if (name.rfind("xl/worksheets/sheet", 0) == 0) ++sheets;
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
  }
  return sheets;
}

struct ExportSite {
  ExportSite() {
    program = bench::LargeSiteReportProgram(driver);
    core::Program& p = *program;
    p.RetryLimit = 1;
    p.Get<core::Settings>().IndLogging = true;  // report 85 asks for it
    driver.OnModal<frmDateRange>([this](frmDateRange& w) {
      core::Pickers& a = program->Get<core::Pickers>();
      a.SelOK = "x";
      a.SelFromDate = kFrom;
      a.SelToDate = kTo;
      ui::Unload(w);
    });
  }
  ~ExportSite() { jet::CloseAllCached(); }
  core::Program& p() { return *program; }

  void RunBody(long code) {
    frmRepDisplay& viewer = p().Form<frmRepDisplay>();
    viewer.List1.Clear();
    reports::ReportRun run(p(), code, viewer, {});
    (*p().Get<reports::ReportBodies>().Of(code))(run);
  }

  // The workbook the last export showed, read for its size and its sheets
  // and removed; false when none was shown.
  bool TakeShown(double& fileMb, long& sheets) {
    if (driver.ShellCalls().size() == shown) return false;
    shown = driver.ShellCalls().size();
    const std::filesystem::path file = driver.ShellCalls().back().Target;
    fileMb = static_cast<double>(std::filesystem::file_size(file)) / 1048576.0;
    sheets = SheetsOf(file);
    std::filesystem::remove(file);
    return true;
  }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  size_t shown = 0;
};

ExportSite& TheSite() {
  static ExportSite site;
  return site;
}

double Ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Times `run` once per iteration with the peak memory, and the rows,
// sheets and size of the workbook it showed.
template <class Run>
void TimeExport(benchmark::State& state, long rows, Run run) {
  ExportSite& s = TheSite();
  double peak = 0, fileMb = 0;
  long sheets = 0;
  for (auto _ : state) {
    bench::ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    run(s);
    state.SetIterationTime(Ms(start) / 1000);
    peak = std::max(peak, bench::StatusMb("VmHWM"));
    if (!s.TakeShown(fileMb, sheets)) state.SkipWithError("no workbook was shown");
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["sheets"] = static_cast<double>(sheets);
  state.counters["peak_mb"] = peak;
  state.counters["file_mb"] = fileMb;
}

// The rows of report 700, read with plain statements, each handed to
// `row` as its ten texts.
template <class Row>
long ReadActivityRows(std::vector<std::string>& sink, Row row) {
  const std::filesystem::path data = bench::LargeSite() / "data";
  long rows = 0;
  for (const bool open : {true, false}) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((data / (open ? core::kQTasks : core::kQWoc)).c_str(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const std::string sql =
        std::string("SELECT Q.WONum, Q.RoutItem, Q.WOGenDate, ") + (open ? "''" : "Q.CloseDate") +
        ", Q.Priority, Q.TaskType, A.CmpMin, A.Downtime, A.AccountID, A.LogDate FROM " +
        (open ? "OpenWO Q LEFT JOIN Ind_Audit A" : "WOC Q LEFT JOIN cAudit A") +
        " ON Q.WONum = A.WONum WHERE substr(A.LogDate, 7, 4) BETWEEN '1990' AND '2099' "
        "ORDER BY Q.WONum";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      sink.clear();
      for (int c = 0; c < 10; ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        sink.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      row(sink);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  return rows;
}

long ReadActivityRows(std::vector<std::string>& sink) {
  return ReadActivityRows(
      sink, [](std::vector<std::string>& row) { benchmark::DoNotOptimize(row.data()); });
}

long ActivityRows() {
  static const long rows = [] {
    std::vector<std::string> sink;
    return ReadActivityRows(sink);
  }();
  return rows;
}

void BM_ActivityWorkbook(benchmark::State& state) {
  TimeExport(state, ActivityRows(), [](ExportSite& s) { s.RunBody(700); });
}
BENCHMARK(BM_ActivityWorkbook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ActivityWorkbook_Baseline(benchmark::State& state) {
  std::vector<std::string> sink;
  long rows = 0;
  for (auto _ : state) rows = ReadActivityRows(sink);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ActivityWorkbook_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ActivityWorkbookLibraryOnly(benchmark::State& state) {
  // A name of this process's own: benchmarks of several trees may run at once.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("palveron-bench-library-only-" + std::to_string(::getpid()) + ".xlsx");
  const std::string temporary = std::filesystem::temp_directory_path().string();
  std::vector<std::string> sink;
  long sheets = 0;
  for (auto _ : state) {
    lxw_workbook_options options = {LXW_TRUE, const_cast<char*>(temporary.c_str()), LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* sheet = nullptr;
    lxw_row_t r = 0;
    sheets = 0;
    ReadActivityRows(sink, [&](const std::vector<std::string>& row) {
      if (!sheet || r == host::excel::kMaxRows) {
        sheet = workbook_add_worksheet(book, nullptr);
        ++sheets;
        r = 1;
      }
      worksheet_write_string(sheet, r, 0, "NORTH PLANT", nullptr);
      for (lxw_col_t c = 0; c < 10; ++c) {
        if (row[c].empty()) continue;
        if (c == 6 || c == 7)
          worksheet_write_number(sheet, r, c + 1, std::atof(row[c].c_str()), nullptr);
        else
          worksheet_write_string(sheet, r, c + 1, row[c].c_str(), nullptr);
      }
      ++r;
    });
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("the workbook was not written");
  }
  state.counters["sheets"] = static_cast<double>(sheets);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  state.counters["file_mb"] = error ? 0.0 : static_cast<double>(size) / 1048576.0;
  std::filesystem::remove(file, error);
}
BENCHMARK(BM_ActivityWorkbookLibraryOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ViewerExport(benchmark::State& state) {
  ExportSite& s = TheSite();
  s.RunBody(85);
  const long lines = s.p().Form<frmRepDisplay>().List1.ListCount();
  TimeExport(state, lines,
             [](ExportSite& site) { site.p().Form<frmRepDisplay>().Command1_Click(); });
}
BENCHMARK(BM_ViewerExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
