// The work-order subsystem's handlers on the main window: the detail
// pane's custom-category marker opens the order's categories to look at.
#include "core/frmMain.h"
#include "core/program.h"
#include "workorders/frmORMsg.h"
#include "workorders/install.h"

namespace workorders {

void BindMainWindow(core::Program& p, frmMain& m) {
  m.picOR.DblClick = [&p, &m] { LoadWOCustomCats(p, m.Label9.Caption(), 0); };
}

}  // namespace workorders
