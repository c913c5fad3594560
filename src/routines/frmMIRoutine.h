// "Multi-Item Associations & Responsibilities": edits a copy of the routine
// window's associations in a grid, one row per association, each row's
// fields kept apart beside it; OK gives them back to the routine window
// (frmAddRoutine::SetAssociations). Nothing is written to a database here:
// the routine save stores them.
#pragma once

#include <string>
#include <vector>

#include "routines/routine_record.h"

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}
namespace routines {
class Assignment;
}

class frmMIRoutine : public ui::Form {
 public:
  explicit frmMIRoutine(core::Program& p);

  ui::PictureBox Picture3{this, "Picture3"};  // background panels
  ui::PictureBox Picture18{this, "Picture18"};
  ui::PictureBox Picture19{this, "Picture19"};
  ui::PictureBox Picture5{this, "Picture5"};
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::Label capItemHead{this, "capItemHead"};  // "ASSOCIATED ITEM"
  ui::Label capType{this, "capType"};
  ui::ComboBox Combo4{this, "Combo4"};  // item type
  ui::Label capItem{this, "capItem"};
  ui::ComboBox Combo10{this, "Combo10"};  // item
  ui::Label capResp{this, "capResp"};  // "RESPONSIBILITY"
  ui::OptionButton Option4{this, "Option4"};  // "In-House Staff"
  ui::OptionButton Option3{this, "Option3"};  // "Contracted Work"
  ui::Frame FRAME4{this, "FRAME4"};
  ui::Label capClass{this, "capClass"};
  ui::ComboBox Combo6{this, "Combo6"};  // class
  ui::Label capAssign{this, "capAssign"};
  ui::ComboBox Combo7{this, "Combo7"};  // assignee
  ui::Label capCostIn{this, "capCostIn"};
  ui::ComboBox Combo5{this, "Combo5"};  // in-house cost centre
  ui::Label capQty{this, "capQty"};
  ui::TextBox Text7{this, "Text7"};  // staff quantity
  ui::CommandButton Command9{this, "Command9"};
  ui::Frame FRAME5{this, "FRAME5"};
  ui::Label capContractor{this, "capContractor"};
  ui::ComboBox Combo8{this, "Combo8"};  // contractor
  ui::Label capRate{this, "capRate"};
  ui::TextBox Text2{this, "Text2"};  // rate per hour
  ui::Label capCostOut{this, "capCostOut"};
  ui::ComboBox Combo9{this, "Combo9"};  // contract cost centre
  ui::CommandButton Command10{this, "Command10"};
  ui::CommandButton Command12{this, "Command12"};
  ui::Label capEstimate{this, "capEstimate"};  // "ESTIMATED TIME TO COMPLETE"
  ui::Label capHours{this, "capHours"};
  ui::TextBox Text9{this, "Text9"};  // hours
  ui::Label capMinutes{this, "capMinutes"};
  ui::TextBox Text10{this, "Text10"};  // minutes
  ui::Image Image1{this, "Image1"};
  ui::Image Image3{this, "Image3"};  // no picture
  ui::Image Image4{this, "Image4"};  // picture missing
  ui::Label capGrid{this, "capGrid"};  // "ASSOCIATIONS"
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label Label51{this, "Label51"};  // number of associations
  ui::Label lblNote{this, "lblNote"};
  ui::CommandButton Command1{this, "Command1"};  // Add
  ui::CommandButton Command6{this, "Command6"};  // Update
  ui::CommandButton Command3{this, "Command3"};  // Remove
  ui::CommandButton Command4{this, "Command4"};  // OK
  ui::CommandButton Command2{this, "Command2"};  // Close
  ui::CommandButton Command5{this, "Command5"};  // item details

  void XLoadTypes();
  void InitAssocGrid();
  void LoadAssocGrid();
  bool AssocExists(long skipRow);
  void WriteAssocRow(bool inPlace);
  void ShowAssocPicture(const std::string& type, const std::string& item);

  void Command1_Click();
  void Command6_Click();
  void Command3_Click();
  void Command4_Click();
  void Flx1_SelChange();
  void Combo4_Click();
  void Combo6_Click();
  void Combo7_Click();

 private:
  void Form_Load();
  void BindKeys();
  // Steps 1 and 2 of Add and Update: false when a mandatory field is empty.
  bool FieldsComplete();
  // The class, assignee and responsibility fields as one assignment.
  routines::Assignment Assign();
  void Command5_Click();
  void Command12_Click();
  // The association of a row of the grid, nullptr for the header and the
  // blank last row.
  const routines::AssocLine* LineAt(long row) const;

  core::Program& p_;
  // The associations of rows 1 to n of the grid, in their order.
  std::vector<routines::AssocLine> lines_;
};
