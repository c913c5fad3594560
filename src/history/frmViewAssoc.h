// "Multi-Item Associations": the items one multi-item routine covers, each
// marked in-house ("·IH") or contracted ("·CW"); a double-click opens the
// item in its sibling add-in. The caller sets Label1 to the routine number
// and shows it modally. The list is rebuilt on every activation.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmViewAssoc : public ui::Form {
 public:
  explicit frmViewAssoc(core::Program& p);

  ui::PictureBox Picture7{this, "Picture7"};  // the background
  ui::Label Label2{this, "Label2"};           // "Routine #:"
  ui::Label Label1{this, "Label1"};           // the routine number
  ui::ListBox List1{this, "List1"};
  ui::Label Label3{this, "Label3"};    // "Associations:"
  ui::Label Label4{this, "Label4"};    // their count
  ui::Label lblItem{this, "lblItem"};  // the item last double-clicked, hidden
  ui::CommandButton Command2{this, "Command2"};

  void Form_Activate();
  void List1_DblClick();

 private:
  core::Program& p_;
};
