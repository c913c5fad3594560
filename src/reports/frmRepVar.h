// "Report Variables": the help list of the tags a custom report may hold.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmRepVar : public ui::Form {
 public:
  explicit frmRepVar(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::PictureBox Picture4{this, "Picture4"};  // the logo's box
  ui::PictureBox Picture1{this, "Picture1"};  // the editor's logo
  ui::Label Label1{this, "Label1"};           // "Report Variables:"
  ui::TextBox Text1{this, "Text1"};
  ui::Label Label20{this, "Label20"};            // the count
  ui::CommandButton Command5{this, "Command5"};  // close

  void Form_Load();

 private:
  core::Program& p_;
};
