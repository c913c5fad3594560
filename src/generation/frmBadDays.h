// "Non-Working Days": the dates of every year ("mm/dd") on which no order
// falls, typed, picked from the calendar or added as a range, and saved as
// one list. Opened over the scheduler configuration (its Command3).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmBadDays : public ui::Form {
 public:
  explicit frmBadDays(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background panel
  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::ListBox List1{this, "List1"};
  ui::Label Label12{this, "Label12"};              // the count
  ui::CommandButton Command10{this, "Command10"};  // add a typed date
  ui::CommandButton Command29{this, "Command29"};  // add from the calendar
  ui::CommandButton Command3{this, "Command3"};    // add a range
  ui::CommandButton Command8{this, "Command8"};    // remove
  ui::CommandButton Command1{this, "Command1"};    // save
  ui::CommandButton Command2{this, "Command2"};    // close

  void List1_KeyDown(int& keyCode, int shift);
  void Command10_Click();
  void Command29_Click();
  void Command3_Click();
  void Command8_Click();
  void Command1_Click();
  void Command2_Click();

  // "<n> date listed." for one item, "<n> dates listed." otherwise.
  void ShowCount();

 private:
  // Adds a new "mm/dd" item, refusing one the list holds.
  void AddDate(const std::string& item);
  core::Program& p_;
};

namespace generation {

// Fills frmBadDays from NoDay and shows it modally. PV131.
void ShowNonWorkingDays(core::Program& p);

}  // namespace generation
