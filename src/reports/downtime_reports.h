// The downtime totals by item (codes 25 to 30) and by month (31 to 33),
// and the line/floor detail of downtime and time worked (66 to 69).
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of the downtime and time-worked reports.
void InstallDowntimeReports(core::Program& p);

}  // namespace reports
