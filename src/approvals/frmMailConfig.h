// "Manual E-Mail Parameters": the settings of e-mail sent by hand from the
// e-mail window (on/off, recipient kinds, who may send, the window's
// defaults).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmMailConfig : public ui::Form {
 public:
  explicit frmMailConfig(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::PictureBox Picture11{this, "Picture11"};
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label lblNote{this, "lblNote"};
  ui::Frame Frame1{this, "Frame1"};  // " Options "
  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check3{this, "Check3"},
      Check4{this, "Check4"}, Check7{this, "Check7"}, Check8{this, "Check8"};
  ui::Frame Frame2{this, "Frame2"};  // " Defaults "
  ui::OptionButton Option1{this, "Option1"}, Option2{this, "Option2"}, Option3{this, "Option3"};
  ui::CheckBox Check5{this, "Check5"}, Check6{this, "Check6"};
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdClose{this, "cmdClose"};

  void Form_Load();
  void cmdSave_Click();

 private:
  core::Program& p_;
};
