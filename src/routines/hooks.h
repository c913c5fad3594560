// The routine subsystem's calls into windows and procedures that are not
// built yet: the Routine Manager's list and grid, the addendum window, the
// routine forecaster of the generation subsystem, and the on-time
// percentage, badges and maturity legend of the chart subsystem. Each is
// set by the Install of the subsystem that builds it; an unset one is
// skipped.
#pragma once

#include <string>

#include "core/hooks.h"
#include "ui/picture.h"

namespace ui {
class FlexGrid;
}

class frmAddRoutine;

namespace routines {

// Where the Routine Manager's grid stands: its current row and its first
// visible row.
struct GridPlace {
  int row = 0;
  int topRow = 0;
};

// What the Routine Manager hands the occurrence bypass viewer when it opens
// it: whether its edit command is enabled for the user (the viewer then
// opens routines for edit, otherwise for viewing), the size to give it when
// windows are sized to the main window (0 keeps its own), and the manager's
// logo and background pictures.
struct BypassViewerOpening {
  bool editAllowed = false;
  int width = 0;
  int height = 0;
  ui::Picture picture2;
  ui::Picture picture5;
};

struct RoutineHooks : core::HookGroup<RoutineHooks> {
  // Refills the Routine Manager's grid (LoadRoutineList).
  core::Hook<void()> refreshRoutineList{this, "RoutineHooks::refreshRoutineList"};
  // The place of the Routine Manager's grid ({0, 0} when it cannot be
  // read), and the grid put back on a place with that row's columns 0 to
  // 18 selected: the routine save keeps the user's place across its refill.
  core::Hook<GridPlace()> managerPlace{this, "RoutineHooks::managerPlace"};
  core::Hook<void(GridPlace)> restoreManagerPlace{this, "RoutineHooks::restoreManagerPlace"};
  // Whether the addendum window frmRoutineXtra shows.
  core::Hook<bool()> routineXtraVisible{this, "RoutineHooks::routineXtraVisible"};
  // The on-time percentage of the routine's closed orders ("87%"), or ""
  // when there is nothing to measure (AnalyzeRoutine in its quiet mode).
  core::Hook<std::string(const std::string& routNum)> onTimeText{this, "RoutineHooks::onTimeText"};
  // The badge of a maturity level 1 to 5 (p1 to p5 of frmMaturity).
  core::Hook<ui::Picture(int level)> maturityBadge{this, "RoutineHooks::maturityBadge"};
  // The maturity legend frmMaturity, shown modally with its top and its
  // right edge at these places on the screen (twips).
  core::Hook<void(int top, int right)> showMaturityLegend{this, "RoutineHooks::showMaturityLegend"};
  // The routine forecaster frmAddRoutineForecast over the routine window,
  // which has a starting date: it takes the window's start date, its
  // background (Picture2) and its routine number, and is shown modally.
  core::Hook<void(frmAddRoutine&)> showForecast{this, "RoutineHooks::showForecast"};
  // The Routine Manager's generation commands. manualPost posts a work
  // order at once from the routine on the row in hand of the manager's grid
  // Flx1 (columns 0 routine, 3 type, 4 item, 5 task), moving and selecting
  // in that grid as it goes; showGlobalStarts opens the start date change
  // window and showBypassViewer the occurrence bypass viewer, both modally.
  core::Hook<void(ui::FlexGrid& flx1)> manualPost{this, "RoutineHooks::manualPost"};
  core::Hook<void()> showGlobalStarts{this, "RoutineHooks::showGlobalStarts"};
  core::Hook<void(const BypassViewerOpening&)> showBypassViewer{this,
                                                               "RoutineHooks::showBypassViewer"};
  // The Routine Manager's cmdHeir: the routine hierarchy (frmHeirView with
  // lblMgr "2", LoadHierarchy under the wait pointer, caption "Routine
  // Hierarchy", Picture1 shown and Picture4 hidden), its edit button
  // enabled as given, shown modally.
  core::Hook<void(bool canEdit)> showRoutineHierarchy{this, "RoutineHooks::showRoutineHierarchy"};
  // The meter recording's record step: stores the reading (as typed,
  // trimmed) on every routine of the meter type and places the due
  // occurrences; true when the reading was stored.
  core::Hook<bool(const std::string& meterType, const std::string& reading)> recordMeterReading{
      this, "RoutineHooks::recordMeterReading"};
};

}  // namespace routines
