// The date popup: a date with its weekday and the days until (or since) it.
// The window that opens it fills the labels, puts the date into Text1,
// places it near the clicked label and shows it modally. With window
// animations on it unrolls downwards; it is kept inside the screen.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmDateDetail : public ui::Form {
 public:
  explicit frmDateDetail(core::Program& p);

  ui::Label lblDate{this, "lblDate"};
  ui::Label lblDueDate{this, "lblDueDate"};
  ui::Label lblDUD{this, "lblDUD"};
  ui::Label lblDaysUntilDue{this, "lblDaysUntilDue"};
  ui::Label Label1{this, "Label1"};
  ui::Label lblDayofWeek{this, "lblDayofWeek"};
  ui::TextBox Text1{this, "Text1"};  // the date as text, for the calendar
  ui::CommandButton cmdCal{this, "cmdCal"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void Form_Activate();
  void cmdCal_Click();
  void lblDueDate_Click();
  void cmdExit_Click();

 private:
  // Pulls the window back inside the screen: the right edge, a negative
  // left, then (when `bottom`) the bottom edge.
  void KeepOnScreen(bool bottom);
  // Opens the host's calendar on a date, to look at only.
  void ShowCalendar(const std::string& date, const char* code);
  core::Program& p_;
};
