// "Edit Entry": the quantity and unit cost of one line of the parts
// editor, opened by a double click on the line. OK writes both, and the
// extended cost, into the line; the arrays change only at the editor's OK.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}
namespace ui {
class FlexGrid;
}

class frmToolsEdit : public ui::Form {
 public:
  explicit frmToolsEdit(core::Program& p);

  ui::PictureBox Picture7{this, "Picture7"};  // the main window's fade
  ui::PictureBox Picture1{this, "Picture1"};  // the logo box
  ui::PictureBox Picture2{this, "Picture2"};  // the parts editor's logo
  ui::Label Label2{this, "Label2"};
  ui::Label Label1{this, "Label1"};  // the line's item; a click zooms it
  ui::Label Label3{this, "Label3"}, Label4{this, "Label4"};
  ui::TextBox txtQty{this, "txtQty"};
  ui::TextBox txtCost{this, "txtCost"};
  ui::CommandButton Command1{this, "Command1"};  // save
  ui::CommandButton Command2{this, "Command2"};  // abort

  // The line being edited: set by the parts editor before it shows this
  // window.
  ui::FlexGrid* grid = nullptr;
  long row = 0;

  void Form_Load();
  void Label1_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};
