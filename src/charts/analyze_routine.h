// The program's one rule for whether a routine's work orders were closed on
// time. AnalyzeRoutine reads a routine's latest closed orders and classes
// each against its due date; the routine window, the item analyzer, the
// Routine Analyzer and the on-time reports all judge by it. The listing and
// the closure chart of the Routine Analyzer are drawn from its answer on
// surfaces the caller hands in, so a report needs no window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {
class Program;
struct Settings;
}  // namespace core
namespace jet {
class Database;
}
namespace ui {
class ListBox;
class PictureBox;
}  // namespace ui

namespace charts {

// Sample size, variance in whole days (applied on both sides of the due
// date) and whether an early completion counts as not on time.
struct OnTimeRule {
  long sample = 10;
  long variance = 0;
  bool excludeEarly = false;
};
// The saved settings OnTimeSample, OnTimeVar and OnTimeExclEarly.
OnTimeRule SavedOnTimeRule(const core::Settings& s);

enum class OnTimeClass { kEarly, kOnTime, kLate };

// One closed order of the sample, its dates as stored.
struct ClosedOrder {
  std::string woNum, generatedOn, dueOn, closeDate, meterPost;
  std::optional<long> delta;  // close date minus due date, in days
  long duration = 0;          // close date minus generation date (0 when unreadable)
  OnTimeClass cls = OnTimeClass::kLate;
};

struct RoutineOnTime {
  enum class Answer {
    kBlankNumber,  // the routine number was blank: nothing was read
    kNoSample,     // the routine has no closed order to judge
    kMeasured,
  };
  Answer answer = Answer::kBlankNumber;
  std::vector<ClosedOrder> orders;  // highest work-order number first
  int onTime = 0;
  int notOnTime = 0;
  long totalDays = 0;  // the sum of the durations

  bool Measured() const { return answer == Answer::kMeasured; }
  // The on-time share, 0 without a sample.
  double Ratio() const;
  // The share as "96%": "0%" without a sample, "" for a blank number.
  std::string PercentText() const;
};

// Classes a delta in days against the variance; a delta that could not be
// read (an unreadable due or close date) is late.
OnTimeClass ClassOf(std::optional<long> delta, long variance);

// The routine's latest `rule.sample` closed (not skipped) orders, highest
// number first, judged by the rule. Stored dates are read month first on
// every workstation. A file that cannot be read gives no sample; nothing is
// reported.
RoutineOnTime AnalyzeRoutine(core::Program& p, const std::string& routNum, const OnTimeRule& rule);
// The same on a history file the caller keeps open (QWOC.MDB), for callers
// that judge many routines in one pass.
RoutineOnTime AnalyzeRoutine(core::Program& p, jet::Database& history, const std::string& routNum,
                             const OnTimeRule& rule);

// The Routine Analyzer's listing: its header, then one line per order.
std::vector<std::string> ClosureListing(core::Program& p, const RoutineOnTime& r);
// Clears `list` and fills it with ClosureListing, the header selected.
void FillClosureListing(core::Program& p, const RoutineOnTime& r, ui::ListBox& list);
// Draws the closure chart: grid, legend, one bar per order as a staircase
// and the on-time title ("No Data" without a sample).
void DrawClosureChart(const RoutineOnTime& r, ui::PictureBox& chart);

}  // namespace charts
