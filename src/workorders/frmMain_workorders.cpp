// The work-order subsystem's handlers on the main window: the detail
// pane's custom-category marker opens the order's categories to look at,
// and the new-request button (Alt+A) opens the work request window.
#include "core/frmMain.h"
#include "core/program.h"
#include "workorders/frmORMsg.h"
#include "workorders/install.h"
#include "workorders/work_request.h"

namespace workorders {

void BindMainWindow(core::Program& p, frmMain& m) {
  m.picOR.DblClick = [&p, &m] { LoadWOCustomCats(p, m.Label9.Caption(), 0); };
  m.Command10.Click = [&p] { OpenNewRequest(p); };
}

}  // namespace workorders
