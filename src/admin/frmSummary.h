// "Summary Report" (frmSummary): the sizes of the open and closed work-order
// tables, filled before the window shows. Its hidden pictures hold program
// pictures for the windows that copy their icons from it.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSummary : public ui::Form {
 public:
  explicit frmSummary(core::Program& p);

  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"}, Label5{this, "Label5"}, Label12{this, "Label12"};
  ui::Label Label8{this, "Label8"};    // open work orders
  ui::Label Label9{this, "Label9"};    // open attachments
  ui::Label Label10{this, "Label10"};  // open parts and tools
  ui::Label Label11{this, "Label11"};  // closed work orders
  ui::Label Label6{this, "Label6"};    // closed attachments
  ui::Label Label7{this, "Label7"};    // closed parts and tools
  ui::CommandButton Command15{this, "Command15"};
  // In this order, the logo above the banner and the title under it, as in
  // the other administration windows.
  ui::PictureBox Picture4{this, "Picture4"};  // the title, moved under large fonts
  ui::PictureBox Picture5{this, "Picture5"};  // the fading banner
  ui::PictureBox Picture3{this, "Picture3"};  // the logo

  // Icons other windows copy.
  ui::PictureBox picVSWO{this, "picVSWO"}, picVSPR{this, "picVSPR"},
      picMissingAsset{this, "picMissingAsset"}, picAssetNo{this, "picAssetNo"},
      picClosedCheckPrj{this, "picClosedCheckPrj"}, picClosedCheck{this, "picClosedCheck"},
      picCheckNo{this, "picCheckNo"}, picCheckYes{this, "picCheckYes"},
      picViewProj{this, "picViewProj"}, picViewWO{this, "picViewWO"}, picNewDot{this, "picNewDot"},
      picHealthCold{this, "picHealthCold"}, picHealthNone{this, "picHealthNone"},
      picHealthHot{this, "picHealthHot"}, picHealthWarm{this, "picHealthWarm"},
      picHealthFrozen{this, "picHealthFrozen"};

 private:
  core::Program& p_;
};
