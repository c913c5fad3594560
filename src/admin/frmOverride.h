// "Override Access" (frmOverride): the accounts that may act for others,
// moved between the employees and the override list and saved as the new
// contents of OverrideListing.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmOverride : public ui::Form {
 public:
  explicit frmOverride(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::ListBox List1{this, "List1"};  // employees without override access
  ui::Label Label51{this, "Label51"};
  ui::CommandButton Command10{this, "Command10"};  // grant
  ui::Label Label2{this, "Label2"};
  ui::ListBox List2{this, "List2"};  // accounts with override access
  ui::Label Label3{this, "Label3"};
  ui::CommandButton Command21{this, "Command21"};  // revoke
  ui::CommandButton Command16{this, "Command16"};  // save and close
  ui::CommandButton Command2{this, "Command2"};    // close
  // The banner first, so that the logo and the title show on it.
  ui::PictureBox Picture2{this, "Picture2"}, Picture3{this, "Picture3"},
      Picture4{this, "Picture4"};             // panels with the fade picture
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::PictureBox Picture5{this, "Picture5"};  // the title

  void Form_Load();
  void Form_Activate();
  void Command10_Click();
  void Command21_Click();
  void Command16_Click();
  // The two counts.
  void ShowOverrideCounts();

 private:
  void Move(ui::ListBox& from, ui::ListBox& to);
  core::Program& p_;
};

namespace admin {
// "OVERRIDE ACCESS": the lists filled, the logo, the window shown modally.
void ShowOverrideAccess(core::Program& p);
}  // namespace admin
