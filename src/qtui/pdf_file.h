// A PDF file that a print writes, whole or not at all: a ui::WholeFile,
// written under a temporary name beside the file it is for, locked while
// its print lives, and put in place only once the last sheet is in and the
// file holds every byte of it.
//
// The sheets are drawn on a PDF writer of the file's own, made for this
// print with the printer's settings, which hands each sheet's bytes to the
// file as the sheet is done: a write the disk refuses (a full disk) is
// known at that sheet, and the print stops there. No state of one print
// stays for the next: the printer itself writes nothing. The file's own end
// (the table of its parts and where that begins) says once more, before it
// takes its place, whether it is whole.
//
// A print cancelled or failed leaves the file the user chose as it was, and
// no temporary file; one killed leaves its temporary file to the next print
// into that folder. A file the program names takes the first free name when
// it is complete, so that it never takes the place of another program's
// file (another workstation printing the same title into the same folder in
// the same second).
#pragma once

#include <sys/types.h>
#include <QString>
#include <memory>
#include <string>

#include "ui/whole_file.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace qtui::detail {

class PdfFile {
 public:
  // For the file at `path`, in place of the one there.
  explicit PdfFile(const QString& path);
  // For a new file under the first free of `names`.
  explicit PdfFile(ui::WholeFile::Names names);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // False when no temporary file could be made beside the file, or a write
  // into it failed.
  bool Ok() const { return file_.Ok(); }
  // Where the file goes, or went once committed.
  QString Path() const;
  // The temporary file, for a writer that writes a file by its name.
  QString TemporaryPath() const;
  // What a print draws the file's sheets on, with the paper, resolution,
  // title and PDF version of `printer`. A print in grey, which only the
  // printer's own writer can make, is drawn on `printer` itself, made a new
  // writer first and sent to the temporary file: a full disk shows there
  // only when the file is complete.
  QPagedPaintDevice& Sheets(QPrinter& printer);
  // Hands the bytes of the sheets drawn so far to the file: false once a
  // write has failed (Problem says why).
  bool Written();
  // Moves the complete file into place; false when it is not complete or
  // could not be put there (Problem says why), and then it is discarded.
  bool Commit();
  // Removes the temporary file.
  void Discard() { file_.Discard(); }
  // Why it failed, naming the file.
  std::string Problem() const { return file_.Problem(); }

 private:
  class Device;
  ui::WholeFile file_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<QPdfWriter> writer_;
};

// Whether the `size` bytes of the file open on `fd` are a whole PDF file:
// it ends with its trailer, whose start of the table of parts ("startxref")
// points at that table, which runs, entry by entry, up to the trailer.
// Bytes lost anywhere before the end move the table from where the writer
// counted it; a file cut short has no end.
bool WholePdf(int fd, off_t size);

}  // namespace qtui::detail
