// "Work Load Balancing": a column chart of the minutes of approved open work
// due on each day from today on, with a note on the work outside the
// window. A chosen day opens the day balancing (frmBalWO).
#pragma once

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmBalance : public ui::Form {
 public:
  explicit frmBalance(core::Program& p);

  ui::Chart m1{this, "m1"};
  ui::Label Label1{this, "Label1"};                // the chosen day's text
  ui::Label Label2{this, "Label2"};                // the chosen day as "MM/DD/YYYY", hidden
  ui::Label Label3{this, "Label3"};                // work outside the window
  ui::CommandButton Command1{this, "Command1"};    // open the chosen day
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::CommandButton Command3{this, "Command3"};    // 7 days more
  ui::CommandButton Command4{this, "Command4"};    // the default day count
  ui::CommandButton Command5{this, "Command5"};    // 7 days fewer
  ui::CommandButton Command28{this, "Command28"};  // the calendar
  ui::PictureBox Picture2{this, "Picture2"};       // logo
  ui::PictureBox Picture3{this, "Picture3"};
  ui::PictureBox Picture5{this, "Picture5"};

  // The chart's minutes per row, as charted.
  std::vector<long> RowMinutes;

  void Form_Load();
  void Form_Resize();
  void PointSelected(int row);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command28_Click();

 private:
  core::Program& p_;
};
