#include "qtui/page_sheets.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <algorithm>

#include "qtui/rich_html.h"

namespace qtui::detail {

PageSheets::PageSheets(QTextDocument& doc, const QPageLayout& paper, qreal dpi) : doc_(doc) {
  const qreal pixelsPerPoint = dpi / 72;
  size_ = paper.paintRect(QPageLayout::Point).size() * pixelsPerPoint;
  paper_ = paper.fullRect(QPageLayout::Point).size() * pixelsPerPoint;
  origin_ = paper.paintRect(QPageLayout::Point).topLeft() * pixelsPerPoint;
  const QMarginsF unprintable = paper.margins(QPageLayout::Point) * pixelsPerPoint;
  const qreal wanted = kPaperMarginMm / 25.4 * dpi;
  margins_ = QMarginsF(std::max<qreal>(0, wanted - unprintable.left()),
                       std::max<qreal>(0, wanted - unprintable.top()),
                       std::max<qreal>(0, wanted - unprintable.right()),
                       std::max<qreal>(0, wanted - unprintable.bottom()));
  numberFont_ = doc.defaultFont();
  if (numberFont_.pointSizeF() > 0)
    numberFont_.setPixelSize(qRound(numberFont_.pointSizeF() * pixelsPerPoint));
  // The sheet's number needs its line below the text, inside what the
  // printer prints, with a little room above and below it.
  const qreal numberRoom = QFontMetricsF(numberFont_).height() + 10 * pixelsPerPoint;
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
  return doc_.pageCount();
}

void PageSheets::Draw(QPainter& painter, int index) const {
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
  const QFontMetricsF metrics(numberFont_);
  const QString number = SheetNumber(index, Count());
  // Right-aligned under the text, in the middle of the room below it.
  const qreal top = view.bottom() - margins_.bottom() + (margins_.bottom() - metrics.height()) / 2;
  painter.drawText(QPointF(size_.width() - margins_.right() - metrics.horizontalAdvance(number),
                           top + metrics.ascent()),
                   number);
  painter.restore();
}

qreal LayoutDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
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
