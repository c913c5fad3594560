// Report output on the large demo site, each case beside its baseline in
// the same run:
// - BM_DateWindow counts the WOC rows closed within a year through the
//   report date helper (StoredDateOf, AndDateWindow) and the program's
//   database layer; BM_DateWindow_Baseline counts them with plain SQLite on
//   a "YYYYMMDD" key made with substr. Target: at most 1.5x.
// - BM_ReportPage prints a 200,000-line report viewer into the text-report
//   page (tokens, escaping, file); BM_ReportPage_Baseline escapes and
//   writes the same lines in a plain loop. Target: at most 2x.
// - BM_ReportExcel exports the same viewer to a workbook through the
//   viewer's export command; BM_ReportExcel_Baseline writes the same lines
//   with libxlsxwriter alone. Target: at most 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/program.h"
#include "jet/database.h"
#include "large_site.h"
#include "program/install_all.h"
#include "reports/conventions.h"
#include "reports/text_print.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

constexpr int kLines = 200000;

struct ReportSite {
  ReportSite() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = (bench::LargeSite() / "data").string();
    core::WriteProgramTemplates(p.AppFolder);
    p.Get<core::PrintClock>().wait = [](int) {};
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    driver.OnModal<frmPrint>([](frmPrint& f) { f.Picture2_Click(); });
    qwoc = (bench::LargeSite() / "data" / core::kQWoc).string();
    // Report lines as the bodies write them: padded columns, some marks.
    for (int i = 0; i < kLines; ++i) {
      lines.push_back("WO# " + std::to_string(100000 + i) + "   PUMP-" + std::to_string(i % 97) +
                      " : FEED PUMP & VALVE <" + std::to_string(i % 7) + ">     12.50     3.25");
    }
  }
  ~ReportSite() { jet::CloseAllCached(); }
  core::Program& p() { return *program; }
  frmRepDisplay& Viewer() {
    frmRepDisplay& v = p().Form<frmRepDisplay>();
    if (v.List1.ListCount() != kLines) {
      v.List1.Clear();
      for (const std::string& l : lines) v.List1.AddItem(l);
    }
    return v;
  }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string qwoc;
  std::vector<std::string> lines;
};

ReportSite& TheReportSite() {
  static ReportSite site;
  return site;
}

// A year of closings, as the picker would give it month first.
void PickLastYear(core::Program& p) {
  p.MonthFirst = true;
  core::Pickers& a = p.Get<core::Pickers>();
  a.SelFromDate = "01/01/2025";
  a.SelToDate = "12/31/2025";
}

void BM_DateWindow(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  PickLastYear(s.p());
  jet::Database db = s.p().OpenData(core::kQWoc);
  long n = 0;
  for (auto _ : state) {
    jet::Where w;
    reports::AndDateWindow(w, reports::StoredDateOf("CloseDate"), reports::PickedWindow(s.p()));
    jet::Recordset rs = db.OpenRecordset("Select Count(*) from WOC" + w.Sql(), w.Params());
    n = vb::CLng(rs.Value(0));
  }
  state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_DateWindow)->Unit(benchmark::kMillisecond);

void BM_DateWindow_Baseline(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT count(*) FROM WOC WHERE substr(CloseDate, 7, 4) || substr(CloseDate, "
                     "1, 2) || substr(CloseDate, 4, 2) BETWEEN ?1 AND ?2",
                     -1, &st, nullptr);
  long n = 0;
  for (auto _ : state) {
    sqlite3_bind_text(st, 1, "20250101", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "20251231", -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_DateWindow_Baseline)->Unit(benchmark::kMillisecond);

void BM_ReportPage(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  for (auto _ : state) {
    frmRepDisplay& v = s.Viewer();
    reports::PrintTextReport(s.p(), v);  // unloads the viewer
  }
}
BENCHMARK(BM_ReportPage)->Unit(benchmark::kMillisecond);

void BM_ReportPage_Baseline(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  const std::string page = (std::filesystem::path(s.p().AppFolder) / "baseline.htm").string();
  for (auto _ : state) {
    frmRepDisplay& v = s.Viewer();
    std::ofstream out(page, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < v.List1.ListCount(); ++i)
      out << core::HtmlEscape(v.List1.List(i)) << "<br>\r\n";
    out.close();
    ui::Unload(v);
  }
  std::filesystem::remove(page);
}
BENCHMARK(BM_ReportPage_Baseline)->Unit(benchmark::kMillisecond);

// Removes the workbooks the export left for the desktop to open.
void DropShownWorkbooks(ReportSite& s) {
  static size_t done = 0;
  const std::vector<ui::ShellCall>& calls = s.driver.ShellCalls();
  for (; done < calls.size(); ++done) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(calls[done].Target).parent_path(), ec);
  }
}

void BM_ReportExcel(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  frmRepDisplay& v = s.Viewer();
  for (auto _ : state) {
    v.Command1_Click();
    state.PauseTiming();
    DropShownWorkbooks(s);
    state.ResumeTiming();
  }
}
// The workbook is saved on a thread of its own while the windows' thread
// shows the progress: the time is the wall clock's, and a few runs each,
// so that the first run's fresh memory (which the baseline, run after it,
// finds ready) does not decide the ratio alone.
BENCHMARK(BM_ReportExcel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReportExcel_Baseline(benchmark::State& state) {
  ReportSite& s = TheReportSite();
  const std::string file = (std::filesystem::path(s.p().AppFolder) / "baseline.xlsx").string();
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* courier = workbook_add_format(book);
    format_set_font_name(courier, "Courier");
    for (int i = 0; i < kLines; ++i) {
      worksheet_write_string(sheet, static_cast<lxw_row_t>(i), 0, s.lines[i].c_str(), courier);
    }
    worksheet_set_column(sheet, 0, 0, 90, nullptr);
    workbook_close(book);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReportExcel_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
