#include "qtui/print/page_printer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "qtui/print/page_job.h"

namespace qtui::detail {

// ---- the progress window ----

PrintProgress::PrintProgress(QWidget* owner, bool shown) {
  if (!shown) return;
  dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Preparing the page for printing..."),
                                              QStringLiteral("Cancel"), 0, 1000, owner);
  dialog_->setWindowTitle(QStringLiteral("Printing"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
  QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(),
                   [this] { cancelled_ = true; });
}

PrintProgress::~PrintProgress() {
  Close();
}

void PrintProgress::Show(const QString& text, double done) {
  if (!dialog_) return;
  if (dialog_->labelText() != text) dialog_->setLabelText(text);
  dialog_->setValue(static_cast<int>(1000 * std::clamp(done, 0.0, 1.0)));
}

bool PrintProgress::Cancelled() const {
  return cancelled_ || (dialog_ && dialog_->wasCanceled());
}

void PrintProgress::Close() {
  if (!dialog_) return;
  cancelled_ = cancelled_ || dialog_->wasCanceled();
  dialog_->disconnect();
  dialog_->hide();
  dialog_.reset();
}

// ---- the sheets ----

namespace {

SheetHook& TheSheetHook() {
  static SheetHook hook;
  return hook;
}

// Runs the windows' events until `done` answers true or the user cancels;
// false when cancelled.
template <typename Done>
bool WaitFor(PageJob& job, PrintProgress& progress, Done done) {
  if (done()) return true;
  QEventLoop wait;
  auto check = [&] {
    if (done() || progress.Cancelled()) wait.quit();
  };
  QObject::connect(&job, &PageJob::Changed, &wait, check);
  QObject::connect(&job, &PageJob::SheetsAtHand, &wait, check);
  // The progress window's Cancel, and a look now and then.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &wait, check);
  poll.start(50);
  check();
  if (!done() && !progress.Cancelled()) wait.exec();
  return !progress.Cancelled();
}

}  // namespace

void SetSheetHook(SheetHook hook) {
  TheSheetHook() = std::move(hook);
}

bool PrintJobSheets(PageJob& job, QPagedPaintDevice& sheets, PrintProgress& progress,
                    const SheetsWritten& written) {
  // A printer's job is taken back from it; a file's is discarded by its
  // owner.
  const auto stop = [&] {
    if (auto* printer = dynamic_cast<QPrinter*>(&sheets)) printer->abort();
    return false;
  };
  const auto show = [&] {
    progress.Show(QStringLiteral("Preparing the page for printing..."), job.Progress() * 0.5);
  };
  job.SetPrinting(true);
  struct Done {
    PageJob& job;
    ~Done() { job.SetPrinting(false); }
  } printing{job};
  if (!WaitFor(job, progress, [&] {
        show();
        return job.Finished();
      }))
    return false;
  if (job.GetState() != PageJob::State::Ready) return false;
  const PrintingMemory memory;
  QPainter painter;
  if (!painter.begin(&sheets)) return false;
  const qreal scale = sheets.logicalDpiX() / kLayoutDpi;
  const int count = job.SheetCount();
  // The windows answer between the steps of each sheet: the printer's
  // writing of the sheet before (which waits for the disk when it is
  // busy), its slices, its drawing; not after each of those steps of
  // every sheet, which would take longer than the steps themselves.
  auto events = std::chrono::steady_clock::now();
  const auto answer = [&] {
    if (std::chrono::steady_clock::now() - events < std::chrono::milliseconds(5)) return;
    QCoreApplication::processEvents();
    events = std::chrono::steady_clock::now();
  };
  for (int i = 0; i < count; ++i) {
    const QString text = QStringLiteral("Printing page %1 of %2...").arg(i + 1).arg(count);
    progress.Show(text, 0.5 + 0.5 * i / std::max(1, count));
    job.Want(i, std::min(count - 1, i + 1));
    if (!WaitFor(job, progress,
                 [&] { return job.HasSheet(i) || job.GetState() == PageJob::State::Failed; }) ||
        job.GetState() != PageJob::State::Ready) {
      return stop();
    }
    if (const SheetHook& hook = TheSheetHook()) hook(i);
    if (progress.Cancelled()) {
      return stop();
    }
    if (i > 0) {
      sheets.newPage();
      answer();
    }
    painter.save();
    painter.scale(scale, scale);
    const bool drawn = job.Draw(painter, i);
    painter.restore();
    // The sheet before this one went to the output at this one's start: a
    // write that failed stops the print here.
    if (!drawn || (written && !written())) return stop();
    answer();
    if (progress.Cancelled()) {
      return stop();
    }
  }
  // The windows answer before the file's last write, which takes a while
  // for a document of thousands of sheets.
  QCoreApplication::processEvents();
  if (progress.Cancelled()) {
    return stop();
  }
  return painter.end();
}

}  // namespace qtui::detail
