// "Default Views" (frmDefaultViews): what the main window shows at
// start-up, the NEW ITEM indicator, the due-date delta unit, form
// auto-size, interface fonts and sizes, and the closure message.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmDefaultViews : public ui::Form {
 public:
  explicit frmDefaultViews(core::Program& p);

  static constexpr int kMessageLength = 255;

  ui::Frame Frame1{this, "Frame1"};  // " Startup Options "
  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check5{this, "Check5"};
  ui::TextBox Text1{this, "Text1"};
  ui::Frame Frame2{this, "Frame2"};  // "  Delta Indicator "
  ui::CheckBox Check4{this, "Check4"};
  ui::Frame Frame3{this, "Frame3"};  // "  Form Auto-Size  "
  ui::CheckBox Check3{this, "Check3"};
  ui::Frame Frame4{this, "Frame4"};  // " Accessibility "
  ui::Label Label3{this, "Label3"};
  ui::Slider Slider1{this, "Slider1"};
  ui::Label Label1{this, "Label1"};
  ui::CommandButton Command1{this, "Command1"};
  ui::Frame Frame5{this, "Frame5"};  // " Interface Font Enhancements "
  ui::CheckBox chkArialBlack{this, "chkArialBlack"}, chkSegoeUI{this, "chkSegoeUI"};
  ui::Frame Frame6{this, "Frame6"};  // " Task Description Size on Main Screen"
  ui::Label Label4{this, "Label4"};
  ui::Slider Slider2{this, "Slider2"};
  ui::Label Label2{this, "Label2"};
  ui::CommandButton cmdReset{this, "cmdReset"};
  ui::Frame Frame7{this, "Frame7"};  // " Work Order Closure Message"
  ui::CheckBox Check7{this, "Check7"}, Check6{this, "Check6"};
  ui::Label Label6{this, "Label6"};
  ui::TextBox Text2{this, "Text2"};
  ui::Label Label5{this, "Label5"};

  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::PictureBox Picture2{this, "Picture2"};  // the title, moved under large fonts
  ui::PictureBox Picture3{this, "Picture3"};  // the fading banner

  void cmdSave_Click();

 private:
  void Form_Load();
  void Check7_Click();
  core::Program& p_;
};

namespace admin {
// The defaults window's "Default Views" button: the window, modally.
void ShowDefaultViews(core::Program& p);
}  // namespace admin
