// "Attachment Printing": whether an order's attachments print after its
// page (never, always, after a question) and which kinds print. Opened
// from the administration's defaults window.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace workorders {
// Shows frmAttachDefaults modally on the settings in use.
void ShowAttachDefaults(core::Program& p);
}  // namespace workorders

class frmAttachDefaults : public ui::Form {
 public:
  explicit frmAttachDefaults(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the background
  ui::PictureBox Picture3{this, "Picture3"};  // the logo
  ui::Frame Frame1{this, "Frame1"};           // " Attachment Printing "
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::Frame Frame2{this, "Frame2"};  // " Attachment Types "
  ui::CheckBox Check1{this, "Check1"};
  ui::CheckBox Check2{this, "Check2"};
  ui::CheckBox Check3{this, "Check3"};
  ui::CheckBox Check4{this, "Check4"};
  ui::CommandButton Command3{this, "Command3"};  // clear all
  ui::CommandButton Command4{this, "Command4"};  // tick all
  ui::Label Label1{this, "Label1"};              // the note
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};

  void Form_Load();
  void cmdSave_Click();

 private:
  core::Program& p_;
};
