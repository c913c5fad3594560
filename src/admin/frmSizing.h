// "Startup Screen Sizing" (frmSizing): the window itself is the measure of
// the main window's size at the next start-up (_WSIZ, _HSIZ).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSizing : public ui::Form {
 public:
  explicit frmSizing(core::Program& p);

  static constexpr int kMinWidth = 13875;
  static constexpr int kMinHeight = 5070;
  static constexpr int kResetHeight = 9360;

  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"};
  ui::TextBox tH{this, "tH"};
  ui::TextBox tW{this, "tW"};
  ui::CommandButton Command1{this, "Command1"};  // RESET
  ui::Line Line1{this, "Line1"}, Line2{this, "Line2"};
  ui::PictureBox picA{this, "picA"};
  ui::CommandButton Command3{this, "Command3"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close

  void Command3_Click();

 private:
  void Form_Resize();
  core::Program& p_;
};

namespace admin {
// The administration window's "STARTUP SCREEN SIZING".
void ShowSizing(core::Program& p);
}  // namespace admin
