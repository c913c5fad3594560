// "Add Miscellaneous Cost": one miscellaneous cost line of the costs
// window, new (Label3 "-1") or the line whose index Label3 holds.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAddMiscCost : public ui::Form {
 public:
  explicit frmAddMiscCost(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the background
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label4{this, "Label4"};
  ui::TextBox txtItem{this, "txtItem"};
  ui::TextBox txtQty{this, "txtQty"};
  ui::TextBox txtCost{this, "txtCost"};
  ui::Label Label3{this, "Label3"};  // the line's index, "-1" for a new one
  ui::CommandButton Command4{this, "Command4"};  // OK
  ui::CommandButton Command2{this, "Command2"};  // cancel

  void Command4_Click();

 private:
  core::Program& p_;
};
