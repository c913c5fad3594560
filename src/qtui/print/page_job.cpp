#include "qtui/print/page_job.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "qtui/print/html_slices.h"
#include "qtui/print/report_lines.h"

namespace qtui::detail {

namespace {

// A page of more bytes than this gives the allocator's memory back when a
// reading of it has read to its end.
constexpr qint64 kLargePage = 1 << 20;

// Slices a reading reads ahead of the windows' thread.
constexpr size_t kReadAhead = 2;

struct Counts {
  std::atomic<int> jobs{0}, readings{0};
  std::atomic<long long> slices{0}, steps{0};
} counts;

// The threads reading pages. Each reading has threads of its own, which
// end with it: a reading waits for the windows' thread to take its slices,
// and one of a page kept in view waits for more to be asked of it, so none
// waits for another's turn. What a thread took goes with it when it ends
// (Qt's font cache of the thread) or to the next thread (the allocator's
// arena), rather than staying with a pool's idle threads, each taken in
// turn and each keeping its own.
class Readings {
 public:
  static Readings& Get() {
    // Never destroyed: a thread still running at the program's exit is
    // not waited for there.
    static auto* readings = new Readings;
    return *readings;
  }

  void Start(std::function<void()> work) {
    Reap();
    counts.readings.fetch_add(1);
    QThread* thread = QThread::create([work = std::move(work)] {
      work();
      counts.readings.fetch_sub(1);
    });
    thread->setObjectName(QStringLiteral("page reading"));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      threads_.emplace_back(thread);
    }
    thread->start();
  }

  bool WaitAll(int ms) {
    const QDeadlineTimer deadline(ms);
    std::vector<QThread*> threads;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& t : threads_) threads.push_back(t.get());
    }
    bool ended = true;
    for (QThread* t : threads) ended = t->wait(deadline) && ended;
    Reap();
    return ended;
  }

 private:
  // Lets go of the threads that have ended.
  void Reap() {
    std::vector<std::unique_ptr<QThread>> ended;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = threads_.begin(); it != threads_.end();) {
        if ((*it)->isFinished()) {
          ended.push_back(std::move(*it));
          it = threads_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& t : ended) t->wait();
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<QThread>> threads_;
};

// What the reading threads free goes back to the system. glibc keeps the
// free top of each thread's arena up to twice the largest block it has
// freed (megabytes, with a page's chunks and slices), and malloc_trim does
// not trim the arenas of threads: each preview of a large page kept that
// much more after it was closed. Fixed thresholds instead: blocks of a
// megabyte and more are mapped on their own, and an arena gives back what
// stands free at its top past 2 MB.
constexpr int kMapFrom = 1 << 20, kTrimPast = 2 << 20;

void KeepTheAllocatorLean() {
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    mallopt(M_TRIM_THRESHOLD, kTrimPast);
    return true;
  }();
  (void)once;
}

}  // namespace

PageWork PageWorkNow() {
  PageWork work;
  work.jobs = counts.jobs.load();
  work.readings = counts.readings.load();
  work.slices = counts.slices.load();
  work.steps = counts.steps.load();
  return work;
}

PrintingMemory::PrintingMemory() {
  KeepTheAllocatorLean();
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

PrintingMemory::~PrintingMemory() {
  mallopt(M_MMAP_THRESHOLD, kMapFrom);
  mallopt(M_TRIM_THRESHOLD, kTrimPast);
}

bool EndPageReadings(int ms) {
  return Readings::Get().WaitAll(ms);
}

// A slice read into a document, on its way to the windows' thread.
struct ReadSlice {
  int index = 0;
  std::unique_ptr<QTextDocument> doc;
  SliceJoins joins;
  qreal scale = 1;
  SliceTables tables;
  std::shared_ptr<const SliceStart> start;
};

// A reading of slices of the page, from the page's start or a slice's, up
// to `limit`, by kReadingThreads threads. What they and the job share; the
// documents handed over belong to the windows' thread, those being read to
// the threads reading them.
struct PageJob::Reader {
  std::mutex mutex;
  std::condition_variable cv;
  bool stop = false;
  std::atomic<bool> stopping{false};  // `stop`, read without the mutex
  bool done = false;                  // its last slice is read
  bool failed = false;
  int first = 0;
  int next = 0;         // the slice it reads next
  int turn = 0;         // the slice it hands over next
  size_t building = 0;  // slices being read into documents
  int limit = INT_MAX;
  // For slices read again: the size of the report lines of each from
  // `first`.
  std::vector<qreal> scales;
  std::deque<ReadSlice> ready;
  qint64 bytes = 0, size = 0;

  void Stop() {
    std::deque<ReadSlice> dropped;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      stopping = true;
      dropped.swap(ready);
    }
    cv.notify_all();
  }
};

// What the job keeps of each slice read: where it begins, how it joins its
// neighbours, the size of its report lines, and where it lies on the page.
struct PageJob::Record {
  std::shared_ptr<const SliceStart> start;
  SliceJoins joins;
  qreal scale = 1;
  std::vector<qreal> columns;  // of its first table, where it goes on from the slice before
  qreal offset = 0, origin = 0, end = 0;  // where it begins on the page; its strip's extent
  bool placed = false;
};

// A slice being laid out on the windows' thread: its document until its
// strip is made, which takes a step of its own (Qt lays out a slice's first
// table as the strip takes the sheet's width).
struct PageJob::Laying {
  int index = 0;
  std::unique_ptr<QTextDocument> doc;
  SliceJoins joins;
  std::unique_ptr<SliceStrip> strip;
  ColumnNeeds lastNeeds;  // of its last table's rows, where they go on in the next slice
  bool added = false;     // to the cutter
};

namespace {

// What the threads of one reading share besides the job's Reader: the page
// read in slices, one thread at a time, and the size of its report lines,
// which each slice takes from the one before.
struct SharedReading {
  SharedReading(const QString& path, const std::atomic<bool>& stopping)
      : page(path, [&stopping] { return stopping.load(); }) {}
  std::mutex slicing;  // one thread at a time reads the next slice
  std::unique_ptr<HtmlSlicer> slicer;
  bool ended = false;  // the slicer gave its last slice, or failed
  // A text report's lines are set at one size on every sheet, that which
  // the page's lines need, measured when the first slice with such lines
  // is read; a slice read again is set as it was. Taken by the slices in
  // their turn.
  PageReportLines page;
  ReportScale scale;
  std::atomic<int> left{kReadingThreads};  // threads at work
};

// One thread of a reading: takes the next slice, reads it into a document
// (beside the other threads), sizes its report lines in its turn and hands
// it over.
void ReadSlices(const std::shared_ptr<PageJob::Reader>& reader,
                const std::shared_ptr<SharedReading>& shared, const QString& path,
                const QPageLayout& paper, const std::shared_ptr<const SliceStart>& from,
                QThread* windows, const QPointer<PageJob>& self, const QUrl& base) {
  auto tell = [self] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
          if (self) QMetaObject::invokeMethod(self, "TakeSlices", Qt::DirectConnection);
        },
        Qt::QueuedConnection);
  };
  HtmlSlice slice;
  for (;;) {
    {
      const std::lock_guard<std::mutex> slicing(shared->slicing);
      if (shared->ended) break;
      {
        std::unique_lock<std::mutex> lock(reader->mutex);
        reader->cv.wait(lock, [&] {
          return reader->stop || (reader->ready.size() + reader->building <= kReadAhead &&
                                  reader->next <= reader->limit);
        });
        if (reader->stop) break;
        ++reader->building;
      }
      if (!shared->slicer) {
        shared->slicer =
            from ? std::make_unique<HtmlSlicer>(path, from) : std::make_unique<HtmlSlicer>(path);
        // A job dropped stops the reading inside a slice too, at its next
        // tag or run of text.
        shared->slicer->StopWhen(reader->stopping);
        if (!from) shared->scale.page = &shared->page;
      }
      const bool ok = shared->slicer->Ok();
      if (!ok || !shared->slicer->Next(slice)) {
        shared->ended = true;
        {
          const std::lock_guard<std::mutex> lock(reader->mutex);
          --reader->building;
          reader->failed = reader->failed || !ok;
          reader->done = true;
        }
        if (!ok) tell();
        break;
      }
      shared->ended = slice.last;
      const std::lock_guard<std::mutex> lock(reader->mutex);
      reader->next = slice.index + 1;
      reader->bytes = shared->slicer->BytesRead();
      reader->size = shared->slicer->Size();
    }
    const SliceJoins joins = JoinsOf(slice);
    SliceTables tables;
    std::unique_ptr<QTextDocument> doc =
        ReadSliceDocument(slice.html, joins, base, paper, from ? nullptr : &tables);
    slice.html.clear();
    {
      std::unique_lock<std::mutex> lock(reader->mutex);
      reader->cv.wait(lock, [&] { return reader->stop || reader->turn == slice.index; });
      if (reader->stop) break;  // the document goes with this thread
      if (!reader->scales.empty()) {
        const size_t k = static_cast<size_t>(slice.index - reader->first);
        shared->scale.factor =
            k < reader->scales.size() ? reader->scales[k] : reader->scales.back();
        shared->scale.known = true;
      }
    }
    // Its turn: the slices before it are sized and handed over.
    SizeSliceReportLines(*doc, paper, shared->scale);
    {
      const std::lock_guard<std::mutex> lock(reader->mutex);
      if (reader->stop) break;
      doc->moveToThread(windows);
      ReadSlice read;
      read.index = slice.index;
      read.doc = std::move(doc);
      read.joins = joins;
      read.scale = shared->scale.factor;
      read.tables = std::move(tables);
      read.start = slice.start;
      reader->ready.push_back(std::move(read));
      --reader->building;
      ++reader->turn;
      counts.slices.fetch_add(1, std::memory_order_relaxed);
      if (slice.last) reader->done = true;
    }
    reader->cv.notify_all();
    tell();
  }
  // The last thread of the reading lets go of what they shared.
  if (shared->left.fetch_sub(1) > 1) return;
  const bool stopped = reader->stopping.load();
  const bool large = shared->slicer && shared->slicer->Size() > kLargePage;
  shared->slicer.reset();
  if (!stopped) tell();
  // What the reading left free within the allocator's arenas goes back
  // to the system too (what stands free at their tops goes by itself).
  // Not for a reading stopped: trimming every arena takes a tenth of a
  // second and more, and the next preview or print takes that memory
  // again in any case.
  if (large && !stopped) malloc_trim(0);
}

std::shared_ptr<PageJob::Reader> StartReading(PageJob* job, const QString& path,
                                              const QPageLayout& paper,
                                              std::shared_ptr<const SliceStart> from, int first,
                                              int limit, std::vector<qreal> scales) {
  auto reader = std::make_shared<PageJob::Reader>();
  reader->first = reader->next = reader->turn = first;
  reader->limit = limit;
  reader->scales = std::move(scales);
  auto shared = std::make_shared<SharedReading>(path, reader->stopping);
  QThread* windows = QCoreApplication::instance()->thread();
  QPointer<PageJob> self(job);
  const QUrl base = QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/'));
  // Qt reads its application palette (for links) and font while it reads a
  // page; both are made, where they are not yet, here on the windows'
  // thread, not by two threads at once.
  (void)QGuiApplication::palette();
  (void)QGuiApplication::font();
  for (int t = 0; t < kReadingThreads; ++t)
    Readings::Get().Start([reader, shared, path, paper, from, windows, self, base] {
      ReadSlices(reader, shared, path, paper, from, windows, self, base);
    });
  return reader;
}

}  // namespace

PageJob::PageJob(const QString& path, const QPageLayout& paper)
    : path_(path), paper_(paper), cutter_(paper_.room) {
  const QFileInfo file(path);
  size_ = file.exists() ? file.size() : -1;
  written_ = file.lastModified();
  steps_ = new QTimer(this);
  steps_->setInterval(0);
  connect(steps_, &QTimer::timeout, this, &PageJob::StepOn);
  counts.jobs.fetch_add(1);
  KeepTheAllocatorLean();
  cutting_ = StartReading(this, path, paper, nullptr, 0, INT_MAX, {});
}

PageJob::~PageJob() {
  if (cutting_) cutting_->Stop();
  if (rereading_) rereading_->Stop();
  current_.reset();
  again_.clear();
  atHand_.clear();
  counts.jobs.fetch_sub(1);
}

bool PageJob::Unchanged() const {
  const QFileInfo file(path_);
  return file.exists() && file.size() == size_ && file.lastModified() == written_;
}

bool PageJob::Serves(const QString& path, const QPageLayout& paper) const {
  if (path != path_ || !(paper == paper_.layout) || state_ == State::Failed) return false;
  return Unchanged();
}

double PageJob::Progress() const {
  if (Finished()) return 1;
  if (!cutting_) return 0;
  const std::lock_guard<std::mutex> lock(cutting_->mutex);
  if (cutting_->size <= 0) return 0;
  return std::clamp(static_cast<double>(cutting_->bytes) / static_cast<double>(cutting_->size), 0.0,
                    0.99);
}

int PageJob::SheetCount() const {
  if (state_ == State::Ready) return static_cast<int>(cutter_.Cuts().size());
  if (state_ == State::Failed) return 0;
  // The last sheet begun may still grow.
  return static_cast<int>(cutter_.Cuts().size()) - 1;
}

void PageJob::Fail() {
  if (state_ == State::Failed) return;
  state_ = State::Failed;
  if (cutting_) cutting_->Stop();
  if (rereading_) rereading_->Stop();
  steps_->stop();
  current_.reset();
  again_.clear();
  emit Changed();
}

void PageJob::TakeSlices() {
  if (state_ == State::Failed) return;
  bool more = false;
  if (cutting_) {
    std::unique_lock<std::mutex> lock(cutting_->mutex);
    if (cutting_->failed) {
      lock.unlock();
      Fail();
      return;
    }
    if (!current_ && !cutting_->ready.empty()) {
      ReadSlice read = std::move(cutting_->ready.front());
      cutting_->ready.pop_front();
      lock.unlock();
      cutting_->cv.notify_all();
      Record record;
      record.start = read.start;
      record.joins = read.joins;
      record.scale = read.scale;
      if (read.joins.continuesTable) record.columns = WidenColumns(table_, read.tables.first);
      records_.push_back(record);
      current_ = std::make_unique<Laying>();
      current_->index = read.index;
      current_->lastNeeds = std::move(read.tables.last);
      current_->doc = std::move(read.doc);
      current_->joins = read.joins;
      more = true;
      if (state_ == State::Reading) {
        state_ = State::Cutting;
        emit Changed();
      }
    }
  }
  if (rereading_) {
    std::deque<ReadSlice> taken;
    bool failed = false;
    {
      const std::lock_guard<std::mutex> lock(rereading_->mutex);
      taken.swap(rereading_->ready);
      failed = rereading_->failed;
    }
    rereading_->cv.notify_all();
    const bool ended = rereading_->done || rereading_->stop;
    for (ReadSlice& read : taken) {
      auto laying = std::make_unique<Laying>();
      laying->index = read.index;
      laying->doc = std::move(read.doc);
      laying->joins = read.joins;
      again_.push_back(std::move(laying));
      more = true;
    }
    // A reading that ended without a slice wanted (the file is shorter
    // than it was) leaves nobody to wait for.
    if (!failed && ended && !rereading_->stop && wantLast_ >= 0) {
      for (int s = wantFirst_; s <= wantLast_; ++s)
        if (!atHand_.count(s) && !(current_ && current_->index == s) &&
            std::none_of(again_.begin(), again_.end(),
                         [s](const auto& l) { return l->index == s; }))
          failed = true;
    }
    if (failed) {
      Fail();
      return;
    }
  }
  if (more && !steps_->isActive()) steps_->start();
}

void PageJob::StepOn() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
  const int sheets = SheetCount();
  const size_t atHand = atHand_.size();
  bool worked = false;
  do {
    worked = StepOnce();
    if (worked) counts.steps.fetch_add(1, std::memory_order_relaxed);
  } while (worked && std::chrono::steady_clock::now() < until && state_ != State::Failed);
  if (!worked) steps_->stop();
  if (state_ == State::Failed) return;
  if (SheetCount() != sheets) emit Changed();
  if (atHand_.size() != atHand || !worked) emit SheetsAtHand();
}

bool PageJob::StepOnce() {
  // Slices read again for sheets wanted come first: someone waits for them.
  for (auto it = again_.begin(); it != again_.end(); ++it) {
    Laying& l = **it;
    if (MakeStrip(l) || l.strip->Step()) return true;
    const int index = l.index;
    std::unique_ptr<SliceStrip> strip = std::move(l.strip);
    again_.erase(it);
    KeepAtHand(index, std::move(strip));
    return true;
  }
  if (!current_) {
    TakeSlices();
    return current_ != nullptr || !again_.empty();
  }
  Laying& l = *current_;
  if (MakeStrip(l)) return true;
  if (!l.strip->LaidOut()) {
    l.strip->Step();
    return true;
  }
  Record& record = records_[static_cast<size_t>(l.index)];
  if (!l.added) {
    const qreal offset = l.index == 0 ? 0 : pageEnd_ + Gap(trailMargin_, *l.strip);
    record.offset = offset;
    record.origin = l.strip->Origin();
    record.end = l.strip->End();
    record.placed = true;
    cutter_.Add(*l.strip, offset, l.index);
    pageEnd_ = offset + l.strip->End() - l.strip->Origin();
    trailMargin_ = l.strip->TrailMargin();
    l.added = true;
    return true;
  }
  if (cutter_.Step()) return true;
  const bool last = l.strip->Joins().last;
  const int index = l.index;
  // What the next slice's first table goes on with.
  if (l.strip->Joins().endsInTable && !l.strip->EndTable().widths.empty()) {
    ColumnNeeds needs = std::move(l.lastNeeds);
    if (l.strip->EndTableGoesOn()) needs.Merge(table_.needs);
    table_ = l.strip->EndTable();
    table_.needs = std::move(needs);
  } else {
    table_ = {};
  }
  std::unique_ptr<SliceStrip> strip = std::move(l.strip);
  current_.reset();
  if (last) {
    cutter_.Finish();
    state_ = State::Ready;
    cutting_.reset();
  }
  KeepAtHand(index, std::move(strip));
  if (last) emit Changed();
  return true;
}

bool PageJob::MakeStrip(Laying& l) {
  if (l.strip) return false;
  l.strip = std::make_unique<SliceStrip>(std::move(l.doc), paper_, l.joins,
                                         records_[static_cast<size_t>(l.index)].columns);
  return true;
}

void PageJob::Touch(int index) {
  used_.remove(index);
  used_.push_back(index);
}

void PageJob::KeepAtHand(int index, std::unique_ptr<SliceStrip> strip) {
  atHand_[index] = std::move(strip);
  Touch(index);
  // The slices least recently drawn give way, but those wanted now.
  for (auto it = used_.begin();
       static_cast<int>(atHand_.size()) > kStripsAtHand && it != used_.end();) {
    if (*it >= wantFirst_ && *it <= wantLast_) {
      ++it;
      continue;
    }
    atHand_.erase(*it);
    it = used_.erase(it);
  }
}

std::vector<int> PageJob::SlicesOf(int sheet) const {
  std::vector<int> slices;
  const std::vector<qreal>& cuts = cutter_.Cuts();
  if (sheet < 0 || sheet >= static_cast<int>(cuts.size())) return slices;
  const qreal top = cuts[static_cast<size_t>(sheet)];
  const qreal bottom = sheet + 1 < static_cast<int>(cuts.size())
                           ? cuts[static_cast<size_t>(sheet) + 1]
                           : top + paper_.room;
  // The first slice that ends below the sheet's top, and on while they
  // begin above its foot.
  auto it = std::partition_point(records_.begin(), records_.end(), [&](const Record& r) {
    return r.placed && r.offset + r.end - r.origin <= top;
  });
  for (; it != records_.end() && it->placed; ++it) {
    const int index = static_cast<int>(it - records_.begin());
    if (index > 0 && it->offset >= bottom) break;
    slices.push_back(index);
  }
  return slices;
}

bool PageJob::HasSheet(int index) const {
  if (index < 0 || index >= SheetCount()) return false;
  for (int s : SlicesOf(index)) {
    if (atHand_.count(s)) continue;
    if (current_ && current_->index == s && current_->added) continue;
    return false;
  }
  return true;
}

void PageJob::Want(int first, int last) {
  if (state_ == State::Failed || SheetCount() == 0) return;
  // What the threads have read counts as at hand.
  TakeSlices();
  if (state_ == State::Failed) return;
  first = std::clamp(first, 0, SheetCount() - 1);
  last = std::clamp(last, first, SheetCount() - 1);
  const std::vector<int> a = SlicesOf(first);
  const std::vector<int> b = SlicesOf(last);
  if (a.empty() || b.empty()) return;
  const int placed = static_cast<int>(
      std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.placed; }));
  wantFirst_ = a.front();
  // And the slice after, which the next sheets need soon.
  wantLast_ = std::min(b.back() + 1, placed - 1);
  int missingFirst = INT_MAX, missingLast = -1;
  for (int s = wantFirst_; s <= wantLast_; ++s) {
    if (atHand_.count(s)) {
      Touch(s);
      continue;
    }
    if (current_ && current_->index == s) continue;
    bool laying = false;
    for (const auto& l : again_) laying = laying || l->index == s;
    if (laying) continue;
    missingFirst = std::min(missingFirst, s);
    missingLast = std::max(missingLast, s);
  }
  if (missingLast < 0) return;
  if (!Unchanged()) {
    Fail();
    return;
  }
  std::vector<qreal> scales;
  if (rereading_) {
    const std::lock_guard<std::mutex> lock(rereading_->mutex);
    // A reading under way that comes to these slices next reads on.
    if (!rereading_->stop && !rereading_->done && rereading_->turn <= missingFirst &&
        missingFirst - rereading_->turn <= 1) {
      for (int s = rereading_->first + static_cast<int>(rereading_->scales.size());
           s <= missingLast; ++s)
        rereading_->scales.push_back(records_[static_cast<size_t>(s)].scale);
      rereading_->limit = std::max(rereading_->limit, missingLast);
      rereading_->cv.notify_all();
      return;
    }
  }
  if (rereading_) rereading_->Stop();
  for (int s = missingFirst; s <= missingLast; ++s)
    scales.push_back(records_[static_cast<size_t>(s)].scale);
  rereading_ =
      StartReading(this, path_, paper_.layout, records_[static_cast<size_t>(missingFirst)].start,
                   missingFirst, missingLast, std::move(scales));
}

bool PageJob::Draw(QPainter& painter, int index) {
  if (!HasSheet(index)) {
    Want(index, index);
    return false;
  }
  std::vector<PlacedStrip> strips;
  for (int s : SlicesOf(index)) {
    const SliceStrip* strip = nullptr;
    if (auto it = atHand_.find(s); it != atHand_.end()) {
      strip = it->second.get();
      Touch(s);
    } else if (current_ && current_->index == s) {
      strip = current_->strip.get();
    }
    if (strip) strips.push_back({strip, records_[static_cast<size_t>(s)].offset});
  }
  const std::vector<qreal>& cuts = cutter_.Cuts();
  const qreal top = cuts[static_cast<size_t>(index)];
  const qreal bottom = index + 1 < static_cast<int>(cuts.size())
                           ? cuts[static_cast<size_t>(index) + 1]
                           : top + paper_.room;
  DrawSheet(painter, paper_, top, bottom, strips, index, state_ == State::Ready ? SheetCount() : 0);
  return true;
}

QTextDocument* PageJob::FirstDocument() const {
  if (auto it = atHand_.find(0); it != atHand_.end()) return &it->second->Document();
  if (current_ && current_->index == 0 && current_->strip) return &current_->strip->Document();
  return nullptr;
}

int PageJob::SheetAt(qreal y) const {
  return cutter_.SheetAt(y);
}

std::shared_ptr<PageJob> PageJobs::For(const QString& path, const QPageLayout& paper) {
  jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                             [](const std::weak_ptr<PageJob>& j) { return j.expired(); }),
              jobs_.end());
  for (const std::weak_ptr<PageJob>& j : jobs_) {
    std::shared_ptr<PageJob> job = j.lock();
    if (job && job->Serves(path, paper)) return job;
  }
  // Not made together with its count: a job's memory goes with it, not
  // with the last weak pointer to it.
  std::shared_ptr<PageJob> job(new PageJob(path, paper));
  jobs_.push_back(job);
  return job;
}

}  // namespace qtui::detail
