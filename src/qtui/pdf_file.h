// A PDF file that a print writes, whole or not at all: a ui::WholeFile,
// written under a temporary name beside the file it is for, locked while
// its print lives, and put in place only once the last sheet is in and the
// file holds every byte of it. Qt's PDF writer does not tell of a failed
// write (a full disk): the file's own end, the table of its parts and where
// that begins, says whether it is whole. A print cancelled or failed leaves
// the file the user chose as it was, and no temporary file; one killed
// leaves its temporary file to the next print into that folder. A file the
// program names takes the first free name when it is complete, so that it
// never takes the place of another program's file (another workstation
// printing the same title into the same folder in the same second).
#pragma once

#include <sys/types.h>
#include <QString>
#include <string>

#include "ui/whole_file.h"

namespace qtui::detail {

class PdfFile {
 public:
  // For the file at `path`, in place of the one there.
  explicit PdfFile(const QString& path);
  // For a new file under the first free of `names`.
  explicit PdfFile(ui::WholeFile::Names names);

  // False when no temporary file could be made beside the file.
  bool Ok() const { return file_.Ok(); }
  // Where the file goes, or went once committed.
  QString Path() const;
  // Where the printer writes the sheets.
  QString TemporaryPath() const;
  // Moves the complete file into place; false when it is not complete or
  // could not be put there (Problem says why), and then it is discarded.
  bool Commit();
  // Removes the temporary file.
  void Discard() { file_.Discard(); }
  // Why it failed, naming the file.
  std::string Problem() const { return file_.Problem(); }

 private:
  ui::WholeFile file_;
};

// Whether the `size` bytes of the file open on `fd` are a whole PDF file:
// it ends with its trailer, whose start of the table of parts ("startxref")
// points at that table, which runs, entry by entry, up to the trailer.
// Bytes lost anywhere before the end move the table from where the writer
// counted it; a file cut short has no end.
bool WholePdf(int fd, off_t size);

}  // namespace qtui::detail
