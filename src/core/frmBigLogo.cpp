// The image zoom's design, menus and sizing.
#include "core/frmBigLogo.h"

#include <algorithm>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/shared.h"
#include "host/shell.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {
// Shows one picture in Image1 and keeps the window and that picture in step. ShowImageZoom loads
// the picture, sizes the window from it and opens it modally; from then on the menu handlers act
// on Image1. The check on menStretch doubles as the mode flag: Form_Resize reads it to decide
// whether the picture follows the window. Reloading and launching go through the path in the
// shared PictureZoom state, not through the picture that was passed in.
constexpr int kLeastHeight = 701;
}

frmBigLogo::frmBigLogo(core::Program& p) : Form(p.Driver(), "frmBigLogo"), p_(p) {
  SetCaption("Image Zoom");
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetBackColor(ui::RGB(255, 255, 255));
  SetClosesOnEsc(true);
  Move(0, 0, 4800, 3600);
  Image1.Move(0, 0);
  menCopy.SetCaption("&Copy");
  menCtoClip.SetCaption("Copy to Clipboard");
  menClearClip.SetCaption("Clear Clipboard");
  menTools.SetCaption("&Tools");
  menEdit.SetCaption("Launch Image");
  menRefresh.SetCaption("Refresh Image");
  menView.SetCaption("&View");
  menStretch.SetCaption("Stretch to Window");
  menNormal.SetCaption("Normal Size");
  // Normal size is the mode at the start, so Form_Resize leaves the picture alone until Stretch to
  // Window is chosen.
  menNormal.SetChecked(true);

  Resize = [this] { Form_Resize(); };
  menStretch.Click = [this] { menStretch_Click(); };
  menNormal.Click = [this] { menNormal_Click(); };
  menCtoClip.Click = [this] { menCtoClip_Click(); };
  menClearClip.Click = [this] { menClearClip_Click(); };
  menRefresh.Click = [this] { menRefresh_Click(); };
  menEdit.Click = [this] { menEdit_Click(); };
}

void frmBigLogo::StretchToWindow() {
  core::Guard(p_, [&] { Image1.Move(Image1.Left(), Image1.Top(), Width() - 120, Height() - 800); });
}

void frmBigLogo::Form_Resize() {
  // A window lower than 701 twips is set back to that height and nothing is stretched in this
  // call.
  if (Height() < kLeastHeight) {
    core::Guard(p_, [&] { SetHeight(kLeastHeight); });
    return;
  }
  if (menStretch.Checked()) StretchToWindow();
}

void frmBigLogo::menStretch_Click() {
  menStretch.SetChecked(true);
  menNormal.SetChecked(false);
  core::Guard(p_, [&] { Image1.SetStretch(true); });
  // Choosing a menu entry does not resize the window, so the picture is fitted here instead of
  // waiting for Form_Resize.
  StretchToWindow();
}

void frmBigLogo::menNormal_Click() {
  menNormal.SetChecked(true);
  menStretch.SetChecked(false);
  core::Guard(p_, [&] { Image1.SetStretch(false); });
  core::Guard(p_, [&] { Image1.Refresh(); });
}

void frmBigLogo::menCtoClip_Click() {
  ui::Driver& d = p_.Driver();
  core::Guard(p_, [&] { d.ClipboardClear(); });
  core::Guard(p_, [&] { d.ClipboardSetPicture(Image1.GetPicture()); });
  core::Guard(p_, [&] {
    d.MsgBox("Image copied to clipboard.", ui::vbOKOnly | ui::vbInformation, "Copy to Clipboard");
  });
}

void frmBigLogo::menClearClip_Click() {
  ui::Driver& d = p_.Driver();
  core::Guard(p_, [&] { d.ClipboardClear(); });
  core::Guard(p_, [&] {
    d.MsgBox("Clipboard has been cleared.", ui::vbOKOnly | ui::vbInformation, "Clipboard Cleared");
  });
}

void frmBigLogo::menRefresh_Click() {
  const std::string path = p_.Get<core::PictureZoom>().BigPicPath;
  core::Guard(p_, [&] { Image1.SetPicture(ui::Picture::Load(path)); });
}

void frmBigLogo::menEdit_Click() {
  ui::Driver& d = p_.Driver();
  // Access is tested before the path, so a user of level "0" gets the refusal even when there is
  // no image. A path of blanks alone counts as no image.
  if (p_.UserInfo.AccessLevel == "0") {
    core::Guard(p_, [&] {
      d.MsgBox("You don't have authority to launch images.", ui::vbOKOnly | ui::vbCritical,
               "Invalid Access.");
    });
    return;
  }
  const std::string path = vb::Trim(p_.Get<core::PictureZoom>().BigPicPath);
  if (path.empty()) {
    core::Guard(p_, [&] {
      d.MsgBox("Image cannot be launched.", ui::vbOKOnly | ui::vbCritical, "No Image");
    });
    return;
  }
  core::Guard(p_, [&] { p_.Shell().Open(p_.Get<core::PictureZoom>().BigPicPath); });
}

namespace core {

void ShowImageZoom(Program& p, const ui::Picture& picture) {
  frmMain& m = p.Form<frmMain>();
  frmBigLogo& z = p.Form<frmBigLogo>();
  Guard(p, [&] { z.Image1.SetPicture(picture); });
  Guard(p, [&] { z.Refresh(); });
  // What the main window's frame takes in height beyond what it takes in width. With 600 twips
  // lost in height and 120 in width this is 480, and a picture 3,000 high gives a window of 3,000
  // + 480 + 410 = 3,890.
  const int frame = (m.Height() - m.ScaleHeight()) - (m.Width() - m.ScaleWidth());
  // These 120 twips are the ones StretchToWindow takes off again, so a picture 4,000 wide opens in
  // a window of 4,120 and stretches to 4,000.
  int width = z.Image1.GetPicture().WidthTwips() + 120;
  int height = z.Image1.GetPicture().HeightTwips() + frame + 410;
  Guard(p, [&] { z.SetWidth(std::max(width, 2800)); });
  Guard(p, [&] { z.SetHeight(std::max(height, 1650)); });
  // Shown last, because a modal Show does not return until the window is closed.
  Guard(p, [&] { z.Show(ui::vbModal, m); });
}

}  // namespace core
