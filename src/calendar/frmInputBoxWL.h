// "New Work List": names a new public or private list. The duplicate check
// and the insert share one transaction.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmInputBoxWL : public ui::Form {
 public:
  explicit frmInputBoxWL(core::Program& p);

  ui::PictureBox Picture9{this, "Picture9"};  // fade
  ui::Label Label1{this, "Label1"};           // "Enter the name of the work list:"
  ui::TextBox Text2{this, "Text2"};
  ui::OptionButton Option1{this, "Option1"};  // Public
  ui::OptionButton Option2{this, "Option2"};  // Private
  ui::Label Label2{this, "Label2"};           // "Work List Owner:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::CommandButton Command2{this, "Command2"};  // create
  ui::CommandButton Command1{this, "Command1"};  // cancel

  void Form_Load();
  void LoadOwnerNames();
  void Command2_Click();

 private:
  core::Program& p_;
};
