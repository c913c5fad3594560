// The delete dialog and the deletion it confirms.
#include "history/frmDeleteSI.h"

#include "core/failure.h"
#include "core/program.h"
#include "history/frmSkipSI.h"
#include "history/transfer.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "vb/strings.h"

frmDeleteSI::frmDeleteSI(core::Program& p) : Form(p.Driver(), "frmDeleteSI"), p_(p) {
  SetCaption("Delete Work Order");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5880, 3075);
  // clang-format off
  ui::Design(lblWONum).Hidden().At(120, 120, 1200, 255);
  ui::Design(Label1).Caption("Are you sure you want to delete this work order?").Clear().Wrap()
      .At(240, 180, 5400, 1575);
  ui::Design(Label2).Caption("The YES button is delayed to appear to minimize accidental deletions.")
      .Clear().Wrap().Fore(ui::RGB(192, 0, 0)).At(240, 1800, 5400, 255);
  // Yes starts hidden and Timer1_Timer shows it, so a quick click or Enter on opening cannot
  // confirm.
  ui::Design(Command1).Caption("&Yes").Hidden().At(1680, 2160, 1215, 435);
  ui::Design(Command2).Caption("&No").At(3000, 2160, 1215, 435);
  // clang-format on
  Command2.SetCancel(true);
  // The interval is in milliseconds, so this is the three seconds before Yes shows.
  Timer1.SetInterval(3000);

  Activate = [this] { Form_Activate(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

// The number is read here and not in the constructor, because the opener fills lblWONum after the
// form is created and before it is shown.
void frmDeleteSI::Form_Activate() {
  core::Guard(p_, [&] {
    Label1.SetCaption("You are about to delete work order #" + vb::Trim(lblWONum.Caption()) +
                      ".\r\n Are you sure you want to do this?\r\n\r\nDeleted work orders are NOT "
                      "moved to history. Once a work order is deleted, there is no traceability "
                      "to locate this item in the future.");
  });
  // Cleared on activation, so closing the dialog by its title bar counts as No.
  p_.Get<history::SkipDeleteAnswer>().SkipDelConfirmed = false;
}

void frmDeleteSI::Timer1_Timer() {
  core::Guard(p_, [&] { Command1.SetVisible(true); });
  // Stopping the timer makes it fire once for the opening.
  core::Guard(p_, [&] { Timer1.SetEnabled(false); });
}

void frmDeleteSI::Command1_Click() {
  // The answer is not set to true here. ConfirmStillOpen gets the dialog and the order number, and
  // DeleteWithDialog reads SkipDelConfirmed once the dialog has closed.
  history::ConfirmStillOpen(p_, *this, lblWONum.Caption());
}

// Esc lands here too, since this is the Cancel button.
void frmDeleteSI::Command2_Click() {
  p_.Get<history::SkipDeleteAnswer>().SkipDelConfirmed = false;
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace history {

bool DeleteWithDialog(core::Program& p, const std::string& woNum) {
  const std::string n = vb::Trim(woNum);
  SkipDeleteAnswer& a = p.Get<SkipDeleteAnswer>();
  // Cleared before the dialog is opened: if the form fails to load or show, a true left by an
  // earlier deletion would otherwise delete this order without a question.
  a.SkipDelConfirmed = false;
  core::Guard(p, [&] {
    frmDeleteSI& f = p.Form<frmDeleteSI>();
    f.lblWONum.SetCaption(n);
    f.Show(ui::vbModal);
  });
  if (!a.SkipDelConfirmed) return false;
  DeleteWO(p, n);
  return true;
}

}  // namespace history
