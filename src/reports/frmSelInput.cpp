/*
 * Asks the user for one free value and leaves the answer in core::Pickers. ShowInputDialog applies
 * the caller's setup and shows the dialog modally, so when it returns the answer is already
 * stored. Both buttons write the shared fields before unloading the window; SelOK is "x" after OK
 * and a single space after Cancel.
 */
#include "reports/frmSelInput.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "vb/strings.h"

frmSelInput::frmSelInput(core::Program& p) : Form(p.Driver(), "frmSelInput"), p_(p) {
  core::DesignDialogFrame(*this, "Variable Input", 4560, 1860);
  // clang-format off
  ui::Design(Label1).Caption("Enter a Value:").Bold().At(120, 120, 4200, 255);
  ui::Design(Label2).Caption("Value:").At(120, 465, 600, 255);
  ui::Design(Text1).At(780, 420, 3540, 315);
  ui::Design(Command3).Caption("&OK").Tip("Continue after entering a value.").At(2040, 900, 1095, 375);
  ui::Design(Command15).Caption("&Cancel").Tip("Exit selection screen.").At(3225, 900, 1095, 375);
  // clang-format on
  Command3.SetDefault(true);
  Command15.SetCancel(true);
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmSelInput::Command3_Click() {
  const std::string text = vb::Trim(Text1.Text());
  if (text.empty()) {
    // Text of spaces alone also ends here: the dialog stays open and the shared fields keep their
    // values.
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelOK = "x";
  a.SelType = "";
  // For example, " o'ring " is stored as "O`RING".
  a.SelValue = vb::Replace(vb::UCase(text), "'", "`");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelInput::Command15_Click() {
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelType = " ";
  a.SelValue = " ";
  a.SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace reports {

void ShowInputDialog(core::Program& p) {
  frmSelInput& f = p.Form<frmSelInput>();
  const core::Pickers::InputSetup& setup = p.Get<core::Pickers>().InputDialog;
  // A limit of zero or less, or an empty text, leaves that setting as it is.
  if (setup.maxLength > 0) f.Text1.SetMaxLength(setup.maxLength);
  if (!setup.caption.empty()) f.SetCaption(setup.caption);
  if (!setup.heading.empty()) f.Label1.SetCaption(setup.heading);
  if (!setup.prompt.empty()) f.Label2.SetCaption(setup.prompt);
  f.Show(ui::vbModal);
}

}  // namespace reports
