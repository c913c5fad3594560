// The cost reports (codes 41 to 44, 49 and 55), the labour summaries by
// assignee (45, 46) and one assignee's work load and history (48).
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of the cost and labour reports.
void InstallCostReports(core::Program& p);

}  // namespace reports
