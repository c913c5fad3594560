// A Program on a copy of the small demo site: its host, add-in and program
// databases with their realistic rows, in a test site's folders (the same
// layout), with the add-ins known and the settings loaded as start-up
// leaves them. The demo site is made once per test program build and kept
// in the build folder; each fixture copies its files.
#pragma once

#include <filesystem>

#include "support/site.h"

namespace test {

struct DemoProgramFixture : ProgramFixture {
  explicit DemoProgramFixture(SiteOptions options = {});
  // The demo site's own folder (read only: tests work on their copy).
  static const std::filesystem::path& DemoFolder();
};

}  // namespace test
