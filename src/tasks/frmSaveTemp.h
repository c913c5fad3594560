// "Save New Template": names the safety window's text and stores it as a
// safety template, replacing a template of the same name.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSaveTemp : public ui::Form {
 public:
  explicit frmSaveTemp(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // background, the main window's fade
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text5{this, "Text5"};              // the template's name
  ui::CheckBox Check1{this, "Check1"};           // "Use selected template name."
  ui::CommandButton Command3{this, "Command3"};  // save
  ui::CommandButton Command2{this, "Command2"};  // abort

  void Form_Load();
  void Check1_Click();
  void Command3_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};
