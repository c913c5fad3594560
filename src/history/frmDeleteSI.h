// "Delete Work Order": the confirmation before an open order is deleted
// without a trace. Its Yes button shows only after three seconds, against
// an accidental deletion.
//
// The opener sets lblWONum and shows the dialog modally; SkipDelConfirmed
// (history::SkipDeleteAnswer) tells it whether to delete.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace core {
class Program;
}

class frmDeleteSI : public ui::Form {
 public:
  explicit frmDeleteSI(core::Program& p);

  ui::Label lblWONum{this, "lblWONum"};
  ui::Label Label1{this, "Label1"};  // the question
  ui::Label Label2{this, "Label2"};
  ui::CommandButton Command1{this, "Command1"};  // Yes, after Timer1
  ui::CommandButton Command2{this, "Command2"};  // No
  ui::Timer Timer1{this, "Timer1"};

  void Form_Activate();
  void Timer1_Timer();
  void Command1_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace history {

// The delete dialog for the order; when the user confirms, DeleteWO. True
// when confirmed.
bool DeleteWithDialog(core::Program& p, const std::string& woNum);

}  // namespace history
