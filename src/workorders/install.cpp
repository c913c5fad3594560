// The work-order subsystem's hooks: where the part and attachment
// procedures find the order they work on, the item links of the inventory
// search, the parts editor, the work request window and the zoom window,
// the zoom window's silencing of the queue, the main window's handlers,
// and the print window's attachment printing and bulk-print switch; and
// start-up's hand-over of the part reservations left waiting.
#include "workorders/install.h"

#include <optional>
#include <string>

#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/startup.h"
#include "queue/views.h"
#include "workorders/attach_print.h"
#include "workorders/frmBulkPrint.h"
#include "workorders/frmCosts.h"
#include "workorders/frmMax.h"
#include "workorders/frmSearchInv.h"
#include "workorders/frmTools.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/part_reservations.h"
#include "workorders/woparts.h"

namespace workorders {

void Install(core::Program& p) {
  // The zoom window while it shows, else the main window's detail pane.
  PartHooks& parts = p.Get<PartHooks>();
  parts.editedWONum = [&p] {
    if (p.Visible<frmMax>()) return p.Form<frmMax>().Label9.Caption();
    const frmMain* m = p.IfLoaded<frmMain>();
    return m ? m->Label9.Caption() : std::string();
  };
  parts.detailTaskNum = [&p] {
    const frmMain* m = p.IfLoaded<frmMain>();
    return m ? m->Label24.Caption() : std::string();
  };
  parts.showLogo = [&p](ui::PictureBox& box) { core::ShowLogoIn(p, box); };
  p.Get<core::StartUpHooks>().handOverReservations = [&p] {
    HandOverReservationsLogged(p, Patience::kFull);
  };

  p.Get<core::MainWindowHooks>().workorders = [&p](frmMain& m) { BindMainWindow(p, m); };
  core::PrintHooks& print = p.Get<core::PrintHooks>();
  print.printWOAttachments = [&p](const std::string& woNum) { PrintWOAttachments(p, woNum); };
  print.bulkPrintVisible = [&p] { return p.Visible<frmBulkPrint>(); };

  // While shown, the inventory link shows the current row's item.
  p.Get<core::ItemLinkHooks>().searchInv = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmSearchInv* f = p.IfLoaded<frmSearchInv>();
    if (!f || kind != core::ItemKind::Inventory || !f->Visible()) return std::nullopt;
    return f->Flx1.TextMatrix(f->Flx1.Row(), 0);
  };
  // While shown, the parts editor's current line: "ITEM : description".
  p.Get<core::ItemLinkHooks>().tools = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmTools* f = p.IfLoaded<frmTools>();
    if (!f || kind != core::ItemKind::Inventory || !f->Visible()) return std::nullopt;
    return f->Flx1.TextMatrix(f->Flx1.Row(), 1);
  };
  // While shown, the zoom window's item; for inventory only while the parts
  // editor (which answers first) is not shown.
  p.Get<core::ItemLinkHooks>().max = [&p](core::ItemKind kind) -> std::optional<std::string> {
    if (!p.Visible<frmMax>()) return std::nullopt;
    if (kind == core::ItemKind::Inventory && p.Visible<frmTools>()) return std::nullopt;
    return p.Form<frmMax>().Label26.Caption();
  };
  p.Get<queue::RowChangeSilencers>().Add("frmMax", [&p] { return p.Visible<frmMax>(); });
  // While shown, the request's item, or for a contact the item or the
  // contractor as the contact link asks.
  p.Get<core::ItemLinkHooks>().workRequest =
      [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
    if (!f || !f->Visible()) return std::nullopt;
    if (kind == core::ItemKind::Contact && p.Get<core::ItemLinks>().ContactSource == 1)
      return f->Combo8.Text();
    return f->Combo10.Text();
  };

  // The costs window's cost-centre list, while it is loaded.
  p.Get<core::LookupListHooks>().costs = [&p](const std::string& kind) {
    std::vector<ui::ComboBox*> lists;
    frmCosts* f = p.IfLoaded<frmCosts>();
    if (f && kind == "CC") lists.push_back(&f->Combo1);
    return lists;
  };
}

}  // namespace workorders
