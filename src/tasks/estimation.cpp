// The figures of the estimation analysis and its one read of the history.
//
// The history is read with one query that returns the 50 rows to chart;
// bench/task_manager_bench.cpp compares it with the same query in plain
// SQLite on the large demo site.
#include "tasks/estimation.h"

#include <algorithm>
#include <cmath>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "tasks/frmEstOptimize.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/frmWOSetup.h"
#include "vb/strings.h"

namespace tasks {

double StoredNumber(const std::string& text) {
  return vb::Val("0" + text);
}

long WholeMinutes(double value) {
  return static_cast<long>(std::floor(value + 0.5));
}

std::string HoursAndMinutes(long minutes) {
  const long hours = static_cast<long>(std::floor(minutes / 60.0));
  return "(" + std::to_string(hours) + " h " + std::to_string(minutes % 60) + " m)";
}

std::vector<ClosedTime> ReadClosedTimes(core::Program& p, const std::string& taskNum,
                                        bool includeSkipped) {
  // Newest first, the first 50 taken here: Jet's "Top 50" keeps ties with
  // the 50th row and so costs a second pass over the history.
  std::string sql = "Select CmpMin, EstTime from WOC where TaskNum = ?";
  if (!includeSkipped) sql += " and CloseType = '0'";
  sql += " order by StoredDate(CloseDate) desc, WONum desc";
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(sql, {vb::Variant(taskNum)});
  std::vector<ClosedTime> times;
  for (; !rs.Eof() && times.size() < 50; rs.MoveNext()) {
    times.push_back(
        {StoredNumber(core::FieldText(rs.Value(0))), StoredNumber(core::FieldText(rs.Value(1)))});
  }
  std::reverse(times.begin(), times.end());
  return times;
}

EstimationFigures FiguresOf(const std::vector<double>& actual) {
  EstimationFigures f;
  if (actual.empty()) return f;
  double sum = 0;
  f.max = 0;
  f.min = 9999999;
  for (size_t k = 0; k < actual.size(); ++k) {
    sum += actual[k];
    f.runningMean.push_back(sum / static_cast<double>(k + 1));
    const long whole = WholeMinutes(actual[k]);
    f.max = std::max(f.max, whole);
    f.min = std::min(f.min, whole);
  }
  f.mean = WholeMinutes(sum / static_cast<double>(actual.size()));
  std::vector<double> sorted = actual;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  f.median = WholeMinutes(median);
  return f;
}

bool EstimateFits(long mean, long median, long estimate) {
  // In whole numbers: 0.9 E <= mean <= 1.1 E, or 0.95 E <= median <= 1.05 E.
  return (10 * mean >= 9 * estimate && 10 * mean <= 11 * estimate) ||
         (20 * median >= 19 * estimate && 20 * median <= 21 * estimate);
}

void ShowEstimation(core::Program& p, EstimationFrom from) {
  frmEstOptimize& f = p.Form<frmEstOptimize>();
  ui::Form* owner = nullptr;
  if (from == EstimationFrom::TaskWindow) {
    core::Guard(p, [&] { f.Command1.SetVisible(false); });
    core::Guard(p, [&] { f.Command3.SetVisible(false); });
    owner = p.IfLoaded<frmWOSetup>();
  } else {
    owner = p.IfLoaded<frmTaskMgr>();
  }
  core::Guard(p, [&] { f.Show(ui::vbModal, owner); });
}

}  // namespace tasks
