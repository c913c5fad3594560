// "Variable Input": the free-value dialog of PromptInput. OK refuses an
// empty value; otherwise SelValue is the value trimmed, in capitals, with
// every apostrophe turned into a grave accent. Callers may set the box's
// length limit, the labels and the caption (Pickers::InputDialog).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSelInput : public ui::Form {
 public:
  explicit frmSelInput(core::Program& p);

  ui::Label Label1{this, "Label1"};  // "Enter a Value:"
  ui::Label Label2{this, "Label2"};  // "Value:"
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command3{this, "Command3"};    // continue
  ui::CommandButton Command15{this, "Command15"};  // exit

  void Command3_Click();
  void Command15_Click();

 private:
  core::Program& p_;
};

namespace reports {

// Applies the caller's setup and shows the dialog modally.
void ShowInputDialog(core::Program& p);

}  // namespace reports
