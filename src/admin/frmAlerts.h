// "Alert Conditions" (frmAlerts): an information window only.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAlerts : public ui::Form {
 public:
  explicit frmAlerts(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::CommandButton Command15{this, "Command15"};
  ui::PictureBox Picture1{this, "Picture1"};  // the title, moved under large fonts
  ui::PictureBox Picture2{this, "Picture2"};  // the fading banner
  ui::PictureBox Picture3{this, "Picture3"};  // the logo

 private:
  core::Program& p_;
};

namespace admin {
// The administration window's "ALERT CONDITIONS": the logo, then the window
// modally.
void ShowAlerts(core::Program& p);
}  // namespace admin
