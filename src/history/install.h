// What the history subsystem fills of the program's hooks.
#pragma once

class frmMain;

namespace core {
class Program;
}

namespace history {

void Install(core::Program& p);

// The main window's handlers of this subsystem (frmMain_history.cpp).
void BindMainWindow(core::Program& p, frmMain& m);

}  // namespace history
