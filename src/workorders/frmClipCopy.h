// The clipboard copy of an open work order, "Copy to Clipboard": the fields
// the user ticks, in a fixed order, with or without their titles, taken as
// the screen shows them: from the zoom window while it is visible, else
// from the main window's detail pane.
#pragma once

#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmClipCopy : public ui::Form {
 public:
  explicit frmClipCopy(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the fade background
  ui::PictureBox Picture2{this, "Picture2"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the main window's logo
  ui::Label Label1{this, "Label1"};           // "Select the fields you want to copy:"
  // Check1 to Check26, one per field.
  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check3{this, "Check3"},
      Check4{this, "Check4"}, Check5{this, "Check5"}, Check6{this, "Check6"},
      Check7{this, "Check7"}, Check8{this, "Check8"}, Check9{this, "Check9"},
      Check10{this, "Check10"}, Check11{this, "Check11"}, Check12{this, "Check12"},
      Check13{this, "Check13"}, Check14{this, "Check14"}, Check15{this, "Check15"},
      Check16{this, "Check16"}, Check17{this, "Check17"}, Check18{this, "Check18"},
      Check19{this, "Check19"}, Check20{this, "Check20"}, Check21{this, "Check21"},
      Check22{this, "Check22"}, Check23{this, "Check23"}, Check24{this, "Check24"},
      Check25{this, "Check25"}, Check26{this, "Check26"};
  ui::CommandButton Command1{this, "Command1"};  // copy, then close
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::CommandButton Command3{this, "Command3"};  // clear all
  ui::CommandButton Command4{this, "Command4"};  // tick all

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();

  // The boxes in the order the copy runs through them.
  std::array<ui::CheckBox*, 26> InCopyOrder();

 private:
  core::Program& p_;
};

namespace workorders {

// The text the copy puts on the clipboard for the ticked boxes, from the
// zoom window when it is visible, else from the detail pane.
std::string ClipCopyText(core::Program& p, frmClipCopy& f, bool titled);

}  // namespace workorders
