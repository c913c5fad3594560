#include "admin/frmUpgradeWait.h"

#include "core/program.h"
#include "ui/constants.h"

namespace admin {

frmUpgradeWait::frmUpgradeWait(core::Program& p) : ui::Form(p.Driver(), "frmUpgradeWait") {
  SetBorderStyle(ui::vbFixedDialog);
  SetControlBox(false);
  SetCaption("Palveron");
  SetStartUpPosition(2);  // centre of the screen
  SetWidth(5400);
  SetHeight(1500);
  Label1.SetCaption(
      "The databases are being updated by another workstation. Palveron starts when the "
      "update has finished.");
  Label1.SetAlignment(2);  // centred
  Label1.SetWordWrap(true);
  Label1.Move(240, 240, 4800, 720);
}

}  // namespace admin
