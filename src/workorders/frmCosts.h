// "Associated Costs": what one open work order costs (labour, parts,
// miscellaneous cost lines, tax and total, charged to a cost centre), shown
// from the main window and the zoom window; from the edit window the cost
// centre, tax options, rate of a contracted order and the miscellaneous
// lines can be changed and saved. Its summary can be copied or printed.
#pragma once

#include <string>

#include "core/line_changes.h"
#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace workorders {

// Fills frmCosts for one open order (the caller has filled the cost-centre
// list): the labour of the assigned employee's rate (EMPS), else the
// class's average wage (ClassWage), or of the contracted rate; the parts
// and miscellaneous lines; the tax options and totals. PV196. Does not
// show the window.
void LoadWOCosts(core::Program& p, const std::string& woNum, const std::string& employee,
                 const std::string& className, const std::string& staff);

// How the window opens: only to look, or to change and save (the edit
// window with its save enabled).
struct CostsOpening {
  bool editing = false;
  // The window whose hourglass pointer goes back to normal before the
  // costs window shows.
  ui::Form* waiting = nullptr;
};
// LoadCostCenters, LoadWOCosts, the editing controls, the logo, and the
// window shown modally.
void ShowCosts(core::Program& p, const std::string& woNum, const std::string& employee,
               const std::string& className, const std::string& staff,
               const CostsOpening& opening);

// The cost summary of what the window shows: the clipboard text, or the
// printed body (line ends "<BR>", blanks "&nbsp;", no asterisk on the tax
// line, values escaped).
std::string CostSummaryText(core::Program& p, bool printed);

}  // namespace workorders

class frmCosts : public ui::Form {
 public:
  explicit frmCosts(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the header
  ui::PictureBox Picture2{this, "Picture2"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the main window's logo
  ui::Label Label1{this, "Label1"};           // "Work Order #"
  ui::Label Label8{this, "Label8"};           // the number
  // Labour.
  ui::PictureBox Picture12{this, "Picture12"};
  ui::Label Label2{this, "Label2"}, Label4{this, "Label4"}, Label5{this, "Label5"},
      Label6{this, "Label6"}, Label7{this, "Label7"};
  ui::TextBox Text4{this, "Text4"};    // minutes worked
  ui::TextBox Text10{this, "Text10"};  // "H HRS. M MINS."
  ui::TextBox Text5{this, "Text5"};    // staff
  ui::TextBox Text6{this, "Text6"};    // rate per hour
  ui::CheckBox Check1{this, "Check1"};  // "Contract Work"
  ui::TextBox Text1{this, "Text1"};    // labour total
  // Parts.
  ui::Label Label9{this, "Label9"}, Label18{this, "Label18"};
  ui::ListBox List1{this, "List1"};
  ui::Label Label10{this, "Label10"};
  ui::TextBox Text2{this, "Text2"};  // material total
  // Miscellaneous lines.
  ui::PictureBox Picture17{this, "Picture17"};
  ui::Label Label11{this, "Label11"}, Label19{this, "Label19"};
  ui::ListBox List2{this, "List2"};
  ui::ListBox List3{this, "List3"};  // description
  ui::ListBox List4{this, "List4"};  // quantity
  ui::ListBox List5{this, "List5"};  // cost per unit
  ui::CommandButton Command10{this, "Command10"};  // add
  ui::CommandButton Command1{this, "Command1"};    // remove
  ui::Label Label12{this, "Label12"};
  ui::TextBox Text3{this, "Text3"};  // miscellaneous total
  // Summary.
  ui::Label Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"},
      Label16{this, "Label16"}, Label17{this, "Label17"};
  ui::TextBox Text16{this, "Text16"};  // sub-total
  ui::ComboBox Combo1{this, "Combo1"};  // "Charge to Cost Center:"
  ui::TextBox Text7{this, "Text7"};     // tax rate with "%"
  ui::TextBox Text8{this, "Text8"};     // tax
  ui::TextBox Text9{this, "Text9"};     // "Total Cost for Work Order:"
  ui::CheckBox chkTaxLabor{this, "chkTaxLabor"};
  ui::CheckBox chkTaxParts{this, "chkTaxParts"};
  ui::CheckBox chkTaxMisc{this, "chkTaxMisc"};
  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton Command20{this, "Command20"};  // copy the summary
  ui::CommandButton Command3{this, "Command3"};    // print the summary
  ui::CommandButton Command2{this, "Command2"};    // close

  void RecalcCostTotals();
  void Command10_Click();
  void Command1_Click();
  void List2_DblClick();
  void List1_DblClick();
  void Command21_Click();
  void Command20_Click();
  void Command3_Click();
  void Text7_GotFocus();
  void Text7_LostFocus();

  // The miscellaneous cost lines as LoadWOCosts read them (their stored
  // texts), against which the save merges the lines shown.
  core::Lines miscAsRead;
  // The order's cost fields as LoadWOCosts read them, with the values the
  // window showed: the save writes only the fields the user changed, and
  // refuses when another user changed one of them too (core/row_changes.h).
  core::StoredRow loaded;

 private:
  core::Program& p_;
};
