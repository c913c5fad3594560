// The spreadsheet application's automation objects, as far as the program
// drives them: an application with workbooks, worksheets, ranges of cells
// with values, number formats, fonts, fill colours, alignment, borders,
// column widths and row heights, pictures, saving, and showing the workbook
// to the user (saved as an .xlsx file in the export folder and opened with
// the desktop's handler). Workbooks are kept in memory, but for the rows of
// long sheets, which wait in a file (excel_cells.h), and are written with
// libxlsxwriter.
//
// Values follow the spreadsheet's rules for assignment: a text that begins
// with an apostrophe is kept as text without it, a text that reads as a
// number becomes the number ("1,440.00" too, shown grouped), other texts
// stay texts; dates, numbers and Booleans keep their kind. One rule is our
// own: a text of digits padded with leading zeros ("0042", an order number
// "005184") is a code and stays text whoever writes it, so that no export
// loses the zeros. Failures raise vb::Error 1004 (9 for a sheet that does
// not exist).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/addins.h"
#include "host/excel_cells.h"
#include "host/excel_check.h"
#include "ui/whole_file.h"
#include "vb/variant.h"

struct lxw_workbook;

namespace ui {
class Driver;
}

namespace host {

class Shell;

namespace excel {

class Worksheet;
class Workbook;
class Application;
class FontRef;
class InteriorRef;

// A rectangle of cells of one worksheet. Whole columns and whole rows are
// ranges too ("A:A", Columns(3), Rows(2)).
class Range {
 public:
  Range(Worksheet* sheet, long row1, long column1, long row2, long column2);

  long Row() const { return row1_; }
  long Column() const { return column1_; }
  long Rows() const { return row2_ - row1_ + 1; }
  long Columns() const { return column2_ - column1_ + 1; }

  // The value of the first cell; Empty when it has none.
  vb::Variant Value() const;
  // Sets every cell of the range.
  void SetValue(const vb::Variant& value);

  void SetNumberFormat(std::string_view format);

  // Range.Font and Range.Interior.
  FontRef Font() const;
  InteriorRef Interior() const;

  // 1 general, 2 left, 3 center, 4 right, 7 center across selection, and
  // the named constants -4131 left, -4108 center, -4152 right.
  void SetHorizontalAlignment(int alignment);
  // 1 top, 2 center, 3 bottom, and -4160 top, -4108 center, -4107 bottom.
  void SetVerticalAlignment(int alignment);
  void SetWrapText(bool wrap);
  // Borders.Weight: 1 hairline, 2 thin, 3 or -4138 medium, 4 thick.
  void SetBordersWeight(int weight);

  // Widths in characters of the default font, heights in points.
  void SetColumnWidth(double width);
  double ColumnWidth() const;
  void SetRowHeight(double height);
  // Fits the widths of the range's columns to their contents.
  void AutoFit();
  // The automatic table format: accepted; its look is the application's own.
  void AutoFormat(int format = 0);

  // "$A$1", "$A$1:$C$4", "$T:$T" (whole columns), "$2:$2" (whole rows).
  std::string AddressLocal() const;

 private:
  friend class Worksheet;
  friend class FontRef;
  friend class InteriorRef;
  template <class F>
  void Restyle(F change) const;
  Worksheet* sheet_;
  long row1_, column1_, row2_, column2_;
};

class FontRef {
 public:
  explicit FontRef(Range range) : range_(std::move(range)) {}
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetSize(double points);
  void SetName(std::string_view name);
  void SetColor(long color);

 private:
  Range range_;
};

class InteriorRef {
 public:
  explicit InteriorRef(Range range) : range_(std::move(range)) {}
  void SetColor(long color);

 private:
  Range range_;
};

class Worksheet {
 public:
  explicit Worksheet(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // Sheet names hold 1 to 31 characters and none of : \ / ? * [ ].
  void SetName(std::string_view name);

  Range Cells(long row, long column);
  // "A1", "$B$2", "a1:bz1", "A:A", "3:3".
  Range GetRange(std::string_view address);
  Range GetRange(std::string_view first, std::string_view last);
  Range GetRange(const Range& first, const Range& last);
  Range Columns(long column);
  Range Columns(std::string_view address);
  Range Rows(long row);

  // Places a picture file (PNG, JPEG, GIF, BMP) with its top-left corner on a cell.
  void InsertPicture(long row, long column, std::string_view path);

  using Cell = excel::Cell;
  // What a cell holds; nullptr for a cell never touched.
  const Cell* Find(long row, long column);

 private:
  friend class Range;
  friend class Workbook;
  friend class SheetRows;
  friend class Application;
  Cell& Touch(long row, long column);
  std::string name_;
  CellStore cells_;
  // The fitted widths of the cells that left memory, by column, while the
  // store's generation is fitGeneration_.
  std::map<long, double> leftWidths_;
  uint64_t fitGeneration_ = ~uint64_t{0};
  std::map<long, CellStyle> columnStyles_;
  std::map<long, CellStyle> rowStyles_;
  std::map<long, double> columnWidths_;
  std::map<long, bool> autoFit_;
  std::map<long, double> rowHeights_;
  struct Picture {
    long row, column;
    std::string path;
  };
  std::vector<Picture> pictures_;
};

class Workbook {
 public:
  Workbook(Application* application, std::string name);

  const std::string& Name() const { return name_; }
  // What the workbook holds, as whoever made it calls it (a report's name,
  // the window it was exported from): the name of the file it is shown as,
  // and its document title.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  long WorksheetCount() const { return static_cast<long>(sheets_.size()); }
  // 1-based; error 9 when there is no such sheet.
  Worksheet& Worksheets(long index);
  Worksheet& Worksheets(std::string_view name);
  // Adds a sheet after the last one and makes it the active one.
  Worksheet& AddWorksheet();
  Worksheet& ActiveSheet();
  // 1-based.
  long ActiveIndex() const { return static_cast<long>(active_) + 1; }
  void Activate(long index);

  // Writes the workbook as an .xlsx file, whole or not at all
  // (ui::WholeFile): an old file there is replaced only by a whole one.
  //
  // The cells are handed to the library row by row on the calling thread,
  // which has long work's tick (jet::TickLongWork) on each row. The
  // library's own save (its parts written to a temporary folder made for
  // this save alone, then compressed into the archive) cannot tick, nor
  // be stopped: for a long workbook (rows that left memory) it runs in a
  // child process (host::ChildWork) that a Cancel ends, and for one held
  // in memory, whose save is short, on a thread of its own, while the
  // calling thread ticks; then, on a thread of its own, the read-back of
  // the archive (excel_check.h), which must find every part whole and
  // holding what was handed over before the file takes its place.
  // Otherwise the save fails (error 1004) naming the file and why; when
  // parts were lost in the temporary folder and it has (almost) no room
  // left, it names that folder: "Cannot save "<file>": there is not enough
  // space on the disk of the temporary folder "<folder>"."
  //
  // A Cancel (vb::Cancelled from the tick) ends the save at once and goes
  // on to the caller: during the rows pass the library's workbook is
  // freed unwritten; during the library's save its child is ended (a
  // short save on a thread ends by itself), and the read-back stops; the
  // file is discarded. No file is left, and a
  // file that was there stays as it was. Once the archive is read back
  // whole the file is put in place: a Cancel from then on comes too late,
  // the save ends as saved and SavedDespiteCancel() says so.
  void SaveAs(const std::string& path);
  // The same as a new file, under the first free of `names`.
  void SaveAsNew(const ui::WholeFile::Names& names);
  // The file last saved to, or "".
  const std::string& FullName() const { return fullName_; }
  // The last save went on to its end after the user's Cancel, which came
  // too late to stop it.
  bool SavedDespiteCancel() const { return savedDespiteCancel_; }
  // The cells whose texts the last save cut to the kMaxTextLength
  // characters a cell holds: how many, and the first kCutCellsNamed of
  // them ("'Sheet1'!B7").
  long CutCells() const { return cut_; }
  const std::vector<std::string>& CutCellNames() const { return cutCells_; }
  // Closes the workbook; with saveChanges and a file name, saves it first.
  void Close(bool saveChanges = false);

 private:
  friend class Application;
  Application* application_;
  std::string name_;
  std::string title_;
  void Save(ui::WholeFile file);

  std::string HandOver(lxw_workbook* book, const std::string& path, WorkbookWritten& written);

  std::string fullName_;
  bool savedDespiteCancel_ = false;
  long cut_ = 0;
  std::vector<std::string> cutCells_;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  size_t active_ = 0;
};

// A table longer than a sheet holds, written down one sheet after another:
// once a sheet is full (Limits::sheetRows), the table goes on at the top of
// a new sheet, which starts with the first sheet's heading rows (their
// values; their look is what the finishing gives every sheet). A writer
// asks for each table row's place and finishes every sheet alike:
//
//   host::excel::SheetRows rows(app->ActiveWorkbook(), 1);  // one heading row
//   for (long n = 2; ...; ++n) app->Cells(rows.Place(n), 1).SetValue(...);
//   rows.Finish([&](long lastRow) { app->Columns(1).AutoFit(); ... });
class SheetRows {
 public:
  // The table starts on the active sheet of `book`.
  SheetRows(Workbook& book, long headingRows);
  // Makes the sheet of table row `n` (1 for the first, headings counted)
  // the active one, adding sheets as needed, and answers the row there.
  long Place(long n);
  // Runs `finish` with each sheet of the table active in turn, given its
  // last row; the first sheet is active again afterwards.
  void Finish(const std::function<void(long lastRow)>& finish);
  // How many sheets the table has taken.
  long Sheets() const { return static_cast<long>(sheets_.size()); }

 private:
  Workbook& book_;
  long headings_;
  long perSheet_;  // rows under the headings of each sheet
  struct Sheet {
    long index;  // in the workbook
    long lastRow;
  };
  std::vector<Sheet> sheets_;
};

// Where workbooks made visible go and whom to tell about them.
struct ShowPlace {
  // The folder the files are saved in (made when missing); "" for the
  // default export folder (see ExportFolder in system.h).
  std::string folder;
  // Names the file after the active window's caption, and tells the user
  // where the file is when no program opens it; may be null.
  ui::Driver* driver = nullptr;
};

// "Excel.Application".
class Application : public AutomationObject {
 public:
  // `shell` shows workbooks made visible (may be null: no program opens
  // them then); `shortDateFormat` is the system's, in the platform's
  // notation ("M/d/yyyy"), used for dates written without a number format.
  Application(std::shared_ptr<Shell> shell, std::string shortDateFormat, ShowPlace place = {});
  ~Application() override;

  // Workbooks.Add: a new workbook with one sheet, which becomes active.
  Workbook& AddWorkbook();
  long WorkbookCount() const { return static_cast<long>(workbooks_.size()); }
  Workbook& Workbooks(long index);
  // Error 1004 when no workbook is open.
  Workbook& ActiveWorkbook();
  Worksheet& ActiveSheet();

  // The active sheet's Cells, Range, Columns and Rows.
  Range Cells(long row, long column);
  Range GetRange(std::string_view address);
  Range Columns(long column);
  Range Rows(long row);

  // What the progress window of the work filling the workbooks says:
  // "12,345 rows written" while cells are written, "Saving the workbook..."
  // while one is saved.
  std::string Progress() const;

  bool Visible() const { return visible_; }
  // Making the application visible shows every open workbook to the user:
  // each is saved as an .xlsx file in the export folder, named after what
  // it holds (its Title, else the caption of the window that was active
  // when the application was made) and the time, and the desktop
  // opens it. When no program opens it the file stays, and the user is told
  // where it is; when it cannot be saved (a full disk), the user is told
  // why and the program goes on (either is an error when there is no
  // driver to tell).
  void SetVisible(bool visible);
  void Quit();

  // The default number format for dates.
  const std::string& DateFormat() const { return dateFormat_; }

 private:
  friend class Workbook;
  void Remove(Workbook* workbook);
  ui::WholeFile::Names ShownFileNames(const Workbook& book) const;
  std::shared_ptr<Shell> shell_;
  std::string dateFormat_;
  ShowPlace place_;
  // The caption of the window active when the application was made.
  std::string madeBy_;
  bool saving_ = false;
  std::vector<std::unique_ptr<Workbook>> workbooks_;
  size_t active_ = 0;
  int nextBook_ = 1;
  bool visible_ = false;
};

// Runs `work` on a thread of its own, off the windows' thread (a save
// given up, a long workbook being freed); WaitForAbandonedSaves waits for
// it, as the program does when it ends.
void InBackground(std::function<void()> work);
// Waits until every save that a Cancel left to end by itself has ended,
// its file discarded, and all else InBackground runs.
void WaitForAbandonedSaves();

// For tests: `hook` runs on a save's own thread as the library's save
// begins, as the read-back of the archive begins, and once it is read
// back whole, as the file is put in place (empty: none).
enum class SaveStage { Closing, Checking, Committing };
void SetSaveHookForTests(std::function<void(SaveStage)> hook);

// Column letters: 1 "A", 26 "Z", 27 "AA"; and back (0 for a bad text).
std::string ColumnLetters(long column);
long ColumnNumber(std::string_view letters);

}  // namespace excel
}  // namespace host
