// The calendar's views on the large demo site, a four-week grid around its
// busiest days (about 19,000 bars, up to about 1,900 a day), each against
// plain SQLite reading the same rows:
//   BM_CalendarSummary              the summary view drawn (headless driver)
//   BM_CalendarSummary_Baseline     one statement grouping the orders by day
//   BM_CalendarWorkOrders           the work-order view drawn (headless driver)
//   BM_CalendarWorkOrders_Baseline  one statement reading the bars' columns
//   BM_CalendarWorkOrdersQt         the work-order view drawn by the Qt driver
//                                   (offscreen), when the benchmark has Qt
//   BM_CalendarWorkOrdersQt_Baseline the same statement
//   BM_CalendarExcelQt              the work-order view's "Excel" export
//                                   under the Qt driver: its time, and the
//                                   windows' longest wait (longest_wait_ms,
//                                   a timer of 5 ms; target 100 ms)
// Targets: each view at most 3x its baseline, under Qt as well. The
// work-order view loads the controls of the bars that can be seen only.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "large_site.h"
#include "program/install_all.h"
#include "vb/format.h"
#include "vb/strings.h"

#ifdef PALVERON_BENCH_QT
#include <QApplication>

#include "calendar/cal_output.h"
#include "longest_wait.h"
#include "qt_app.h"
#include "qtui/qt_driver.h"
#endif

namespace {

constexpr const char* kTypePiece = " AND (NWOPROJ <> '1' OR NWOPROJ IS NULL OR trim(NWOPROJ) = '')";

// A program on the large site with the calendar loaded on a four-week grid.
struct Calendar {
  explicit Calendar(ui::Driver& driver) {
    bench::SetClockToBusiestDay();
    const std::filesystem::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    InstallAll(p);
    core::LoadSettings(p);
    p.Get<core::Settings>().VSStartView = "0";
    p.Get<calendar::Geometry>().CalWeeks = 4;
    w = &p.Form<frmCalSched>();
  }
  std::unique_ptr<core::Program> program;
  frmCalSched* w = nullptr;
};

Calendar& Headless() {
  static ui::HeadlessDriver driver;
  static Calendar calendar(driver);
  return calendar;
}

// The grid's days as stored due dates, for the baselines' IN list.
std::string GridDays(frmCalSched& w) {
  std::string in;
  for (long k = 1; k <= w.CalCellCount; ++k) {
    in += in.empty() ? "'" : ", '";
    in += vb::Format(vb::Variant(w.CellDate(k)), "MM/DD/YYYY") + "'";
  }
  return in;
}

using bench::RunBaseline;

std::string BarsSql(frmCalSched& w) {
  return "SELECT WONum, DueOn, TaskDesc, RoutItem, TaskType, PerComp, RoutNum, TaskNum, Project, "
         "Resp, Class, AssignTo, Contractor, EstTime, ScheduleDate, Priority FROM OpenWO WHERE "
         "ReqApproval = '0' AND DueOn IN (" +
         GridDays(w) + ")" + kTypePiece;
}

void BM_CalendarSummary(benchmark::State& state) {
  frmCalSched& w = *Headless().w;
  for (auto _ : state) w.DrawSummaryView();
  state.counters["orders"] = vb::Val(w.lblWOCount.Caption());
}
BENCHMARK(BM_CalendarSummary)->Unit(benchmark::kMillisecond);

void BM_CalendarSummary_Baseline(benchmark::State& state) {
  RunBaseline(state,
              "SELECT DueOn, count(*), sum(PerComp), sum(Priority = 'EMERGENCY'), sum(EstTime), "
              "sum(CmpMin) FROM OpenWO WHERE ReqApproval = '0'" +
                  std::string(kTypePiece) + " GROUP BY DueOn");
}
BENCHMARK(BM_CalendarSummary_Baseline)->Unit(benchmark::kMillisecond);

void BM_CalendarWorkOrders(benchmark::State& state) {
  frmCalSched& w = *Headless().w;
  for (auto _ : state) w.DrawWorkOrderView();
  state.counters["bars"] = static_cast<double>(w.BarCount());
}
BENCHMARK(BM_CalendarWorkOrders)->Unit(benchmark::kMillisecond);

void BM_CalendarWorkOrders_Baseline(benchmark::State& state) {
  RunBaseline(state, BarsSql(*Headless().w));
}
BENCHMARK(BM_CalendarWorkOrders_Baseline)->Unit(benchmark::kMillisecond);

#ifdef PALVERON_BENCH_QT
// The calendar under the Qt driver, made once for the Qt cases and ended
// before the program's end (EndQtCalendar), as the user closing it ends it:
// its windows must go while Qt's own statics are still there.
struct QtCalendar {
  ~QtCalendar() { bench::EndProgram(calendar.program); }
  bool appMade = (bench::QtApp("calendar_bench"), true);  // before the driver
  bench::WorkbookQtDriver driver;
  Calendar calendar{driver};
};

std::unique_ptr<QtCalendar>& QtCalendarMade() {
  static std::unique_ptr<QtCalendar> site;
  return site;
}

QtCalendar& TheQtCalendar() {
  std::unique_ptr<QtCalendar>& site = QtCalendarMade();
  if (!site) site = std::make_unique<QtCalendar>();
  return *site;
}

void EndQtCalendar() {
  QtCalendarMade().reset();
}

void BM_CalendarWorkOrdersQt(benchmark::State& state) {
  frmCalSched& w = *TheQtCalendar().calendar.w;
  if (!w.Visible()) w.Show();
  for (auto _ : state) {
    w.DrawWorkOrderView();
    QApplication::processEvents();
  }
  state.counters["bars"] = static_cast<double>(w.BarCount());
}
BENCHMARK(BM_CalendarWorkOrdersQt)->Unit(benchmark::kMillisecond);

void BM_CalendarWorkOrdersQt_Baseline(benchmark::State& state) {
  RunBaseline(state, BarsSql(*Headless().w));
}
BENCHMARK(BM_CalendarWorkOrdersQt_Baseline)->Unit(benchmark::kMillisecond);

void BM_CalendarExcelQt(benchmark::State& state) {
  QtCalendar& site = TheQtCalendar();
  frmCalSched& w = *site.calendar.w;
  if (!w.Visible()) w.Show();
  w.Option2.SetValue(true);  // the work-order view
  w.DrawWorkOrderView();
  QApplication::processEvents();
  bench::LongestWait wait;
  for (auto _ : state) {
    wait.Run([&] { calendar::ExportCalendar(w); });
    if (site.driver.TakeShownMb() == 0) state.SkipWithError("no workbook was shown");
  }
  state.counters["bars"] = static_cast<double>(w.BarCount());
  state.counters["longest_wait_ms"] = wait.Ms();
}
BENCHMARK(BM_CalendarExcelQt)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef PALVERON_BENCH_QT
  bench::QtApp("calendar_bench");
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
#ifdef PALVERON_BENCH_QT
  EndQtCalendar();
#endif
  return 0;
}
