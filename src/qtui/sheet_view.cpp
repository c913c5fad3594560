/*
 * Draws laid-out pages as white sheets, one below the other, on a grey ground that scrolls. The
 * sheets come either from a page job, whose change signal drives the progress box until the job
 * has finished, or from a small document holding a single link, laid out on the spot. Both sources
 * end in Sheets(), which scaling, scroll ranges and painting consult, and which gives null while
 * there is nothing to draw. Scale follows the viewport's width, so a resize has to recompute the
 * scroll ranges too.
 */
#include "qtui/sheet_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "qtui/page_job.h"
#include "qtui/page_sheets.h"

namespace qtui::detail {

namespace {

constexpr qreal kGap = 12;        // grey around and between the sheets, in pixels
constexpr qreal kMinScale = 0.5;  // below this a sheet scrolls sideways instead

}  // namespace

SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the exposed area itself, so Qt need not fill it first.
  viewport()->setAutoFillBackground(false);
}

// Defaulted here, where PageSheets is a complete type, as unique_ptr needs that to delete it.
SheetView::~SheetView() = default;

const PageSheets* SheetView::Sheets() const {
  if (linkSheets_) return linkSheets_.get();
  if (job_ && job_->GetState() == PageJob::State::Ready) return job_->Sheets();
  return nullptr;
}

QTextDocument* SheetView::document() const {
  if (linkDoc_) return linkDoc_.get();
  // With no link document, sheets can only have come from the job, so job_ is not null here.
  return Sheets() ? job_->Document() : nullptr;
}

void SheetView::Load(std::shared_ptr<PageJob> job, std::function<void()> ready) {
  // The old job's signal must be cut first: its handler reads job_, which is about to point to
  // another job.
  if (job_) disconnect(job_.get(), nullptr, this, nullptr);
  linkSheets_.reset();
  linkDoc_.reset();
  job_ = std::move(job);
  // connect() stores its own copy of the handler, and the direct call below uses another. The
  // shared flag lets ready run once between them, however often the job reports a change.
  auto done = std::make_shared<bool>(false);
  auto update = [this, ready = std::move(ready), done] {
    ShowProgress();
    UpdateScrollBars();
    viewport()->update();
    if (job_->Finished() && !*done) {
      *done = true;
      verticalScrollBar()->setValue(0);
      horizontalScrollBar()->setValue(0);
      if (ready) ready();
    }
  };
  connect(job_.get(), &PageJob::Changed, this, update);
  // Run once by hand, since a job that has already finished may send no further signal.
  update();
}

void SheetView::ShowLink(const QString& url, const QPageLayout& paper) {
  if (job_) disconnect(job_.get(), nullptr, this, nullptr);
  job_.reset();
  // The sheets go before the document they were laid out from.
  linkSheets_.reset();
  linkDoc_ = std::make_unique<QTextDocument>();
  const QString shown = url.toHtmlEscaped();
  // One arg() call fills both places in a single pass, so percent signs inside the address are
  // left alone.
  linkDoc_->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(shown));
  linkSheets_ = std::make_unique<PageSheets>(*linkDoc_, paper);
  ShowProgress();
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// A bar in the middle of the view while the page is read and laid out.
void SheetView::ShowProgress() {
  const bool busy = job_ && !job_->Finished();
  if (!busy) {
    if (progress_) progress_->hide();
    return;
  }
  if (!progress_) {
    progress_ = new QWidget(viewport());
    progress_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(progress_);
    auto* label = new QLabel(QStringLiteral("Preparing the page for printing..."), progress_);
    label->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar(progress_);
    bar->setRange(0, 1000);
    bar->setObjectName(QStringLiteral("progress"));
    auto* hint = new QLabel(QStringLiteral("Close the preview to stop."), progress_);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(hint);
  }
  if (auto* bar = progress_->findChild<QProgressBar*>(QStringLiteral("progress"))) {
    // Reading has no measure of its own: the bar moves to and fro.
    const bool reading = job_->GetState() == PageJob::State::Reading;
    bar->setRange(0, reading ? 0 : 1000);
    if (!reading) bar->setValue(static_cast<int>(1000 * job_->Progress()));
  }
  progress_->adjustSize();
  // At least a third of the view's width, with a third of the spare height above it: in a view 600
  // high, a box 90 high starts at 170.
  const QSize size(std::max(progress_->width(), viewport()->width() / 3), progress_->height());
  progress_->setGeometry(QRect(
      QPoint((viewport()->width() - size.width()) / 2, (viewport()->height() - size.height()) / 3),
      size));
  progress_->show();
}

int SheetView::SheetCount() const {
  const PageSheets* sheets = Sheets();
  return sheets ? sheets->Count() : 0;
}

qreal SheetView::Scale() const {
  const PageSheets* sheets = Sheets();
  if (!sheets) return 1;
  const qreal room = viewport()->width() - 2 * kGap;
  // Never enlarges. For paper 800 wide, a view of 624 leaves 600 and gives 0.75; a view of 324
  // would give 0.375 and is held at 0.5.
  return std::clamp(room / sheets->PaperSize().width(), kMinScale, qreal(1));
}

QPointF SheetView::SheetAt(int index) const {
  const QSizeF paper = Sheets()->PaperSize() * Scale();
  // Centred while there is room, otherwise a gap from the left edge, so that scrolling can reach
  // the whole sheet. Sheets() must not be null here.
  const qreal left = std::max(kGap, (viewport()->width() - paper.width()) / 2);
  return {left, kGap + index * (paper.height() + kGap)};
}

void SheetView::UpdateScrollBars() {
  const PageSheets* sheets = Sheets();
  if (!sheets) {
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  const QSizeF paper = sheets->PaperSize() * Scale();
  // One gap above the first sheet and one after each: three sheets 500 high take 12 + 3 * 512 =
  // 1548, so a view 600 high scrolls up to 948.
  const qreal height = kGap + sheets->Count() * (paper.height() + kGap);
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
  const PageSheets* sheets = Sheets();
  if (!sheets) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const qreal scale = Scale();
  const QSizeF paper = sheets->PaperSize() * scale;
  // The exposed area in content coordinates, to skip sheets outside it.
  const QRectF shown = painter.transform().inverted().mapRect(QRectF(e->rect()));
  for (int i = 0; i < sheets->Count(); ++i) {
    const QRectF sheet(SheetAt(i), paper);
    if (!sheet.intersects(shown)) continue;
    painter.fillRect(sheet.translated(2, 2), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    // Moved after scaling, so the origin is in the paper's own units and shrinks with the sheet.
    painter.translate(sheets->PrintableOrigin());
    sheets->Draw(painter, i);
    painter.restore();
  }
}

void SheetView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
  ShowProgress();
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

// A full repaint is enough, because paintEvent reads the offsets from the scroll bars.
void SheetView::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace qtui::detail
