// The single-list pickers' load, OK and Cancel.
#include "core/single_list_picker.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "vb/strings.h"

namespace core {

// Lays out the dialog and ties its events to the handlers; a derived class supplies the entries,
// and OK or Cancel writes the outcome to the Pickers object reached through Program before
// unloading the window.
SingleListPicker::SingleListPicker(Program& p, std::string name, std::string caption,
                                   std::string prompt, bool typedText)
    : Form(p.Driver(), std::move(name)), p_(p) {
  DesignDialogFrame(*this, std::move(caption), 4560, 1860);
  Label1.SetCaption(std::move(prompt));
  Label1.Move(120, 120, 4200, 255);
  Combo2.SetStyle(typedText ? 0 : 2);
  Combo2.Move(120, 420, 4200, 315);
  Command3.SetCaption("&OK");
  Command3.SetDefault(true);
  Command3.Move(2040, 900, 1095, 375);
  Command15.SetCaption("&Cancel");
  Command15.SetCancel(true);
  Command15.Move(3225, 900, 1095, 375);

  // FillList is pure virtual, so it is left to Load: during this constructor the derived part does
  // not exist yet.
  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void SingleListPicker::Form_Load() {
  Guard(p_, [&] { FillList(); });
  Guard(p_, [&] {
    if (Combo2.ListCount() == 1) Combo2.SetListIndex(0);
  });
}

void SingleListPicker::Command3_Click() {
  const std::string text = vb::Trim(Combo2.Text());
  // Spaces alone count as blank after the trim, and returning here leaves Pickers as it was.
  if (text.empty()) {
    Guard(p_, [&] { Combo2.SetFocus(); });
    return;
  }
  Pickers& a = p_.Get<Pickers>();
  a.SelOK = "x";
  a.SelType = "";
  // Typed " ab1 " is stored as "AB1".
  a.SelValue = vb::UCase(text);
  Guard(p_, [&] { ui::Unload(*this); });
}

void SingleListPicker::Command15_Click() {
  Pickers& a = p_.Get<Pickers>();
  // A single space, not "", so that SelType too differs from OK's answer.
  a.SelType = " ";
  a.SelValue = " ";
  a.SelOK = " ";
  Guard(p_, [&] { ui::Unload(*this); });
}

}  // namespace core
