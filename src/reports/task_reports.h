// The task reports: the routines of each item with their last completion
// or overdue state, an item's closure history, the task library grouped by
// task type, contractor or frequency, and the checks for inventoried parts
// of tasks and open orders that the inventory no longer holds.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 5 to 13, 37, 38 and 40.
void InstallTaskReports(core::Program& p);

}  // namespace reports
