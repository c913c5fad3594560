// "Work Order Breakdown": the approved open work orders of the main list's
// filters counted by due date, item, task description or task type (the
// main list's grouping), at most 20 bars; by due date it offers the date
// transfer.
#pragma once

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmResource : public ui::Form {
 public:
  explicit frmResource(core::Program& p);

  ui::Chart m1{this, "m1"};
  ui::Label Label1{this, "Label1"};                    // the chosen bar's text
  ui::Label Label2{this, "Label2"};                    // the chosen bar's group value, hidden
  ui::CommandButton Command3{this, "Command3"};        // close
  ui::CommandButton cmdTransfer{this, "cmdTransfer"};  // date transfer
  ui::PictureBox picLogo{this, "picLogo"};
  ui::PictureBox Picture3{this, "Picture3"};
  ui::PictureBox Picture5{this, "Picture5"};

  void Form_Load();
  void Form_Resize();
  void PointSelected(int row);
  void Command3_Click();
  void cmdTransfer_Click();

 private:
  core::Program& p_;
};
