// The history subsystem's hooks: the main window's links into the history
// viewer.
#include "history/install.h"

#include "core/frmMain.h"
#include "core/program.h"

namespace history {

void Install(core::Program& p) {
  p.Get<core::MainWindowHooks>().history = [&p](frmMain& m) { BindMainWindow(p, m); };
}

}  // namespace history
