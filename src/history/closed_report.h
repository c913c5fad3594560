// The closed work-order text report: one recorded value of a closed or
// skipped order a line, each caption padded to 22 characters so that every
// colon stands in column 23, and for users who may see costs the order's
// labour, material and miscellaneous costs with their taxes.
//
// One builder serves the history viewer (its order in QWOC, shown in the
// report viewer) and the archive viewer (its order in an archive file,
// written into its own details list); they differ in a few lines.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace history {

enum class ReportSource {
  // Every line stands alone: a value that cannot be read leaves its line
  // out and the rest of the report is still built.
  History,
  // A failure ends the report (the caller retries), but for the
  // project-request line, which is left out alone; no meter line; the parts
  // of the order listed after the costs.
  Archive,
};

// The report's lines for one order of `db` (the lines before the first data
// line, title and date, are the history viewer's own).
std::vector<std::string> ClosedOrderLines(core::Program& p, jet::Database& db,
                                          const std::string& woNum, ReportSource source);

// The history viewer's report of the order of a list entry ("WONum :
// ..."): title line, date and time, a blank line and the lines of QWOC's
// order, shown modally in the report viewer. An empty entry does nothing.
void ShowClosedOrderReport(core::Program& p, const std::string& listEntry);

// A time in minutes as "1 HOURS 30 MINUTES" (the total rounded to a whole
// minute first, core/hours_minutes.h).
std::string ReportTime(double minutes);

}  // namespace history
