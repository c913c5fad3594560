// The downtime and time worked that the activity log holds for a picked
// range, over open and closed orders together: by month, by item, for one
// item, and by month with a task type breakdown.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 89 to 98.
void InstallActivityLogTotals(core::Program& p);

}  // namespace reports
