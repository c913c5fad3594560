// Printing: the Printer object's documents and HTML pages go to the
// desktop's printer, or to PDF files when the desktop has none.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "qtui/form_window.h"
#include "qtui/page_job.h"
#include "qtui/page_sheets.h"
#include "qtui/painting.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "qtui/rich_html.h"
#include "ui/export_file.h"
#include "ui/form.h"
#include "ui/printer.h"

namespace qtui {

using detail::ToQ;

namespace {

QPageLayout::Orientation OrientationOf(int vb) {
  return vb == ui::vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The window that shows how far a page is on its way to the printer, with
// its Cancel; none in an unattended run, or for work that ends at once.
class PrintProgress {
 public:
  PrintProgress(QWidget* owner, bool shown) {
    if (!shown) return;
    dialog_ =
        std::make_unique<QProgressDialog>(QStringLiteral("Preparing the page for printing..."),
                                          QStringLiteral("Cancel"), 0, 1000, owner);
    dialog_->setWindowTitle(QStringLiteral("Printing"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
  }
  void Show(const QString& text, double done) {
    if (!dialog_) return;
    if (dialog_->labelText() != text) dialog_->setLabelText(text);
    // A modal progress window lets the events through as it goes on.
    dialog_->setValue(static_cast<int>(1000 * std::clamp(done, 0.0, 1.0)));
  }
  bool Cancelled() const { return dialog_ && dialog_->wasCanceled(); }
  QProgressDialog* Dialog() const { return dialog_.get(); }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

// Waits for the page's job, showing how far it is; false when it failed or
// the user cancelled.
bool WaitForSheets(detail::PageJob& job, PrintProgress& progress) {
  if (job.Finished()) return job.GetState() == detail::PageJob::State::Ready;
  QEventLoop wait;
  auto show = [&] {
    progress.Show(QStringLiteral("Preparing the page for printing..."), job.Progress() * 0.5);
    if (job.Finished()) wait.quit();
  };
  QObject::connect(&job, &detail::PageJob::Changed, &wait, show);
  if (QProgressDialog* d = progress.Dialog())
    QObject::connect(d, &QProgressDialog::canceled, &wait, &QEventLoop::quit);
  show();
  if (!job.Finished()) wait.exec();
  return job.GetState() == detail::PageJob::State::Ready && !progress.Cancelled();
}

// Prints a page's sheets, scaled from their resolution to the printer's;
// false when the printer failed or the user cancelled.
bool PrintSheets(const detail::PageSheets& sheets, QPrinter& printer, PrintProgress& progress) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const qreal scale = printer.resolution() / detail::kLayoutDpi;
  const int count = sheets.Count();
  for (int i = 0; i < count; ++i) {
    progress.Show(QStringLiteral("Printing page %1 of %2...").arg(i + 1).arg(count),
                  0.5 + 0.5 * i / std::max(1, count));
    if (progress.Cancelled()) {
      printer.abort();
      return false;
    }
    if (i > 0) printer.newPage();
    painter.save();
    painter.scale(scale, scale);
    sheets.Draw(painter, i);
    painter.restore();
  }
  return painter.end();
}

}  // namespace

QPrinter& QtDriver::Printer() const {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void QtDriver::UsePdfWhenNoPrinter(QPrinter& printer, const std::string& documentName) {
  pendingPdf_.clear();
  if (printer.outputFormat() == QPrinter::NativeFormat && HasPrinter()) {
    return;
  }
  const std::filesystem::path folder(pdfFolder_.empty() ? detail::FromQ(QDir::tempPath())
                                                        : pdfFolder_);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path =
      ui::ExportFilePath(folder, documentName, this, "Palveron document", ".pdf");
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(ToQ(path));
  printer.setDocName(ToQ(documentName));
  // Counted among the run's files once the document is written.
  pendingPdf_ = path;
}

void QtDriver::PrintDocument(const ui::PrintJob& job) {
  if (job.Pages.empty()) return;
  QPrinter& printer = Printer();
  printer.setDocName(ToQ(job.DocumentName));
  printer.setCopyCount(std::max(1, job.Copies));
  if (printer.outputFormat() == QPrinter::PdfFormat)
    printer.setOutputFormat(QPrinter::NativeFormat);
  UsePdfWhenNoPrinter(printer, job.DocumentName);
  printer.setPageOrientation(OrientationOf(job.Pages.front().Orientation));
  QPainter painter;
  if (!painter.begin(&printer)) {
    ReportError("The document \"" + job.DocumentName + "\" could not be printed");
    return;
  }
  // The pages are drawn in twips from the printable area's top left.
  detail::DrawScale scale;
  scale.x = printer.resolution() / 1440.0;
  scale.y = printer.resolution() / 1440.0;
  scale.pixelsPerPoint = printer.resolution() / 72.0;
  for (size_t i = 0; i < job.Pages.size(); ++i) {
    if (i > 0) {
      printer.setPageOrientation(OrientationOf(job.Pages[i].Orientation));
      printer.newPage();
    }
    detail::PaintDrawList(painter, job.Pages[i].Drawing, scale, Qt::white);
  }
  painter.end();
  TellSavedAsPdf(printer);
}

// A document that went to a PDF file for want of a printer: the user is
// told so, and where the file is.
void QtDriver::TellSavedAsPdf(const QPrinter& printer) {
  if (!pendingPdf_.empty()) pdfFiles_.push_back(std::exchange(pendingPdf_, {}));
  if (runFrom_ || printer.outputFormat() != QPrinter::PdfFormat || HasPrinter()) return;
  MsgBox("No printer is installed on this computer. The document is saved as:\r\n" +
             detail::FromQ(printer.outputFileName()),
         ui::vbOKOnly | ui::vbExclamation, "No Printer");
}

bool QtDriver::HasPrinter() const {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void QtDriver::BeginPrintRun() {
  runFrom_ = pdfFiles_.size();
}

std::vector<std::string> QtDriver::EndPrintRun() {
  const size_t from = std::min(runFrom_.value_or(pdfFiles_.size()), pdfFiles_.size());
  runFrom_.reset();
  return {pdfFiles_.begin() + static_cast<std::ptrdiff_t>(from), pdfFiles_.end()};
}

ui::Extent QtDriver::PrinterPageSize(int orientation) const {
  QPageLayout layout = Printer().pageLayout();
  layout.setOrientation(OrientationOf(orientation));
  const QRectF area = layout.paintRect(QPageLayout::Point);
  return {static_cast<int>(area.width() * 20), static_cast<int>(area.height() * 20)};
}

std::shared_ptr<detail::PageJob> QtDriver::PageJobFor(const QString& path,
                                                      const QPageLayout& paper) {
  if (!pageJobs_) pageJobs_ = std::make_unique<detail::PageJobs>();
  return pageJobs_->For(path, paper);
}

bool QtDriver::PrintHtml(const std::string& file, bool promptUser) {
  QString path = ToQ(file);
  if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
  if (path.contains(QLatin1String("://"))) return false;  // only pages on this computer
  path = QFileInfo(path).absoluteFilePath();
  if (!QFileInfo(path).isReadable()) return false;
  // The page's title names the document, in the printer's queue or in the
  // name of its PDF file.
  const std::string title = detail::FromQ(detail::HtmlPageTitle(path));
  QPrinter& printer = Printer();
  printer.setDocName(ToQ(title));
  if (promptUser) {
    QPrintDialog dialog(&printer, DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      printer.setOutputFormat(QPrinter::NativeFormat);
    }
    UsePdfWhenNoPrinter(printer, title);
  }
  // The page as the preview has it, or read and laid out now; either may
  // take a while on a large page, and the user may stop it.
  std::shared_ptr<detail::PageJob> job = PageJobFor(path, printer.pageLayout());
  PrintProgress progress(DialogOwner(), !unattended_);
  bool printed = WaitForSheets(*job, progress) && PrintSheets(*job->Sheets(), printer, progress);
  if (!printed && progress.Cancelled()) {
    // Nothing of a cancelled print stays behind.
    if (!pendingPdf_.empty()) QFile::remove(ToQ(std::exchange(pendingPdf_, {})));
    return false;
  }
  if (!printed) {
    pendingPdf_.clear();
    ReportError("The page \"" + title + "\" could not be printed");
    return false;
  }
  TellSavedAsPdf(printer);
  return true;
}

}  // namespace qtui
