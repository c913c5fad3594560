// The queue subsystem's hooks: the fill that start-up and every change of
// the open orders end with, the detail pane's fill, the stand-in for
// generation's run until that subsystem lands, the main window's queue
// handlers, and the printed mark of a printed order.
#include "queue/install.h"

#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/program.h"
#include "core/startup.h"
#include "queue/detail_pane.h"
#include "queue/frmOpenHier.h"
#include "queue/load_queue.h"
#include "queue/status.h"
#include "queue/views.h"

namespace queue {

void Install(core::Program& p) {
  core::StartUpHooks& start = p.Get<core::StartUpHooks>();
  start.loadWOQueue = [&p] { LoadWOQueue(p); };
  start.loadWODetails = [&p](const std::string& woNum) { LoadWODetails(p, woNum); };
  p.Get<RowChangeSilencers>().Add("frmOpenHier", [&p] { return p.Visible<frmOpenHier>(); });
  start.runScheduler.SetStandIn([&p] { RunSchedulerStandIn(p); });
  p.Get<core::MainWindowHooks>().queue = [&p](frmMain& m) { BindMainWindow(p, m); };
  // A printed order is marked "P" unless it carries a status already.
  p.Get<core::PrintHooks>().markPrinted = [&p](const std::string& woNum) {
    SetWOStatus(p, woNum, "P", StatusMode::IfNone);
  };
}

}  // namespace queue
