// Printed pages on the large demo site: every page the program prints from
// a report, each printed to a PDF file through the Qt driver as the print
// window prints it (read in slices on a thread of its own, laid out and cut
// into sheets, then each sheet drawn from its slices read again), against
// Qt's own paging of the same slices.
//   BM_PrintPage/<page>           the page printed into a PDF file
//   BM_PrintPage_Baseline/<page>  the same page read in the same slices (its
//                                 tags in order), each slice laid out by Qt
//                                 on pages of the sheet's size and every page
//                                 drawn into a PDF file and numbered at its
//                                 foot, as Qt's own print does
// Each case reports its peak memory (peak_mb, the process's resident peak
// during the case) and what it keeps after it (kept_mb, the resident memory
// after the case less before it: a page's memory given back).
// The pages, made once on the site and kept in its "pages" folder:
//   grid       the grid of the seeded custom report with the most records
//   report_<n> every report of the catalogue (the set with the most
//              entries) that shows lines or a grid, run as an administrator
//              answering every picker with what the site holds most
//   calendar   the calendar's month of work orders from the site's busiest
//              day
// Each print also reports the longest time the windows' thread went without
// its events (longest_step_ms).
// Targets: each page at most 2x its baseline; peak_mb under 600 for every
// page, kept_mb under 50, longest_step_ms under 100.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/cal_output.h"
#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/frmDateRange.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/frmSelCostCenter.h"
#include "core/frmSelCustom.h"
#include "core/frmSelItem.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/frmSelUserCont.h"
#include "core/lookups.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/frmSelWO.h"
#include "jet/database.h"
#include "large_site.h"
#include "memory.h"
#include "program/install_all.h"
#include "qtui/print/html_slices.h"
#include "qtui/print/page_sheets.h"
#include "qtui/print/rich_html.h"
#include "qtui/qt_driver.h"
#include "reports/catalogue.h"
#include "reports/custom_reports.h"
#include "reports/frmOutput.h"
#include "reports/frmReports.h"
#include "reports/text_print.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace fs = std::filesystem;

namespace {

using bench::ResetPeak;
using bench::StatusMb;

// Measures a case's peak and what it keeps.
struct Memory {
  Memory() {
    malloc_trim(0);
    before = StatusMb("VmRSS");
    ResetPeak();
  }
  void Report(benchmark::State& state) {
    state.counters["peak_mb"] = StatusMb("VmHWM");
    malloc_trim(0);
    state.counters["kept_mb"] = StatusMb("VmRSS") - before;
  }
  double before;
};

fs::path PagesFolder() {
  return bench::LargeSite() / "pages";
}

std::string First(const fs::path& file, const std::string& sql) {
  jet::Database db(file.string());
  jet::Recordset rs = db.OpenRecordset(sql);
  return rs.Eof() ? std::string() : vb::Trim(vb::CStr(rs.Value(0)));
}

// The headless program on the large site that writes the pages.
struct PageMaker {
  PageMaker() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.DataFolder = (bench::LargeSite() / "data").string();
    core::LoadSettings(p);
    core::WriteProgramTemplates(p.AppFolder);
    p.Get<core::PrintClock>().wait = [](int) {};
    p.Get<core::Registry>().UseFile(PagesFolder() / "registry.ini");
    p.UserInfo.AccessLevel = "2";
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    // Each print window closes at once: the page file is what counts.
    driver.OnModal<frmPrint>([](frmPrint& w) { w.Picture2_Click(); });
  }
  ~PageMaker() { jet::CloseAllCached(); }
  core::Program& p() { return *program; }
  const fs::path page() const { return core::PageFilePath(*program); }
  void Keep(const std::string& name) {
    std::error_code ec;
    if (fs::exists(page()))
      fs::copy_file(page(), PagesFolder() / (name + ".htm"), fs::copy_options::overwrite_existing,
                    ec);
    fs::remove(page(), ec);
  }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

void MakeGridPage(PageMaker& m) {
  core::Program& p = m.p();
  // The seeded reports that ask for nothing, by their size on this site.
  jet::Database db((bench::LargeSite() / "data" / core::kQTasks).string());
  std::vector<std::string> titles;
  for (jet::Recordset rs = db.OpenRecordset("Select RepTitle, RepSQL from Reports"); !rs.Eof();
       rs.MoveNext()) {
    if (vb::InStr(vb::CStr(rs.Value(1)), "{") == 0) titles.push_back(vb::CStr(rs.Value(0)));
  }
  std::string largest;
  long most = -1;
  for (const std::string& title : titles) {
    if (!reports::RunCustom(p, title, reports::CustomRunner::User)) continue;
    frmOutput& out = p.Form<frmOutput>();
    if (out.MFG1.Rows() > most) {
      most = out.MFG1.Rows();
      largest = title;
    }
    ui::Unload(out);
  }
  if (largest.empty() || !reports::RunCustom(p, largest, reports::CustomRunner::User)) return;
  frmOutput& out = p.Form<frmOutput>();
  out.SetCaption("Report (Output) - " + largest);
  out.Command10_Click();
  ui::Unload(out);
  m.Keep("grid");
  std::fprintf(stderr, "grid: \"%s\", %ld records\n", largest.c_str(), most - 1);
}

void MakeReportPages(PageMaker& m) {
  core::Program& p = m.p();
  core::Pickers& a = p.Get<core::Pickers>();
  const fs::path qwoc = bench::LargeSite() / "data" / core::kQWoc;
  const fs::path qtasks = bench::LargeSite() / "data" / core::kQTasks;
  const std::string type =
      First(qwoc, "SELECT RoutType FROM WOC GROUP BY RoutType, RoutItem ORDER BY Count(*) DESC");
  const std::string item =
      First(qwoc, "SELECT RoutItem FROM WOC GROUP BY RoutType, RoutItem ORDER BY Count(*) DESC");
  const std::string project = First(qtasks, "SELECT prjName FROM Projects");
  const std::string costCenter =
      First(qwoc, "SELECT IHCostC FROM WOC WHERE IHCostC <> '' GROUP BY IHCostC");
  const std::string taskType = First(qtasks, "SELECT TaskType FROM tType");
  const std::string assignee = First(
      qtasks,
      "SELECT AssignTo FROM OpenWO WHERE AssignTo <> '' GROUP BY AssignTo ORDER BY Count(*) DESC");
  auto answer = [&](ui::Form& w, const std::string& value) {
    a.SelOK = "x";
    a.SelValue = value;
    ui::Unload(w);
  };
  ui::HeadlessDriver& d = m.driver;
  d.OnModal<frmSelItem>([&](frmSelItem& w) {
    a.SelType = type;
    answer(w, item);
  });
  d.OnModal<frmDateRange>([&](frmDateRange& w) {
    a.SelFromDate = "01/01/1990";
    a.SelToDate = p.MonthFirst ? "12/31/2099" : "31/12/2099";
    answer(w, "");
  });
  d.OnModal<frmSelProject>([&](frmSelProject& w) { answer(w, project); });
  d.OnModal<frmSelCostCenter>([&](frmSelCostCenter& w) { answer(w, costCenter); });
  d.OnModal<frmSelType>([&](frmSelType& w) { answer(w, taskType); });
  d.OnModal<frmSelUser>([&](frmSelUser& w) { answer(w, p.UserInfo.FullName); });
  d.OnModal<frmSelUserCont>([&](frmSelUserCont& w) {
    a.SelType = "";
    answer(w, assignee);
  });
  d.OnModal<frmSelCustom>([&](frmSelCustom& w) {
    a.SelType = a.SelValue3 = a.SelValue4 = "";
    answer(w, "");
  });
  // What a report shows is printed: the viewer's lines, a grid, a closed
  // order's history.
  long running = 0;
  d.OnModal<frmRepDisplay>([&](frmRepDisplay& v) {
    if (v.List1.ListCount() > 0) {
      reports::PrintTextReport(p, v);  // unloads the viewer
      m.Keep("report_" + std::to_string(running));
    } else {
      v.Command2_Click();
    }
  });
  d.OnModal<frmOutput>([&](frmOutput& o) {
    if (o.MFG1.Rows() > 1) {
      o.Command10_Click();
      m.Keep("report_" + std::to_string(running));
    }
    ui::Unload(o);
  });
  d.OnModal<frmSelWO>([&](frmSelWO& v) { ui::Unload(v); });
  const std::vector<reports::CatalogueEntry> entries = reports::CatalogueEntries("4");
  d.OnModalOnce<frmReports>([&](frmReports& w) {
    for (const reports::CatalogueEntry& e : entries) {
      running = e.code;
      std::fprintf(stderr, "report %ld: %s\n", e.code, e.title);
      w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_" + std::to_string(e.code)));
      w.Command4_Click();
    }
    w.Command2_Click();
  });
  p.Get<core::MainCommandHooks>().showReports();
}

void MakeCalendarPage(PageMaker& m) {
  core::Program& p = m.p();
  bench::SetClockToBusiestDay();
  p.Get<core::Settings>().VSStartView = "0";
  p.Get<calendar::Geometry>().CalWeeks = 5;  // a month
  frmCalSched& w = p.Form<frmCalSched>();
  w.DrawWorkOrderView();
  calendar::PrintCalendar(w);
  m.Keep("calendar");
  ui::Unload(w);
  vb::ResetClock();
}

// The pages, made on the first run.
std::vector<fs::path> Pages() {
  const fs::path done = PagesFolder() / "made";
  if (!fs::exists(done)) {
    fs::create_directories(PagesFolder());
    PageMaker m;
    MakeGridPage(m);
    MakeCalendarPage(m);
    MakeReportPages(m);
    std::ofstream(done) << "pages of the print benchmark\n";
  }
  std::vector<fs::path> pages;
  for (const auto& e : fs::directory_iterator(PagesFolder()))
    if (e.path().extension() == ".htm") pages.push_back(e.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

void PrintPage(benchmark::State& state, const fs::path& page) {
  Memory memory;
  // How long the windows' thread goes without its events while the page
  // prints: a timer that should fire every few milliseconds.
  QTimer beat;
  auto last = std::chrono::steady_clock::now();
  double longest = 0;
  const auto tick = [&] {
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  QObject::connect(&beat, &QTimer::timeout, tick);
  {
    qtui::QtDriver driver;
    driver.SetUnattended(true);
    QDir pdfs(QDir::temp().filePath(QStringLiteral("palveron-print-bench")));
    pdfs.mkpath(QStringLiteral("."));
    driver.SetPdfFolder(pdfs.path().toStdString());
    for (auto _ : state) {
      // Only the print counts: from its start to its return, not the
      // removal of its file (a large file takes a while to unlink) nor
      // the driver's end.
      last = std::chrono::steady_clock::now();
      beat.start(5);
      if (!driver.PrintHtml(page.string(), false)) state.SkipWithError("not printed");
      tick();
      beat.stop();
      state.PauseTiming();
      for (const std::string& pdf : driver.PdfFiles()) QFile::remove(QString::fromStdString(pdf));
      state.ResumeTiming();
    }
  }
  QCoreApplication::processEvents();
  memory.Report(state);
  state.counters["bytes"] = static_cast<double>(fs::file_size(page));
  state.counters["longest_step_ms"] = longest;
}

// Qt's own paging of the page in the same slices: each slice read by Qt
// (with its tags in order, which Qt cannot do itself: a grid's page
// otherwise takes minutes), laid out on pages of the sheet's size, and
// every page drawn into one PDF file.
void QtPaging(benchmark::State& state, const fs::path& page) {
  Memory memory;
  QDir pdfs(QDir::temp().filePath(QStringLiteral("palveron-print-bench")));
  pdfs.mkpath(QStringLiteral("."));
  int pages = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfs.filePath(QStringLiteral("baseline.pdf")));
    const qtui::detail::SheetPaper paper(printer.pageLayout());
    const QSizeF sheet(paper.size.width(), paper.room);
    QPainter painter(&printer);
    painter.scale(printer.resolution() / 96.0, printer.resolution() / 96.0);
    qtui::detail::HtmlSlicer slicer(QString::fromStdString(page.string()));
    qtui::detail::HtmlSlice slice;
    while (slicer.Next(slice)) {
      QTextDocument doc;
      doc.setHtml(slice.html);
      doc.setPageSize(sheet);
      const int count = doc.pageCount();
      for (int i = 0; i < count; ++i) {
        if (pages++ > 0) printer.newPage();
        painter.save();
        painter.translate(0, -i * sheet.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * sheet.height()), sheet));
        painter.restore();
        // Numbered at its foot, as Qt's own print numbers its pages.
        painter.setFont(doc.defaultFont());
        painter.drawText(QRectF(0, sheet.height(), sheet.width(), paper.margins.bottom()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(pages));
      }
    }
    painter.end();
    state.PauseTiming();
    QFile::remove(printer.outputFileName());
    state.ResumeTiming();
  }
  memory.Report(state);
  state.counters["sheets"] = pages;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::vector<fs::path> pages = Pages();
  // The fonts found and loaded once, before any case is timed.
  if (!pages.empty()) {
    QTextDocument warm;
    qtui::detail::LoadHtmlPage(warm, QString::fromStdString(pages.front().string()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("palveron-print-warm.pdf")));
    const qtui::detail::PageSheets sheets(warm, printer.pageLayout());
    QPainter painter(&printer);
    sheets.Draw(painter, 0);
    painter.end();
    QFile::remove(printer.outputFileName());
  }
  for (const fs::path& page : pages) {
    const std::string name = page.stem().string();
    // A small page a few times: its milliseconds vary from run to run.
    const int iterations = fs::file_size(page) < 1'000'000 ? 5 : 1;
    benchmark::RegisterBenchmark(("BM_PrintPage/" + name).c_str(),
                                 [page](benchmark::State& s) { PrintPage(s, page); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark(("BM_PrintPage_Baseline/" + name).c_str(),
                                 [page](benchmark::State& s) { QtPaging(s, page); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
