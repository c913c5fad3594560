// The history subsystem's hooks: the main window's links into the history
// viewer, and the transfer for the entry log of the work-request window.
#include "history/install.h"

#include "core/frmMain.h"
#include "core/program.h"
#include "core/transfer_hooks.h"
#include "history/transfer.h"

namespace history {

void Install(core::Program& p) {
  p.Get<core::MainWindowHooks>().history = [&p](frmMain& m) { BindMainWindow(p, m); };
  // The entry log of the work-request window closes its new order.
  p.Get<core::TransferHooks>().closeWO = [&p](const std::string& woNum, bool entryLog,
                                              const std::string& closedBy, vb::Date closeDate) {
    CloseWO(p, woNum, entryLog, closedBy, closeDate);
  };
}

}  // namespace history
