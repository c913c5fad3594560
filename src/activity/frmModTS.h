// "Modify Timespan": corrects one point of a downtime timespan of the order
// shown in the activity history window (the start of a running span, or the
// start or end of a closed pair, whose downtime it then recomputes).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmModTS : public ui::Form {
 public:
  explicit frmModTS(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // banner
  ui::Label Label1{this, "Label1"};           // "Work Order #"
  ui::Label lblWO{this, "lblWO"};
  ui::Label Label2{this, "Label2"};  // "Timespan Mark:"
  ui::Label Label3{this, "Label3"};
  ui::Label lblType{this, "lblType"};
  ui::Label lblTSNumber{this, "lblTSNumber"};
  ui::Label Label4{this, "Label4"};  // "Current Starting Point:"
  ui::TextBox txtStart{this, "txtStart"};
  ui::Label Label7{this, "Label7"};  // "Current Ending Point:"
  ui::TextBox txtEnd{this, "txtEnd"};
  ui::Label Label5{this, "Label5"};  // the point's format
  ui::Label Label6{this, "Label6"};  // the 24-hour hint
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void cmdSave_Click();

  // The history window's closed flag: the log of a closed order (cAudit in
  // QWOC, WOC) instead of the open one.
  int closed = 0;

 private:
  core::Program& p_;
};
