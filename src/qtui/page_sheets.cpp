#include "qtui/page_sheets.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "qtui/rich_html.h"

namespace qtui::detail {

namespace {

// What the page is laid out for: a device of kLayoutDpi, never painted on.
// Its fonts are sized for it, at layout and when drawn.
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

// While it lasts, Qt's rich text takes the screen to be one of 96 dpi. It
// sizes CSS pixels, pictures and the root frame's margins for a device as
// the device's resolution over the screen's; so a CSS pixel is 1/96 inch,
// as in a browser's print, and not a pixel of whichever screen is there.
class CssPixels {
 public:
  CssPixels() : before_(QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
  }
  ~CssPixels() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, before_); }
  CssPixels(const CssPixels&) = delete;
  CssPixels& operator=(const CssPixels&) = delete;

 private:
  bool before_;
};

constexpr qreal kEpsilon = 0.5;

// Whether a block is a heading: one line of a heading level, or of bold
// text only (a band or caption over what follows).
bool IsHeading(const QTextBlock& block) {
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

bool OneLine(const QTextBlock& block) {
  return block.layout() && block.layout()->lineCount() == 1 && !block.text().trimmed().isEmpty();
}

// The parts a long table is written as (see BalancedHtml) are one table to
// the sheets: cut between any two rows.
bool IsTablePart(const QTextTable* table) {
  const QTextTableFormat f = table->format();
  return f.border() == 0 && f.borderStyle() == QTextFrameFormat::BorderStyle_Dotted;
}

}  // namespace

// The strip cut into sheets, one thing of the page's body at a time.
struct PageSheets::Cutter {
  // A paragraph, a table or another frame of the body, where it begins and
  // ends on the strip.
  struct Item {
    QTextBlock block;
    QTextFrame* frame = nullptr;
    qreal top = 0, bottom = 0;
    bool hidden = false;  // an empty paragraph Qt tucks against a table
    bool breakBefore = false, breakAfter = false;
  };

  Cutter(QTextDocument& doc, qreal room) : doc(doc), room(room) {}

  QTextDocument& doc;
  const qreal room;  // the height of a sheet's text
  enum class Phase { LayOut, Items, Cut, Done } phase = Phase::LayOut;
  QTextFrame::iterator at;  // the next thing to lay out
  std::vector<Item> items;
  size_t next = 0;  // the next item to cut
  int footer = -1;  // the body's last paragraph, when it ends the body
  qreal pageTop = 0;
  int rowsOf = -1;  // the table CutIn read last, and the row it reads on from
  int rowFrom = 0;

  QAbstractTextDocumentLayout& Layout() const { return *doc.documentLayout(); }

  // Lays the page out up to the next thing of its body.
  bool LayOutNext() {
    if (at.atEnd()) return false;
    if (QTextFrame* frame = at.currentFrame()) {
      const QTextBlock after = doc.findBlock(frame->lastPosition() + 1);
      if (after.isValid()) Layout().blockBoundingRect(after);
    } else if (at.currentBlock().isValid()) {
      Layout().blockBoundingRect(at.currentBlock());
    }
    ++at;
    return true;
  }

  void MakeItems() {
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
      Item item;
      if (it.currentFrame()) {
        item.frame = it.currentFrame();
        const auto policy = item.frame->frameFormat().pageBreakPolicy();
        item.breakBefore = policy & QTextFormat::PageBreak_AlwaysBefore;
        item.breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
      } else if (it.currentBlock().isValid()) {
        item.block = it.currentBlock();
        const QRectF r = Layout().blockBoundingRect(item.block);
        item.top = r.top();
        item.bottom = r.bottom();
        const auto policy = item.block.blockFormat().pageBreakPolicy();
        item.breakBefore = policy & QTextFormat::PageBreak_AlwaysBefore;
        item.breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
      } else {
        continue;
      }
      items.push_back(item);
    }
    // Qt tucks an empty paragraph right before or after a table against
    // it; a table ends where the paragraph after it begins (or, for such a
    // tucked one, where it ends). Its frame's bounding rectangle is moved
    // down by its first cell's padding, but has the table's height.
    for (size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      const bool afterTable = i > 0 && items[i - 1].frame;
      const bool beforeTable = i + 1 < items.size() && items[i + 1].frame;
      if (item.frame || item.block.length() > 1 || !(afterTable || beforeTable)) continue;
      item.hidden = true;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      if (!item.frame) continue;
      const QRectF box = Layout().frameBoundingRect(item.frame);
      if (!qobject_cast<QTextTable*>(item.frame) || i + 1 >= items.size() || items[i + 1].frame) {
        item.top = box.top();
        item.bottom = box.bottom();
        continue;
      }
      const Item& after = items[i + 1];
      qreal bottom = after.top;
      if (after.hidden) {
        const bool beforeTable = i + 2 < items.size() && items[i + 2].frame;
        bottom = beforeTable ? after.top - after.block.blockFormat().topMargin() : after.bottom;
      } else if (after.block.text().startsWith(QChar::LineSeparator) && after.block.layout() &&
                 after.block.layout()->lineCount() > 0) {
        bottom = after.top + after.block.layout()->lineAt(0).height();
      }
      item.bottom = bottom;
      item.top = bottom - box.height();
    }
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      if (items[i].hidden) continue;
      if (!items[i].frame && !items[i].block.text().trimmed().isEmpty()) footer = i;
      break;
    }
  }

  // Where the visible item before item `i` is, if any.
  int Before(int i) const {
    for (--i; i >= 0; --i)
      if (!items[i].hidden) return i;
    return -1;
  }

  // Where a thing that moves to the next sheet at item `i` begins: with its
  // heading, or (for a table that fits on a sheet) with the line right above
  // it, where they fit on a sheet together and stand on this sheet below
  // its top.
  qreal MovedTop(int i) const {
    const int p = Before(i);
    if (p < 0 || items[p].frame || items[p].top < pageTop + kEpsilon) return items[i].top;
    const bool heading = IsHeading(items[p].block) ||
                         (items[i].frame && qobject_cast<QTextTable*>(items[i].frame) &&
                          OneLine(items[p].block) && items[i].bottom - items[p].top <= room);
    return heading ? items[p].top : items[i].top;
  }

  // The footer moves to the next sheet: what stands before it (a table with
  // the line above it, a paragraph with its heading) comes along where both
  // fit on a sheet and it neither begins this sheet nor runs onto it from the
  // sheet before.
  qreal FooterTop() const {
    const int f = footer;
    const int p = Before(f);
    if (p < 0 || items[p].top < pageTop - kEpsilon) return items[f].top;
    int from = p;
    const int q = Before(p);
    if (q >= 0 && !items[q].frame && OneLine(items[q].block) &&
        (items[p].frame || IsHeading(items[q].block)))
      from = q;
    const qreal top = items[from].top;
    if (top < pageTop + kEpsilon || items[f].bottom - top > room) return items[f].top;
    return top;
  }

  // The last place in item `i` at or above `foot`, below the sheet's top,
  // where it may be cut: between two lines of a paragraph, two rows of a
  // table. Its top when its first line or row does not fit; -1 when it
  // cannot be cut there at all.
  qreal CutIn(int i, qreal foot) {
    const Item& item = items[i];
    if (!item.frame) {
      const QTextLayout* layout = item.block.layout();
      if (!layout) return -1;
      const qreal y = layout->position().y();
      for (int l = 0; l < layout->lineCount(); ++l) {
        const QTextLine line = layout->lineAt(l);
        if (y + line.y() + line.height() <= foot + kEpsilon) continue;
        return l == 0 ? item.top : y + line.y();
      }
      return -1;
    }
    auto* table = qobject_cast<QTextTable*>(item.frame);
    if (!table) return item.top;
    // A table over many sheets is read on from the row above the last cut,
    // not from its first row for each sheet.
    if (rowsOf != i) {
      rowsOf = i;
      rowFrom = 0;
    }
    qreal cut = item.top;
    int cutRow = rowFrom;   // the row the cut goes above
    qreal lastBottom = -1;  // of the rows so far
    int spanEnd = 0;        // the first row below every cell spanning rows so far
    for (int r = rowFrom; r < table->rows(); ++r) {
      const int spannedTo = spanEnd;  // by the cells of the rows above
      qreal top = -1, bottom = -1;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        spanEnd = std::max(spanEnd, cell.row() + cell.rowSpan());
        if (cell.row() != r || cell.column() != c) continue;
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        const qreal padding = table->format().cellPadding();
        const QRectF first = Layout().blockBoundingRect(doc.findBlock(cell.firstPosition()));
        const QRectF last = Layout().blockBoundingRect(doc.findBlock(cell.lastPosition()));
        const qreal above =
            f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : padding;
        const qreal below =
            f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding;
        top = top < 0 ? first.top() - above : std::min(top, first.top() - above);
        bottom = std::max(bottom, last.bottom() + below);
      }
      if (top < 0) continue;
      // Between this row and the one above, where no cell spans both.
      if (r > rowFrom && lastBottom >= 0 && spannedTo <= r) {
        const qreal edge = (lastBottom + top) / 2;
        if (edge > foot + kEpsilon) break;
        if (edge > pageTop + kEpsilon) {
          cut = edge;
          cutRow = r;
        }
      }
      if (bottom > foot + kEpsilon) break;
      lastBottom = std::max(lastBottom, bottom);
    }
    rowFrom = std::max(0, cutRow - 1);
    return cut;
  }

  void NewSheet(std::vector<qreal>& cuts, qreal at) {
    cuts.push_back(at);
    pageTop = at;
  }

  // Places item `next` on the sheets, starting new sheets as it needs.
  void CutNext(std::vector<qreal>& cuts) {
    const int i = static_cast<int>(next);
    const Item& item = items[i];
    if (item.hidden || item.bottom <= item.top) {
      ++next;
      return;
    }
    if (item.breakBefore && item.top > pageTop + kEpsilon) NewSheet(cuts, item.top);
    const qreal foot = pageTop + room;
    if (item.bottom <= foot + kEpsilon) {
      if (item.breakAfter && i != footer && i + 1 < static_cast<int>(items.size()))
        NewSheet(cuts, item.bottom);
      ++next;
      return;
    }
    // It runs past the sheet's foot.
    const bool whole =
        item.bottom - item.top <= room &&
        (i == footer || (item.frame && !(qobject_cast<QTextTable*>(item.frame) &&
                                         IsTablePart(static_cast<QTextTable*>(item.frame)))));
    qreal cut = whole ? item.top : CutIn(i, foot);
    if (cut >= 0 && cut <= item.top + kEpsilon) cut = i == footer ? FooterTop() : MovedTop(i);
    // Nothing of it fits below what this sheet has: as much as the sheet
    // holds goes on it.
    if (cut <= pageTop + kEpsilon) cut = foot;
    NewSheet(cuts, cut);
  }

  bool Step(std::vector<qreal>& cuts) {
    switch (phase) {
      case Phase::LayOut:
        if (LayOutNext()) return true;
        phase = Phase::Items;
        return true;
      case Phase::Items:
        MakeItems();
        phase = Phase::Cut;
        return true;
      case Phase::Cut:
        if (next < items.size()) {
          CutNext(cuts);
          return true;
        }
        phase = Phase::Done;
        return false;
      case Phase::Done:
        return false;
    }
    return false;
  }

  double Progress() const {
    const double length = std::max(1, doc.characterCount());
    switch (phase) {
      case Phase::LayOut:
        return 0.8 * (at.atEnd() ? 1.0 : std::min(1.0, PositionOf(at) / length));
      case Phase::Items:
        return 0.8;
      case Phase::Cut:
        return 0.8 + 0.2 * static_cast<double>(next) / std::max<size_t>(1, items.size());
      case Phase::Done:
        return 1;
    }
    return 1;
  }

  static double PositionOf(const QTextFrame::iterator& it) {
    if (QTextFrame* f = it.currentFrame()) return f->firstPosition();
    return it.currentBlock().position();
  }
};

PageSheets::PageSheets(QTextDocument& doc, const QPageLayout& paper)
    : PageSheets(doc, paper, InSteps{}) {
  while (Step()) {
  }
}

PageSheets::PageSheets(QTextDocument& doc, const QPageLayout& paper, InSteps) : doc_(doc) {
  const CssPixels css;
  // Nothing is laid out until the strip's width is set below: each change
  // to a laid-out document lays it out anew.
  doc.setPageSize(QSizeF(0, 0));
  // Before anything is laid out for the sheets: the layout keeps the device
  // it had at its last full layout.
  doc.documentLayout()->setPaintDevice(&LayoutDevice());
  // The fonts' own measures, not those hinted for a screen's pixels.
  doc.setUseDesignMetrics(true);
  const qreal pixelsPerPoint = kLayoutDpi / 72;
  size_ = paper.paintRect(QPageLayout::Point).size() * pixelsPerPoint;
  paper_ = paper.fullRect(QPageLayout::Point).size() * pixelsPerPoint;
  origin_ = paper.paintRect(QPageLayout::Point).topLeft() * pixelsPerPoint;
  const QMarginsF unprintable = paper.margins(QPageLayout::Point) * pixelsPerPoint;
  const qreal wanted = kPaperMarginMm / 25.4 * kLayoutDpi;
  margins_ = QMarginsF(std::max<qreal>(0, wanted - unprintable.left()),
                       std::max<qreal>(0, wanted - unprintable.top()),
                       std::max<qreal>(0, wanted - unprintable.right()),
                       std::max<qreal>(0, wanted - unprintable.bottom()));
  numberFont_ = doc.defaultFont();
  if (numberFont_.pointSizeF() > 0)
    numberFont_.setPixelSize(qRound(numberFont_.pointSizeF() * pixelsPerPoint));
  // The sheet's number needs its line below the text, inside what the
  // printer prints, with a little room above and below it.
  const qreal numberRoom =
      QFontMetricsF(numberFont_, &LayoutDevice()).height() + 10 * pixelsPerPoint;
  margins_.setBottom(std::max(margins_.bottom(), numberRoom));

  // The strip: as wide as a sheet, its text inside the side margins; the
  // margins above and below are each sheet's.
  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  root.setLeftMargin(margins_.left());
  root.setRightMargin(margins_.right());
  root.setTopMargin(0);
  root.setBottomMargin(0);
  doc.rootFrame()->setFrameFormat(root);
  PrepareForSheets(doc, paper);
  const qreal room = size_.height() - margins_.top() - margins_.bottom();
  cutter_ = std::make_unique<Cutter>(doc, std::max<qreal>(room, 1));
  cuts_.push_back(0);
  // A height of -1: one strip, never broken into pages by the layout.
  doc.setPageSize(QSizeF(size_.width(), -1));
  cutter_->at = doc.rootFrame()->begin();
}

PageSheets::~PageSheets() = default;

bool PageSheets::Step() {
  if (!cutter_) return false;
  const CssPixels css;
  // A step of a few milliseconds: the layout of a dozen paragraphs or a
  // part of a table, or the cut of a few things of the body.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(15);
  bool more = true;
  do {
    more = cutter_->Step(cuts_);
  } while (more && std::chrono::steady_clock::now() < until);
  if (more) return true;
  end_ = cuts_.back();
  for (const Cutter::Item& item : cutter_->items)
    if (!item.hidden) end_ = std::max(end_, item.bottom);
  // A sheet that would hold nothing (a break asked for at the very end).
  while (cuts_.size() > 1 && cuts_.back() >= end_ - kEpsilon) cuts_.pop_back();
  return false;
}

bool PageSheets::Ready() const {
  return cutter_ && cutter_->phase == Cutter::Phase::Done;
}

double PageSheets::Progress() const {
  return cutter_ ? cutter_->Progress() : 1;
}

int PageSheets::Count() const {
  return Ready() ? static_cast<int>(cuts_.size()) : 0;
}

int PageSheets::SheetAt(qreal y) const {
  const auto it = std::upper_bound(cuts_.begin(), cuts_.end(), y + kEpsilon);
  return std::max(0, static_cast<int>(it - cuts_.begin()) - 1);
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
  for (const Cutter::Item& item : cutter_->items)
    if (item.frame == frame) return {SheetAt(item.top), SheetAt(item.bottom - 2 * kEpsilon)};
  return {-1, -1};
}

void PageSheets::Draw(QPainter& painter, int index) const {
  if (index < 0 || index >= Count()) return;
  const CssPixels css;
  const qreal top = cuts_[index];
  const qreal bottom = index + 1 < Count() ? cuts_[index + 1] : top + cutter_->room;
  const QRectF view(0, top, size_.width(), bottom - top);
  painter.save();
  painter.translate(0, margins_.top() - top);
  painter.setClipRect(view);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = view;
  context.palette.setColor(QPalette::Text, Qt::black);
  doc_.documentLayout()->draw(&painter, context);
  painter.restore();
  painter.save();
  painter.setFont(numberFont_);
  const QFontMetricsF metrics(numberFont_, &LayoutDevice());
  const QString number = SheetNumber(index, Count());
  // Right-aligned under the text, in the middle of the room below it.
  const qreal numberTop =
      size_.height() - margins_.bottom() + (margins_.bottom() - metrics.height()) / 2;
  painter.drawText(QPointF(size_.width() - margins_.right() - metrics.horizontalAdvance(number),
                           numberTop + metrics.ascent()),
                   number);
  painter.restore();
}

namespace {

// The width of a sheet's text on `paper`, in pixels.
qreal TextWidth(const QPageLayout& paper) {
  const qreal pixelsPerPoint = kLayoutDpi / 72;
  const QMarginsF unprintable = paper.margins(QPageLayout::Point) * pixelsPerPoint;
  const qreal wanted = kPaperMarginMm / 25.4 * kLayoutDpi;
  return paper.paintRect(QPageLayout::Point).width() * pixelsPerPoint -
         std::max<qreal>(0, wanted - unprintable.left()) -
         std::max<qreal>(0, wanted - unprintable.right());
}

constexpr const char* kPreparedFor = "palveronSheetsTextWidth";

}  // namespace

void PrepareForSheets(QTextDocument& doc, const QPageLayout& paper) {
  const qreal width = TextWidth(paper);
  if (doc.property(kPreparedFor).toDouble() == width) return;
  doc.setPageSize(QSizeF(0, 0));
  FitPicturesToWidth(doc, width);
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

QString SheetNumber(int index, int count) {
  return QStringLiteral("Page %1 of %2").arg(index + 1).arg(count);
}

}  // namespace qtui::detail
