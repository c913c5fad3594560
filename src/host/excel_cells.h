// The cells of one worksheet of the spreadsheet stand-in, held so that a
// sheet of a million rows costs the memory of a few thousand.
//
// - While a sheet holds more cells than its limit (Limits::heldCells), its
//   lowest rows go to a temporary file of its own: writers fill sheets row
//   after row, so these are the rows the writer has moved past. Any use of
//   a cell of such a row brings the row back (a heading restyled at the end,
//   a value read back); the row that is being written never leaves.
// - Passes over many rows (fitting widths, restyling whole columns, saving)
//   read the file in the order it was written, which is row order for a
//   writer that goes down the sheet; a row such a pass changes is written
//   anew at the file's end, so the file only grows while the sheet lives.
// - Long work on the windows' thread (ui::BusyWork) has its tick
//   (jet::TickLongWork) on each new row a writer touches and on each row
//   a pass goes through, so that a writer need not tick on its own; a
//   cancelled work's tick throws vb::Cancelled there, before the row
//   changes.
// - The file has no name from the start (it is removed as soon as it is
//   made) and goes with the sheet. When a write to it fails (a full disk),
//   the writer goes on: the rows that should have gone there are dropped
//   from then on, and saving the workbook fails with the reason (Problem).
//
//   CellStore cells;
//   bool made;
//   Cell& c = cells.Touch(row, column, made);    // made: a new, empty cell
//   cells.Read({1, kMaxRows, 3, 3}, [&](long r, const CellView& c) { ... });  // column C
//   cells.EachRow([&](long r, const CellStore::RowCells& row) { ... });  // in row order
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vb/variant.h"

namespace host::excel {

inline constexpr long kMaxRows = 1048576;
inline constexpr long kMaxColumns = 16384;

// The look of a cell. Colours are the original platform's 0x00BBGGRR
// numbers (red + 256 * green + 65536 * blue); -1 means not set.
struct CellStyle {
  bool bold = false;
  bool italic = false;
  double fontSize = 0;  // 0: the default (11)
  std::string fontName;
  long fontColor = -1;
  long fillColor = -1;
  std::string numberFormat;
  int horizontalAlignment = 0;  // 0 general; see Range::SetHorizontalAlignment
  int verticalAlignment = 0;    // 0 bottom
  bool wrapText = false;
  int borderWeight = 0;  // 0 none, 1 hairline, 2 thin, 3 medium, 4 thick
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// A hash of every field of a style.
struct CellStyleHash {
  size_t operator()(const CellStyle& s) const;
};

struct Cell {
  vb::Variant value;
  CellStyle style;
};

// A cell as a pass over many rows sees it, without copies; valid during
// the call that hands it over. Its text ends in a NUL.
struct CellView {
  long column = 0;
  const CellStyle* style = nullptr;
  vb::VarType type = vb::VarType::Empty;  // Empty, String, Boolean, Date or Double
  std::string_view text;                  // a String's
  double number = 0;                      // a Double's, a Date's serial; a Boolean's 1 or 0
  static CellView Of(long column, const Cell& cell);
  vb::Variant Value() const;
};

// How many rows a sheet holds, and how many cells a sheet keeps in memory
// before its lowest rows go to its file.
struct Limits {
  long sheetRows = kMaxRows;
  size_t heldCells = 1 << 18;
};
const Limits& CurrentLimits();
// For tests: smaller limits, so that a few rows show what a million would
// (Limits{} again for the real ones).
void SetLimitsForTests(const Limits& limits);

// The longest text a cell holds; a longer one is cut there.
inline constexpr long kMaxTextLength = 32767;
// How many of the cells cut so are named to the user.
inline constexpr long kCutCellsNamed = 5;

// Throws the application's own error (1004) saying `what`.
[[noreturn]] void Fail(const std::string& what);

// The system's temporary folder ($TMPDIR, /tmp when that names none),
// where each long sheet's rows and each save's library files wait in a
// folder of their own (PrivateFolder).
std::string TemporaryFolder();

// A folder of this user's alone, made afresh in TemporaryFolder() under a
// name that nobody can have taken first ("palveron-<user id>-XXXXXX",
// mkdtemp, mode 0700): nothing else writes there, and another user's
// folder or link of any name is never used. Removed with whatever was
// left in it when the object goes (or at Remove()).
class PrivateFolder {
 public:
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // "" when it was made and may be used; else why not, as the file
  // problems say it ("there is not enough space on the disk", "it belongs
  // to another user").
  const std::string& Refusal() const { return refusal_; }
  const std::string& Path() const { return path_; }
  void Remove();

 private:
  std::string path_, refusal_;
  int fd_ = -1;
};

// Rows and columns, both ends included.
struct Block {
  long row1, row2, column1, column2;
};

class CellStore {
 public:
  CellStore();
  ~CellStore();
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  // The cell, with its row brought back when it had left; nullptr for a
  // cell never touched. Valid until the next call that touches a cell.
  Cell* Find(long row, long column);
  // The cell, made empty when it is new (`made` says so); valid until the
  // next call that touches a cell.
  Cell& Touch(long row, long column, bool& made);

  // Calls f(row, cell) for every cell of the block (of the rows held, of
  // those that left, or of both), in no order; rows that left stay where
  // they are.
  enum class Rows { All, Held, Left };
  void Read(const Block& block, const std::function<void(long, const CellView&)>& f,
            Rows rows = Rows::All);
  // Calls f on every cell of the block, to change it.
  void Change(const Block& block, const std::function<void(Cell&)>& f);

  // The cells of one row, in column order.
  using RowCells = std::vector<CellView>;
  // Calls f(row, cells) for every row with cells, in row order.
  void EachRow(const std::function<void(long, const RowCells&)>& f);

  // Sends every row below `row` to the file (a table that went on to
  // another sheet is done with this one's rows but for its headings).
  void LeaveBelow(long row);
  // How many rows hold cells, in memory and in the file.
  size_t RowCount() const { return held_.size() + leftRows_; }
  // Whether any row has left memory (for the whole life of the store).
  bool AnyLeft() const { return everLeft_; }
  // More bytes than the sheet's XML can take (each row that left counted
  // as often as it left).
  uint64_t XmlBytesAtMost() const { return leftXml_ + 128 * static_cast<uint64_t>(heldCells_); }
  // Grows whenever a row leaves or comes back: what was worked out over
  // the rows that left holds while it stays the same.
  uint64_t Generation() const { return generation_; }
  // Why rows were lost ("" while none were).
  const std::string& Problem() const { return problem_; }

 private:
  class File;
  // A held row's cells, in column order.
  using Row = std::vector<std::pair<long, Cell>>;
  using Held = std::map<long, Row>;

  void LeaveDownTo(size_t cells, long keepRow);
  Held::iterator Leave(Held::iterator row);
  void Bring(long row);
  // Writes a row's record, `count` cells that `each` encodes in turn.
  void Put(long row, size_t count, const std::function<void(std::string&)>& each);
  void Encode(std::string& body, long column, const Cell& cell);
  // The row's cells as they are in the file.
  void View(long row, RowCells& cells);
  void Take(long row, Row& cells);
  uint32_t StyleId(const CellStyle& style);
  void NoteFailure();

  Held held_;
  size_t heldCells_ = 0;
  // The row Touch wrote last: writers mostly go on in it.
  Row* lastRow_ = nullptr;
  long lastRowNumber_ = 0;
  // Where each row that left is in the file: its offset + 1, 0 for none.
  std::vector<uint64_t> left_;
  size_t leftRows_ = 0;
  bool everLeft_ = false;
  uint64_t leftXml_ = 0;
  uint64_t generation_ = 0;
  std::unique_ptr<File> file_;
  std::string problem_;
  std::vector<CellStyle> styles_;
  std::unordered_map<CellStyle, uint32_t, CellStyleHash> styleIds_;
  uint32_t lastStyle_ = 0;
  std::string body_;
};

}  // namespace host::excel
