// What the activity subsystem fills of the program's hooks.
#pragma once

class frmMain;
namespace core {
class Program;
}

namespace activity {

void Install(core::Program& p);

// The main window's log button (cmdLogWork): the activity log window on the
// selected order, after its guards.
void LogWork(core::Program& p);

// Binds the subsystem's handlers to the main window's controls.
void BindMainWindow(core::Program& p, frmMain& m);

}  // namespace activity
