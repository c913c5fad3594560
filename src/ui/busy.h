// Long work done on the windows' thread in steps: a report writing millions
// of lines into the viewer, its statements sorting a whole history.
//
// The work calls Step() as often as it likes (a look at a clock); its
// statements, and its moves from row to row of a recordset, tick by
// themselves (jet::StatementTicks). Every few hundredths
// of a second the windows have their events, so they repaint, move and
// answer. After half a second the progress window shows, with the work's
// title, the text its progress function gives ("12,345 lines so far") and
// a Cancel; until then the user's input waits, and then only the progress
// window takes it, so no other window can start work over the work that
// runs. The program's timers do not tick while the work runs: each that
// came due ticks once when it ends (their handlers read the same files).
// A timer that only moves, shows or hides its own window (the pending
// items' balloon leaving on its time) keeps its time:
// ui::Timer::SetTicksThroughLongWork.
//
// A question asked during the work (a modal form, a message box, an input
// box, a common dialog) stands over it: the progress window closes, the
// timers run, and the work's clock starts again when the question is
// answered.
//
// While one statement holds the work (a sort of a whole history, a read of
// all its rows into the work's own store) and the progress text stays as it
// was when the statement began, the window says what the statement reads
// instead: "Reading closed work orders...", the words from the reading
// function the work was given (SetReading) for the tables the statement
// names. Once the work's own text moves again, it shows that.
//
// Cancel: the next Step throws vb::Cancelled, as does a statement that is
// stepping; the guards and retries of the program let it pass, so the work
// ends at once, and whoever began it catches it (or asks Cancelled()) and
// shows nothing of it. The progress window closes; while what the work
// read is given back (a piece at a time, vb::BetweenPieces), the windows
// still have their events and the user's input waits.
//
//   ui::BusyWork busy(driver, "Report", [&] { return Count() + " lines so far"; });
//   try {
//     for (...) { ...; busy.Step(); }
//   } catch (const vb::Cancelled&) { /* nothing to show */ }
//
// A window that shows its own progress beside the work (a percentage under
// its "Please wait" notice) lets it give way to the progress window
// (OwnProgress), so that the user sees one progress at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jet/database.h"

namespace ui {

class Driver;
class OwnProgress;

// What the progress window shows.
struct BusyProgress {
  std::string title;
  std::string text;
};

class BusyWork {
 public:
  BusyWork(Driver& driver, std::string title, std::function<std::string()> progress);
  ~BusyWork();
  BusyWork(const BusyWork&) = delete;
  BusyWork& operator=(const BusyWork&) = delete;

  // Lets the windows have their events when their time has come; throws
  // vb::Cancelled once the user has cancelled.
  void Step();
  bool Cancelled() const { return cancelled_; }
  // Whether its progress window shows now.
  bool WindowShown() const { return shown_; }

  // What the progress window says from now on (a report whose last step
  // saves a workbook says so); answers what it said until now.
  std::function<std::string()> SetProgress(std::function<std::string()> progress);

  // What a statement reads, in words that end "Reading ...": the words for
  // the first of its tables that has some, or "" to keep the work's text.
  using Reading = std::function<std::string(const std::vector<std::string>& tables)>;
  void SetReading(Reading reading) { reading_ = std::move(reading); }

  // A question stands over the work, and is answered (Driver::Question).
  void Pause();
  void Resume();

 private:
  friend class OwnProgress;
  using Clock = std::chrono::steady_clock;
  // The windows' events, when their time has come; false once cancelled.
  bool Events();
  // The progress window opened, or closed for a question: the windows'
  // own progress shows or gives way.
  void TellOwnProgress();
  // The progress window's text now.
  std::string ProgressText();

  Driver& driver_;
  std::string title_;
  std::function<std::string()> progress_;
  Reading reading_;
  // The statement last seen under way, the work's text when it was first
  // seen, and what it reads.
  uint64_t readingSerial_ = 0;
  std::string textBeforeReading_;
  std::string readingWords_;
  BusyWork* outer_;
  const Clock::duration every_;
  const Clock::duration showAfter_;
  Clock::time_point start_;
  Clock::time_point nextEvents_;
  int paused_ = 0;
  bool pumping_ = false;
  bool shown_ = false;
  bool cancelled_ = false;
  jet::StatementTicks ticks_;
  std::vector<OwnProgress*> own_;
};

// A window's own progress beside the long work running (the percentage
// under its "Please wait" notice): shown while the window wants it and the
// work's progress window does not show, so that it gives way as that window
// opens and comes back while a question closes it. It follows the
// innermost work running when it is made; without any it is the window's
// alone. `show` shows it or takes it away.
//
//   core::WorkbookWork work(p, "Exporting to Excel", app);
//   ui::OwnProgress percent(driver, [&](bool shown) { Label2.SetVisible(shown); });
//   percent.Show(true);
//   for (...) { ...; Label2.SetCaption(Percent(i)); work.Step(); }
//   percent.Show(false);
class OwnProgress {
 public:
  OwnProgress(Driver& driver, std::function<void(bool shown)> show);
  ~OwnProgress();
  OwnProgress(const OwnProgress&) = delete;
  OwnProgress& operator=(const OwnProgress&) = delete;

  // Whether the window wants its progress shown (while it works).
  void Show(bool wanted);
  // Whether it shows now.
  bool Shown() const { return shown_; }

 private:
  friend class BusyWork;
  void Update();
  BusyWork* work_;
  std::function<void(bool)> show_;
  bool wanted_ = false;
  bool shown_ = false;
};

}  // namespace ui
