// An HTML page on sheets of paper: the page laid out as the preview lays it
// out, inside margins measured from the paper's edges, and each sheet
// numbered at its foot. The layout is the paper's alone: at a fixed
// resolution with the fonts' own measures and CSS pixels of 1/96 inch, so
// that lines and page breaks fall in the same places on any screen, and the
// preview shows what the printer gets. The printer scales the sheets to its
// own resolution; QTextDocument::print would lay a copy out anew at that
// resolution, which loses the page's address (and with it the pictures it
// names) and sets the tables in further than the text.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;
class QTextDocument;

namespace qtui::detail {

// How far the text keeps from the paper's edges, where the printer can print
// that far out.
inline constexpr qreal kPaperMarginMm = 15;

class PageSheets {
 public:
  // Lays `doc` out on sheets of the paper `paper` (its margins are where the
  // printer cannot print), at kLayoutDpi pixels per inch. The document is
  // laid out for these sheets from now on: keep it for them alone.
  PageSheets(QTextDocument& doc, const QPageLayout& paper);

  int Count() const;
  // The printable area of a sheet, in pixels.
  QSizeF Size() const { return size_; }
  // The whole sheet, in pixels, and where its printable area begins on it.
  QSizeF PaperSize() const { return paper_; }
  QPointF PrintableOrigin() const { return origin_; }
  // Draws sheet `index` (from 0) with `painter` in pixels, its origin at the
  // printable area's top left.
  void Draw(QPainter& painter, int index) const;

 private:
  QTextDocument& doc_;
  QSizeF size_;
  QSizeF paper_;
  QPointF origin_;
  QMarginsF margins_;  // inside the printable area
  QFont numberFont_;
};

// The resolution pages are laid out at, in pixels per inch, for the printer
// and the preview alike, whatever the screen's: a CSS pixel is one of them.
inline constexpr qreal kLayoutDpi = 96;

// Reads the HTML file at `path` into `doc` as the preview shows it (its
// pictures found beside it); false when it cannot be read.
bool LoadHtmlPage(QTextDocument& doc, const QString& path);

// The line at the foot of sheet `index` (from 0) of `count`.
QString SheetNumber(int index, int count);

}  // namespace qtui::detail
