// The queue subsystem's hooks: the fill that start-up and every change of
// the open orders end with, the detail pane's fill, the stand-in for
// generation's run until that subsystem lands, and the main window's queue
// handlers.
#include "queue/install.h"

#include "core/frmMain.h"
#include "core/program.h"
#include "core/startup.h"
#include "queue/detail_pane.h"
#include "queue/frmOpenHier.h"
#include "queue/load_queue.h"
#include "queue/views.h"

namespace queue {

void Install(core::Program& p) {
  core::StartUpHooks& start = p.Get<core::StartUpHooks>();
  start.loadWOQueue = [&p] { LoadWOQueue(p); };
  start.loadWODetails = [&p](const std::string& woNum) { LoadWODetails(p, woNum); };
  p.Get<RowChangeSilencers>().Add("frmOpenHier", [&p] { return p.Visible<frmOpenHier>(); });
  start.runScheduler.SetStandIn([&p] { RunSchedulerStandIn(p); });
  p.Get<core::MainWindowHooks>().queue = [&p](frmMain& m) { BindMainWindow(p, m); };
}

}  // namespace queue
