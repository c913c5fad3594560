// The windows' longest wait at the edges of long work, under the Qt driver
// (offscreen) on the large demo site, as a user meets it:
//   BM_PredictAnalyzeWait   Predictive Analysis, "Analyze" with every item,
//                           every task type and priority (about 500,000
//                           closed orders read)
//   BM_CalendarWorkOrderWait the Visual Scheduler's work-order view drawn
//                           on a four-week grid around the site's busiest
//                           days (about 19,000 bars)
// Counter: longest_wait_ms, the longest the windows waited for their events
// during the action, measured by a timer of 5 ms. Target: 100 ms for each.
// The time is the action's own; there is no baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "jet/database.h"
#include "large_site.h"
#include "predictive/frmPredictive.h"
#include "qt_app.h"
#include "qtui/qt_driver.h"
#include "vb/datetime.h"

namespace {

// The longest gap between the ticks of a 5 ms timer while `act` runs.
double LongestWait(const std::function<void()>& act) {
  QElapsedTimer tick;
  qint64 longest = 0;
  QTimer events;
  events.setInterval(5);
  QObject::connect(&events, &QTimer::timeout, [&] {
    longest = std::max(longest, tick.elapsed());
    tick.restart();
  });
  bench::Settle();
  events.start();
  tick.start();
  act();
  longest = std::max(longest, tick.elapsed());
  events.stop();
  return static_cast<double>(longest);
}

// The Qt driver with nobody at the screen: a message box takes its first
// answer.
class Unattended : public qtui::QtDriver {
 protected:
  int ShowMsgBox(const std::string&, int buttons, const std::string&) override {
    return (buttons & 7) == ui::vbOKOnly ? ui::vbOK : ui::vbCancel;
  }
};

struct QtSite {
  QtSite() {
    const std::filesystem::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    bench::StartUnderQt(p, driver, folder / "bench-waits-instance.lock");
    p.UserInfo.AccessLevel = "2";
  }
  ~QtSite() { bench::EndProgram(program); }
  bool appMade = (bench::QtApp("long_work_waits_bench"), true);  // before the driver
  Unattended driver;
  std::unique_ptr<core::Program> program;
};

QtSite& Site() {
  static QtSite site;
  return site;
}

void BM_PredictAnalyzeWait(benchmark::State& state) {
  core::Program& p = *Site().program;
  frmPredictive& w = p.Form<frmPredictive>();
  w.Show();
  w.Check1.SetValue(ui::vbChecked);
  w.Check2.SetValue(ui::vbChecked);
  w.Check3.SetValue(ui::vbChecked);
  w.Option1.SetValue(true);
  double longest = 0;
  for (auto _ : state) longest = std::max(longest, LongestWait([&] { w.Command1_Click(); }));
  state.counters["items"] = static_cast<double>(w.grd1.Rows() - 1);
  state.counters["longest_wait_ms"] = longest;
  ui::Unload(w);
  bench::Settle();
}
BENCHMARK(BM_PredictAnalyzeWait)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CalendarWorkOrderWait(benchmark::State& state) {
  bench::SetClockToBusiestDay();
  core::Program& p = *Site().program;
  p.Get<core::Settings>().VSStartView = "0";
  p.Get<calendar::Geometry>().CalWeeks = 4;
  frmCalSched& w = p.Form<frmCalSched>();
  if (!w.Visible()) w.Show();
  bench::Settle();
  double longest = 0;
  for (auto _ : state)
    longest = std::max(longest, LongestWait([&] {
                         w.DrawWorkOrderView();
                         QApplication::processEvents();
                       }));
  state.counters["bars"] = static_cast<double>(w.BarCount());
  state.counters["longest_wait_ms"] = longest;
  ui::Unload(w);
  bench::Settle();
  vb::ResetClock();
}
BENCHMARK(BM_CalendarWorkOrderWait)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench::QtApp("long_work_waits_bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
