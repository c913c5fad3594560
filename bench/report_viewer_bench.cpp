// The Report Viewer under the Qt driver (offscreen) on the large demo site,
// as a user meets it: the Reports window open, a report run into the
// viewer, its first lines drawn, the viewer closed, ten times in a row
// from the same Reports window:
//   BM_ReportViewer/85  "Activity History by user" over the whole history
//                       (millions of lines)
//   BM_ReportViewer/48  "Assignee Work Load & History" over the whole
//                       history for the orders assigned to nobody (a
//                       million lines, the print benchmark's page)
//   BM_ReportViewer/41  "Cost by Equipment Summary - all" (half a million
//                       orders with their costs)
// Counters: lines (of one run), peak_mb (the resident peak over the ten
// runs), first_lines_ms (from the report's start to its first lines drawn
// in the viewer, the slowest of the ten), longest_wait_ms (the longest the
// windows waited for their events while the reports ran, measured by a
// timer of 5 ms), closed_1_mb and closed_last_mb (the resident memory
// after the first close and after the tenth), kept_mb (their difference),
// before_mb and reports_closed_mb (the resident memory before the Reports
// window opened and after it closed) and given_back_mb (what of the
// growth stays). PALVERON_VIEWER_RUNS asks for another number of runs.
// Targets: report 85 shown in under 400 MB; ten runs end within 50 MB of
// the memory after the first, and with the Reports window closed within
// 50 MB of the memory before it opened; the windows never wait longer
// than 100 ms. The time is the report's own; there is no baseline.
// Besides, the workbooks made from the Reports window and the viewer, each
// once, the windows' longest wait measured the same way (target 100 ms):
//   BM_ReportWorkbook700  report 700, its 1.5 million log entries written
//                         into a workbook that is saved and shown
//   BM_ViewerExportQt     the viewer's "Export to Excel" of report 85's
//                         3.7 million lines (four sheets); peak_mb, the
//                         resident peak of the export, at most 600
// And BM_ReportViewerCancelled/85, report 85 cancelled once its viewer
// holds a million lines: cancel_wait_ms, the longest the windows waited
// from the Cancel to the run's end (target 100 ms); and
// BM_ViewerExportCancelledQt, the viewer's export cancelled while its
// workbook is saved: the same wait, and how long the save given up goes
// on (abandoned_ms, target 1,000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/clsMain.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/frmRepDisplay.h"
#include "core/frmSelUserCont.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "host/excel.h"
#include "host/system.h"
#include "jet/database.h"
#include "large_site.h"
#include "longest_wait.h"
#include "memory.h"
#include "program/install_all.h"
#include "qt_app.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "reports/frmReports.h"
#include "vb/strings.h"

namespace {

// Tells when a widget has been painted.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<void()> painted) : painted_(std::move(painted)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && painted_) {
      auto painted = std::move(painted_);
      painted_ = nullptr;
      QTimer::singleShot(0, painted);
    }
    return false;
  }

 private:
  std::function<void()> painted_;
};

// The Qt driver with nobody at the screen: message boxes take their first
// answer, and each window shown runs what the benchmark set for it once
// its first events have run.
class ViewerDriver : public bench::WorkbookQtDriver {
 public:
  std::map<std::string, std::function<void(ui::Form&)>> onShow;

  void ShowForm(ui::Form& form, bool modal, ui::Form* owner) override {
    ui::Form* f = &form;
    if (auto it = onShow.find(form.Name()); it != onShow.end()) {
      auto act = it->second;
      QTimer::singleShot(0, [f, act] {
        if (!f->IsUnloaded()) act(*f);
      });
    } else if (modal) {
      // A window nobody waits for would hold the run up for good.
      std::fprintf(stderr, "closed a window the benchmark did not expect: %s\n",
                   form.Name().c_str());
      QTimer::singleShot(0, [f] {
        if (!f->IsUnloaded()) ui::Unload(*f);
      });
    }
    QtDriver::ShowForm(form, modal, owner);
  }
};

QApplication& App() {
  return bench::QtApp("report_viewer_bench");
}

struct QtProgram {
  QtProgram() {
    const std::filesystem::path folder = bench::LargeSite();
    // The site's profile with the client-specific reports that list report
    // 700; the profile's file stays as it is.
    core::Program::Config config;
    config.driver = &driver;
    auto profile =
        std::make_shared<host::HostProfile>(host::LoadHostProfile(host::DemoProfilePath(folder)));
    profile->clientReportSet = "4";
    config.profile = profile;
    config.appFolder = folder / "app";
    program = std::make_unique<core::Program>(std::move(config));
    core::TakeProfile(*program, program->Profile());
    core::Program& p = *program;
    bench::StartUnderQt(p, driver, folder / "bench-viewer-instance.lock");
    p.Get<core::Settings>().IndLogging = true;
    jet::Database qtasks((folder / "data" / "QTASKS.MDB").string());
    jet::Recordset rs = qtasks.OpenRecordset(
        "SELECT AssignTo FROM OpenWO WHERE AssignTo <> '' GROUP BY AssignTo "
        "ORDER BY Count(*) DESC");
    if (!rs.Eof()) assignee = vb::Trim(vb::CStr(rs.Value(0)));
  }
  ~QtProgram() { bench::EndProgram(program); }
  bool appMade = (App(), true);  // before the driver
  ViewerDriver driver;
  std::unique_ptr<core::Program> program;
  std::string assignee;
};

QtProgram& Started() {
  static QtProgram program;
  return program;
}

// The pickers a report asks answered: the whole history, every user, the
// busiest assignee.
void AnswerPickers(QtProgram& q) {
  core::Program& p = *q.program;
  core::Pickers& a = p.Get<core::Pickers>();
  ViewerDriver& d = q.driver;
  d.onShow["frmDateRange"] = [&a, &p](ui::Form& w) {
    a.SelOK = "x";
    a.SelFromDate = "01/01/1990";
    a.SelToDate = p.MonthFirst ? "12/31/2099" : "31/12/2099";
    ui::Unload(w);
  };
  d.onShow["frmSelUser"] = [&a](ui::Form& w) {
    a.SelOK = "x";
    a.SelValue = "";
    ui::Unload(w);
  };
  d.onShow["frmSelUserCont"] = [&a, &q](ui::Form& w) {
    a.SelOK = "x";
    a.SelType = "";
    a.SelValue = q.assignee;
    ui::Unload(w);
  };
}

void BM_ReportViewer(benchmark::State& state) {
  QtProgram& q = Started();
  core::Program& p = *q.program;
  const long code = state.range(0);
  ViewerDriver& d = q.driver;
  AnswerPickers(q);
  QElapsedTimer run;
  double firstLines = 0;
  long lines = 0;
  double textMb = 0, filledPeak = 0;
  std::unique_ptr<PaintWatch> watch;
  d.onShow["frmRepDisplay"] = [&](ui::Form& f) {
    auto& v = static_cast<frmRepDisplay&>(f);
    lines = v.List1.ListCount();
    textMb = static_cast<double>(v.List1.TextBytes()) / (1 << 20);
    filledPeak = std::max(filledPeak, bench::StatusMb("VmHWM"));
    QWidget* list = qtui::WidgetOf(v.List1);
    auto close = [&v, &firstLines, &run] {
      firstLines = std::max(firstLines, static_cast<double>(run.elapsed()));
      if (!v.IsUnloaded()) v.Command2_Click();
    };
    if (!list) {
      close();
      return;
    }
    watch = std::make_unique<PaintWatch>(close);
    if (auto* area = list->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")))
      area->installEventFilter(watch.get());
    list->installEventFilter(watch.get());
    list->update();
  };
  // A site can ask for fewer runs, to see how the program stood before.
  const char* asked = std::getenv("PALVERON_VIEWER_RUNS");
  const int runs = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 10;
  double closedFirst = 0, closedLast = 0, peak = 0, before = 0, reportsClosed = 0;
  // The windows' events: a timer of 5 ms notes the longest gap between its
  // ticks while a report runs.
  QElapsedTimer tick;
  qint64 longestWait = 0;
  bool running = false;
  QTimer events;
  events.setInterval(5);
  QObject::connect(&events, &QTimer::timeout, [&] {
    if (running) longestWait = std::max(longestWait, tick.elapsed());
    tick.restart();
  });
  for (auto _ : state) {
    bench::Settle();
    before = bench::StatusMb("VmRSS");
    bench::ResetPeak();
    d.onShow["frmReports"] = [&](ui::Form& f) {
      auto& w = static_cast<frmReports&>(f);
      for (int i = 0; i < runs; ++i) {
        run.start();
        w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_" + std::to_string(code)));
        events.start();
        tick.restart();
        running = true;
        w.Command4_Click();
        running = false;
        events.stop();
        bench::Settle();
        watch.reset();
        const double now = bench::StatusMb("VmRSS");
        if (i == 0) closedFirst = now;
        closedLast = now;
      }
      peak = bench::StatusMb("VmHWM");
      w.Command2_Click();
    };
    p.Get<core::MainCommandHooks>().showReports();
    bench::Settle();
    reportsClosed = bench::StatusMb("VmRSS");
  }
  d.onShow.clear();
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["text_mb"] = textMb;
  state.counters["filled_peak_mb"] = filledPeak;
  state.counters["peak_mb"] = peak;
  state.counters["first_lines_ms"] = firstLines;
  state.counters["closed_1_mb"] = closedFirst;
  state.counters["closed_last_mb"] = closedLast;
  state.counters["kept_mb"] = closedLast - closedFirst;
  state.counters["longest_wait_ms"] = static_cast<double>(longestWait);
  state.counters["before_mb"] = before;
  state.counters["reports_closed_mb"] = reportsClosed;
  state.counters["given_back_mb"] = reportsClosed - before;
}
BENCHMARK(BM_ReportViewer)
    ->Arg(85)
    ->Arg(48)
    ->Arg(41)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Runs report `code` from the Reports window; `shown` acts on the viewer
// when the report shows one.
void RunFromReportsWindow(QtProgram& q, long code, std::function<void(frmRepDisplay&)> shown) {
  ViewerDriver& d = q.driver;
  AnswerPickers(q);
  d.onShow["frmRepDisplay"] = [&](ui::Form& f) {
    auto& v = static_cast<frmRepDisplay&>(f);
    if (shown) shown(v);
    if (!v.IsUnloaded()) v.Command2_Click();
  };
  d.onShow["frmReports"] = [&](ui::Form& f) {
    auto& w = static_cast<frmReports&>(f);
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_" + std::to_string(code)));
    w.Command4_Click();
    w.Command2_Click();
  };
  q.program->Get<core::MainCommandHooks>().showReports();
  bench::Settle();
  d.onShow.clear();
}

// Report 700 from the Reports window: its rows read and written into a
// workbook of 1.5 million rows, saved and shown. Counters: longest_wait_ms
// (the windows' longest wait from the click to the workbook shown), peak_mb,
// file_mb.
void BM_ReportWorkbook700(benchmark::State& state) {
  QtProgram& q = Started();
  bench::LongestWait wait;
  double peak = 0, fileMb = 0;
  for (auto _ : state) {
    bench::Settle();
    bench::ResetPeak();
    wait.Run([&] { RunFromReportsWindow(q, 700, {}); });
    peak = std::max(peak, bench::StatusMb("VmHWM"));
    fileMb = q.driver.TakeShownMb();
    if (fileMb == 0) state.SkipWithError("no workbook was shown");
  }
  state.counters["longest_wait_ms"] = wait.Ms();
  state.counters["peak_mb"] = peak;
  state.counters["file_mb"] = fileMb;
}
BENCHMARK(BM_ReportWorkbook700)->Unit(benchmark::kMillisecond)->Iterations(1);

// The Report Viewer's "Export to Excel" of report 85 (about 3.7 million
// lines, four sheets), the report run into the viewer first. The time is
// the export's, from the click to the workbook shown. Counters:
// longest_wait_ms (the windows' longest wait during the export), peak_mb
// (the resident peak of the export, the viewer's lines included), lines,
// file_mb.
void BM_ViewerExportQt(benchmark::State& state) {
  QtProgram& q = Started();
  bench::LongestWait wait;
  double peak = 0, fileMb = 0, ms = 0;
  long lines = 0;
  for (auto _ : state) {
    bench::Settle();
    RunFromReportsWindow(q, 85, [&](frmRepDisplay& v) {
      bench::Settle();
      lines = v.List1.ListCount();
      bench::ResetPeak();
      QElapsedTimer export_;
      export_.start();
      wait.Run([&] { v.Command1_Click(); });
      ms = static_cast<double>(export_.elapsed());
      peak = std::max(peak, bench::StatusMb("VmHWM"));
    });
    state.SetIterationTime(ms / 1000);
    fileMb = q.driver.TakeShownMb();
    if (fileMb == 0) state.SkipWithError("no workbook was shown");
  }
  state.counters["longest_wait_ms"] = wait.Ms();
  state.counters["peak_mb"] = peak;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["file_mb"] = fileMb;
}
BENCHMARK(BM_ViewerExportQt)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
// Clicks the Cancel of the progress window of long work when it shows
// and `when` agrees with its text; true when it did.
bool CancelProgress(const std::function<bool(const QString& text)>& when) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<QProgressDialog*>(w);
    if (!window || !window->isVisible() || !when(window->labelText())) continue;
    if (auto* cancel = window->findChild<QPushButton*>()) {
      cancel->click();
      return true;
    }
  }
  return false;
}

// Report 85 cancelled once its viewer holds a million lines (the whole
// history's entries read and held as well), three times: cancel_wait_ms is
// the longest the windows waited for their events from the Cancel to the
// run's end, while what the run read and wrote goes back.
void BM_ReportViewerCancelled(benchmark::State& state) {
  QtProgram& q = Started();
  core::Program& p = *q.program;
  const long code = state.range(0);
  core::Pickers& a = p.Get<core::Pickers>();
  ViewerDriver& d = q.driver;
  d.onShow["frmDateRange"] = [&](ui::Form& w) {
    a.SelOK = "x";
    a.SelFromDate = "01/01/1990";
    a.SelToDate = p.MonthFirst ? "12/31/2099" : "31/12/2099";
    ui::Unload(w);
  };
  constexpr long kCancelAt = 1000000;
  QElapsedTimer tick, sinceCancel;
  qint64 longestWait = 0, cancelWait = 0, cancelledAfter = 0;
  bool running = false, cancelled = false;
  long linesAtCancel = 0;
  QTimer events;
  events.setInterval(5);
  QObject::connect(&events, &QTimer::timeout, [&] {
    if (!running) return;
    const qint64 gap = tick.elapsed();
    tick.restart();
    longestWait = std::max(longestWait, gap);
    if (cancelled) {
      cancelWait = std::max(cancelWait, gap);
      return;
    }
    const frmRepDisplay* v = p.IfLoaded<frmRepDisplay>();
    if (!v || v->List1.ListCount() < kCancelAt) return;
    const long lines = v->List1.ListCount();
    sinceCancel.start();
    if (CancelProgress([](const QString&) { return true; })) {
      linesAtCancel = lines;
      cancelled = true;
    }
  });
  double peak = 0;
  for (auto _ : state) {
    bench::Settle();
    bench::ResetPeak();
    d.onShow["frmReports"] = [&](ui::Form& f) {
      auto& w = static_cast<frmReports&>(f);
      for (int i = 0; i < 3; ++i) {
        w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_" + std::to_string(code)));
        cancelled = false;
        events.start();
        tick.restart();
        running = true;
        w.Command4_Click();
        if (cancelled) {
          cancelWait = std::max(cancelWait, tick.elapsed());
          cancelledAfter = std::max(cancelledAfter, sinceCancel.elapsed());
        }
        running = false;
        events.stop();
        bench::Settle();
      }
      peak = bench::StatusMb("VmHWM");
      w.Command2_Click();
    };
    p.Get<core::MainCommandHooks>().showReports();
    bench::Settle();
  }
  d.onShow.clear();
  if (!cancelled) state.SkipWithError("the run ended before it could be cancelled");
  state.counters["lines_at_cancel"] = static_cast<double>(linesAtCancel);
  state.counters["cancel_wait_ms"] = static_cast<double>(cancelWait);
  state.counters["cancel_to_end_ms"] = static_cast<double>(cancelledAfter);
  state.counters["longest_wait_ms"] = static_cast<double>(longestWait);
  state.counters["peak_mb"] = peak;
  state.counters["after_mb"] = bench::StatusMb("VmRSS");
}
BENCHMARK(BM_ReportViewerCancelled)->Arg(85)->Unit(benchmark::kMillisecond)->Iterations(1);

// The viewer's "Export to Excel" of report 85 cancelled while its workbook
// is saved, three times: as the progress window first says "Saving the
// workbook..." (the rows handed to the library), and 3 and 6 seconds
// later (the library's save). Counters: cancel_wait_ms (the longest the windows waited from the
// Cancel to the export's end, target 100 ms), cancel_to_end_ms (from the
// Cancel to the export's end), abandoned_ms (how long the save given up
// went on after that, which a quit waits for), left_files (files the
// export folder gained: none).
void BM_ViewerExportCancelledQt(benchmark::State& state) {
  QtProgram& q = Started();
  core::Program& p = *q.program;
  QElapsedTimer tick, sinceCancel, saving;
  qint64 cancelWait = 0, cancelToEnd = 0, abandoned = 0, delay = 0;
  bool running = false, cancelled = false;
  QTimer events;
  events.setInterval(5);
  QObject::connect(&events, &QTimer::timeout, [&] {
    if (!running) return;
    const qint64 gap = tick.elapsed();
    tick.restart();
    if (cancelled) {
      cancelWait = std::max(cancelWait, gap);
      return;
    }
    sinceCancel.start();
    cancelled = CancelProgress([&](const QString& text) {
      if (!text.contains("Saving the workbook")) return false;
      if (!saving.isValid()) saving.start();
      return saving.elapsed() >= delay;
    });
  });
  const std::filesystem::path exports = host::ExportFolder(&p.Profile());
  auto files = [&] {
    std::error_code ec;
    long n = 0;
    for (auto it = std::filesystem::directory_iterator(exports, ec);
         it != std::filesystem::directory_iterator(); it.increment(ec))
      ++n;
    return n;
  };
  const long before = files();
  int cancels = 0;
  for (auto _ : state) {
    bench::Settle();
    RunFromReportsWindow(q, 85, [&](frmRepDisplay& v) {
      for (int i = 0; i < 3; ++i) {
        bench::Settle();
        delay = 3000 * i;
        saving.invalidate();
        cancelled = false;
        events.start();
        tick.restart();
        running = true;
        v.Command1_Click();
        running = false;
        events.stop();
        if (!cancelled) continue;
        ++cancels;
        cancelWait = std::max(cancelWait, tick.elapsed());
        cancelToEnd = std::max(cancelToEnd, sinceCancel.elapsed());
        QElapsedTimer rest;
        rest.start();
        host::excel::WaitForAbandonedSaves();
        abandoned = std::max(abandoned, rest.elapsed());
      }
    });
    q.driver.TakeShownMb();
  }
  if (cancels == 0) state.SkipWithError("no export was cancelled while it saved");
  state.counters["cancels"] = cancels;
  state.counters["cancel_wait_ms"] = static_cast<double>(cancelWait);
  state.counters["cancel_to_end_ms"] = static_cast<double>(cancelToEnd);
  state.counters["abandoned_ms"] = static_cast<double>(abandoned);
  state.counters["left_files"] = static_cast<double>(files() - before);
}
BENCHMARK(BM_ViewerExportCancelledQt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  App();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
