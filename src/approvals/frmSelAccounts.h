// "Select Users": the account picker of one event list of the notification
// window; lblLoc holds the list's picker code.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelAccounts : public ui::Form {
 public:
  explicit frmSelAccounts(core::Program& p);

  ui::ListBox List1{this, "List1"};
  ui::Label lblLoc{this, "lblLoc"};
  ui::CommandButton cmdYesSel{this, "cmdYesSel"};
  ui::CommandButton cmdNoSel{this, "cmdNoSel"};
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdClose{this, "cmdClose"};

  void LoadAccountPicker();
  void cmdSave_Click();

 private:
  void SelectAll(bool selected);
  core::Program& p_;
};
