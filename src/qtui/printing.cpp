// Printing: the Printer object's documents and HTML pages go to the
// desktop's printer, or to PDF files when the desktop has none.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>

#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "ui/form.h"
#include "ui/printer.h"

namespace qtui {

using detail::ToQ;

namespace {

// A file name from a document's name: letters, digits and a few marks.
QString SafeName(const std::string& name) {
  QString out;
  for (QChar c : ToQ(name)) {
    out += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
               ? c
               : QLatin1Char('_');
  }
  out = out.trimmed();
  return out.isEmpty() ? QStringLiteral("Palveron document") : out.left(80);
}

QPageLayout::Orientation OrientationOf(int vb) {
  return vb == ui::vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

QPrinter& QtDriver::Printer() const {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void QtDriver::UsePdfWhenNoPrinter(QPrinter& printer, const std::string& documentName) {
  if (printer.outputFormat() == QPrinter::NativeFormat &&
      !QPrinterInfo::availablePrinterNames().isEmpty()) {
    return;
  }
  const QDir folder(pdfFolder_.empty() ? QDir::tempPath() : ToQ(pdfFolder_));
  QDir().mkpath(folder.absolutePath());
  const QString base = SafeName(documentName);
  QString path = folder.filePath(base + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = folder.filePath(base + QStringLiteral(" (%1).pdf").arg(n));
  }
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setDocName(ToQ(documentName));
  pdfFiles_.push_back(detail::FromQ(path));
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
  if (printer.outputFormat() != QPrinter::PdfFormat ||
      !QPrinterInfo::availablePrinterNames().isEmpty())
    return;
  MsgBox("No printer is installed on this computer. The document is saved as:\r\n" +
             detail::FromQ(printer.outputFileName()),
         ui::vbOKOnly | ui::vbExclamation, "No Printer");
}

ui::Extent QtDriver::PrinterPageSize(int orientation) const {
  QPageLayout layout = Printer().pageLayout();
  layout.setOrientation(OrientationOf(orientation));
  const QRectF area = layout.paintRect(QPageLayout::Point);
  return {static_cast<int>(area.width() * 20), static_cast<int>(area.height() * 20)};
}

bool QtDriver::PrintHtml(const std::string& file, bool promptUser) {
  QString path = ToQ(file);
  if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
  if (path.contains(QLatin1String("://"))) return false;  // only pages on this computer
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QTextDocument doc;
  doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
  doc.setHtml(QString::fromUtf8(in.readAll()));
  QPrinter& printer = Printer();
  if (promptUser) {
    ui::Form* f = ActiveForm();
    detail::FormWindow* w = f ? WindowOf(*f) : nullptr;
    QPrintDialog dialog(&printer, w && w->isVisible() ? w : nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      printer.setOutputFormat(QPrinter::NativeFormat);
    }
    UsePdfWhenNoPrinter(printer, QFileInfo(path).completeBaseName().toStdString());
  }
  doc.print(&printer);
  TellSavedAsPdf(printer);
  return true;
}

}  // namespace qtui
