// A page printed: its sheets onto the printer, or into a PDF file that is
// written whole or not at all.
//
// The sheets need their count (each is numbered "Page N of M"), so a print
// waits until its job has cut the whole page (the preview's job, when the
// page is shown, has done so already), then asks for each sheet's slices
// in turn, a few ahead, and draws the sheet once they are at hand. Between
// sheets the windows' events go on; the progress window (after half a
// second) tells the stage and the sheet, and its Cancel stops the print.
//
// A PDF file (PdfFile) is written under a temporary name beside the file it
// is for, and takes that file's name only once the last sheet is in: a
// print cancelled or failed leaves the file the user chose as it was, and no
// temporary file. A name the program chooses for a new file is taken at
// once, by making the file, so that no other program (another workstation
// printing the same title into the same folder in the same second) takes
// it meanwhile; a print that does not end removes that empty file again,
// and only while it is still the one it made.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

class QPrinter;
class QProgressDialog;
class QWidget;

namespace qtui::detail {

class PageJob;

class PdfFile {
 public:
  // For the file at `path`; `claimed`: its name was taken for this print by
  // making the file, empty (ui::ClaimExportFile).
  PdfFile(const QString& path, bool claimed);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // False when no temporary file could be made beside the file.
  bool Ok() const { return !temp_.isEmpty(); }
  const QString& Path() const { return path_; }
  // Where the printer writes the sheets.
  const QString& TemporaryPath() const { return temp_; }
  // Moves the complete file into place; false when it could not.
  bool Commit();
  // Removes the temporary file, and the claimed name's empty file.
  void Discard();

 private:
  QString path_, temp_;
  bool claimed_ = false, done_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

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

// Prints the sheets of `job` onto `printer` (which has its output set),
// scaled from their resolution to the printer's; false when the page or
// the printer failed or the user cancelled (progress.Cancelled()).
bool PrintJobSheets(PageJob& job, QPrinter& printer, PrintProgress& progress);

// Runs before each sheet a print draws, with the sheet's number (from 0),
// for the tests: they act at the sheet they need (look at the files, wait
// for the progress window and cancel it) rather than hope that the print
// lasts long enough for its window to show. Empty for none.
using SheetHook = std::function<void(int sheet)>;
void SetSheetHook(SheetHook hook);

}  // namespace qtui::detail
