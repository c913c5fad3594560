// The generation run: every active routine whose next due dates fall within
// the look-ahead gets its occurrences placed and its orders made, pass
// after pass, until a pass finds nothing due.
//
// A live run (mode 0) works on QTASKS, shows the busy window (its cancel),
// applies automatic approval first, reserves the new orders' parts at the
// end, sends the queued approval notices and refills the queue. A forecast
// run (mode 1) works on the copy its maker names in ForecastRequest, over
// its days and routine, and only advances the maker's progress bar.
//
// Occurrences are written in batches, each one transaction committed every
// RunPacing::batchLength, so that other workstations wait briefly; within a
// batch each occurrence is a unit that commits whole or leaves nothing. An
// occurrence another workstation has issued meanwhile (the routine's start
// has moved since the pass read it) is passed over, so two programs running
// at once make each order once. A routine whose start date or frequency
// cannot be worked with, or whose occurrence fails, is set aside for the
// rest of the run: the others are generated. PV051 when the run's own steps
// fail, at most once per run.
#pragma once

namespace core {
class Program;
}
namespace ui {
class ProgressBar;
}

namespace generation {

// `reportFailure` false leaves the report of a run that fails after its
// attempts to the caller (RunReport::failed, the error recorded).
void RunScheduler(core::Program& p, int mode, ui::ProgressBar* progress = nullptr,
                  bool reportFailure = true);

// What the last run did (for the busy window's line and the tests).
struct RunReport {
  long routines = 0;  // routines checked, all passes
  int passes = 0;
  long orders = 0;  // orders made
  bool cancelled = false;
  bool failed = false;  // PV051 after the attempts
};

}  // namespace generation
