// Prints the HTML page file named by its first argument into the PDF file
// named by its second, through the print path alone (read in slices, cut,
// each sheet drawn from its slices): the child of the memory test, built
// without the sanitizers so that its peak memory is the print's own.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <cstdio>

#include "qtui/print/page_job.h"
#include "qtui/print/page_printer.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
  qtui::detail::PageJob job(QString::fromLocal8Bit(argv[1]), printer.pageLayout());
  qtui::detail::PrintProgress progress(nullptr, false);
  const bool printed = qtui::detail::PrintJobSheets(job, printer, progress);
  // The process's peak resident memory, as the kernel counts it.
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) std::printf("peak %s\n", line.mid(6).trimmed().constData());
  std::printf("%d sheets\n", job.SheetCount());
  return printed ? 0 : 1;
}
