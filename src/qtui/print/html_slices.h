// A page file read as slices, each a small page of its own, with its tags
// put in order before Qt's rich text reads it.
//
// Reading in slices. A page of any size is read a piece at a time: the file
// in chunks (page_text.h), decoded in the character set its head names, and
// written out again as slices of about kSliceChars characters (or
// kSliceRows rows of a table). A slice ends only where the page can go on
// in the next one as if nothing had happened there:
//  - before a paragraph, a table or another block begins, or after one
//    ends, or after a line break (<br>) of a long paragraph, where no list,
//    table or other element that cannot be opened twice stands open;
//  - before a row of a table on its own (not in another table's cell), in
//    parts of kSliceRows rows, so that a table of fewer rows stays in one
//    slice (unless its rows hold more than kTableSliceChars); no cell of the
//    rows above spanning into that row, or after 2 * kSliceRows rows inside
//    a cell spanning more: the next part's first row then gets a cell that
//    stands for it (its start tag, spanning the rows left, and what it
//    holds where that is at most kMaxSpanLabel characters: its label shows
//    again where its rows go on), so that the cells beside it keep their
//    columns.
// Each slice is a whole page: the page's style sheets, then the elements
// that stand open where it begins opened again with their own start tags,
// its part of the body, and every element closed at its end. The slice
// says whether it begins or ends inside a paragraph or a table, so that the
// sheets join it to its neighbours without a gap (PageSheets). Where no such
// place comes (one paragraph of megabytes without a break, a cell holding
// a long table), the slice grows until one does. Nor does a slice end
// where nothing that shows comes after it (the page's last end tags,
// blanks, comments): it is then the page's last, so that no slice of
// nothing makes a sheet of its own.
//
// Each slice knows where it begins (SliceStart): the chunk of the file and
// the place in it, and what the reading held open there. A slice is read
// again from there alone, as it was read the first time; so a sheet is
// drawn again from its slice rather than kept.
//
// Tags put in order. Pages written for browsers often close their tags out
// of order ("<td><span><font>x</td></font></span>") or not at all (a <font>
// per cell, never closed). A browser's parser mends such markup as it goes;
// Qt's does not: it reopens the elements a misplaced end tag names inside
// the cell that was closed, so each later cell and row nests inside the one
// before, and the layout of those nested frames grows exponentially with
// the page. The slices are written as a browser's parser reads the page:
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
//  - tables nest no deeper than kMaxHtmlTables: a table nested deeper is
//    written as its text, its cells apart by a space and its rows by a line
//    break. Qt lays each nested table's content out about twice per level,
//    so a page of tables nested twenty deep would take minutes.
// What a table may ask of the layout is bounded as browsers bound it: a
// cell spans at most kMaxColSpan columns and kMaxRowSpan rows, and never
// past the last row of its table (or of the table's part in the slice) nor
// past the cells of its widest row; a row holds at most kMaxRowCells
// columns, a cell past them begins a new row. A word longer than
// kLongestWord characters may break after each kLongestWord of them.
// The width a table or cell gets from the page's style sheets is written as
// its width attribute (CssWidths), which Qt takes.
//
// Text, comments, attributes and the contents of style, script and title
// pass through as written. Every character is read once (a tag, comment or
// text element longer than what was read is read on, not read again), and
// each tag looks at most kMaxHtmlDepth open elements; so the reading takes
// time in proportion to the page, and memory in proportion to a slice.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

namespace qtui::detail {

inline constexpr int kMaxHtmlDepth = 96;
inline constexpr int kMaxHtmlTables = 4;
inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;
inline constexpr int kMaxRowCells = 1000;
inline constexpr int kSliceChars = 96 * 1024;
inline constexpr int kSliceRows = 200;
inline constexpr int kTableSliceChars = 4 * kSliceChars;
inline constexpr int kLongestWord = 1000;
inline constexpr int kMaxSpanLabel = 2000;

// Where a slice begins in its page file, and what the reading held there.
struct SliceStart;

struct HtmlSlice {
  int index = 0;
  QString html;
  bool last = false;
  // It begins inside a paragraph the slice before ends, or ends inside one
  // that the next begins: the lines of one paragraph.
  bool continuesText = false, endsInText = false;
  // It continues a paragraph that follows another block in the element it
  // stands in, which Qt gives no margins of its own (that element's first
  // paragraph has its margins, as the reopened element gives them again).
  bool plainStart = false;
  // It begins with the rows of a table the slice before ends with, or ends
  // with rows the next slice's first table goes on with.
  bool continuesTable = false, endsInTable = false;
  std::shared_ptr<const SliceStart> start;
};

class ChunkReader;

class HtmlSlicer {
 public:
  // Reads the page file at `path` from its start.
  explicit HtmlSlicer(const QString& path);
  // Reads it from the start of a slice read before.
  HtmlSlicer(const QString& path, std::shared_ptr<const SliceStart> at);
  // Reads `html` as a page, in slices as a file, or as one slice.
  static std::unique_ptr<HtmlSlicer> OfText(const QString& html, bool sliced = true);
  ~HtmlSlicer();
  HtmlSlicer(const HtmlSlicer&) = delete;
  HtmlSlicer& operator=(const HtmlSlicer&) = delete;

  // False when the file cannot be read.
  bool Ok() const;
  // The next slice; false once the last was given, or once `stop` (of
  // StopWhen) is set, which it looks at after each tag and run of text.
  bool Next(HtmlSlice& slice);
  void StopWhen(const std::atomic<bool>& stop);
  // How much of the file is read, and its size, in bytes.
  qint64 BytesRead() const;
  qint64 Size() const;

 private:
  HtmlSlicer();
  struct Reading;
  std::unique_ptr<Reading> r_;
};

// The whole of `html` balanced as one slice.
QString BalancedHtml(const QString& html);

// The text of an HTML file, in the character set its meta tag names; UTF-8
// when it names none.
QString DecodeHtml(const QByteArray& bytes);

}  // namespace qtui::detail
