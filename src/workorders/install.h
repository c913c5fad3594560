// What the work-order subsystem fills of the program's hooks.
#pragma once

class frmMain;
namespace core {
class Program;
}

namespace workorders {

void Install(core::Program& p);

// Binds the subsystem's handlers to the main window's controls.
void BindMainWindow(core::Program& p, frmMain& m);

}  // namespace workorders
