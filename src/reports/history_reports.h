// The closure summaries by user (codes 14 to 17), the completion report
// (18, 50) and the work history summaries of one item (19 to 24).
#pragma once

#include <string>

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of the work history, closure and completion reports.
void InstallHistoryReports(core::Program& p);

// "YES" when `closeDate` is not after `dueDate`, else "NO - n DAYS LATE."
// (" DAY LATE." for one); "" when either stored date cannot be read.
std::string LatenessText(const std::string& dueDate, const std::string& closeDate);

}  // namespace reports
