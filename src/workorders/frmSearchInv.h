// The inventory search, "Search Inventory": finds inventory items whose
// number or description contains a word, lists them in Flx1, and hands the
// double-clicked item to the parts editor's item list.
#pragma once

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}
namespace ui {
class ComboBox;
}

class frmSearchInv : public ui::Form {
 public:
  explicit frmSearchInv(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text1{this, "Text1"};
  ui::Label Label2{this, "Label2"};
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label lblCNT{this, "lblCNT"};
  ui::CommandButton cmdSearch{this, "cmdSearch"};
  ui::CommandButton cmdDetails{this, "cmdDetails"};
  ui::CommandButton cmdClose{this, "cmdClose"};
  ui::PictureBox Picture4{this, "Picture4"};  // "Searching... Please wait."

  // The parts editor's item list (Combo1 of frmTools), which a double click
  // fills; set by the editor before it shows this window.
  ui::ComboBox* editorItemList = nullptr;

  void cmdSearch_Click();
  void Flx1_DblClick();
  void cmdDetails_Click();
  void cmdClose_Click();

 private:
  void Form_Load();
  void SetUpGrid();
  core::Program& p_;
};
