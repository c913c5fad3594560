// The maintenance schedules: the open orders that fall due, day by day,
// over the next 7, 14 or 30 days (all orders, routine orders only, or one
// task type) or over a picked range of days (one project, one assignment
// or a combination of custom categories).
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 34 to 36, 52, 56, 57 and 72 to 77.
void InstallSchedules(core::Program& p);

}  // namespace reports
