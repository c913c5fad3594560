// "Approval Queue View": the read-only list of the orders that wait for
// approval, for users who may not approve.
#pragma once

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAppPreview : public ui::Form {
 public:
  explicit frmAppPreview(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // logo
  ui::PictureBox Picture9{this, "Picture9"};  // background
  ui::PictureBox Picture5{this, "Picture5"};  // the approval window's emblem
  ui::Label Label32{this, "Label32"};
  ui::Label Label51{this, "Label51"};  // number of waiting orders
  ui::FlexGrid MF1{this, "MF1"};
  ui::CommandButton Command15{this, "Command15"};  // close

  void Form_Load();
  void SetupPreviewGrid();
  void LoadPreviewGrid();

 private:
  core::Program& p_;
};

namespace approvals {

// The badge's click for users without the approvals button: the logo and
// the background copied into the preview, shown modally.
void ShowAppPreview(core::Program& p);

}  // namespace approvals
