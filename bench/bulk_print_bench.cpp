// Bulk print on the large demo site, each case beside its baseline in the
// same run:
// - BM_BulkPrint500 prints 500 approved open orders through the bulk print
//   window to the headless printer (page, status "P"); BM_BulkPrint500_Baseline does
//   each printout's reads and writes with prepared SQLite statements on
//   connections opened once: the order, its parts, its attachments, the last
//   closing of its routine and task (WOC's RoutNum, TaskNum index), its item
//   row, and the printed mark. Target: at most 3x the baseline. The counter
//   s_per_order is the time per order.
// - BM_BulkList fills the list with every approved order; BM_BulkList_Baseline
//   scans the same OpenWO rows. Target: at most 2x.
//
// Both work on a copy of the site's data files (bench/large_site.h), so the
// printed marks never reach the site the other benchmarks use.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/option_store.h"
#include "core/print_templates.h"
#include "core/program.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"
#include "ui/headless_driver.h"
#include "workorders/frmBulkPrint.h"

namespace {

constexpr int kOrders = 500;

// The program on a copy of the large site's data, with the templates in its
// program folder and the bulk print window open on every approved order.
struct PrintSite {
  PrintSite() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = data.dir().string();
    core::WriteProgramTemplates(p.AppFolder);
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    p.Get<core::Settings>().AttachPrint = 0;
    p.Get<core::Settings>().QuietMode = true;
    workorders::LoadBulkPrintList(p, "", "");
  }
  core::Program& p() { return *program; }
  frmBulkPrint& window() { return program->Form<frmBulkPrint>(); }
  // The first `count` lines selected, the others not.
  void Select(int count) {
    ui::ListBox& l = window().List1;
    for (int i = 0; i < l.ListCount(); ++i) l.SetSelected(i, i < count);
  }
  std::vector<std::string> FirstOrders(int count) {
    std::vector<std::string> wos;
    ui::ListBox& l = window().List1;
    for (int i = 0; i < count && i < l.ListCount(); ++i) {
      const std::string line = l.List(i);
      wos.push_back(line.substr(0, line.find(" : ")));
    }
    return wos;
  }

  bench::DataCopy data;
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

PrintSite& TheSite() {
  static PrintSite site;
  return site;
}

void BM_BulkPrint500(benchmark::State& state) {
  PrintSite& s = TheSite();
  s.Select(kOrders);
  for (auto _ : state) s.window().Command1_Click();
  state.counters["s_per_order"] = benchmark::Counter(
      kOrders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pages"] = static_cast<double>(s.driver.HtmlPrints().size());
}

// A prepared statement of a connection, finalised with it.
struct Statement {
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Statement() { sqlite3_finalize(st); }
  void Bind(int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT);
  }
  std::string Text(int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_stmt* st = nullptr;
};

void BM_BulkPrint500_Baseline(benchmark::State& state) {
  PrintSite& s = TheSite();
  const std::vector<std::string> wos = s.FirstOrders(kOrders);
  sqlite3* db = nullptr;
  sqlite3_open((s.data.dir() / "QTASKS.MDB").c_str(), &db);
  const std::string woc = (s.data.dir() / "QWOC.MDB").string();
  const std::string equip =
      (bench::LargeSite() / "addindata" / "Equipment" / "qEInfo.mdb").string();
  sqlite3_exec(db, ("ATTACH '" + woc + "' AS woc").c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, ("ATTACH '" + equip + "' AS eq").c_str(), nullptr, nullptr, nullptr);
  {
    Statement order(db, "SELECT * FROM OpenWO WHERE WONum = ?1");
    Statement parts(db, "SELECT Part, PartQty, Inventoried FROM WOParts WHERE WONum = ?1");
    Statement attach(db, "SELECT WONum FROM WOAttach WHERE WONum = ?1");
    Statement last(db,
                   "SELECT max(substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || "
                   "substr(CloseDate, 4, 2)) FROM woc.WOC WHERE RoutNum = ?1 AND TaskNum = ?2 "
                   "AND CloseType = '0'");
    Statement item(db, "SELECT * FROM eq.Equip WHERE e_ID = ?1");
    Statement mark(db,
                   "UPDATE OpenWO SET wStat = 'P' WHERE WONum = ?1 AND (wStat IS NULL OR "
                   "trim(wStat) = '')");
    const int routCol = 2, taskCol = 7, itemCol = 4;
    for (auto _ : state) {
      for (const std::string& wo : wos) {
        order.Bind(1, wo);
        std::string rout, task, routItem;
        if (sqlite3_step(order.st) == SQLITE_ROW) {
          for (int c = 0; c < sqlite3_column_count(order.st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(order.st, c));
          rout = order.Text(routCol);
          task = order.Text(taskCol);
          routItem = order.Text(itemCol);
        }
        sqlite3_reset(order.st);
        parts.Bind(1, wo);
        bench::Drain(parts.st);
        attach.Bind(1, wo);
        bench::Drain(attach.st);
        last.Bind(1, rout);
        last.Bind(2, task);
        bench::Drain(last.st);
        item.Bind(1, routItem);
        bench::Drain(item.st);
        mark.Bind(1, wo);
        sqlite3_step(mark.st);
        sqlite3_reset(mark.st);
      }
    }
  }
  sqlite3_close(db);
  state.counters["s_per_order"] = benchmark::Counter(
      kOrders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BulkList(benchmark::State& state) {
  PrintSite& s = TheSite();
  for (auto _ : state) workorders::LoadBulkPrintList(s.p(), "", "");
  state.counters["rows"] = s.window().List1.ListCount();
}

void BM_BulkList_Baseline(benchmark::State& state) {
  PrintSite& s = TheSite();
  sqlite3* db = nullptr;
  sqlite3_open_v2((s.data.dir() / "QTASKS.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  long rows = 0;
  {
    Statement scan(db, "SELECT WONum, TaskDesc, DueOn FROM OpenWO WHERE ReqApproval = '0'");
    for (auto _ : state) rows = bench::Drain(scan.st);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_BulkPrint500_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkPrint500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkList_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkList)->Unit(benchmark::kMillisecond);

}  // namespace
