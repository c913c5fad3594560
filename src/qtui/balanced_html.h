// Pages with their tags put in order before Qt's rich text reads them.
//
// Pages written for browsers often close their tags out of order
// ("<td><span><font>x</td></font></span>") or not at all (a <font> per
// cell, never closed). A browser's parser mends such markup as it goes;
// Qt's does not: it reopens the elements a misplaced end tag names inside
// the cell that was closed, so each later cell and row nests inside the one
// before, and the layout of those nested frames grows exponentially with the
// page. This pass reads the page as a browser's parser would and writes it
// out again with every element closed in its place, so that Qt gets a tree
// as deep as the page means it and lays it out in time in proportion to its
// size, whatever the markup:
//
//  - an end tag closes the elements opened after its own, innermost first;
//    an end tag with no open element of its name inside the current table
//    cell (or table, or page) is dropped;
//  - a cell closes the cell before it in its row, a row the row before it
//    in its table; a cell or row written straight into a table gets its row;
//  - a paragraph closes the paragraph it would nest in, a list item the one
//    before it in its list, a heading a heading it stands in;
//  - what is still open at the end is closed there;
//  - elements nest no deeper than kMaxHtmlDepth: a deeper one closes the
//    innermost open element first, as browsers cap their trees;
//  - a long table that is not in another table's cell is written as
//    consecutive tables of kHtmlTableRows rows where that shows the same
//    (no border, no cell spacing, widths of its own, see LongTable): Qt lays
//    each table out at once, so that the parts let the sheets be laid out
//    a part at a time. The parts are marked with a dotted border style,
//    which a table without a border never shows;
//  - tables nest no deeper than kMaxHtmlTables: a table nested deeper is
//    written as its text, its cells apart by a space and its rows by a line
//    break. Qt lays each nested table's content out about twice per level,
//    so a page of tables nested twenty deep would take minutes.
//
// Text, comments, attributes and the contents of style, script and title
// pass through as written. The pass reads every character once, and looks
// at most kMaxHtmlDepth open elements per tag.
#pragma once

#include <QString>

namespace qtui::detail {

inline constexpr int kMaxHtmlDepth = 96;
inline constexpr int kMaxHtmlTables = 4;
inline constexpr int kHtmlTableRows = 200;

QString BalancedHtml(const QString& html);

}  // namespace qtui::detail
