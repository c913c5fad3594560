// The Qt application that the app tests' windows run in (offscreen unless
// the environment names a window system), made once for the test program.
#pragma once

#include <memory>

#include "core/program.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"

namespace app_test {

// A program of its own on a demo site's files, under the Qt driver, with
// the profile's hand-over taken as the test fixtures take it and every
// subsystem installed; with `profile`, that profile instead of the site's.
std::unique_ptr<core::Program> QtProgramOn(
    test::DemoProgramFixture& site, qtui::QtDriver& driver,
    std::shared_ptr<const host::HostProfile> profile = nullptr);

// Runs the events waiting, posted deletions included.
void Settle();

}  // namespace app_test
