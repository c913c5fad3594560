// The About window, "About the Palveron": the product line, the signed-in
// user (name, account, title, access level), the version, the logo and the
// maker's web address. It is also the store of pictures that other windows
// take: the lock of the detail pane, the queue backgrounds, the arrows of
// the quick-button panel and the closing-time badges.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
// The program's version, as the About window shows it.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 3;
// The maker's web site.
inline constexpr const char* kMakerWebSite = "https://www.palveron.example/";
}  // namespace core

class frmAbout : public ui::Form {
 public:
  explicit frmAbout(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the faded background
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::Label Label2{this, "Label2"};           // the product line
  ui::Label Label4{this, "Label4"};           // the version
  ui::PictureBox picPreRelease{this, "picPreRelease"};
  ui::PictureBox Picture2{this, "Picture2"};
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
      Label8{this, "Label8"};
  ui::Label Label9{this, "Label9"};    // user name
  ui::Label Label13{this, "Label13"};  // account
  ui::Label Label14{this, "Label14"};  // job title
  ui::Label Label10{this, "Label10"};  // access level
  ui::Label Label3{this, "Label3"};    // legal notice
  ui::Label lblChip{this, "lblChip"};  // the web address
  ui::CommandButton cmdClose{this, "cmdClose"};

  // Pictures other windows take.
  ui::PictureBox picLockClosed{this, "picLockClosed"}, picLockOpen{this, "picLockOpen"};
  ui::PictureBox picBGWO{this, "picBGWO"}, picBGPR{this, "picBGPR"};
  ui::PictureBox picUp{this, "picUp"}, picDown{this, "picDown"};
  ui::PictureBox picCloseOT{this, "picCloseOT"}, picCloseOTStar{this, "picCloseOTStar"},
      picCloseLate{this, "picCloseLate"}, picCloseEarly{this, "picCloseEarly"};

  void Form_Load();
  void cmdClose_Click();
  void lblChip_Click();

 private:
  core::Program& p_;
};
