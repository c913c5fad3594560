// "Reports": the report catalogue as a two-level tree of groups and
// entries. Running an entry (the run button, or a double-click on an entry)
// hands it to the runner (runner.h); the custom report menu is reached
// through ReportsWindowHooks.
#pragma once

#include "core/hooks.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmReports : public ui::Form {
 public:
  explicit frmReports(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the background
  ui::PictureBox Picture2{this, "Picture2"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the main window's logo
  ui::Label Label1{this, "Label1"};           // "Available Reports:"
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CheckBox Check1{this, "Check1"};  // "Maximize output screen."
  ui::CheckBox Check2{this, "Check2"};  // "Combine WO/PR"
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton Command4{this, "Command4"};  // run
  ui::CommandButton Command1{this, "Command1"};  // custom reports
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::Label Label3{this, "Label3"};              // "Generating report... please wait."
  ui::PictureBox Picture4{this, "Picture4"};     // the busy picture

  void Form_Load();
  void Form_Activate();
  void TV1_DblClick();
  void Command4_Click();
  void Command1_Click();
  void Command2_Click();
  void cmdExpandAll_Click();
  void cmdCollapseAll_Click();
  void Check1_Click();

  // Empties the tree and adds the groups and entries of the catalogue.
  void LoadReportTree();

 private:
  void SetAllExpanded(bool expanded);
  core::Program& p_;
};

namespace reports {

struct ReportsWindowHooks : core::HookGroup<ReportsWindowHooks> {
  // Command1: the custom report list (LoadRepQueryList), its count, the
  // logo of Picture3, frmRepQuery shown modally.
  core::Hook<void(frmReports&)> showCustomReports{this, "ReportsWindowHooks::showCustomReports"};
};

}  // namespace reports
