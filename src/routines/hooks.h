// The routine subsystem's calls into windows and procedures that are not
// built yet: the Routine Manager's list, the addendum window, and the
// routine analyzer and maturity legend of the chart subsystem. Each is set
// by the Install of the subsystem that builds it; an unset one is skipped.
#pragma once

#include <string>

#include "core/hooks.h"
#include "ui/picture.h"

namespace routines {

struct RoutineHooks : core::HookGroup<RoutineHooks> {
  // Refills the Routine Manager's grid (LoadRoutineList).
  core::Hook<void()> refreshRoutineList{this, "RoutineHooks::refreshRoutineList"};
  // Whether the addendum window frmRoutineXtra shows.
  core::Hook<bool()> routineXtraVisible{this, "RoutineHooks::routineXtraVisible"};
  // The on-time percentage of the routine's closed orders ("87%"), or ""
  // when there is nothing to measure (AnalyzeRoutine in its quiet mode).
  core::Hook<std::string(const std::string& routNum)> onTimeText{this, "RoutineHooks::onTimeText"};
  // The badge of a maturity level 1 to 5 (p1 to p5 of frmMaturity).
  core::Hook<ui::Picture(int level)> maturityBadge{this, "RoutineHooks::maturityBadge"};
};

}  // namespace routines
