// "Custom Reports": the custom reports the user's access level may run.
// Running one (the run command or a double-click) hands it to the user's
// runner and shows the grid window when the run loaded it.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmRepQuery : public ui::Form {
 public:
  explicit frmRepQuery(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::PictureBox Picture4{this, "Picture4"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the reports window's logo
  ui::Label Label1{this, "Label1"};           // "Available Reports:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label2{this, "Label2"};              // the count
  ui::CommandButton Command4{this, "Command4"};  // run
  ui::CommandButton Command5{this, "Command5"};  // close

  void Form_Load();
  void Form_Activate();
  void Command4_Click();
  void Command5_Click();

 private:
  core::Program& p_;
  bool activated_ = false;
};
