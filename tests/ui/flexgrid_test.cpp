// FlexGrid: shape and texts, selection events, formatting, sorting, merging,
// FormatString, Clip, AddItem/RemoveItem, redraw batching, mouse input.
#include "ui/flexgrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "vb/error.h"

namespace {

using ui::FlexGrid;

// Drives a grid that has no window through its properties and through calls that stand for mouse
// and keys, and reads back texts, styles and selection. Rows and columns count from 0, the fixed
// ones first. Row and Col name the current cell, RowSel and ColSel the opposite corner of the
// selected block; setting Row or Col collapses that block, so the corner has to be set last. Shape
// gives the usual starting grid, Column reads the texts below the headings, and the observer
// counts change notices.
struct CountingObserver : ui::ControlObserver {
  int count = 0;
  void ControlChanged(ui::Control&, ui::Prop) override { ++count; }
};

// A grid of `rows` x `cols` with one fixed row and no fixed column.
void Shape(FlexGrid& g, long rows, long cols) {
  // The sizes come first, because a fixed count larger than the grid raises 380.
  g.SetCols(cols);
  g.SetRows(rows);
  g.SetFixedCols(0);
  g.SetFixedRows(1);
}

std::vector<std::string> Column(const FlexGrid& g, long col) {
  std::vector<std::string> out;
  // Starts below the fixed rows, so the lists that cases compare with hold no heading.
  for (long r = g.FixedRows(); r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, col));
  return out;
}

TEST(UiFlexGrid, GrowingAndShrinkingKeepsTheTextsThatRemain) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 3, 2);
  g.SetTextMatrix(2, 1, "b");
  g.SetRows(5000);
  g.SetTextMatrix(4999, 1, "last");
  g.SetCols(4);
  EXPECT_EQ(g.TextMatrix(2, 1), "b");
  EXPECT_EQ(g.TextMatrix(4999, 1), "last");
  EXPECT_EQ(g.TextMatrix(4999, 3), "");
  g.SetCols(2);
  g.SetRows(3);
  EXPECT_EQ(g.TextMatrix(2, 1), "b");

  // The grid is 3 x 2 again, so row 3 and column 2 are the first ones out of range. Reaching for a
  // cell raises 381, while Row and ColSel have errors of their own.
  EXPECT_EQ(ErrorOf([&] { g.TextMatrix(3, 0); }), 381);
  EXPECT_EQ(ErrorOf([&] { g.SetTextMatrix(0, 2, "x"); }), 381);
  EXPECT_EQ(ErrorOf([&] { g.SetRow(3); }), 30009);
  EXPECT_EQ(ErrorOf([&] { g.SetColSel(-1); }), 30010);
  EXPECT_EQ(ErrorOf([&] { g.SetFixedRows(4); }), 380);
}

// Texts are kept side by side in one buffer: overwriting them many times,
// writing one cell's text into another, dropping rows and columns, adding,
// removing and sorting rows leave every cell with its own text.
TEST(UiFlexGrid, TextsStayTheirCellsThroughRewritesAndMoves) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 201, 3);
  // Row and round are part of the text, so a cell that read another cell's bytes, or its own from
  // an earlier round, would not match.
  auto text = [](long r, int round) {
    return "row " + std::to_string(r) + " round " + std::to_string(round) + std::string(40, '.');
  };
  for (int round = 0; round < 50; ++round) {  // far more replaced bytes than kept ones
    for (long r = 1; r < 201; ++r) g.SetTextMatrix(r, 0, text(r, round));
  }
  for (long r = 1; r < 201; ++r) ASSERT_EQ(g.TextMatrix(r, 0), text(r, 49));
  // The argument is a view into the grid's own texts, so the setter may be reading from the very
  // buffer that it changes. Both writes must still store what the view showed when the call began.
  g.SetTextMatrix(1, 1, g.TextMatrixView(2, 0));            // longer than the cell held
  g.SetTextMatrix(2, 0, g.TextMatrixView(2, 0).substr(4));  // part of itself, in place
  EXPECT_EQ(g.TextMatrix(1, 1), text(2, 49));
  EXPECT_EQ(g.TextMatrix(2, 0), text(2, 49).substr(4));

  // Growing again after shrinking gives blank cells: dropped texts do not come back, while cell
  // (1, 0) lives through both changes.
  g.SetRows(3);
  g.SetRows(201);
  EXPECT_EQ(g.TextMatrix(200, 0), "");
  g.SetCols(1);
  g.SetCols(3);
  EXPECT_EQ(g.TextMatrix(1, 1), "");
  EXPECT_EQ(g.TextMatrix(1, 0), text(1, 49));

  // A tab divides an item into cells, and the number is the row where it goes in; without one the
  // item goes to the end. RemoveItem(1) then drops the long text of row 1, and "b" moves up into
  // its place.
  g.AddItem("b\tx", 2);
  g.AddItem("a\ty");
  g.RemoveItem(1);
  // The sort runs on column 0 over all rows below the heading. Blanks come first, then the long
  // text still left, which begins with "2", and then "a" and "b" in the last two rows.
  g.SetCol(0);
  g.SetRow(1);
  g.SetRowSel(g.Rows() - 1);
  g.SetSort(ui::flexSortStringAscending);
  EXPECT_EQ(g.TextMatrix(1, 0), "");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 2, 0), "a");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 2, 1), "y");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "b");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), "x");
  // Clear empties the cells but keeps the rows, so the same last row can still be read.
  g.Clear();
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "");
}

TEST(UiFlexGrid, RowsDownToTheHeaderAndBackKeepCurrentCellValid) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 10, 4);
  g.SetRow(9);
  // Row 9 is gone, so the current cell and the corner of the block both fall back to row 0.
  g.SetRows(1);  // header only, as a refill starts
  EXPECT_EQ(g.Row(), 0);
  EXPECT_EQ(g.RowSel(), 0);
  g.SetRows(0);
  // With no rows there is no current cell, and Text gives an empty text where an index would be
  // out of range. AddItem then makes row 0.
  EXPECT_EQ(g.Text(), "");
  g.AddItem("a\tb");
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.TextMatrix(0, 1), "b");
}

TEST(UiFlexGrid, SettingTheCurrentCellFiresEventsInOrderAndResetsTheSelection) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 5, 4);
  // Done before the handlers are set, so it leaves nothing in the log.
  g.SetCol(0);
  std::vector<std::string> log;
  // Both handlers read Row while they run: LeaveCell must still see the old row, 1, and EnterCell
  // already the new one, 3.
  g.LeaveCell = [&] { log.push_back("Leave " + std::to_string(g.Row())); };
  g.EnterCell = [&] { log.push_back("Enter " + std::to_string(g.Row())); };
  g.RowColChange = [&] { log.push_back("RowCol"); };
  g.SelChange = [&] { log.push_back("Sel"); };

  g.SetRow(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Leave 1", "Enter 3", "RowCol", "Sel"}));

  log.clear();
  g.SetColSel(3);  // extends the block: the current cell stays
  EXPECT_EQ(log, (std::vector<std::string>{"Sel"}));
  EXPECT_EQ(g.Selection(), (ui::CellRange{3, 0, 3, 3}));

  log.clear();
  g.SetRow(3);  // same cell: only the block collapses
  EXPECT_EQ(log, (std::vector<std::string>{"Sel"}));
  EXPECT_EQ(g.ColSel(), 0);

  log.clear();
  // Cell and block are already as asked, so nothing fires.
  g.SetRow(3);
  EXPECT_TRUE(log.empty());
}

TEST(UiFlexGrid, SelectionByRowCoversTheWholeRow) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 4, 5);
  // The fixed column is not part of a selected row: with five columns the block runs from 1 to 4,
  // whatever Col is.
  g.SetFixedCols(1);
  g.SetSelectionMode(ui::flexSelectionByRow);
  g.SetRow(2);
  g.SetCol(3);
  EXPECT_EQ(g.Selection(), (ui::CellRange{2, 1, 2, 4}));
  // With flexFillRepeat a format goes to the whole block. The underline is set while column 3 is
  // current and read back at column 1, so it must have reached the rest of the row.
  g.SetFillStyle(ui::flexFillRepeat);
  g.SetCellFontUnderline(true);
  g.SetCol(1);
  EXPECT_TRUE(g.CellFontUnderline());
}

TEST(UiFlexGrid, CellFormattingGoesToTheCellOrTheWholeBlock) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 5, 4);
  g.SetRow(1);
  g.SetCol(0);
  g.SetCellBackColor(ui::RGB(255, 0, 0));
  g.SetCellFontBold(true);
  g.SetCellFontName("Tahoma");
  g.SetCellFontSize(10);
  g.SetCellAlignment(ui::flexAlignCenterCenter);

  ui::CellStyle s = g.StyleAt(1, 0);
  EXPECT_EQ(s.backColor, ui::RGB(255, 0, 0));
  EXPECT_TRUE(s.font.Bold);
  EXPECT_EQ(s.font.Name, "Tahoma");
  EXPECT_EQ(s.font.Size, 10);
  EXPECT_EQ(s.alignment, ui::flexAlignCenterCenter);
  // A cell without a colour of its own shows the grid's, and a heading cell the colour for fixed
  // cells.
  EXPECT_EQ(g.StyleAt(1, 1).backColor, g.BackColor());  // untouched neighbour
  EXPECT_EQ(g.StyleAt(0, 1).backColor, g.BackColorFixed());

  // Colour 0 is "no colour of its own", so black needs RGB(1,1,1).
  g.SetCellBackColor(0);
  // CellBackColor returns the stored 0, while StyleAt returns the colour that is really shown,
  // here the grid's.
  EXPECT_EQ(g.CellBackColor(), 0u);
  EXPECT_EQ(g.StyleAt(1, 0).backColor, g.BackColor());

  g.SetRow(2);
  g.SetCol(1);
  // The corner follows Row and Col, which would collapse the block. It spans rows 2 to 3 and
  // columns 1 to 2, so 4 of the 16 cells looked at below must change.
  g.SetRowSel(3);
  g.SetColSel(2);
  g.SetFillStyle(ui::flexFillRepeat);
  g.SetCellForeColor(ui::RGB(0, 0, 255));
  g.SetText("x");
  for (long r = 1; r < 5; ++r) {
    for (long c = 0; c < 4; ++c) {
      bool inside = r >= 2 && r <= 3 && c >= 1 && c <= 2;
      // Comparing with inside checks both ways: the block is filled, and no cell around it is.
      EXPECT_EQ(g.StyleAt(r, c).foreColor == ui::RGB(0, 0, 255), inside) << r << "," << c;
      EXPECT_EQ(g.TextMatrix(r, c) == "x", inside) << r << "," << c;
    }
  }

  g.Clear();
  EXPECT_EQ(g.TextMatrix(2, 1), "");
  // Clear takes the formatting away along with the texts.
  EXPECT_EQ(g.StyleAt(2, 1).foreColor, g.ForeColor());
}

TEST(UiFlexGrid, GeneralAlignmentPutsNumbersRight) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 3, 1);
  // A thousands comma does not stop a text from being a number, but "12 PUMPS" is not one although
  // it starts with digits.
  g.SetTextMatrix(1, 0, "1,234.50");
  g.SetTextMatrix(2, 0, "12 PUMPS");
  EXPECT_EQ(g.StyleAt(1, 0).alignment, ui::flexAlignRightCenter);
  EXPECT_EQ(g.StyleAt(2, 0).alignment, ui::flexAlignLeftCenter);
}

TEST(UiFlexGrid, SortModes) {
  // Equal keys keep this order, ascending or descending: "b" is listed before "B", so it comes
  // first in every mode that ignores case.
  const std::vector<std::string> input = {"10", "9", "b", "A", "a10", "-2", "", "B"};
  struct Case {
    int how;
    std::vector<std::string> expected;
  };
  // Generic sorts numbers by value and, when ascending, puts them before the texts. Numeric takes
  // a text that is no number as 0, so "b", "A", "a10", the blank and "B" stand together between -2
  // and 9. The string modes go by characters, which puts "10" before "9", and with case counted
  // capitals come before small letters.
  const Case cases[] = {
      {ui::flexSortGenericAscending, {"-2", "9", "10", "", "A", "a10", "b", "B"}},
      {ui::flexSortGenericDescending, {"b", "B", "a10", "A", "", "10", "9", "-2"}},
      {ui::flexSortNumericAscending, {"-2", "b", "A", "a10", "", "B", "9", "10"}},
      {ui::flexSortNumericDescending, {"10", "9", "b", "A", "a10", "", "B", "-2"}},
      {ui::flexSortStringNoCaseAscending, {"", "-2", "10", "9", "A", "a10", "b", "B"}},
      {ui::flexSortStringNoCaseDescending, {"b", "B", "a10", "A", "9", "10", "-2", ""}},
      {ui::flexSortStringAscending, {"", "-2", "10", "9", "A", "B", "a10", "b"}},
      {ui::flexSortStringDescending, {"b", "a10", "B", "A", "9", "10", "-2", ""}},
  };
  for (const Case& c : cases) {
    FlexGrid g(nullptr, "MF1");
    Shape(g, static_cast<long>(input.size()) + 1, 2);
    for (size_t i = 0; i < input.size(); ++i)
      g.SetTextMatrix(static_cast<long>(i) + 1, 1, input[i]);
    g.SetCol(1);
    g.SetSort(c.how);
    EXPECT_EQ(Column(g, 1), c.expected) << "Sort " << c.how;
  }
}

TEST(UiFlexGrid, SortMovesFormattingAndRowDataWithTheRowsAndIsStable) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 5, 3);
  const char* rows[][2] = {{"B", "1"}, {"A", "2"}, {"B", "3"}, {"A", "4"}};
  for (long r = 1; r <= 4; ++r) {
    g.SetTextMatrix(r, 0, rows[r - 1][0]);
    g.SetTextMatrix(r, 1, rows[r - 1][1]);
    g.SetRowData(r, r * 100);
  }
  g.SetRow(3);
  g.SetCol(2);
  g.SetCellBackColor(ui::RGB(1, 2, 3));
  g.SetRowHeight(3, 400);

  // Row and RowSel are equal here, and the sort then takes every row below the heading, not just
  // the current one.
  g.SetRow(1);
  g.SetCol(0);
  g.SetSort(ui::flexSortStringAscending);
  // The keys are B, A, B, A. The two A rows keep their order, 2 then 4, and so do the B rows, 1
  // then 3.
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"2", "4", "1", "3"}));
  // The row that held "3" is now row 4, with its colour, height and data.
  EXPECT_EQ(g.StyleAt(4, 2).backColor, ui::RGB(1, 2, 3));
  EXPECT_EQ(g.RowHeight(4), 400);
  EXPECT_EQ(g.RowData(4), 300);
  // Row 3 had the colour before the sort. It is plain now, so the formatting moved and was not
  // copied.
  EXPECT_EQ(g.StyleAt(3, 2).backColor, g.BackColor());
}

TEST(UiFlexGrid, SortUsesColToColSelAsKeysAndRowToRowSelAsRange) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 6, 2);
  const char* rows[][2] = {{"2", "b"}, {"1", "z"}, {"2", "a"}, {"1", "y"}, {"0", "x"}};
  for (long r = 1; r <= 5; ++r) {
    g.SetTextMatrix(r, 0, rows[r - 1][0]);
    g.SetTextMatrix(r, 1, rows[r - 1][1]);
  }
  g.SetCol(1);
  g.SetColSel(0);  // keys run left to right whatever the order: column 0, then 1
  g.SetSort(ui::flexSortGenericAscending);
  // Column 0 sorts to 0, 1, 1, 2, 2, and column 1 settles the ties: y before z, then a before b.
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"x", "y", "z", "a", "b"}));

  // Rows 2..4 only.
  g.SetRow(2);
  g.SetCol(1);
  g.SetRowSel(4);
  g.SetSort(ui::flexSortStringDescending);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"x", "z", "y", "a", "b"}));
}

TEST(UiFlexGrid, CustomSortAsksCompareWithRowNumbers) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 5, 1);
  const char* texts[] = {"ccc", "a", "bb", "dddd"};
  for (long r = 1; r <= 4; ++r) g.SetTextMatrix(r, 0, texts[r - 1]);
  // The handler gets row numbers and answers through cmp: negative puts r1 first, positive r2, and
  // 0 calls them equal. It reads the grid by these numbers, so they must still name the right
  // texts while the sort is under way.
  g.Compare = [&](long r1, long r2, int& cmp) {
    auto l1 = g.TextMatrix(r1, 0).size(), l2 = g.TextMatrix(r2, 0).size();
    cmp = l1 < l2 ? 1 : l1 > l2 ? -1 : 0;  // longest first
  };
  g.SetSort(ui::flexSortCustom);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"dddd", "ccc", "bb", "a"}));

  // A handler with no consistent order must not break the grid.
  int calls = 0;
  // The answers run 0, 1, -1 and around again whatever rows are asked about, so they contradict
  // each other. A plain std::sort may do anything with such a comparison. Only the row count is
  // checked, as no order can be expected.
  g.Compare = [&](long, long, int& cmp) { cmp = (++calls % 3) - 1; };
  g.SetSort(ui::flexSortCustom);
  EXPECT_EQ(g.Rows(), 5);
}

TEST(UiFlexGrid, MergedRanges) {
  FlexGrid g(nullptr, "Flx1");
  Shape(g, 6, 3);
  const char* rows[][3] = {{"ADMIN", "1", "x"},
                           {"ADMIN", "1", "y"},
                           {"ADMIN", "2", "y"},
                           {"BOB", "2", "y"},
                           {"BOB", "2", "z"}};
  for (long r = 1; r <= 5; ++r)
    for (long c = 0; c < 3; ++c) g.SetTextMatrix(r, c, rows[r - 1][c]);
  g.SetMergeCol(0, true);
  g.SetMergeCol(1, true);

  EXPECT_EQ(g.MergedRange(2, 0), (ui::CellRange{2, 0, 2, 0}));  // merging is off
  g.SetMergeCells(ui::flexMergeFree);
  EXPECT_EQ(g.MergedRange(2, 0), (ui::CellRange{1, 0, 3, 0}));
  // Rows 3 to 5 of column 1 all hold "2", so a free merge runs on across the change from ADMIN to
  // BOB in column 0.
  EXPECT_EQ(g.MergedRange(3, 1), (ui::CellRange{3, 1, 5, 1}));
  EXPECT_EQ(g.MergedRange(2, 2), (ui::CellRange{2, 2, 2, 2}));  // column 2 may not merge

  // Restricted: column 1 merges only inside a merged block of column 0.
  g.SetMergeCells(ui::flexMergeRestrictColumns);
  // Column 0 has one block in rows 1 to 3 and another in rows 4 to 5, which cuts the run of "2"
  // between rows 3 and 4.
  EXPECT_EQ(g.MergedRange(3, 1), (ui::CellRange{3, 1, 3, 1}));
  EXPECT_EQ(g.MergedRange(4, 1), (ui::CellRange{4, 1, 5, 1}));

  g.SetMergeCells(ui::flexMergeFree);
  g.SetMergeRow(4, true);
  // Cell (4, 1) can now merge down its column or across with this cell, since both neighbours hold
  // the same text.
  g.SetTextMatrix(4, 2, "2");
  EXPECT_EQ(g.MergedRange(4, 2), (ui::CellRange{4, 1, 4, 2}));  // across comes first
}

TEST(UiFlexGrid, FormatStringSetsHeadingsAlignmentsAndRowHeadings) {
  FlexGrid g(nullptr, "MF1");
  // Before the semicolon stand the columns, with <, ^ and > for left, centre and right; behind it
  // stand the headings of column 0. The bar that opens the second part skips the corner, so "Name"
  // stays at (0, 0) and three row headings make four rows.
  g.SetFormatString("<Name|^Date|>Amount;|Row 1|Row 2|Row 3");
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(0, 0), "Name");
  EXPECT_EQ(g.TextMatrix(0, 1), "Date");
  EXPECT_EQ(g.TextMatrix(0, 2), "Amount");
  EXPECT_EQ(g.TextMatrix(3, 0), "Row 3");
  EXPECT_EQ(g.ColAlignment(0), ui::flexAlignLeftCenter);
  EXPECT_EQ(g.ColAlignment(1), ui::flexAlignCenterCenter);
  EXPECT_EQ(g.ColAlignment(2), ui::flexAlignRightCenter);
  EXPECT_LT(g.ColWidth(1), g.ColWidth(2));  // "Date" is narrower than "Amount"
}

TEST(UiFlexGrid, ClipReadsAndFillsTheSelectedBlock) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 4, 3);
  g.SetRow(1);
  g.SetCol(1);
  g.SetRowSel(2);
  g.SetColSel(2);
  // Tabs divide cells, and CR LF and a lone CR both end a row. The block is 2 x 2, so the third
  // cell of the first line and the whole third line fall away.
  g.SetClip("a\tb\tdropped\r\nc\td\rdropped");
  EXPECT_EQ(g.TextMatrix(1, 1), "a");
  EXPECT_EQ(g.TextMatrix(1, 2), "b");
  EXPECT_EQ(g.TextMatrix(2, 1), "c");
  EXPECT_EQ(g.TextMatrix(2, 2), "d");
  EXPECT_EQ(g.TextMatrix(3, 1), "");
  // Reading gives a lone CR between rows and none after the last, whatever the text that was put
  // in used.
  EXPECT_EQ(g.Clip(), "a\tb\rc\td");
  // TextArray numbers the cells row by row: row 2 times 3 columns, plus column 2, is cell 8.
  EXPECT_EQ(g.TextArray(2 * 3 + 2), "d");
}

TEST(UiFlexGrid, AddItemAndRemoveItem) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 1, 3);
  g.AddItem("1\tone");
  // The grid has three columns, so the fourth part has no cell to go to and is dropped.
  g.AddItem("3\tthree\tx\textra");
  g.AddItem("2\ttwo", 2);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(g.TextMatrix(3, 2), "x");
  // Row data belongs to the row and not to its number: once row 1 is removed, the 7 is found one
  // row higher.
  g.SetRowData(2, 7);
  g.RemoveItem(1);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ(g.RowData(1), 7);
  EXPECT_EQ(ErrorOf([&] { g.AddItem("x", 9); }), 381);
  g.RemoveItem(1);
  // One row is left below the heading by now, and RemoveItem refuses to take that last one with
  // 30015. Row 0 is fixed and raises 381.
  EXPECT_EQ(ErrorOf([&] { g.RemoveItem(1); }), 30015);
  EXPECT_EQ(ErrorOf([&] { g.RemoveItem(0); }), 381);
}

TEST(UiFlexGrid, RedrawOffHoldsBackNotificationsUntilItIsOnAgain) {
  FlexGrid g(nullptr, "MF1");
  CountingObserver seen;
  g.SetObserver(&seen);
  g.SetRedraw(false);
  g.SetRows(200);
  for (long r = 1; r < 200; ++r) {
    g.SetTextMatrix(r, 0, "x");
    g.SetRow(r);
    g.SetCellBackColor(ui::RGB(9, 9, 9));
  }
  EXPECT_EQ(seen.count, 0);
  g.SetRedraw(true);
  // All the changes held back arrive as a single notice, and the next change sends one of its own
  // again.
  EXPECT_EQ(seen.count, 1);
  g.SetTextMatrix(1, 1, "y");
  EXPECT_EQ(seen.count, 2);
}

TEST(UiFlexGrid, ScrollingAndVisibility) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 101, 2);
  // Without scroll bars none of the height set below goes to one, so a page holds exactly ten rows
  // under the header.
  g.SetScrollBars(ui::flexScrollBarNone);
  long rowHeight = g.RowHeight(1);
  g.SetHeight(static_cast<int>(60 + 11 * rowHeight));  // the header and ten rows
  int scrolls = 0;
  g.Scroll = [&] { ++scrolls; };

  EXPECT_TRUE(g.RowIsVisible(10));
  EXPECT_FALSE(g.RowIsVisible(11));
  g.SetTopRow(50);
  EXPECT_EQ(g.TopRow(), 50);
  EXPECT_FALSE(g.RowIsVisible(49));
  EXPECT_TRUE(g.RowIsVisible(59));
  EXPECT_TRUE(g.RowIsVisible(0));  // the fixed row stays
  g.SetTopRow(100);                // no further than the last page
  // Rows 1 to 100 scroll, ten to a page, so the last page starts at 100 - 10 + 1 = 91.
  EXPECT_EQ(g.TopRow(), 91);
  g.SetTopRow(0);
  // Row 0 is fixed and cannot be the top of the scrolling part, so the request ends at row 1.
  EXPECT_EQ(g.TopRow(), 1);
  // TopRow moved three times: from 1 to 50, to 91 and back to 1.
  EXPECT_EQ(scrolls, 3);

  // Moving down with the keyboard scrolls the current row into view.
  g.SetRow(10);
  // Key code 40 is the down arrow. Row 11 lies just below the page of rows 1 to 10, so the page
  // moves by one row.
  g.UserKeyDown(40, 0);
  EXPECT_EQ(g.Row(), 11);
  EXPECT_EQ(g.TopRow(), 2);
  EXPECT_TRUE(g.RowIsVisible(11));
}

TEST(UiFlexGrid, MousePressMovesTheCurrentCellBeforeMouseDownFires) {
  FlexGrid g(nullptr, "MF1");
  Shape(g, 10, 3);
  g.SetScrollBars(ui::flexScrollBarNone);
  // Column 0 reaches to 1000 and column 1 to 1500, so x = 1200 falls into column 1, 1700 into
  // column 2 and 100 into column 0.
  g.SetColWidth(0, 1000);
  g.SetColWidth(1, 500);
  long h = g.RowHeight(0);
  std::vector<std::string> log;
  // Logs the cell under the mouse beside the current cell; the two agree only if the grid moved
  // the current cell before it fired the event.
  g.MouseDown = [&](int, int, float, float) {
    log.push_back("Down " + std::to_string(g.MouseRow()) + "," + std::to_string(g.MouseCol()) +
                  " at " + std::to_string(g.Row()) + "," + std::to_string(g.Col()));
  };
  g.Click = [&] { log.push_back("Click"); };

  // Rows 0 and 1 take up 2 * h, and half a row more lands in the middle of row 2.
  float y = static_cast<float>(2 * h + h / 2);  // row 2
  g.UserMouseDown(ui::vbLeftButton, 0, 1200, y);
  g.UserMouseUp(ui::vbLeftButton, 0, 1200, y);
  EXPECT_EQ(log, (std::vector<std::string>{"Down 2,1 at 2,1", "Click"}));

  // A press on a heading selects the column (AllowBigSelection).
  g.UserMouseDown(ui::vbLeftButton, 0, 1700, static_cast<float>(h / 2));
  EXPECT_EQ(g.MouseRow(), 0);
  // The block covers the column's rows 1 to 9 without the heading, and column 2 becomes current,
  // which the check after the right click relies on.
  EXPECT_EQ(g.Selection(), (ui::CellRange{1, 2, 9, 2}));

  // The right button leaves the current cell alone.
  g.UserMouseDown(ui::vbRightButton, 0, 100, y);
  EXPECT_EQ(g.MouseCol(), 0);
  EXPECT_EQ(g.Col(), 2);

  log.clear();
  g.DblClick = [&] { log.push_back("DblClick"); };
  // Plays a whole double click on the cell: the press moves the current cell and fires MouseDown,
  // then Click and DblClick follow.
  g.UserDblClickCell(5, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Down 5,0 at 5,0", "Click", "DblClick"}));
}

}  // namespace
