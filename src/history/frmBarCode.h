// "Bar-Code Input Scan": a scanned work-order number is looked up among the
// open orders and selected in the main window's queue (F12).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmBarCode : public ui::Form {
 public:
  explicit frmBarCode(core::Program& p);

  ui::Label Label1{this, "Label1"};  // the prompt
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command1{this, "Command1"};  // look up
  ui::CommandButton Command5{this, "Command5"};  // close

  void Form_Load();
  void Command1_Click();
  void Text1_KeyDown(int& keyCode, int shift);
  void Text1_KeyPress(int& keyAscii);
  void Text1_GotFocus();
  void Command5_Click();

 private:
  core::Program& p_;
};

namespace history {
// F12 in the main window: frmBarCode, modal.
void ShowBarCode(core::Program& p);
}  // namespace history
