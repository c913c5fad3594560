// Print previews of the large demo site's largest pages, closed while they
// are read, under the Qt driver (offscreen) as the report viewer shows
// them: the preview is shown from program code that goes on once it is
// closed (the viewer stays open), so the driver deletes the closed window
// only later.
//   BM_PreviewClosed/<page>  previews of the page one after the other, each
//                            closed once half of its page is read
//   BM_PreviewClosed/<page>/first_sheets
//                            the same, each closed as its first sheets show
// Counters:
//   stop_ms      the longest time from a click on the close button until
//                the preview's reading threads have ended (its job and its
//                steps end at the click)
//   cpu_ms       the most processor time the program took in the second
//                from that click, the windows' events running (the other
//                threads included)
//   work_after   steps and slices of the closed previews after their close
//   first_mb, last_mb, kept_mb
//                the resident memory after the first close and after the
//                last, and what the later previews kept more than the first
// The pages are those of print_pages_bench, which makes them on its first
// run (in the site's "pages" folder; scripts/bench runs it first). Targets:
// stop_ms under 100, work_after 0, kept_mb under 5.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/demo_site.h"
#include "host/profile.h"
#include "large_site.h"
#include "memory.h"
#include "program/install_all.h"
#include "qt_app.h"
#include "qtui/app.h"
#include "qtui/print/page_job.h"
#include "qtui/print/sheet_view.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"

namespace fs = std::filesystem;

namespace {

// The processor time of the whole program so far, in milliseconds.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs the events for `ms` milliseconds, or until `done` answers true (it
// is asked every 2 ms).
template <typename Done>
void RunEvents(int ms, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end && !done()) {
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

QApplication& App() {
  return bench::QtApp("preview_bench");
}

// The program on the large site under the Qt driver, its print window
// showing a preview.
struct QtProgram {
  QtProgram() {
    const fs::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = (folder / "data").string();
    core::LoadSettings(p);
    p.Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, false);
  }
  ~QtProgram() {
    program.reset();
    QApplication::processEvents();
  }
  bool appMade = (App(), true);  // before the driver
  qtui::QtDriver driver;
  std::unique_ptr<core::Program> program;
};

// When a preview is closed: once half of its page is read, or as its first
// sheets show.
enum class CloseAt { HalfRead, FirstSheets };

void PreviewClosed(benchmark::State& state, const fs::path& page, CloseAt closeAt) {
  QtProgram q;
  core::Program& p = *q.program;
  const fs::path shown = core::PageFilePath(p);
  fs::copy_file(page, shown, fs::copy_options::overwrite_existing);
  double stopMs = 0, cpuMs = 0, firstMb = 0, lastMb = 0;
  long long after = 0;
  int closes = 0;
  for (auto _ : state) {
    // As the report viewer's print button: program code that goes on once
    // the preview it shows is closed.
    qtui::detail::Guarded(q.driver, [&] {
      std::chrono::steady_clock::time_point closed;
      qtui::detail::PageWork at;
      double cpu = 0;
      auto* poll = new QTimer;
      QObject::connect(poll, &QTimer::timeout, poll, [&] {
        frmPrint* preview = p.IfLoaded<frmPrint>();
        auto* view =
            preview ? dynamic_cast<qtui::detail::SheetView*>(qtui::WidgetOf(preview->wb)) : nullptr;
        if (!view || !view->Job()) return;
        if (closeAt == CloseAt::HalfRead ? view->Job()->Progress() < 0.5 : view->SheetCount() < 3)
          return;
        poll->stop();
        closed = std::chrono::steady_clock::now();
        cpu = CpuMs();
        // Its close button. The work counted from its end: a slice the
        // reading threads hand over while the click runs was read before it.
        qtui::detail::Guarded(q.driver, [&] { preview->Picture2_Click(); });
        at = qtui::detail::PageWorkNow();
      });
      poll->start(10);
      core::ShowPrintPage(p, "", "");
      delete poll;
      state.PauseTiming();
      RunEvents(1000, [] { return qtui::detail::PageWorkNow().readings == 0; });
      stopMs = std::max(stopMs, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - closed)
                                    .count());
      // The rest of the second: the windows' events as they come.
      {
        const auto since = std::chrono::steady_clock::now() - closed;
        QEventLoop rest;
        QTimer::singleShot(
            std::max(
                0,
                1000 - static_cast<int>(
                           std::chrono::duration_cast<std::chrono::milliseconds>(since).count())),
            &rest, &QEventLoop::quit);
        rest.exec();
      }
      cpuMs = std::max(cpuMs, CpuMs() - cpu);
      const qtui::detail::PageWork now = qtui::detail::PageWorkNow();
      after += (now.steps - at.steps) + (now.slices - at.slices);
      lastMb = bench::StatusMb("VmRSS");
      if (closes++ == 0) firstMb = lastMb;
      state.ResumeTiming();
    });
  }
  state.counters["stop_ms"] = stopMs;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["work_after"] = static_cast<double>(after);
  state.counters["first_mb"] = firstMb;
  state.counters["last_mb"] = lastMb;
  state.counters["kept_mb"] = lastMb - firstMb;
  std::error_code ec;
  fs::remove(shown, ec);
}

}  // namespace

int main(int argc, char** argv) {
  App();
  benchmark::Initialize(&argc, argv);
  const fs::path pages = bench::LargeSite() / "pages";
  // Report 48 ten times, as a user previews a report again and again; the
  // two largest pages twice (half of each is read in a minute or so); the
  // largest text report three times closed at once.
  struct Case {
    const char* name;
    int times;
    CloseAt at;
  };
  const Case cases[] = {{"report_48", 10, CloseAt::HalfRead},
                        {"report_85", 2, CloseAt::HalfRead},
                        {"grid", 2, CloseAt::HalfRead},
                        {"report_85", 3, CloseAt::FirstSheets}};
  for (const Case& c : cases) {
    const fs::path page = pages / (std::string(c.name) + ".htm");
    if (!fs::exists(page)) {
      std::fprintf(stderr, "%s is missing: run print_pages_bench first\n", page.c_str());
      continue;
    }
    const std::string name = "BM_PreviewClosed/" + std::string(c.name) +
                             (c.at == CloseAt::FirstSheets ? "/first_sheets" : "");
    benchmark::RegisterBenchmark(
        name.c_str(), [page, at = c.at](benchmark::State& s) { PreviewClosed(s, page, at); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(c.times);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
