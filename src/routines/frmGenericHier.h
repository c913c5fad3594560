// "Hierarchy View": picks an equipment item (Label1 "1", by parent item),
// an inventory item ("2", a flat list) or a task ("3", by task type) from
// a tree and writes it into the opener's field (Label2: "1" the routine
// window's item, "2" the work request's item, "3" the routine window's
// task). The tree is built afresh on each activation.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmGenericHier : public ui::Form {
 public:
  explicit frmGenericHier(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // holds the logo
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::Shape Shape1{this, "Shape1"};
  ui::Label Label1{this, "Label1"};  // tree kind
  ui::Label Label2{this, "Label2"};  // where the pick goes
  ui::Label Label7{this, "Label7"};  // the tree's heading
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label Label3{this, "Label3"};  // "Processing... please wait."
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  // The inventory list and the task tree (PV288).
  void Type2();
  void Type3();
  void TV1_DblClick();

 private:
  void Form_Load();
  void Form_Resize();
  void BuildPickerTree();
  void LoadEquipHierarchy();
  void ExpandAll(bool expand);

  core::Program& p_;
};

namespace routines {
// The picker for tree `kind` and target `target`, shown modally; answers
// the pick for target "2" (the caller writes it).
std::string ShowPicker(core::Program& p, const std::string& kind, const std::string& target);
}  // namespace routines
