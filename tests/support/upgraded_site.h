// Test sites at the program's level: the host's databases brought to the end
// by every upgrade step, as the program finds them after its first start-up.
//
// The upgrade runs once per test process on a site of its own; each site
// then takes copies of its QTASKS, QWOC and QMPARM, so a test pays for a
// file copy, not for the 39 steps.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "support/site.h"

namespace test {

// A folder of files that a test program makes once and keeps in the build
// folder for its next processes (every test runs in a process of its own),
// under a name that changes when the program is rebuilt. The first process
// to need it runs `make` on the empty folder, under a lock.
std::filesystem::path CachedFolder(const std::string& kind,
                                   const std::function<void(const std::filesystem::path&)>& make);

// Puts the program's pictures into `folder` as WriteProgramPictures does,
// copied from a set drawn once per build.
void WritePictures(const std::filesystem::path& folder);

// Replaces the site's QTASKS.MDB, QWOC.MDB and QMPARM.MDB with upgraded ones.
void UpgradeSiteDatabases(const Site& site);

// A ProgramFixture whose data folder is at the program's level.
struct UpgradedProgramFixture : ProgramFixture {
  explicit UpgradedProgramFixture(SiteOptions options = {});
};

}  // namespace test
