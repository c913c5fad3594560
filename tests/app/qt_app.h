// The Qt application that the app tests' windows run in (offscreen unless
// the environment names a window system), made once for the test program.
#pragma once

namespace app_test {

// Runs the events waiting, posted deletions included.
void Settle();

}  // namespace app_test
