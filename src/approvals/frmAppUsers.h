// "Approval Access": the accounts that may approve work requests, moved
// between the candidates and the approvers and saved into WOApprovers.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmAppUsers : public ui::Form {
 public:
  explicit frmAppUsers(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label4{this, "Label4"};
  ui::ListBox List1{this, "List1"};  // candidates
  ui::Label Label51{this, "Label51"};
  ui::ListBox List2{this, "List2"};  // approvers
  ui::Label Label3{this, "Label3"};
  ui::CommandButton Command10{this, "Command10"};  // add
  ui::CommandButton Command21{this, "Command21"};  // remove
  ui::CommandButton Command16{this, "Command16"};  // save
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void Form_Activate();
  void Command10_Click();
  void Command21_Click();
  void Command16_Click();

 private:
  void Move(ui::ListBox& from, ui::ListBox& to);
  void ShowCounts();
  core::Program& p_;
};
