// Snap indicators: two passes over the listed rows that put a small picture
// in place of the completion column, "Show Activity Health" (days since an
// order last saw activity, in the four bands HEALTH0 to HEALTH3) and "Show
// Non-Working Assets" (whether the order's equipment is in a working
// state). Each menu item is a toggle: choosing the checked one restores the
// percentages. Each pass reads a fixed number of queries into maps, however
// many rows are listed.
#pragma once

#include <cstdint>
#include <string>

class frmMain;
namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace queue {

// Whole days from the order's latest activity-log entry (by date and time)
// to today, else from its generation date; 0 when the order is not found;
// 32767 when the age cannot be worked out.
int32_t GetActivityAgeDays(core::Program& p, jet::Database& qtasks, const std::string& woNum);

// menHealth and menSNWA.
void ShowActivityHealth(core::Program& p);
void ShowNonWorkingAssets(core::Program& p);

void BindSnapMenu(core::Program& p, frmMain& m);

}  // namespace queue
