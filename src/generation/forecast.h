// Forecasts: the real generation run (mode 1) on a throw-away copy of
// QTASKS, read afterwards for the orders it made there.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}

namespace generation {

// One forecast's copy of QTASKS, "QWOFORC<n>.MDB" in the data folder, n
// drawn at random from [low, high] until the name is free. The copy is
// written through the database layer, so it is consistent even while
// another workstation writes QTASKS, and it is never put over an existing
// file. The object removes its own file when it goes, on every path; it
// never removes a file it did not make. With `emptyOpenWO` the copy starts
// without open orders, so that the creation rule sees none and the orders
// found afterwards are the forecast's.
class ForecastCopy {
 public:
  ForecastCopy(core::Program& p, int low, int high, bool emptyOpenWO);
  ~ForecastCopy();
  ForecastCopy(const ForecastCopy&) = delete;
  ForecastCopy& operator=(const ForecastCopy&) = delete;

  // The copy's path as the program names it (data folder and name).
  const std::string& Path() const { return path_; }

 private:
  void Remove();
  std::string path_;
};

// The first forecast due date of the routine in DateFmt, trying horizons of
// 30, 90, 180, 270 and 365 days after its RoutStart: "X" when the routine
// does not exist, "*" when no order falls due within 365 days. Reports
// nothing; a failure before the first copy is made throws.
std::string ForecastNextDue(core::Program& p, const std::string& routNum);

// The same answer for each of several routines, in their order, from one
// copy and one run: each routine looks as far as ForecastNextDue would
// have looked for it when it found its answer (under creation rule "1" the
// horizon decides which occurrence the one order ends on), and no routine
// issues another's occurrence. A routine whose start is not a date answers
// "*".
std::vector<std::string> ForecastNextDues(core::Program& p,
                                          const std::vector<std::string>& routNums);

// The days from today to `start` plus `days`: a forecast's ForecastDays.
long ForecastDaysFrom(const std::string& storedStart, long days);

}  // namespace generation
