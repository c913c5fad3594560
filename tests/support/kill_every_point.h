// The loop of a kill test: a piece of work killed at one point after
// another (common/kill_points.h), each run from the files as the test saved
// them, and the test's checks of what each kill left behind, until a run
// gets to its end.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "common/kill_points.h"

namespace test {

// Runs `work` in copies of this process killed at each point that this
// process tries (kill_points::PointsOfThisProcess), calling `restore`
// before each run and `afterKill` with the point after each kill, until a
// run finishes; then records how many points there were, and expects the
// point of the finished run to lie beyond `minPoints` (the work has at
// least that many points). The copies start from the state of this
// process now (close the database connections kept for reuse first). Call
// it under ASSERT_NO_FATAL_FAILURE: a failed assertion, in `afterKill` too,
// ends the loop.
inline void RunKilledAtEveryPoint(const std::function<bool()>& work,
                                  const std::function<void()>& restore, long minPoints,
                                  const std::function<void(long point)>& afterKill) {
  kill_points::Runner runner(work);
  const kill_points::Points points = kill_points::PointsOfThisProcess();
  long point = points.first;
  for (;; point += points.step) {
    restore();
    const auto outcome = runner.RunKilledAt(point);
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    afterKill(point);
    if (testing::Test::HasFatalFailure()) return;
  }
  testing::Test::RecordProperty("points", static_cast<int>(point - 1));
  EXPECT_GT(point, minPoints);
}

}  // namespace test
