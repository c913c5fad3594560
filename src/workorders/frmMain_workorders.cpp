// The work-order subsystem's handlers on the main window: the detail
// pane's custom-category marker opens the order's categories to look at,
// the new-request button (Alt+A) opens the work request window, and the
// zoom (Alt+Z) and edit buttons open the order's zoom window.
#include "core/frmMain.h"
#include "core/program.h"
#include "workorders/frmORMsg.h"
#include "workorders/install.h"
#include "workorders/work_request.h"
#include "workorders/zoom_window.h"

namespace workorders {

void BindMainWindow(core::Program& p, frmMain& m) {
  m.picOR.DblClick = [&p, &m] { LoadWOCustomCats(p, m.Label9.Caption(), 0); };
  m.Command10.Click = [&p] { OpenNewRequest(p); };
  m.Command22.Click = [&p] { OpenZoom(p); };
  m.Command11.Click = [&p] { OpenEdit(p); };
}

}  // namespace workorders
