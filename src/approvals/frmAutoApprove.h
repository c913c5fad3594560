// "Automatic Approval": the one rule of AutoApprove, which priority classes
// of work requests need no approver and the responsibility, cost-centre,
// staff and tax values that released requests receive.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmAutoApprove : public ui::Form {
 public:
  explicit frmAutoApprove(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check3{this, "Check3"},
      Check4{this, "Check4"};  // priority classes 1 to 4
  ui::OptionButton Option4{this, "Option4"};  // In-House Staff
  ui::OptionButton Option3{this, "Option3"};  // Contracted Work
  ui::Frame FRAME4{this, "FRAME4"};
  ui::Label Label6{this, "Label6"}, Label7{this, "Label7"}, Label5{this, "Label5"},
      Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"};
  ui::ComboBox Combo6{this, "Combo6"};  // class
  ui::ComboBox Combo7{this, "Combo7"};  // employee
  ui::ComboBox Combo5{this, "Combo5"};  // in-house cost centre
  ui::CommandButton Command9{this, "Command9"};
  ui::TextBox Text7{this, "Text7"};  // staff quantity
  ui::TextBox Text8{this, "Text8"};  // in-house tax rate
  ui::Frame FRAME5{this, "FRAME5"};
  ui::Label Label11{this, "Label11"}, Label12{this, "Label12"}, Label13{this, "Label13"},
      Label14{this, "Label14"};
  ui::ComboBox Combo8{this, "Combo8"};  // contractor
  ui::CommandButton Command12{this, "Command12"};
  ui::TextBox Text2{this, "Text2"};     // rate per hour
  ui::ComboBox Combo9{this, "Combo9"};  // contract cost centre
  ui::CommandButton Command10{this, "Command10"};
  ui::TextBox Text3{this, "Text3"};  // contract tax rate
  ui::CheckBox chkTaxLabor{this, "chkTaxLabor"}, chkTaxParts{this, "chkTaxParts"};
  ui::CommandButton Command16{this, "Command16"};  // save
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void Form_Unload(bool& cancel);
  void Option4_Click();
  void Option3_Click();
  void Combo6_Click();
  void Combo7_Click();
  void Combo6_KeyDown(int& key, int shift);
  void Combo7_KeyDown(int& key, int shift);
  void Command9_Click();
  void Command10_Click();
  void Command12_Click();
  void Command16_Click();

  void LoadAutoApproveStaff();
  void LoadAutoApproveCostCenters();
  void LoadAutoApproveContractors();
  void LoadAutoApproveRule();

 private:
  // The employees (of the site) into Combo7, "SYSTEM" when there are none;
  // the classes into Combo6. Each reports its own code.
  void FillEmployees(const char* code);
  void FillClasses(const char* code, unsigned flags = 0);
  core::Program& p_;
};

namespace approvals {

// The approval window's "Set Automatic Approval settings.": the lists and
// the rule loaded, the tax boxes by TaxLock, shown modally. Refused to
// "SYSTEM" and to an account that is no approver (any longer).
void ShowAutoApprove(core::Program& p);

}  // namespace approvals
