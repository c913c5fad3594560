// "Work Request Task Type Filtering": the task types that only approvers
// and administrators may choose for a new request (tTypeApprv).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmTaskTypesAppr : public ui::Form {
 public:
  explicit frmTaskTypesAppr(core::Program& p);

  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::ListBox List1{this, "List1"};
  ui::CommandButton Command7{this, "Command7"};  // select all
  ui::CommandButton Command1{this, "Command1"};  // select none
  ui::CommandButton Command3{this, "Command3"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Command3_Click();

 private:
  core::Program& p_;
};
