// The upgrade of a site as the host leaves it, killed after each commit of
// each step's files, in the driver's work after the steps, and at sampled
// writes anywhere, then started again: the files end as those of an upgrade
// that was never killed, markers, seeded rows and filled fields included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "admin/upgrade.h"
#include "common/kill_points.h"
#include "jet/database.h"
#include "upgrade_test_util.h"

namespace {

using UpgradeCrashSite = admin_test::SavedHostSite;

TEST(AdminUpgradeCrash, AKilledUpgradeIsFinishedByTheNextStart) {
  UpgradeCrashSite f;
  admin::UpgradeDatabases(f.p());
  const std::vector<std::string> never = f.Dump();
  ASSERT_EQ(f.Keys().size(), 39u + 119u + 4u);

  // Commits wait for the disk in the killed runs, as the program's do.
  const auto upgrade = [&] {
    jet::SetDurableWrites(true);
    admin::UpgradeDatabases(f.p());
    return true;
  };
  f.Restore();
  const long writes = kill_points::CountPoints(upgrade);
  f.Restore();
  std::vector<long> points = kill_points::PointsOfStep(upgrade, "upgrade file committed");
  // Every step commits QMPARM, most QTASKS or QWOC as well.
  ASSERT_GE(points.size(), admin::UpgradeSteps().size());
  const size_t commits = points.size();
  // The driver's own work after the steps: the keys no step seeds, the
  // program's tables and the indexes.
  const long lastCommit = points.back();
  ASSERT_GT(writes, lastCommit);
  for (long i = 1; i <= 4; ++i) points.push_back(lastCommit + (writes - lastCommit) * i / 4);
  // And moments anywhere: within a step's transaction, part way through a
  // commit. Each ends as the commit before it or the one it was making,
  // so a sample does.
  std::mt19937 sample(20250911);
  std::uniform_int_distribution<long> anyPoint(1, writes);
  for (int i = 0; i < 15; ++i) points.push_back(anyPoint(sample));

  f.Restore();
  kill_points::Runner runner(upgrade);
  const kill_points::Points shard = kill_points::PointsOfThisProcess();
  int tried = 0;
  for (size_t i = static_cast<size_t>(shard.first - 1); i < points.size();
       i += static_cast<size_t>(shard.step)) {
    const std::string at = "point " + std::to_string(points[i]) + " of " + std::to_string(writes) +
                           (i < commits ? ", after a commit" : "");
    f.Restore();
    ASSERT_EQ(runner.RunKilledAt(points[i]), kill_points::Outcome::Killed) << at;
    // The next start.
    jet::CloseAllCached();
    admin::UpgradeDatabases(f.p());
    ASSERT_EQ(f.Dump(), never) << at;
    ++tried;
  }
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  RecordProperty("commits", static_cast<int>(commits));
  RecordProperty("points", static_cast<int>(writes));
  RecordProperty("afterTheSteps", static_cast<int>(writes - lastCommit));
  RecordProperty("tried", tried);
}

}  // namespace
