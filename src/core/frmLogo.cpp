// The hidden logo window's design state: the logo picture from the program
// folder (none when the file is missing).
#include "core/frmLogo.h"

#include "core/clsMain.h"
#include "core/program.h"

frmLogo::frmLogo(core::Program& p) : Form(p.Driver(), "frmLogo") {
  SetBorderStyle(ui::vbBSNone);
  SetShowInTaskbar(false);
  picLogo.SetBorderStyle(0);
  picLogo.SetAutoSize(true);
  picLogo.Move(0, 0);
  try {
    picLogo.SetPicture(ui::Picture::Load(core::JoinPath(p.AppFolder, core::kLogoFile)));
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
  Move(0, 0, picLogo.Width(), picLogo.Height());
}
