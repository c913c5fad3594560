// Printing: the Printer object's documents and HTML pages go to the
// desktop's printer, or to PDF files when the desktop has none.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "qtui/form_window.h"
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

// Prints a page as the preview lays it out, at the screen's resolution,
// scaled to the paper: 2 cm in from the printable area, and each sheet's
// number at its foot. QTextDocument::print would lay a copy out anew at the
// printer's resolution, which loses the page's address (and with it the
// pictures it names) and sets the tables in further than the text.
bool PrintLaidOut(QTextDocument& doc, QPrinter& printer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const qreal scale = printer.resolution() / dpi;
  const QSizeF sheet(printer.width() / scale, printer.height() / scale);
  const qreal margin = 2 / 2.54 * dpi;
  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  root.setLeftMargin(margin);
  root.setRightMargin(margin);
  root.setTopMargin(margin);
  root.setBottomMargin(margin);
  doc.rootFrame()->setFrameFormat(root);
  doc.setPageSize(sheet);
  detail::FitPicturesToWidth(doc, sheet.width() - 2 * margin);
  detail::KeepTablesOnOnePage(doc);
  QFont numberFont = doc.defaultFont();
  if (numberFont.pointSizeF() > 0)
    numberFont.setPixelSize(qRound(numberFont.pointSizeF() * dpi / 72));
  const QFontMetricsF numberMetrics(numberFont);
  for (int page = 0; page < doc.pageCount(); ++page) {
    if (page > 0) printer.newPage();
    const QRectF view(0, page * sheet.height(), sheet.width(), sheet.height());
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.setClipping(false);
    painter.setFont(numberFont);
    const QString number = QString::number(page + 1);
    painter.drawText(QPointF(sheet.width() - margin - numberMetrics.horizontalAdvance(number),
                             view.bottom() - margin + numberMetrics.ascent() + 5 * dpi / 72),
                     number);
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
  if (printer.outputFormat() == QPrinter::NativeFormat &&
      !QPrinterInfo::availablePrinterNames().isEmpty()) {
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
  pdfFiles_.push_back(path);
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
  doc.setHtml(detail::RichTextHtml(detail::DecodeHtml(in.readAll())));
  // The page's title names the document, in the printer's queue or in the
  // name of its PDF file.
  const std::string title = detail::FromQ(doc.metaInformation(QTextDocument::DocumentTitle));
  QPrinter& printer = Printer();
  printer.setDocName(ToQ(title));
  if (promptUser) {
    ui::Form* f = ActiveForm();
    detail::FormWindow* w = f ? WindowOf(*f) : nullptr;
    QPrintDialog dialog(&printer, w && w->isVisible() ? w : nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      printer.setOutputFormat(QPrinter::NativeFormat);
    }
    UsePdfWhenNoPrinter(printer, title);
  }
  if (!PrintLaidOut(doc, printer)) {
    ReportError("The page \"" + title + "\" could not be printed");
    return false;
  }
  TellSavedAsPdf(printer);
  return true;
}

}  // namespace qtui
