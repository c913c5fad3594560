// "Date Transfer": every open work order due on one date moves to another.
// A date counts only once it is in its hidden box (picked with the calendar
// button, or the FROM date preset by the breakdown chart).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmTransfer : public ui::Form {
 public:
  explicit frmTransfer(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label5{this, "Label5"};  // "Select FROM date:"
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command29{this, "Command29"};
  ui::Label Label1{this, "Label1"};  // "Select TO date:"
  ui::TextBox Text2{this, "Text2"};
  ui::CommandButton Command3{this, "Command3"};
  ui::TextBox Text3{this, "Text3"};              // FROM as "MM/DD/YYYY", hidden
  ui::TextBox Text4{this, "Text4"};              // TO as "MM/DD/YYYY", hidden
  ui::CommandButton Command1{this, "Command1"};  // transfer
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Command1_Click();

 private:
  core::Program& p_;
};
