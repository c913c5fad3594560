// FlexGrid: storage and texts, the current cell and selection, geometry and
// scrolling, and input from the driver.
#include "ui/flexgrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/flexgrid_rows.h"
#include "ui/input.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace ui {

using namespace flexgrid_detail;

namespace {

// Keeps a grid of text cells with a current cell, a selection and a scroll position, and turns
// mouse and key input into moves and events. Cell texts sit end to end in arena_; text_ holds, row
// by row, each cell's offset and size in it, and garbage_ counts bytes that no cell uses. Setters
// check their arguments, change the state and report through Notify, which holds the report back
// while redraw is off. Changes of shape end in ClampAfterShrink, so that cell and scroll indexes
// stay in range. Input goes through SelectByMouse or UserNavigate to MoveCurrent, which fires the
// cell events.
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr long kBorder = FlexGrid::kBorderTwips;
constexpr long kScrollBar = FlexGrid::kScrollBarTwips;
constexpr long kDefaultColWidth = 960;

// Width in twips that a heading of `text` needs in `font` (an estimate: the
// headless layer has no font metrics; the driver sizes what it draws).
long TextWidthTwips(std::string_view text, const Font& font) {
  // At font size 10 this is 110 twips a character, so a heading of six characters needs 660 + 120
  // = 780. Spaces count too, so padding a heading widens its column.
  double perChar = font.Size * 20.0 * 0.55;
  return static_cast<long>(std::lround(static_cast<double>(vb::Len(text)) * perChar)) + 120;
}

}  // namespace

namespace flexgrid_detail {

void Raise(long number, const char* description) {
  throw vb::Error(number, description, "MSFlexGrid");
}

// Passing IsNumeric is not enough: a conversion that still throws also answers false. `value` is
// written only when the answer is true.
bool ReadsAsNumber(std::string_view text, double& value) {
  vb::Variant v{std::string(text)};
  if (!vb::IsNumeric(v)) return false;
  try {
    value = vb::CDbl(v);
  } catch (const vb::Error&) {
    return false;
  }
  return true;
}

}  // namespace flexgrid_detail

FlexGrid::FlexGrid(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {
  // text_ holds rows_ * cols_ entries and rowInfo_ one per row; the column vectors have one entry
  // per column. Every change of shape must resize them together.
  text_.resize(static_cast<size_t>(rows_ * cols_));
  rowInfo_.resize(static_cast<size_t>(rows_));
  // -1 stands for "not set": ColWidth then answers the default width and FixedAlignment the
  // column's own alignment.
  colWidth_.assign(static_cast<size_t>(cols_), -1);
  colAlign_.assign(static_cast<size_t>(cols_), flexAlignGeneral);
  fixedAlign_.assign(static_cast<size_t>(cols_), -1);
  colData_.assign(static_cast<size_t>(cols_), 0);
  mergeCol_.assign(static_cast<size_t>(cols_), 0);
  // Entry 0 of both tables is there from the start, and ClearFormatting keeps it when it drops the
  // rest.
  fontNames_.emplace_back();
  pictures_.emplace_back();
  SetBackColor(0x80000005);  // vbWindowBackground
  SetForeColor(0x80000008);  // vbWindowText
  SetWidth(2400);
  SetHeight(1500);
}

FlexGrid::~FlexGrid() {
  // The binding lists its grids by plain pointer, so a grid that goes away must take itself off
  // the list.
  if (binding_) std::erase(binding_->grids, this);
}

void FlexGrid::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  // When the other control is no FlexGrid, only what the base class copies is taken over.
  const auto* g = dynamic_cast<const FlexGrid*>(&other);
  if (!g) return;
  rows_ = g->rows_;
  cols_ = g->cols_;
  fixedRows_ = g->fixedRows_;
  fixedCols_ = g->fixedCols_;
  // The entries of text_ are offsets into arena_, so the two, with garbage_, are only right when
  // copied together.
  text_ = g->text_;
  arena_ = g->arena_;
  garbage_ = g->garbage_;
  rowInfo_ = g->rowInfo_;
  colWidth_ = g->colWidth_;
  colAlign_ = g->colAlign_;
  fixedAlign_ = g->fixedAlign_;
  colData_ = g->colData_;
  mergeCol_ = g->mergeCol_;
  fontNames_ = g->fontNames_;
  pictures_ = g->pictures_;
  row_ = g->row_;
  col_ = g->col_;
  rowSel_ = g->rowSel_;
  colSel_ = g->colSel_;
  topRow_ = g->topRow_;
  leftCol_ = g->leftCol_;
  selectionMode_ = g->selectionMode_;
  allowBigSelection_ = g->allowBigSelection_;
  fillStyle_ = g->fillStyle_;
  mergeCells_ = g->mergeCells_;
  gridLines_ = g->gridLines_;
  gridLinesFixed_ = g->gridLinesFixed_;
  focusRect_ = g->focusRect_;
  highLight_ = g->highLight_;
  scrollBars_ = g->scrollBars_;
  wordWrap_ = g->wordWrap_;
  backColorFixed_ = g->backColorFixed_;
  foreColorFixed_ = g->foreColorFixed_;
  backColorSel_ = g->backColorSel_;
  foreColorSel_ = g->foreColorSel_;
  backColorBkg_ = g->backColorBkg_;
  gridColor_ = g->gridColor_;
  gridColorFixed_ = g->gridColorFixed_;
  formatString_ = g->formatString_;
  RowColChange = g->RowColChange.handler();
  SelChange = g->SelChange.handler();
  EnterCell = g->EnterCell.handler();
  LeaveCell = g->LeaveCell.handler();
  Scroll = g->Scroll.handler();
  Compare = g->Compare.handler();
  Notify(Prop::List);
}

// ---------------------------------------------------------------------------
// Notifications and checks

void FlexGrid::Notify(Prop what) {
  if (redraw_) {
    Changed(what);
  } else {
    pendingRedraw_ = true;
  }
}

void FlexGrid::SetRedraw(bool v) {
  if (v == redraw_) return;
  redraw_ = v;
  if (v && pendingRedraw_) {
    pendingRedraw_ = false;
    // The kinds of the held changes are lost, so the report is Prop::List, the one used here for a
    // new shape.
    Changed(Prop::List);
  }
}

void FlexGrid::CheckCell(long row, long col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) Raise(381, "Subscript out of range");
}

void FlexGrid::CheckRowIndex(long r) const {
  if (r < 0 || r >= rows_) Raise(381, "Subscript out of range");
}

void FlexGrid::CheckColIndex(long c) const {
  if (c < 0 || c >= cols_) Raise(381, "Subscript out of range");
}

// ---------------------------------------------------------------------------
// Shape

void FlexGrid::SetRows(long n) {
  if (n < 0) BadValue();
  if (n == rows_) return;
  // Cells are stored row by row, so a new row count only cuts or extends the end of text_. The
  // texts of the cut cells are counted as garbage before their sizes are lost.
  const auto cells = static_cast<size_t>(n * cols_);
  for (size_t i = cells; i < text_.size(); ++i) garbage_ += text_[i].size;
  text_.resize(cells);
  // This must follow the resize: packing keeps the text of every cell still in text_ and sets
  // garbage_ to zero, so the dropped rows would otherwise be packed too and no longer counted.
  CompactTextsIfWasteful();
  rowInfo_.resize(static_cast<size_t>(n));
  rows_ = n;
  if (fixedRows_ > n) fixedRows_ = n;
  ClampAfterShrink();
  Notify(Prop::List);
}

void FlexGrid::SetCols(long n) {
  if (n < 0) BadValue();
  if (n == cols_) return;
  ResizeCols(n);
  Notify(Prop::List);
}

// Changes the column count without notifying, so that SetFormatString can report once at its end.
// The distance between rows in text_ changes, so each entry moves from r * cols_ + c to r * n + c:
// going from 4 to 6 columns, cell (2, 1) moves from 9 to 13. The text bytes in arena_ stay where
// they are.
void FlexGrid::ResizeCols(long n) {
  std::vector<TextRef> moved(static_cast<size_t>(rows_ * n));
  long keep = std::min(cols_, n);
  for (long r = 0; r < rows_; ++r) {
    for (long c = 0; c < keep; ++c)
      moved[static_cast<size_t>(r * n + c)] = text_[static_cast<size_t>(r * cols_ + c)];
    for (long c = keep; c < cols_; ++c) garbage_ += text_[static_cast<size_t>(r * cols_ + c)].size;
    auto& fmt = rowInfo_[static_cast<size_t>(r)].fmt;
    // An empty fmt means that the row has no cell formats, and it stays empty; one in use must
    // have an entry for each column.
    if (!fmt.empty()) fmt.resize(static_cast<size_t>(n));
  }
  text_ = std::move(moved);
  auto size = static_cast<size_t>(n);
  colWidth_.resize(size, -1);
  colAlign_.resize(size, flexAlignGeneral);
  fixedAlign_.resize(size, -1);
  colData_.resize(size, 0);
  mergeCol_.resize(size, 0);
  cols_ = n;
  if (fixedCols_ > n) fixedCols_ = n;
  ClampAfterShrink();
}

// Brings the current cell, selection and scroll position back into the grid, writing the fields
// directly, so no cell or scroll event fires. rows_, cols_ and the fixed counts must have their
// new values first, as MaxTopRow and MaxLeftCol read them. In a grid without rows row_ becomes 0,
// which is then no valid row.
void FlexGrid::ClampAfterShrink() {
  auto clamp = [](long v, long lo, long hi) { return std::max(lo, std::min(v, hi)); };
  long lastRow = std::max(0L, rows_ - 1), lastCol = std::max(0L, cols_ - 1);
  row_ = clamp(row_, 0, lastRow);
  rowSel_ = clamp(rowSel_, 0, lastRow);
  col_ = clamp(col_, 0, lastCol);
  colSel_ = clamp(colSel_, 0, lastCol);
  topRow_ = clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  leftCol_ = clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
}

void FlexGrid::SetFixedRows(long n) {
  if (n < 0 || n > rows_) BadValue();
  fixedRows_ = n;
  // The current cell leaves the rows that become fixed, and the selection shrinks to one row. When
  // all rows become fixed there is no row to move to, so it stays.
  if (row_ < n && n < rows_) row_ = rowSel_ = n;
  // Scrolls back to the first row that is not fixed; topRow_ may not be less than fixedRows_.
  topRow_ = n;
  ClampAfterShrink();
  Notify(Prop::List);
}

void FlexGrid::SetFixedCols(long n) {
  if (n < 0 || n > cols_) BadValue();
  fixedCols_ = n;
  if (col_ < n && n < cols_) col_ = colSel_ = n;
  leftCol_ = n;
  ClampAfterShrink();
  Notify(Prop::List);
}

// ---------------------------------------------------------------------------
// Texts

void FlexGrid::SetCellAt(size_t index, std::string_view text) {
  TextRef& ref = text_[index];
  if (text.size() <= ref.size) {
    // In its old place (memmove: the text may be a part of that place).
    if (!text.empty()) std::memmove(arena_.data() + ref.at, text.data(), text.size());
    // A cell going from 5 bytes to 3 leaves 2 as garbage. Those are not taken back: the next
    // 5-byte text for it is appended.
    garbage_ += ref.size - text.size();
    ref.size = static_cast<uint32_t>(text.size());
    if (ref.size == 0) ref.at = 0;
    return;
  }
  // A text read from the buffer is copied out before the buffer grows.
  std::string copy;
  if (text.data() >= arena_.data() && text.data() < arena_.data() + arena_.size()) {
    copy.assign(text);
    text = copy;
  }
  // Offsets are 32 bits wide, so the buffer may not pass UINT32_MAX bytes. Packing may make room
  // before giving up.
  if (arena_.size() + text.size() > UINT32_MAX) {
    CompactTexts();
    if (arena_.size() + text.size() > UINT32_MAX) Raise(7, "Out of memory");
  }
  // Added only after the possible packing above, which still keeps this cell's old text and sets
  // garbage_ to zero; counted earlier, these bytes would be forgotten.
  garbage_ += ref.size;
  ref = {static_cast<uint32_t>(arena_.size()), static_cast<uint32_t>(text.size())};
  if (arena_.capacity() - arena_.size() < text.size()) {
    // Room for a few bytes per cell at once: a fill of many rows then
    // moves the buffer a few times rather than at every doubling.
    arena_.reserve(std::max({arena_.size() + text.size(), 2 * arena_.capacity(),
                             std::min<size_t>(text_.size() * 8, UINT32_MAX)}));
  }
  arena_.append(text);
  CompactTextsIfWasteful();
}

void FlexGrid::CompactTextsIfWasteful() {
  // Packs only when more than 64 KB, and more than half of the buffer, is garbage. With 200,000
  // bytes, 90,000 of garbage are left alone and 100,001 are packed, so a packing always copies
  // less than it frees.
  if (garbage_ > 65536 && garbage_ > arena_.size() / 2) CompactTexts();
}

// Copies the texts still in use, in cell order, into a new buffer and points the cells at it.
// Views into the old buffer are invalid afterwards.
void FlexGrid::CompactTexts() {
  std::string packed;
  // Reserves exactly the bytes in use, which holds only while every dropped or shortened text has
  // been added to garbage_.
  packed.reserve(arena_.size() - garbage_);
  for (TextRef& ref : text_) {
    const auto at = static_cast<uint32_t>(packed.size());
    packed.append(arena_, ref.at, ref.size);
    ref.at = ref.size == 0 ? 0 : at;
  }
  arena_ = std::move(packed);
  garbage_ = 0;
}

void FlexGrid::ClearTexts() {
  std::fill(text_.begin(), text_.end(), TextRef{});
  arena_.clear();
  garbage_ = 0;
}

// Makes room ahead of a large fill; the content does not change. The request is capped at what
// 32-bit offsets can reach.
void FlexGrid::ReserveTexts(size_t bytes) {
  const size_t want = std::min<size_t>(arena_.size() + bytes, UINT32_MAX);
  // An empty buffer left by a far larger fill is given back first.
  if (arena_.empty() && arena_.capacity() > 2 * want) std::string().swap(arena_);
  arena_.reserve(want);
}

std::string FlexGrid::TextMatrix(long row, long col) const {
  return std::string(TextMatrixView(row, col));
}

// The view points at the grid's own storage, so it is good only until texts are next changed or
// packed; to keep the text longer, use TextMatrix, which copies it.
std::string_view FlexGrid::TextMatrixView(long row, long col) const {
  CheckCell(row, col);
  return Cell(row, col);
}

void FlexGrid::SetTextMatrix(long row, long col, std::string_view text) {
  CheckCell(row, col);
  SetCell(row, col, text);
  Notify(Prop::Text);
}

std::string FlexGrid::Text() const {
  // In an empty grid row_ and col_ are 0 but name no cell, so reading answers an empty text,
  // whereas SetText raises an error.
  if (rows_ == 0 || cols_ == 0) return {};
  return std::string(Cell(row_, col_));
}

void FlexGrid::SetText(std::string_view text) {
  CheckCell(row_, col_);
  if (fillStyle_ == flexFillRepeat) {
    // With flexFillRepeat the text goes into every cell of Selection(), so in a by-row selection
    // it fills all columns that are not fixed.
    CellRange s = Selection();
    for (long r = s.row1; r <= s.row2; ++r)
      for (long c = s.col1; c <= s.col2; ++c) SetCell(r, c, text);
  } else {
    SetCell(row_, col_, text);
  }
  Notify(Prop::Text);
}

std::string FlexGrid::TextArray(long index) const {
  // Cells are numbered along the rows: with 5 columns, index 12 is row 2, column 2.
  if (cols_ == 0 || index < 0 || index >= rows_ * cols_) Raise(381, "Subscript out of range");
  return std::string(CellAt(static_cast<size_t>(index)));
}

void FlexGrid::SetTextArray(long index, std::string_view text) {
  if (cols_ == 0 || index < 0 || index >= rows_ * cols_) Raise(381, "Subscript out of range");
  SetCellAt(static_cast<size_t>(index), text);
  Notify(Prop::Text);
}

// Gives the selection as text, with a tab between columns and a carriage return between rows, and
// none after the last row. SetClip reads this form back.
std::string FlexGrid::Clip() const {
  std::string out;
  if (rows_ == 0 || cols_ == 0) return out;
  CellRange s = Selection();
  for (long r = s.row1; r <= s.row2; ++r) {
    if (r > s.row1) out += '\r';
    for (long c = s.col1; c <= s.col2; ++c) {
      if (c > s.col1) out += '\t';
      out += Cell(r, c);
    }
  }
  return out;
}

void FlexGrid::SetClip(std::string_view text) {
  if (rows_ == 0 || cols_ == 0) return;
  CellRange s = Selection();
  long r = s.row1, c = s.col1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // A row end is assumed after the last character, so that the last field is stored like the
    // others.
    char ch = i < text.size() ? text[i] : '\r';
    if (ch != '\t' && ch != '\r' && ch != '\n') continue;
    // Fields that fall outside the selection are dropped, and selected cells for which the text
    // has no field keep what they hold.
    if (r <= s.row2 && c <= s.col2) SetCell(r, c, text.substr(start, i - start));
    start = i + 1;
    if (ch == '\t') {
      ++c;
    } else {
      // A carriage return with a line feed after it is one row end: the line feed is skipped, or
      // it would count as an empty row.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') start = ++i + 1;
      ++r;
      c = s.col1;
    }
  }
  Notify(Prop::Text);
}

void FlexGrid::Clear() {
  ClearTexts();
  // This also notifies, so Clear need not. The size of the grid, its widths and its alignments
  // stay.
  ClearFormatting();
}

void FlexGrid::ClearText() {
  ClearTexts();
  Notify(Prop::Text);
}

void FlexGrid::ClearFormatting() {
  // Swapping with an empty vector gives the memory back, which clear() would not. Row heights and
  // row data stay in rowInfo_.
  for (auto& info : rowInfo_) std::vector<CellFormat>().swap(info.fmt);
  fontNames_.resize(1);
  pictures_.resize(1);
  Notify(Prop::Text);
}

void FlexGrid::AddItem(std::string_view item, long index) {
  // -1 means after the last row, as does an index equal to rows_. An insertion further up shifts
  // the rows below it, while row_, rowSel_ and topRow_ keep their numbers.
  if (index == -1) index = rows_;
  if (index < 0 || index > rows_) Raise(381, "Subscript out of range");
  auto at = static_cast<size_t>(index * cols_);
  if (index == rows_) {
    text_.resize(text_.size() + static_cast<size_t>(cols_));
    rowInfo_.emplace_back();
  } else {
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(cols_),
                 TextRef{});
    rowInfo_.insert(rowInfo_.begin() + index, RowInfo{});
  }
  ++rows_;
  long c = 0;
  size_t start = 0;
  // Tabs part the fields. In a grid of 4 columns, an item of two fields fills the first two cells
  // and leaves the others empty; fields beyond the last column are dropped.
  for (size_t i = 0; i <= item.size() && c < cols_; ++i) {
    if (i < item.size() && item[i] != '\t') continue;
    SetCellAt(at + static_cast<size_t>(c), item.substr(start, i - start));
    start = i + 1;
    ++c;
  }
  Notify(Prop::List);
}

void FlexGrid::RemoveItem(long index) {
  if (index < 0 || index >= rows_ || index < fixedRows_) Raise(381, "Subscript out of range");
  // Fixed rows cannot be removed, and one row that is not fixed must remain.
  if (rows_ - fixedRows_ == 1) Raise(30015, "Cannot remove last non-fixed row");
  auto at = text_.begin() + static_cast<std::ptrdiff_t>(index * cols_);
  // The sizes must be added up before the entries are erased. The bytes stay in arena_ until a
  // later change packs it.
  for (auto t = at; t != at + cols_; ++t) garbage_ += t->size;
  text_.erase(at, at + cols_);
  rowInfo_.erase(rowInfo_.begin() + index);
  --rows_;
  ClampAfterShrink();
  Notify(Prop::List);
}

// Reads column headings, then after an optional semicolon row headings, each parted by "|".
// "<Name|>Amount;|First|Second" needs 2 columns and 3 rows: the columns' headings go into row 0,
// "First" and "Second" into column 0 of rows 1 and 2. The grid grows to fit but never shrinks.
void FlexGrid::SetFormatString(std::string_view format) {
  formatString_.assign(format);
  std::string_view colPart = format, rowPart;
  bool hasRows = false;
  if (auto semi = format.find(';'); semi != std::string_view::npos) {
    colPart = format.substr(0, semi);
    rowPart = format.substr(semi + 1);
    hasRows = true;
  }
  auto split = [](std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      if (i < s.size() && s[i] != '|') continue;
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
    return parts;
  };
  // split() gives one empty part for an empty text, so an empty column part is caught here, or it
  // would count as one column.
  std::vector<std::string_view> cols =
      colPart.empty() ? std::vector<std::string_view>{} : split(colPart);
  std::vector<std::string_view> rows = hasRows ? split(rowPart) : std::vector<std::string_view>{};
  // Row headings need column 0 to stand in, even when no column is described; likewise column
  // headings need row 0 below.
  long needCols = std::max<long>(static_cast<long>(cols.size()), rows.empty() ? 0 : 1);
  if (needCols > cols_) ResizeCols(needCols);
  long needRows = std::max<long>(static_cast<long>(rows.size()), cols.empty() ? 0 : 1);
  if (needRows > rows_) {
    text_.resize(static_cast<size_t>(needRows * cols_));
    rowInfo_.resize(static_cast<size_t>(needRows));
    rows_ = needRows;
  }
  for (size_t i = 0; i < cols.size(); ++i) {
    std::string_view seg = cols[i];
    int align = -1;
    // The first character may set the alignment, for the column and its fixed cells alike, and is
    // not part of the heading. Without it both alignments stay as they were.
    if (!seg.empty() && (seg[0] == '<' || seg[0] == '^' || seg[0] == '>')) {
      align = seg[0] == '<'   ? flexAlignLeftCenter
              : seg[0] == '^' ? flexAlignCenterCenter
                              : flexAlignRightCenter;
      seg.remove_prefix(1);
    }
    long c = static_cast<long>(i);
    SetCell(0, c, seg);
    if (align >= 0) {
      colAlign_[i] = align;
      fixedAlign_[i] = align;
    }
    if (!seg.empty()) colWidth_[i] = TextWidthTwips(seg, GetFont());
  }
  long widest = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Cell (0, 0) belongs to both lists; an empty first row heading leaves the column's heading
    // there.
    if (i == 0 && rows[i].empty()) continue;
    SetCell(static_cast<long>(i), 0, rows[i]);
    if (!rows[i].empty()) widest = std::max(widest, TextWidthTwips(rows[i], GetFont()));
  }
  // Column 0 must fit its own heading and the widest row heading. A width of -1 (not set) gives
  // way to the measured one.
  if (widest > 0) colWidth_[0] = std::max(colWidth_[0], widest);
  Notify(Prop::List);
}

// ---------------------------------------------------------------------------
// Current cell and selection

CellRange FlexGrid::Selection() const {
  // The selection runs from the current cell to (rowSel_, colSel_), which may lie above or to the
  // left, so the corners are put in order: row_ 5 and rowSel_ 2 give rows 2 to 5.
  CellRange s{std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_),
              std::max(col_, colSel_)};
  // By row or by column, the range is widened to all cells that are not fixed in the other
  // direction. If there are none, the plain range stands.
  if (selectionMode_ == flexSelectionByRow && cols_ > fixedCols_) {
    s.col1 = fixedCols_;
    s.col2 = cols_ - 1;
  } else if (selectionMode_ == flexSelectionByColumn && rows_ > fixedRows_) {
    s.row1 = fixedRows_;
    s.row2 = rows_ - 1;
  }
  return s;
}

// All moves of the current cell that fire events come through here; the callers check or limit the
// indexes. LeaveCell fires while the old cell is still current, EnterCell and RowColChange once
// the new one is.
void FlexGrid::MoveCurrent(long row, long col, long rowSel, long colSel) {
  bool cellChanged = row != row_ || col != col_;
  CellRange before = Selection();
  if (cellChanged) Fire(LeaveCell);
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  if (cellChanged) {
    Fire(EnterCell);
    Fire(RowColChange);
  }
  // Compares the widened ranges: when selecting by row, a move to another column of the same row
  // changes the cell but fires no SelChange.
  if (Selection() != before) Fire(SelChange);
  Notify(Prop::Selection);
}

void FlexGrid::SetRow(long r) {
  if (r < 0 || r >= rows_) Raise(30009, "Invalid Row value");
  // Setting the row also shrinks the selection to the one cell; SetRowSel moves only the far
  // corner, so the current cell stays and no cell event fires.
  MoveCurrent(r, col_, r, col_);
}

void FlexGrid::SetCol(long c) {
  if (c < 0 || c >= cols_) Raise(30010, "Invalid Col value");
  MoveCurrent(row_, c, row_, c);
}

void FlexGrid::SetRowSel(long r) {
  if (r < 0 || r >= rows_) Raise(30009, "Invalid Row value");
  MoveCurrent(row_, col_, r, colSel_);
}

void FlexGrid::SetColSel(long c) {
  if (c < 0 || c >= cols_) Raise(30010, "Invalid Col value");
  MoveCurrent(row_, col_, rowSel_, c);
}

void FlexGrid::SetSelectionMode(int mode) {
  if (mode < flexSelectionFree || mode > flexSelectionByColumn) BadValue();
  selectionMode_ = mode;
  Notify(Prop::Selection);
}

void FlexGrid::SetFillStyle(int v) {
  if (v != flexFillSingle && v != flexFillRepeat) BadValue();
  fillStyle_ = v;
}

// ---------------------------------------------------------------------------
// Geometry and scrolling

long FlexGrid::DefaultRowHeight() const {
  // One line of the grid's font with its leading, on whole pixels.
  long twips = std::lround(GetFont().Size * 20.0 * 1.45);
  // Rounds up to a multiple of 15 twips: font size 10 gives 290, which becomes 300.
  return (twips + 14) / 15 * 15;
}

long FlexGrid::DefaultColWidth() const {
  return kDefaultColWidth;
}

long FlexGrid::ColWidth(long c) const {
  CheckColIndex(c);
  long w = colWidth_[static_cast<size_t>(c)];
  return w < 0 ? DefaultColWidth() : w;
}

void FlexGrid::SetColWidth(long c, long twips) {
  CheckColIndex(c);
  if (twips < -1) BadValue();
  colWidth_[static_cast<size_t>(c)] = twips;
  Notify(Prop::List);
}

long FlexGrid::RowHeight(long r) const {
  CheckRowIndex(r);
  long h = rowInfo_[static_cast<size_t>(r)].height;
  return h < 0 ? DefaultRowHeight() : h;
}

void FlexGrid::SetRowHeight(long r, long twips) {
  CheckRowIndex(r);
  if (twips < -1) BadValue();
  rowInfo_[static_cast<size_t>(r)].height = twips;
  Notify(Prop::List);
}

long FlexGrid::ClientWidth() const {
  long w = Width() - kBorder;
  if (scrollBars_ & flexScrollBarVertical) {
    long total = 0;
    // Stops adding once the rows are taller than the control, so a grid of many rows is not walked
    // to its end. Height() is used rather than ClientHeight(), which has the same question about
    // the width: the two would call each other without end.
    for (long r = 0; r < rows_ && total <= Height(); ++r) total += RowHeight(r);
    if (total > Height() - kBorder) w -= kScrollBar;
  }
  return std::max(0L, w);
}

long FlexGrid::ClientHeight() const {
  long h = Height() - kBorder;
  if (scrollBars_ & flexScrollBarHorizontal) {
    long total = 0;
    for (long c = 0; c < cols_ && total <= Width(); ++c) total += ColWidth(c);
    if (total > Width() - kBorder) h -= kScrollBar;
  }
  return std::max(0L, h);
}

// The last row that can stand at the top with the grid's end still in view, found by adding up
// heights from the last row backwards. With 20 rows of 300, 1 of them fixed, and a client height
// of 2000, 1700 is left: 5 rows fit, so the answer is 15.
long FlexGrid::MaxTopRow() const {
  long avail = ClientHeight();
  for (long r = 0; r < fixedRows_; ++r) avail -= RowHeight(r);
  long top = rows_;
  long used = 0;
  while (top > fixedRows_) {
    long h = RowHeight(top - 1);
    // The last row is always taken, even when it is taller than the space, so that it can be
    // scrolled to.
    if (used + h > avail && top < rows_) break;
    used += h;
    --top;
  }
  return std::min(std::max(top, fixedRows_), std::max(fixedRows_, rows_ - 1));
}

long FlexGrid::MaxLeftCol() const {
  long avail = ClientWidth();
  for (long c = 0; c < fixedCols_; ++c) avail -= ColWidth(c);
  long left = cols_;
  long used = 0;
  while (left > fixedCols_) {
    long w = ColWidth(left - 1);
    if (used + w > avail && left < cols_) break;
    used += w;
    --left;
  }
  return std::min(std::max(left, fixedCols_), std::max(fixedCols_, cols_ - 1));
}

void FlexGrid::SetTopRow(long r) {
  // max(rows_, 1) lets 0 pass in an empty grid.
  if (r < 0 || r >= std::max(rows_, 1L)) Raise(30009, "Invalid Row value");
  // A valid row that cannot stand at the top is limited, not refused. If that leaves topRow_ as it
  // was, no Scroll fires.
  long top = std::max(fixedRows_, std::min(r, MaxTopRow()));
  if (top == topRow_) return;
  topRow_ = top;
  Fire(Scroll);
  Notify(Prop::Other);
}

void FlexGrid::SetLeftCol(long c) {
  if (c < 0 || c >= std::max(cols_, 1L)) Raise(30010, "Invalid Col value");
  long left = std::max(fixedCols_, std::min(c, MaxLeftCol()));
  if (left == leftCol_) return;
  leftCol_ = left;
  Fire(Scroll);
  Notify(Prop::Other);
}

long FlexGrid::RowPos(long r) const {
  CheckRowIndex(r);
  long y = 0;
  if (r < fixedRows_) {
    for (long k = 0; k < r; ++k) y += RowHeight(k);
    return y;
  }
  for (long k = 0; k < fixedRows_; ++k) y += RowHeight(k);
  if (r >= topRow_) {
    for (long k = topRow_; k < r; ++k) y += RowHeight(k);
  } else {
    // Rows scrolled out of view get positions above the scrolling area, which may be negative:
    // with one fixed row, all rows 300 high and topRow_ 5, row 5 is at 300, row 4 at 0 and row 3
    // at -300.
    for (long k = r; k < topRow_; ++k) y -= RowHeight(k);
  }
  return y;
}

long FlexGrid::ColPos(long c) const {
  CheckColIndex(c);
  long x = 0;
  if (c < fixedCols_) {
    for (long k = 0; k < c; ++k) x += ColWidth(k);
    return x;
  }
  for (long k = 0; k < fixedCols_; ++k) x += ColWidth(k);
  if (c >= leftCol_) {
    for (long k = leftCol_; k < c; ++k) x += ColWidth(k);
  } else {
    for (long k = c; k < leftCol_; ++k) x -= ColWidth(k);
  }
  return x;
}

bool FlexGrid::RowIsVisible(long r) const {
  CheckRowIndex(r);
  if (r >= fixedRows_ && r < topRow_) return false;
  long limit = ClientHeight();
  long y = 0;
  for (long k = 0; k < fixedRows_ && k < r; ++k) y += RowHeight(k);
  for (long k = topRow_; k < r && y < limit; ++k) y += RowHeight(k);
  // A row that shows only in part counts as visible; one of height 0 does not.
  return y < limit && RowHeight(r) > 0;
}

bool FlexGrid::ColIsVisible(long c) const {
  CheckColIndex(c);
  if (c >= fixedCols_ && c < leftCol_) return false;
  long limit = ClientWidth();
  long x = 0;
  for (long k = 0; k < fixedCols_ && k < c; ++k) x += ColWidth(k);
  for (long k = leftCol_; k < c && x < limit; ++k) x += ColWidth(k);
  return x < limit && ColWidth(c) > 0;
}

bool FlexGrid::HitTest(float x, float y, long& row, long& col) const {
  // Both are -1 unless a row and a column are hit, so callers never see half a cell.
  row = col = -1;
  if (x < 0 || y < 0) return false;
  auto find = [](float pos, long fixed, long first, long count, long limit, auto size) {
    long edge = 0;
    for (long k = 0; k < count && edge < limit; ++k) {
      // After the fixed rows or columns the walk jumps to the first one scrolled into view: with 1
      // fixed and first 5 it visits 0, 5, 6 and so on. One of size 0 can never match.
      if (k == fixed) k = first;
      if (k >= count) break;
      long s = size(k);
      if (pos >= static_cast<float>(edge) && pos < static_cast<float>(edge + s)) return k;
      edge += s;
    }
    return -1L;
  };
  row = find(y, fixedRows_, std::max(topRow_, fixedRows_), rows_, ClientHeight(),
             [this](long r) { return RowHeight(r); });
  col = find(x, fixedCols_, std::max(leftCol_, fixedCols_), cols_, ClientWidth(),
             [this](long c) { return ColWidth(c); });
  if (row < 0 || col < 0) {
    row = col = -1;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Columns and rows

int FlexGrid::ColAlignment(long c) const {
  CheckColIndex(c);
  return colAlign_[static_cast<size_t>(c)];
}

void FlexGrid::SetColAlignment(long c, int alignment) {
  CheckColIndex(c);
  if (!ValidAlignment(alignment)) BadValue();
  colAlign_[static_cast<size_t>(c)] = alignment;
  Notify(Prop::Text);
}

int FlexGrid::FixedAlignment(long c) const {
  CheckColIndex(c);
  int a = fixedAlign_[static_cast<size_t>(c)];
  // Looked up at each reading, so a column whose fixed alignment is not set follows later changes
  // of ColAlignment.
  return a < 0 ? colAlign_[static_cast<size_t>(c)] : a;
}

void FlexGrid::SetFixedAlignment(long c, int alignment) {
  CheckColIndex(c);
  if (alignment != -1 && !ValidAlignment(alignment)) BadValue();
  fixedAlign_[static_cast<size_t>(c)] = alignment;
  Notify(Prop::Text);
}

long FlexGrid::ColData(long c) const {
  CheckColIndex(c);
  return colData_[static_cast<size_t>(c)];
}

void FlexGrid::SetColData(long c, long v) {
  CheckColIndex(c);
  colData_[static_cast<size_t>(c)] = v;
}

long FlexGrid::RowData(long r) const {
  CheckRowIndex(r);
  return rowInfo_[static_cast<size_t>(r)].data;
}

void FlexGrid::SetRowData(long r, long v) {
  CheckRowIndex(r);
  rowInfo_[static_cast<size_t>(r)].data = v;
}

// ---------------------------------------------------------------------------
// Input from the driver

void FlexGrid::SelectByMouse(long row, long col, int shift) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  bool fixedRow = row < fixedRows_, fixedCol = col < fixedCols_;
  if (fixedRow || fixedCol) {
    // A click on a fixed cell never makes it current. With allowBigSelection_, a column's heading
    // selects that column, a row's heading that row, and the corner all cells that are not fixed.
    if (!allowBigSelection_) return;
    if (fixedRow && !fixedCol && rows_ > fixedRows_) {
      MoveCurrent(fixedRows_, col, rows_ - 1, col);
    } else if (fixedCol && !fixedRow && cols_ > fixedCols_) {
      MoveCurrent(row, fixedCols_, row, cols_ - 1);
    } else if (fixedRow && fixedCol && rows_ > fixedRows_ && cols_ > fixedCols_) {
      MoveCurrent(fixedRows_, fixedCols_, rows_ - 1, cols_ - 1);
    }
    return;
  }
  if (shift & vbShiftMask) {
    // With Shift the current cell stays as the anchor and only the far corner moves.
    MoveCurrent(row_, col_, row, col);
  } else {
    MoveCurrent(row, col, row, col);
  }
}

void FlexGrid::UserMouseDown(int button, int shift, float x, float y) {
  if (!AcceptsInput(*this)) return;
  long r, c;
  HitTest(x, y, r, c);
  mouseRow_ = r;
  mouseCol_ = c;
  // The selection moves before MouseDown fires, so the handler finds the clicked cell current.
  // Outside the cells r is -1: the selection stays, but the event still fires.
  if (button == vbLeftButton && r >= 0) SelectByMouse(r, c, shift);
  Fire(MouseDown, button, shift, x, y);
}

void FlexGrid::UserMouseMove(int button, int shift, float x, float y) {
  if (!AcceptsInput(*this)) return;
  HitTest(x, y, mouseRow_, mouseCol_);
  Fire(MouseMove, button, shift, x, y);
}

void FlexGrid::UserMouseUp(int button, int shift, float x, float y) {
  if (!AcceptsInput(*this)) return;
  HitTest(x, y, mouseRow_, mouseCol_);
  Fire(MouseUp, button, shift, x, y);
  if (button == vbLeftButton) Fire(Click);
}

void FlexGrid::UserDblClick() {
  if (!AcceptsInput(*this)) return;
  Fire(DblClick);
}

void FlexGrid::UserClickCell(long row, long col, int button, int shift) {
  if (!AcceptsInput(*this)) return;
  CheckCell(row, col);
  mouseRow_ = row;
  mouseCol_ = col;
  // The events need a position, so one 15 twips inside the cell is made up. A cell scrolled out to
  // the left or above has a negative position, which is raised to 0 first.
  auto x = static_cast<float>(std::max(0L, ColPos(col)) + 15);
  auto y = static_cast<float>(std::max(0L, RowPos(row)) + 15);
  if (button == vbLeftButton) SelectByMouse(row, col, shift);
  Fire(MouseDown, button, shift, x, y);
  Fire(MouseUp, button, shift, x, y);
  if (button == vbLeftButton) Fire(Click);
}

void FlexGrid::UserDblClickCell(long row, long col) {
  if (!AcceptsInput(*this)) return;
  UserClickCell(row, col);
  Fire(DblClick);
}

void FlexGrid::UserKeyDown(int keyCode, int shift) {
  if (!AcceptsInput(*this)) return;
  int key = keyCode;
  Fire(KeyDown, key, shift);
  // The key is looked at again after the event: a handler that sets it to 0 stops the move, and
  // another code moves by that key.
  if (key != 0) UserNavigate(key, shift);
}

void FlexGrid::UserNavigate(int key, int shift) {
  if (!AcceptsInput(*this)) return;
  if (rows_ <= fixedRows_ || cols_ <= fixedCols_) return;
  bool extend = (shift & vbShiftMask) != 0;
  // With Shift the step starts from the far corner, so repeated keys go on extending the
  // selection.
  long r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
  long page = 1;
  // A page is the number of rows in view from topRow_ on, at least 1. With rows 5 to 14 in view it
  // is 10.
  for (long k = topRow_; k < rows_ && RowIsVisible(k); ++k) page = k - topRow_ + 1;
  switch (key) {
    case kKeyUp:
      --r;
      break;
    case kKeyDown:
      ++r;
      break;
    case kKeyLeft:
      --c;
      break;
    case kKeyRight:
      ++c;
      break;
    case kKeyPageUp:
      r -= page;
      break;
    case kKeyPageDown:
      r += page;
      break;
    case kKeyHome:
      c = fixedCols_;
      break;
    case kKeyEnd:
      c = cols_ - 1;
      break;
    default:
      return;
  }
  // The steps above may leave the grid or enter the fixed cells. In a grid of 20 rows, a page of
  // 10 down from row 12 gives 22, which becomes 19.
  r = std::max(fixedRows_, std::min(r, rows_ - 1));
  c = std::max(fixedCols_, std::min(c, cols_ - 1));
  if (extend) {
    MoveCurrent(row_, col_, r, c);
  } else {
    MoveCurrent(r, c, r, c);
  }
  if (r < topRow_) {
    SetTopRow(r);
  } else {
    // Scroll just far enough that the row is whole at the bottom.
    long avail = ClientHeight();
    for (long k = 0; k < fixedRows_; ++k) avail -= RowHeight(k);
    // Adds rows above r while they fit. With 1500 free, rows of 300, topRow_ 5 and r 12, rows 8 to
    // 12 fit, so row 8 goes to the top. If the count gets back to topRow_, the row is already
    // whole and nothing scrolls.
    long top = r, used = RowHeight(r);
    while (top - 1 >= topRow_ && used + RowHeight(top - 1) <= avail) used += RowHeight(--top);
    if (top > topRow_) SetTopRow(top);
  }
}

void FlexGrid::UserKeyPress(int keyAscii) {
  if (!AcceptsInput(*this)) return;
  Fire(KeyPress, keyAscii);
}

void FlexGrid::UserScroll(long topRow, long leftCol) {
  if (!AcceptsInput(*this)) return;
  // Values out of range are ignored here, where SetTopRow would raise an error, so a driver can
  // pass -1 for a direction that does not move.
  if (topRow >= 0 && topRow < rows_) SetTopRow(topRow);
  if (leftCol >= 0 && leftCol < cols_) SetLeftCol(leftCol);
}

}  // namespace ui
