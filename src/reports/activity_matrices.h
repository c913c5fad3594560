// The open/close matrices (by month, task type, priority and frequency),
// the cumulative matrix by month, and the priority and task type
// breakdowns of logged hours over open and closed orders.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 70, 71, 80 to 83 and 88.
void InstallActivityMatrices(core::Program& p);

}  // namespace reports
