// The help window: the guide's page in a browser, a Close button that
// Escape also presses.
#include "core/frmHelpView.h"

#include <algorithm>

#include "core/failure.h"
#include "core/program.h"
#include "ui/design.h"

namespace core {

// Shows a page in a browser control above a Close button. ShowHelpPage navigates first, then shows
// the window and gives the button the focus; Form_Resize keeps the browser above the button.
void ShowHelpPage(Program& p, const std::string& page) {
  frmHelpView& f = p.Form<frmHelpView>();
  Guard(p, [&] { f.wb.Navigate(page); });
  Guard(p, [&] { f.Show(); });
  Guard(p, [&] { f.cmdClose.SetFocus(); });
}

}  // namespace core

frmHelpView::frmHelpView(core::Program& p) : Form(p.Driver(), "frmHelpView"), p_(p) {
  SetCaption("Help");
  Move(0, 0, 11000, 9000);
  ui::Design(wb).At(0, 0, 10880, 7920);
  ui::Design(cmdClose).Caption("&Close").At(9480, 8040, 1200, 420);
  Resize = [this] { Form_Resize(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmHelpView::Form_Resize() {
  if (WindowState() == ui::vbMinimized) return;
  core::Guard(p_, [&] {
    const int w = ScaleWidth(), h = ScaleHeight();
    // An inner height of 8,580 puts the button at 8,040 and makes the browser 7,920 high. The
    // floor of 600 leaves the browser at least 480.
    const int buttonTop = std::max(600, h - cmdClose.Height() - 120);
    cmdClose.Move(std::max(0, w - cmdClose.Width() - 200), buttonTop);
    wb.Move(0, 0, w, std::max(0, buttonTop - 120));
  });
}

void frmHelpView::cmdClose_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
