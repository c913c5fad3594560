// Manual posting: the Routine Manager's command that makes one open order
// from the routine on the row in hand of its grid at once, due a set number
// of days from today, without touching the routine (its start date, its
// count and its cascades stay as they are).
#pragma once

#include <string>

namespace core {
class Program;
}
namespace ui {
class FlexGrid;
}

namespace generation {

// The Routine Manager's Command5 on its grid Flx1 (columns 0 routine, 3
// type, 4 item, 5 task). The number, the order, its creation record and its
// copies are written in one transaction: on PV125 nothing remains. The
// notice and the queue refill follow the commit.
void ManualPost(core::Program& p, ui::FlexGrid& flx1);

// Whether the routine is suspended: false when it is not in rTasks, true
// when its RoutSuspend reads as 1 or cannot be read. Reports nothing.
bool IsRoutineSuspended(core::Program& p, const std::string& routNum);

}  // namespace generation
