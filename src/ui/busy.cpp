// Long work on the windows' thread: the pace of its events, its progress
// window and its Cancel (busy.h).
#include "ui/busy.h"

#include <utility>

#include "ui/driver.h"
#include "vb/error.h"

namespace ui {

// Works can nest: each one puts itself in the driver's busy_ and keeps the one it found there in
// outer_, so the driver points at the innermost. Step and the statements' ticks both go through
// Events, which reads the clock, fills in the progress text and hands control to the driver; the
// driver's answer becomes cancelled_. Pause and Resume walk the whole chain of works. A work and
// its OwnProgress objects point at each other, so each unhooks itself when it is destroyed.
BusyWork::BusyWork(Driver& driver, std::string title, std::function<std::string()> progress)
    : driver_(driver),
      title_(std::move(title)),
      progress_(std::move(progress)),
      outer_(driver.busy_),
      every_(std::chrono::milliseconds(driver.PaceOfBusyWork().eventsMs)),
      showAfter_(std::chrono::milliseconds(driver.PaceOfBusyWork().showAfterMs)),
      start_(Clock::now()),
      nextEvents_(start_ + every_),
      ticks_([this] { return Events(); }) {
  driver_.busy_ = this;
  driver_.HoldTimers(true);
}

BusyWork::~BusyWork() {
  driver_.busy_ = outer_;
  // A window's progress that outlives the work is the window's alone.
  for (OwnProgress* own : std::exchange(own_, {})) own->work_ = nullptr;
  // Pause has already closed the window and released the timers, so a work that ends under a
  // question must not do either again.
  if (paused_ > 0) return;
  if (shown_) driver_.CloseBusyWindow();
  driver_.HoldTimers(false);
}

void BusyWork::Step() {
  if (!Events()) throw vb::Cancelled();
}

bool BusyWork::Events() {
  // The driver's events can run code that ticks again; pumping_ turns such a nested call into a
  // plain answer instead of a second round of events.
  if (paused_ > 0 || pumping_) return !cancelled_;
  const Clock::time_point now = Clock::now();
  if (now < nextEvents_) return !cancelled_;
  pumping_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{pumping_};
  if (cancelled_) {
    // What the cancelled work read goes back while it ends: the windows
    // repaint meanwhile, and the user's input waits for its end.
    if (shown_) driver_.CloseBusyWindow();
    shown_ = false;
    driver_.BusyEvents(nullptr);
    // The next turn is counted from after the events, so slow handlers don't use up the work's
    // share of the time.
    nextEvents_ = Clock::now() + every_;
    return false;
  }
  BusyProgress progress;
  const bool show = shown_ || now - start_ >= showAfter_;
  if (show) {
    progress.title = title_;
    progress.text = ProgressText();
    if (!shown_) {
      // Set before the call, because each OwnProgress reads WindowShown() to decide whether to
      // give way.
      shown_ = true;
      TellOwnProgress();
    }
  }
  cancelled_ = driver_.BusyEvents(show ? &progress : nullptr);
  nextEvents_ = Clock::now() + every_;
  return !cancelled_;
}

std::string BusyWork::ProgressText() {
  std::string text = progress_ ? progress_() : std::string();
  if (!reading_) return text;
  std::optional<jet::StatementUnderWay> statement = jet::StatementUnderWayNow();
  if (!statement) {
    readingSerial_ = 0;
    return text;
  }
  // A new serial means another statement: its words are asked for once and the text of this moment
  // is kept. As soon as the work's text differs from it, that text wins again.
  if (statement->serial != readingSerial_) {
    readingSerial_ = statement->serial;
    textBeforeReading_ = text;
    readingWords_ = reading_(statement->tables);
  }
  if (readingWords_.empty() || text != textBeforeReading_) return text;
  return "Reading " + readingWords_ + "...";
}

std::function<std::string()> BusyWork::SetProgress(std::function<std::string()> progress) {
  std::swap(progress_, progress);
  return progress;
}

void BusyWork::Pause() {
  // Questions may overlap, so paused_ counts them. The first one closes the window and frees the
  // timers; the last Resume undoes it, outer works first, in the reverse order of Pause.
  if (paused_++ == 0) {
    if (shown_) {
      driver_.CloseBusyWindow();
      shown_ = false;
      TellOwnProgress();
    }
    driver_.HoldTimers(false);
  }
  if (outer_) outer_->Pause();
}

void BusyWork::Resume() {
  if (outer_) outer_->Resume();
  if (--paused_ == 0) {
    driver_.HoldTimers(true);
    start_ = Clock::now();
    nextEvents_ = start_ + every_;
  }
}

void BusyWork::TellOwnProgress() {
  for (OwnProgress* own : own_) own->Update();
}

OwnProgress::OwnProgress(Driver& driver, std::function<void(bool shown)> show)
    : work_(driver.RunningWork()), show_(std::move(show)) {
  if (work_) work_->own_.push_back(this);
}

OwnProgress::~OwnProgress() {
  if (work_) std::erase(work_->own_, this);
}

void OwnProgress::Show(bool wanted) {
  wanted_ = wanted;
  Update();
}

void OwnProgress::Update() {
  shown_ = wanted_ && !(work_ && work_->WindowShown());
  show_(shown_);
}

}  // namespace ui
