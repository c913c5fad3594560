#include "qtui/print/page_sheets.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <numeric>
#include <utility>

#include "qtui/print/html_slices.h"
#include "qtui/print/report_lines.h"
#include "qtui/print/rich_html.h"

namespace qtui::detail {

namespace {

constexpr qreal kEpsilon = 0.5;

// Whether a block is a heading: one line of a heading level, or of bold
// text only (a band or caption over what follows).
bool IsHeadingBlock(const QTextBlock& block) {
  if (!block.layout() || block.layout()->lineCount() != 1 || block.text().trimmed().isEmpty())
    return false;
  if (block.blockFormat().headingLevel() > 0) return true;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.isValid() && !f.text().trimmed().isEmpty() && f.charFormat().fontWeight() < QFont::Bold)
      return false;
  }
  return true;
}

bool IsOneLine(const QTextBlock& block) {
  return block.layout() && block.layout()->lineCount() == 1 && !block.text().trimmed().isEmpty();
}

// The rows of a laid-out paragraph, and the lines of its text they show: a
// line up to its line break, laid out on one row or, where it wraps, more.
class Rows {
 public:
  explicit Rows(const QTextBlock& block) : layout_(block.layout()), text_(block.text()) {}
  int Count() const { return layout_ ? layout_->lineCount() : 0; }
  // Where row `row` begins in the document.
  qreal Top(int row) const { return layout_->position().y() + layout_->lineAt(row).y(); }
  // Whether it shows nothing but blanks.
  bool Blank(int row) const {
    if (row < 0 || row >= Count()) return true;
    const QTextLine l = layout_->lineAt(row);
    for (int i = l.textStart(); i < l.textStart() + l.textLength() && i < text_.size(); ++i) {
      const QChar c = text_[i];
      if (!c.isSpace() && c != QChar::LineSeparator && c != QChar(0x2060)) return false;
    }
    return true;
  }
  // Whether it ends a line: with a line break, or as the paragraph's last.
  bool EndsLine(int row) const {
    if (row >= Count() - 1) return true;
    const QTextLine l = layout_->lineAt(row);
    const int end = l.textStart() + l.textLength();
    return end > 0 && end <= text_.size() && text_[end - 1] == QChar::LineSeparator;
  }
  // The first and last rows of the line row `row` shows.
  int LineStart(int row) const {
    while (row > 0 && !EndsLine(row - 1)) --row;
    return row;
  }
  int LineEnd(int row) const {
    while (!EndsLine(row)) ++row;
    return row;
  }
  // Whether the line of rows `first` on heads a section: it follows an
  // empty line (the paragraph above ends with one, where it is the first),
  // and shows text.
  bool HeadsSection(int first, bool blankAbove) const {
    return !Blank(first) && (first > 0 ? Blank(first - 1) : blankAbove);
  }

 private:
  const QTextLayout* layout_;
  QString text_;
};

// Whether a paragraph's lines are a text's lines, whose rows the sheets keep
// together: it holds a line break before its end, or is marked so (one line
// of a text report, a part of a long paragraph). A paragraph of prose, one
// line without a break, is cut between any two of its rows.
bool KeepsLinesWhole(const QTextBlock& block) {
  if (block.blockFormat().boolProperty(kTextLines)) return true;
  const QString text = block.text();
  const qsizetype lineBreak = text.indexOf(QChar::LineSeparator);
  return lineBreak >= 0 && lineBreak + 1 < text.size();
}

// Whether a paragraph's lines show all that it shows: no background, no
// border, no picture, which Qt's document layout draws around or beside
// the lines.
bool LinesAlone(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  if (f.hasProperty(QTextFormat::BackgroundBrush) ||
      f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || block.textList())
    return false;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.isValid() && fragment.charFormat().isImageFormat()) return false;
  }
  return block.layout() != nullptr;
}

// Whether the rows of a table come in groups each ended by a row of rules
// (<hr> in each cell, nothing else): a report's records.
bool IsRuleRow(const QTextTable* table, int row) {
  bool any = false;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    if (cell.row() != row) continue;
    const QTextBlock first = table->document()->findBlock(cell.firstPosition());
    const QTextBlock last = table->document()->findBlock(cell.lastPosition());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
      if (!b.text().trimmed().isEmpty()) return false;
      any = any || b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
      if (b == last) break;
    }
  }
  return any;
}

bool HasRuleRows(const QTextTable* table) {
  for (int r = 0; r + 1 < table->rows(); ++r)
    if (IsRuleRow(table, r)) return true;
  return false;
}

// The widths of a laid-out table's columns as its format would fix them
// (a column's cells with their padding); empty where a column has no cell
// of its own, or the table is no table.
std::vector<qreal> ColumnWidths(QTextTable* table) {
  if (!table) return {};
  QTextDocument* doc = table->document();
  QAbstractTextDocumentLayout& layout = *doc->documentLayout();
  const QTextTableFormat format = table->format();
  std::vector<qreal> widths(static_cast<size_t>(table->columns()), -1);
  int left = table->columns();
  for (int r = 0; r < table->rows() && left > 0; ++r) {
    for (int c = 0; c < table->columns(); ++c) {
      if (widths[static_cast<size_t>(c)] >= 0) continue;
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.column() != c || cell.columnSpan() != 1) continue;
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      const qreal padding = format.cellPadding();
      const qreal l = f.hasProperty(QTextFormat::TableCellLeftPadding) ? f.leftPadding() : padding;
      const qreal rp =
          f.hasProperty(QTextFormat::TableCellRightPadding) ? f.rightPadding() : padding;
      // With collapsed borders, each cell holds half of the rule on each side.
      const qreal rules = format.borderCollapse() ? format.border() : 0;
      widths[static_cast<size_t>(c)] =
          layout.blockBoundingRect(doc->findBlock(cell.firstPosition())).width() + l + rp + rules;
      --left;
    }
  }
  if (left > 0) return {};
  return widths;
}

// Where row `row` of a laid-out table begins with the rule above it (`top`),
// or ends with the rule and room below it; -1 where no cell begins in it.
qreal RowEdge(QTextTable* table, int row, bool top) {
  QTextDocument* doc = table->document();
  QAbstractTextDocumentLayout& layout = *doc->documentLayout();
  const QTextTableFormat format = table->format();
  const qreal rule = format.borderCollapse() ? 0 : format.border();
  qreal edge = -1;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    if (cell.row() != row || cell.column() != c) continue;
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const qreal padding = format.cellPadding();
    if (top) {
      const qreal above =
          f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : padding;
      const qreal y =
          layout.blockBoundingRect(doc->findBlock(cell.firstPosition())).top() - above - rule;
      edge = edge < 0 ? y : std::min(edge, y);
    } else {
      const qreal below =
          f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding;
      edge = std::max(edge, layout.blockBoundingRect(doc->findBlock(cell.lastPosition())).bottom() +
                                below + rule + format.cellSpacing());
    }
  }
  return edge;
}

}  // namespace

QPaintDevice& LayoutDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

CssPixels::CssPixels() : before_(QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
}

CssPixels::~CssPixels() {
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi, before_);
}

SheetPaper::SheetPaper(const QPageLayout& paper) : layout(paper) {
  const qreal pixelsPerPoint = kLayoutDpi / 72;
  size = paper.paintRect(QPageLayout::Point).size() * pixelsPerPoint;
  this->paper = paper.fullRect(QPageLayout::Point).size() * pixelsPerPoint;
  origin = paper.paintRect(QPageLayout::Point).topLeft() * pixelsPerPoint;
  const QMarginsF unprintable = paper.margins(QPageLayout::Point) * pixelsPerPoint;
  const qreal wanted = kPaperMarginMm / 25.4 * kLayoutDpi;
  margins = QMarginsF(std::max<qreal>(0, wanted - unprintable.left()),
                      std::max<qreal>(0, wanted - unprintable.top()),
                      std::max<qreal>(0, wanted - unprintable.right()),
                      std::max<qreal>(0, wanted - unprintable.bottom()));
  numberFont = QFont();
  if (numberFont.pointSizeF() > 0)
    numberFont.setPixelSize(qRound(numberFont.pointSizeF() * pixelsPerPoint));
  // The sheet's number needs its line below the text, inside what the
  // printer prints, with a little room above and below it.
  const qreal numberRoom =
      QFontMetricsF(numberFont, &LayoutDevice()).height() + 10 * pixelsPerPoint;
  margins.setBottom(std::max(margins.bottom(), numberRoom));
  room = std::max<qreal>(1, size.height() - margins.top() - margins.bottom());
}

SliceJoins JoinsOf(const HtmlSlice& slice) {
  SliceJoins joins;
  joins.continuesText = slice.continuesText;
  joins.endsInText = slice.endsInText;
  joins.plainStart = slice.plainStart;
  joins.continuesTable = slice.continuesTable;
  joins.endsInTable = slice.endsInTable;
  joins.first = slice.index == 0;
  joins.last = slice.last;
  return joins;
}

// ---- a strip ----

SliceStrip::SliceStrip(std::unique_ptr<QTextDocument> doc, const SheetPaper& paper,
                       SliceJoins joins, std::vector<qreal> columns)
    : owned_(std::move(doc)), doc_(*owned_), joins_(joins) {
  Begin(paper, columns);
}

SliceStrip::SliceStrip(QTextDocument& doc, const SheetPaper& paper, SliceJoins joins)
    : doc_(doc), joins_(joins) {
  Begin(paper, {});
}

SliceStrip::~SliceStrip() = default;

void SliceStrip::Begin(const SheetPaper& paper, const std::vector<qreal>& columns) {
  const CssPixels css;
  // Nothing is laid out until the strip's width is set below: each change
  // to a laid-out document lays it out anew.
  doc_.setPageSize(QSizeF(0, 0));
  // Before anything is laid out for the sheets: the layout keeps the device
  // it had at its last full layout.
  doc_.documentLayout()->setPaintDevice(&LayoutDevice());
  // The fonts' own measures, not those hinted for a screen's pixels.
  doc_.setUseDesignMetrics(true);
  // As wide as a sheet, its text inside the side margins; the margins above
  // and below are each sheet's.
  QTextFrameFormat root = doc_.rootFrame()->frameFormat();
  root.setLeftMargin(paper.margins.left());
  root.setRightMargin(paper.margins.right());
  root.setTopMargin(0);
  root.setBottomMargin(0);
  doc_.rootFrame()->setFrameFormat(root);
  PrepareForSheets(doc_, paper.layout);
  if (joins_.continuesTable && !columns.empty()) {
    for (auto it = doc_.rootFrame()->begin(); !it.atEnd() && !fixed_; ++it)
      fixed_ = qobject_cast<QTextTable*>(it.currentFrame());
    if (fixed_ && fixed_->columns() == static_cast<int>(columns.size())) {
      QTextTableFormat f = fixed_->format();
      QList<QTextLength> widths;
      for (qreal w : columns) widths << QTextLength(QTextLength::FixedLength, w);
      f.setColumnWidthConstraints(widths);
      fixed_->setFormat(f);
      columns_ = columns;
    } else {
      fixed_ = nullptr;
    }
  }
  // A height of -1: one strip, never broken into pages by the layout.
  doc_.setPageSize(QSizeF(paper.size.width(), -1));
  root_ = doc_.rootFrame();
  for (auto it = root_->begin(); !it.atEnd(); ++it)
    body_.emplace_back(it.currentFrame(), it.currentFrame() ? QTextBlock() : it.currentBlock());
}

bool SliceStrip::Step() {
  if (laidOut_) return false;
  const CssPixels css;
  QAbstractTextDocumentLayout& layout = *doc_.documentLayout();
  if (next_ < body_.size()) {
    const auto& [frame, block] = body_[next_++];
    if (frame) {
      const QTextBlock after = doc_.findBlock(frame->lastPosition() + 1);
      if (after.isValid()) layout.blockBoundingRect(after);
    } else if (block.isValid()) {
      layout.blockBoundingRect(block);
    }
    return true;
  }
  MakeItems();
  body_.clear();
  body_.shrink_to_fit();
  laidOut_ = true;
  return false;
}

double SliceStrip::Progress() const {
  if (laidOut_) return 1;
  return body_.empty() ? 0 : static_cast<double>(next_) / static_cast<double>(body_.size());
}

void SliceStrip::MakeItems() {
  QAbstractTextDocumentLayout& layout = *doc_.documentLayout();
  for (const auto& [frame, block] : body_) {
    StripItem item;
    if (frame) {
      item.frame = frame;
      const QTextFrameFormat f = frame->frameFormat();
      const auto policy = f.pageBreakPolicy();
      item.breakBefore = policy & QTextFormat::PageBreak_AlwaysBefore;
      item.breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
      item.marginAbove = f.topMargin();
      item.marginBelow = f.bottomMargin();
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        item.table = true;
        item.ruled = HasRuleRows(table);
      }
    } else if (block.isValid()) {
      item.block = block;
      const QRectF r = layout.blockBoundingRect(block);
      item.top = r.top();
      item.bottom = r.bottom();
      const QTextBlockFormat f = block.blockFormat();
      const auto policy = f.pageBreakPolicy();
      item.breakBefore = policy & QTextFormat::PageBreak_AlwaysBefore;
      item.breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
      item.marginAbove = f.topMargin();
      item.marginBelow = f.bottomMargin();
      item.heading = IsHeadingBlock(block);
      item.oneLine = IsOneLine(block);
      item.text = !block.text().trimmed().isEmpty();
      const Rows rows(block);
      const int n = rows.Count();
      item.firstBlank = rows.Blank(0);
      item.lastBlank = rows.Blank(n - 1);
      if (n > 0) {
        const int last = rows.LineStart(n - 1);
        item.lastLine = rows.Top(last);
        item.lastAfterBlank = last > 0 && rows.Blank(last - 1);
        item.single = last == 0;
        item.firstRow = block.layout()->lineAt(0).height();
      }
    } else {
      continue;
    }
    items_.push_back(item);
  }
  // Qt tucks an empty paragraph right before or after a table against it;
  // a table ends where the paragraph after it begins (or, for such a
  // tucked one, where it ends). Its frame's bounding rectangle is moved
  // down by its first cell's padding, but has the table's height.
  for (size_t i = 0; i < items_.size(); ++i) {
    StripItem& item = items_[i];
    const bool afterTable = i > 0 && items_[i - 1].frame;
    const bool beforeTable = i + 1 < items_.size() && items_[i + 1].frame;
    if (item.frame || item.block.length() > 1 || !(afterTable || beforeTable)) continue;
    item.hidden = true;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    StripItem& item = items_[i];
    if (!item.frame) continue;
    const QRectF box = layout.frameBoundingRect(item.frame);
    if (!item.table || i + 1 >= items_.size() || items_[i + 1].frame) {
      item.top = box.top();
      item.bottom = box.bottom();
      continue;
    }
    const StripItem& after = items_[i + 1];
    qreal bottom = after.top;
    if (after.hidden) {
      const bool beforeTable = i + 2 < items_.size() && items_[i + 2].frame;
      bottom = beforeTable ? after.top - after.block.blockFormat().topMargin() : after.bottom;
    } else if (after.block.text().startsWith(QChar::LineSeparator) && after.block.layout() &&
               after.block.layout()->lineCount() > 0) {
      bottom = after.top + after.block.layout()->lineAt(0).height();
    }
    item.bottom = bottom;
    item.top = bottom - box.height();
  }
  // The rows of a table read in several slices: the first table of a slice
  // that goes on from the one before, the last of one that goes on in the
  // next.
  int firstTable = -1, lastTable = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].table) continue;
    if (firstTable < 0) firstTable = static_cast<int>(i);
    lastTable = static_cast<int>(i);
  }
  if (joins_.continuesTable && firstTable >= 0) items_[firstTable].part = true;
  if (joins_.endsInTable && lastTable >= 0) items_[lastTable].part = true;
  // Where the slices of a table join, its rows join as they do inside it:
  // the table's border and the room inside it, above its first row and
  // below its last, are drawn at its top and bottom only.
  int firstShown = -1, lastShown = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].hidden) continue;
    if (firstShown < 0) firstShown = static_cast<int>(i);
    lastShown = static_cast<int>(i);
  }
  if (joins_.continuesTable && firstShown >= 0 && firstShown == firstTable) {
    auto* table = qobject_cast<QTextTable*>(items_[firstTable].frame);
    if (const qreal top = RowEdge(table, 0, true); top >= 0) items_[firstTable].top = top;
  }
  if (joins_.endsInTable && lastShown >= 0 && lastShown == lastTable) {
    auto* table = qobject_cast<QTextTable*>(items_[lastTable].frame);
    if (const qreal bottom = RowEdge(table, table->rows() - 1, false); bottom >= 0)
      items_[lastTable].bottom = bottom;
  }
  MakeTails();
  if (joins_.endsInTable && lastTable >= 0) {
    auto* table = qobject_cast<QTextTable*>(items_[lastTable].frame);
    endGoesOn_ = table && table == fixed_;
    endTable_.widths = endGoesOn_ ? columns_ : ColumnWidths(table);
    if (!endTable_.widths.empty()) {
      // What the table takes beside its columns (its borders, the room
      // between its cells), and so how wide they may be together.
      const qreal columns =
          std::accumulate(endTable_.widths.begin(), endTable_.widths.end(), qreal(0));
      const qreal frame = layout.frameBoundingRect(table).width() - columns;
      const QTextFrameFormat root = doc_.rootFrame()->frameFormat();
      endTable_.widest = doc_.pageSize().width() - root.leftMargin() - root.rightMargin() - frame;
      endTable_.most = table->format().width().type() == QTextLength::VariableLength
                           ? endTable_.widest
                           : columns;
    }
  }
  origin_ = 0;
  end_ = 0;
  bool any = false;
  for (const StripItem& item : items_) {
    if (item.hidden) continue;
    if (!any && !joins_.first) origin_ = item.top;
    any = true;
    end_ = std::max(end_, item.bottom);
  }
  if (!any) end_ = origin_;
}

// Where the last lines or rows of each paragraph and of the last table
// begin that may go to a sheet of their own, with what the cutting rules
// keep with them: what goes with a footer that moves to a new sheet.
void SliceStrip::MakeTails() {
  int lastTable = -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].frame) lastTable = static_cast<int>(i);
  bool blankAbove = false;  // the paragraph above ends with an empty line
  for (size_t i = 0; i < items_.size(); ++i) {
    StripItem& item = items_[i];
    if (item.hidden) continue;
    const bool above = std::exchange(blankAbove, !item.frame && item.lastBlank);
    if (item.bottom <= item.top) continue;
    qreal foot = -1;
    if (!item.frame && item.text) {
      // Right below the top of its last line with text.
      const Rows rows(item.block);
      int last = rows.Count() - 1;
      while (last > 0 && rows.Blank(last)) --last;
      foot = rows.Top(rows.LineStart(last)) + 2 * kEpsilon;
      item.lastText = rows.Top(last);
    } else if (item.table && static_cast<int>(i) == lastTable) {
      foot = item.bottom - 2 * kEpsilon;
    } else {
      continue;
    }
    const qreal cut = CutIn(static_cast<int>(i), foot, item.top, above);
    if (cut > item.top + kEpsilon) item.tail = cut;
  }
  rowsOf_ = -1;
}

qreal SliceStrip::LeadMargin() const {
  for (const StripItem& item : items_)
    if (!item.hidden) return item.marginAbove;
  return 0;
}

qreal SliceStrip::TrailMargin() const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (!it->hidden) return it->marginBelow;
  return 0;
}

qreal Gap(qreal trailMargin, const SliceStrip& next) {
  if (next.Joins().continuesText || next.Joins().continuesTable) return 0;
  return std::max(trailMargin, next.LeadMargin());
}

qreal SliceStrip::CutIn(int i, qreal foot, qreal top, bool blankAbove) {
  const StripItem& item = items_[static_cast<size_t>(i)];
  if (!item.frame) {
    const QTextLayout* layout = item.block.layout();
    if (!layout) return -1;
    const Rows rows(item.block);
    const bool wholeLines = KeepsLinesWhole(item.block);
    for (int at = 0; at < rows.Count(); ++at) {
      const QTextLine line = layout->lineAt(at);
      if (rows.Top(at) + line.height() <= foot + kEpsilon) continue;
      // A line's rows are not parted: they go to the next sheet together,
      // unless the line begins at the sheet's top (it is taller than a
      // sheet).
      if (wholeLines && rows.LineStart(at) < at && rows.Top(rows.LineStart(at)) > top + kEpsilon)
        at = rows.LineStart(at);
      // A section's first line is not parted from the rest of its section,
      // nor its rows from each other: it goes along to the next sheet.
      if (at > 0) {
        const int first = rows.LineStart(at - 1);
        const bool inside = at <= rows.LineEnd(at - 1);
        if (rows.HeadsSection(first, blankAbove) && (inside || !rows.Blank(at)) &&
            rows.Top(first) > top + kEpsilon)
          at = first;
      }
      return at == 0 ? item.top : rows.Top(at);
    }
    return -1;
  }
  auto* table = qobject_cast<QTextTable*>(item.frame);
  if (!table) return item.top;
  QAbstractTextDocumentLayout& layout = *doc_.documentLayout();
  // A table over many sheets is read on from the row above the last cut,
  // not from its first row for each sheet.
  if (rowsOf_ != i) {
    rowsOf_ = i;
    rowFrom_ = 0;
  }
  qreal anyCut = -1, groupCut = -1;
  int anyRow = rowFrom_, groupRow = rowFrom_;
  qreal lastBottom = -1;  // of the rows so far
  int spanEnd = 0;        // the first row below every cell spanning rows so far
  bool ruleAbove = false;
  for (int r = rowFrom_; r < table->rows(); ++r) {
    const int spannedTo = spanEnd;  // by the cells of the rows above
    qreal rowTop = -1, rowBottom = -1;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      spanEnd = std::max(spanEnd, cell.row() + cell.rowSpan());
      if (cell.row() != r || cell.column() != c) continue;
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      const qreal padding = table->format().cellPadding();
      const QRectF first = layout.blockBoundingRect(doc_.findBlock(cell.firstPosition()));
      const QRectF last = layout.blockBoundingRect(doc_.findBlock(cell.lastPosition()));
      const qreal above =
          f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : padding;
      const qreal below =
          f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding;
      rowTop = rowTop < 0 ? first.top() - above : std::min(rowTop, first.top() - above);
      rowBottom = std::max(rowBottom, last.bottom() + below);
    }
    if (rowTop < 0) continue;
    // Between this row and the one above, where no cell spans both, or a
    // cell spanning both has no text across the place: a browser too cuts
    // a cell spanning more rows than a sheet holds.
    if (r > rowFrom_ && lastBottom >= 0 && (spannedTo <= r || lastBottom <= rowTop + kEpsilon)) {
      const qreal edge = (lastBottom + rowTop) / 2;
      if (edge > foot + kEpsilon) break;
      if (edge > top + kEpsilon) {
        anyCut = edge;
        anyRow = r;
        if (ruleAbove) {
          groupCut = edge;
          groupRow = r;
        }
      }
    }
    if (rowBottom > foot + kEpsilon) break;
    lastBottom = std::max(lastBottom, rowBottom);
    ruleAbove = item.ruled && IsRuleRow(table, r);
  }
  qreal cut = anyCut;
  int cutRow = anyRow;
  if (item.ruled) {
    if (groupCut >= 0) {
      cut = groupCut;
      cutRow = groupRow;
    } else if (item.top > top + kEpsilon) {
      // Its first group does not fit below what the sheet has: it begins
      // the next sheet.
      cut = -1;
    }
  }
  rowFrom_ = std::max(0, cutRow - 1);
  return cut < 0 ? item.top : cut;
}

// Qt draws a paragraph's lines from the last one wholly above what it is
// asked to draw: a paragraph cut by the sheet's top would leave its line
// above the cut on this sheet, clipped out of sight but there (in a PDF
// file, found twice by a search). Such a paragraph is drawn here line by
// line, and the rest of the sheet from its end on.
void SliceStrip::Draw(QPainter& painter, qreal from, qreal to) const {
  const CssPixels css;
  const QRectF view(0, from, doc_.pageSize().width(), to - from);
  painter.save();
  painter.translate(0, -from);
  painter.setClipRect(view, Qt::IntersectClip);
  painter.setPen(Qt::black);
  qreal rest = from;  // where Qt's drawing of the sheet begins
  const auto cut = std::find_if(items_.begin(), items_.end(), [&](const StripItem& item) {
    return !item.frame && item.top < from - kEpsilon && item.bottom > from + kEpsilon;
  });
  if (cut != items_.end() && LinesAlone(cut->block)) {
    const QTextLayout* layout = cut->block.layout();
    for (int l = 0; l < layout->lineCount(); ++l) {
      const QTextLine line = layout->lineAt(l);
      const qreal y = layout->position().y() + line.y();
      // A row belongs to the sheet its top lies on: rows may overlap a
      // little (a line's height past the distance to the next), so that a
      // row wholly within neither sheet would be on none.
      if (y < from - kEpsilon || y >= to - kEpsilon) continue;
      line.draw(&painter, layout->position());
    }
    rest = cut->bottom;
  }
  QAbstractTextDocumentLayout::PaintContext context;
  // What lies on the sheet's edges belongs to the sheet beside it.
  context.clip = QRectF(0, rest, view.width(), to - rest).adjusted(0, kEpsilon, 0, -kEpsilon);
  context.palette.setColor(QPalette::Text, Qt::black);
  if (context.clip.height() > 0) doc_.documentLayout()->draw(&painter, context);
  painter.restore();
}

// ---- cutting ----

SheetCutter::SheetCutter(qreal room) : room_(room) {}

void SheetCutter::Add(SliceStrip& strip, qreal offset, int slice) {
  const qreal shift = offset - strip.Origin();
  const std::vector<StripItem>& items = strip.Items();
  for (size_t k = 0; k < items.size(); ++k) {
    Item item{items[k], &strip, static_cast<int>(k), shift, slice};
    item.data.top += shift;
    item.data.bottom += shift;
    if (item.data.lastLine >= 0) item.data.lastLine += shift;
    if (item.data.tail >= 0) item.data.tail += shift;
    item.data.lastText += shift;
    if (!item.data.hidden) end_ = std::max(end_, item.data.bottom);
    items_.push_back(item);
  }
  if (strip.Joins().last) {
    for (int i = base_ + static_cast<int>(items_.size()) - 1; i >= base_; --i) {
      const StripItem& d = At(i).data;
      if (d.hidden) continue;
      if (!d.frame && d.text) footer_ = i;
      break;
    }
  }
}

int SheetCutter::Before(int i) const {
  for (--i; i >= base_; --i)
    if (!At(i).data.hidden) return i;
  return -1;
}

// Whether paragraph `p` ends with an empty line.
bool SheetCutter::EndsBlank(int p) const {
  return p >= 0 && !At(p).data.frame && At(p).data.lastBlank;
}

// Where a thing that moves to the next sheet at item `i` begins: with its
// heading, or (for a table that fits on a sheet) with the line right above
// it, where they fit on a sheet together and stand on this sheet below its
// top; or with the first line of its section ending the paragraph above.
// With `withFooter` it moves with the footer, and the caller sees to it
// that all fits on a sheet.
qreal SheetCutter::MovedTop(int i, bool withFooter) const {
  const int p = Before(i);
  const StripItem& item = At(i).data;
  if (p < 0) return item.top;
  const StripItem& before = At(p).data;
  // The paragraph above ends with the first line of a section (a line
  // after an empty one) that goes on in this one.
  if (!before.frame && !item.frame && !before.lastBlank && !item.firstBlank &&
      (before.lastAfterBlank || (before.single && EndsBlank(Before(p)))) &&
      before.lastLine > pageTop_ + kEpsilon && item.top + item.firstRow - before.lastLine <= room_)
    return before.lastLine;
  if (before.frame || before.top < pageTop_ + kEpsilon) return item.top;
  const bool heading = before.heading || (item.table && before.oneLine &&
                                          (withFooter || item.bottom - before.top <= room_));
  return heading ? before.top : item.top;
}

// What stands before the footer, past rules and empty paragraphs; -1 when
// nothing does, or no footer is known yet.
int SheetCutter::BeforeFooter() const {
  if (footer_ < 0) return -1;
  int p = Before(footer_);
  while (p >= 0 && !At(p).data.frame && !At(p).data.text) p = Before(p);
  return p;
}

// The footer moves to the next sheet, with the rules and empty lines above
// it, at `at`: what stands before it comes along where both fit on a sheet:
// all of it (a table with the line above it, a paragraph with its heading)
// where it begins on this sheet below its top, else its last lines or rows
// (a paragraph's last line, a report's last record).
qreal SheetCutter::FooterTop(qreal at) const {
  const int p = BeforeFooter();
  if (p < 0) return at;
  const StripItem& footer = At(footer_).data;
  const StripItem& before = At(p).data;
  if (before.top > pageTop_ + kEpsilon) {
    const qreal top = MovedTop(p, true);
    if (top > pageTop_ + kEpsilon && footer.bottom - top <= room_) return top;
  }
  if (before.tail > pageTop_ + kEpsilon && before.tail < at && footer.bottom - before.tail <= room_)
    return before.tail;
  return at;
}

void SheetCutter::NewSheet(qreal at) {
  cuts_.push_back(at);
  pageTop_ = at;
}

void SheetCutter::CutNext() {
  const int i = static_cast<int>(next_);
  Item& it = items_[next_ - static_cast<size_t>(base_)];
  const StripItem& item = it.data;
  if (item.hidden || item.bottom <= item.top) {
    ++next_;
    return;
  }
  if (item.breakBefore && item.top > pageTop_ + kEpsilon) NewSheet(item.top);
  const qreal foot = pageTop_ + room_;
  if (item.bottom <= foot + kEpsilon) {
    const bool lastOfPage =
        it.strip->Joins().last && it.index + 1 == static_cast<int>(it.strip->Items().size());
    if (item.breakAfter && i != footer_ && !lastOfPage) NewSheet(item.bottom);
    ++next_;
    return;
  }
  // It runs past the sheet's foot.
  const bool whole = item.bottom - item.top <= room_ &&
                     (i == footer_ || (item.frame && !(item.table && item.part)));
  qreal cut = item.top;
  if (!whole) {
    cut = it.strip->CutIn(it.index, foot - it.shift, pageTop_ - it.shift, EndsBlank(Before(i)));
    if (cut >= 0) cut += it.shift;
  }
  // The footer, the rules and empty lines above it, and the empty lines
  // that end what stands before it, move to the next sheet with some of
  // what stands before them.
  const int lead = BeforeFooter();
  const bool toFooter = footer_ >= 0 && i > lead && i <= footer_;
  if (cut >= 0 && cut <= item.top + kEpsilon) {
    cut = toFooter ? FooterTop(item.top) : MovedTop(i);
  } else if (i == lead && !item.frame && item.text && cut > item.lastText + kEpsilon) {
    cut = FooterTop(cut);
  }
  // Nothing of it fits below what this sheet has: as much as the sheet
  // holds goes on it.
  if (cut <= pageTop_ + kEpsilon) cut = foot;
  NewSheet(cut);
}

bool SheetCutter::Step() {
  if (Idle()) return false;
  CutNext();
  // Only the last few items are looked back at.
  constexpr int kKept = 16;
  while (static_cast<int>(next_) - base_ > kKept && !items_.empty()) {
    items_.pop_front();
    ++base_;
  }
  return !Idle();
}

void SheetCutter::Finish() {
  // A sheet that would hold nothing (a break asked for at the very end).
  while (cuts_.size() > 1 && cuts_.back() >= end_ - kEpsilon) cuts_.pop_back();
}

int SheetCutter::SheetAt(qreal y) const {
  const auto it = std::upper_bound(cuts_.begin(), cuts_.end(), y + kEpsilon);
  return std::max(0, static_cast<int>(it - cuts_.begin()) - 1);
}

// ---- one document ----

PageSheets::PageSheets(QTextDocument& doc, const QPageLayout& paper)
    : paper_(paper),
      strip_(std::make_unique<SliceStrip>(doc, paper_, SliceJoins{})),
      cutter_(paper_.room) {
  while (strip_->Step()) {
  }
  cutter_.Add(*strip_, 0);
  while (cutter_.Step()) {
  }
  cutter_.Finish();
}

PageSheets::~PageSheets() = default;

void PageSheets::Draw(QPainter& painter, int index) const {
  if (index < 0 || index >= Count()) return;
  const std::vector<qreal>& cuts = cutter_.Cuts();
  const qreal top = cuts[static_cast<size_t>(index)];
  const qreal bottom =
      index + 1 < Count() ? cuts[static_cast<size_t>(index) + 1] : top + paper_.room;
  DrawSheet(painter, paper_, top, bottom, {{strip_.get(), 0}}, index, Count());
}

std::pair<int, int> PageSheets::SheetsOf(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return {-1, -1};
  const qreal y = layout->position().y();
  const QTextLine first = layout->lineAt(0);
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  return {SheetAt(y + first.y()), SheetAt(y + last.y() + last.height() - 2 * kEpsilon)};
}

std::pair<int, int> PageSheets::SheetsOf(QTextFrame* frame) const {
  for (const StripItem& item : strip_->Items())
    if (item.frame == frame) return {SheetAt(item.top), SheetAt(item.bottom - 2 * kEpsilon)};
  return {-1, -1};
}

void DrawSheet(QPainter& painter, const SheetPaper& paper, qreal top, qreal bottom,
               const std::vector<PlacedStrip>& strips, int index, int count) {
  for (const PlacedStrip& s : strips) {
    const qreal from = std::max(top, s.strip->Joins().first ? qreal(0) : s.offset);
    const qreal to = std::min(bottom, s.offset + s.strip->End() - s.strip->Origin());
    if (to <= from) continue;
    painter.save();
    painter.translate(0, paper.margins.top() + (from - top));
    const qreal local = from - s.offset + s.strip->Origin();
    s.strip->Draw(painter, local, local + (to - from));
    painter.restore();
  }
  painter.save();
  painter.setFont(paper.numberFont);
  const QFontMetricsF metrics(paper.numberFont, &LayoutDevice());
  const QString number = SheetNumber(index, count);
  // Right-aligned under the text, in the middle of the room below it.
  const qreal numberTop = paper.size.height() - paper.margins.bottom() +
                          (paper.margins.bottom() - metrics.height()) / 2;
  painter.drawText(
      QPointF(paper.size.width() - paper.margins.right() - metrics.horizontalAdvance(number),
              numberTop + metrics.ascent()),
      number);
  painter.restore();
}

namespace {

constexpr const char* kPreparedFor = "palveronSheetsTextWidth";

}  // namespace

void PrepareForSheets(QTextDocument& doc, const QPageLayout& paper) {
  const qreal width = SheetPaper(paper).TextWidth();
  if (doc.property(kPreparedFor).toDouble() == width) return;
  doc.setPageSize(QSizeF(0, 0));
  FitPicturesToWidth(doc, width, SheetPaper(paper).room);
  KeepReportLinesWhole(doc, width, &LayoutDevice());
  doc.setProperty(kPreparedFor, width);
}

bool LoadHtmlPage(QTextDocument& doc, const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  // Nothing is laid out while the page is read and prepared.
  doc.setPageSize(QSizeF(0, 0));
  doc.setUndoRedoEnabled(false);
  doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
  doc.setHtml(KeepAddressesAndCodesWholeInHtml(PageHtml(DecodeHtml(in.readAll()))));
  SplitLongParagraphs(doc);
  return true;
}

std::unique_ptr<QTextDocument> SliceDocument(const QString& html, const SliceJoins& joins,
                                             const QUrl& baseUrl, const QPageLayout& paper,
                                             ReportScale& reportScale, SliceTables* tables) {
  std::unique_ptr<QTextDocument> doc = ReadSliceDocument(html, joins, baseUrl, paper, tables);
  SizeSliceReportLines(*doc, paper, reportScale);
  return doc;
}

std::unique_ptr<QTextDocument> ReadSliceDocument(const QString& html, const SliceJoins& joins,
                                                 const QUrl& baseUrl, const QPageLayout& paper,
                                                 SliceTables* tables) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setPageSize(QSizeF(0, 0));
  doc->setUndoRedoEnabled(false);
  doc->setBaseUrl(baseUrl);
  doc->setHtml(KeepAddressesAndCodesWholeInHtml(html));
  // The lines of one paragraph read in two slices join without the space
  // a paragraph keeps above and below it, and without the empty line its
  // last line break would begin.
  QTextCursor cursor(doc.get());
  if (joins.continuesText) {
    cursor.setPosition(doc->begin().position());
    QTextBlockFormat f = cursor.blockFormat();
    f.setTopMargin(0);
    f.setTextIndent(0);
    // Its margins as the paragraph had them where it began.
    if (joins.plainStart) {
      f.setLeftMargin(0);
      f.setRightMargin(0);
    }
    cursor.setBlockFormat(f);
  }
  if (joins.endsInText) {
    QTextBlock last = doc->lastBlock();
    while (last.isValid() && last.length() <= 1 && last.previous().isValid() &&
           doc->frameAt(last.position()) == doc->rootFrame())
      last = last.previous();
    if (last.isValid()) {
      if (last.text().endsWith(QChar::LineSeparator)) {
        cursor.setPosition(last.position() + last.length() - 2);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
      }
      cursor.setPosition(last.position());
      QTextBlockFormat f = cursor.blockFormat();
      f.setBottomMargin(0);
      cursor.setBlockFormat(f);
    }
  }
  SplitLongParagraphs(*doc);
  const SheetPaper sheet(paper);
  FitPicturesToWidth(*doc, sheet.TextWidth(), sheet.room);
  // The table's cells alone are measured: what sizes the report lines
  // later changes none of them.
  if (tables && (joins.continuesTable || joins.endsInTable)) {
    QTextTable* first = nullptr;
    QTextTable* last = nullptr;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
      if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
        if (!first) first = table;
        last = table;
      }
    }
    if (joins.continuesTable) tables->first = MeasureColumns(first, &LayoutDevice());
    if (joins.endsInTable)
      tables->last = joins.continuesTable && last == first ? tables->first
                                                           : MeasureColumns(last, &LayoutDevice());
  }
  return doc;
}

void SizeSliceReportLines(QTextDocument& doc, const QPageLayout& paper, ReportScale& reportScale) {
  const qreal width = SheetPaper(paper).TextWidth();
  KeepReportLinesWhole(doc, width, &LayoutDevice(), &reportScale);
  doc.setProperty(kPreparedFor, width);
}

QString SheetNumber(int index, int count) {
  if (count <= 0) return QStringLiteral("Page %1").arg(index + 1);
  return QStringLiteral("Page %1 of %2").arg(index + 1).arg(count);
}

}  // namespace qtui::detail
