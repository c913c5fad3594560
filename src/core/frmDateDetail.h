// The date popup: a date with its weekday and the days until (or since) it.
// The window that opens it fills the labels, puts the date into Text1,
// places it near the clicked label and shows it modally. With window
// animations on it unrolls downwards; it is kept inside the screen.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "vb/variant.h"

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

namespace core {

// The dates of an open order that open the popup, each with its captions.
enum class DateDetailKind { Generated, Due, Schedule, LastPerformed };

// Fills the popup for one date: `shown` beside the caption, `text` into
// Text1, the days between today and `date` without sign (0 without a date),
// its weekday, and the kind's captions ("Days past due:" and "Days over
// schedule:" for a date before today). The caller places and shows it.
frmDateDetail& FillDateDetail(Program& p, DateDetailKind kind, const std::string& shown,
                              const std::string& text, std::optional<vb::Date> date);

}  // namespace core
