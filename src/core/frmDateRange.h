// The date-range picker, "Select a Date Range": the starting date (Text2,
// calendar button Command29) and the ending date (Text1, Command1) as the
// host's display format shows them; beside them the same dates as
// "MM/DD/YYYY" in the hidden labels Label2 (start) and Label3 (end), which
// are the values. A date typed into a box, in the display format's order,
// becomes its value when the calendar opens or OK is pressed; OK refuses one
// that is no date. OK (Command3) answers SelFromDate and SelToDate; Cancel
// (Command2) answers only SelOK.
//
// Callers that preset the dates themselves set all four fields before
// showing the window modally.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "vb/variant.h"

namespace core {
class Program;
}

class frmDateRange : public ui::Form {
 public:
  explicit frmDateRange(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::TextBox Text2{this, "Text2"};
  ui::CommandButton Command29{this, "Command29"};
  ui::Label Label4{this, "Label4"};
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command1{this, "Command1"};
  ui::Label Label2{this, "Label2"};  // start, "MM/DD/YYYY"
  ui::Label Label3{this, "Label3"};  // end, "MM/DD/YYYY"
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command2{this, "Command2"};

  // Shows a date in both fields of the start or the end.
  void SetStart(vb::Date date);
  void SetEnd(vb::Date date);

  void Command29_Click();
  void Command1_Click();
  void Command3_Click();
  void Command2_Click();

 private:
  void Form_Load();
  // Opens the host's date picker on a date's hidden value and takes the
  // picked date into the box and the label.
  void PickDate(ui::TextBox& box, ui::Label& value, const char* code);
  // Takes a date typed into `box` into its hidden value. False when the box
  // holds a text that is no date; a blank box, or one that still shows its
  // value, leaves the value as it is.
  bool TakeTyped(ui::TextBox& box, ui::Label& value);
  core::Program& p_;
};
