// The single-select picker: the item types of the installed add-ins.
#include "history/frmSelectOne.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/viewer_state.h"
#include "ui/design.h"
#include "vb/strings.h"

frmSelectOne::frmSelectOne(core::Program& p) : Form(p.Driver(), "frmSelectOne"), p_(p) {
  core::DesignDialogFrame(*this, "$DESCRIPTION", 4560, 1980);
  ui::Design(Label2).Caption("$Description").Clear().Bold().At(120, 120, 4000, 255);
  ui::Design(cboSel).Style(2).At(120, 420, 4200, 315);
  ui::Design(Command1).Caption("&OK").Tip("Accept").At(2160, 960, 1035, 375);
  ui::Design(Command15).Caption("&Cancel").Tip("Cancel").At(3285, 960, 1035, 375);
  Command1.SetDefault(true);
  Command15.SetCancel(true);

  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmSelectOne::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
  const history::ViewerState& h = p_.Get<history::ViewerState>();
  if (h.HistSelKind != "ITEMTYPE") return;
  SetCaption("Item Type Selection");
  Label2.SetCaption("Select an Item Type:");
  core::Guard(p_, [&] {
    cboSel.Clear();
    if (!vb::Trim(p_.EquipDLOC).empty()) cboSel.AddItem("EQUIPMENT");
    if (!vb::Trim(p_.ContactDLOC).empty()) cboSel.AddItem("CONTACT");
    if (!vb::Trim(p_.InvDLOC).empty()) cboSel.AddItem("INVENTORY");
  });
  if (!h.HistSelItemType.empty()) core::Guard(p_, [&] { cboSel.SetText(h.HistSelItemType); });
}

void frmSelectOne::Command1_Click() {
  if (vb::Trim(cboSel.Text()).empty()) {
    core::Guard(p_, [&] { cboSel.SetFocus(); });
    return;
  }
  history::ViewerState& h = p_.Get<history::ViewerState>();
  if (h.HistSelKind == "ITEMTYPE") h.HistSelItemType = vb::Trim(cboSel.Text());
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelectOne::Command15_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
