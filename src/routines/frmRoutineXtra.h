// "Routine Addendums": the routine's four category values and its
// assignment override, edited from and written back to the routine
// window's hidden holders (the routine save stores them). The override is
// locked for a multi-item routine.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}
namespace routines {
class Assignment;
}

class frmRoutineXtra : public ui::Form {
 public:
  explicit frmRoutineXtra(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};    // the background panel
  ui::PictureBox Picture6{this, "Picture6"};    // the categories' heading
  ui::PictureBox Picture18{this, "Picture18"};  // the override's heading
  ui::Label capCategories{this, "capCategories"};
  ui::Label capOverride{this, "capOverride"};
  ui::PictureBox Picture3{this, "Picture3"};  // title panel
  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::Label capRoutNum{this, "capRoutNum"};
  ui::TextBox Text1{this, "Text1"};  // routine number
  // Categories.
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};
  ui::Label Label4{this, "Label4"};
  ui::Label Label5{this, "Label5"};
  ui::ComboBox Combo1{this, "Combo1"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::ComboBox Combo3{this, "Combo3"};
  ui::ComboBox Combo4{this, "Combo4"};
  ui::CommandButton Command1{this, "Command1"};
  ui::CommandButton Command2{this, "Command2"};
  ui::CommandButton Command4{this, "Command4"};
  ui::CommandButton Command5{this, "Command5"};
  ui::PictureBox picNoCat{this, "picNoCat"};
  ui::Label lblNoCat{this, "lblNoCat"};
  // The assignment override.
  ui::PictureBox Picture10{this, "Picture10"};
  ui::CheckBox Check1{this, "Check1"};  // "Enable Override"
  ui::CheckBox chkTaxLabor{this, "chkTaxLabor"};
  ui::CheckBox chkTaxParts{this, "chkTaxParts"};
  ui::OptionButton Option4{this, "Option4"};  // "In-House Staff"
  ui::OptionButton Option3{this, "Option3"};  // "Contracted Work"
  ui::Frame FRAME4{this, "FRAME4"};
  ui::Label capClass{this, "capClass"};
  ui::Label capAssignTo{this, "capAssignTo"};
  ui::Label capIHCostCenter{this, "capIHCostCenter"};
  ui::Label capStaffQty{this, "capStaffQty"};
  ui::Label capIHTax{this, "capIHTax"};
  ui::Label capIHTaxHint{this, "capIHTaxHint"};
  ui::ComboBox Combo6{this, "Combo6"};  // class
  ui::ComboBox Combo7{this, "Combo7"};  // assignee
  ui::ComboBox Combo5{this, "Combo5"};  // in-house cost centre
  ui::TextBox Text7{this, "Text7"};     // staff quantity
  ui::TextBox Text8{this, "Text8"};     // in-house tax rate
  ui::CommandButton Command9{this, "Command9"};
  ui::Frame FRAME5{this, "FRAME5"};
  ui::Label capContractor{this, "capContractor"};
  ui::Label capRate{this, "capRate"};
  ui::Label capConCostCenter{this, "capConCostCenter"};
  ui::Label capConTax{this, "capConTax"};
  ui::Label capConTaxHint{this, "capConTaxHint"};
  ui::ComboBox Combo8{this, "Combo8"};  // contractor
  ui::TextBox Text2{this, "Text2"};     // rate per hour
  ui::ComboBox Combo9{this, "Combo9"};  // contract cost centre
  ui::TextBox Text3{this, "Text3"};     // contract tax rate
  ui::CommandButton Command10{this, "Command10"};
  ui::CommandButton Command12{this, "Command12"};
  ui::PictureBox Picture7{this, "Picture7"};  // the multi-item note
  ui::Label lblMultiNote{this, "lblMultiNote"};
  ui::CommandButton Command3{this, "Command3"};    // OK
  ui::CommandButton Command15{this, "Command15"};  // Cancel

  // The category's caption label, list and lookup button (1 to 4).
  ui::Label& CategoryLabel(int n);
  ui::ComboBox& CategoryList(int n);
  ui::CommandButton& CategoryButton(int n);

  void Command3_Click();
  void Combo6_Click();
  void Combo7_Click();

 private:
  void Form_Load();
  void BindKeys();
  // The class, assignee and responsibility fields as one assignment.
  routines::Assignment Assign();
  void CategoryLookup(int n);
  // A refusal of OK: its message, the focus on `field`.
  bool Refuse(const char* text, const char* title, ui::Control& field);

  core::Program& p_;
};

namespace routines {
// Sets the captions and enabled states of the addendum window's category
// fields from tRoutineHdr. PV306.
void ApplyRoutCategoryHeaders(core::Program& p);
// The routine window's Command9: the window filled from the routine
// window's holders, shown modally.
void ShowRoutineXtra(core::Program& p);
}  // namespace routines
