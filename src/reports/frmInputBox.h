// "New Report": the name prompt of the report editor. The name is typed in
// capitals without apostrophes or "|"; save creates the report unless one
// of that title exists ("Duplicate Report").
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmInputBox : public ui::Form {
 public:
  explicit frmInputBox(core::Program& p);

  ui::Label Label1{this, "Label1"};  // "Enter the name of the report:"
  ui::TextBox Text2{this, "Text2"};
  ui::CommandButton Command2{this, "Command2"};  // save
  ui::CommandButton Command1{this, "Command1"};  // cancel

  void Text2_KeyPress(int& key);
  void Text2_GotFocus();
  void Command2_Click();
  void Command1_Click();

 private:
  core::Program& p_;
};
