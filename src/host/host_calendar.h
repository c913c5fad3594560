// The host library's date picker window: a month of days to click or to
// move through with the keys, the chosen date in a text box, and OK and
// Cancel. In view-only mode it shows the calendar with a Close button and
// picks nothing.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "vb/variant.h"

namespace host {

class HostCalendarForm : public ui::Form {
 public:
  // `datePattern` formats the date in the text box (a Format pattern such
  // as "m/d/yyyy"); the text box is read back in the current date order.
  HostCalendarForm(ui::Driver& driver, vb::Date start, bool viewOnly, std::string datePattern);

  // The date the user confirmed; nullopt when cancelled or view-only.
  const std::optional<vb::Date>& Picked() const { return picked_; }
  int Year() const { return year_; }
  int Month() const { return month_; }

  ui::Label lblMonth{this, "lblMonth"};
  ui::CommandButton cmdPrev{this, "cmdPrev"};
  ui::CommandButton cmdNext{this, "cmdNext"};
  ui::FlexGrid grdDays{this, "grdDays"};
  ui::TextBox txtDate{this, "txtDate"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};

 private:
  void ShowMonth(int year, int month, int day);
  // Where a day of the shown month lies in the grid.
  struct Cell {
    long row, col;
  };
  Cell CellOf(int day) const;
  void MarkDays();
  void grdDays_Click();
  void grdDays_KeyDown(int& key, int shift);
  void grdDays_KeyPress(int& key);
  void cmdOK_Click();

  std::string datePattern_;
  bool viewOnly_;
  int year_ = 0;
  int month_ = 0;
  int day_ = 1;  // the current day of the shown month
  std::optional<vb::Date> picked_;
};

}  // namespace host
