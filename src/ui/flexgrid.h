// FlexGrid: the grid control of the window layer, with fixed rows and
// columns, cell texts, per-cell colours and fonts, merged cells and sorting.
//
// Cells are addressed by 0-based row and column; fixed rows and columns
// (headers) are the first FixedRows rows and FixedCols columns. The current
// cell is (Row, Col); the selection runs from it to (RowSel, ColSel), which
// may lie on either side. Setting Row or Col collapses the selection onto the
// new current cell, so a block is selected by setting Row and Col first and
// RowSel and ColSel after.
//
// When the current cell changes the grid fires, in this order, LeaveCell
// (still on the old cell), EnterCell and RowColChange (on the new one), then
// SelChange when the selected block is different; code that sets Row or Col
// fires them as a click does.
//
// A change of texts or cell formatting is told to the driver as Prop::Text
// (the cells are drawn again, the shape stays); rows, columns, their sizes,
// merging and sorting as Prop::List. Redraw = false holds back every
// notification (Changed) until Redraw is set true again, which sends one
// Prop::List; events still fire. Texts live in one flat row-major vector and
// formatting only where a cell has some, so tens of thousands of rows cost
// little.
//
// Errors as the original raises them: 30009 "Invalid Row value" and 30010
// "Invalid Col value" for Row/Col/RowSel/ColSel; 381 "Subscript out of
// range" for a cell, row or column index; 30015 "Cannot remove last
// non-fixed row"; 380 "Invalid property value" for other bad values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

class DataControl;
class FlexGrid;

enum FlexAlignment : int {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,  // texts left-centre, numbers right-centre
};

enum FlexSort : int {
  flexSortNone = 0,
  flexSortGenericAscending =
      1,  // numbers as numbers when both are numeric, else text ignoring case
  flexSortGenericDescending = 2,
  flexSortNumericAscending = 3,  // texts converted to numbers (Val)
  flexSortNumericDescending = 4,
  flexSortStringNoCaseAscending = 5,
  flexSortStringNoCaseDescending = 6,
  flexSortStringAscending = 7,  // byte order, letter case counts
  flexSortStringDescending = 8,
  flexSortCustom = 9,  // asks the Compare event for every pair
};

enum FlexFillStyle : int { flexFillSingle = 0, flexFillRepeat = 1 };
enum FlexSelectionMode : int {
  flexSelectionFree = 0,
  flexSelectionByRow = 1,
  flexSelectionByColumn = 2,
};
enum FlexMergeCells : int {
  flexMergeNever = 0,
  flexMergeFree = 1,
  flexMergeRestrictRows = 2,  // a row's cells merge only where the row above merges too
  flexMergeRestrictColumns =
      3,  // a column's cells merge only where the column to the left merges too
  flexMergeRestrictAll = 4,
};
enum FlexGridLines : int {
  flexGridNone = 0,
  flexGridFlat = 1,
  flexGridInset = 2,
  flexGridRaised = 3
};
enum FlexFocusRect : int { flexFocusNone = 0, flexFocusLight = 1, flexFocusHeavy = 2 };
enum FlexHighLight : int {
  flexHighlightNever = 0,
  flexHighlightAlways = 1,
  flexHighlightWithFocus = 2,
};
enum FlexScrollBars : int {
  flexScrollBarNone = 0,
  flexScrollBarHorizontal = 1,
  flexScrollBarVertical = 2,
  flexScrollBarBoth = 3,
};

// What a data control shares with the grids bound to it; `source` is
// nullptr once the control is gone.
struct DataBinding {
  DataControl* source = nullptr;
  std::vector<FlexGrid*> grids;
};

// A block of cells, inclusive on both ends.
struct CellRange {
  long row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// How one cell is drawn, with the grid's defaults filled in (for the driver).
struct CellStyle {
  Color backColor = 0;
  Color foreColor = 0;
  Font font;
  int alignment = flexAlignLeftCenter;  // never flexAlignGeneral: resolved from the text
  Picture picture;
  int pictureAlignment = flexAlignLeftCenter;
};

class FlexGrid : public Control {
 public:
  FlexGrid(Form* form, std::string name, int index = -1);
  ~FlexGrid() override;
  std::string_view TypeName() const override { return "MSFlexGrid"; }
  void CopyDesignFrom(const Control& other) override;

  // --- Shape ---
  long Rows() const { return rows_; }
  void SetRows(long n);
  long Cols() const { return cols_; }
  void SetCols(long n);
  long FixedRows() const { return fixedRows_; }
  void SetFixedRows(long n);
  long FixedCols() const { return fixedCols_; }
  void SetFixedCols(long n);

  // --- Texts ---
  std::string TextMatrix(long row, long col) const;
  // The same text without a copy, valid until a text of the grid changes.
  std::string_view TextMatrixView(long row, long col) const;
  void SetTextMatrix(long row, long col, std::string_view text);
  // The current cell's text; setting it with FillStyle = flexFillRepeat
  // writes every selected cell.
  std::string Text() const;
  void SetText(std::string_view text);
  // Cell `index` counted row by row (row * Cols + col).
  std::string TextArray(long index) const;
  void SetTextArray(long index, std::string_view text);
  // The selected block as text: cells joined by Tab, rows by CR. Setting it
  // fills the block from its top-left cell; what does not fit is dropped.
  std::string Clip() const;
  void SetClip(std::string_view text);
  // Clears texts, pictures and cell formatting of every cell (rows, columns,
  // sizes and RowData stay), as the original Clear does.
  void Clear();
  void ClearText();        // texts only
  void ClearFormatting();  // cell colours, fonts, alignments and pictures only

  // Inserts a row at `index` (-1: at the end) with the Tab-separated texts
  // filling columns 0, 1, ... The new row has no formatting.
  void AddItem(std::string_view item, long index = -1);
  void RemoveItem(long index);

  // "<Name|^Date|>Amount;|Row 1|Row 2": column headings (row 0) with their
  // alignment (< left, ^ centre, > right) and a width that fits the heading;
  // after ";" the row headings of column 0. Adds rows and columns as needed.
  const std::string& FormatString() const { return formatString_; }
  void SetFormatString(std::string_view format);

  // --- Current cell and selection ---
  long Row() const { return row_; }
  void SetRow(long r);
  long Col() const { return col_; }
  void SetCol(long c);
  long RowSel() const { return rowSel_; }
  void SetRowSel(long r);
  long ColSel() const { return colSel_; }
  void SetColSel(long c);
  // The selected block, ordered (row1 <= row2, col1 <= col2).
  CellRange Selection() const;
  int SelectionMode() const { return selectionMode_; }
  void SetSelectionMode(int mode);
  bool AllowBigSelection() const { return allowBigSelection_; }
  void SetAllowBigSelection(bool v) { allowBigSelection_ = v; }
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int v);

  // --- Scrolling and the visible area ---
  long TopRow() const { return topRow_; }
  void SetTopRow(long r);  // clamped to the non-fixed rows; fires Scroll when it moves
  long LeftCol() const { return leftCol_; }
  void SetLeftCol(long c);
  bool RowIsVisible(long r) const;
  bool ColIsVisible(long c) const;
  // The cell under the mouse at the last mouse event (-1 outside the cells).
  long MouseRow() const { return mouseRow_; }
  long MouseCol() const { return mouseCol_; }
  // The area the cells show in, in twips: the control less its borders and
  // the scroll bars that its rows and columns call for.
  long ClientWidth() const;
  long ClientHeight() const;
  static constexpr long kBorderTwips = 60;      // both borders together
  static constexpr long kScrollBarTwips = 255;  // the width of a scroll bar
  // Position of a row/column in the control, in twips, as drawn now.
  long RowPos(long r) const;
  long ColPos(long c) const;
  long CellLeft() const { return ColPos(col_); }
  long CellTop() const { return RowPos(row_); }
  long CellWidth() const { return ColWidth(col_); }
  long CellHeight() const { return RowHeight(row_); }
  // The cell at a point of the control (twips); false outside the cells.
  bool HitTest(float x, float y, long& row, long& col) const;

  // --- Rows and columns ---
  long ColWidth(long c) const;           // twips; 0 hides the column
  void SetColWidth(long c, long twips);  // -1 back to the default
  long RowHeight(long r) const;
  void SetRowHeight(long r, long twips);  // -1 back to the default
  int ColAlignment(long c) const;
  void SetColAlignment(long c, int alignment);
  // Alignment of the column's fixed cells; -1 (the default) follows ColAlignment.
  int FixedAlignment(long c) const;
  void SetFixedAlignment(long c, int alignment);
  long ColData(long c) const;
  void SetColData(long c, long v);
  long RowData(long r) const;
  void SetRowData(long r, long v);

  // --- Cell formatting: the current cell, or the whole selection when
  // FillStyle = flexFillRepeat. Colour 0 means "the grid's colour" (as in the
  // original, black is written as RGB(1,1,1)); an unformatted cell reads 0
  // and the grid's font. ---
  Color CellBackColor() const;
  void SetCellBackColor(Color c);
  Color CellForeColor() const;
  void SetCellForeColor(Color c);
  bool CellFontBold() const;
  void SetCellFontBold(bool v);
  bool CellFontItalic() const;
  void SetCellFontItalic(bool v);
  bool CellFontUnderline() const;
  void SetCellFontUnderline(bool v);
  bool CellFontStrikeThrough() const;
  void SetCellFontStrikeThrough(bool v);
  std::string CellFontName() const;
  void SetCellFontName(std::string_view name);
  double CellFontSize() const;
  void SetCellFontSize(double size);
  int CellAlignment() const;  // the column's alignment when the cell has none
  void SetCellAlignment(int alignment);
  Picture CellPicture() const;
  void SetCellPicture(const Picture& picture);  // an empty Picture removes it
  int CellPictureAlignment() const;
  void SetCellPictureAlignment(int alignment);

  // The drawn style of any cell (grid defaults filled in), for the driver.
  CellStyle StyleAt(long row, long col) const;

  // The width in twips that column `col` needs for the texts of its fixed
  // rows on one line, as the screen draws them: in the driver's measure of
  // their fonts, with the cell's inset. Cells merged across columns are
  // left out; 0 for a column with no heading or a grid on no form.
  long HeadingWidth(long col) const;
  // The inset, in pixels, that the screen leaves between a cell's text and
  // its edges, both sides together.
  static constexpr int kCellInsetPixels = 6;

  // --- Grid-wide appearance ---
  Color BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(Color c);
  Color ForeColorFixed() const { return foreColorFixed_; }
  void SetForeColorFixed(Color c);
  Color BackColorSel() const { return backColorSel_; }
  void SetBackColorSel(Color c);
  Color ForeColorSel() const { return foreColorSel_; }
  void SetForeColorSel(Color c);
  Color BackColorBkg() const { return backColorBkg_; }
  void SetBackColorBkg(Color c);
  Color GridColor() const { return gridColor_; }
  void SetGridColor(Color c);
  Color GridColorFixed() const { return gridColorFixed_; }
  void SetGridColorFixed(Color c);
  int GridLines() const { return gridLines_; }
  void SetGridLines(int v);
  int GridLinesFixed() const { return gridLinesFixed_; }
  void SetGridLinesFixed(int v);
  int FocusRect() const { return focusRect_; }
  void SetFocusRect(int v);
  int HighLight() const { return highLight_; }
  void SetHighLight(int v);
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool v);

  // --- Merging ---
  int MergeCells() const { return mergeCells_; }
  void SetMergeCells(int v);
  bool MergeCol(long c) const;
  void SetMergeCol(long c, bool v);
  bool MergeRow(long r) const;
  void SetMergeRow(long r, bool v);
  // The block a cell is drawn in: the cell itself, or the run of equal
  // neighbours it merges with (a row's run first, else a column's).
  CellRange MergedRange(long row, long col) const;

  // --- Sorting ---
  // Sorts rows Row..RowSel (all non-fixed rows when Row = RowSel) on the
  // columns Col..ColSel, left to right. The sort is stable and each row keeps
  // its formatting, RowData and height. Reading Sort gives flexSortNone.
  int Sort() const { return flexSortNone; }
  void SetSort(int how);

  // --- Data binding (read-only, as the original's bound grid) ---
  // The grid shows the data control's records (see datacontrol.h) and
  // refills whenever the control is refreshed; nullptr unbinds.
  DataControl* DataSource() const { return binding_ ? binding_->source : nullptr; }
  void SetDataSource(DataControl* source);

  // --- Events (besides the common ones of Control) ---
  Event<> RowColChange;
  Event<> SelChange;
  Event<> EnterCell;
  Event<> LeaveCell;
  Event<> Scroll;
  Event<long, long, int&> Compare;  // Row1, Row2, Cmp (-1, 0, 1)

  // --- Input from the driver (or a test) ---
  // A press moves the current cell to the cell under the mouse (the fixed
  // headers select whole columns or rows when AllowBigSelection is on) before
  // MouseDown fires; MouseUp is followed by Click.
  void UserMouseDown(int button, int shift, float x, float y);
  void UserMouseMove(int button, int shift, float x, float y);
  void UserMouseUp(int button, int shift, float x, float y);
  void UserDblClick();
  // A whole click on a cell, as a test or a driver without coordinates
  // gives it: MouseRow/MouseCol on the cell, the press (which moves the
  // current cell for the left button; shift-extends the selection with
  // vbShiftMask), MouseDown, MouseUp, Click. The double click adds DblClick.
  void UserClickCell(long row, long col, int button = vbLeftButton, int shift = 0);
  void UserDblClickCell(long row, long col);
  // KeyDown, then the arrow/page/home/end move unless KeyDown zeroed the key.
  void UserKeyDown(int keyCode, int shift);
  // The move alone, for a driver that has routed the key through its form
  // (which fired KeyDown already).
  void UserNavigate(int keyCode, int shift);
  void UserKeyPress(int keyAscii);
  void UserScroll(long topRow, long leftCol);

 private:
  friend class DataControl;
  struct CellFormat;
  struct RowInfo;

  void Notify(Prop what);
  void CheckCell(long row, long col) const;
  void CheckRowIndex(long r) const;
  void CheckColIndex(long c) const;
  // Where a cell's text lies in arena_.
  struct TextRef {
    uint32_t at = 0, size = 0;
  };
  std::string_view Cell(long row, long col) const {
    return CellAt(static_cast<size_t>(row * cols_ + col));
  }
  std::string_view CellAt(size_t index) const {
    const TextRef& t = text_[index];
    return {arena_.data() + t.at, t.size};
  }
  void SetCell(long row, long col, std::string_view text) {
    SetCellAt(static_cast<size_t>(row * cols_ + col), text);
  }
  void SetCellAt(size_t index, std::string_view text);
  void ClearTexts();
  // Room for `bytes` more bytes of text, for a fill of many cells at once.
  void ReserveTexts(size_t bytes);
  void CompactTexts();
  void CompactTextsIfWasteful();  // once the replaced bytes outweigh the rest
  const CellFormat* FormatAt(long row, long col) const;
  CellFormat& MutableFormat(long row, long col);
  template <class F>
  void ForEachTarget(F&& apply);
  void MoveCurrent(long row, long col, long rowSel, long colSel);
  void SelectByMouse(long row, long col, int shift);
  void ClampAfterShrink();
  void ResizeCols(long n);
  long DefaultColWidth() const;
  long DefaultRowHeight() const;
  long MaxTopRow() const;
  long MaxLeftCol() const;
  bool MergesAcross(long row, long col) const;  // (row, col) with (row, col + 1)
  bool MergesDown(long row, long col) const;    // (row, col) with (row + 1, col)
  uint16_t FontNameIndex(std::string_view name);
  uint16_t PictureIndex(const Picture& p);
  void SortRows(long first, long last, long keyFirst, long keyLast, int how);

  long rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  // The texts of rows_ * cols_ cells, row-major, as places in one shared
  // buffer: a grid of many rows holds no string per cell. A changed text
  // leaves its old bytes behind until they outweigh the rest.
  std::vector<TextRef> text_;
  std::string arena_;
  size_t garbage_ = 0;            // bytes of arena_ that no cell refers to
  std::vector<RowInfo> rowInfo_;  // rows_
  std::vector<long> colWidth_;    // cols_, -1 = default
  std::vector<int> colAlign_;
  std::vector<int> fixedAlign_;
  std::vector<long> colData_;
  std::vector<char> mergeCol_;
  std::vector<std::string> fontNames_;  // cell font names by index (0 unused)
  std::vector<Picture> pictures_;       // cell pictures by index (0 = none)

  long row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  long topRow_ = 1, leftCol_ = 1;
  long mouseRow_ = -1, mouseCol_ = -1;
  int selectionMode_ = flexSelectionFree;
  bool allowBigSelection_ = true;
  int fillStyle_ = flexFillSingle;
  int mergeCells_ = flexMergeNever;
  int gridLines_ = flexGridFlat, gridLinesFixed_ = flexGridInset;
  int focusRect_ = flexFocusLight;
  int highLight_ = flexHighlightAlways;
  int scrollBars_ = flexScrollBarBoth;
  bool wordWrap_ = false;
  bool redraw_ = true;
  bool pendingRedraw_ = false;
  Color backColorFixed_ = 0x8000000F;  // vbButtonFace
  Color foreColorFixed_ = 0x80000012;  // vbButtonText
  Color backColorSel_ = 0x8000000D;    // vbHighlight
  Color foreColorSel_ = 0x8000000E;    // vbHighlightText
  Color backColorBkg_ = 0x8000000C;    // vbApplicationWorkspace
  Color gridColor_ = 0x00C0C0C0;
  Color gridColorFixed_ = 0x00000000;
  std::string formatString_;
  std::shared_ptr<DataBinding> binding_;
};

}  // namespace ui
