#include "qtui/page_job.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <malloc.h>
#include <algorithm>
#include <mutex>

#include "qtui/page_sheets.h"

namespace qtui::detail {

namespace {

// A page of more characters than this gives its memory back when dropped.
constexpr int kLargePage = 1 << 20;

}  // namespace

// What the reading thread and the job share. The document belongs to the
// reading thread until it is handed over; a job dropped before that leaves
// it to the thread to throw away, so that each document is deleted on the
// thread it belongs to.
struct PageJob::Reading {
  std::mutex mutex;
  bool dropped = false;
  bool done = false;
  bool read = false;
  std::unique_ptr<QTextDocument> doc;
};

PageJob::PageJob(const QString& path, const QPageLayout& paper)
    : path_(path), paper_(paper), reading_(std::make_shared<Reading>()) {
  const QFileInfo file(path);
  size_ = file.exists() ? file.size() : -1;
  written_ = file.lastModified();
  QThread* windows = QCoreApplication::instance()->thread();
  QPointer<PageJob> self(this);
  std::shared_ptr<Reading> reading = reading_;
  QThreadPool::globalInstance()->start([path, paper, windows, self, reading] {
    auto doc = std::make_unique<QTextDocument>();
    const bool read = LoadHtmlPage(*doc, path);
    if (read) PrepareForSheets(*doc, paper);
    {
      const std::lock_guard<std::mutex> lock(reading->mutex);
      if (reading->dropped) return;  // the document goes with this thread
      doc->moveToThread(windows);
      reading->doc = std::move(doc);
      reading->read = read;
      reading->done = true;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
          if (self) self->TakeDocument();
        },
        Qt::QueuedConnection);
  });
}

PageJob::~PageJob() {
  std::unique_ptr<QTextDocument> handed;
  {
    const std::lock_guard<std::mutex> lock(reading_->mutex);
    reading_->dropped = true;
    handed = std::move(reading_->doc);
  }
  const bool large = doc_ && doc_->characterCount() > kLargePage;
  // The sheets go before the document they lay out.
  sheets_.reset();
  doc_.reset();
  handed.reset();
  // A large page was read on another thread, whose memory the allocator
  // keeps for that thread unless told to give it back.
  if (large) malloc_trim(0);
}

void PageJob::TakeDocument() {
  {
    const std::lock_guard<std::mutex> lock(reading_->mutex);
    if (!reading_->done || !reading_->doc) return;
    doc_ = std::move(reading_->doc);
    if (!reading_->read) state_ = State::Failed;
  }
  if (state_ == State::Failed) {
    emit Changed();
    return;
  }
  state_ = State::LayingOut;
  sheets_ = std::make_unique<PageSheets>(*doc_, paper_, PageSheets::InSteps{});
  steps_ = new QTimer(this);
  steps_->setInterval(0);
  connect(steps_, &QTimer::timeout, this, &PageJob::StepOn);
  steps_->start();
  emit Changed();
  // A small page is ready at once.
  StepOn();
}

void PageJob::StepOn() {
  if (Finished()) return;
  if (sheets_->Step()) {
    emit Changed();
    return;
  }
  steps_->stop();
  state_ = State::Ready;
  emit Changed();
}

double PageJob::Progress() const {
  // Reading takes about as long as laying out and cutting.
  switch (state_) {
    case State::Reading:
      return 0;
    case State::LayingOut:
      return 0.5 + 0.5 * sheets_->Progress();
    case State::Ready:
    case State::Failed:
      return 1;
  }
  return 1;
}

bool PageJob::Serves(const QString& path, const QPageLayout& paper) const {
  if (path != path_ || !(paper == paper_) || state_ == State::Failed) return false;
  const QFileInfo file(path);
  return file.exists() && file.size() == size_ && file.lastModified() == written_;
}

std::shared_ptr<PageJob> PageJobs::For(const QString& path, const QPageLayout& paper) {
  jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                             [](const std::weak_ptr<PageJob>& j) { return j.expired(); }),
              jobs_.end());
  for (const std::weak_ptr<PageJob>& j : jobs_) {
    std::shared_ptr<PageJob> job = j.lock();
    if (job && job->Serves(path, paper)) return job;
  }
  auto job = std::make_shared<PageJob>(path, paper);
  jobs_.push_back(job);
  return job;
}

}  // namespace qtui::detail
