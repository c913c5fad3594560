// The image zoom, "Image Zoom": an item picture enlarged, with menus to copy
// it, reload it from its file, open it in the desktop's viewer, and switch
// between stretching it to the window and its own size. The caller copies
// its picture into Image1, sizes the window and shows it modally.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmBigLogo : public ui::Form {
 public:
  explicit frmBigLogo(core::Program& p);

  ui::Image Image1{this, "Image1"};
  ui::Menu menCopy{this, "menCopy"};
  ui::Menu menCtoClip{this, "menCtoClip", menCopy};
  ui::Menu menClearClip{this, "menClearClip", menCopy};
  ui::Menu menTools{this, "menTools"};
  ui::Menu menEdit{this, "menEdit", menTools};
  ui::Menu menRefresh{this, "menRefresh", menTools};
  ui::Menu menView{this, "menView"};
  ui::Menu menStretch{this, "menStretch", menView};
  ui::Menu menNormal{this, "menNormal", menView};

  void Form_Resize();
  void menStretch_Click();
  void menNormal_Click();
  void menCtoClip_Click();
  void menClearClip_Click();
  void menRefresh_Click();
  void menEdit_Click();

 private:
  void StretchToWindow();
  core::Program& p_;
};

namespace core {
// Opens the image zoom modally on a picture, sized to it: its width plus
// 120 by its height plus the main window's frame overhead plus 410, at
// least 2,800 by 1,650 twips.
void ShowImageZoom(Program& p, const ui::Picture& picture);
}  // namespace core
