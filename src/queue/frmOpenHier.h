// "Open Work Order Hierarchy": the open orders of the kind the queue shows,
// as a two-level tree, a group node for each value of the chosen category
// and under it one node per order. The tree can be expanded, collapsed and
// copied as indented text; a double-click on an order finds it in the
// queue and fills the detail pane. The main window's Picture40 shows it
// modally; its detach button reopens it modeless and topmost.
//
// While it shows, the queue's row changes leave the detail pane alone (it
// registers with queue::RowChangeSilencers).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/lists.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmOpenHier : public ui::Form {
 public:
  explicit frmOpenHier(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::PictureBox Picture1{this, "Picture1"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the logo
  ui::Shape Shape1{this, "Shape1"};
  ui::Label Label1{this, "Label1"};  // "Group By Category:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label3{this, "Label3"};  // "Open Work Orders:"
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton cmdClip{this, "cmdClip"};
  ui::CommandButton Command1{this, "Command1"};  // detach
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::Label Label2{this, "Label2"};

  void Form_Load();
  void Form_Resize();
  void Combo1_Click();
  void TV1_DblClick();
  void cmdExpandAll_Click();
  void cmdCollapseAll_Click();
  void cmdClip_Click();
  void Command1_Click();
  void Command2_Click();

  // Builds the tree for the grouping shown in Combo1. PV383.
  void BuildOpenHierarchy();
  // The tree as the indented text the copy button puts on the clipboard.
  std::string CopyHierarchyText();

 private:
  void AppendChildNodesText(const ui::NodePtr& node, std::string& text);
  void ExpandAll(bool expand);

  core::Program& p_;
  bool expandAll_ = false;
  std::string indent_;
};

namespace queue {
// Picture40: the hierarchy over the main window, modally.
void ShowOpenHierarchy(core::Program& p);
// cmdFuture: the queue analysis, modally.
void ShowQueueAnalysis(core::Program& p);
}  // namespace queue
