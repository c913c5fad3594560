// Pages on sheets of paper: each slice of a page (HtmlSlice) laid out as a
// strip as wide as a sheet's text, the strips one below the other, and cut
// into sheets in one pass from top to bottom. The layout is the paper's
// alone: at a fixed resolution with the fonts' own measures and CSS pixels
// of 1/96 inch, so that lines and page breaks fall in the same places on
// any screen, and the preview shows what the printer gets. Each sheet is
// numbered at its foot, inside margins measured from the paper's edges.
//
// The cutting rules, which hold across the strips' joins as inside them:
//  - a paragraph is cut between two of its rows, a table between two of
//    its rows (through a cell spanning rows where none of its text is); a
//    line or a row taller than a sheet is cut at the sheet's foot;
//  - a paragraph of a text's lines (a text report's: lines up to their line
//    breaks, or one marked kTextLines) is cut only between two lines: a
//    line wrapped onto several rows goes to the next sheet whole, unless it
//    alone is taller than a sheet; a paragraph of prose (one line without a
//    break) is cut between any two of its rows;
//  - a table whose rows come in groups, each ended by a row of rules (a
//    report's records), is cut only after such a row, unless a group is
//    taller than what the sheet has left;
//  - a table that would run from one sheet onto the next although it fits
//    on one starts the next sheet, and a line of its own right above it
//    (its heading) comes along where both fit on a sheet; the rows of one
//    long table read in several slices are one table to this rule;
//  - a heading (a heading level, or one line in bold: a band over a
//    section) never ends a sheet while what follows it begins the next; nor
//    does the first line of a paragraph's section (a line after an empty
//    one, as a text report heads its sections, on one row or wrapped onto
//    more) while the section goes on, inside a paragraph, across its parts
//    and across slices;
//  - the body's last paragraph, its footer ("Printed ... on ..."), stays
//    whole on one sheet, and not alone on one: what stands before it (past
//    a rule and empty lines) comes along where both fit on a sheet: all of
//    it with its heading where it begins on the sheet, else its last lines
//    or rows (a text report's last line, a grid's last record);
//  - a page break the page asks for (page-break-before/after) is kept.
// A sheet shows only what lies on it: lines and rows cut off at its top or
// foot are drawn on the sheet they belong to, not as hidden text on their
// neighbour too; a line belongs to the sheet its top lies on (lines may
// overlap a little).
//
// One table read in several slices is laid out as one: its slices after
// the first keep the widths the slice before gave its columns, widened
// where their rows need it (table_columns.h), and its rows join where the
// slices do as they join inside it (the table's border only at its top and
// bottom).
//
// Time and memory. A strip is laid out in steps of a few milliseconds (a
// dozen paragraphs or one table: a slice's table holds kSliceRows rows at
// most), and cut item by item; the cutter keeps the few items it looks back
// at, and a strip only while its items are being cut. What the cutting
// keeps of the whole page is where each sheet begins.
#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "qtui/print/report_lines.h"
#include "qtui/print/table_columns.h"

class QPainter;
class QPaintDevice;
class QTextDocument;
class QTextFrame;
class QTextTable;

namespace qtui::detail {

// How far the text keeps from the paper's edges, where the printer can print
// that far out.
inline constexpr qreal kPaperMarginMm = 15;

// The resolution pages are laid out at, in pixels per inch, for the printer
// and the preview alike, whatever the screen's: a CSS pixel is one of them.
inline constexpr qreal kLayoutDpi = 96;

// The paper's measures as the sheets take them, in pixels.
struct SheetPaper {
  explicit SheetPaper(const QPageLayout& layout);
  QPageLayout layout;
  QSizeF size;        // the printable area
  QSizeF paper;       // the whole sheet
  QPointF origin;     // where the printable area begins on the sheet
  QMarginsF margins;  // of the text, inside the printable area
  QFont numberFont;   // of the sheet's number at its foot
  qreal room = 1;     // the height of a sheet's text
  qreal TextWidth() const { return size.width() - margins.left() - margins.right(); }
};

// What a slice's document is laid out on: a device of kLayoutDpi, never
// painted on.
QPaintDevice& LayoutDevice();

// While it lasts, Qt's rich text takes the screen to be one of 96 dpi, so
// that a CSS pixel is 1/96 inch as in a browser's print, and not a pixel of
// whichever screen is there. Only on the windows' thread.
class CssPixels {
 public:
  CssPixels();
  ~CssPixels();
  CssPixels(const CssPixels&) = delete;
  CssPixels& operator=(const CssPixels&) = delete;

 private:
  bool before_;
};

// A thing of a strip's body, where it begins and ends on the strip.
struct StripItem {
  QTextBlock block;
  QTextFrame* frame = nullptr;
  qreal top = 0, bottom = 0;
  qreal marginAbove = 0, marginBelow = 0;
  bool hidden = false;  // an empty paragraph Qt tucks against a table
  bool breakBefore = false, breakAfter = false;
  bool table = false;
  bool part = false;     // a table whose rows go on in the slice before or after
  bool heading = false;  // one line of a heading level or in bold
  bool oneLine = false;  // one line with text
  bool text = false;     // a paragraph with text
  bool ruled = false;    // a table whose rows come in groups, each ended by a row of rules
  // A paragraph's lines of text, each up to its line break and laid out on
  // one or more rows: whether its first and last are empty; where its last
  // begins, and whether an empty one stands right above that in the
  // paragraph; whether it is one line; the height of its first row.
  bool firstBlank = false, lastBlank = false;
  qreal lastLine = -1;
  bool lastAfterBlank = false, single = false;
  qreal firstRow = 0;
  // Where its last lines or rows begin that may go to a sheet of their own
  // (a paragraph's last line, with the first line of its section; a
  // table's last row, or its last group); -1 when it has none.
  qreal tail = -1;
  qreal lastText = 0;  // where its last row with text begins
};

// How a slice joins its neighbours.
struct SliceJoins {
  bool continuesText = false, endsInText = false;
  bool plainStart = false;  // HtmlSlice::plainStart
  bool continuesTable = false, endsInTable = false;
  bool first = true, last = true;
};

struct HtmlSlice;
// How `slice` joins its neighbours.
SliceJoins JoinsOf(const HtmlSlice& slice);

// A slice's document laid out as a strip of the sheets' width, on the
// windows' thread.
class SliceStrip {
 public:
  // Takes `doc` (prepared with PrepareForSheets) to lay it out. Where it
  // goes on with the rows of a table, `columns` are the widths its first
  // table's columns get (WidenColumns of the slice before's EndTable).
  SliceStrip(std::unique_ptr<QTextDocument> doc, const SheetPaper& paper, SliceJoins joins,
             std::vector<qreal> columns = {});
  // Lays out `doc`, which stays its owner's.
  SliceStrip(QTextDocument& doc, const SheetPaper& paper, SliceJoins joins);
  ~SliceStrip();
  SliceStrip(const SliceStrip&) = delete;
  SliceStrip& operator=(const SliceStrip&) = delete;

  // Lays out the next thing of the body; false once all is laid out and
  // measured.
  bool Step();
  bool LaidOut() const { return laidOut_; }
  // Laid out, where the rows of its last table go on in the next slice: the
  // widths of that table's columns and how wide they may be (its needs
  // left empty), for the next slice's first table; and whether that table
  // is the one this slice went on with (its first, whose columns it was
  // given).
  const TableColumns& EndTable() const { return endTable_; }
  bool EndTableGoesOn() const { return endGoesOn_; }
  double Progress() const;

  QTextDocument& Document() const { return doc_; }
  const SliceJoins& Joins() const { return joins_; }
  std::vector<StripItem>& Items() { return items_; }
  const std::vector<StripItem>& Items() const { return items_; }
  // Where its content begins and ends on the strip.
  qreal Origin() const { return origin_; }
  qreal End() const { return end_; }
  // The margins of its first and last things; the room between two slices
  // is the larger of the two that meet there (Gap).
  qreal LeadMargin() const;
  qreal TrailMargin() const;

  // The last place in item `i` at or above `foot`, below `top`, where it may
  // be cut: between two rows of a paragraph (not inside nor right after the
  // first line of a section: a line after an empty one, `blankAbove` telling
  // whether the paragraph above ends with one), two rows of a table (after a
  // group's rule where its rows come in groups; through a cell spanning rows
  // where none of its text is). Its top when its first line or row does not
  // fit; -1 when it cannot be cut there at all.
  qreal CutIn(int i, qreal foot, qreal top, bool blankAbove = false);

  // Draws its part from `from` to `to` of the strip, with `from` at the
  // painter's origin; only lines and rows wholly within it.
  void Draw(QPainter& painter, qreal from, qreal to) const;

 private:
  void Begin(const SheetPaper& paper, const std::vector<qreal>& columns);
  void MakeItems();
  void MakeTails();

  std::unique_ptr<QTextDocument> owned_;
  QTextDocument& doc_;
  SliceJoins joins_;
  QTextFrame* root_ = nullptr;
  std::vector<std::pair<QTextFrame*, QTextBlock>> body_;  // laid out one by one
  size_t next_ = 0;
  bool laidOut_ = false;
  std::vector<StripItem> items_;
  qreal origin_ = 0, end_ = 0;
  int rowsOf_ = -1, rowFrom_ = 0;  // the table CutIn read last, and the row it reads on from
  QTextTable* fixed_ = nullptr;    // its first table, with the columns of the slice before
  std::vector<qreal> columns_;
  TableColumns endTable_;
  bool endGoesOn_ = false;
};

// Cuts strips into sheets, one item at a time, on a page from top to
// bottom: each strip is added where it begins on the page.
class SheetCutter {
 public:
  explicit SheetCutter(qreal room);

  // Adds `strip`, laid out, the page's slice `slice`, beginning at `offset`
  // on the page; it must stay until Idle.
  void Add(SliceStrip& strip, qreal offset, int slice = 0);
  // Cuts the next item; false when every item added is cut.
  bool Step();
  bool Idle() const { return next_ >= static_cast<size_t>(base_) + items_.size(); }
  // After the last strip is cut: the sheets are complete.
  void Finish();

  // Where each sheet begins on the page, and where the page ends.
  const std::vector<qreal>& Cuts() const { return cuts_; }

  qreal End() const { return end_; }
  int SheetAt(qreal y) const;

 private:
  struct Item {
    StripItem data;
    SliceStrip* strip = nullptr;
    int index = 0;    // in its strip
    qreal shift = 0;  // from the strip's places to the page's
    int slice = 0;
  };
  const Item& At(int i) const { return items_[static_cast<size_t>(i - base_)]; }
  int Before(int i) const;
  bool EndsBlank(int p) const;
  qreal MovedTop(int i, bool withFooter = false) const;
  int BeforeFooter() const;
  qreal FooterTop(qreal at) const;
  void NewSheet(qreal at);
  void CutNext();

  qreal room_;
  std::deque<Item> items_;
  int base_ = 0;  // the number of the first item kept
  size_t next_ = 0;
  int footer_ = -1;
  qreal pageTop_ = 0;
  std::vector<qreal> cuts_{0};
  qreal end_ = 0;
};

// A page that is one document, laid out on sheets at once or in steps: a
// small page, a link shown instead of a page.
class PageSheets {
 public:
  // Lays `doc` out on sheets of the paper `paper` (its margins are where the
  // printer cannot print), all at once. The document is laid out for these
  // sheets from now on: keep it for them alone.
  PageSheets(QTextDocument& doc, const QPageLayout& paper);
  ~PageSheets();
  PageSheets(const PageSheets&) = delete;
  PageSheets& operator=(const PageSheets&) = delete;

  int Count() const { return static_cast<int>(cutter_.Cuts().size()); }
  QSizeF Size() const { return paper_.size; }
  QSizeF PaperSize() const { return paper_.paper; }
  QPointF PrintableOrigin() const { return paper_.origin; }
  // Draws sheet `index` (from 0) with `painter` in pixels, its origin at the
  // printable area's top left.
  void Draw(QPainter& painter, int index) const;

  // The sheets (from 0) on which a paragraph's first and last lines, or a
  // table's top and bottom, are printed.
  std::pair<int, int> SheetsOf(const QTextBlock& block) const;
  std::pair<int, int> SheetsOf(QTextFrame* frame) const;
  // The sheet on which the point `y` of the laid-out page is printed.
  int SheetAt(qreal y) const { return cutter_.SheetAt(y); }

 private:
  SheetPaper paper_;
  std::unique_ptr<SliceStrip> strip_;
  SheetCutter cutter_;
};

// The room between a slice and the one before it, whose last thing's margin
// below is `trailMargin`: none inside a paragraph or a table.
qreal Gap(qreal trailMargin, const SliceStrip& next);

// Draws the sheet from `top` to `bottom` of a page with `painter` in pixels,
// its origin at the printable area's top left: of each strip (with where it
// begins on the page) its part within the sheet, and the sheet's number.
struct PlacedStrip {
  const SliceStrip* strip;
  qreal offset;
};
void DrawSheet(QPainter& painter, const SheetPaper& paper, qreal top, qreal bottom,
               const std::vector<PlacedStrip>& strips, int index, int count);

// Reads the HTML file at `path` into `doc` as one document, as the preview
// shows it (its pictures found beside it), with its tags put in order, its
// addresses and codes kept whole and long paragraphs in parts; nothing is
// laid out yet. False when the file cannot be read. For pages that fit in
// memory whole; a page of any size is read in slices (PageJob).
bool LoadHtmlPage(QTextDocument& doc, const QString& path);

// Reads a slice's page into a document for the sheets of `paper`, on any
// thread: its joins to its neighbours made seamless, long paragraphs in
// parts, its pictures fitted to the sheet's text, a text report's lines
// kept whole at the size `reportScale` gives (KeepReportLinesWhole: with
// the page's lines, every slice of a page gets the same size). `baseUrl`
// is where its pictures are found. With `tables`, what the rows of its
// first table need of its columns where they go on from the slice before,
// and of its last where they go on in the next (MeasureColumns).
struct SliceTables {
  ColumnNeeds first, last;
};
std::unique_ptr<QTextDocument> SliceDocument(const QString& html, const SliceJoins& joins,
                                             const QUrl& baseUrl, const QPageLayout& paper,
                                             ReportScale& reportScale,
                                             SliceTables* tables = nullptr);
// SliceDocument in its two parts: all but the size of its report lines,
// which the slices of a page may take each on a thread of its own; then
// that size, which each slice takes from the one before (`reportScale`),
// so the slices of a page in their order.
std::unique_ptr<QTextDocument> ReadSliceDocument(const QString& html, const SliceJoins& joins,
                                                 const QUrl& baseUrl, const QPageLayout& paper,
                                                 SliceTables* tables = nullptr);
void SizeSliceReportLines(QTextDocument& doc, const QPageLayout& paper, ReportScale& reportScale);

// What laying a page out on sheets of `paper` changes in it before it is
// laid out: its pictures fitted to the sheet's text, a text report's lines
// kept whole. Safe outside the thread that shows windows.
void PrepareForSheets(QTextDocument& doc, const QPageLayout& paper);

// The line at the foot of sheet `index` (from 0) of `count`; of a count not
// known yet (0), the sheet's number alone.
QString SheetNumber(int index, int count);

}  // namespace qtui::detail
