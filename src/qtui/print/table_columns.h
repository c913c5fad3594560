// The columns of a table read in several slices (page_sheets.h). Its first
// slice is laid out by Qt's rich text as any table; each later slice keeps
// the widths the slice before gave its columns, so that its rows join them,
// but where its rows need more:
//  - a column is at least as wide as the widest word its cells hold (a
//    piece of text no line may break inside: a code, a number), so that no
//    word is cut inside, unless the words side by side are wider than the
//    sheet's text;
//  - a column whose lines wrap in these rows gets the room the table has
//    left (up to the sheet's text, or the width the page gives the table)
//    and what other columns hold past their own widest lines so far.
// What the rows need is measured from their text and fonts, on the thread
// that reads the slice, without laying them out; what the table carries
// from slice to slice is a few numbers a column.
#pragma once

#include <QtGlobal>
#include <vector>

class QPaintDevice;
class QTextTable;

namespace qtui::detail {

// What rows of a table need of its columns: for each column, its widest
// word and its widest line (its cells' lines as wide as they run without a
// break), with the cells' padding; 0 where no cell of its own (of one
// column) stands in those rows.
struct ColumnNeeds {
  std::vector<qreal> words, lines;
  void Merge(const ColumnNeeds& more);
};

// The needs of the rows of `table`, in the fonts of `device`.
ColumnNeeds MeasureColumns(QTextTable* table, QPaintDevice* device);

// A table read in several slices, as the slices so far laid out its
// columns, and what its rows so far needed of them.
struct TableColumns {
  std::vector<qreal> widths;
  ColumnNeeds needs;
  qreal most = 0;    // what its columns take together: the width the page gives it, else widest
  qreal widest = 0;  // as wide as the sheet's text lets its columns be
};

// The widths of the columns of `table`'s next slice, whose rows need `next`
// (the rules above).
std::vector<qreal> WidenColumns(const TableColumns& table, const ColumnNeeds& next);

}  // namespace qtui::detail
