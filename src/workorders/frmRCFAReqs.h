// Failure-mode and root-cause requirements per task type: the check that
// the entry log, the close window and the activity log ask, and the window
// "FM/RC Requirements" (frmRCFAReqs) in which an administrator chooses the
// task types that require a failure-mode or a root-cause code. The table
// RCFAReq of QTASKS holds one row per requirement: TType and "F" or "R".
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace workorders {

// Whether the task type requires the code "F" (failure mode) or "R" (root
// cause). PV342, answering false after the report.
bool IsRCFARequired(core::Program& p, const std::string& taskType, const std::string& code);

// Opens the requirements window modally (the administration window's
// button).
void ShowRCFAReqs(core::Program& p);

}  // namespace workorders

class frmRCFAReqs : public ui::Form {
 public:
  explicit frmRCFAReqs(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the logo's panel
  ui::Label Label1{this, "Label1"};
  ui::ListBox List1{this, "List1"};              // types requiring a failure-mode code
  ui::CommandButton Command4{this, "Command4"};  // select all of List1
  ui::CommandButton Command2{this, "Command2"};  // clear List1
  ui::Label Label2{this, "Label2"};
  ui::ListBox List2{this, "List2"};              // types requiring a root-cause code
  ui::CommandButton Command6{this, "Command6"};  // select all of List2
  ui::CommandButton Command5{this, "Command5"};  // clear List2
  ui::CommandButton Command3{this, "Command3"};  // save and close
  ui::CommandButton Command1{this, "Command1"};  // close

  void Form_Load();
  void Command3_Click();

 private:
  void Fill();
  core::Program& p_;
};
