// "Activate Timespan": the work-request window's choice of the moment a new
// order's downtime timespan starts.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmNewTS : public ui::Form {
 public:
  explicit frmNewTS(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label11{this, "Label11"};  // "TIMESPAN DOWNTIME"
  ui::CommandButton Command4{this, "Command4"};  // ACTIVATE
  ui::Label Label12{this, "Label12"};            // "Activated On:"
  ui::TextBox txtTimeSpan{this, "txtTimeSpan"};
  ui::CommandButton Command5{this, "Command5"};  // SET
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton Command1{this, "Command1"};  // close without saving

  void Command4_Click();
  void Command5_Click();
  void cmdSave_Click();

  // Whether the moment in the box was SET (or came SET from the request).
  bool set = false;
  // Where the save puts the moment shown (the opener's answer).
  std::string* answer = nullptr;

 private:
  core::Program& p_;
};

namespace activity {

// Shows frmNewTS on the request's moment ("" for none); answers the moment
// saved or "".
std::string ShowNewTimespan(core::Program& p, const std::string& start);

}  // namespace activity
