// The history subsystem's hooks: the main window's and the zoom window's
// links into the history viewer and its searches, the transfer for the entry
// log of the work-request window and the zoom window as the transfer sees
// it, the bar-code window of the queue's F12 and the history viewer's search.
#include "history/install.h"

#include "core/close_window_hooks.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/transfer_hooks.h"
#include "history/frmBarCode.h"
#include "history/frmCloseWO.h"
#include "history/frmDeleteSI.h"
#include "history/frmSearch.h"
#include "history/frmSearchClose.h"
#include "history/frmSkipSI.h"
#include "history/transfer.h"
#include "history/viewer_links.h"
#include "history/viewer_state.h"
#include "queue/views.h"
#include "workorders/frmAttach.h"
#include "workorders/frmMax.h"
#include "workorders/max_hooks.h"
#include "workorders/request_hooks.h"

namespace history {

void Install(core::Program& p) {
  p.Get<core::MainWindowHooks>().history = [&p](frmMain& m) { BindMainWindow(p, m); };
  // The entry log of the work-request window closes its new order.
  p.Get<core::TransferHooks>().closeWO = [&p](const std::string& woNum, bool entryLog,
                                              const std::string& closedBy, vb::Date closeDate) {
    CloseWO(p, woNum, entryLog, closedBy, closeDate);
  };
  // The Close, Skip and Delete commands of the main and work-order windows.
  core::CloseWindowHooks& closing = p.Get<core::CloseWindowHooks>();
  closing.showCloseWO = [&p](const core::CloseWOPresets& presets) { ShowCloseWO(p, presets); };
  closing.skipWO = [&p](const std::string& woNum) { SkipWithDialog(p, woNum); };
  closing.deleteWO = [&p](const std::string& woNum) { DeleteWithDialog(p, woNum); };
  closing.multiDeleteWO = [&p](const std::string& woNum) { DeleteWO(p, woNum); };
  auto unloadCloseWO = [&p] {
    if (frmCloseWO* f = p.IfLoaded<frmCloseWO>()) ui::Unload(*f);
  };
  p.Get<TransferWindowHooks>().unloadCloseWO = unloadCloseWO;
  p.Get<workorders::RequestHooks>().unloadCloseWO = unloadCloseWO;
  p.Get<queue::QueueHooks>().showBarCode = [&p] { ShowBarCode(p); };
  p.Get<ViewerHooks>().showSearchClose = [&p] { ShowClosedSearch(p); };
  // The archive viewer's attachments: shown and opened, never changed.
  p.Get<ViewerHooks>().showAttachments = [&p] {
    workorders::ShowAttach(p, {workorders::AttachEditing::Disabled, false});
  };
  // The detail pane stays as the search or the bar code leaves it.
  queue::RowChangeSilencers& silencers = p.Get<queue::RowChangeSilencers>();
  silencers.Add("frmSearch", [&p] { return p.Visible<frmSearch>(); });
  silencers.Add("frmBarCode", [&p] { return p.Visible<frmBarCode>(); });
  TransferWindowHooks& windows = p.Get<TransferWindowHooks>();
  windows.maxVisible = [&p] { return p.Visible<frmMax>(); };
  windows.unloadMax = [&p] { p.Slot<frmMax>().Unload(); };
  p.Get<workorders::MaxHooks>().showItemHistory =
      [&p](const std::string& type, const std::string& item) { ShowItemHistory(p, type, item); };
}

}  // namespace history
