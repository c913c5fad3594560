// The routine reports: each routine's on-time percentage (all routines or
// one task type), the date each routine was last performed (by routine or
// by task description), and the reading sheet of the meter-based routines.
#pragma once

#include <map>
#include <string>

namespace core {
class Program;
}

namespace reports {

// The last closed (not skipped) date of every routine that has one, by
// routine number, read in one pass over the closed orders; stored dates
// are read month first. Throws when the history cannot be read.
std::map<std::string, double> LastClosedDates(core::Program& p);

// Registers the bodies of codes 39, 78, 79, 86 and 87.
void InstallRoutineReports(core::Program& p);

}  // namespace reports
