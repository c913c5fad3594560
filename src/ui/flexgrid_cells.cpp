// FlexGrid: cell formatting, grid-wide appearance, merged cells and sorting.
#include <algorithm>
#include <cmath>

#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "ui/flexgrid_rows.h"
#include "ui/form.h"
#include "ui/utf8.h"
#include "vb/strings.h"

namespace ui {

using namespace flexgrid_detail;

// ---------------------------------------------------------------------------
// Cell formatting

const FlexGrid::CellFormat* FlexGrid::FormatAt(long row, long col) const {
  // Formatting is held per row, and an empty vector means that no cell of the row was ever
  // formatted. A non-null result only says that the row has formats: the cell itself may have
  // nothing set, so callers test Has() before using a value. Neither index is checked here;
  // callers run CheckCell first.
  const auto& fmt = rowInfo_[static_cast<size_t>(row)].fmt;
  return fmt.empty() ? nullptr : &fmt[static_cast<size_t>(col)];
}

// Gives the cell's format for writing. The first write to a row makes entries for all cols_
// columns at once, which is why FormatAt can index any column as soon as the vector is not empty.
FlexGrid::CellFormat& FlexGrid::MutableFormat(long row, long col) {
  auto& fmt = rowInfo_[static_cast<size_t>(row)].fmt;
  if (fmt.empty()) fmt.resize(static_cast<size_t>(cols_));
  return fmt[static_cast<size_t>(col)];
}

// The shared path of the cell formatting setters. It checks the current cell before anything is
// written, applies the change to that cell or to the ordered selection, and notifies once at the
// end, so a repeat fill over 1000 cells sends one Prop::Text and not 1000.
template <class F>
void FlexGrid::ForEachTarget(F&& apply) {
  CheckCell(row_, col_);
  if (fillStyle_ == flexFillRepeat) {
    CellRange s = Selection();
    for (long r = s.row1; r <= s.row2; ++r)
      for (long c = s.col1; c <= s.col2; ++c) apply(MutableFormat(r, c));
  } else {
    apply(MutableFormat(row_, col_));
  }
  Notify(Prop::Text);
}

// Returns the index of a font name, adding it on first use, so that a cell format stores two bytes
// and not a string. The search starts at 1 because slot 0 is unused. The match is exact, so names
// that differ in letter case get separate entries.
uint16_t FlexGrid::FontNameIndex(std::string_view name) {
  for (size_t i = 1; i < fontNames_.size(); ++i)
    if (fontNames_[i] == name) return static_cast<uint16_t>(i);
  // Keeps each index within uint16_t: the last entry that can be added gets index 0xFFFE.
  if (fontNames_.size() >= 0xFFFF) BadValue();
  fontNames_.emplace_back(name);
  return static_cast<uint16_t>(fontNames_.size() - 1);
}

// Works as FontNameIndex does, but an empty picture maps to 0, the "no picture" entry. Setting an
// empty Picture on a cell therefore removes its picture without a separate flag.
uint16_t FlexGrid::PictureIndex(const Picture& p) {
  if (!p) return 0;
  for (size_t i = 1; i < pictures_.size(); ++i)
    if (pictures_[i] == p) return static_cast<uint16_t>(i);
  if (pictures_.size() >= 0xFFFF) BadValue();
  pictures_.push_back(p);
  return static_cast<uint16_t>(pictures_.size() - 1);
}

Color FlexGrid::CellBackColor() const {
  CheckCell(row_, col_);
  const CellFormat* f = FormatAt(row_, col_);
  // The kBack bit decides, not the stored value; a cell without it reads 0, which stands for the
  // grid's colour.
  return f && f->Has(CellFormat::kBack) ? f->back : 0;
}

void FlexGrid::SetCellBackColor(Color c) {
  ForEachTarget([c](CellFormat& f) {
    f.back = c;
    // Colour 0 clears the bit, so the cell falls back to the grid's colour in StyleAt; any other
    // colour sets it. The cast is needed because the bit operations yield int.
    f.set = static_cast<uint16_t>(c ? (f.set | CellFormat::kBack) : (f.set & ~CellFormat::kBack));
  });
}

Color FlexGrid::CellForeColor() const {
  CheckCell(row_, col_);
  const CellFormat* f = FormatAt(row_, col_);
  return f && f->Has(CellFormat::kFore) ? f->fore : 0;
}

void FlexGrid::SetCellForeColor(Color c) {
  ForEachTarget([c](CellFormat& f) {
    f.fore = c;
    f.set = static_cast<uint16_t>(c ? (f.set | CellFormat::kFore) : (f.set & ~CellFormat::kFore));
  });
}

bool FlexGrid::CellFontBold() const {
  // The font getters read through StyleAt, so an unformatted cell reports the grid's font, and
  // StyleAt's CheckCell covers an invalid current cell.
  return StyleAt(row_, col_).font.Bold;
}
void FlexGrid::SetCellFontBold(bool v) {
  // Has() and Flag() are separate questions in StyleAt: a cell set to false here stays not bold
  // even when the grid's font is bold, while a cell never set follows the grid.
  ForEachTarget([v](CellFormat& f) { f.SetFlag(CellFormat::kBold, v); });
}
bool FlexGrid::CellFontItalic() const {
  return StyleAt(row_, col_).font.Italic;
}
void FlexGrid::SetCellFontItalic(bool v) {
  ForEachTarget([v](CellFormat& f) { f.SetFlag(CellFormat::kItalic, v); });
}
bool FlexGrid::CellFontUnderline() const {
  return StyleAt(row_, col_).font.Underline;
}
void FlexGrid::SetCellFontUnderline(bool v) {
  ForEachTarget([v](CellFormat& f) { f.SetFlag(CellFormat::kUnderline, v); });
}
bool FlexGrid::CellFontStrikeThrough() const {
  return StyleAt(row_, col_).font.Strikethrough;
}
void FlexGrid::SetCellFontStrikeThrough(bool v) {
  ForEachTarget([v](CellFormat& f) { f.SetFlag(CellFormat::kStrike, v); });
}

std::string FlexGrid::CellFontName() const {
  return StyleAt(row_, col_).font.Name;
}
void FlexGrid::SetCellFontName(std::string_view name) {
  // Checked before FontNameIndex, although ForEachTarget checks again, so that a call with no
  // valid current cell does not leave a new name in the table.
  CheckCell(row_, col_);
  uint16_t index = FontNameIndex(name);
  ForEachTarget([index](CellFormat& f) {
    f.fontName = index;
    f.set |= CellFormat::kName;
  });
}

double FlexGrid::CellFontSize() const {
  return StyleAt(row_, col_).font.Size;
}
void FlexGrid::SetCellFontSize(double size) {
  // Written as a negated range test so that NaN is refused too: each comparison with NaN is false,
  // and a plain "size <= 0 || size >= 2048" would let it through.
  if (!(size > 0 && size < 2048)) BadValue();
  ForEachTarget([size](CellFormat& f) {
    f.fontSize = static_cast<float>(size);
    f.set |= CellFormat::kSize;
  });
}

int FlexGrid::CellAlignment() const {
  CheckCell(row_, col_);
  const CellFormat* f = FormatAt(row_, col_);
  // The cell's own alignment wins; otherwise fixed cells use FixedAlignment and the others
  // ColAlignment. The value is returned as stored: flexAlignGeneral is not resolved from the text
  // here, as StyleAt does.
  if (f && f->Has(CellFormat::kAlign)) return f->align;
  return row_ < fixedRows_ || col_ < fixedCols_ ? FixedAlignment(col_) : ColAlignment(col_);
}

void FlexGrid::SetCellAlignment(int alignment) {
  if (!ValidAlignment(alignment)) BadValue();
  ForEachTarget([alignment](CellFormat& f) {
    f.align = static_cast<int8_t>(alignment);
    f.set |= CellFormat::kAlign;
  });
}

Picture FlexGrid::CellPicture() const {
  CheckCell(row_, col_);
  const CellFormat* f = FormatAt(row_, col_);
  return f ? pictures_[f->picture] : Picture();
}

void FlexGrid::SetCellPicture(const Picture& picture) {
  // As in SetCellFontName, the check comes first so that a failing call adds no picture to the
  // table.
  CheckCell(row_, col_);
  uint16_t index = PictureIndex(picture);
  ForEachTarget([index](CellFormat& f) { f.picture = index; });
}

int FlexGrid::CellPictureAlignment() const {
  CheckCell(row_, col_);
  const CellFormat* f = FormatAt(row_, col_);
  return f && f->Has(CellFormat::kPicAlign) ? static_cast<int>(f->picAlign)
                                            : static_cast<int>(flexAlignLeftCenter);
}

void FlexGrid::SetCellPictureAlignment(int alignment) {
  if (!ValidAlignment(alignment)) BadValue();
  ForEachTarget([alignment](CellFormat& f) {
    f.picAlign = static_cast<int8_t>(alignment);
    f.set |= CellFormat::kPicAlign;
  });
}

// Builds the style in layers: the grid's colours and font and the column's alignment first, then
// whatever the cell has set itself. A cell with only a font size set thus still follows later
// changes of the grid's font name.
CellStyle FlexGrid::StyleAt(long row, long col) const {
  CheckCell(row, col);
  // One fixed coordinate is enough: with one fixed row and one fixed column, cells (0, 5), (5, 0)
  // and (0, 0) are all drawn as headers.
  bool fixed = row < fixedRows_ || col < fixedCols_;
  CellStyle s;
  s.backColor = fixed ? backColorFixed_ : BackColor();
  s.foreColor = fixed ? foreColorFixed_ : ForeColor();
  s.font = GetFont();
  int align = fixed ? FixedAlignment(col) : ColAlignment(col);
  if (const CellFormat* f = FormatAt(row, col)) {
    if (f->Has(CellFormat::kBack)) s.backColor = f->back;
    if (f->Has(CellFormat::kFore)) s.foreColor = f->fore;
    if (f->Has(CellFormat::kBold)) s.font.Bold = f->Flag(CellFormat::kBold);
    if (f->Has(CellFormat::kItalic)) s.font.Italic = f->Flag(CellFormat::kItalic);
    if (f->Has(CellFormat::kUnderline)) s.font.Underline = f->Flag(CellFormat::kUnderline);
    if (f->Has(CellFormat::kStrike)) s.font.Strikethrough = f->Flag(CellFormat::kStrike);
    if (f->Has(CellFormat::kName)) s.font.Name = fontNames_[f->fontName];
    if (f->Has(CellFormat::kSize)) s.font.Size = f->fontSize;
    if (f->Has(CellFormat::kAlign)) align = f->align;
    if (f->Has(CellFormat::kPicAlign)) s.pictureAlignment = f->picAlign;
    // Needs no Has() test, since index 0 is the empty picture.
    s.picture = pictures_[f->picture];
  }
  // Must come after the cell's own alignment is applied, because that may be flexAlignGeneral as
  // well. Only here does the text matter, so a changed text can change the alignment that is
  // drawn.
  if (align == flexAlignGeneral) {
    double ignored;
    align = ReadsAsNumber(Cell(row, col), ignored) ? flexAlignRightCenter : flexAlignLeftCenter;
  }
  s.alignment = align;
  return s;
}

// ---------------------------------------------------------------------------
// Grid-wide appearance

void FlexGrid::SetBackColorFixed(Color c) {
  backColorFixed_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetForeColorFixed(Color c) {
  foreColorFixed_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetBackColorSel(Color c) {
  backColorSel_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetForeColorSel(Color c) {
  foreColorSel_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetBackColorBkg(Color c) {
  backColorBkg_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetGridColor(Color c) {
  gridColor_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetGridColorFixed(Color c) {
  gridColorFixed_ = c;
  Notify(Prop::Colors);
}
void FlexGrid::SetGridLines(int v) {
  if (v < flexGridNone || v > flexGridRaised) BadValue();
  gridLines_ = v;
  Notify(Prop::Colors);
}
void FlexGrid::SetGridLinesFixed(int v) {
  if (v < flexGridNone || v > flexGridRaised) BadValue();
  gridLinesFixed_ = v;
  Notify(Prop::Colors);
}
void FlexGrid::SetFocusRect(int v) {
  if (v < flexFocusNone || v > flexFocusHeavy) BadValue();
  focusRect_ = v;
  Notify(Prop::Colors);
}
void FlexGrid::SetHighLight(int v) {
  if (v < flexHighlightNever || v > flexHighlightWithFocus) BadValue();
  highLight_ = v;
  Notify(Prop::Colors);
}
void FlexGrid::SetScrollBars(int v) {
  if (v < flexScrollBarNone || v > flexScrollBarBoth) BadValue();
  scrollBars_ = v;
  Notify(Prop::Other);
}
void FlexGrid::SetWordWrap(bool v) {
  wordWrap_ = v;
  Notify(Prop::Text);
}

// ---------------------------------------------------------------------------
// Merging

void FlexGrid::SetMergeCells(int v) {
  if (v < flexMergeNever || v > flexMergeRestrictAll) BadValue();
  mergeCells_ = v;
  Notify(Prop::List);
}

bool FlexGrid::MergeCol(long c) const {
  CheckColIndex(c);
  return mergeCol_[static_cast<size_t>(c)] != 0;
}

void FlexGrid::SetMergeCol(long c, bool v) {
  CheckColIndex(c);
  // The flag has no visible effect while MergeCells is flexMergeNever, but it is kept and counts
  // once merging is turned on.
  mergeCol_[static_cast<size_t>(c)] = v;
  Notify(Prop::List);
}

bool FlexGrid::MergeRow(long r) const {
  CheckRowIndex(r);
  return rowInfo_[static_cast<size_t>(r)].merge;
}

void FlexGrid::SetMergeRow(long r, bool v) {
  CheckRowIndex(r);
  rowInfo_[static_cast<size_t>(r)].merge = v;
  Notify(Prop::List);
}

// True when the cell and its right neighbour have equal texts and their row may merge. In the
// restricted modes each row above, up to row 0, must pass the same test: cells (2, 1) and (2, 2)
// join only if columns 1 and 2 also match in rows 1 and 0, with MergeRow set on all three. Two
// empty cells count as equal.
bool FlexGrid::MergesAcross(long row, long col) const {
  if (mergeCells_ == flexMergeNever || col + 1 >= cols_) return false;
  bool restricted = mergeCells_ == flexMergeRestrictRows || mergeCells_ == flexMergeRestrictAll;
  for (long r = row; r >= 0; --r) {
    if (!rowInfo_[static_cast<size_t>(r)].merge || Cell(r, col) != Cell(r, col + 1)) return false;
    if (!restricted) break;
  }
  return true;
}

// The mirror of MergesAcross: it compares with the row below, uses the MergeCol flags, and when
// restricted walks left to column 0.
bool FlexGrid::MergesDown(long row, long col) const {
  if (mergeCells_ == flexMergeNever || row + 1 >= rows_) return false;
  bool restricted = mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
  for (long c = col; c >= 0; --c) {
    if (!mergeCol_[static_cast<size_t>(c)] || Cell(row, c) != Cell(row + 1, c)) return false;
    if (!restricted) break;
  }
  return true;
}

CellRange FlexGrid::MergedRange(long row, long col) const {
  CheckCell(row, col);
  CellRange range{row, col, row, col};
  if (mergeCells_ == flexMergeNever) return range;
  while (range.col1 > 0 && MergesAcross(row, range.col1 - 1)) --range.col1;
  while (MergesAcross(row, range.col2)) ++range.col2;
  // A run across the row ends the search, so a merged range is one row high or one column wide,
  // never a block in both directions.
  if (range.col1 != range.col2) return range;
  while (range.row1 > 0 && MergesDown(range.row1 - 1, col)) --range.row1;
  while (MergesDown(range.row2, col)) ++range.row2;
  return range;
}

long FlexGrid::HeadingWidth(long col) const {
  if (!Parent() || col < 0 || col >= cols_) return 0;
  const Driver& d = Parent()->GetDriver();
  double widest = 0;
  for (long r = 0; r < fixedRows_ && r < rows_; ++r) {
    const CellRange merged = MergedRange(r, col);
    // The text of a merged heading is spread over several columns, so its width says nothing about
    // this column alone.
    if (merged.col1 != merged.col2) continue;
    const Font font = StyleAt(r, col).font;
    for (std::string_view line : utf8::SplitLines(TextMatrixView(r, col)))
      widest = std::max(widest, d.TextWidth(font, line));
  }
  if (widest <= 0) return 0;
  // Rounded up so that the text is not cut. With a widest line of 812.3 twips and 15 twips per
  // pixel the result is 813 + 6 * 15 = 903.
  return static_cast<long>(std::ceil(widest)) + kCellInsetPixels * std::max(1, d.TwipsPerPixelX());
}

// ---------------------------------------------------------------------------
// Sorting

void FlexGrid::SetSort(int how) {
  if (how < flexSortNone || how > flexSortCustom) BadValue();
  if (how == flexSortNone || rows_ == 0 || cols_ == 0) return;
  // With a single current row all non-fixed rows are sorted. Otherwise the selection is put in
  // order first, since RowSel may lie above Row: Row = 5 and RowSel = 2 sort rows 2 to 5.
  long first = fixedRows_, last = rows_ - 1;
  if (row_ != rowSel_) {
    first = std::min(row_, rowSel_);
    last = std::max(row_, rowSel_);
  }
  SortRows(first, last, std::min(col_, colSel_), std::max(col_, colSel_), how);
}

// Sorts a list of row offsets first and moves the rows only at the end, so Cell() and the Compare
// event see the rows in their old places during the whole sort. Row and Col are not touched: the
// current cell keeps its position and does not follow its record.
void FlexGrid::SortRows(long first, long last, long keyFirst, long keyLast, int how) {
  long n = last - first + 1;
  if (n < 2) return;
  long keys = keyLast - keyFirst + 1;
  // The descending orders are the even values of FlexSort. A custom sort gets its direction from
  // the event alone.
  bool descending = how != flexSortCustom && how % 2 == 0;

  // Numbers are read once per key cell, not once per comparison.
  std::vector<double> number;
  std::vector<char> isNumber;
  if (how <= flexSortNumericDescending) {
    number.resize(static_cast<size_t>(n * keys));
    isNumber.resize(static_cast<size_t>(n * keys));
    for (long i = 0; i < n; ++i) {
      for (long k = 0; k < keys; ++k) {
        const std::string_view t = Cell(first + i, keyFirst + k);
        // Both tables are laid out row by row: with 2 key columns, row offset 3 and key 1 land at
        // 3 * 2 + 1 = 7.
        auto at = static_cast<size_t>(i * keys + k);
        double v = 0;
        bool numeric = ReadsAsNumber(t, v);
        // Only the numeric orders force a value out of text that is not a number; the generic
        // orders go by isNumber and compare such texts as strings.
        if (!numeric && how >= flexSortNumericAscending) v = vb::Val(t);
        number[at] = v;
        isNumber[at] = numeric;
      }
    }
  }

  auto compare = [&](long a, long b) -> int {  // a, b: rows counted from `first`
    if (how == flexSortCustom) {
      // Starts at 0, so if no handler sets it the two rows count as equal and keep their order.
      int cmp = 0;
      Fire(Compare, first + a, first + b, cmp);
      return cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
    }
    for (long k = 0; k < keys; ++k) {
      int r = 0;
      const std::string_view ta = Cell(first + a, keyFirst + k);
      const std::string_view tb = Cell(first + b, keyFirst + k);
      auto ia = static_cast<size_t>(a * keys + k), ib = static_cast<size_t>(b * keys + k);
      switch (how) {
        case flexSortGenericAscending:
        case flexSortGenericDescending:
          if (isNumber[ia] && isNumber[ib]) {
            r = number[ia] < number[ib] ? -1 : number[ia] > number[ib] ? 1 : 0;
          } else if (isNumber[ia] != isNumber[ib]) {
            // The descending flip below applies to this too, so a descending generic sort puts
            // texts before numbers.
            r = isNumber[ia] ? -1 : 1;  // numbers before texts
          } else {
            r = vb::CompareNoCase(ta, tb);
          }
          break;
        case flexSortNumericAscending:
        case flexSortNumericDescending:
          r = number[ia] < number[ib] ? -1 : number[ia] > number[ib] ? 1 : 0;
          break;
        case flexSortStringNoCaseAscending:
        case flexSortStringNoCaseDescending:
          r = vb::CompareNoCase(ta, tb);
          break;
        default:
          r = ta.compare(tb);
          break;
      }
      // The first key column that differs decides. Descending flips the sign here instead of
      // reversing the finished list, so that equal rows keep their original order in both
      // directions.
      if (r != 0) return (r < 0 ? -1 : 1) * (descending ? -1 : 1);
    }
    return 0;
  };

  // A merge sort of our own: stable, and safe with a Compare handler that
  // does not give a consistent order.
  std::vector<long> order(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // Merges runs of 1, 2, 4... rows until one run covers everything; 5 rows take three passes. At
  // the end of a pass the limits are cut to n, so a last run without a partner is copied over
  // unchanged.
  for (long width = 1; width < n; width *= 2) {
    for (long lo = 0; lo < n; lo += 2 * width) {
      long mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      long i = lo, j = mid, out = lo;
      while (i < mid && j < hi) {
        // The right run is taken only when strictly smaller; on a tie the left one goes first,
        // which makes the sort stable.
        if (compare(order[static_cast<size_t>(j)], order[static_cast<size_t>(i)]) < 0)
          scratch[static_cast<size_t>(out++)] = order[static_cast<size_t>(j++)];
        else
          scratch[static_cast<size_t>(out++)] = order[static_cast<size_t>(i++)];
      }
      while (i < mid) scratch[static_cast<size_t>(out++)] = order[static_cast<size_t>(i++)];
      while (j < hi) scratch[static_cast<size_t>(out++)] = order[static_cast<size_t>(j++)];
    }
    // After each pass the merged result becomes the input of the next, so order holds the final
    // sequence when the loop ends.
    order.swap(scratch);
  }

  // The rows are gathered in temporaries because a target row may still be the source of another.
  // Only the TextRefs are rearranged; the bytes in arena_ stay where they are.
  std::vector<TextRef> texts(static_cast<size_t>(n * cols_));
  std::vector<RowInfo> infos(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    long from = first + order[static_cast<size_t>(i)];
    for (long c = 0; c < cols_; ++c)
      texts[static_cast<size_t>(i * cols_ + c)] = text_[static_cast<size_t>(from * cols_ + c)];
    // Moving RowInfo takes the row's formats and its merge flag along. Each row is moved from
    // exactly once, as order holds every offset once.
    infos[static_cast<size_t>(i)] = std::move(rowInfo_[static_cast<size_t>(from)]);
  }
  std::move(texts.begin(), texts.end(), text_.begin() + static_cast<std::ptrdiff_t>(first * cols_));
  std::move(infos.begin(), infos.end(), rowInfo_.begin() + first);
  Notify(Prop::List);
}

}  // namespace ui
