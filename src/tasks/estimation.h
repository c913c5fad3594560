// The estimation analysis of a task: its last closed work orders' actual
// completion times against the task's estimate, as a chart and as mean,
// median, maximum and minimum in whole minutes, with a verdict on the
// estimate. The window is frmEstOptimize; the figures are plain functions
// here.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}

namespace tasks {

// Where the analysis is opened from: the Task Manager (its task is the
// grid's current row, and previous and next walk the grid) or the task
// window (its task and estimate are the window's fields as typed).
enum class EstimationFrom { TaskManager, TaskWindow };

// Shows frmEstOptimize modally; from the task window without its previous
// and next buttons.
void ShowEstimation(core::Program& p, EstimationFrom from);

// The number a text column holds: the text with "0" in front read as a
// number, so that an empty or null value counts as 0.
double StoredNumber(const std::string& text);
// A value to the nearest whole number, a half going up.
long WholeMinutes(double value);
// "(H h M m)" of a whole number of minutes.
std::string HoursAndMinutes(long minutes);

// One closed work order as the analysis charts it.
struct ClosedTime {
  double actual = 0;    // CmpMin
  double original = 0;  // the EstTime it carried
};

// The task's 50 most recent closed orders (skipped ones too when asked) by
// their close date (year, month, day of the stored "MM/DD/YYYY", equal
// dates by work-order number), oldest first. One query; throws on failure.
std::vector<ClosedTime> ReadClosedTimes(core::Program& p, const std::string& taskNum,
                                        bool includeSkipped);

struct EstimationFigures {
  long mean = 0, median = 0;        // to the nearest minute, a half going up
  long max = 0, min = 0;            // each time to the nearest minute
  std::vector<double> runningMean;  // the mean of the first k times
};
// The figures of one or more actual times.
EstimationFigures FiguresOf(const std::vector<double>& actual);

// Whether an estimate E fits the shown mean and median: the mean within
// 10 % of E, or the median within 5 %.
bool EstimateFits(long mean, long median, long estimate);

}  // namespace tasks
