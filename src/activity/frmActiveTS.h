// "Active Timespans": the orders whose downtime timespan runs, each with the
// number of orders linked to it, and the linked orders of the chosen one; a
// double-click finds an order in the main window's queue.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmActiveTS : public ui::Form {
 public:
  explicit frmActiveTS(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // header shading
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label1{this, "Label1"};           // "Initiating Timespan Work Orders"
  ui::ListBox List1{this, "List1"};
  ui::Label Label50{this, "Label50"};  // "Count:"
  ui::Label Label51{this, "Label51"};
  ui::Label Label2{this, "Label2"};  // "Linked Work Orders"
  ui::ListBox List2{this, "List2"};
  ui::Label Label3{this, "Label3"};  // "Count:"
  ui::Label Label4{this, "Label4"};
  ui::Label Label5{this, "Label5"};  // the double-click hint
  ui::CommandButton Command2{this, "Command2"};

  void Form_Load();
  void Form_Activate();
  void List1_Click();
  void Locate(const std::string& line);

 private:
  core::Program& p_;
};
