// The history subsystem's hooks: the main window's and the zoom window's
// links into the history viewer and its searches, the transfer for the entry
// log of the work-request window and the zoom window as the transfer sees
// it, the bar-code window of the queue's F12 and the history viewer's search.
#include "history/install.h"

#include "core/pickers.h"
#include "core/close_window_hooks.h"
#include "core/clsMain.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/program.h"
#include "core/transfer_hooks.h"
#include "history/frmBarCode.h"
#include "history/frmCloseWO.h"
#include "history/frmDeleteSI.h"
#include "history/frmEditHistory.h"
#include "history/frmEditTaskDesc.h"
#include "history/frmRemote.h"
#include "history/frmSearch.h"
#include "history/frmSearchClose.h"
#include "history/frmSkipSI.h"
#include "history/frmViewAssoc.h"
#include "history/remote_views.h"
#include "history/transfer.h"
#include "history/viewer_links.h"
#include "history/viewer_state.h"
#include "queue/views.h"
#include "vb/strings.h"
#include "workorders/frmAttach.h"
#include "workorders/frmMax.h"
#include "workorders/max_hooks.h"
#include "workorders/request_hooks.h"
#include "workorders/woparts.h"

namespace history {

namespace {

// The edit window, the description editor, the associated-orders and
// multi-item windows, and the automation class's views.
void InstallDetailWindows(core::Program& p) {
  p.Get<workorders::MaxHooks>().editTaskDesc = [&p](const std::string& description) {
    return EditTaskDesc(p, description);
  };
  p.Get<queue::QueueHooks>().showAssociations = [&p](const std::string& routNum) {
    core::Guard(p, [&] {
      frmViewAssoc& f = p.Form<frmViewAssoc>();
      f.Label1.SetCaption(routNum);
      f.Show(ui::vbModal);
    });
  };
  core::ItemLinkHooks& links = p.Get<core::ItemLinkHooks>();
  links.viewAssoc = [&p](core::ItemKind) -> std::optional<std::string> {
    if (!p.Visible<frmViewAssoc>()) return std::nullopt;
    return p.Form<frmViewAssoc>().lblItem.Caption();
  };
  links.editHistory = [&p](core::ItemKind) -> std::optional<std::string> {
    if (!p.Visible<frmEditHistory>()) return std::nullopt;
    return vb::UCase(vb::Trim(p.Form<frmEditHistory>().Label26.Caption()));
  };
  p.Get<workorders::PartHooks>().remoteWONum = [&p]() -> std::string {
    frmRemote* f = p.IfLoaded<frmRemote>();
    return f ? f->Label16.Caption() : std::string();
  };
  core::ClsMainHooks& views = p.Get<core::ClsMainHooks>();
  views.showContactWOs = [&p](const std::string& name, const std::string& fmt) {
    return ShowContactWOs(p, name, fmt);
  };
  views.showEquipWOs = [&p](const std::string& id, const std::string& fmt) {
    return ShowEquipWOs(p, id, fmt);
  };
  views.showPartWOs = [&p](const std::string& part, const std::string& fmt) {
    return ShowPartWOs(p, part, fmt);
  };
  views.showOneWO = [&p](const std::string& woNum, const std::string& fmt) {
    return ShowOneWO(p, woNum, fmt);
  };
}

}  // namespace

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
  InstallDetailWindows(p);

  // The history edit window's lookup lists, while it is loaded.
  p.Get<core::LookupListHooks>().editHistory = [&p](const std::string& kind) {
    std::vector<ui::ComboBox*> lists;
    frmEditHistory* f = p.IfLoaded<frmEditHistory>();
    if (!f) return lists;
    if (kind == "TY") lists.push_back(&f->Combo1);
    if (kind == "PJ") lists.push_back(&f->Combo3);
    if (kind == "FAIL") lists.push_back(&f->Combo4);
    if (kind == "CAUSE") lists.push_back(&f->Combo10);
    return lists;
  };
}

}  // namespace history
