// "Visual Scheduler Settings": the view the calendar opens in, the bar
// caption it starts with, and the font sizes and order separator of its
// printout and export; five keys of eKeys.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmCalSchedConfig : public ui::Form {
 public:
  explicit frmCalSchedConfig(core::Program& p);

  ui::PictureBox Picture6{this, "Picture6"};    // logo
  ui::PictureBox Picture11{this, "Picture11"};  // fade
  ui::Frame Frame1{this, "Frame1"};             // " Startup View "
  ui::OptionButton Option1{this, "Option1"};    // Summary View
  ui::OptionButton Option2{this, "Option2"};    // Work Order View
  ui::Frame Frame2{this, "Frame2"};             // " Startup Display "
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Frame Frame3{this, "Frame3"};  // " Export / Printout Font Size  "
  ui::Label Label1{this, "Label1"};  // "Header:"
  ui::ComboBox Combo2{this, "Combo2"};
  ui::Label Label2{this, "Label2"};  // "Details:"
  ui::ComboBox Combo3{this, "Combo3"};
  ui::Frame Frame4{this, "Frame4"};           // " Printout Detail Separation "
  ui::OptionButton Option3{this, "Option3"};  // None
  ui::OptionButton Option4{this, "Option4"};  // Space
  ui::OptionButton Option5{this, "Option5"};  // Horizontal Line
  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void Command21_Click();

 private:
  core::Program& p_;
};
