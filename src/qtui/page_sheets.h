// An HTML page on sheets of paper: the page laid out as the preview lays it
// out, inside margins measured from the paper's edges, and each sheet
// numbered at its foot. The layout is the paper's alone: at a fixed
// resolution with the fonts' own measures and CSS pixels of 1/96 inch, so
// that lines and page breaks fall in the same places on any screen, and the
// preview shows what the printer gets. The printer scales the sheets to its
// own resolution; QTextDocument::print would lay a copy out anew at that
// resolution, which loses the page's address (and with it the pictures it
// names) and sets the tables in further than the text.
//
// The page is laid out once, as one long strip as wide as a sheet's text,
// and then cut into sheets, in one pass from top to bottom:
//  - a paragraph is cut between two of its lines, a table between two of
//    its rows; a line or a row taller than a sheet is cut at the sheet's
//    foot;
//  - a table that would run from one sheet onto the next although it fits
//    on one starts the next sheet, and a line of its own right above it
//    (its heading) comes along where both fit on a sheet;
//  - a heading (a heading level, or one line in bold: a band over a
//    section) never ends a sheet while what follows it begins the next;
//  - the body's last paragraph, its footer ("Printed ... on ..."), stays
//    whole on one sheet, and not alone on one: what stands before it (with
//    its heading) comes along where both fit on a sheet;
//  - a page break the page asks for (page-break-before/after) is kept.
// Laying out and cutting take time in proportion to the page, and go in
// steps (Step) that each take a few milliseconds, so that the window that
// waits for them can show how far they are and stop them.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextBlock>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QTextDocument;
class QTextFrame;

namespace qtui::detail {

// How far the text keeps from the paper's edges, where the printer can print
// that far out.
inline constexpr qreal kPaperMarginMm = 15;

class PageSheets {
 public:
  // Lays `doc` out on sheets of the paper `paper` (its margins are where the
  // printer cannot print), at kLayoutDpi pixels per inch, all at once. The
  // document is laid out for these sheets from now on: keep it for them
  // alone.
  PageSheets(QTextDocument& doc, const QPageLayout& paper);
  // The same, in steps: the sheets are ready once Step has answered false.
  struct InSteps {};
  PageSheets(QTextDocument& doc, const QPageLayout& paper, InSteps);
  ~PageSheets();
  PageSheets(const PageSheets&) = delete;
  PageSheets& operator=(const PageSheets&) = delete;

  // Takes the next step of the layout and the cutting; false once the
  // sheets are ready.
  bool Step();
  bool Ready() const;
  // How far the steps are, from 0 to 1.
  double Progress() const;

  // The sheets, once ready.
  int Count() const;
  // The printable area of a sheet, in pixels.
  QSizeF Size() const { return size_; }
  // The whole sheet, in pixels, and where its printable area begins on it.
  QSizeF PaperSize() const { return paper_; }
  QPointF PrintableOrigin() const { return origin_; }
  // Draws sheet `index` (from 0) with `painter` in pixels, its origin at the
  // printable area's top left.
  void Draw(QPainter& painter, int index) const;

  // The sheets (from 0) on which a paragraph's first and last lines, or a
  // table's top and bottom, are printed.
  std::pair<int, int> SheetsOf(const QTextBlock& block) const;
  std::pair<int, int> SheetsOf(QTextFrame* frame) const;
  // The sheet on which the point `y` of the laid-out page is printed.
  int SheetAt(qreal y) const;

 private:
  struct Cutter;

  QTextDocument& doc_;
  QSizeF size_;
  QSizeF paper_;
  QPointF origin_;
  QMarginsF margins_;  // inside the printable area
  QFont numberFont_;
  std::unique_ptr<Cutter> cutter_;
  std::vector<qreal> cuts_;  // where each sheet begins on the strip
  qreal end_ = 0;            // where the strip ends
};

// The resolution pages are laid out at, in pixels per inch, for the printer
// and the preview alike, whatever the screen's: a CSS pixel is one of them.
inline constexpr qreal kLayoutDpi = 96;

// Reads the HTML file at `path` into `doc` as the preview shows it (its
// pictures found beside it), with its tags put in order, its addresses and
// codes kept whole and long paragraphs in parts; nothing is laid out yet.
// False when the file cannot be read. Safe to call outside the thread that
// shows windows, on a document made there.
bool LoadHtmlPage(QTextDocument& doc, const QString& path);

// What laying a page out on sheets of `paper` changes in it before it is
// laid out: its pictures fitted to the sheet's text, a text report's lines
// kept whole (KeepReportLinesWhole). PageSheets does it where it was not
// done before; like LoadHtmlPage, safe outside the thread that shows
// windows, which spares that thread the measuring of a long report.
void PrepareForSheets(QTextDocument& doc, const QPageLayout& paper);

// The line at the foot of sheet `index` (from 0) of `count`.
QString SheetNumber(int index, int count);

}  // namespace qtui::detail
