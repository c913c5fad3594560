// The routine or task hierarchy: every routine (lblMgr "2") or task ("1")
// as a two-level tree, grouped by the option chosen on the kind's strip;
// expand and collapse all, edit the routine or task of a node, copy the
// tree as indented text. The Routine Manager and the Task Manager open it.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmHeirView : public ui::Form {
 public:
  explicit frmHeirView(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // holds the logo
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::Shape Shape1{this, "Shape1"};
  ui::Label lblMgr{this, "lblMgr"};  // "1" tasks, "2" routines
  ui::Label Label1{this, "Label1"};  // "1" after Expand all
  // The routine groupings.
  ui::PictureBox Picture1{this, "Picture1"};
  ui::OptionButton optType{this, "optType"};
  ui::OptionButton optItem{this, "optItem"};
  ui::OptionButton optTask{this, "optTask"};
  ui::OptionButton optCascade{this, "optCascade"};
  ui::OptionButton Option1{this, "Option1"};  // by starting date
  // The task groupings.
  ui::PictureBox Picture4{this, "Picture4"};
  ui::OptionButton optType2{this, "optType2"};
  ui::OptionButton optPrior{this, "optPrior"};
  ui::OptionButton optProj{this, "optProj"};
  ui::OptionButton optFreq{this, "optFreq"};
  ui::OptionButton optStatus{this, "optStatus"};
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CommandButton cmdEdit{this, "cmdEdit"};
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton cmdClip{this, "cmdClip"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  // The clipboard text of the tree as shown; puts it on the clipboard and
  // confirms.
  void TraverseTree();
  // The text TraverseTree puts on the clipboard.
  std::string ClipboardText() const;
  void cmdEdit_Click();

 private:
  void Form_Load();
  void Form_Resize();
  void Regroup();
  void ExpandAll(bool expand);

  core::Program& p_;
};

namespace routines {
// Builds the tree of frmHeirView from its lblMgr and the chosen grouping.
// PV264.
void LoadHierarchy(core::Program& p);
// The managers' hierarchy buttons: the window for routines ("2") or tasks
// ("1"), built, its edit button enabled as given, shown modally.
void ShowHierarchy(core::Program& p, const std::string& kind, bool canEdit);
}  // namespace routines
