// A Program on a copy of a demo site (the small one, or the old one that
// SiteOptions::demo asks for, made day first when the options' short date
// puts the day first): its host, add-in and program databases with their
// realistic rows, in a test site's folders (the same layout), with the
// add-ins known and the settings loaded as start-up leaves them. Each demo
// site is made once per test program build and kept in the build folder;
// each fixture copies its files. A day-first test also makes its
// workstation day first (test::DayFirstWorkstation) and tells the program
// (MonthFirst).
//
// A sweep that runs on both sites is a value-parameterised test, one suite
// per site (so that each is a test of its own in CTest):
//   class Sweep : public testing::TestWithParam<host::DemoSize> {};
//   INSTANTIATE_TEST_SUITE_P(Tidy, Sweep, testing::Values(host::DemoSize::Small));
//   INSTANTIATE_TEST_SUITE_P(Old, Sweep, testing::Values(host::DemoSize::Old));
//   TEST_P(Sweep, ...) { test::DemoProgramFixture f({.demo = GetParam()}); ... }
#pragma once

#include <filesystem>
#include <ostream>

#include "host/demo_site.h"
#include "support/site.h"

namespace host {
// The site in a parameterised test's name when it fails.
inline void PrintTo(DemoSize size, std::ostream* os) {
  *os << (size == DemoSize::Old ? "old" : size == DemoSize::Large ? "large" : "small");
}
}  // namespace host

namespace test {

struct DemoProgramFixture : ProgramFixture {
  explicit DemoProgramFixture(SiteOptions options = {});
  const host::DemoSize demo;  // the demo site copied
  // The demo site's own folder (read only: tests work on their copy).
  static const std::filesystem::path& DemoFolder(host::DemoSize size = host::DemoSize::Small,
                                                 bool dayFirst = false);
};

}  // namespace test
