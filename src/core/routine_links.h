// The routine number links of the work-order windows: the queue's detail
// pane, the work-order zoom, the history editor and viewer and the calendar
// open the routine window on the routine their order names; the routine
// windows open the routine analyzer. Both windows come later in the build,
// so each is one hook here, set by the Install of the subsystem that builds
// it: the routine openers by the routines, the analyzer by the charts.
#pragma once

#include <string>

#include "core/hooks.h"

namespace core {

// Who follows a routine link, which decides how the routine window opens.
enum class RoutineCaller {
  QueuePane,      // Label16 of the main window's detail pane: view only
  Zoom,           // Label16 of frmMax while its save is enabled: by the user's rights
  ZoomReadOnly,   // the same while frmMax's save (Command21) is disabled: view only
  HistoryEditor,  // Label16 of frmEditHistory: view only
  HistoryViewer,  // Label18 of frmSelWO: view only
  Calendar,       // lblRoutineNo of frmCalSched: view only
};

// Filled by the routine subsystem.
struct RoutineOpenerHooks : HookGroup<RoutineOpenerHooks> {
  // Opens the routine window modally on the routine for that caller. It
  // does nothing for a blank number, "---" or "N/A", nor for a user who is
  // not an administrator while the links to tasks and routines are off
  // (DISABLELINX); a routine that cannot be loaded has been reported.
  Hook<void(const std::string& routNum, RoutineCaller caller)> openRoutine{
      this, "RoutineOpenerHooks::openRoutine"};
};

// Filled by the chart subsystem.
struct RoutineAnalyzerHooks : HookGroup<RoutineAnalyzerHooks> {
  // The routine analyzer frmRoutineAnalyzer, shown modally on the routine
  // of WindowModes::AnalyzerRoutNum.
  Hook<void()> showRoutineAnalyzer{this, "RoutineAnalyzerHooks::showRoutineAnalyzer"};
};

}  // namespace core
