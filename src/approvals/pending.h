// The pending-approval count at start-up: automatic approval, the main
// window's badge, and the "Items Pending" balloon that points at it.
#pragma once

#include "ui/region.h"

namespace core {
class Program;
}

namespace approvals {

// The balloon timer's ticks since the program started.
struct BalloonState {
  int BalloonTicks = 0;
};

// CheckPendingApprovals: automatic approval, then the count into the badge
// (hidden at zero, and under AppButtonHide), and the balloon armed while the
// approvals button is enabled and visible and BYPBUBBLE is off. One retry
// unit that starts again with automatic approval; PV252.
void CheckPendingApprovals(core::Program& p);

// The balloon's outline: its 23 points (pixels at 15 twips per pixel)
// scaled to the screen's twips per pixel, rounded half to even, then times
// the scale plus the offset, as one polygon with alternate filling.
ui::Region BuildBalloonRegion(core::Program& p, double scaleX, double scaleY, int offsetX,
                              int offsetY);

}  // namespace approvals
