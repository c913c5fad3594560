// "Work List Management": one list with its open work orders; creates,
// deletes and empties lists.
#pragma once

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmWorkListMgmt : public ui::Form {
 public:
  explicit frmWorkListMgmt(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // fade
  ui::PictureBox Picture7{this, "Picture7"};  // fade
  ui::Label Label1{this, "Label1"};           // "Select a Work List to view:"
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command12{this, "Command12"};  // show
  ui::Label Label5{this, "Label5"};                // scope
  ui::Label Label6{this, "Label6"};                // owner
  ui::FlexGrid MF1{this, "MF1"};
  ui::Label Label2{this, "Label2"};  // "# of Open Work Orders:"
  ui::Label lblWOCount{this, "lblWOCount"};
  ui::Label Label3{this, "Label3"};  // "Cumulative Estimated Hours:"
  ui::Label lblEst{this, "lblEst"};
  ui::CommandButton Command10{this, "Command10"};  // new list
  ui::CommandButton Command21{this, "Command21"};  // delete list
  ui::CommandButton Command1{this, "Command1"};    // remove the selected order
  ui::CommandButton Command2{this, "Command2"};    // associations
  ui::CommandButton Command15{this, "Command15"};  // close

  void Form_Load();
  void InitWorkListGrid();
  void LoadWorkListNames();
  void ShowWorkListOrders();
  void Command10_Click();
  void Command21_Click();
  void Command1_Click();
  void Command2_Click();
  void MF1_DblClick();

 private:
  core::Program& p_;
};
