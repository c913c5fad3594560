// "Work List Associations": stays on top of the main window while the user
// walks the queue, adding the order in the detail pane to one list or
// taking it off its list.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace core {
class Program;
}

class frmAddToWorkList : public ui::Form {
 public:
  explicit frmAddToWorkList(core::Program& p);

  ui::Label Label1{this, "Label1"};                // "Selected Work List:"
  ui::Label Label10{this, "Label10"};              // the list's name
  ui::CommandButton Command1{this, "Command1"};    // add
  ui::CommandButton Command21{this, "Command21"};  // remove
  ui::CommandButton Command3{this, "Command3"};    // close
  ui::PictureBox picOK{this, "picOK"};
  ui::Timer Timer1{this, "Timer1"};

  void Command1_Click();
  void Command21_Click();
  void Command3_Click();

 private:
  core::Program& p_;
};
