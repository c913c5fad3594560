// Printing: the Printer object's documents and HTML pages go to the
// desktop's printer, or to PDF files when the desktop has none.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/pdf_file.h"
#include "qtui/print/page_job.h"
#include "qtui/print/page_printer.h"
#include "qtui/print/page_sheets.h"
#include "qtui/print/rich_html.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "ui/export_file.h"
#include "ui/form.h"
#include "ui/printer.h"

namespace qtui {

using detail::ToQ;

namespace {

QPageLayout::Orientation OrientationOf(int vb) {
  return vb == ui::vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

constexpr const char* kPrintingNow =
    "Another document is being printed. Wait until it has finished, then print again.";

}  // namespace

QPrinter& QtDriver::Printer() const {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

ui::WholeFile::Names QtDriver::UsePdfWhenNoPrinter(QPrinter& printer,
                                                   const std::string& documentName) {
  if (printer.outputFormat() == QPrinter::NativeFormat && HasPrinter()) return {};
  const std::filesystem::path folder(pdfFolder_.empty() ? detail::FromQ(QDir::tempPath())
                                                        : pdfFolder_);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  ui::WholeFile::Names names = ui::PdfFileNames(folder, documentName, *this);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(ToQ(names(1)));
  printer.setDocName(ToQ(documentName));
  return names;
}

void QtDriver::PrintDocument(const ui::PrintJob& job) {
  if (job.Pages.empty()) return;
  if (printing_) {
    MsgBox(kPrintingNow, ui::vbOKOnly | ui::vbExclamation, "Printing");
    return;
  }
  QPrinter& printer = Printer();
  printer.setDocName(ToQ(job.DocumentName));
  printer.setCopyCount(std::max(1, job.Copies));
  if (printer.outputFormat() == QPrinter::PdfFormat)
    printer.setOutputFormat(QPrinter::NativeFormat);
  const ui::WholeFile::Names named = UsePdfWhenNoPrinter(printer, job.DocumentName);
  printer.setPageOrientation(OrientationOf(job.Pages.front().Orientation));
  const std::unique_ptr<detail::PdfFile> pdf = PdfOutput(printer, named);
  const std::string what = "The document \"" + job.DocumentName + "\"";
  QPagedPaintDevice& sheets = pdf && pdf->Ok() ? pdf->Sheets(printer) : printer;
  QPainter painter;
  if ((pdf && !pdf->Ok()) || !painter.begin(&sheets)) {
    if (pdf) {
      printer.setOutputFileName(pdf->Path());
      if (!pdf->Ok()) return TellPdfFailed(what, *pdf);
    }
    ReportError(what + " could not be printed");
    return;
  }
  // The pages are drawn in twips from the printable area's top left.
  const int resolution = sheets.logicalDpiX();
  detail::DrawScale scale;
  scale.x = resolution / 1440.0;
  scale.y = resolution / 1440.0;
  scale.pixelsPerPoint = resolution / 72.0;
  for (size_t i = 0; i < job.Pages.size(); ++i) {
    if (i > 0) {
      sheets.setPageOrientation(OrientationOf(job.Pages[i].Orientation));
      sheets.newPage();
    }
    detail::PaintDrawList(painter, job.Pages[i].Drawing, scale, Qt::white);
  }
  const bool ended = painter.end();
  const bool committed = ended && (!pdf || pdf->Commit());
  if (pdf) printer.setOutputFileName(pdf->Path());
  if (!committed) {
    if (ended) return TellPdfFailed(what, *pdf);
    ReportError(what + " could not be printed");
    return;
  }
  TellSavedAsPdf(printer, static_cast<bool>(named));
}

// The printer's output, when it is a PDF file, goes to a temporary file
// beside it until the print is complete (PdfFile::Sheets).
std::unique_ptr<detail::PdfFile> QtDriver::PdfOutput(QPrinter& printer,
                                                     const ui::WholeFile::Names& named) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
    return nullptr;
  return named ? std::make_unique<detail::PdfFile>(named)
               : std::make_unique<detail::PdfFile>(printer.outputFileName());
}

void QtDriver::TellPdfFailed(const std::string& what, const detail::PdfFile& pdf) {
  const std::string text = what + " could not be printed.\r\n" + pdf.Problem();
  // The documents of a run most often fail alike (a full disk): one box,
  // not one for each.
  if (runFrom_ && runFailureTold_) return ReportError(text);
  if (runFrom_) runFailureTold_ = true;
  MsgBox(text, ui::vbOKOnly | ui::vbCritical, "Printing");
}

// A document that went to a PDF file for want of a printer: the user is
// told so, and where the file is.
void QtDriver::TellSavedAsPdf(const QPrinter& printer, bool named) {
  if (named) pdfFiles_.push_back(detail::FromQ(printer.outputFileName()));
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
  runFailureTold_ = false;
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

bool QtDriver::PrintHtmlPage(const std::string& file, bool promptUser,
                             const std::string& documentName) {
  QString path = ToQ(file);
  if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
  if (path.contains(QLatin1String("://"))) return false;  // only pages on this computer
  path = QFileInfo(path).absoluteFilePath();
  if (!QFileInfo(path).isReadable()) return false;
  // One print at a time: a second (a double click) would share the
  // printer and its file.
  if (printing_) {
    MsgBox(kPrintingNow, ui::vbOKOnly | ui::vbExclamation, "Printing");
    return false;
  }
  printing_ = true;
  struct Done {
    bool& printing;
    ~Done() { printing = false; }
  } done{printing_};
  // What the page shows names the document, else the page's title: in the
  // printer's queue, or in the name of its PDF file.
  const std::string title =
      documentName.empty() ? detail::FromQ(detail::HtmlPageTitle(path)) : documentName;
  QPrinter& printer = Printer();
  printer.setDocName(ToQ(title));
  ui::WholeFile::Names named;
  if (promptUser) {
    QPrintDialog dialog(&printer, DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      printer.setOutputFormat(QPrinter::NativeFormat);
    }
    named = UsePdfWhenNoPrinter(printer, title);
  }
  const std::unique_ptr<detail::PdfFile> pdf = PdfOutput(printer, named);
  bool printed = !pdf || pdf->Ok();
  bool cancelled = false;
  if (printed) {
    // The page as the preview has it, or read and cut now; either may take
    // a while on a large page, and the user may stop it.
    std::shared_ptr<detail::PageJob> job = PageJobFor(path, printer.pageLayout());
    detail::PrintProgress progress(DialogOwner(), !unattended_);
    QPagedPaintDevice& sheets = pdf ? pdf->Sheets(printer) : printer;
    printed =
        detail::PrintJobSheets(*job, sheets, progress, [&] { return !pdf || pdf->Written(); });
    cancelled = progress.Cancelled();
    // The progress window goes before any message about the print.
    progress.Close();
  }
  // Nothing of a print that did not end stays behind.
  const bool sheetsDone = printed;
  // The file's check and flush to the disk let the windows be drawn
  // (PdfFile::Commit); the user waits for the message.
  if (printed && pdf) printed = pdf->Commit();
  if (pdf && !printed) pdf->Discard();
  if (pdf) printer.setOutputFileName(pdf->Path());
  if (!printed) {
    const std::string what = "The page \"" + title + "\"";
    if (pdf && (!pdf->Ok() || sheetsDone)) {
      TellPdfFailed(what, *pdf);
    } else if (!cancelled) {
      ReportError(what + " could not be printed");
    }
    return false;
  }
  TellSavedAsPdf(printer, static_cast<bool>(named));
  return true;
}

}  // namespace qtui
