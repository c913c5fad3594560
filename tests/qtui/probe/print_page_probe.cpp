// The child of the memory tests, built from the print path's sources alone
// without the sanitizers, so that its memory is the print path's own:
//   print_page_probe PAGE PDF
//       prints the HTML page file PAGE into the PDF file PDF (read in
//       slices, cut, each sheet drawn from its slices) and tells its peak
//       resident memory;
//   print_page_probe --previews N PAGE
//       shows PAGE in a preview N times, each closed once it shows some
//       hundred sheets, and tells the resident memory after each close.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "qtui/print/page_job.h"
#include "qtui/print/page_printer.h"
#include "qtui/print/sheet_view.h"

namespace {

// A measure of /proc/self/status, such as "VmHWM", in kB.
long long Status(const QByteArray& key) {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key + ':'))
      return line.mid(key.size() + 1).trimmed().split(' ').front().toLongLong();
  return -1;
}

void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int Print(const char* page, const char* pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(pdf));
  int sheets = 0;
  bool printed = false;
  {
    qtui::detail::PageJob job(QString::fromLocal8Bit(page), printer.pageLayout());
    qtui::detail::PrintProgress progress(nullptr, false);
    printed = qtui::detail::PrintJobSheets(job, printer, progress);
    sheets = job.SheetCount();
  }
  qtui::detail::EndPageReadings(10000);
  std::printf("peak %lld kB\n", Status("VmHWM"));
  std::printf("%d sheets\n", sheets);
  return printed ? 0 : 1;
}

int Previews(int count, const char* page) {
  constexpr int kSheets = 300;
  QPrinter printer(QPrinter::HighResolution);
  for (int i = 0; i < count; ++i) {
    auto view = std::make_unique<qtui::detail::SheetView>(nullptr);
    view->resize(900, 1000);
    view->show();
    view->Load(
        std::make_shared<qtui::detail::PageJob>(QString::fromLocal8Bit(page), printer.pageLayout()),
        nullptr);
    while (view->SheetCount() < kSheets && !view->Job()->Finished()) RunEvents(5);
    if (view->Job()->Finished()) return 1;  // the page is too short to close half way
    view.reset();
    if (!qtui::detail::EndPageReadings(10000)) return 1;
    RunEvents(50);
    std::printf("closed %lld kB\n", Status("VmRSS"));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--previews") == 0)
    return Previews(std::atoi(argv[2]), argv[3]);
  if (argc == 3) return Print(argv[1], argv[2]);
  return 2;
}
