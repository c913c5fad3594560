// The parts editor, "Tools & Parts": the part and tool lines of a task, a
// work request or an open work order, edited in a grid that is a working
// copy of the shared part arrays, or shown read-only for an open or closed
// order.
//
// Every caller opens it through ShowTools, which lays it out for the
// caller and fills it from the arrays (LoadPartsGrid). Adding and removing
// lines change the grid and PartCount; OK rebuilds the arrays from the grid
// (and, for an open order, stores them at once, the window staying open
// when they could not be stored); any other way out puts PartCount back, so
// the arrays stay as the caller prepared them.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace workorders {

// How a caller opens the editor.
struct ToolsOpening {
  // The read-only layout: no entry panels, no OK and no remove button.
  bool readOnly = false;
  // In the editing layout: OK, the two add buttons and remove enabled (the
  // caller's own right to save).
  bool canEdit = true;
  // A view of consumed parts (history viewer, associated orders): the
  // captions say the costs are actual costs.
  bool consumedCaptions = false;
  // The focus starts on the close button.
  bool focusClose = false;
  // What OK leads to besides the arrays: storing them at once as the lines
  // of the open order being edited (SaveWOParts). Windows that store the
  // arrays with their own save (task, work request) leave it off.
  bool saveOrder = false;
};

// Lays the editor out for `opening`, fills it from the part arrays and
// shows it modally. The caller has loaded the arrays (LoadParts) first.
void ShowTools(core::Program& p, const ToolsOpening& opening);

}  // namespace workorders

class frmTools : public ui::Form {
 public:
  explicit frmTools(core::Program& p);

  // --- Header ---
  ui::PictureBox Picture7{this, "Picture7"};  // the main window's fade
  ui::Label Label1{this, "Label1"};
  ui::PictureBox Picture4{this, "Picture4"};  // the logo box
  ui::PictureBox Picture2{this, "Picture2"};  // the main window's logo

  // --- Inventoried items ---
  ui::PictureBox Picture3{this, "Picture3"};
  ui::PictureBox Picture16{this, "Picture16"};  // its header, the fade
  ui::Label Label2{this, "Label2"};             // "INVENTORIED ITEMS"
  ui::Label Label5{this, "Label5"};
  ui::ComboBox Combo1{this, "Combo1"};  // active items, "ITEM : description"
  ui::CommandButton cmdSearch{this, "cmdSearch"};
  ui::Label Label6{this, "Label6"};
  ui::TextBox Text1{this, "Text1"};  // quantity
  ui::CommandButton Command10{this, "Command10"};
  ui::PictureBox Picture5{this, "Picture5"};                   // the chosen item's information
  ui::Label Label11{this, "Label11"}, Label3{this, "Label3"};  // item type
  ui::Label Label12{this, "Label12"}, Label4{this, "Label4"};  // standard cost

  // --- Non-inventoried items ---
  ui::PictureBox Picture6{this, "Picture6"};
  ui::PictureBox Picture8{this, "Picture8"};  // its header, the fade
  ui::Label Label7{this, "Label7"};           // "NON-INVENTORIED ITEMS"
  ui::Label Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"};
  ui::TextBox txtItem{this, "txtItem"};
  ui::TextBox txtQty{this, "txtQty"};
  ui::TextBox txtCost{this, "txtCost"};
  ui::CommandButton cmdNonInv{this, "cmdNonInv"};

  // --- The lines ---
  ui::Label Label10{this, "Label10"};  // "Assigned Tools & Parts:"
  ui::PictureBox Picture1{this, "Picture1"};
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label Label17{this, "Label17"};  // the note on costs
  ui::Label Label18{this, "Label18"};
  ui::Label Label19{this, "Label19"};  // number of lines

  ui::CommandButton Command8{this, "Command8"};  // remove
  ui::CommandButton Command3{this, "Command3"};  // details
  ui::CommandButton Command1{this, "Command1"};  // OK
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Form_Activate();
  void Form_Unload(bool& cancel);

  void Combo1_Click();
  void cmdSearch_Click();
  void Command10_Click();
  void cmdNonInv_Click();
  void Command8_Click();
  void Command3_Click();
  void Command1_Click();
  void Command2_Click();
  void Flx1_Click();
  void Flx1_DblClick();

  // The layout and the OK of one opening (ShowTools).
  void Open(const workorders::ToolsOpening& opening);

 private:
  void Design();
  void BindHandlers();
  void BindKeys();
  void SelectLine(long row);
  void ShowCount();
  void EditLine();

  core::Program& p_;
  workorders::ToolsOpening opening_;
  bool activated_ = false;
  bool written_ = false;
  std::string countAtActivation_ = "0";  // PartCount at the first activation
  double stdCost_ = 0;                   // standard cost of the item chosen last
};
