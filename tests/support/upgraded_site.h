// Test sites at the program's level: the host's databases brought to the end
// by every upgrade step, as the program finds them after its first start-up.
//
// The upgrade runs once per test process on a site of its own; each site
// then takes copies of its QTASKS, QWOC and QMPARM, so a test pays for a
// file copy, not for the 39 steps.
#pragma once

#include "support/site.h"

namespace test {

// Replaces the site's QTASKS.MDB, QWOC.MDB and QMPARM.MDB with upgraded ones.
void UpgradeSiteDatabases(const Site& site);

// A ProgramFixture whose data folder is at the program's level.
struct UpgradedProgramFixture : ProgramFixture {
  explicit UpgradedProgramFixture(SiteOptions options = {});
};

}  // namespace test
