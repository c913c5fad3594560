// The single-select picker of the history viewer: the item types whose
// sibling add-in is installed; OK sets HistSelItemType.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelectOne : public ui::Form {
 public:
  explicit frmSelectOne(core::Program& p);

  ui::Label Label2{this, "Label2"};  // the prompt
  ui::ComboBox cboSel{this, "cboSel"};
  ui::CommandButton Command1{this, "Command1"};    // accept
  ui::CommandButton Command15{this, "Command15"};  // cancel

  void Form_Load();
  void Command1_Click();
  void Command15_Click();

 private:
  core::Program& p_;
};
