// "Create / Overwrite Group": names the asset group that the predictive
// window's selected items are saved as.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAssetGpSave : public ui::Form {
 public:
  explicit frmAssetGpSave(core::Program& p);

  ui::Label Label1{this, "Label1"};  // "Enter Group Name:"
  ui::TextBox Text5{this, "Text5"};
  ui::CommandButton Command1{this, "Command1"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close

  void Text5_KeyPress(int& keyAscii);
  void SaveAssetGroup();

 private:
  core::Program& p_;
};
