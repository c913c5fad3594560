/*
 * Lays out a small centred window with one fixed message and no event handlers, so whoever shows
 * it must also take it down.
 */
#include "admin/frmVersionUpdate.h"

#include "core/program.h"
#include "ui/constants.h"

namespace admin {

frmVersionUpdate::frmVersionUpdate(core::Program& p) : ui::Form(p.Driver(), "frmVersionUpdate") {
  SetBorderStyle(ui::vbFixedDialog);
  SetControlBox(false);
  SetCaption("");
  SetStartUpPosition(2);  // centre of the screen
  SetWidth(4680);
  SetHeight(1110);
  Label1.SetCaption("Upgrading system... Please wait.");
  Label1.SetAlignment(2);  // centred
  Label1.SetLeft(120);
  Label1.SetTop(300);
  Label1.SetWidth(4320);
  Label1.SetHeight(255);
}

}  // namespace admin
