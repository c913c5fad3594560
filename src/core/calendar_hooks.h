// The calendar subsystem's windows as the windows before it open them.
// calendar::Install sets them.
#pragma once

#include "core/hooks.h"

namespace core {

struct CalendarHooks : HookGroup<CalendarHooks> {
  // ShowVisualScheduler: sets up and shows the calendar window modally,
  // then refreshes the main listing keeping its current row.
  Hook<void()> showVisualScheduler{this, "CalendarHooks::showVisualScheduler"};
};

}  // namespace core
