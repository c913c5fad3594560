// The search-by-number dialog.
#include "queue/frmWOSearch.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "vb/strings.h"

// Passes one typed text back to the caller through the shared SearchAnswer, which is set before
// the dialog unloads so that it can be read once the dialog has gone.
frmWOSearch::frmWOSearch(core::Program& p) : Form(p.Driver(), "frmWOSearch"), p_(p) {
  SetCaption("Work Order Search");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 3960, 1500);
  // clang-format off
  ui::Design(Label5).Caption("Enter Work Order #:").Clear().At(120, 150, 1680, 255);
  ui::Design(Text1).At(1800, 105, 1260, 315);
  ui::Design(Command2).Caption("Close").At(1800, 585, 1260, 375);
  // clang-format on
  Command2.SetCancel(true);

  Load = [this] { Form_Load(); };
  Text1.KeyDown = [this](int& key, int shift) { Text1_KeyDown(key, shift); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmWOSearch::Form_Load() {
  p_.Get<queue::SearchAnswer>().SearchText.clear();
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
}

void frmWOSearch::Text1_KeyDown(int& keyCode, int) {
  if (keyCode != ui::vbKeyReturn) return;
  // The key is passed by reference; zeroing it uses up the Enter, so the text box does not act on
  // it as well.
  keyCode = 0;
  // A field left blank gives an empty answer, the same as closing with Command2.
  p_.Get<queue::SearchAnswer>().SearchText = vb::Trim(Text1.Text());
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmWOSearch::Command2_Click() {
  p_.Get<queue::SearchAnswer>().SearchText.clear();
  core::Guard(p_, [&] { ui::Unload(*this); });
}
