// "Bulk Delete": every history order closed before, or after, a picked date
// is deleted for good from QWOC with its part, attachment and activity rows.
// Opened from the administration window.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmBulkDelete : public ui::Form {
 public:
  explicit frmBulkDelete(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // the background
  ui::PictureBox Picture1{this, "Picture1"};  // the options' background
  ui::PictureBox Picture5{this, "Picture5"};  // the logo's frame
  ui::PictureBox Picture4{this, "Picture4"};  // the logo
  ui::Label Label1{this, "Label1"};
  ui::Label Label3{this, "Label3"};
  ui::OptionButton Option1{this, "Option1"};  // before
  ui::OptionButton Option2{this, "Option2"};  // after
  ui::Label Label2{this, "Label2"};
  ui::TextBox Text1{this, "Text1"};                // the date as shown
  ui::CommandButton Command29{this, "Command29"};  // the calendar
  ui::TextBox Text2{this, "Text2"};                // the date as "MM/DD/YYYY", hidden
  ui::CommandButton Command1{this, "Command1"};    // delete
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void Option1_Click();
  void Option2_Click();
  void Command29_Click();
  void Text1_KeyDown(int& keyCode, int shift);
  void Command1_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace history {

// Deletes from history, after one question stating their number, the orders
// closed strictly before (`before`) or after the stored date "MM/DD/YYYY";
// an order closed on the date itself stays. One transaction: a failure
// deletes nothing. A number keeps its part, attachment and activity rows
// while one of its history rows stays. An empty date does nothing.
void BulkDeleteHistory(core::Program& p, const std::string& date, bool before);

// Shows frmBulkDelete modally (the administration window's "BULK DELETE").
void ShowBulkDelete(core::Program& p);

}  // namespace history
