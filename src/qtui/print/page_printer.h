// A page printed: its sheets onto the printer, or into a PDF file.
//
// The sheets need their count (each is numbered "Page N of M"), so a print
// waits until its job has cut the whole page (the preview's job, when the
// page is shown, has done so already), then asks for each sheet's slices
// in turn, a few ahead, and draws the sheet once they are at hand. Between
// sheets the windows' events go on; the progress window (after half a
// second) tells the stage and the sheet, and its Cancel stops the print.
//
// A PDF file that a print writes is a PdfFile (qtui/pdf_file.h).
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QProgressDialog;
class QWidget;

namespace qtui::detail {

class PageJob;

// The window that shows how far a page is on its way to the printer, with
// its Cancel; none in an unattended run.
class PrintProgress {
 public:
  PrintProgress(QWidget* owner, bool shown);
  ~PrintProgress();
  void Show(const QString& text, double done);
  bool Cancelled() const;
  // Closes the window, before any message about the print shows.
  void Close();

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancelled_ = false;
};

// Whether the sheets drawn so far are written: false stops a print at the
// sheet whose bytes could not be written (a full disk).
using SheetsWritten = std::function<bool()>;

// Prints the sheets of `job` onto `sheets` (a printer with its output set,
// or a PDF file's writer), scaled from their resolution to its own; false
// when the page failed, `written` answered false after a sheet, or the user
// cancelled (progress.Cancelled()).
bool PrintJobSheets(PageJob& job, QPagedPaintDevice& sheets, PrintProgress& progress,
                    const SheetsWritten& written = {});

// Runs before each sheet a print draws, with the sheet's number (from 0),
// for the tests: they act at the sheet they need (look at the files, wait
// for the progress window and cancel it) rather than hope that the print
// lasts long enough for its window to show. Empty for none.
using SheetHook = std::function<void(int sheet)>;
void SetSheetHook(SheetHook hook);

}  // namespace qtui::detail
