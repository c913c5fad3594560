/*
 * Draws a page's sheets one below the other in a scrolling view, taking them either from a shared
 * job or from a link's document laid out here. Loading, showing a link and closing each start by
 * dropping what was shown, so at most one source is set. The job's change signal refreshes the
 * progress panel, then the scroll ranges, then asks for a repaint. Painting works out from the
 * scroll position which sheets are in view, tells the job, and draws those. Scale and sheet
 * positions are computed afresh from the viewport's width on each use, so nothing has to be kept
 * in step.
 */
#include "qtui/print/sheet_view.h"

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

#include "qtui/print/page_job.h"
#include "qtui/print/page_sheets.h"

namespace qtui::detail {

namespace {

constexpr qreal kGap = 12;        // grey around and between the sheets, in pixels
constexpr qreal kMinScale = 0.5;  // below this a sheet scrolls sideways instead

}  // namespace

// Strong focus lets the view take keys after a click or a tab. The viewport's own fill is off
// because paintEvent lays the grey ground itself.
SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
}

// Defined here, where PageJob, PageSheets and SheetPaper are complete types, which the smart
// pointers need to delete them.
SheetView::~SheetView() = default;

const SheetPaper* SheetView::Paper() const {
  if (linkPaper_) return linkPaper_.get();
  if (job_) return &job_->Paper();
  return nullptr;
}

// The job is shared and may outlive this view's hold on it, so its signals are cut first: the
// handler in Load reads job_, which is null after this. Load connects with two receivers, the view
// and its viewport, hence two disconnects. The link's sheets go before the document they were made
// from.
void SheetView::Drop() {
  if (job_) {
    disconnect(job_.get(), nullptr, this, nullptr);
    disconnect(job_.get(), nullptr, viewport(), nullptr);
  }
  job_.reset();
  linkSheets_.reset();
  linkDoc_.reset();
  linkPaper_.reset();
}

void SheetView::Load(std::shared_ptr<PageJob> job, std::function<void()> ready) {
  Drop();
  job_ = std::move(job);
  // Shared, because connect stores a copy of the handler: the copy and the direct call below must
  // see one flag for `ready` to run only once.
  auto done = std::make_shared<bool>(false);
  auto update = [this, ready = std::move(ready), done] {
    // Read before UpdateScrollBars sets the new range: a maximum still at 0 means there was
    // nothing to scroll yet, so the view starts at the top.
    const bool first = SheetCount() > 0 && verticalScrollBar()->maximum() == 0;
    ShowProgress();
    UpdateScrollBars();
    viewport()->update();
    if (first) {
      verticalScrollBar()->setValue(0);
      horizontalScrollBar()->setValue(0);
    }
    if (job_->Finished() && !*done) {
      *done = true;
      if (ready) ready();
    }
  };
  connect(job_.get(), &PageJob::Changed, this, update);
  connect(job_.get(), &PageJob::SheetsAtHand, viewport(), [this] { viewport()->update(); });
  // Run once by hand, for a job that already has sheets or is finished and may send no further
  // signal.
  update();
}

void SheetView::ShowLink(const QString& url, const QPageLayout& paper) {
  Drop();
  linkDoc_ = std::make_unique<QTextDocument>();
  // Escaped, since an & or a quote in the address would otherwise break the markup it is put into.
  const QString shown = url.toHtmlEscaped();
  linkDoc_->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(shown));
  linkPaper_ = std::make_unique<SheetPaper>(paper);
  linkSheets_ = std::make_unique<PageSheets>(*linkDoc_, paper);
  ShowProgress();
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

void SheetView::Close() {
  Drop();
  ShowProgress();
  UpdateScrollBars();
  viewport()->update();
}

// A bar in the middle of the view while the page is read and cut: over the
// sheets while there are none, at the view's foot once there are.
void SheetView::ShowProgress() {
  const bool busy = job_ && !job_->Finished() && !job_->Printing();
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
    label->setObjectName(QStringLiteral("label"));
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
    // Before the first slice is read there is no measure: the bar moves to
    // and fro.
    const bool reading = job_->GetState() == PageJob::State::Reading;
    // A range of 0 to 0 is Qt's busy indicator; otherwise the bar counts thousandths, so a
    // progress of 0.25 shows as 250.
    bar->setRange(0, reading ? 0 : 1000);
    if (!reading) bar->setValue(static_cast<int>(1000 * job_->Progress()));
  }
  if (auto* label = progress_->findChild<QLabel*>(QStringLiteral("label"))) {
    const int sheets = SheetCount();
    label->setText(
        sheets > 0
            ? QStringLiteral("Preparing the page for printing... %1 pages so far").arg(sheets)
            : QStringLiteral("Preparing the page for printing..."));
  }
  progress_->adjustSize();
  const QSize size(std::max(progress_->width(), viewport()->width() / 3), progress_->height());
  // In a view 600 high, a panel 90 high sits at 502 once there are sheets and at 170 before.
  const int top = SheetCount() > 0 ? viewport()->height() - size.height() - 8
                                   : (viewport()->height() - size.height()) / 3;
  progress_->setGeometry(
      QRect(QPoint((viewport()->width() - size.width()) / 2, std::max(0, top)), size));
  progress_->show();
  progress_->raise();
}

int SheetView::SheetCount() const {
  if (linkSheets_) return linkSheets_->Count();
  return job_ ? job_->SheetCount() : 0;
}

// Never enlarges. With paper 800 wide, a viewport of 624 leaves 600 and gives 0.75; one of 324
// would give 0.375, is held at 0.5, and the sheet scrolls sideways.
qreal SheetView::Scale() const {
  const SheetPaper* paper = Paper();
  if (!paper) return 1;
  const qreal room = viewport()->width() - 2 * kGap;
  return std::clamp(room / paper->paper.width(), kMinScale, qreal(1));
}

// Needs a page to be shown, as Paper() is not checked here.
QPointF SheetView::SheetAt(int index) const {
  const QSizeF paper = Paper()->paper * Scale();
  const qreal left = std::max(kGap, (viewport()->width() - paper.width()) / 2);
  return {left, kGap + index * (paper.height() + kGap)};
}

void SheetView::UpdateScrollBars() {
  const SheetPaper* sheetPaper = Paper();
  if (!sheetPaper || SheetCount() == 0) {
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  const QSizeF paper = sheetPaper->paper * Scale();
  // One gap above the first sheet and one below each: three sheets 500 high make 12 + 3 * 512 =
  // 1548, so a view 600 high scrolls by 948.
  const qreal height = kGap + SheetCount() * (paper.height() + kGap);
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
  const SheetPaper* sheetPaper = Paper();
  const int count = SheetCount();
  if (!sheetPaper || count == 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const qreal scale = Scale();
  const QSizeF paper = sheetPaper->paper * scale;
  const QRectF shown = painter.transform().inverted().mapRect(QRectF(e->rect()));
  // Only the sheets in view, found from the scroll position.
  const qreal pitch = paper.height() + kGap;
  // The gap below a sheet counts as part of its pitch. With a pitch of 512, a top edge at 1000
  // gives sheet 1; an area wholly within a gap still picks the sheet above, which the intersection
  // test below then skips.
  const int first = std::clamp(static_cast<int>((shown.top() - kGap) / pitch), 0, count - 1);
  const int last = std::clamp(static_cast<int>((shown.bottom() - kGap) / pitch), first, count - 1);
  // Told before drawing which sheets are in view; SheetsAtHand later brings the repaint.
  if (job_) job_->Want(first, last);
  for (int i = first; i <= last; ++i) {
    const QRectF sheet(SheetAt(i), paper);
    if (!sheet.intersects(shown)) continue;
    painter.fillRect(sheet.translated(2, 2), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    // Applied after the scaling, so the origin is in the paper's own units and shrinks with the
    // sheet.
    painter.translate(sheetPaper->origin);
    if (linkSheets_) {
      linkSheets_->Draw(painter, i);
    } else {
      job_->Draw(painter, i);
    }
    painter.restore();
  }
}

// A new width changes the scale, and with it the content's height and the panel's place.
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

// Nothing is shifted: paintEvent reads the scroll bars itself, and the progress panel, a child of
// the viewport, stays where it is.
void SheetView::scrollContentsBy(int, int) {
  viewport()->update();
}

}  // namespace qtui::detail
