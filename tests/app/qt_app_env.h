// What the Qt tests of the whole program share: one application on the
// offscreen platform (unless QT_QPA_PLATFORM names another), and waiting for
// the event loop.
#pragma once

namespace app_test {

// Runs the event loop until nothing is left to do now, deleting what was
// let go of.
void Settle();

}  // namespace app_test
