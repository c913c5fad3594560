// The fixture other subsystems' tests start from: a site at the program's
// level, with files of its own.
#include "support/upgraded_site.h"

#include <gtest/gtest.h>

#include "admin/upgrade.h"

namespace {

TEST(AdminUpgradedSite, IsAtTheProgramsLevelWithFilesOfItsOwn) {
  test::UpgradedProgramFixture a;
  test::UpgradedProgramFixture b;
  EXPECT_EQ(test::Rows(a.site.qmparm(), "SELECT COUNT(*) FROM eKeys"),
            std::vector<std::string>{"162"});  // 39 markers, 119 settings, 4 further keys
  test::Exec(a.site.qtasks(), "INSERT INTO Dash (dm_indno) VALUES ('13')");
  EXPECT_EQ(test::Rows(a.site.qtasks(), "SELECT COUNT(*) FROM Dash"),
            std::vector<std::string>{"13"});
  EXPECT_EQ(test::Rows(b.site.qtasks(), "SELECT COUNT(*) FROM Dash"),
            std::vector<std::string>{"12"});
  admin::UpgradeDatabases(a.p());
  EXPECT_TRUE(a.driver.Shown().empty());
}

}  // namespace
