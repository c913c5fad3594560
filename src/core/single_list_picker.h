// The shape shared by the pickers that offer one list (task type, project,
// cost centre, user): the list Combo2, OK (Command3) and Cancel
// (Command15).
//
// The list is filled when the window loads; a list that ends up with exactly
// one entry has it preset. OK with a blank list text keeps the window open
// with the focus on the list; otherwise it answers SelOK "x", SelType "" and
// SelValue the text trimmed and in capitals. Cancel answers " " in all
// three.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {

class Program;

class SingleListPicker : public ui::Form {
 public:
  // `typedText`: the list also takes typed text (a drop-down combo rather
  // than a drop-down list).
  SingleListPicker(Program& p, std::string name, std::string caption, std::string prompt,
                   bool typedText);

  ui::Label Label1{this, "Label1"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command15{this, "Command15"};

  void Command3_Click();
  void Command15_Click();

 protected:
  // Fills Combo2 under the retry convention.
  virtual void FillList() = 0;
  Program& p_;

 private:
  void Form_Load();
};

}  // namespace core
