// "Work List Selection": shows one work list in the main window, or the full
// queue again; administrators (and approvers when allowed) also reach the
// management and associations windows from here.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmWorkList : public ui::Form {
 public:
  explicit frmWorkList(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // fade
  ui::Label Label1{this, "Label1"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command3{this, "Command3"};    // apply
  ui::CommandButton Command2{this, "Command2"};    // show all work orders
  ui::CommandButton Command1{this, "Command1"};    // management
  ui::CommandButton Command4{this, "Command4"};    // associations
  ui::CommandButton Command15{this, "Command15"};  // close

  void Form_Load();
  void LoadVisibleWorkLists();
  void Command3_Click();
  void Command2_Click();
  void Command1_Click();
  void Command4_Click();

 private:
  core::Program& p_;
};
