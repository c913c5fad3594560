// The activity history by user (today and yesterday, or a picked range)
// and one user's activity over a picked range, from the individual
// activity-log entries of open and closed orders.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 84, 85 and 101.
void InstallActivityByUser(core::Program& p);

}  // namespace reports
