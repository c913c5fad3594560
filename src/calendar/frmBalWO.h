// "Work Order Balancing": the work orders due on one day of the workload
// chart, largest estimate first, with the details of the one under the
// caret; the selected ones move to a date picked from the host's calendar.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmBalWO : public ui::Form {
 public:
  explicit frmBalWO(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::PictureBox Picture2{this, "Picture2"};
  ui::PictureBox Picture4{this, "Picture4"};  // logo
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label1{this, "Label1"};  // "Work Orders due on ...:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label51{this, "Label51"};  // the number of rows

  // Details: caption, value.
  ui::Label Label2{this, "Label2"}, Label6{this, "Label6"};      // work order #
  ui::Label Label3{this, "Label3"}, Label22{this, "Label22"};    // description
  ui::Label Label4{this, "Label4"}, Label7{this, "Label7"};      // estimate
  ui::Label Label5{this, "Label5"}, Label8{this, "Label8"};      // due on
  ui::Label Label10{this, "Label10"}, Label12{this, "Label12"};  // item type
  ui::Label Label11{this, "Label11"}, Label13{this, "Label13"};  // item

  // The date panel.
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Label Label9{this, "Label9"};
  ui::TextBox Text2{this, "Text2"};  // the new date in DateFmt
  ui::TextBox Text1{this, "Text1"};  // the new date as "MM/DD/YYYY", hidden
  ui::CommandButton Command29{this, "Command29"};

  ui::CommandButton Command1{this, "Command1"};    // apply
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::CommandButton Command3{this, "Command3"};    // clear all selections
  ui::CommandButton Command4{this, "Command4"};    // select all
  ui::CommandButton Command8{this, "Command8"};    // the item in its add-in
  ui::CommandButton Command22{this, "Command22"};  // the work order
  ui::CommandButton Command28{this, "Command28"};  // the calendar

  // Set by the first activation; the first-row preselection runs once.
  bool Shown = false;

  void Form_Load();
  void Form_Activate();
  void List1_Click();
  void Command1_Click();
  void SelectAll(bool selected);
  void Command8_Click();
  void Command22_Click();

 private:
  void Zoom(const std::string& text);
  core::Program& p_;
};

namespace calendar {
// Opens the day balancing for a day given as "MM/DD/YYYY".
void ShowBalWO(core::Program& p, const std::string& day);
// Moves the orders to the stored date `day` in one transaction; false after
// the PV110 report, with none moved.
bool MoveDueDates(core::Program& p, const std::vector<std::string>& numbers,
                  const std::string& day);
}  // namespace calendar
