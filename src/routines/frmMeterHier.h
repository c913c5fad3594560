// "Meter Hierarchy": each meter type with the routines that hang on it,
// their items, the last closing of each and the meter's last recording;
// copies what is expanded as indented text. Only reads.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/treeview.h"

namespace core {
class Program;
}

class frmMeterHier : public ui::Form {
 public:
  explicit frmMeterHier(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // logo
  ui::Label Label1{this, "Label1"};           // "Meter Hierarchy:"
  ui::TreeView TV1{this, "TV1"};
  ui::ImageList ImageList1{this, "ImageList1"};
  ui::CommandButton cmdExpandAll{this, "cmdExpandAll"};
  ui::CommandButton cmdCollapseAll{this, "cmdCollapseAll"};
  ui::CommandButton cmdClip{this, "cmdClip"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  // Builds the tree. PV283.
  void LoadMeterHierarchy();
  // The text the copy button puts on the clipboard.
  std::string ClipboardText() const;
  void cmdClip_Click();

 private:
  void Form_Load();
  void Form_Resize();
  void ExpandAll(bool expand);

  core::Program& p_;
};

namespace routines {
// The date of the last closed (not skipped) order of the routine and task
// in DateFmt, or "NO HISTORY". Neither retries nor reports.
std::string GetLastClosing(core::Program& p, const std::string& routNum,
                           const std::string& taskNum);
}  // namespace routines
