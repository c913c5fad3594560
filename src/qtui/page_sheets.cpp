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
#include <QUrl>
#include <algorithm>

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

}  // namespace

PageSheets::PageSheets(QTextDocument& doc, const QPageLayout& paper) : doc_(doc) {
  const CssPixels css;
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

  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  root.setLeftMargin(margins_.left());
  root.setRightMargin(margins_.right());
  root.setTopMargin(margins_.top());
  root.setBottomMargin(margins_.bottom());
  doc.rootFrame()->setFrameFormat(root);
  doc.setPageSize(size_);
  KeepAddressesAndCodesWhole(doc);
  FitPicturesToWidth(doc, size_.width() - margins_.left() - margins_.right());
  KeepTogetherOnPages(doc);
}

int PageSheets::Count() const {
  const CssPixels css;
  return doc_.pageCount();
}

void PageSheets::Draw(QPainter& painter, int index) const {
  const CssPixels css;
  const QRectF view(0, index * size_.height(), size_.width(), size_.height());
  painter.save();
  painter.translate(0, -view.top());
  painter.setClipRect(view);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = view;
  context.palette.setColor(QPalette::Text, Qt::black);
  doc_.documentLayout()->draw(&painter, context);
  painter.setClipping(false);
  painter.setFont(numberFont_);
  const QFontMetricsF metrics(numberFont_, &LayoutDevice());
  const QString number = SheetNumber(index, Count());
  // Right-aligned under the text, in the middle of the room below it.
  const qreal top = view.bottom() - margins_.bottom() + (margins_.bottom() - metrics.height()) / 2;
  painter.drawText(QPointF(size_.width() - margins_.right() - metrics.horizontalAdvance(number),
                           top + metrics.ascent()),
                   number);
  painter.restore();
}

bool LoadHtmlPage(QTextDocument& doc, const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
  doc.setHtml(RichTextHtml(DecodeHtml(in.readAll())));
  return true;
}

QString SheetNumber(int index, int count) {
  return QStringLiteral("Page %1 of %2").arg(index + 1).arg(count);
}

}  // namespace qtui::detail
