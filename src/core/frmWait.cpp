// The wait window's design.
#include "core/frmWait.h"

#include "core/pictures.h"
#include "core/program.h"

// The program is used only during construction, for its driver and the picture; this class keeps
// no reference to it.
frmWait::frmWait(core::Program& p) : Form(p.Driver(), "frmWait") {
  SetBorderStyle(ui::vbBSNone);
  SetShowInTaskbar(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetBackColor(ui::RGB(255, 255, 255));
  Move(0, 0, 3600, 1200);
  Picture1.SetBorderStyle(0);
  Picture1.SetBackColor(ui::RGB(255, 255, 255));
  // Centred in the height: 240 + 720 + 240 = 1200. The text starts 180 right of it, at 1140.
  Picture1.Move(240, 240, 720, 720);
  Picture1.SetPicture(core::ProgramPicture(p, core::kPicHourglass));
  Label1.SetCaption("Loading...");
  Label1.SetBackStyle(0);
  Label1.SetFontSize(12);
  Label1.SetFontBold(true);
  Label1.SetForeColor(ui::RGB(40, 60, 90));
  Label1.Move(1140, 420, 2200, 360);
}
