// "Occurrence Bypass Viewer": every task with an occurrence bypass rule,
// with its routines and where each stands in its cycle; a double-click on
// a routine opens it, for edit or to look at as the Routine Manager allows.
#pragma once

#include "routines/hooks.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmBypassOrg : public ui::Form {
 public:
  explicit frmBypassOrg(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // background
  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::Label Label1{this, "Label1"};
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::Label lblMode{this, "lblMode"};            // "1" edit allowed, "0" view only

  void Form_Load();
  void Form_Resize();
  void TV1_DblClick();
  void cmdExpandAll_Click();
  void cmdCollapseAll_Click();
  void Command2_Click();

  // Fills TV1 from BypassOC and rTasks, in one query.
  void LoadTree();

 private:
  void ExpandAll(bool expand);
  core::Program& p_;
};

namespace generation {

// The Routine Manager's Command9: the viewer with the manager's mode, size
// and pictures, modally.
void ShowBypassViewer(core::Program& p, const routines::BypassViewerOpening& opening);

}  // namespace generation
