// The calendar subsystem's windows that earlier subsystems open: the visual
// scheduler and the workload chart. calendar::Install sets them; unset, the
// command opens nothing.
#pragma once

#include "core/hooks.h"

namespace core {

struct CalendarHooks : HookGroup<CalendarHooks> {
  // ShowVisualScheduler: the calendar window, filled and shown modally.
  Hook<void()> showVisualScheduler{this, "CalendarHooks::showVisualScheduler"};
  // The workload chart frmBalance: BalanceFromWO 0 and no forecast copy
  // (ForecastDB ""), LoadWorkloadChart, sized to the main window less 600
  // twips under AutoSizeForms, the logo, shown modally.
  Hook<void()> showWorkload{this, "CalendarHooks::showWorkload"};
};

}  // namespace core
