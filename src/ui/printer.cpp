// The Printer object collects pages and hands the document to the driver.
#include "ui/printer.h"

#include "ui/driver.h"
#include "ui/errors.h"

namespace ui {

// Gathers finished pages in pages_ while the canvas holds the page being drawn. NewPage moves the
// drawing there with the current orientation, and EndDoc adds the last page and passes everything
// to the driver as one job. Font, copies, orientation and document name stay set for the next
// document.
Printer::Printer(Driver& driver) : driver_(driver) {
  font_.Name = "Arial";
  font_.Size = 10;
}

void Printer::SetFontSize(double v) {
  if (v <= 0) RaiseError(kErrInvalidPropertyValue);
  font_.Size = v;
}

void Printer::SetOrientation(int v) {
  if (v != vbPRORPortrait && v != vbPRORLandscape) RaiseError(kErrInvalidPropertyValue);
  orientation_ = v;
}

void Printer::SetCopies(int v) {
  if (v < 1) RaiseError(kErrInvalidPropertyValue);
  copies_ = v;
}

Extent Printer::CanvasSize() const {
  return driver_.PrinterPageSize(orientation_);
}
int Printer::Width() const {
  return CanvasSize().Width;
}
int Printer::Height() const {
  return CanvasSize().Height;
}

void Printer::NewPage() {
  PrintedPage page;
  page.Drawing = Drawing();
  page.Orientation = orientation_;
  pages_.push_back(std::move(page));
  ClearDrawing();
  SetCurrentX(ScaleLeft());
  SetCurrentY(ScaleTop());
}

void Printer::EndDoc() {
  // A page without commands is not added here, so NewPage right before EndDoc leaves no blank last
  // page.
  if (!Drawing().Commands.empty()) NewPage();
  if (!pages_.empty()) {
    PrintJob job;
    job.Pages = std::move(pages_);
    job.Copies = copies_;
    job.DocumentName = documentName_;
    // The job already owns the pages, so the printer is back at page 1 before the driver runs,
    // even if printing throws.
    Reset();
    driver_.PrintDocument(job);
    return;
  }
  Reset();
}

void Printer::KillDoc() {
  Reset();
}

void Printer::Reset() {
  pages_.clear();
  ClearDrawing();
  SetCurrentX(ScaleLeft());
  SetCurrentY(ScaleTop());
}

}  // namespace ui
