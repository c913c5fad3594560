// "Routine Category Editor": the captions of the four routine categories
// and whether each is in use (tRoutineHdr). The Defaults window opens it.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmRoutineHdrs : public ui::Form {
 public:
  explicit frmRoutineHdrs(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // background
  ui::PictureBox Picture2{this, "Picture2"};
  ui::PictureBox Picture3{this, "Picture3"};  // title panel
  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::Label Label1{this, "Label1"};           // "ROUTINE CATEGORIES"
  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};
  ui::Label Label4{this, "Label4"};
  ui::Label Label5{this, "Label5"};
  ui::TextBox Text1{this, "Text1"};
  ui::TextBox Text2{this, "Text2"};
  ui::TextBox Text3{this, "Text3"};
  ui::TextBox Text4{this, "Text4"};
  ui::CheckBox Check1{this, "Check1"};
  ui::CheckBox Check2{this, "Check2"};
  ui::CheckBox Check3{this, "Check3"};
  ui::CheckBox Check4{this, "Check4"};
  ui::CommandButton Command3{this, "Command3"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close

  // Fills the fields from tRoutineHdr. PV296.
  void LoadCategoryHeaders();
  // Writes the four captions and switches in one transaction; a failure
  // changes nothing and reports PV286.
  void Command3_Click();

 private:
  void Form_Load();
  ui::TextBox& Field(int n);
  ui::CheckBox& Box(int n);

  core::Program& p_;
};

namespace routines {
// The editor, shown modally.
void ShowRoutineHdrs(core::Program& p);
}  // namespace routines
