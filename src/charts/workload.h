// The workload performance analysis: work orders created and closed per
// calendar month over the last 25 months, and the rate of active months in
// which fewer orders were closed than created, with its verdict.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace core {
class Program;
}
namespace jet {
class Where;
}

namespace charts {

inline constexpr int kWorkloadMonths = 25;

// Months newest first: labels "YYYY/MM" from the month of `today` back, and
// the counts of each; totals over these months only.
struct WorkloadMonths {
  std::vector<std::string> labels;
  std::vector<long> created, closed;
  long createdTotal = 0, closedTotal = 0;
  bool createdRead = false, closedRead = false;  // a read returned a row
};

// The month labels, `today`'s month first.
std::vector<std::string> WorkloadLabels(double today, int months);

// Counts the orders of the kind `projReq` selects: created from the
// generation dates of closed (not skipped) history and of open orders,
// closed from the close dates of closed history. The month is cut from the
// trimmed stored text (month first on every workstation). Each read goes
// under the retry convention (PV409, PV410, PV408); a failed one adds
// nothing.
WorkloadMonths ReadWorkload(core::Program& p, const jet::Where& projReq, double today);

// The share in whole percent (cut) of active months (either count not 0)
// with fewer closed than created; 0 without active months.
int WorkloadRate(const std::vector<long>& created, const std::vector<long>& closed);

struct WorkloadVerdict {
  int upTo;  // the band's highest rate
  const char* text;
  ui::Color box;
  int markerLeft;
  bool enlargedMarker;
  bool whiteText;
};
const WorkloadVerdict& VerdictOf(int rate);

}  // namespace charts
