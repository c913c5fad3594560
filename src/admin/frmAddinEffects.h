// "Add-In Connectivity" (frmAddinEffects): which sibling add-ins the program
// reaches, one frame each, and what their absence turns off.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAddinEffects : public ui::Form {
 public:
  explicit frmAddinEffects(core::Program& p);

  // Sets each frame from the add-in folders found last.
  void ShowLinks();

  ui::Frame Frame1{this, "Frame1"}, Frame2{this, "Frame2"}, Frame3{this, "Frame3"},
      Frame4{this, "Frame4"}, Frame5{this, "Frame5"};
  ui::CheckBox Check8{this, "Check8"}, Check1{this, "Check1"}, Check3{this, "Check3"},
      Check2{this, "Check2"}, Check4{this, "Check4"};
  // Status labels, then the sentences.
  ui::Label Label4{this, "Label4"}, Label3{this, "Label3"}, Label7{this, "Label7"},
      Label6{this, "Label6"}, Label9{this, "Label9"};
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label8{this, "Label8"},
      Label5{this, "Label5"}, Label10{this, "Label10"};
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::CommandButton Command2{this, "Command2"};

 private:
  core::Program& p_;
};

namespace admin {
// The administration window's "CHECK ADD-IN CONNECTIVITY": detects the
// add-ins again and shows the window modally with the logo.
void ShowAddinEffects(core::Program& p);
}  // namespace admin
