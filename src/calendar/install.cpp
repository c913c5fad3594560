// The calendar subsystem's hooks: the visual scheduler that the main
// window, the approval window and the workload window open.
#include "calendar/install.h"

#include "calendar/balance.h"
#include "calendar/calendar.h"
#include "core/calendar_hooks.h"
#include "core/program.h"

namespace calendar {

void Install(core::Program& p) {
  p.Get<core::CalendarHooks>().showVisualScheduler = [&p] { ShowVisualScheduler(p); };
  InstallBalancing(p);
}

}  // namespace calendar
