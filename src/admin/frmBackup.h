// "Backup / Restore Database Menu" (frmBackup): backs the checked data files
// up into the backup folder or restores them from it. The administration
// window presets the two folder labels.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmBackup : public ui::Form {
 public:
  explicit frmBackup(core::Program& p);

  ui::Frame Frame1{this, "Frame1"};           // " Select an Activity "
  ui::OptionButton Option1{this, "Option1"};  // backup
  ui::OptionButton Option2{this, "Option2"};  // restore
  ui::CheckBox Check1{this, "Check1"};        // QTASKS
  ui::CheckBox Check2{this, "Check2"};        // QWOC
  ui::CheckBox Check3{this, "Check3"};        // QMPARM
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"};
  ui::Label Label4{this, "Label4"};                // the active folder
  ui::Label Label5{this, "Label5"};                // the backup folder
  ui::CommandButton Command1{this, "Command1"};    // perform
  ui::CommandButton Command15{this, "Command15"};  // close
  ui::PictureBox Picture1{this, "Picture1"};       // the title, moved under large fonts
  ui::PictureBox Picture3{this, "Picture3"};       // the logo
  ui::PictureBox Picture5{this, "Picture5"};       // the fading banner

  void Command1_Click();

 private:
  void Zoom(const ui::Label& label);
  core::Program& p_;
};
