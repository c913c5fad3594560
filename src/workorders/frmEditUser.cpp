// The requester dialog of the zoom window.
#include "workorders/frmEditUser.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"

namespace {

// The requester's and the phone's typing: the apostrophe and "|" refused,
// small letters in capitals.
void CapitalKey(int& key) {
  // A key set to 0 is dropped, and 0 lies outside the letter range tested next.
  if (key == '\'' || key == '|') key = 0;
  // Only a to z are raised, by 32: 'b' (98) becomes 'B' (66), while digits and accented letters
  // pass as typed.
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
}

}  // namespace

frmEditUser::frmEditUser(core::Program& p) : Form(p.Driver(), "frmEditUser"), p_(p) {
  core::DesignDialogFrame(*this, "Request Information", 5400, 2100);
  // clang-format off
  ui::Design(Label1).Caption("Requested By:").Clear().Align(ui::vbRightJustify)
      .At(120, 285, 1260, 255);
  ui::Design(Combo11).Tip("Enter requestor's name.").At(1440, 240, 3720, 315);
  ui::Design(Label2).Caption("Phone / Ext. :").Clear().Align(ui::vbRightJustify)
      .At(120, 705, 1260, 255);
  ui::Design(Text5).Tip("Enter phone / extension information.").At(1440, 660, 2400, 315);
  ui::Design(Command3).Caption("OK").Tip("Accept changes.").At(2700, 1200, 1140, 390);
  ui::Design(Command15).Caption("Cancel").Tip("Cancel.").At(3960, 1200, 1140, 390);
  // clang-format on
  Text5.SetMaxLength(50);
  Command15.SetCancel(true);
  Combo11.KeyPress = [this](int& key) {
    if (key == ui::vbKeyReturn) {
      key = 0;
      core::Guard(p_, [&] { Text5.SetFocus(); });
      return;
    }
    // The length is the one before the new key goes in, so a 50th character is accepted and a 51st
    // refused; keys up to kControlKeysBelow pass, so that control keys still work in a full box.
    if (key > core::kControlKeysBelow && vb::Len(Combo11.Text()) >= 50) key = 0;
    CapitalKey(key);
  };
  Text5.KeyPress = [](int& key) { CapitalKey(key); };
  core::OnEnter(Text5, [this] { Command3_Click(); });
  core::SelectOnFocus(Text5);
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmEditUser::Command3_Click() {
  // A name of blanks alone keeps the dialog open. The trim serves only this test: the label gets
  // the text as typed.
  if (vb::Trim(Combo11.Text()).empty()) {
    core::Guard(p_, [&] { Combo11.SetFocus(); });
    return;
  }
  // With no zoom window loaded there is nothing to fill, and OK only closes the dialog.
  if (frmMax* f = p_.IfLoaded<frmMax>()) {
    core::Guard(p_, [&] { f->Label41.SetCaption(Combo11.Text()); });
    core::Guard(p_, [&] { f->Label43.SetCaption(Text5.Text()); });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmEditUser::Command15_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
