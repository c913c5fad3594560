#include "qtui/sheet_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "qtui/page_sheets.h"

namespace qtui::detail {

namespace {

constexpr qreal kGap = 12;        // grey around and between the sheets, in pixels
constexpr qreal kMinScale = 0.5;  // below this a sheet scrolls sideways instead

}  // namespace

SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
}

SheetView::~SheetView() = default;

void SheetView::Load(const QString& path, const QPageLayout& paper) {
  sheets_.reset();
  delete doc_;
  doc_ = new QTextDocument(this);
  if (path.contains(QLatin1String("://"))) {
    const QString url = path.toHtmlEscaped();
    doc_->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(url));
  } else {
    LoadHtmlPage(*doc_, path);
  }
  sheets_ = std::make_unique<PageSheets>(*doc_, paper);
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

int SheetView::SheetCount() const {
  return sheets_ ? sheets_->Count() : 0;
}

qreal SheetView::Scale() const {
  if (!sheets_) return 1;
  const qreal room = viewport()->width() - 2 * kGap;
  return std::clamp(room / sheets_->PaperSize().width(), kMinScale, qreal(1));
}

QPointF SheetView::SheetAt(int index) const {
  const QSizeF paper = sheets_->PaperSize() * Scale();
  const qreal left = std::max(kGap, (viewport()->width() - paper.width()) / 2);
  return {left, kGap + index * (paper.height() + kGap)};
}

void SheetView::UpdateScrollBars() {
  if (!sheets_) return;
  const QSizeF paper = sheets_->PaperSize() * Scale();
  const qreal height = kGap + sheets_->Count() * (paper.height() + kGap);
  const qreal width = paper.width() + 2 * kGap;
  const QSize view = viewport()->size();
  verticalScrollBar()->setRange(0,
                                std::max(0, static_cast<int>(std::ceil(height)) - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(20 * Scale())));
  horizontalScrollBar()->setRange(0,
                                  std::max(0, static_cast<int>(std::ceil(width)) - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(20);
}

void SheetView::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  painter.fillRect(e->rect(), QColor(128, 128, 128));
  if (!sheets_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const qreal scale = Scale();
  const QSizeF paper = sheets_->PaperSize() * scale;
  const QRectF shown = painter.transform().inverted().mapRect(QRectF(e->rect()));
  for (int i = 0; i < sheets_->Count(); ++i) {
    const QRectF sheet(SheetAt(i), paper);
    if (!sheet.intersects(shown)) continue;
    painter.fillRect(sheet.translated(2, 2), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    painter.translate(sheets_->PrintableOrigin());
    sheets_->Draw(painter, i);
    painter.restore();
  }
}

void SheetView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
}

void SheetView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Home) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (e->key() == Qt::Key_End) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    QAbstractScrollArea::keyPressEvent(e);
  }
}

void SheetView::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace qtui::detail
