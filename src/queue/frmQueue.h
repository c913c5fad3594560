// "Queue Analysis": the listed orders summed up as they stand when the
// window opens, with the display filter and view in force: workload,
// time worked, downtime, overall completion, and how the work divides
// between in-house staff and contractors and between class and individual
// assignments. A unit is one listed order, or one line of a multi-item
// order's routine.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmQueue : public ui::Form {
 public:
  explicit frmQueue(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the background
  ui::PictureBox Picture5{this, "Picture5"};  // the heading band
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label1{this, "Label1"}, Label13{this, "Label13"};
  ui::Label Label2{this, "Label2"}, Label14{this, "Label14"};
  ui::Label Label3{this, "Label3"}, Label15{this, "Label15"};
  ui::Label Label6{this, "Label6"}, Label9{this, "Label9"};
  ui::PictureBox Picture18{this, "Picture18"};  // the completion bar
  ui::PictureBox Picture19{this, "Picture19"};
  ui::Label Label7{this, "Label7"};  // "Resource Breakdown:"
  ui::Label Label8{this, "Label8"}, Label4{this, "Label4"};
  ui::Label Label10{this, "Label10"}, Label5{this, "Label5"};
  ui::Label Label11{this, "Label11"}, Label18{this, "Label18"};
  ui::Label Label12{this, "Label12"}, Label17{this, "Label17"};
  ui::Label Label19{this, "Label19"};
  ui::CommandButton Command1{this, "Command1"};

  void Form_Load();
  void Command1_Click();
  // Fills the values from the listed rows. PV411.
  void ComputeQueueStatistics();

 private:
  core::Program& p_;
  int barLeft_ = 0;
};
