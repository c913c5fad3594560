// The work-order subsystem's hooks: where the part procedures find the
// order they work on, the item links of the inventory search and the
// parts editor, and the main window's handlers.
#include "workorders/install.h"

#include <optional>
#include <string>

#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "workorders/frmSearchInv.h"
#include "workorders/frmTools.h"
#include "workorders/woparts.h"

namespace workorders {

void Install(core::Program& p) {
  // The main window's detail pane until the order's edit window lands.
  PartHooks& parts = p.Get<PartHooks>();
  parts.editedWONum = [&p] {
    const frmMain* m = p.IfLoaded<frmMain>();
    return m ? m->Label9.Caption() : std::string();
  };
  parts.detailTaskNum = [&p] {
    const frmMain* m = p.IfLoaded<frmMain>();
    return m ? m->Label24.Caption() : std::string();
  };
  parts.logoPicture = [&p] { return core::LogoPicture(p); };

  p.Get<core::MainWindowHooks>().workorders = [&p](frmMain& m) { BindMainWindow(p, m); };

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
}

}  // namespace workorders
