// The work-instruction window, "Work Instructions": edits a task's work
// instructions, which the task window holds in its hidden Text6 until its
// save. The window can be sized; the text follows.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}
class frmWOSetup;

class frmWKInst : public ui::Form {
 public:
  explicit frmWKInst(core::Program& p);

  ui::Shape Shape1{this, "Shape1"};  // the header band
  ui::Label Label1{this, "Label1"};
  ui::PictureBox Picture7{this, "Picture7"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo
  ui::PictureBox Picture2{this, "Picture2"};  // background, the main window's fade
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command1{this, "Command1"};  // accept
  ui::CommandButton cmdCopy{this, "cmdCopy"};
  ui::CommandButton Command2{this, "Command2"};  // close

  // The task window that gets the text back; set by ShowWorkInstructions.
  frmWOSetup* taskWindow = nullptr;

  void Form_Load();
  void Form_Resize();
  void Command1_Click();
  void cmdCopy_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace tasks {

// Fills the work-instruction window from the task window's Text6 and shows
// it modally; accepting is possible exactly when the task window can save.
void ShowWorkInstructions(core::Program& p, frmWOSetup& taskWindow);
// Empties the window's text when it is loaded (a cleared task or request).
void ClearWorkInstructions(core::Program& p);

}  // namespace tasks
